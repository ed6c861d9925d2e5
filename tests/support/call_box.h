#pragma once
// A caller-ID box on 127.0.0.1 for the till's line input, and the timing
// that makes every line pushed a call at once.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "app/callerid/caller_id_source.h"
#include "support/qt_wait.h"

namespace test_support {

inline callerid::SourceTiming quickTiming() {
    callerid::SourceTiming t;
    t.retryInitialMs = 20;
    t.retryMaxMs = 200;
    t.repeatWindowMs = 0;  // every line is a call
    return t;
}

// Connects to the till's line input and pushes lines.
class Box {
  public:
    explicit Box(quint16 port) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(eventually([&] { return socket_.state() == QAbstractSocket::ConnectedState; }));
    }
    void send(const QByteArray& bytes) {
        socket_.write(bytes);
        socket_.flush();
    }

  private:
    QTcpSocket socket_;
};

}  // namespace test_support
