#pragma once
// The dialog that asks for an authorising operator and password, for one
// operation the operator at the till may not do alone. Keyboard-first:
// operator, Enter, password, Enter; Esc gives up.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app::access {

class AuthorisationDialog : public QDialog {
    Q_OBJECT
  public:
    // Checks an operator code and password: nothing when they authorise the
    // operation, else the sentence that says why not.
    using Verify =
        std::function<std::optional<QString>(const std::string& code, const std::string& password)>;

    AuthorisationDialog(const QString& reason, Verify verify, int refusalDelayMs, int maxAttempts,
                        QWidget* parent = nullptr);

    // The operator who authorised (after Accepted).
    const std::string& authoriser() const { return authoriser_; }
    // True when the dialog ended because every attempt failed.
    bool attemptsExhausted() const { return attempts_ >= maxAttempts_; }

  private:
    void confirm();
    void setBusy(bool busy);

    Verify verify_;
    int refusalDelayMs_;
    int maxAttempts_;
    int attempts_ = 0;
    std::string authoriser_;
    QLineEdit* operator_;
    QLineEdit* password_;
    QLabel* notice_;
    QPushButton* confirm_;
    QPushButton* cancel_;
};

}  // namespace app::access
