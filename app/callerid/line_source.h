#pragma once
// Caller ID from boxes that send one number per line over TCP. By default the
// host listens on 127.0.0.1 and the boxes connect and push their lines; in
// client mode the host connects to the box instead. A half line left when a
// connection ends is dropped.
#include <QHash>
#include <QHostAddress>

#include "app/callerid/caller_id_source.h"
#include "app/callerid/line_reader.h"
#include "app/callerid/number_pattern.h"
#include "app/callerid/tcp_line_client.h"

class QTcpServer;
class QTcpSocket;

namespace callerid {

struct LineSettings {
    enum class Mode { Listen, Connect };
    Mode mode = Mode::Listen;
    QString host = QStringLiteral("127.0.0.1");  // the address listened on, or the box's
    quint16 port = 7200;                         // 0 when listening: any free port
    QString pattern = defaultLinePattern();
};

class LineCallerIdSource : public CallerIdSource {
    Q_OBJECT
  public:
    LineCallerIdSource(const LineSettings& settings, const SourceTiming& timing,
                       QObject* parent = nullptr);
    ~LineCallerIdSource() override;

    quint16 listeningPort() const;  // 0 unless listening

  protected:
    void openConnection() override;
    void closeConnection() override;

  private:
    void listen();
    void accept();
    void takeLine(const QString& line);

    LineSettings m_settings;
    NumberPattern m_number;
    TcpLineClient m_client;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, LineReader> m_peers;
};

}  // namespace callerid
