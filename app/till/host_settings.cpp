#include "app/till/host_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <stdexcept>

namespace app {

QString HostSettings::defaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("desk-host/desk-host.ini"));
}

QString HostSettings::dataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("desk-host"));
}

QString HostSettings::installedProgramFolder() {
    return QDir(dataFolder()).filePath(QStringLiteral("till"));
}

HostSettings HostSettings::load(const QString& file) {
    HostSettings s;
    s.file = file.isEmpty() ? defaultFile() : QFileInfo(file).absoluteFilePath();
    s.existed = QFileInfo::exists(s.file);
    if (s.existed) {
        QSettings ini(s.file, QSettings::IniFormat);
        s.connection = ini.value(QStringLiteral("database/connection")).toString();
        s.programFolder = ini.value(QStringLiteral("till/programFolder")).toString();
    }
    return s;
}

void HostSettings::save() const {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw std::runtime_error("Cannot create the folder of the settings file " +
                                 file.toStdString());
    QSettings ini(file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("database/connection"), connection);
    ini.setValue(QStringLiteral("till/programFolder"), programFolder);
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("Cannot write the settings file " + file.toStdString());
}

QString resolveProgramFolder(const QString& option, const HostSettings& settings,
                             const QString& defaultFolder) {
    QString folder = !option.isEmpty()                   ? option
                     : !settings.programFolder.isEmpty() ? settings.programFolder
                                                         : defaultFolder;
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

QString defaultProgramFolder(const QString& executableFolder, bool installedLayout) {
    if (installedLayout || !QFileInfo(executableFolder).isWritable())
        return HostSettings::installedProgramFolder();
    return executableFolder;
}

}  // namespace app
