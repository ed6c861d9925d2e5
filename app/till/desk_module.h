#pragma once
// The desk module loaded at run time: finds libped04700.so, resolves its
// entries, installs the host services into it and calls the desk.
#include <QLibrary>
#include <QString>
#include <QStringList>

#include "host/services.h"
#include "platform/data/variant.h"

namespace app {

class DeskModule {
  public:
    DeskModule() = default;
    ~DeskModule();  // runs Finalize and unloads
    DeskModule(const DeskModule&) = delete;
    DeskModule& operator=(const DeskModule&) = delete;

    // Where the module is looked for when no path is given: ../entry/ of the
    // executable's folder (build tree), the installed path, the folder
    // itself, ../lib/.
    static QStringList candidatePaths(const QString& executableFolder);
    // The module of an installed host: the private library folder, found
    // relative to the executable's folder (../lib/<multiarch>/desk-host/).
    static QString installedPath(const QString& executableFolder);
    // The executable sits in an installed layout: its module is at installedPath.
    static bool installedLayout(const QString& executableFolder);

    // Loads the module (an explicit path, else the first candidate that
    // exists), runs Initialize and installs the services. Throws
    // std::runtime_error naming what failed.
    void load(const QString& explicitPath, const QString& executableFolder,
              host::HostServices* services);
    bool loaded() const { return entry_ != nullptr; }
    QString fileName() const { return library_.fileName(); }

    // CriaTelaPed04700(params, lastIndex, result).
    void openDesk(const platform::VariantArray& params, int lastIndex, platform::Variant& result);

  private:
    using EntryFn = host::CriaTelaPed04700Fn;
    using InstallFn = host::DeskInstallHostServicesFn;
    using PackageFn = void (*)();

    QLibrary library_;
    EntryFn entry_ = nullptr;
    PackageFn finalize_ = nullptr;
};

}  // namespace app
