/*
 * Converts between UTF-8 and the printer's code pages with iconv, and maps each page to its name
 * and its ESC t table number. One table, kCodePages, answers all the lookups. A converter holds
 * one iconv handle for each direction; encode() deals with control characters itself and passes
 * the runs between them to convert(), while decode() passes everything in one go. Text that cannot
 * be converted is replaced rather than reported, but a missing iconv conversion throws when the
 * converter is built.
 */
#include "devices/code_page.h"

#include "devices/device_error.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

namespace devices {
namespace {

struct CodePageInfo {
    CodePage page;
    std::string_view name;
    int table;
};

constexpr std::array kCodePages{
    CodePageInfo{CodePage::CP860, "CP860", 3},
    CodePageInfo{CodePage::CP850, "CP850", 2},
    CodePageInfo{CodePage::CP858, "CP858", 19},
};

// A value outside the table falls back to its first entry, CP860, so callers need not handle a
// failure.
const CodePageInfo& infoOf(CodePage page) {
    for (const auto& info : kCodePages) {
        if (info.page == page) return info;
    }
    return kCodePages.front();
}

// Transliterations come from the LC_CTYPE locale; converting under C.UTF-8
// prints the same receipt whatever locale the till runs in. Plain "C" is the
// fallback on a system without C.UTF-8 (fewer transliterations, more '?').
locale_t transliterationLocale() {
    // Made once, on first use, and kept for the life of the process; initialisation of a local
    // static is thread-safe.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        return made ? made : newlocale(LC_CTYPE_MASK, "C", locale_t(nullptr));
    }();
    return locale;
}

// Switches the locale of the calling thread and puts the previous one back on leaving the scope.
// uselocale() leaves other threads alone, which setlocale() would not. With a null locale nothing
// is switched and nothing restored.
class LocaleScope {
  public:
    explicit LocaleScope(locale_t locale) : previous_(locale ? uselocale(locale) : nullptr) {}
    ~LocaleScope() {
        if (previous_) uselocale(previous_);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

  private:
    locale_t previous_;
};

iconv_t openIconv(const std::string& to, const std::string& from) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // iconv_open() reports failure as -1, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw DeviceError(messages::kCannotCommunicate,
                          "iconv cannot convert " + from + " to " + to + " (are the gconv modules installed?)");
    }
    return cd;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Length of the (possibly broken) UTF-8 sequence at the start of text: the
// bytes to skip when it cannot be converted.
std::size_t sequenceLength(const char* text, std::size_t left) {
    const auto lead = static_cast<unsigned char>(text[0]);
    // C0, C1 and F5 to FF cannot start a sequence, nor can a stray continuation byte; each counts
    // as one byte.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                                                        : 1;
    // Text cut off in the middle of a character must not be read beyond its end.
    length = std::min(length, left);
    for (std::size_t i = 1; i < length; ++i) {
        // Stops before the first byte that does not continue the sequence: E2 82 41 gives 2, so
        // the "A" after the broken character is kept.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
    }
    return length;
}

// Runs iconv over text; a sequence it cannot take becomes `replacement` and
// is skipped (per UTF-8 sequence when the input is UTF-8, else per byte).
void convert(void* handle, std::string_view text, bool utf8Input, std::string_view replacement,
             std::string& out) {
    auto cd = static_cast<iconv_t>(handle);
    // iconv() wants a pointer to non-const but does not write to the input.
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::array<char, 512> buffer;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        // Moves in and inLeft past what it converted, even when it fails, so after an error in
        // points at the offending sequence. Output produced before the error is saved first, which
        // keeps the replacement in its place.
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        // E2BIG just means the buffer is full; the next turn carries on with an empty one.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.append(replacement);
            const std::size_t skip = utf8Input ? sequenceLength(in, inLeft) : 1;
            in += skip;
            inLeft -= skip;
        }
    }
    // Puts the handle back in its initial state, because the converter uses it again for the next
    // text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

std::string_view codePageName(CodePage page) { return infoOf(page).name; }

// Ignores case and white space and accepts the number alone: "cp 850", "CP850" and "850" all give
// CP850.
std::optional<CodePage> codePageFromName(std::string_view name) {
    std::string upper;
    for (char c : name) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    for (const auto& info : kCodePages) {
        if (upper == info.name || upper == info.name.substr(2)) return info.page;
    }
    return std::nullopt;
}

int escPosTableNumber(CodePage page) { return infoOf(page).table; }

std::optional<CodePage> codePageFromTableNumber(int number) {
    for (const auto& info : kCodePages) {
        if (info.table == number) return info.page;
    }
    return std::nullopt;
}

CodePageConverter::CodePageConverter(CodePage page)
    : page_(page),
      toPage_(openIconv(std::string(codePageName(page)) + "//TRANSLIT", "UTF-8")),
      fromPage_(openIconv("UTF-8", std::string(codePageName(page)))) {}

CodePageConverter::~CodePageConverter() {
    iconv_close(static_cast<iconv_t>(toPage_));
    iconv_close(static_cast<iconv_t>(fromPage_));
}

QByteArray CodePageConverter::encode(std::string_view utf8) const {
    LocaleScope scope(transliterationLocale());
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (isControl(c)) {
            // Line feed stays, a tab becomes a space, a carriage return disappears and the rest
            // become '?'. "a", CR, LF, ESC, "@" comes out as "a", LF, "?@", so an ESC in the text
            // does not reach the printer as a command.
            if (c == '\n') out += '\n';
            else if (c == '\t') out += ' ';
            else if (c != '\r') out += '?';
            ++i;
            continue;
        }
        // The byte at i is no control character, so the run holds at least one byte and the loop
        // moves on.
        std::size_t end = i;
        while (end < utf8.size() && !isControl(static_cast<unsigned char>(utf8[end]))) ++end;
        convert(toPage_, utf8.substr(i, end - i), true, "?", out);
        i = end;
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

std::string CodePageConverter::decode(QByteArrayView bytes) const {
    std::string out;
    // The page is a single-byte one, so a byte without a meaning is skipped alone and becomes
    // U+FFFD.
    convert(fromPage_, std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
            false, "\xEF\xBF\xBD", out);
    return out;
}

}  // namespace devices
