// The main of every test program whose cases need a Qt event loop without
// widgets (desk_add_test CORE): sockets, serial ports and timers want a
// QCoreApplication in the thread that uses them.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
