#pragma once
// The till's main window: branch, till and operator; the six host parameters;
// a button and F5 that open the desk; the log of the desk's answers.
#include <QMainWindow>
#include <array>
#include <functional>

#include "platform/data/variant.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

struct TillInfo {
    QString branch, till, operatorName, database;
};

class TillWindow : public QMainWindow {
    Q_OBJECT
  public:
    // openDesk: runs the desk with the parameters and returns its result array.
    using OpenDesk = std::function<platform::Variant(const platform::VariantArray&)>;
    TillWindow(const TillInfo& info, OpenDesk openDesk, QWidget* parent = nullptr);

    void setParams(const std::array<QString, 6>& params);
    platform::VariantArray params() const;
    // Opens the desk with the fields' parameters; emits deskOpened before and
    // deskClosed afterwards.
    void openDesk();
    // Opens the desk on a caller's telephone (and the consumer, when the host
    // knows exactly one with it): the order's own parameters are cleared, the
    // order kind is kept.
    void openDeskOn(const QString& telephone, const QString& cdConsumidor = {});
    bool deskOpen() const { return running_; }
    // A button of the till's tool row ("Impressoras…"); Alt and the marked
    // letter press it.
    QPushButton* addTool(const QString& text, const QString& objectName,
                         std::function<void()> action);
    // A panel of a device (caller ID) between the buttons and the log.
    void addPanel(QWidget* panel);
    void appendLog(const QString& line);
    // What the start checks found wrong, shown in red above the parameters
    // (empty: nothing shown).
    void setProblem(const QString& problem);
    QPushButton* openButton() const { return open_; }
    QLineEdit* paramEdit(int i) const { return edits_.at(static_cast<size_t>(i)); }
    // Adds the button "Registro de acessos" (F6) that runs `open`.
    QPushButton* addAccessLogButton(std::function<void()> open);

  signals:
    void deskOpened();
    void deskClosed(const QString& resultLine);

  private:
    // A button in the window whose click runs `action`; the caller places it.
    QPushButton* makeButton(const QString& text, const QString& objectName,
                            std::function<void()> action);

    OpenDesk openDesk_;
    std::array<QLineEdit*, 6> edits_{};
    QPushButton* open_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* problem_ = nullptr;
    QHBoxLayout* tools_ = nullptr;
    QVBoxLayout* panels_ = nullptr;
    bool running_ = false;
};

}  // namespace app
