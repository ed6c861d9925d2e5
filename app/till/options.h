#pragma once
// Command-line options of desk-host.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace app {

struct HostOptions {
    QString settingsFile;   // empty: the default settings file
    QString programFolder;  // empty: from the settings, else the executable's folder
    QString modulePath;     // empty: found next to the executable
    bool openAtOnce = false;
    bool quitAfterDesk = false;
    // The six host parameters: order, telephone, description, tab, consumer, kind.
    std::array<QString, 6> params;
};

// Parses the arguments; nullopt when the program should end at once (--help,
// --version or a bad option, with the text already printed). exitCode says how.
std::optional<HostOptions> parseOptions(const QStringList& arguments, int& exitCode);

}  // namespace app
