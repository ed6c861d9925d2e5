#pragma once
// A TCP client that hands over whole text lines (see LineReader): the
// exchange's manager interface and line input in client mode. Every failure,
// including no answer to the connection within the timeout, ends in lost().
#include <QObject>
#include <QTimer>

#include "app/callerid/line_reader.h"

class QTcpSocket;

namespace callerid {

class TcpLineClient : public QObject {
    Q_OBJECT
  public:
    TcpLineClient(qsizetype maxLineLength, QObject* parent);
    ~TcpLineClient() override;

    void open(const QString& host, quint16 port, int timeoutMs);
    void close();  // silent
    void send(const QByteArray& bytes);

  signals:
    void connected();
    void lineReceived(const QString& line);
    void lost(const QString& detail);

  private:
    void readLines();
    void fail(const QString& detail);

    QTcpSocket* m_socket = nullptr;
    LineReader m_reader;
    QTimer m_connectTimer;
};

}  // namespace callerid
