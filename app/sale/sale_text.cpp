/*
 * Folds names for searching and converts quantities between typed text and numbers. Search text
 * and product names match only if both went through the same folding.
 */
#include "app/sale/sale_text.h"

#include <QString>
#include <cmath>

#include "platform/data/format.h"

namespace app {

std::string foldForSearch(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Plain ASCII has no accents to strip, so lowering A to Z gives the same result without the
    // conversion to QString and back.
    if (ascii) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // Compatibility decomposition splits a letter from its accents (and "ª"
    // into "a"); the accents are then dropped.
    const QString decomposed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                   .normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) bare.append(c);
    return bare.toCaseFolded().toStdString();
}

std::optional<double> parseQuantity(std::string_view text) {
    std::string t(text);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    if (t.empty() || t.size() > 8) return std::nullopt;
    size_t separators = 0, decimals = 0;
    for (char& c : t) {
        // A point is a decimal separator too, never a thousands mark: "1.250" becomes "1,250" and
        // means one and a quarter.
        if (c == '.') c = ',';
        if (c == ',') {
            ++separators;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        } else if (separators > 0) {
            ++decimals;
        }
    }
    if (separators > 1 || decimals > 3 || t.front() == ',' || t.back() == ',') return std::nullopt;
    double value = 0;
    if (!platform::TryStrToFloat(t, value)) return std::nullopt;
    // Zero passes the character checks above and is refused here.
    if (!(value > 0) || value > 9999) return std::nullopt;
    return value;
}

std::string quantityText(double quantity) {
    // Rounds to the three decimals parseQuantity accepts, so 0.1 + 0.2 shows as 0,3.
    return platform::FloatToStr(std::round(quantity * 1000) / 1000);
}

}  // namespace app
