#pragma once
// The reference host's settings file (INI): the database connection and the
// program folder of the till files.
#include <QString>

namespace app {

struct HostSettings {
    QString file;           // the settings file itself
    QString connection;     // "sqlite:PATH" or "postgresql://..."
    QString programFolder;  // empty: the executable's folder
    bool existed = false;   // the file was there before this start

    // Reads `file` (default: the user's config folder, desk-host/desk-host.ini).
    static HostSettings load(const QString& file);
    void save() const;  // creates the folder; throws std::runtime_error when it cannot write

    static QString defaultFile();
    // The user's data folder of the host (XDG, ~/.local/share/desk-host).
    static QString dataFolder();
    // The till files of an installed host: "till" in the data folder.
    static QString installedProgramFolder();
};

// The folder of the till files: the option, else the setting, else the
// default folder; without a trailing separator.
QString resolveProgramFolder(const QString& option, const HostSettings& settings,
                             const QString& defaultFolder);

// The default folder of the till files: the executable's folder in the build
// tree or a folder of its own; the user's data folder for an installed host,
// whose program folder is never written (it may be writable when run as root).
QString defaultProgramFolder(const QString& executableFolder, bool installedLayout);

}  // namespace app
