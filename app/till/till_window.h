#pragma once
// The till's main window: branch, till and operator; the six host parameters;
// a button and F5 that open the desk; the log of the desk's answers.
#include <QMainWindow>
#include <array>
#include <functional>

#include "platform/data/variant.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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
    // Opens the desk with the fields' parameters; emits deskClosed afterwards.
    void openDesk();
    void appendLog(const QString& line);
    QPushButton* openButton() const { return open_; }
    QLineEdit* paramEdit(int i) const { return edits_.at(static_cast<size_t>(i)); }
    // Adds the button "Registro de acessos" (F6) that runs `open`.
    QPushButton* addAccessLogButton(std::function<void()> open);

  signals:
    void deskClosed(const QString& resultLine);

  private:
    OpenDesk openDesk_;
    std::array<QLineEdit*, 6> edits_{};
    QPushButton* open_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    bool running_ = false;
};

}  // namespace app
