/*
 * Plays the modem's end of a pseudo-terminal. plugIn() makes the terminal and links its slave side
 * under a fixed name, a notifier passes incoming bytes to readCommands(), and play() writes what
 * the modem says. unplug() closes both sides but keeps the recorded commands, so tests can compare
 * those from before and after a replug.
 */
#include "fake_modem.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <stdexcept>

namespace callerid::test {

FakeModem::FakeModem() { plugIn(); }

FakeModem::~FakeModem() { unplug(); }

QString FakeModem::portName() const { return m_dir.filePath(QStringLiteral("modem")); }

void FakeModem::plugIn() {
    unplug();
    char name[256] = {};
    termios raw{};
    // Raw mode keeps the terminal from echoing bytes or translating CR and LF, which would alter
    // commands and transcripts.
    cfmakeraw(&raw);
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // QFile::link fails when the name exists, so the link to the previous terminal goes first.
    QFile::remove(portName());
    if (!QFile::link(QString::fromLocal8Bit(name), portName()))
        throw std::runtime_error("cannot link the pseudo-terminal");
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &FakeModem::readCommands);
}

void FakeModem::unplug() {
    // The notifier must go before the descriptor it watches is closed. The -1 below makes a second
    // call harmless, as when plugIn() follows unplug().
    m_notifier.reset();
    if (m_master >= 0) ::close(m_master);
    if (m_slave >= 0) ::close(m_slave);
    m_master = m_slave = -1;
    m_pending.clear();
}

void FakeModem::play(const QByteArray& transcript) {
    // One write may take just part of the bytes, so it goes on from where the last one stopped.
    // While unplugged the write fails and this throws.
    for (qsizetype at = 0; at < transcript.size();) {
        const ssize_t n = ::write(m_master, transcript.constData() + at,
                                  static_cast<size_t>(transcript.size() - at));
        if (n <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
        at += n;
    }
}

void FakeModem::readCommands() {
    char buffer[512];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0) return;
    m_pending.append(buffer, n);
    // A command ends at CR and may arrive in pieces; the rest waits in m_pending. "ATZ\r" is
    // recorded as "ATZ" and answered with "ATZ\r\r\nOK\r\n", the echo first. Unanswered commands
    // are recorded too.
    for (qsizetype end; (end = m_pending.indexOf('\r')) >= 0;) {
        const QByteArray command = m_pending.left(end);
        m_pending.remove(0, end + 1);
        m_commands.append(QString::fromLatin1(command));
        if (m_answering) play(command + "\r\r\nOK\r\n");
    }
}

}  // namespace callerid::test
