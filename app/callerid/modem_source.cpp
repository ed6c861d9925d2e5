/*
 * Drives a serial modem through a queue of commands, one answer awaited at a time, and takes
 * caller numbers from the other lines. initialise() fills m_queue, sendNext() writes one command,
 * and takeAnswer() calls sendNext() again at "OK" or "ERROR" until the queue is empty; only then
 * is the source up. The periodic "AT" takes the same path, so m_initialising tells whether an
 * emptied queue ends an initialisation. m_awaiting, empty when no answer is due, decides how an
 * "OK" is read.
 */
#include "app/callerid/modem_source.h"

#include <QPointer>
#include <QSerialPort>

#include "app/callerid/log.h"

namespace callerid {

namespace {
constexpr qsizetype kMaxLineLength = 256;
}

ModemCallerIdSource::ModemCallerIdSource(const ModemSettings& settings, const SourceTiming& timing,
                                         QObject* parent)
    : CallerIdSource(QStringLiteral("modem"), timing, parent),
      m_settings(settings),
      m_number(settings.pattern),
      m_reset(settings.resetPattern, QRegularExpression::CaseInsensitiveOption),
      m_reader(kMaxLineLength) {
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this, [this] {
        connectionLost(QStringLiteral("the modem did not answer %1").arg(m_awaiting));
    });
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] {
        if (!m_awaiting.isEmpty()) return;
        m_queue = {QStringLiteral("AT")};
        sendNext();
    });
}

ModemCallerIdSource::~ModemCallerIdSource() { closeConnection(); }

void ModemCallerIdSource::openConnection() {
    if (m_settings.port.isEmpty()) {
        configurationError(QStringLiteral("no serial port is set for the modem"));
        return;
    }
    if (!m_number.isValid() || !m_reset.isValid()) {
        configurationError(QStringLiteral("invalid modem pattern: ") +
                           (m_number.isValid() ? m_reset.errorString() : m_number.errorString()));
        return;
    }
    m_port = new QSerialPort(m_settings.port, this);
    m_port->setBaudRate(m_settings.baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        connectionLost(
            QStringLiteral("cannot open %1: %2").arg(m_settings.port, m_port->errorString()));
        return;
    }
    // Connected after open(), so a failed opening is reported once, by the call above.
    connect(m_port, &QSerialPort::readyRead, this, &ModemCallerIdSource::readLines);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
        connectionLost(QStringLiteral("%1: %2").arg(m_settings.port, m_port->errorString()));
    });
    m_reader.reset();
    initialise();
}

void ModemCallerIdSource::closeConnection() {
    m_answerTimer.stop();
    m_checkTimer.stop();
    m_queue.clear();
    m_awaiting.clear();
    m_initialising = false;
    if (!m_port) return;
    m_port->disconnect(this);
    m_port->close();
    m_port->deleteLater();
    m_port = nullptr;
}

void ModemCallerIdSource::initialise() {
    m_answerTimer.stop();
    m_checkTimer.stop();
    m_awaiting.clear();
    m_queue = m_settings.init;
    m_initialising = true;
    sendNext();
}

void ModemCallerIdSource::sendNext() {
    if (m_queue.isEmpty()) {
        // With the default commands, "ATZ" is sent and answered, then "AT+VCID=1", and the source
        // is up. A later "AT" check finds the flag false and only restarts the timer.
        if (std::exchange(m_initialising, false)) {
            m_sinceInit.start();
            connectionUp();
        }
        if (m_settings.checkIntervalMs > 0) m_checkTimer.start(m_settings.checkIntervalMs);
        return;
    }
    m_awaiting = m_queue.takeFirst();
    m_port->write(m_awaiting.toLatin1() + '\r');
    m_answerTimer.start(timing().timeoutMs);
}

void ModemCallerIdSource::readLines() {
    const QPointer<QSerialPort> port = m_port;
    for (const QString& line : m_reader.feed(m_port->readAll())) {
        // The answers are compared as whole lines, so a blank beside an "OK" would hide it.
        takeLine(line.trimmed());
        if (port != m_port) return;  // lost while handling the line
    }
}

void ModemCallerIdSource::takeLine(const QString& line) {
    if (line.isEmpty() || takeAnswer(line)) return;
    // An "OK" can mean a restart only when no command is waiting for one.
    if (m_awaiting.isEmpty() && m_reset.match(line).hasMatch()) {
        // With the default 500 ms, an "OK" 200 ms after the initialisation is ignored, and one
        // after 800 ms sends the commands again.
        if (m_sinceInit.isValid() && m_sinceInit.elapsed() < m_settings.resetSettleMs) return;
        qCInfo(lcCallerId).noquote() << "the modem restarted (" << line << "); initialising again";
        initialise();
        return;
    }
    const QString number = m_number.find(line);
    if (!number.isEmpty()) offerNumber(number);
}

// The echo of the command being answered, and its "OK" or "ERROR".
bool ModemCallerIdSource::takeAnswer(const QString& line) {
    if (m_awaiting.isEmpty()) return false;
    // The echo is swallowed but the wait goes on: the answer timer keeps running.
    if (line.compare(m_awaiting, Qt::CaseInsensitive) == 0) return true;
    const bool ok = line.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
    // Any other line during the wait, such as a call report, goes back to takeLine() for the
    // number search.
    if (!ok && line.compare(QStringLiteral("ERROR"), Qt::CaseInsensitive) != 0) return false;
    // A refusal does not stop the initialisation; the next command is still sent.
    if (!ok) qCWarning(lcCallerId).noquote() << "the modem refused" << m_awaiting;
    m_answerTimer.stop();
    // Cleared before sendNext(), which sets it to the next command.
    m_awaiting.clear();
    sendNext();
    return true;
}

}  // namespace callerid
