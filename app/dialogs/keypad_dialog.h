#pragma once
// The host's on-screen numeric keypad: digits only, up to a maximum length;
// confirming an empty value shows the empty-value message and stays open.
#include <QDialog>

class QLineEdit;

namespace app {

class KeypadDialog : public QDialog {
    Q_OBJECT
  public:
    KeypadDialog(const QString& title, const QString& prompt, const QString& emptyMessage,
                 int maxLength, QWidget* parent = nullptr);

    QString value() const;
    void setValue(const QString& value);
    QLineEdit* edit() const { return edit_; }

  private:
    void accept() override;
    void press(const QString& key);

    QString emptyMessage_;
    QLineEdit* edit_;
    int maxLength_ = 0;  // in characters
};

}  // namespace app
