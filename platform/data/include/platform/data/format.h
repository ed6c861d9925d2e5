#pragma once
// Regional settings and the number and date texts built from them.
// Defaults are Brazilian: "R$ 1.234,50", "dd/mm/yyyy", "hh:nn:ss".
#include <string>

#include "platform/data/datetime.h"

namespace platform {

struct FormatSettings {
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longTimeFormat = "hh:nn:ss";
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string currencyString = "R$";
    int currencyDecimals = 2;
    char decimalSeparator = ',';
    char thousandSeparator = '.';
};

// The settings in use (one set for the whole process).
FormatSettings& formatSettings();

// Currency: "R$ 1.234,50"; negative "-R$ 1.234,50".
std::string FormatCurrency(double value);
// Patterns with '#', '0', ',' (thousands) and '.' (decimal point), such as
// "#,##0.00", "##0.00" and "0.00"; the output uses the regional separators.
// Rounds half away from zero at the pattern's decimals.
std::string FormatFloat(const std::string& pattern, double value);
// General number format: shortest text of up to 15 significant digits, regional decimal mark.
std::string FloatToStr(double value);
// Reads a number with the regional decimal mark (a '.' is accepted as well when
// no ',' is present); throws EConvertError naming the text.
double StrToFloat(const std::string& text);
bool TryStrToFloat(const std::string& text, double& out);

std::string DateToStr(const DateTime& d);      // "25/12/2023"
std::string TimeToStr(const DateTime& d);      // "14:05:09"
std::string DateTimeToStr(const DateTime& d);  // "25/12/2023 14:05:09"; date alone at midnight
// Format with the pattern letters d dd m mm yy yyyy h hh n nn s ss z zzz,
// and "/" ":" standing for the regional separators.
std::string FormatDateTime(const std::string& pattern, const DateTime& d);

// Parse by the regional rules; "31/02/2024" and "25/12/2023 25:00:00" throw EConvertError.
DateTime StrToDate(const std::string& text);
DateTime StrToTime(const std::string& text);      // "hh:nn" or "hh:nn:ss"
DateTime StrToDateTime(const std::string& text);  // date, optionally followed by a time
bool TryStrToDate(const std::string& text, DateTime& out);
bool TryStrToDateTime(const std::string& text, DateTime& out);

}  // namespace platform
