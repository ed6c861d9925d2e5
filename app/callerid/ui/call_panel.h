#pragma once
// The till window's part of caller ID: a notice of the last call, which never
// takes the keyboard (a banner inside the window that accepts no focus), and
// the list of recent calls. Enter while the till window is active, or a
// click on the notice, asks to open the desk on the call; so does Enter or a
// double click on a recent call.
#include <QString>
#include <QTime>
#include <QWidget>

class QLabel;
class QPushButton;
class QShortcut;
class QTreeWidget;

namespace app {

struct IncomingCall {
    QString digits;        // area code and number
    QString consumerName;  // empty when no consumer or several have the number
    QString cdConsumidor;  // the consumer, when exactly one has it
    QTime at;
};

class CallPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRecentCalls = 10;

    explicit CallPanel(QWidget* parent = nullptr);

    void showNotice(const IncomingCall& call);
    void hideNotice();
    bool noticeShown() const;
    QString noticeText() const;
    // Newest first; the oldest beyond kRecentCalls goes.
    void addRecent(const IncomingCall& call);
    QTreeWidget* recentList() const { return recent_; }
    QPushButton* noticeButton() const { return notice_; }

  signals:
    void openRequested(const QString& digits, const QString& cdConsumidor);

  private:
    void openNotice();

    QWidget* banner_ = nullptr;
    QPushButton* notice_ = nullptr;
    QShortcut* enter_ = nullptr;
    QShortcut* keypadEnter_ = nullptr;
    QTreeWidget* recent_ = nullptr;
    IncomingCall shown_;
};

}  // namespace app
