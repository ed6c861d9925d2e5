#pragma once
// The screen's message catalogue: the lines "key|text" that msgPadrao holds.
#include <string>
#include <vector>

namespace desk {

const std::vector<std::string>& catalogueLines();

}  // namespace desk
