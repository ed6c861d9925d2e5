#pragma once
// Packet files: our JSON format for till files (docs/packet-file-format.md).
#include <stdexcept>
#include <string>

#include "platform/data/datapacket.h"

namespace platform {

// A damaged or unreadable packet file; the message names the file and what is wrong.
class EPacketFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

DataPacket loadPacketFile(const std::string& path);
void savePacketFile(const std::string& path, const DataPacket& packet);  // atomic replace
// The same, on texts (the fuzz target reads from memory); name is used in messages.
DataPacket parsePacketJson(const std::string& text, const std::string& name);
std::string packetToJson(const DataPacket& packet);

}  // namespace platform
