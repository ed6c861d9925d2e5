#pragma once
// Small readers shared by the consumer, history and address areas of the
// order screen: a field of a data set's current row that reads as empty when
// the data set is absent, closed or empty (an empty history has no current
// row), and the texts the screen builds from them.
#include <string>

#include "platform/data/clientdataset.h"

namespace desk::screen {

// True when the data set is open and has a current row.
bool hasRow(const platform::ClientDataSet* ds);

// The field of the current row as text: empty for a missing data set, row,
// field or value; date-times in the regional form ("25/12/1990",
// "20/12/2026 12:30:00"), whatever type the engine handed them back as.
std::string text(platform::ClientDataSet* ds, const char* field);
inline std::string text(platform::ClientDataSet& ds, const char* field) {
    return text(&ds, field);
}
// The field of the current row as a number: 0 where text() is empty.
double number(platform::ClientDataSet* ds, const char* field);
inline double number(platform::ClientDataSet& ds, const char* field) { return number(&ds, field); }

// The first n characters (not bytes).
std::string firstChars(const std::string& text, size_t n);
// Every occurrence of `what` removed (case-sensitive).
std::string removeAll(std::string text, const std::string& what);
// "0030" -> "00:30": the delivery time brought to four characters by Ajusta.
std::string deliveryTime(const std::string& qtHoraEntrega);
// Origins of orders taken at the till, whose fee is the district's.
bool isTillOrigin(const std::string& origem);
// Currency symbol directly followed by the amount in "#,##0.00".
std::string currencyText(double value);

}  // namespace desk::screen
