// The host hands its services to the module right after loading it; the
// module's own copy of the host library dispatches through them.
#include "host/services.h"

extern "C" __attribute__((visibility("default"))) void DeskInstallHostServices(
    host::HostServices* services) {
    host::installHostServices(services);
}
