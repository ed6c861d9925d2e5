#pragma once
// A modem on a pseudo-terminal: the source opens a symbolic link to the
// terminal's slave side, the test plays the modem on the master side. It
// answers every command with "OK" (echoed first, as modems do by default)
// and plays recorded transcripts. Unplugging closes the terminal; plugging in
// makes a new one behind the same link.
#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QSocketNotifier;

namespace callerid::test {

class FakeModem : public QObject {
    Q_OBJECT
  public:
    FakeModem();
    ~FakeModem() override;

    QString portName() const;  // the link
    QStringList commands() const { return m_commands; }
    void setAnswering(bool answering) { m_answering = answering; }
    void play(const QByteArray& transcript);
    void unplug();
    void plugIn();

  private:
    void readCommands();

    QTemporaryDir m_dir;
    int m_master = -1;
    int m_slave = -1;  // kept open, so that the master never sees a hang-up between openings
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    QStringList m_commands;
    bool m_answering = true;
};

}  // namespace callerid::test
