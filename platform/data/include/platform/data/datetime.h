#pragma once
// Civil date-time without a time zone, at millisecond precision, with a
// replaceable clock so that tests can fix "now" and "today".
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class DateTime {
public:
    DateTime() = default;  // 30/12/1899 00:00:00, day zero
    static DateTime fromDate(int year, int month, int day);  // throws EConvertError when invalid
    static DateTime fromDateTime(int year, int month, int day, int hour, int minute, int second,
                                 int msec = 0);
    static bool isValidDate(int year, int month, int day);
    static bool isValidTime(int hour, int minute, int second, int msec = 0);

    // "now" and "today" from the clock in use.
    static DateTime now();
    static DateTime today();
    using Clock = std::function<DateTime()>;
    static void setClock(Clock clock);  // an empty clock restores the system clock

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int msec() const;
    int dayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

    DateTime date() const;               // time part cut off
    bool hasTime() const;                // false when exactly midnight
    DateTime addDays(int64_t days) const;
    DateTime addMSecs(int64_t ms) const;

    // Milliseconds since 30/12/1899 00:00:00 (negative before).
    int64_t toMSecs() const { return ms_; }
    static DateTime fromMSecs(int64_t ms);
    // Days since 30/12/1899, the time as the fraction.
    double toDays() const;
    static DateTime fromDays(double days);

    // ISO form "YYYY-MM-DD HH:MM:SS" (".zzz" appended when msec != 0), used for storage.
    std::string toIso() const;
    static DateTime fromIso(const std::string& text);  // accepts "YYYY-MM-DD[ T]HH:MM:SS[.zzz]" and "YYYY-MM-DD"

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

// Fixes the clock for the lifetime of the object (tests).
class ScopedClock {
public:
    explicit ScopedClock(DateTime fixed);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    DateTime::Clock previous_;  // restored on destruction, so scopes nest
};

}  // namespace platform
