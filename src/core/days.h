// The calendar of people's days and of the year's own days: dates, the next
// time a day comes round, and what today brings. Plain C++, no Qt. Every
// "today" comes from the caller (one clock seam in the program), so tests
// choose the day.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velumar::core {

// A day of the Gregorian calendar.
struct Date {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    friend bool operator==(const Date&, const Date&) = default;
};

// A day as a card holds it: day and month always, the year when known.
struct PartialDate {
    int year = 0;  // 0: not known
    int month = 0;
    int day = 0;
    friend bool operator==(const PartialDate&, const PartialDate&) = default;
};

bool IsLeapYear(int year);
// Whether the day exists (30 February does not; 29 February with no year does).
bool IsValid(const PartialDate& date);
// Days from `from` to `to` (negative when `to` comes first).
int DaysBetween(const Date& from, const Date& to);
Date AddDays(const Date& date, int days);
// 0 = Sunday ... 6 = Saturday.
int Weekday(const Date& date);
// Easter Sunday of the Gregorian calendar.
Date EasterSunday(int year);
// The n-th (1-based) `weekday` of the month, 0 = Sunday.
Date NthWeekday(int year, int month, int weekday, int n);
// The day a yearly day falls on in `year`: 29 February falls on
// 28 February in a year without one.
Date InYear(const PartialDate& day, int year);

// What a day is.
enum class DayKind { Birthday, Wedding, Other };

// One of the year's own days (Brazil's), each with its category.
struct YearDay {
    std::string name;      // UTF-8: "Páscoa"
    Date date;
    std::string category;  // the catalogue's path in cp1252 bytes
};
std::vector<YearDay> YearDays(int year);

}  // namespace velumar::core
