/*
 * Holds one pointer to the host's service table and gives typed access to its entries. The
 * accessors read it at each call, so a newly installed table serves the next call, while
 * references obtained earlier still point to the old services.
 */
#include "host/services.h"

#include <stdexcept>

namespace host {
namespace {

// Not owned: the table must outlive its installation.
HostServices* installed = nullptr;

template <typename T>
T& required(T* service, const char* name) {
    if (!service) throw std::logic_error(std::string("The host has not installed its ") + name);
    return *service;
}

}  // namespace

void installHostServices(HostServices* services) { installed = services; }

HostServices* hostServices() { return installed; }

IDialogs& dialogs() { return required(installed ? installed->dialogs : nullptr, "dialogs"); }
IHbq00002& hbq00002() {
    return required(installed ? installed->hbq00002 : nullptr, "shared dialogs (Hbq00002)");
}
IHbq00001& hbq00001() {
    return required(installed ? installed->hbq00001 : nullptr,
                    "fiscal-printer services (Hbq00001)");
}
IHbq00004& hbq00004() {
    return required(installed ? installed->hbq00004 : nullptr, "delivery screens (Hbq00004)");
}
IHostShell& hostShell() { return required(installed ? installed->shell : nullptr, "shell"); }

}  // namespace host
