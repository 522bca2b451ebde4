// The calendar and what a day brings: the computus, the Sundays, 29
// February, the turn of the year, the lines and the categories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/days.h"
#include "core/people.h"

namespace velumar::core {
namespace {

std::ostream& operator<<(std::ostream& out, const Date& d) { return out << d.year << "-" << d.month << "-" << d.day; }

TEST(Days, CalendarArithmetic) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2027));
    EXPECT_TRUE(IsValid({0, 2, 29}));
    EXPECT_TRUE(IsValid({2024, 2, 29}));
    EXPECT_FALSE(IsValid({2027, 2, 29}));
    EXPECT_FALSE(IsValid({0, 2, 30}));
    EXPECT_FALSE(IsValid({0, 4, 31}));
    EXPECT_FALSE(IsValid({1985, 13, 1}));
    EXPECT_FALSE(IsValid({1985, 0, 1}));
    EXPECT_EQ(DaysBetween({2026, 12, 31}, {2027, 1, 2}), 2);
    EXPECT_EQ(DaysBetween({2027, 1, 2}, {2026, 12, 31}), -2);
    EXPECT_EQ(DaysBetween({1900, 1, 1}, {2000, 1, 1}), 36524);
    EXPECT_EQ(AddDays({2024, 2, 28}, 1), (Date{2024, 2, 29}));
    EXPECT_EQ(AddDays({2027, 2, 28}, 1), (Date{2027, 3, 1}));
    EXPECT_EQ(AddDays({2027, 1, 1}, -1), (Date{2026, 12, 31}));
    EXPECT_EQ(Weekday({2027, 1, 4}), 1);  // a Monday
    EXPECT_EQ(Weekday({1970, 1, 1}), 4);
    EXPECT_EQ(Weekday({1600, 3, 1}), 3);
    EXPECT_EQ(InYear({1988, 2, 29}, 2027), (Date{2027, 2, 28}));
    EXPECT_EQ(InYear({1988, 2, 29}, 2028), (Date{2028, 2, 29}));
}

TEST(Days, EasterAndTheSundaysOfMayAndAugust) {
    for (const Date& easter : {Date{1943, 4, 25}, Date{2024, 3, 31}, Date{2027, 3, 28}, Date{2038, 4, 25},
                               Date{2285, 3, 22}, Date{2008, 3, 23}, Date{2019, 4, 21}}) {
        EXPECT_EQ(EasterSunday(easter.year), easter);
        EXPECT_EQ(Weekday(easter), 0);
    }
    // Dia das Mães, second Sunday of May; Dia dos Pais, second of August.
    EXPECT_EQ(NthWeekday(2027, 5, 0, 2), (Date{2027, 5, 9}));
    EXPECT_EQ(NthWeekday(2024, 5, 0, 2), (Date{2024, 5, 12}));
    EXPECT_EQ(NthWeekday(2022, 5, 0, 2), (Date{2022, 5, 8}));  // May began on a Sunday
    EXPECT_EQ(NthWeekday(2027, 8, 0, 2), (Date{2027, 8, 8}));  // August begins on a Sunday
    EXPECT_EQ(NthWeekday(2024, 8, 0, 2), (Date{2024, 8, 11}));
}

TEST(Days, TheYearsOwnDaysLeadToTheirCategories) {
    const std::vector<YearDay> days = YearDays(2027);
    ASSERT_EQ(days.size(), 6u);
    const std::vector<std::pair<std::string, Date>> expected = {
        {"Ano Novo", {2027, 1, 1}},         {"P\xC3\xA1scoa", {2027, 3, 28}},
        {"Dia das M\xC3\xA3" "es", {2027, 5, 9}}, {"Dia dos Namorados", {2027, 6, 12}},
        {"Dia dos Pais", {2027, 8, 8}},     {"Natal", {2027, 12, 25}},
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].name, expected[i].first);
        EXPECT_EQ(days[i].date, expected[i].second);
        const auto range = catalogue::CategoryRangeOf(days[i].category);
        ASSERT_TRUE(range) << days[i].category;
        EXPECT_FALSE(range->Group) << days[i].category;
    }
}

Person Someone(std::string name, DayKind kind, PartialDate date, std::string label = {}) {
    Person p;
    p.name = std::move(name);
    p.days.push_back({kind, date, std::move(label)});
    return p;
}

TEST(Days, WhatTodayBrings) {
    struct Case {
        const char* what;
        Date today;
        Person person;
        std::string line;  // empty: nothing
        const char* category;
    } cases[] = {
        {"a birthday today", {2027, 3, 17}, Someone("Ana Beatriz", DayKind::Birthday, {1985, 3, 17}),
         "Hoje: anivers\xC3\xA1rio de Ana Beatriz, 42 anos", "Anivers\xE1rio \\ Geral"},
        {"without a year", {2027, 3, 17}, Someone("Ana Beatriz", DayKind::Birthday, {0, 3, 17}),
         "Hoje: anivers\xC3\xA1rio de Ana Beatriz", "Anivers\xE1rio \\ Geral"},
        {"a 15th birthday", {2027, 3, 17}, Someone("Bia", DayKind::Birthday, {2012, 3, 17}),
         "Hoje: anivers\xC3\xA1rio de Bia, 15 anos", "Anivers\xE1rio \\ 15 Anos"},
        {"1 year", {2027, 3, 17}, Someone("Bebê", DayKind::Birthday, {2026, 3, 17}),
         "Hoje: anivers\xC3\xA1rio de Bebê, 1 ano", "Anivers\xE1rio \\ Geral"},
        {"the day of birth is no birthday", {2027, 3, 17}, Someone("Novo", DayKind::Birthday, {2027, 3, 17}), "", ""},
        {"a wedding", {2027, 1, 4}, Someone("Cl\xC3\xA1udia e Roberto", DayKind::Wedding, {2001, 1, 4}),
         "Hoje: 26 anos de casamento de Cl\xC3\xA1udia e Roberto", "Anivers\xE1rio \\ Casamento"},
        {"a wedding without a year", {2027, 1, 4}, Someone("Cl\xC3\xA1udia e Roberto", DayKind::Wedding, {0, 1, 4}),
         "Hoje: anivers\xC3\xA1rio de casamento de Cl\xC3\xA1udia e Roberto", "Anivers\xE1rio \\ Casamento"},
        {"one year married", {2027, 1, 4}, Someone("C e R", DayKind::Wedding, {2026, 1, 4}),
         "Hoje: 1 ano de casamento de C e R", "Anivers\xE1rio \\ Casamento"},
        {"a day of the user's", {2027, 6, 5}, Someone("Pedro", DayKind::Other, {2020, 6, 5}, "Formatura"),
         "Hoje: Formatura de Pedro", "Felicita\xE7\xF5" "es"},
        {"yesterday", {2027, 3, 18}, Someone("Ana", DayKind::Birthday, {1985, 3, 17}),
         "Ontem: anivers\xC3\xA1rio de Ana, 42 anos", "Anivers\xE1rio \\ Atrasado"},
        {"2 days ago, a wedding", {2027, 1, 6}, Someone("C e R", DayKind::Wedding, {2001, 1, 4}),
         "H\xC3\xA1 2 dias: 26 anos de casamento de C e R", "Anivers\xE1rio \\ Atrasado"},
        {"3 days ago", {2027, 3, 20}, Someone("Ana", DayKind::Birthday, {0, 3, 17}),
         "H\xC3\xA1 3 dias: anivers\xC3\xA1rio de Ana", "Anivers\xE1rio \\ Atrasado"},
        {"4 days ago is too late", {2027, 3, 21}, Someone("Ana", DayKind::Birthday, {0, 3, 17}), "", ""},
        {"tomorrow is not yet", {2027, 3, 16}, Someone("Ana", DayKind::Birthday, {0, 3, 17}), "", ""},
        {"31 December seen on 2 January", {2027, 1, 2}, Someone("Ana", DayKind::Birthday, {1990, 12, 31}),
         "H\xC3\xA1 2 dias: anivers\xC3\xA1rio de Ana, 36 anos", "Anivers\xE1rio \\ Atrasado"},
        {"29 February on the 28th of a year without one", {2027, 2, 28},
         Someone("Leo", DayKind::Birthday, {1988, 2, 29}), "Hoje: anivers\xC3\xA1rio de Leo, 39 anos",
         "Anivers\xE1rio \\ Geral"},
        {"29 February, seen on 1 March of a year without one", {2027, 3, 1},
         Someone("Leo", DayKind::Birthday, {1988, 2, 29}), "Ontem: anivers\xC3\xA1rio de Leo, 39 anos",
         "Anivers\xE1rio \\ Atrasado"},
        {"29 February in a leap year: not on the 28th", {2028, 2, 28},
         Someone("Leo", DayKind::Birthday, {1988, 2, 29}), "", ""},
        {"29 February in a leap year", {2028, 2, 29}, Someone("Leo", DayKind::Birthday, {0, 2, 29}),
         "Hoje: anivers\xC3\xA1rio de Leo", "Anivers\xE1rio \\ Geral"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Occasion> found = OccasionsOn(c.today, {c.person}, false);
        if (c.line.empty()) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(OccasionLine(found[0]), c.line);
        EXPECT_EQ(found[0].category, c.category);
        EXPECT_EQ(found[0].who, c.person.name);
        EXPECT_TRUE(catalogue::CategoryRangeOf(found[0].category)) << found[0].category;
    }
}

TEST(Days, TheYearsDaysTodayOnlyAndWhenAsked) {
    const std::vector<Person> people = {Someone("Ana", DayKind::Birthday, {1985, 3, 26}),
                                        Someone("Bruno", DayKind::Birthday, {0, 3, 28})};
    std::vector<Occasion> found = OccasionsOn({2027, 3, 28}, people, true);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(OccasionLine(found[0]), "Hoje: anivers\xC3\xA1rio de Bruno");
    EXPECT_EQ(OccasionLine(found[1]), "Hoje: P\xC3\xA1scoa");
    EXPECT_EQ(found[1].category, "P\xE1scoa");
    EXPECT_EQ(found[1].kind, Occasion::Kind::YearDay);
    EXPECT_EQ(OccasionLine(found[2]), "H\xC3\xA1 2 dias: anivers\xC3\xA1rio de Ana, 42 anos");
    EXPECT_EQ(OccasionsOn({2027, 3, 28}, people, false).size(), 2u);
    EXPECT_TRUE(OccasionsOn({2027, 3, 29}, {}, true).empty());  // Easter was yesterday
    EXPECT_EQ(OccasionsOn({2027, 12, 25}, {}, true).at(0).category, "Natal \\ Geral");
}

TEST(Days, UpcomingInTheOrderOfTheNextDate) {
    std::vector<Person> people = {
        Someone("Zé", DayKind::Birthday, {1990, 1, 3}),       // 2028-01-03, next year
        Someone("\xC3\x82ngela", DayKind::Birthday, {0, 1, 4}),  // today
        Someone("Bruno", DayKind::Wedding, {2000, 3, 1}),
        Someone("Ana", DayKind::Birthday, {1988, 2, 29}),  // 2027-02-28
        Someone("Alice", DayKind::Other, {0, 1, 4}, "Batizado"),
    };
    people[2].days.push_back({DayKind::Birthday, {1970, 1, 10}, {}});
    const std::vector<Upcoming> list = UpcomingDays({2027, 1, 4}, people);
    ASSERT_EQ(list.size(), 6u);
    std::vector<std::string> order;
    for (const Upcoming& u : list) order.push_back(people[u.person].name + " " + std::to_string(u.daysLeft));
    EXPECT_EQ(order, (std::vector<std::string>{"Alice 0", "\xC3\x82ngela 0", "Bruno 6", "Ana 55", "Bruno 56",
                                               "Z\xC3\xA9 364"}));
    EXPECT_EQ(list[2].years, 57);
    EXPECT_EQ(list[2].day, 1u);
    EXPECT_EQ(list[3].next, (Date{2027, 2, 28}));
    EXPECT_EQ(list[3].years, 39);
    EXPECT_EQ(list[5].next, (Date{2028, 1, 3}));
    EXPECT_EQ(list[5].years, 38);
    EXPECT_EQ(list[0].years, -1);
}

}  // namespace
}  // namespace velumar::core
