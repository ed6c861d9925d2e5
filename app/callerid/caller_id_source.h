#pragma once
// One caller-ID source: a device or peer that reports the number of each
// incoming call. The adapters (modem, exchange, line input) differ only in how
// they connect and read; this base reconnects after a loss (growing delay,
// bounded), reduces numbers to digits, drops repeats and tells its state in a
// sentence the till window can show.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/callerid/repeat_filter.h"

namespace callerid {

struct SourceTiming {
    int retryInitialMs = 1000;  // first wait after a loss; doubles up to retryMaxMs
    int retryMaxMs = 30000;
    int repeatWindowMs = 5000;  // the same number again within this is the same call
    int timeoutMs = 5000;       // connecting, logging in, a command's answer
};

class CallerIdSource : public QObject {
    Q_OBJECT
  public:
    enum class State {
        Stopped,       // not started, or stopped
        Connecting,    // opening the port or connection, initialising, logging in
        Connected,     // ready: calls are reported
        Reconnecting,  // lost; the next attempt is scheduled
        Failed,        // the settings cannot work; no further attempt
    };
    Q_ENUM(State)

    ~CallerIdSource() override;

    void start();  // from Stopped or Failed; otherwise nothing
    void stop();

    State state() const { return m_state; }
    // Short Portuguese sentence for the till window, e.g.
    // "Identificador de chamadas (modem) sem conexão; nova tentativa em 2 s".
    QString statusText() const;
    // Technical reason of the last loss or failure, for "Detalhes" and the log.
    QString detail() const { return m_detail; }

  signals:
    void callReceived(const QString& digits);  // area code and number, see callerDigits()
    void stateChanged(callerid::CallerIdSource::State state, const QString& statusText);

  protected:
    CallerIdSource(QString kindName, const SourceTiming& timing, QObject* parent);

    const SourceTiming& timing() const { return m_timing; }

    // Starts connecting; the adapter answers with connectionUp(),
    // connectionLost() or configurationError(), at once or later.
    virtual void openConnection() = 0;
    // Drops the port or connection without emitting anything. Adapters call
    // it from their destructor too.
    virtual void closeConnection() = 0;

    void connectionUp();
    void connectionLost(const QString& detail);      // closes and schedules the next attempt
    void configurationError(const QString& detail);  // closes; stays Failed
    // A number as the device gave it; emitted when it is a telephone number
    // not seen within the repeat window.
    void offerNumber(const QString& raw);

  private:
    void setState(State state);
    void attempt();

    QString m_kindName;
    SourceTiming m_timing;
    State m_state = State::Stopped;
    QString m_detail;
    int m_delayMs = 0;
    int m_scheduledMs = 0;
    QTimer m_retryTimer;
    QElapsedTimer m_clock;
    RepeatFilter m_repeats;
};

}  // namespace callerid
