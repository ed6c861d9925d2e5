/*
 * Tests LineCallerIdSource in both directions: listening for boxes that connect to it, and
 * connecting to a box itself. Plain sockets play the boxes and write raw lines, and a CallLog
 * gathers the numbers reported. Good lines are sent after bad ones, so that waiting for a count
 * and comparing the whole list shows both what was taken and what was dropped.
 */
#include "app/callerid/line_source.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include "source_test_support.h"

namespace callerid::test {
namespace {

using State = CallerIdSource::State;

// Returns once the socket is connected; the wait runs the event loop that completes the
// connection. Closing the box is up to the caller, who owns it.
std::unique_ptr<QTcpSocket> connectedBox(quint16 port) {
    auto box = std::make_unique<QTcpSocket>();
    box->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(eventually([&] { return box->state() == QAbstractSocket::ConnectedState; }));
    return box;
}

TEST(LineSource, ListensOnTheLocalHostForBoxesThatPushTheirLines) {
    LineSettings settings;
    // Port 0 lets the system choose, so listeningPort() has to be asked for the real one.
    settings.port = 0;
    EXPECT_EQ(settings.host, "127.0.0.1");
    LineCallerIdSource source(settings, quickTiming());
    CallLog calls(source);
    source.start();
    ASSERT_EQ(source.state(), State::Connected);
    ASSERT_NE(source.listeningPort(), 0);

    auto box = connectedBox(source.listeningPort());
    box->write("11987654321\r\n");
    box->write("RING\n");  // not a number line
    // The length, 12, carries the NUL along. The literal is split so that the digits after "\x00"
    // are not read as part of the escape.
    box->write(
        QByteArray("11\x00"
                   "30305050\n",
                   12));                       // a NUL
    box->write(QByteArray(5000, '9') + "\n");  // over-long
    box->write("201\n");                       // an extension
    box->write("(11) 3030-5050\n");
    box->write("1144445555");  // a half line, then gone
    box->flush();
    ASSERT_TRUE(calls.waitFor(2));
    box->disconnectFromHost();

    auto other = connectedBox(source.listeningPort());
    // If both boxes shared one buffer, this would become "114444555511911112222", 21 digits and no
    // number, and the third call would not come.
    other->write("11911112222\n");  // not the end of the other box's half line
    ASSERT_TRUE(calls.waitFor(3));
    EXPECT_EQ(calls.numbers(), (QStringList{"11987654321", "1130305050", "11911112222"}));
}

// A port in use is worth another try, so the source goes to Reconnecting and takes the port after
// the squatter closes.
TEST(LineSource, ListensOnceThePortIsFree) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost));
    LineSettings settings;
    settings.port = squatter.serverPort();
    LineCallerIdSource source(settings, quickTiming());
    source.start();
    ASSERT_EQ(source.state(), State::Reconnecting);
    EXPECT_TRUE(source.detail().startsWith(QStringLiteral("cannot listen on 127.0.0.1:")));
    squatter.close();
    ASSERT_TRUE(waitForState(source, State::Connected));
    EXPECT_EQ(source.listeningPort(), settings.port);
}

TEST(LineSource, ConnectsToABoxAndConnectsAgainWhenItGoesAway) {
    QTcpServer box;
    ASSERT_TRUE(box.listen(QHostAddress::LocalHost));
    LineSettings settings;
    settings.mode = LineSettings::Mode::Connect;
    settings.port = box.serverPort();
    LineCallerIdSource source(settings, quickTiming());
    CallLog calls(source);
    source.start();
    ASSERT_TRUE(box.waitForNewConnection(kPatienceMs));
    QTcpSocket* first = box.nextPendingConnection();
    ASSERT_TRUE(waitForState(source, State::Connected));
    // "1130" must be forgotten with its connection: joined to the "305050" sent on the next one it
    // would make 1130305050, a valid number nobody sent.
    first->write("11987654321\n1130");  // the second number is cut by the box going away
    ASSERT_TRUE(calls.waitFor(1));
    first->abort();
    ASSERT_TRUE(waitForState(source, State::Reconnecting));

    ASSERT_TRUE(eventually([&] { return box.hasPendingConnections(); }));
    QTcpSocket* second = box.nextPendingConnection();
    ASSERT_TRUE(waitForState(source, State::Connected));
    second->write("305050\n1144445555\n");  // a new connection: "305050" is no number
    ASSERT_TRUE(calls.waitFor(2));
    EXPECT_EQ(calls.numbers(), (QStringList{"11987654321", "1144445555"}));
}

}  // namespace
}  // namespace callerid::test
