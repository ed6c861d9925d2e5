/*
 * Runs ExchangeCallerIdSource against a FakeExchange listening on the local host. The fixture's
 * constructor points the settings at the fake's port and writes the secret file; a test then
 * starts the source, pushes event blocks through the fake and compares the numbers reported, the
 * state reached or the logins counted. The fake works on Qt signals, so it greets and answers only
 * while a wait such as waitFor, waitForState or eventually runs the event loop. LogCapture
 * collects what is logged meanwhile, so that tests can look for a leaked secret.
 */
#include "app/callerid/exchange_source.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "source_test_support.h"

namespace callerid::test {
namespace {

using State = CallerIdSource::State;
using Fields = QList<std::pair<QString, QString>>;

// Shared by the secret file, the login check in answer() and the searches of the log, so that the
// three agree.
const QString kSecret = QStringLiteral("s3cr3t-do-caixa");

// The exchange's manager interface on 127.0.0.1: greets, checks the login,
// answers pings, and sends the events a test gives it.
class FakeExchange : public QObject {
  public:
    FakeExchange() {
        // The newest connection becomes m_client, the one send() and dropClient() act on. Clearing
        // m_input keeps half an action of a dropped connection from being glued to the next login.
        // The lambda holds its own socket, so an answer goes to the connection that asked even
        // after m_client has moved on.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_client = m_server.nextPendingConnection();
            m_input.clear();
            m_client->write("Manager Interface/9.1\r\n");
            connect(m_client, &QTcpSocket::readyRead, this, [this, c = m_client] { read(c); });
        });
        // Without a port argument the system picks a free one, which port() hands to the fixture.
        if (!m_server.listen(QHostAddress::LocalHost)) throw std::runtime_error("cannot listen");
    }
    quint16 port() const { return m_server.serverPort(); }
    // Counts refused attempts too, so it also shows that the source keeps trying.
    int logins() const { return m_logins; }
    void setAnsweringPings(bool answering) { m_answerPings = answering; }

    // Needs a source that has connected: m_client is null until then.
    void send(const QByteArray& bytes) { m_client->write(bytes); }
    void sendEvent(const Fields& fields) { send(block(fields)); }
    void dropClient() { m_client->abort(); }

  private:
    // Writes one "Key: value" line per field and ends with an empty line: {{"Ping", "Pong"}}
    // becomes "Ping: Pong\r\n\r\n".
    static QByteArray block(const Fields& fields) {
        QByteArray bytes;
        for (const auto& [key, value] : fields) bytes += (key + ": " + value).toUtf8() + "\r\n";
        return bytes + "\r\n";
    }

    // TCP may deliver half an action or several at once, so bytes gather in m_input and the loop
    // takes out each part that ends in an empty line. Lines are split at '\n' and trimming removes
    // the '\r' left over; cutting at the first colon keeps later colons in the value.
    void read(QTcpSocket* client) {
        m_input += client->readAll();
        for (qsizetype end; (end = m_input.indexOf("\r\n\r\n")) >= 0;) {
            QHash<QString, QString> action;
            for (const QByteArray& line : m_input.left(end).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                action.insert(QString::fromUtf8(line.left(colon)).trimmed(),
                              QString::fromUtf8(line.mid(colon + 1)).trimmed());
            }
            m_input.remove(0, end + 4);
            answer(client, action);
        }
    }

    // Echoes the ActionID, which ties an answer to its request. With m_answerPings off a ping gets
    // silence rather than an error, while logins are still answered.
    void answer(QTcpSocket* client, const QHash<QString, QString>& action) {
        const QString id = action.value("ActionID");
        if (action.value("Action") == "Login") {
            ++m_logins;
            const bool ok =
                action.value("Username") == "caixa" && action.value("Secret") == kSecret;
            client->write(
                block({{"Response", ok ? "Success" : "Error"},
                       {"ActionID", id},
                       {"Message", ok ? "Authentication accepted" : "Authentication failed"}}));
        } else if (action.value("Action") == "Ping" && m_answerPings) {
            client->write(block({{"Response", "Success"}, {"ActionID", id}, {"Ping", "Pong"}}));
        }
    }

    QTcpServer m_server;
    QTcpSocket* m_client = nullptr;
    QByteArray m_input;
    int m_logins = 0;
    bool m_answerPings = true;
};

// The order matters: tests change the channel state through index 2.
Fields incoming(const QString& number, const QString& context = "entrada") {
    return {{"Event", "Newchannel"},      {"Channel", "PJSIP/tronco-0001"}, {"ChannelState", "4"},
            {"ChannelStateDesc", "Ring"}, {"CallerIDNum", number},          {"Context", context},
            {"Uniqueid", "1700000.1"}};
}

// Every message logged while it lives.
class LogCapture {
  public:
    // A Qt message handler is a plain function without an object, hence the static list. Clearing
    // it here keeps the messages of an earlier test out of this one.
    LogCapture() {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static QString all() { return s_messages.join('\n'); }

  private:
    // Messages are kept, not passed on to the previous handler, so they don't show in the test's
    // output.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        s_messages.append(message);
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

class ExchangeSourceTest : public SourceTest<ExchangeCallerIdSource, ExchangeSettings> {
  protected:
    // The secret's path must be set before writeSecret(), which opens it. The members are already
    // built here, so the exchange is listening and its port is known.
    ExchangeSourceTest() {
        settings.port = exchange.port();
        settings.username = "caixa";
        settings.secretFile = dir.filePath("secret");
        settings.contexts = {"entrada"};
        writeSecret(kSecret, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The newline ends the line in the file and is not part of the secret the login compares.
    // Permissions are set explicitly because those of a new file depend on the umask. A failed
    // ASSERT leaves just this helper; the calling test runs on, marked as failed.
    void writeSecret(const QString& secret, QFileDevice::Permissions permissions) {
        QFile file(settings.secretFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(secret.toUtf8() + "\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    LogCapture log;
    QTemporaryDir dir;
    FakeExchange exchange;
};

// Two of these events are calls. The second is sent last on the same connection, so a wrongly
// accepted event before it would show up in the list compared at the end.
TEST_F(ExchangeSourceTest, TakesTheCallerOfNewIncomingCallsOnly) {
    startReady();
    EXPECT_EQ(exchange.logins(), 1);
    exchange.sendEvent({{"Event", "FullyBooted"}, {"Status", "Fully Booted"}});
    exchange.sendEvent(incoming("11987654321"));
    // Index 2 is ChannelState, "4" in incoming().
    Fields outgoing = incoming("201");
    outgoing[2].second = "0";  // an extension calling out: a new channel, down
    exchange.sendEvent(outgoing);
    Fields ringing = incoming("1133334444");
    ringing[2].second = "5";  // the channel that rings an extension
    exchange.sendEvent(ringing);
    exchange.sendEvent(incoming("1144445555", "interno"));  // not a context of the trunks
    // Reduced to area code and number this is 11987654321 again, so it has to count as a repeat of
    // the first call.
    exchange.sendEvent({{"Event", "NewCallerid"},
                        {"ChannelState", "4"},
                        {"CallerIDNum", "+55 11 98765-4321"},
                        {"Context", "entrada"}});  // the same call
    exchange.sendEvent(
        {{"Event", "Hangup"}, {"CallerIDNum", "1155556666"}, {"Context", "entrada"}});
    exchange.sendEvent(incoming("<unknown>"));
    // Field names, the event and the context are matched without regard to case, and this event
    // counts without a ChannelState.
    exchange.sendEvent(
        {{"event", "newcallerid"}, {"calleridnum", "1130305050"}, {"context", "ENTRADA"}});
    ASSERT_TRUE(calls->waitFor(2));
    EXPECT_EQ(calls->numbers(), (QStringList{"11987654321", "1130305050"}));
    EXPECT_FALSE(LogCapture::all().contains(kSecret));
}

TEST_F(ExchangeSourceTest, NoiseFromTheExchangeIsNoCall) {
    startReady();
    // The explicit length is needed because the literal starts with a NUL: 3 noise bytes, 7
    // letters and the 4 that end the block make 14.
    exchange.send(QByteArray("\x00\xff\x01garbage\r\n\r\n", 14));
    exchange.send("Event: Newchannel\r\nCallerIDNum: " + QByteArray(3000, '1') +
                  "\r\n"
                  "ChannelState: 4\r\nContext: entrada\r\n\r\n");  // its number too long to read
    QByteArray many = "Event: Newchannel\r\nCallerIDNum: 1199998888\r\n";
    for (int i = 0; i < 100; ++i) many += "X-" + QByteArray::number(i) + ": y\r\n";
    exchange.send(many + "\r\n");  // a runaway block
    // The literal is split because a hex escape takes in every hex digit after it: "\x01654321"
    // would be one escape.
    exchange.send(
        "Event: Newchannel\r\nCallerIDNum: 11987\x01"
        "654321\r\n\r\n");                             // a garbled field
    exchange.send("CallerIDNum: 1177776666\r\n\r\n");  // no event
    // A good event after the noise proves that the reader found the start of a block again and
    // that the connection was kept.
    exchange.sendEvent(incoming("11987654321"));
    ASSERT_TRUE(calls->waitFor(1));
    EXPECT_EQ(calls->numbers(), QStringList{"11987654321"});
    EXPECT_EQ(source->state(), State::Connected);
}

TEST_F(ExchangeSourceTest, ConnectsAndLogsInAgainAfterADisconnection) {
    startReady();
    exchange.dropClient();
    // Reconnecting has to be awaited first: right after the drop the source may still say
    // Connected, and the second wait would pass at once.
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    ASSERT_TRUE(waitForState(*source, State::Connected));
    EXPECT_EQ(exchange.logins(), 2);
    exchange.sendEvent(incoming("11987654321"));
    EXPECT_TRUE(calls->waitFor(1));
}

// The detail ends with the Message the fake sends. A refusal leads to Reconnecting, not Failed, so
// a login is tried again. The log is searched for "wrong-secret" because that is what the source
// read here.
TEST_F(ExchangeSourceTest, ARefusedLoginIsToldWithoutTheSecret) {
    writeSecret("wrong-secret", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    source = std::make_unique<ExchangeCallerIdSource>(settings, quickTiming());
    source->start();
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    EXPECT_EQ(source->detail(),
              QStringLiteral("the exchange refused the login: Authentication failed"));
    ASSERT_TRUE(eventually([&] { return exchange.logins() >= 2; }));  // it keeps trying
    EXPECT_FALSE(LogCapture::all().contains("wrong-secret"));
}

// The secret itself is right; the group's read permission alone makes the source fail. The state
// is checked straight after start(), without a wait, so the refusal must come from start() itself.
TEST_F(ExchangeSourceTest, ASecretOthersCanReadIsNotUsed) {
    writeSecret(kSecret, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    source = std::make_unique<ExchangeCallerIdSource>(settings, quickTiming());
    source->start();
    EXPECT_EQ(source->state(), State::Failed);
    EXPECT_TRUE(source->detail().contains("chmod 600"));
    EXPECT_EQ(exchange.logins(), 0);
}

// Pings stop being answered only once the source is ready. The short keep-alive makes a ping due
// soon, and since the fake still accepts logins, the loss comes from the ping alone.
TEST_F(ExchangeSourceTest, AnExchangeThatStopsAnsweringPingsIsLost) {
    settings.keepAliveMs = 20;
    timing.timeoutMs = 300;
    startReady();
    exchange.setAnsweringPings(false);
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    EXPECT_EQ(source->detail(), QStringLiteral("the exchange did not answer a ping"));
}

}  // namespace
}  // namespace callerid::test
