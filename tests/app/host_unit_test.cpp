// Pieces of desk-host that need no display: the result line, the program
// folder, the settings file and finding the module.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "app/till/desk_module.h"
#include "app/till/host_settings.h"
#include "app/till/result_log.h"

namespace {

using platform::Variant;
using platform::VariantArray;

// Checks the parts of the host that work without a window: the text of the result line, the choice
// of program folder, the settings file, the search for the module and the command line. The folder
// and path functions are fed invented paths, while loading and saving work in temporary folders.
// The last tests start the built program as a child process and judge it only by its exit code and
// output.
TEST(ResultLine, FormatsEachKindOfSlot) {
    struct Case {
        Variant value;
        std::string line;
    };
    // An unset value and an explicit null give the same text. Quote, backslash and line break are
    // escaped so the result stays on one line, while accented letters pass through unchanged.
    const Case cases[] = {
        {Variant("VENDA_DELIVERY"), "\"VENDA_DELIVERY\""},
        {Variant(true), "true"},
        {Variant(false), "false"},
        {Variant(), "null"},
        {Variant::null(), "null"},
        {Variant(7), "7"},
        {Variant("a\"b\\c\n"), "\"a\\\"b\\\\c\\n\""},
        {Variant("São João"), "\"São João\""},
        {Variant(VariantArray{}), "[]"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::formatResult(c.value), c.line) << c.line;
}

TEST(ResultLine, TheExitResultOfTheDesk) {
    VariantArray items(11, Variant(""));
    // Overwrites four of the eleven slots; the others keep the text they were filled with, so the
    // expected line also pins the position of each value.
    items[0] = "VENDA_DELIVERY";
    items[7] = "B";
    items[9] = false;
    items[10] = false;
    EXPECT_EQ(app::formatResult(Variant(items)),
              R"(["VENDA_DELIVERY","","","","","","","B","",false,false])");
}

TEST(ProgramFolder, OptionThenSettingThenDefaultFolder) {
    app::HostSettings settings;
    EXPECT_EQ(app::resolveProgramFolder("", settings, "/opt/till/bin"), "/opt/till/bin");
    settings.programFolder = "/srv/till/";
    // The setting wins over the default folder and loses its trailing slash on the way.
    EXPECT_EQ(app::resolveProgramFolder("", settings, "/opt/till/bin"), "/srv/till");
    // The setting is still in place here, so the option has to beat it. The path is also tidied:
    // /tmp/x/../y becomes /tmp/y.
    EXPECT_EQ(app::resolveProgramFolder("/tmp/x/../y", settings, "/opt/till/bin"), "/tmp/y");
}

TEST(HostSettingsFile, SavedSettingsReadBack) {
    QTemporaryDir dir;
    // The folder sub does not exist yet, so saving has to create it along with the file.
    const QString file = dir.filePath("sub/desk-host.ini");
    app::HostSettings s = app::HostSettings::load(file);
    EXPECT_FALSE(s.existed);
    s.connection = "sqlite:/tmp/desk.db";
    s.programFolder = "/tmp/till";
    s.save();
    // Loads into a second object, so the values compared below come from the file and not from the
    // memory of the first.
    const app::HostSettings back = app::HostSettings::load(file);
    EXPECT_TRUE(back.existed);
    EXPECT_EQ(back.connection, s.connection);
    EXPECT_EQ(back.programFolder, s.programFolder);
}

// An installed host never writes its own folder, even one it may write (root):
// its till files go to the user's data folder.
TEST(ProgramFolder, InstalledOrUnwritableHostUsesTheUsersDataFolder) {
    QTemporaryDir dir;
    const QString dataFolder = app::HostSettings::installedProgramFolder();
    EXPECT_TRUE(dataFolder.endsWith("/till")) << dataFolder.toStdString();
    EXPECT_EQ(app::defaultProgramFolder(dir.path(), false), dir.path());
    // The same writable folder as one line above: the installed flag alone moves the answer to the
    // data folder.
    EXPECT_EQ(app::defaultProgramFolder(dir.path(), true), dataFolder);
    // Nothing can be created under /proc, not even by root, so this case holds whichever user runs
    // the tests.
    EXPECT_EQ(app::defaultProgramFolder("/proc/no-such-folder", false), dataFolder);
}

TEST(DeskModuleLoad, LooksInTheBuildTreeFirstThenTheInstalledFolder) {
    const QStringList paths = app::DeskModule::candidatePaths("/b/app");
    // Ends the test on a different size, because the entries are then read by index.
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(paths[0], "/b/entry/libped04700.so");
    EXPECT_EQ(paths[1], app::DeskModule::installedPath("/b/app"));
    EXPECT_EQ(paths[2], "/b/app/libped04700.so");
}

TEST(DeskModuleLoad, InstalledLayoutIsTheModuleInThePrivateLibraryFolder) {
    QTemporaryDir dir;
    const QString bin = dir.filePath("usr/bin");
    const QString module = app::DeskModule::installedPath(bin);
    // Only the start and the end of the path are fixed; the part between them is left open, since
    // library folders differ between systems.
    EXPECT_TRUE(module.startsWith(dir.filePath("usr/lib/"))) << module.toStdString();
    EXPECT_TRUE(module.endsWith("/desk-host/libped04700.so")) << module.toStdString();
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_FALSE(app::DeskModule::installedLayout(bin));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(module).absolutePath()));
    QFile file(module);
    // Opening for writing creates an empty file, so the layout is recognised by the file being
    // present, not by its content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(app::DeskModule::installedLayout(bin));
}

TEST(DeskModuleLoad, MissingOrWrongFileIsReportedByName) {
    QTemporaryDir dir;
    host::HostServices services;
    app::DeskModule missing;
    try {
        missing.load("", dir.path(), &services);
        FAIL() << "no module there";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("libped04700.so was not found"), std::string::npos);
    }
    // This is the place in the program's own folder that the search also covers, so the file is
    // found this time and the failure has to come from loading it.
    QFile junk(dir.filePath("libped04700.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    junk.close();
    app::DeskModule wrong;
    EXPECT_THROW(wrong.load("", dir.path(), &services), std::runtime_error);
    EXPECT_FALSE(wrong.loaded());
}

TEST(DeskHostProgram, HelpListsTheOptionsWithoutADisplay) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Removed as well because a platform such as offscreen, inherited from the test run, would let
    // a window system start and hide that help needs one.
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(DESK_HOST_EXE, {"--help"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    for (const char* option : {"--settings", "--program-folder", "--open", "--quit-after-desk",
                               "--order", "--phone", "--description", "--tab", "--consumer",
                               "--kind"})
        EXPECT_TRUE(help.contains(option)) << option;
}

TEST(DeskHostProgram, UnknownOptionEndsWithAnError) {
    QProcess process;
    process.start(DESK_HOST_EXE, {"--no-such-option"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("no-such-option"));
}

TEST(DeskHostProgram, AnUnknownOptionThatMayHoldAPasswordIsNotRepeated) {
    // Three shapes in which a password can end up in an option: inside a connection address, right
    // after a single dash, and after an equals sign.
    for (const QString& arg : {QStringLiteral("--postgresql://caixa:Pw-9xQz@h/desk"),
                               QStringLiteral("-Pw-9xQz"), QStringLiteral("--password=Pw-9xQz")}) {
        QProcess process;
        process.start(DESK_HOST_EXE, {arg});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        // The message still has to say what kind of error it is, while the argument itself is left
        // out.
        EXPECT_TRUE(err.contains("unknown option")) << err.toStdString();
        EXPECT_FALSE(err.contains("Pw-9xQz")) << err.toStdString();
    }
}

}  // namespace
