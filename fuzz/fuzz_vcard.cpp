// The vCard reader on any bytes, and what it writes of them:
//   - it ends, with counts that add up: every card read or named unread,
//     every day a real one, a file without BEGIN:VCARD no vCard;
//   - what it writes is vCard 4.0 in lines of at most 75 octets, and reads
//     back whole: the same people with the same names and days and every
//     property kept, and writing that again gives the same bytes;
//   - the reminder's quick look never says "nothing" where the reader finds
//     a day, on the input and on what was written.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/people.h"
#include "core/vcard_rest.h"
#include "fuzz_support.h"

using namespace velumar::core;

namespace {

std::vector<PersonDay> Sorted(std::vector<PersonDay> days) {
    std::sort(days.begin(), days.end(), [](const PersonDay& a, const PersonDay& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.date.year != b.date.year) return a.date.year < b.date.year;
        if (a.date.month != b.date.month) return a.date.month < b.date.month;
        if (a.date.day != b.date.day) return a.date.day < b.date.day;
        return a.label < b.label;
    });
    return days;
}

bool LinesFit(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos || end - start > 75) return false;
        start = end + 2;
    }
    return true;
}

// The days the quick look must not miss: a few around each day the reader
// found.
void CheckQuickLook(std::string_view bytes, const VCardRead& read) {
    for (const Person& p : read.people)
        for (const PersonDay& d : p.days) {
            const Date on = InYear(d.date, d.date.year > 0 ? d.date.year + 20 : 2027);
            for (int after = 0; after <= 3; ++after) {
                const Date today = AddDays(on, after);
                if (!OccasionsOn(today, read.people, false).empty()) FUZZ_CHECK(MaybeSomethingOn(bytes, today));
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const VCardRead read = ReadVCards(bytes);
    FUZZ_CHECK(read.people.size() + read.unreadLines.size() == read.cards);
    FUZZ_CHECK(read.withDates <= read.people.size());
    FUZZ_CHECK(read.isVCard || read.cards == 0);
    FUZZ_CHECK(std::is_sorted(read.unreadLines.begin(), read.unreadLines.end()));
    for (const Person& p : read.people) {
        FUZZ_CHECK(p.rest != nullptr);
        for (const PersonDay& d : p.days) FUZZ_CHECK(IsValid(d.date));
    }
    CheckQuickLook(bytes, read);

    const std::string written = WriteVCards(read.people);
    FUZZ_CHECK(LinesFit(written));
    const VCardRead back = ReadVCards(written);
    FUZZ_CHECK(back.unreadLines.empty());
    FUZZ_CHECK(back.people.size() == read.people.size());
    for (std::size_t i = 0; i < read.people.size(); ++i) {
        const Person& a = read.people[i];
        const Person& b = back.people[i];
        FUZZ_CHECK(a.name == b.name);
        FUZZ_CHECK(a.uid.empty() || a.uid == b.uid);
        FUZZ_CHECK(Sorted(a.days) == Sorted(b.days));
        FUZZ_CHECK(a.rest->properties == b.rest->properties);
    }
    CheckQuickLook(written, back);
    FUZZ_CHECK(WriteVCards(back.people) == WriteVCards(ReadVCards(WriteVCards(back.people)).people));
    return 0;
}
