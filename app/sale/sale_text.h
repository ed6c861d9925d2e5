#pragma once
// Texts of the sale screen: names folded for searching, quantities as the
// attendant types them.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The text as the product search compares it: accents removed and case
// folded ("Açaí" -> "acai", "PÃO" -> "pao"), blanks kept.
std::string foldForSearch(std::string_view text);

// A quantity typed with the regional decimal comma ("2", "0,5"; a '.' is
// taken as well): more than zero, at most 9999 and with at most three
// decimals; nothing otherwise.
std::optional<double> parseQuantity(std::string_view text);

// A quantity for the attendant: "2", "0,5", "1,25".
std::string quantityText(double quantity);

}  // namespace app
