#include "core/days.h"

namespace velumar::core {

namespace {

// Days since 1970-01-01 of the proleptic Gregorian calendar, by whole eras of
// 400 years (146097 days each), so that any year of an int works alike.
long long DayNumber(const Date& d) {
    const long long y = static_cast<long long>(d.year) - (d.month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const int m = d.month;
    const long long dayOfYear = (153LL * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d.day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

Date FromDayNumber(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return days[month - 1];
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValid(const PartialDate& date) {
    if (date.month < 1 || date.month > 12 || date.day < 1) return false;
    if (date.year == 0) return date.day <= (date.month == 2 ? 29 : DaysInMonth(2001, date.month));
    return date.day <= DaysInMonth(date.year, date.month);
}

int DaysBetween(const Date& from, const Date& to) { return static_cast<int>(DayNumber(to) - DayNumber(from)); }

Date AddDays(const Date& date, int days) { return FromDayNumber(DayNumber(date) + days); }

int Weekday(const Date& date) {
    // 1970-01-01 was a Thursday.
    const long long w = (DayNumber(date) + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

Date EasterSunday(int year) {
    // The Gregorian computus as the anonymous algorithm (Meeus/Jones/Butcher)
    // gives it.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return {year, month, day};
}

Date NthWeekday(int year, int month, int weekday, int n) {
    const Date first{year, month, 1};
    const int ahead = (weekday - Weekday(first) + 7) % 7;
    return AddDays(first, ahead + 7 * (n - 1));
}

Date InYear(const PartialDate& day, int year) {
    if (day.month == 2 && day.day == 29 && !IsLeapYear(year)) return {year, 2, 28};
    return {year, day.month, day.day};
}

std::vector<YearDay> YearDays(int year) {
    // The categories are the catalogue's own paths, in its cp1252 bytes.
    return {
        {"Ano Novo", {year, 1, 1}, "Ano Novo"},
        {"P\xC3\xA1scoa", EasterSunday(year), "P\xE1scoa"},
        {"Dia das M\xC3\xA3""es", NthWeekday(year, 5, 0, 2), "Dia das M\xE3""es"},
        {"Dia dos Namorados", {year, 6, 12}, "Namoro \\ Dia dos Namorados"},
        {"Dia dos Pais", NthWeekday(year, 8, 0, 2), "Dia dos Pais"},
        {"Natal", {year, 12, 25}, "Natal \\ Geral"},
    };
}

}  // namespace velumar::core
