#pragma once
// The printer's character tables and the conversion of our UTF-8 texts to
// them (and back, for the decoder).
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string>
#include <string_view>

namespace devices {

// CP860 (Portuguese) is the default; CP850 and CP858 (CP850 with the euro
// sign) are the other tables with every Portuguese letter.
enum class CodePage { CP860, CP850, CP858 };

std::string_view codePageName(CodePage page);  // "CP860"
// Case-insensitive; "860" and "CP860" alike.
std::optional<CodePage> codePageFromName(std::string_view name);
// The number that selects the table with ESC t n on ESC/POS printers
// (CP850 2, CP860 3, CP858 19).
int escPosTableNumber(CodePage page);
// The code page of an ESC t number, when it is one of ours.
std::optional<CodePage> codePageFromTableNumber(int number);

// Encoding rules, for every text sent to the printer:
// - a letter the table has is printed as itself;
// - a character the table lacks becomes its transliteration by iconv's
//   //TRANSLIT under the C.UTF-8 locale, whatever the till's locale
//   ("€" → "EUR" in CP860 and CP850, "ő" → "o", "—" → "--", curly quotes →
//   straight ones), and '?' when there is none (an emoji, a CJK letter);
// - bytes that are not UTF-8 become '?';
// - line feed is kept, a carriage return is dropped, a tab becomes a blank,
//   and every other control character becomes '?', so that a text can never
//   carry a printer command.
class CodePageConverter {
  public:
    explicit CodePageConverter(CodePage page);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    CodePage page() const { return page_; }
    QByteArray encode(std::string_view utf8) const;
    // Table bytes back to UTF-8 (every byte of the three tables has a letter).
    std::string decode(QByteArrayView bytes) const;

  private:
    CodePage page_;
    void* toPage_;    // iconv_t, UTF-8 → table
    void* fromPage_;  // iconv_t, table → UTF-8
};

}  // namespace devices
