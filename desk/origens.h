#pragma once
// The order origins the attendant can choose: two constant tables, codes and
// their names, in the same order. They are built on first use and released
// by the module's Finalize (a later use builds them again).
#include <string>
#include <vector>

namespace desk {

const std::vector<std::string>& codigosOrigem();  // "DLV_IFO", ...
const std::vector<std::string>& nomesOrigem();    // "iFood", ...
void liberaTabelasOrigem();
bool tabelasOrigemCarregadas();

}  // namespace desk
