#pragma once
// Caller ID from a telephone exchange's manager interface: a text protocol
// over TCP made of blocks of "Key: value" lines, each ended by an empty line.
// The source logs in, then takes the calling number of new incoming calls from
// the event blocks it is told to watch, and pings the exchange when it has
// been silent, so that a dead link is noticed.
#include <QHash>
#include <QStringList>
#include <QTimer>

#include "app/callerid/caller_id_source.h"
#include "app/callerid/tcp_line_client.h"

namespace callerid {

struct ExchangeSettings {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 5038;
    QString username;
    // A file holding only the secret, readable by its owner alone; the
    // settings never hold the secret itself.
    QString secretFile;
    QStringList events{QStringLiteral("Newchannel"), QStringLiteral("NewCallerid")};
    QString numberField = QStringLiteral("CallerIDNum");
    // When an event carries ChannelState, it must be one of these ("4", ring:
    // a call coming in; an outgoing channel starts "0", down). Empty: any.
    QStringList channelStates{QStringLiteral("4")};
    QStringList contexts;     // when set, the event's Context must be one of these
    int keepAliveMs = 30000;  // silence before a ping; 0: no ping
};

// The secret from `path`, or an error in `error`. The file must belong to
// nobody but its owner (no group or other permission), like a password file.
QString readSecretFile(const QString& path, QString* error);

class ExchangeCallerIdSource : public CallerIdSource {
    Q_OBJECT
  public:
    ExchangeCallerIdSource(const ExchangeSettings& settings, const SourceTiming& timing,
                           QObject* parent = nullptr);
    ~ExchangeCallerIdSource() override;

  protected:
    void openConnection() override;
    void closeConnection() override;

  private:
    using Block = QHash<QString, QString>;  // keys in lower case

    void login();
    void takeLine(const QString& line);
    void takeBlock(const Block& block);
    void takeEvent(const Block& block);
    void keepAlive();
    void sendAction(const QList<std::pair<QString, QString>>& fields);

    ExchangeSettings m_settings;
    QString m_secret;  // read at each connection; never logged
    TcpLineClient m_client;
    Block m_block;
    bool m_blockTooLong = false;
    bool m_loggedIn = false;
    bool m_pingSent = false;
    QTimer m_answerTimer;  // the login's answer
    QTimer m_idleTimer;
};

}  // namespace callerid
