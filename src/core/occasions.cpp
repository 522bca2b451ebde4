// What today brings, and what comes next: the days of the people and the
// year's own days, with the category each leads to.
#include <algorithm>
#include <string>

#include "core/people.h"

namespace velumar::core {

namespace {

// The catalogue's paths, in its cp1252 bytes.
constexpr char BirthdayCategory[] = "Anivers\xE1rio \\ Geral";
constexpr char FifteenCategory[] = "Anivers\xE1rio \\ 15 Anos";
constexpr char BelatedCategory[] = "Anivers\xE1rio \\ Atrasado";
constexpr char WeddingCategory[] = "Anivers\xE1rio \\ Casamento";
constexpr char OtherCategory[] = "Felicita\xE7\xF5" "es";

// How many days back a missed day is still worth a belated greeting.
constexpr int DaysBack = 3;

bool operator<(const Date& a, const Date& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    return a.day < b.day;
}

// A name as the list sorts it: lower case, the accents of Portuguese off,
// so that "Ângela" comes with the A's and not after "Zé".
std::string SortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        auto b = static_cast<unsigned char>(name[i]);
        if (b == 0xC3 && i + 1 < name.size()) {
            const auto c = static_cast<unsigned char>(name[i + 1]) | 0x20;  // lower case of Latin-1
            // U+00E0-U+00FF less 0xC0 offset: the letters of Latin-1.
            static constexpr char base[] = "aaaaaaaceeeeiiii" "dnooooo/ouuuuyty";
            if (c >= 0xA0 && c <= 0xBF && c != 0xB7) {
                key += base[c - 0xA0];
                ++i;
                continue;
            }
        }
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        key += static_cast<char>(b);
    }
    return key;
}

}  // namespace

std::vector<Occasion> OccasionsOn(const Date& today, const std::vector<Person>& people, bool yearDays) {
    std::vector<Occasion> found;
    for (int ago = 0; ago <= DaysBack; ++ago) {
        const Date day = AddDays(today, -ago);
        for (const Person& person : people) {
            for (const PersonDay& d : person.days) {
                if (!IsValid(d.date) || InYear(d.date, day.year) != day) continue;
                int years = d.date.year > 0 ? day.year - d.date.year : -1;
                // The day itself (a birth, a wedding) or one still to come
                // is no anniversary.
                if (d.date.year > 0 && years <= 0) continue;
                Occasion o;
                o.who = person.name;
                o.date = day;
                o.daysAgo = ago;
                o.years = years;
                switch (d.kind) {
                    case DayKind::Birthday:
                        o.kind = Occasion::Kind::Birthday;
                        o.category = years == 15 ? FifteenCategory : BirthdayCategory;
                        break;
                    case DayKind::Wedding:
                        o.kind = Occasion::Kind::Wedding;
                        o.category = WeddingCategory;
                        break;
                    case DayKind::Other:
                        o.kind = Occasion::Kind::Other;
                        o.what = d.label;
                        o.category = OtherCategory;
                        break;
                }
                if (ago > 0) o.category = BelatedCategory;
                found.push_back(std::move(o));
            }
        }
        if (ago == 0 && yearDays) {
            for (const YearDay& y : YearDays(today.year)) {
                if (y.date != today) continue;
                Occasion o;
                o.kind = Occasion::Kind::YearDay;
                o.what = y.name;
                o.date = y.date;
                o.category = y.category;
                found.push_back(std::move(o));
            }
        }
    }
    return found;
}

std::string OccasionLine(const Occasion& o) {
    std::string line;
    if (o.daysAgo == 0)
        line = "Hoje: ";
    else if (o.daysAgo == 1)
        line = "Ontem: ";
    else
        line = "H\xC3\xA1 " + std::to_string(o.daysAgo) + " dias: ";
    const auto years = [](int n) { return std::to_string(n) + (n == 1 ? " ano" : " anos"); };
    switch (o.kind) {
        case Occasion::Kind::Birthday:
            line += "anivers\xC3\xA1rio de " + o.who;
            if (o.years >= 0) line += ", " + years(o.years);
            break;
        case Occasion::Kind::Wedding:
            if (o.years >= 0)
                line += years(o.years) + " de casamento de " + o.who;
            else
                line += "anivers\xC3\xA1rio de casamento de " + o.who;
            break;
        case Occasion::Kind::Other:
            line += (o.what.empty() ? std::string("Data especial") : o.what) + " de " + o.who;
            break;
        case Occasion::Kind::YearDay: line += o.what; break;
    }
    return line;
}

std::vector<Upcoming> UpcomingDays(const Date& today, const std::vector<Person>& people) {
    std::vector<Upcoming> list;
    std::vector<std::string> keys;
    keys.reserve(people.size());
    for (const Person& p : people) keys.push_back(SortKey(p.name));
    for (std::size_t i = 0; i < people.size(); ++i) {
        for (std::size_t j = 0; j < people[i].days.size(); ++j) {
            const PartialDate& d = people[i].days[j].date;
            if (!IsValid(d)) continue;
            Date next = InYear(d, today.year);
            if (next < today) next = InYear(d, today.year + 1);
            Upcoming u;
            u.person = i;
            u.day = j;
            u.next = next;
            u.daysLeft = DaysBetween(today, next);
            u.years = d.year > 0 && next.year > d.year ? next.year - d.year : -1;
            list.push_back(u);
        }
    }
    std::stable_sort(list.begin(), list.end(), [&](const Upcoming& a, const Upcoming& b) {
        if (a.daysLeft != b.daysLeft) return a.daysLeft < b.daysLeft;
        if (keys[a.person] != keys[b.person]) return keys[a.person] < keys[b.person];
        return people[a.person].name < people[b.person].name;
    });
    return list;
}

}  // namespace velumar::core
