#pragma once
// The one-line text of a result array that the host logs after each desk call.
#include <string>

#include "platform/data/variant.h"

namespace app {

// ["VENDA_DELIVERY","","",...,"B","",false,false]: texts quoted with JSON
// escapes, Booleans and numbers bare, unassigned and null as null.
std::string formatResult(const platform::Variant& result);

}  // namespace app
