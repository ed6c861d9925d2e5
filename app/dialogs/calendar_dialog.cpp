#include "app/dialogs/calendar_dialog.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "platform/data/datetime.h"
#include "platform/data/format.h"

namespace app {

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Calendário"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(true);
    calendar_->setMinimumSize(420, 300);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
