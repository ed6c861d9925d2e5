/*
 * Holds one connection at a time and passes its lines on until it fails or is closed. Socket
 * errors, a remote close and the connect timer all meet in fail(), which closes before it emits
 * lost(); so one failure gives one signal, and the receiver may call open() again from it.
 */
#include "app/callerid/tcp_line_client.h"

#include <QPointer>
#include <QTcpSocket>

namespace callerid {

TcpLineClient::TcpLineClient(qsizetype maxLineLength, QObject* parent)
    : QObject(parent), m_reader(maxLineLength) {
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no answer to the connection")); });
}

TcpLineClient::~TcpLineClient() { close(); }

void TcpLineClient::open(const QString& host, quint16 port, int timeoutMs) {
    close();
    m_reader.reset();
    m_socket = new QTcpSocket(this);
    QTcpSocket* socket = m_socket;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        m_connectTimer.stop();
        socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        emit connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, &TcpLineClient::readLines);
    connect(socket, &QTcpSocket::disconnected, this,
            [this] { fail(QStringLiteral("closed by the other side")); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this, socket] { fail(socket->errorString()); });
    // Covers only the connecting: the connected handler stops it.
    m_connectTimer.start(timeoutMs);
    socket->connectToHost(host, port);
}

void TcpLineClient::close() {
    m_connectTimer.stop();
    if (!m_socket) return;
    // abort() can emit disconnected, which would turn a silent close into lost().
    m_socket->disconnect(this);
    m_socket->abort();
    // close() may be running inside one of this socket's own signals, so the socket must outlive
    // the call.
    m_socket->deleteLater();
    m_socket = nullptr;
}

void TcpLineClient::send(const QByteArray& bytes) {
    if (m_socket) m_socket->write(bytes);
}

void TcpLineClient::readLines() {
    if (!m_socket) return;
    const QPointer<QTcpSocket> socket = m_socket;
    for (const QString& line : m_reader.feed(m_socket->readAll())) {
        emit lineReceived(line);
        if (socket != m_socket) return;  // the receiver closed or reopened
    }
}

void TcpLineClient::fail(const QString& detail) {
    if (!m_socket) return;
    close();
    emit lost(detail);
}

}  // namespace callerid
