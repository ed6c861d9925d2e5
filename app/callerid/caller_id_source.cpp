#include "app/callerid/caller_id_source.h"

#include <algorithm>
#include <utility>

#include "app/callerid/log.h"
#include "app/callerid/phone_number.h"

namespace callerid {

Q_LOGGING_CATEGORY(lcCallerId, "desk.callerid")

CallerIdSource::CallerIdSource(QString kindName, const SourceTiming& timing, QObject* parent)
    : QObject(parent),
      m_kindName(std::move(kindName)),
      m_timing(timing),
      m_delayMs(std::max(1, timing.retryInitialMs)),
      m_repeats(timing.repeatWindowMs) {
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &CallerIdSource::attempt);
    m_clock.start();
}

CallerIdSource::~CallerIdSource() = default;

void CallerIdSource::start() {
    if (m_state != State::Stopped && m_state != State::Failed) return;
    m_delayMs = std::max(1, m_timing.retryInitialMs);
    attempt();
}

void CallerIdSource::stop() {
    m_retryTimer.stop();
    closeConnection();
    setState(State::Stopped);
}

QString CallerIdSource::statusText() const {
    const QString who = QStringLiteral("Identificador de chamadas (%1)").arg(m_kindName);
    switch (m_state) {
        case State::Stopped:
            return who + QStringLiteral(" desligado");
        case State::Connecting:
            return who + QStringLiteral(": conectando…");
        case State::Connected:
            return who + QStringLiteral(" pronto");
        case State::Reconnecting:
            return who + QStringLiteral(" sem conexão; nova tentativa em %1 s")
                             .arg((m_scheduledMs + 999) / 1000);
        case State::Failed:
            return who + QStringLiteral(" com configuração inválida");
    }
    return who;
}

void CallerIdSource::connectionUp() {
    if (m_state != State::Connecting) return;
    m_delayMs = std::max(1, m_timing.retryInitialMs);
    qCInfo(lcCallerId).noquote() << m_kindName << "ready";
    setState(State::Connected);
}

void CallerIdSource::connectionLost(const QString& detail) {
    if (m_state != State::Connecting && m_state != State::Connected) return;
    closeConnection();
    m_detail = detail;
    m_scheduledMs = m_delayMs;
    m_delayMs = std::min(std::max(1, m_timing.retryMaxMs), m_delayMs * 2);
    qCWarning(lcCallerId).noquote()
        << m_kindName << "lost:" << detail << "- next attempt in" << m_scheduledMs << "ms";
    m_retryTimer.start(m_scheduledMs);
    setState(State::Reconnecting);
}

void CallerIdSource::configurationError(const QString& detail) {
    if (m_state == State::Stopped) return;
    m_retryTimer.stop();
    closeConnection();
    m_detail = detail;
    qCWarning(lcCallerId).noquote() << m_kindName << "cannot work:" << detail;
    setState(State::Failed);
}

void CallerIdSource::offerNumber(const QString& raw) {
    if (m_state != State::Connected && m_state != State::Connecting) return;
    const QString digits = callerDigits(raw);
    if (digits.isEmpty()) {
        qCInfo(lcCallerId).noquote()
            << m_kindName << "ignored a report that is no telephone number";
        return;
    }
    if (!m_repeats.accept(digits, m_clock.elapsed())) return;
    emit callReceived(digits);
}

void CallerIdSource::setState(State state) {
    if (state == m_state) return;
    m_state = state;
    emit stateChanged(state, statusText());
}

void CallerIdSource::attempt() {
    setState(State::Connecting);
    openConnection();
}

}  // namespace callerid
