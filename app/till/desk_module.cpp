#include "app/till/desk_module.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace app {

namespace {
const char* const kModuleFile = "libped04700.so";
#ifndef DESK_MODULE_FROM_BINDIR
#error "DESK_MODULE_FROM_BINDIR names the installed module's folder relative to the program's"
#endif
}

DeskModule::~DeskModule() {
    if (finalize_) finalize_();
    if (library_.isLoaded()) library_.unload();
}

QString DeskModule::installedPath(const QString& executableFolder) {
    return QDir::cleanPath(QDir(executableFolder)
                               .filePath(QStringLiteral(DESK_MODULE_FROM_BINDIR "/") + kModuleFile));
}

bool DeskModule::installedLayout(const QString& executableFolder) {
    return QFileInfo::exists(installedPath(executableFolder));
}

QStringList DeskModule::candidatePaths(const QString& executableFolder) {
    const QDir dir(executableFolder);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("../entry/") + kModuleFile)),
            installedPath(executableFolder), QDir::cleanPath(dir.filePath(kModuleFile)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../lib/") + kModuleFile))};
}

void DeskModule::load(const QString& explicitPath, const QString& executableFolder,
                      host::HostServices* services) {
    QString path = explicitPath;
    if (path.isEmpty()) {
        const QStringList candidates = candidatePaths(executableFolder);
        for (const QString& candidate : candidates) {
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty())
            throw std::runtime_error(
                "The desk module " + std::string(kModuleFile) +
                " was not found; looked in: " + candidates.join(", ").toStdString());
    }
    library_.setFileName(QFileInfo(path).absoluteFilePath());
    if (!library_.load())
        throw std::runtime_error("The desk module could not be loaded: " +
                                 library_.errorString().toStdString());
    entry_ = reinterpret_cast<EntryFn>(library_.resolve("CriaTelaPed04700"));
    auto install = reinterpret_cast<InstallFn>(library_.resolve("DeskInstallHostServices"));
    auto initialize = reinterpret_cast<PackageFn>(library_.resolve("Initialize"));
    finalize_ = reinterpret_cast<PackageFn>(library_.resolve("Finalize"));
    if (!entry_ || !install) {
        entry_ = nullptr;
        finalize_ = nullptr;
        library_.unload();
        throw std::runtime_error("The file " + path.toStdString() +
                                 " is not the desk module (CriaTelaPed04700 or "
                                 "DeskInstallHostServices is missing)");
    }
    if (initialize) initialize();
    install(services);
}

void DeskModule::openDesk(const platform::VariantArray& params, int lastIndex,
                          platform::Variant& result) {
    if (!entry_) throw std::logic_error("The desk module is not loaded");
    entry_(params, lastIndex, result);
}

}  // namespace app
