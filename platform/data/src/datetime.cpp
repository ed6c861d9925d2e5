/*
 * Converts between calendar parts, ISO text, fractional day counts and a single signed count of
 * milliseconds from day zero, which is the value a DateTime holds. The factories turn their input
 * into that count, and the getters split it again into a day number and a time of day. Both halves
 * use floor division, so moments before day zero still read as ordinary dates and times. The
 * current time comes through one process-wide clock slot guarded by a mutex, and ScopedClock swaps
 * a fixed time into it for a scope.
 */
#include "platform/data/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/data/variant.h"

namespace platform {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// Days from 1970-01-01 to our day zero, 1899-12-30.
constexpr int64_t kEpochShift = 25'569;

// Proleptic Gregorian day number relative to 1970-01-01 (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the very end of a year. January 2000
    // therefore belongs to 1999 here.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the March-based year, from 0: 1 March gives 0, and 1 January gives (153 * 10 + 2)
    // / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t y;
    int m;
    int d;
};

// Inverse of daysFromCivil; it takes days relative to 1970-01-01, so callers subtract kEpochShift
// first.
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. For the last day of an era, 146096, this
    // gives 145999 / 365 = 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// C++ division truncates toward zero, while this rounds down: -1 ms divided by a day gives -1, so
// that moment lies in the day before day zero.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

DateTime systemNow() {
    using namespace std::chrono;
    const auto tp = system_clock::now();
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count();
    // Flooring keeps the millisecond remainder between 0 and 999 even for a system time before
    // 1970.
    const std::time_t secs = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm local{};
    localtime_r(&secs, &local);
    return DateTime::fromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                  local.tm_hour, local.tm_min, local.tm_sec,
                                  static_cast<int>(ms - floorDiv(ms, 1000) * 1000));
}

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
DateTime::Clock& clockSlot() {
    // An empty function in the slot means the system clock. Every access must hold clockMutex().
    static DateTime::Clock clock;
    return clock;
}

std::string isoError(const std::string& text) {
    return "'" + text + "' is not a valid ISO date and time";
}

}  // namespace

bool DateTime::isValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month range must be checked before it indexes kDays.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int max = (month == 2 && isLeap(year)) ? 29 : kDays[month - 1];
    return day <= max;
}

bool DateTime::isValidTime(int hour, int minute, int second, int msec) {
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           msec >= 0 && msec < 1000;
}

DateTime DateTime::fromDate(int year, int month, int day) {
    return fromDateTime(year, month, day, 0, 0, 0, 0);
}

DateTime DateTime::fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                int msec) {
    if (!isValidDate(year, month, day) || !isValidTime(hour, minute, second, msec)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d %02d:%02d:%02d' is not a valid date and time",
                      year, month, day, hour, minute, second);
        throw EConvertError(buf);
    }
    // daysFromCivil checks nothing itself, hence the validation above. For 1900-01-01 06:00 the
    // day is -25567 + 25569 = 2, and the result is 194,400,000 ms.
    const int64_t days = daysFromCivil(year, month, day) + kEpochShift;
    const int64_t timeMs = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return DateTime(days * kMsPerDay + timeMs);
}

DateTime DateTime::now() {
    Clock clock;
    {
        std::lock_guard lock(clockMutex());
        // The clock is copied under the lock and called after its release, so a clock that itself
        // calls now() or setClock() does not deadlock.
        clock = clockSlot();
    }
    return clock ? clock() : systemNow();
}

DateTime DateTime::today() { return now().date(); }

void DateTime::setClock(Clock clock) {
    std::lock_guard lock(clockMutex());
    clockSlot() = std::move(clock);
}

int DateTime::year() const {
    return static_cast<int>(civilFromDays(floorDiv(ms_, kMsPerDay) - kEpochShift).y);
}
int DateTime::month() const { return civilFromDays(floorDiv(ms_, kMsPerDay) - kEpochShift).m; }
int DateTime::day() const { return civilFromDays(floorDiv(ms_, kMsPerDay) - kEpochShift).d; }

namespace {
// The result stays within 0 to 86,399,999, also for negative input: -1 gives 86,399,999, which is
// 23:59:59.999.
int64_t timeOfDay(int64_t ms) { return ms - floorDiv(ms, kMsPerDay) * kMsPerDay; }
}  // namespace

int DateTime::hour() const { return static_cast<int>(timeOfDay(ms_) / 3'600'000); }
int DateTime::minute() const { return static_cast<int>(timeOfDay(ms_) / 60'000 % 60); }
int DateTime::second() const { return static_cast<int>(timeOfDay(ms_) / 1000 % 60); }
int DateTime::msec() const { return static_cast<int>(timeOfDay(ms_) % 1000); }

int DateTime::dayOfWeek() const {
    // 30/12/1899 was a Saturday (7).
    const int64_t days = floorDiv(ms_, kMsPerDay);
    // Adding 7 lifts the negative remainder of early days. Day 0 gives 6 + 1 = 7, day 1 gives 1
    // (Sunday) and day -1 gives 6 (Friday).
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

DateTime DateTime::date() const { return DateTime(floorDiv(ms_, kMsPerDay) * kMsPerDay); }
bool DateTime::hasTime() const { return timeOfDay(ms_) != 0; }
DateTime DateTime::addDays(int64_t days) const { return DateTime(ms_ + days * kMsPerDay); }
DateTime DateTime::addMSecs(int64_t ms) const { return DateTime(ms_ + ms); }
DateTime DateTime::fromMSecs(int64_t ms) { return DateTime(ms); }

// Dates count days from 30/12/1899; the time stays a positive fraction even
// before that day: -1.25 is 29/12/1899 06:00.
double DateTime::toDays() const {
    const int64_t days = floorDiv(ms_, kMsPerDay);
    const double frac = static_cast<double>(timeOfDay(ms_)) / kMsPerDay;
    // Before day zero a larger fraction is a later time, so these doubles do not sort
    // chronologically there: -1.75 is later than -1.25.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

DateTime DateTime::fromDays(double days) {
    // The bound also keeps the multiplication by kMsPerDay far inside the int64_t range.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6) {
        throw EConvertError("'" + std::to_string(days) + "' is not a valid date and time");
    }
    const double whole = std::trunc(days);
    // Rounding absorbs the inexactness of binary fractions. A fraction just below 1 may round to a
    // full day, which carries into the next date.
    const auto timeMs = static_cast<int64_t>(std::llround(std::fabs(days - whole) * kMsPerDay));
    return DateTime(static_cast<int64_t>(whole) * kMsPerDay + timeMs);
}

std::string DateTime::toIso() const {
    char buf[40];
    const int y = year();
    if (msec() != 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, month(), day(),
                      hour(), minute(), second(), msec());
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, month(), day(), hour(),
                      minute(), second());
    }
    return buf;
}

DateTime DateTime::fromIso(const std::string& text) {
    size_t i = 0;
    // Reads exactly n digits at the shared cursor i; on failure neither the cursor nor out
    // changes.
    auto digits = [&](size_t n, int& out) {
        if (i + n > text.size()) return false;
        int v = 0;
        for (size_t k = 0; k < n; ++k) {
            const char c = text[i + k];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        i += n;
        return true;
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d))
        throw EConvertError(isoError(text));
    // A date alone means midnight. Anything after it must be a full time with seconds, so
    // "2024-05-06 07:08" is refused.
    if (i < text.size()) {
        if (!(expect(' ') || expect('T')) || !digits(2, h) || !expect(':') || !digits(2, mi) ||
            !expect(':') || !digits(2, s))
            throw EConvertError(isoError(text));
        if (expect('.')) {
            // One to three fraction digits; more are cut to milliseconds.
            const size_t start = i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
            const size_t n = i - start;
            if (n == 0) throw EConvertError(isoError(text));
            // Short fractions are padded on the right, as their digits are decimal places: ".5"
            // becomes 500 ms and ".123456" becomes 123.
            std::string frac = text.substr(start, n < 3 ? n : 3);
            while (frac.size() < 3) frac += '0';
            ms = std::stoi(frac);
        }
        // A zone suffix ends up here as an error, so parseTimestamp in the PostgreSQL driver cuts
        // it off first.
        if (i != text.size()) throw EConvertError(isoError(text));
    }
    // Checked before fromDateTime so that the error quotes the text as given.
    if (!isValidDate(y, mo, d) || !isValidTime(h, mi, s, ms)) throw EConvertError(isoError(text));
    return fromDateTime(y, mo, d, h, mi, s, ms);
}

ScopedClock::ScopedClock(DateTime fixed) {
    std::lock_guard lock(clockMutex());
    // The previous clock may be empty, and restoring it then brings back the system clock. The
    // fixed time holds for all threads.
    previous_ = clockSlot();
    clockSlot() = [fixed] { return fixed; };
}

// Nested instances must end in reverse order of creation, otherwise an older fixed clock is put
// back and stays.
ScopedClock::~ScopedClock() {
    std::lock_guard lock(clockMutex());
    clockSlot() = std::move(previous_);
}

}  // namespace platform
