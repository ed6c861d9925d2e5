// The host hands its services to the module right after loading it; the
// module's own copy of the host library dispatches through them.
#include "host/services.h"
#include "service/export.h"

extern "C" DESK_EXPORT void DeskInstallHostServices(host::HostServices* services) {
    host::installHostServices(services);
}
