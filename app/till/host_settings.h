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
    static QString defaultDatabase();  // the user's data folder, desk-host/desk.db
};

// The folder of the till files: the option, else the setting, else the
// executable's folder; without a trailing separator.
QString resolveProgramFolder(const QString& option, const HostSettings& settings,
                             const QString& executableFolder);

}  // namespace app
