// The main of every screen test program: one QApplication for the whole run,
// on the offscreen platform unless another one is set. This is the one place
// that chooses it; test discovery runs the program without CTest's
// environment, so the choice cannot live there.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
