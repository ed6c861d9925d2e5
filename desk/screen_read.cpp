/*
 * Reads fields of a data set's current row so that a null, closed or empty data set, an unknown
 * field or an empty value gives empty text or 0. The remaining functions build or test screen
 * texts without a data set.
 */
#include "desk/screen_read.h"

#include "host/consiste.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"

namespace desk::screen {

bool hasRow(const platform::ClientDataSet* ds) {
    return ds && ds->active() && ds->recordCount() > 0;
}

std::string text(platform::ClientDataSet* ds, const char* field) {
    if (!hasRow(ds)) return {};
    platform::Field* f = ds->findField(field);
    if (!f) return {};
    const platform::Variant v = f->value();
    if (v.isEmpty()) return {};
    if (f->dataType() == platform::FieldType::DateTime || v.isDateTime())
        return platform::DateTimeToStr(v.asDateTime());
    return v.asString();
}

double number(platform::ClientDataSet* ds, const char* field) {
    if (!hasRow(ds)) return 0;
    platform::Field* f = ds->findField(field);
    if (!f) return 0;
    const platform::Variant v = f->value();
    // Blank text counts as 0 and never reaches the conversion.
    if (v.isEmpty() || (v.isText() && host::EmptyString(v.asString()))) return 0;
    return v.asFloat();
}

std::string firstChars(const std::string& text, size_t n) { return platform::utf8::left(text, n); }

std::string removeAll(std::string text, const std::string& what) {
    // An empty search text matches everywhere and erases nothing, so the loop would never end.
    if (what.empty()) return text;
    // The search resumes at the cut, so a match formed across it stays: removing "ab" from "aabb"
    // leaves "ab".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

std::string deliveryTime(const std::string& qtHoraEntrega) {
    const std::string a = host::Ajusta(qtHoraEntrega, 4);
    return platform::utf8::mid(a, 0, 2) + ":" + platform::utf8::mid(a, 2, 2);
}

bool isTillOrigin(const std::string& origem) {
    return origem == "DLV_QOR" || origem == "DLV_FNC" || origem == "DLV_SAT";
}

std::string currencyText(double value) {
    return platform::formatSettings().currencyString + platform::FormatFloat("#,##0.00", value);
}

}  // namespace desk::screen
