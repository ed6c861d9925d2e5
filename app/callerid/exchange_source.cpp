#include "app/callerid/exchange_source.h"

#include <QFile>
#include <QFileInfo>

#include "app/callerid/log.h"

namespace callerid {

namespace {

constexpr qsizetype kMaxLineLength = 1024;
constexpr qsizetype kMaxBlockFields = 64;
const QString kLoginId = QStringLiteral("callerid-login");
const QString kPingId = QStringLiteral("callerid-ping");

bool hasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

bool containsNoCase(const QStringList& list, const QString& value) {
    return list.contains(value, Qt::CaseInsensitive);
}

}  // namespace

QString readSecretFile(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        *error = QStringLiteral("the secret file %1 does not exist").arg(path);
        return {};
    }
    const auto shared = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (info.permissions() & shared) {
        *error = QStringLiteral(
                     "the secret file %1 may be read by others; allow its owner only "
                     "(chmod 600)")
                     .arg(path);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the secret file %1: %2").arg(path, file.errorString());
        return {};
    }
    QString secret = QString::fromUtf8(file.read(4096));
    while (secret.endsWith(u'\n') || secret.endsWith(u'\r')) secret.chop(1);
    if (secret.isEmpty() || hasLineBreak(secret)) {
        *error = QStringLiteral("the secret file %1 must hold the secret on one line").arg(path);
        return {};
    }
    return secret;
}

ExchangeCallerIdSource::ExchangeCallerIdSource(const ExchangeSettings& settings,
                                               const SourceTiming& timing, QObject* parent)
    : CallerIdSource(QStringLiteral("central telefônica"), timing, parent),
      m_settings(settings),
      m_client(kMaxLineLength, this) {
    connect(&m_client, &TcpLineClient::connected, this, &ExchangeCallerIdSource::login);
    connect(&m_client, &TcpLineClient::lineReceived, this, &ExchangeCallerIdSource::takeLine);
    connect(&m_client, &TcpLineClient::lost, this, &ExchangeCallerIdSource::connectionLost);
    m_answerTimer.setSingleShot(true);
    connect(&m_answerTimer, &QTimer::timeout, this,
            [this] { connectionLost(QStringLiteral("the exchange did not answer the login")); });
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &ExchangeCallerIdSource::keepAlive);
}

ExchangeCallerIdSource::~ExchangeCallerIdSource() { closeConnection(); }

void ExchangeCallerIdSource::openConnection() {
    if (m_settings.username.isEmpty() || hasLineBreak(m_settings.username)) {
        configurationError(QStringLiteral("the exchange user name is missing or invalid"));
        return;
    }
    QString error;
    m_secret = readSecretFile(m_settings.secretFile, &error);
    if (m_secret.isEmpty()) {
        configurationError(error);
        return;
    }
    m_client.open(m_settings.host, m_settings.port, timing().timeoutMs);
}

void ExchangeCallerIdSource::closeConnection() {
    m_client.close();
    m_answerTimer.stop();
    m_idleTimer.stop();
    m_secret.clear();
    m_block.clear();
    m_blockTooLong = false;
    m_loggedIn = false;
    m_pingSent = false;
}

void ExchangeCallerIdSource::login() {
    qCInfo(lcCallerId).noquote() << "logging in to the exchange as" << m_settings.username;
    sendAction({{QStringLiteral("Action"), QStringLiteral("Login")},
                {QStringLiteral("ActionID"), kLoginId},
                {QStringLiteral("Username"), m_settings.username},
                {QStringLiteral("Secret"), m_secret},
                {QStringLiteral("Events"), QStringLiteral("call")}});
    m_answerTimer.start(timing().timeoutMs);
}

void ExchangeCallerIdSource::sendAction(const QList<std::pair<QString, QString>>& fields) {
    QByteArray bytes;
    for (const auto& [key, value] : fields)
        bytes += (key + QStringLiteral(": ") + value).toUtf8() + "\r\n";
    m_client.send(bytes + "\r\n");
}

void ExchangeCallerIdSource::takeLine(const QString& line) {
    if (m_loggedIn && m_settings.keepAliveMs > 0) {
        m_pingSent = false;
        m_idleTimer.start(m_settings.keepAliveMs);
    }
    if (line.trimmed().isEmpty()) {
        const Block block = std::exchange(m_block, {});
        if (!std::exchange(m_blockTooLong, false) && !block.isEmpty()) takeBlock(block);
        return;
    }
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0) return;  // the greeting line, or noise
    if (m_block.size() >= kMaxBlockFields) {
        m_blockTooLong = true;
        return;
    }
    m_block.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
}

void ExchangeCallerIdSource::takeBlock(const Block& block) {
    if (!m_loggedIn) {
        const auto response = block.constFind(QStringLiteral("response"));
        if (response == block.cend()) return;  // events before the login's answer
        const QString id = block.value(QStringLiteral("actionid"));
        if (!id.isEmpty() && id != kLoginId) return;
        m_answerTimer.stop();
        if (response->compare(QStringLiteral("Success"), Qt::CaseInsensitive) != 0) {
            connectionLost(QStringLiteral("the exchange refused the login: ") +
                           block.value(QStringLiteral("message")));
            return;
        }
        m_loggedIn = true;
        if (m_settings.keepAliveMs > 0) m_idleTimer.start(m_settings.keepAliveMs);
        connectionUp();
        return;
    }
    if (block.contains(QStringLiteral("event"))) takeEvent(block);
}

void ExchangeCallerIdSource::takeEvent(const Block& block) {
    if (!containsNoCase(m_settings.events, block.value(QStringLiteral("event")))) return;
    const auto state = block.constFind(QStringLiteral("channelstate"));
    if (state != block.cend() && !m_settings.channelStates.isEmpty() &&
        !m_settings.channelStates.contains(*state))
        return;
    if (!m_settings.contexts.isEmpty() &&
        !containsNoCase(m_settings.contexts, block.value(QStringLiteral("context"))))
        return;
    const QString number = block.value(m_settings.numberField.toLower());
    if (!number.isEmpty()) offerNumber(number);
}

void ExchangeCallerIdSource::keepAlive() {
    if (m_pingSent) {
        connectionLost(QStringLiteral("the exchange did not answer a ping"));
        return;
    }
    sendAction({{QStringLiteral("Action"), QStringLiteral("Ping")},
                {QStringLiteral("ActionID"), kPingId}});
    m_pingSent = true;
    m_idleTimer.start(timing().timeoutMs);
}

}  // namespace callerid
