/*
 * Shows the last call as a banner and past calls as a list, and turns a key or click on either
 * into openRequested(). showNotice() and hideNotice() switch the banner and both Enter shortcuts
 * together, and the banner's hidden state is what noticeShown() and openNotice() go by.
 * showNotice() and addRecent() are independent: a caller that wants a call in both places must
 * call both.
 */
#include "app/callerid/ui/call_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/callerid/phone_number.h"

namespace app {

namespace {
// The digits and the consumer go with each row as data, because column 1 shows the formatted
// number and no column shows cdConsumidor.
constexpr int kDigitsRole = Qt::UserRole;
constexpr int kConsumerRole = Qt::UserRole + 1;
}  // namespace

CallPanel::CallPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlChamadas"));
    banner_ = new QWidget(this);
    banner_->setObjectName(QStringLiteral("pnlAvisoChamada"));
    // A plain child widget does not paint its background by default, so the Window colour below
    // would have no effect.
    banner_->setAutoFillBackground(true);
    QPalette palette = banner_->palette();
    palette.setColor(QPalette::Window, QColor(255, 244, 200));
    banner_->setPalette(palette);
    // Buttons that take no focus: a call never moves the keyboard away from
    // what the attendant is typing.
    notice_ = new QPushButton(banner_);
    notice_->setObjectName(QStringLiteral("btnAvisoChamada"));
    notice_->setFocusPolicy(Qt::NoFocus);
    notice_->setFlat(true);
    notice_->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold; padding: 6px;"));
    notice_->setToolTip(QStringLiteral("Enter ou clique: abre o pedido delivery neste telefone"));
    auto* hint = new QLabel(QStringLiteral("Enter abre o pedido"), banner_);
    auto* dismiss = new QPushButton(QStringLiteral("×"), banner_);
    dismiss->setObjectName(QStringLiteral("btnDispensarChamada"));
    dismiss->setFocusPolicy(Qt::NoFocus);
    dismiss->setFlat(true);
    dismiss->setToolTip(QStringLiteral("Dispensar o aviso"));
    auto* bannerLayout = new QHBoxLayout(banner_);
    bannerLayout->setContentsMargins(4, 2, 4, 2);
    bannerLayout->addWidget(notice_, 1);
    bannerLayout->addWidget(hint);
    bannerLayout->addWidget(dismiss);
    banner_->hide();

    recent_ = new QTreeWidget(this);
    recent_->setObjectName(QStringLiteral("lstChamadas"));
    recent_->setHeaderLabels(
        {QStringLiteral("Hora"), QStringLiteral("Telefone"), QStringLiteral("Consumidor")});
    recent_->setRootIsDecorated(false);
    recent_->setUniformRowHeights(true);
    recent_->setMaximumHeight(120);
    recent_->header()->setStretchLastSection(true);
    recent_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    recent_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* recentLabel = new QLabel(QStringLiteral("Chamadas re&centes (Enter abre o pedido):"), this);
    // The label's Alt+C then moves the keyboard to the list.
    recentLabel->setBuddy(recent_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner_);
    layout->addWidget(recentLabel);
    layout->addWidget(recent_);

    connect(notice_, &QPushButton::clicked, this, &CallPanel::openNotice);
    connect(dismiss, &QPushButton::clicked, this, &CallPanel::hideNotice);
    connect(recent_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit openRequested(item->data(0, kDigitsRole).toString(),
                           item->data(0, kConsumerRole).toString());
    });
    // Enter anywhere in the till window while a notice is up.
    enter_ = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // Qt tells the keypad's Enter from the main Return key, so each needs its own shortcut.
    keypadEnter_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    for (QShortcut* s : {enter_, keypadEnter_}) {
        s->setContext(Qt::WindowShortcut);
        // An enabled window shortcut takes Enter before the focused widget sees it, so both stay
        // off until showNotice().
        s->setEnabled(false);
        connect(s, &QShortcut::activated, this, &CallPanel::openNotice);
    }
}

void CallPanel::showNotice(const IncomingCall& call) {
    // The whole call is kept, since the button's text does not hold cdConsumidor for openNotice()
    // to pass on.
    shown_ = call;
    notice_->setText(callerid::callNotice(call.digits, call.consumerName));
    banner_->show();
    enter_->setEnabled(true);
    keypadEnter_->setEnabled(true);
}

void CallPanel::hideNotice() {
    banner_->hide();
    enter_->setEnabled(false);
    keypadEnter_->setEnabled(false);
}

// isVisible() would also be false while the till window itself is hidden; this asks only about the
// banner.
bool CallPanel::noticeShown() const { return !banner_->isHidden(); }

QString CallPanel::noticeText() const { return noticeShown() ? notice_->text() : QString(); }

void CallPanel::addRecent(const IncomingCall& call) {
    auto* item = new QTreeWidgetItem({call.at.toString(QStringLiteral("HH:mm:ss")),
                                      callerid::displayPhone(call.digits), call.consumerName});
    item->setData(0, kDigitsRole, call.digits);
    item->setData(0, kConsumerRole, call.cdConsumidor);
    recent_->insertTopLevelItem(0, item);
    // An eleventh call brings the count to 11, so the last row, the oldest, goes.
    // takeTopLevelItem() gives up ownership, hence the delete.
    while (recent_->topLevelItemCount() > kRecentCalls)
        delete recent_->takeTopLevelItem(recent_->topLevelItemCount() - 1);
}

void CallPanel::openNotice() {
    if (!noticeShown()) return;
    // A copy, because a receiver of openRequested() may show another notice, which overwrites
    // shown_ while the strings are passed by reference. Hiding before the signal leaves such a new
    // notice up.
    const IncomingCall call = shown_;
    hideNotice();
    emit openRequested(call.digits, call.cdConsumidor);
}

}  // namespace app
