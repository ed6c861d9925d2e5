#pragma once
// Packets the data service's order writes take, as tests build them.
#include <string>

#include "platform/data/datapacket.h"

namespace test_support {

// The order-address packet setGravaPedido reads: a street of branch 0001's
// demo city, with the house number given.
platform::DataPacket orderAddress(const std::string& street = "Rua das Flores",
                                  const std::string& number = "120");

}  // namespace test_support
