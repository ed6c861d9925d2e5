/*
 * Offers the number found in each line that a box sends, whichever side makes the connection.
 * openConnection() either opens m_client or starts a server, whose peers each get their own
 * LineReader so that their half lines do not mix; both ways lead to takeLine(). closeConnection()
 * undoes either one without asking for the mode.
 */
#include "app/callerid/line_source.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "app/callerid/log.h"

namespace callerid {

namespace {
constexpr qsizetype kMaxLineLength = 256;
constexpr qsizetype kMaxPeers = 8;  // a box or two; more is a runaway sender
}  // namespace

LineCallerIdSource::LineCallerIdSource(const LineSettings& settings, const SourceTiming& timing,
                                       QObject* parent)
    : CallerIdSource(QStringLiteral("entrada de rede"), timing, parent),
      m_settings(settings),
      m_number(settings.pattern),
      m_client(kMaxLineLength, this) {
    connect(&m_client, &TcpLineClient::connected, this, &LineCallerIdSource::connectionUp);
    connect(&m_client, &TcpLineClient::lineReceived, this, &LineCallerIdSource::takeLine);
    connect(&m_client, &TcpLineClient::lost, this, &LineCallerIdSource::connectionLost);
}

// Called here because the base destructor could no longer reach this override.
LineCallerIdSource::~LineCallerIdSource() { closeConnection(); }

quint16 LineCallerIdSource::listeningPort() const {
    return m_server && m_server->isListening() ? m_server->serverPort() : 0;
}

void LineCallerIdSource::openConnection() {
    if (!m_number.isValid()) {
        configurationError(QStringLiteral("invalid line pattern: ") + m_number.errorString());
        return;
    }
    if (m_settings.mode == LineSettings::Mode::Connect)
        m_client.open(m_settings.host, m_settings.port, timing().timeoutMs);
    else
        listen();
}

void LineCallerIdSource::listen() {
    // QHostAddress reads numeric addresses and looks up no names, so "localhost" is translated by
    // hand and any other name is a configuration error.
    const QHostAddress address =
        m_settings.host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
            ? QHostAddress(QHostAddress::LocalHost)
            : QHostAddress(m_settings.host);
    if (address.isNull()) {
        configurationError(QStringLiteral("%1 is no address to listen on").arg(m_settings.host));
        return;
    }
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LineCallerIdSource::accept);
    if (!m_server->listen(address, m_settings.port)) {
        connectionLost(QStringLiteral("cannot listen on %1:%2: %3")
                           .arg(m_settings.host)
                           .arg(m_settings.port)
                           .arg(m_server->errorString()));
        return;
    }
    // Up means listening here; no box need be connected yet.
    connectionUp();
}

void LineCallerIdSource::accept() {
    // One signal can stand for several waiting connections.
    while (QTcpSocket* peer = m_server->nextPendingConnection()) {
        if (m_peers.size() >= kMaxPeers) {
            qCWarning(lcCallerId) << "line input: too many connections; one refused";
            // This peer has no handlers yet, so nothing else would delete it. With eight in
            // m_peers, the ninth ends here.
            peer->abort();
            peer->deleteLater();
            continue;
        }
        m_peers.insert(peer, LineReader(kMaxLineLength));
        connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
            const auto reader = m_peers.find(peer);
            if (reader == m_peers.end()) return;
            // feed() returns a list of its own, so the iterator is not needed after takeLine(). If
            // handling a line removed the peer, the lines left are dropped.
            for (const QString& line : reader->feed(peer->readAll())) {
                takeLine(line);
                if (!m_peers.contains(peer)) return;
            }
        });
        connect(peer, &QTcpSocket::disconnected, this, [this, peer] {
            m_peers.remove(peer);
            peer->deleteLater();
        });
    }
}

void LineCallerIdSource::closeConnection() {
    m_client.close();
    for (QTcpSocket* peer : m_peers.keys()) {
        // Without this, abort() would run the disconnected handler set in accept() in the middle
        // of the loop.
        peer->disconnect(this);
        peer->abort();
        peer->deleteLater();
    }
    m_peers.clear();
    if (!m_server) return;
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
}

void LineCallerIdSource::takeLine(const QString& line) {
    const QString number = m_number.find(line);
    if (!number.isEmpty()) offerNumber(number);
}

}  // namespace callerid
