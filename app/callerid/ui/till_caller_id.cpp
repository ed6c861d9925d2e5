/*
 * Turns the numbers a caller ID source reports into entries on the till window. takeCall()
 * receives each number, looks for its consumer, adds the call to the panel's recent calls and
 * shows a notice if the desk is closed. The panel and the status label are built before the
 * signals that write to them are connected. The source runs between start() and the destructor.
 */
#include "app/callerid/ui/till_caller_id.h"

#include <QLabel>
#include <QStatusBar>

#include "app/callerid/log.h"
#include "app/till/till_window.h"

namespace app {

TillCallerId::TillCallerId(TillWindow& window, std::unique_ptr<callerid::CallerIdSource> source,
                           Lookup lookup)
    : QObject(&window), window_(window), source_(std::move(source)), lookup_(std::move(lookup)) {
    panel_ = new CallPanel(&window);
    window.addPanel(panel_);
    status_ = new QLabel(source_->statusText(), &window);
    status_->setObjectName(QStringLiteral("lblIdentificadorChamadas"));
    window.statusBar()->addWidget(status_, 1);

    connect(source_.get(), &callerid::CallerIdSource::callReceived, this, &TillCallerId::takeCall);
    connect(source_.get(), &callerid::CallerIdSource::stateChanged, this,
            [this](callerid::CallerIdSource::State state, const QString& text) {
                status_->setText(text);
                using State = callerid::CallerIdSource::State;
                if (state == State::Reconnecting || state == State::Failed)
                    qCInfo(callerid::lcCallerId).noquote() << text << "-" << source_->detail();
            });
    connect(panel_, &CallPanel::openRequested, &window, &TillWindow::openDeskOn);
    connect(&window, &TillWindow::deskOpened, panel_, &CallPanel::hideNotice);
}

// Stopped here, before the unique_ptr member deletes it.
TillCallerId::~TillCallerId() { source_->stop(); }

void TillCallerId::start() { source_->start(); }

void TillCallerId::takeCall(const QString& digits) {
    IncomingCall call{digits, {}, {}, QTime::currentTime()};
    try {
        // Calling an empty std::function throws, so without a look-up a default PhoneMatch is
        // used.
        const PhoneMatch match = lookup_ ? lookup_(digits) : PhoneMatch{};
        // With a count of 2 the name and code stay empty, as neither consumer can be preferred.
        if (match.count == 1) {
            call.consumerName = QString::fromStdString(match.nmConsumidor);
            call.cdConsumidor = QString::fromStdString(match.cdConsumidor);
        }
    } catch (const std::exception& e) {
        // The exception must end here: it may not pass through Qt's signal delivery, and the call
        // still has to reach the panel.
        qCWarning(callerid::lcCallerId).noquote()
            << "consumer look-up for" << digits << "failed:" << e.what();
    }
    panel_->addRecent(call);
    // While the desk is open the call waits in the recent calls.
    if (!window_.deskOpen()) panel_->showNotice(call);
}

}  // namespace app
