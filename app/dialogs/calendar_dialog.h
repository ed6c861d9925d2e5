#pragma once
// The host's touch calendar: answers a regional short date, or empty.
#include <QDialog>
#include <string>

class QCalendarWidget;

namespace app {

class CalendarDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CalendarDialog(QWidget* parent = nullptr);
    // Runs the dialog: the chosen date as regional short date, "" when cancelled.
    std::string choose();
    QCalendarWidget* calendar() const { return calendar_; }

  private:
    QCalendarWidget* calendar_;
};

}  // namespace app
