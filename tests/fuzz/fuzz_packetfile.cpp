// Packet texts of any shape must load or fail with EPacketFileError, never
// crash; what loads must write and read back to the same packet.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/packetfile.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataPacket packet;
    try {
        packet = parsePacketJson(text, "fuzz.cds");
    } catch (const EPacketFileError&) {
        return 0;
    }
    if (!(parsePacketJson(packetToJson(packet), "again.cds") == packet)) __builtin_trap();
    return 0;
}
