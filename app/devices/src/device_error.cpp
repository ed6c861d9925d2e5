/*
 * Builds the errors of the device code, each with a message in Portuguese, returned by what(), and
 * a separate technical detail.
 */
#include "devices/device_error.h"

#include <cerrno>
#include <cstring>

namespace devices {

DeviceError::DeviceError(const std::string& message, std::string detail)
    : std::runtime_error(message), detail_(std::move(detail)) {}

std::string unknownPortMessage(const std::string& port) {
    return "Nenhuma impressora configurada na porta " + port + ".";
}

std::string wrongKindMessage(const std::string& port, const std::string& kind) {
    return "A impressora da porta " + port + " não é do tipo " + kind + ".";
}

// Takes the error number as an argument, so the caller passes errno before another call can change
// it. Numbers are grouped by what the user can be told, and the exact cause stays in the detail.
// The error is returned, not thrown.
DeviceError systemError(int errorNumber, const std::string& what) {
    const std::string detail = what + ": " + std::strerror(errorNumber);
    switch (errorNumber) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return DeviceError(messages::kNotConnected, detail);
        case EACCES:
        case EPERM:
        case EROFS:
            return DeviceError(messages::kNoPermission, detail);
        case EAGAIN:
        case ETIMEDOUT:
            return DeviceError(messages::kNoAnswer, detail);
        default:
            return DeviceError(messages::kCannotCommunicate, detail);
    }
}

}  // namespace devices
