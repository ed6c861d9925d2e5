#include "app/dialogs/calendar_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "platform/data/datetime.h"
#include "platform/data/format.h"

namespace app {

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Calendário"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(true);
    // Month and day names in the attendant's language, whatever the system's.
    calendar_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The new first day of the week moves the days, not the highlighted cell:
    // choosing the date again puts the highlight back on it.
    const QDate hoje = calendar_->selectedDate();
    calendar_->setSelectedDate(hoje.addDays(1));
    calendar_->setSelectedDate(hoje);
    calendar_->setMinimumSize(420, 300);
    QDialogButtonBox* buttons = makeOkCancelButtons(this);
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
}

std::string CalendarDialog::choose() {
    if (exec() != QDialog::Accepted) return {};
    const QDate d = calendar_->selectedDate();
    return platform::DateToStr(platform::DateTime::fromDate(d.year(), d.month(), d.day()));
}

}  // namespace app
