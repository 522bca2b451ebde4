// People and their days, as the user's contacts file holds them: read from
// vCard files of any version (2.1, 3.0, 4.0, as phones and mail programs
// export them), written back as vCard 4.0 with every property we do not
// use as it came. Plain C++, no Qt; names and labels are UTF-8.
#pragma once

#include "core/days.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velumar::core {

struct PersonDay {
    DayKind kind = DayKind::Birthday;
    PartialDate date;
    std::string label;  // Other: the user's own word for it ("Formatura")
    friend bool operator==(const PersonDay&, const PersonDay&) = default;
};

// What a card holds that we do not use (telephones, mails, photos, notes,
// X- properties), kept as read so that it is written back as it came.
struct CardRest;

struct Person {
    Person();
    Person(const Person&);
    Person(Person&&) noexcept;
    Person& operator=(const Person&);
    Person& operator=(Person&&) noexcept;
    ~Person();

    std::string uid;   // the card's UID, or empty
    std::string name;  // as written: FN, else made from N
    std::vector<PersonDay> days;
    std::shared_ptr<const CardRest> rest;  // null for a person made here
};

// What reading a vCard file gave.
struct VCardRead {
    bool isVCard = false;              // false: no BEGIN:VCARD at all
    std::vector<Person> people;        // every card read in full, in order
    std::size_t cards = 0;             // cards in the file (read or not)
    std::size_t withDates = 0;         // of the people, those with a day
    std::vector<int> unreadLines;      // the line (1-based) each unread card begins on
};
VCardRead ReadVCards(std::string_view bytes);

// vCard 4.0, CRLF, lines folded at 75 octets, UTF-8. A person without a
// UID gets a new one (NewUid) in what is written.
std::string WriteVCards(const std::vector<Person>& people);

// "urn:uuid:" and a random (version 4) UUID, for a person made here.
std::string NewUid();

// Adds `found`'s people with a day to `people`, leaving out whoever is
// there already (by UID, else by name and days). Returns how many came in.
std::size_t MergeImport(std::vector<Person>& people, const VCardRead& found);

// Whether the person's card holds more than a name and days (telephones,
// mails, a photo, notes): a card that must stay in the file when its last
// day is taken away.
bool HoldsMore(const Person& person);

// "312 contatos lidos, 41 com datas, 2 não lidos: linha 88, linha 140".
std::string ImportSummary(const VCardRead& found, std::size_t added);

// ---- what today brings -------------------------------------------------------

struct Occasion {
    enum class Kind { Birthday, Wedding, Other, YearDay } kind = Kind::Birthday;
    std::string who;       // the person's name as written; empty for a year's day
    std::string what;      // Other: the label; YearDay: its name ("Páscoa")
    Date date;             // the day this year (or last, at the turn of the year)
    int daysAgo = 0;       // 0 today, 1-3 for the last three days
    int years = -1;        // age or years married on that day; -1 when unknown
    std::string category;  // the catalogue path (cp1252) that fits
};

// Today's and the last three days' occasions, today's first, then the
// nearest past; the year's own days only when `yearDays`.
std::vector<Occasion> OccasionsOn(const Date& today, const std::vector<Person>& people, bool yearDays);

// The line the user reads and hears: "Hoje: aniversário de Ana Beatriz,
// 42 anos", "Hoje: 26 anos de casamento de Cláudia e Roberto",
// "Ontem: ...", "Há 3 dias: ...", "Hoje: Páscoa". UTF-8.
std::string OccasionLine(const Occasion& occasion);

// The next time each of a person's days comes, from today (today included),
// for the list of people ordered by it.
struct Upcoming {
    std::size_t person = 0;  // index into the people
    std::size_t day = 0;     // index into that person's days
    Date next;
    int daysLeft = 0;
    int years = -1;          // age or years on that date, -1 when unknown
};
std::vector<Upcoming> UpcomingDays(const Date& today, const std::vector<Person>& people);

// Whether the file's bytes could hold a person's day of today or of the last
// three days: true wrongly at times, never false where ReadVCards and
// OccasionsOn would find one. A few instructions a byte and no allocation,
// for the reminder to decide before it makes anything else. The year's own
// days are not its business (YearDays tells those without the file).
bool MaybeSomethingOn(std::string_view fileBytes, const Date& today);

}  // namespace velumar::core
