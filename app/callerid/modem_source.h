#pragma once
// Caller ID from a serial modem. At every opening of the port, and when the
// modem shows it has restarted (an unsolicited line matching the reset
// pattern, "OK" by default), the source sends the initialisation commands one
// by one, each waiting for "OK" or "ERROR". It then reads the number from the
// modem's caller-ID reports, and asks "AT" now and then: a modem that stops
// answering is lost, and the port is opened again.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include "app/callerid/caller_id_source.h"
#include "app/callerid/line_reader.h"
#include "app/callerid/number_pattern.h"

class QSerialPort;

namespace callerid {

struct ModemSettings {
    QString port;  // "/dev/ttyACM0", "ttyUSB0"
    qint32 baudRate = 9600;
    QStringList init{QStringLiteral("ATZ"), QStringLiteral("AT+VCID=1")};
    QString pattern = defaultModemPattern();
    QString resetPattern = QStringLiteral("^(OK|RESET|READY)$");
    int checkIntervalMs = 60000;  // "AT" when idle this long; 0: never
    // An unsolicited "OK" this soon after the initialisation is a late answer
    // to it, not a restart (some modems answer twice).
    int resetSettleMs = 500;
};

class ModemCallerIdSource : public CallerIdSource {
    Q_OBJECT
  public:
    ModemCallerIdSource(const ModemSettings& settings, const SourceTiming& timing,
                        QObject* parent = nullptr);
    ~ModemCallerIdSource() override;

  protected:
    void openConnection() override;
    void closeConnection() override;

  private:
    void initialise();
    void sendNext();
    void readLines();
    void takeLine(const QString& line);
    bool takeAnswer(const QString& line);

    ModemSettings m_settings;
    NumberPattern m_number;
    QRegularExpression m_reset;
    QSerialPort* m_port = nullptr;
    LineReader m_reader;
    QStringList m_queue;  // commands still to send
    QString m_awaiting;   // the command whose answer is due
    bool m_initialising = false;
    QElapsedTimer m_sinceInit;
    QTimer m_answerTimer;
    QTimer m_checkTimer;
};

}  // namespace callerid
