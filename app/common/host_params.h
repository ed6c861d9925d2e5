#pragma once
// The parameters a host screen is called with: an array whose last valid
// index is lastIndex. Header only, so that every feature library reads them
// the same way with no more than platform_data.
#include <cstddef>
#include <string>

#include "platform/data/variant.h"

namespace app {

// Parameter i, or an empty value when it is beyond lastIndex or the array.
inline platform::Variant paramAt(const platform::VariantArray& params, int lastIndex, int i) {
    if (i > lastIndex || i < 0 || static_cast<std::size_t>(i) >= params.size()) return {};
    return params[static_cast<std::size_t>(i)];
}

// Parameter i as text ("" when absent).
inline std::string paramText(const platform::VariantArray& params, int lastIndex, int i) {
    return paramAt(params, lastIndex, i).asString();
}

}  // namespace app
