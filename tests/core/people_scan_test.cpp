// The reminder's quick look against the full reader: on files of every shape
// the reader takes, it never says "nothing" where the reader finds a day.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/people.h"

namespace velumar::core {
namespace {

// Cards with their days in every shape the reader takes (and some it
// refuses), written the ways phones and mail programs write them: any case,
// groups, parameters, QUOTED-PRINTABLE with soft line breaks, folds
// anywhere (in the name too), LF or CRLF.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    std::string File(int cards) {
        eol_ = Chance(0.5) ? "\r\n" : "\n";
        std::string file = Chance(0.2) ? "\xEF\xBB\xBF" : "";
        for (int i = 0; i < cards; ++i) file += CardText(i);
        return file;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<>(0, 1)(random_) < p; }
    int Between(int a, int b) { return std::uniform_int_distribution<>(a, b)(random_); }

    std::string AnyCase(std::string s) {
        if (Chance(0.7)) return s;
        for (char& c : s)
            if (Chance(0.5)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // A content line, folded at random places or not at all. Writers of
    // QUOTED-PRINTABLE break its lines with "=" instead.
    std::string Line(const std::string& text) {
        if (!Chance(0.2) || text.size() < 2 || text.find("QUOTED-PRINTABLE") != std::string::npos) return text + eol_;
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t n = static_cast<std::size_t>(Between(1, 6));
            if (at > 0) out += eol_ + (Chance(0.5) ? " " : "\t");
            out += text.substr(at, n);
            at += n;
        }
        return out + eol_;
    }

    std::string Date() {
        const int month = Chance(0.03) ? 13 : Between(1, 12);
        const int day = Between(1, Chance(0.05) ? 31 : 29);
        const int year = Between(1930, 2020);
        char s[40];
        switch (Between(0, 6)) {
            case 0: std::snprintf(s, sizeof s, "%04d-%02d-%02d", year, month, day); break;
            case 1: std::snprintf(s, sizeof s, "%04d%02d%02d", year, month, day); break;
            case 2: std::snprintf(s, sizeof s, "--%02d-%02d", month, day); break;
            case 3: std::snprintf(s, sizeof s, "--%02d%02d", month, day); break;
            case 4: std::snprintf(s, sizeof s, "%04d-%02d-%02dT00:00:00Z", year, month, day); break;
            case 5: std::snprintf(s, sizeof s, "1604-%02d-%02d", month, day); break;
            default: std::snprintf(s, sizeof s, " %04d%02d%02dT120000 ", year, month, day); break;
        }
        return s;
    }

    // The value, QUOTED-PRINTABLE (some bytes encoded, soft breaks) or not.
    std::pair<std::string, std::string> Value(const std::string& plain) {
        if (!Chance(0.2)) return {"", plain};
        std::string qp;
        for (const char c : plain) {
            if (Chance(0.3)) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "=%02X", static_cast<unsigned char>(c));
                qp += hex;
            } else {
                qp += c;
            }
            if (Chance(0.15)) qp += "=" + eol_;
        }
        return {Chance(0.5) ? ";ENCODING=QUOTED-PRINTABLE" : ";QUOTED-PRINTABLE", qp};
    }

    std::string DateProperty(int& item) {
        static const char* names[] = {"BDAY", "ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY",
                                      "X-KADDRESSBOOK-X-Anniversary"};
        std::string params;
        if (Chance(0.2)) params += ";VALUE=date";
        if (Chance(0.1)) params += ";X-APPLE-OMIT-YEAR=1604";
        auto [encoding, value] = Value(Date());
        params += encoding;
        if (Chance(0.3)) {
            // Apple's labelled day.
            const std::string group = AnyCase("item") + std::to_string(++item);
            const char* label = Chance(0.5) ? "_$!<Anniversary>!$_" : (Chance(0.5) ? "Formatura" : "_$!<Other>!$_");
            std::string date = Line(group + "." + AnyCase("X-ABDATE") + params + ":" + value);
            std::string labelLine = Line(group + "." + AnyCase("X-ABLabel") + ":" + label);
            return Chance(0.5) ? date + labelLine : labelLine + date;
        }
        return Line(AnyCase(names[Between(0, 4)]) + params + ":" + value);
    }

    std::string CardText(int i) {
        std::string card = AnyCase("BEGIN:VCARD") + eol_ + "VERSION:" + (Chance(0.3) ? "2.1" : "3.0") + eol_;
        card += Line("FN:Pessoa " + std::to_string(i));
        card += Line("TEL;CELL:+55 11 9" + std::to_string(Between(1000, 9999)) + "-0317");
        int item = 0;
        const int days = Between(0, 3);
        for (int d = 0; d < days; ++d) card += DateProperty(item);
        if (Chance(0.1)) card += Line("NOTE:nasceu em 17/03\\, BDAY:--0317 na nota");
        return card + AnyCase("END:VCARD") + eol_;
    }

    std::mt19937 random_;
    std::string eol_;
};

TEST(MaybeSomethingOn, NeverNothingWhereTheReaderFindsADay) {
    int files = 0, daysWithOccasions = 0, daysSaidNothing = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        Generator generator(seed);
        const std::string file = generator.File(30);
        const VCardRead read = ReadVCards(file);
        ++files;
        for (Date today{2027, 1, 1}; today.year < 2029; today = AddDays(today, 1)) {
            const bool occasion = !OccasionsOn(today, read.people, false).empty();
            const bool maybe = MaybeSomethingOn(file, today);
            if (occasion) {
                ++daysWithOccasions;
                ASSERT_TRUE(maybe) << "seed " << seed << ", " << today.year << "-" << today.month << "-" << today.day
                                   << ":\n" << file;
            }
            if (!maybe) ++daysSaidNothing;
        }
    }
    // It does find days, and it does say no: a look that always says yes
    // would pass the rest.
    EXPECT_GT(daysWithOccasions, 1000);
    EXPECT_GT(daysSaidNothing, files * 731 / 4);
}

TEST(MaybeSomethingOn, TheShapesItMustNotMiss) {
    const Date today{2027, 3, 17};
    struct Case {
        const char* what;
        std::string file;
        bool maybe;
    } cases[] = {
        {"nothing", "BEGIN:VCARD\r\nFN:A\r\nBDAY:1985-03-10\r\nTEL:0317\r\nEND:VCARD\r\n", false},
        {"today", "BEGIN:VCARD\r\nFN:A\r\nBDAY:1985-03-17\r\nEND:VCARD\r\n", true},
        {"three days ago", "BEGIN:VCARD\nFN:A\nBDAY:--0314\nEND:VCARD\n", true},
        {"four days ago", "BEGIN:VCARD\nFN:A\nBDAY:--0313\nEND:VCARD\n", false},
        {"lower case with a group", "begin:vcard\nfn:A\nitem3.x-abdate:2000-03-16\nitem3.x-ablabel:X\nend:vcard\n",
         true},
        {"QUOTED-PRINTABLE digits and a soft break",
         "BEGIN:VCARD\r\nFN:A\r\nBDAY;ENCODING=QUOTED-PRINTABLE:=31985-=\r\n03-1=37\r\nEND:VCARD\r\n", true},
        {"a name folded", "BEGIN:VCARD\r\nFN:A\r\nANNIVER\r\n SARY:20000317\r\nEND:VCARD\r\n", true},
        {"a value folded", "BEGIN:VCARD\r\nFN:A\r\nBDAY:2000\r\n 0317\r\nEND:VCARD\r\n", true},
        {"lone CRs", "BEGIN:VCARD\rFN:A\rBDAY:2000-03-17\rEND:VCARD\r", true},
        {"a date in a note only", "BEGIN:VCARD\r\nNOTE:BDAY:2000-03-17\r\nEND:VCARD\r\n", false},
        {"a blank line folded into the next", "BEGIN:VCARD\nFN:A\n\n  bday:--0317\nEND:VCARD\n", true},
        {"a space after the group's dot", "BEGIN:VCARD\nFN:A\nitem1. BDAY:--0317\nEND:VCARD\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaybeSomethingOn(c.file, today), c.maybe) << c.what;
        if (!c.maybe) EXPECT_TRUE(OccasionsOn(today, ReadVCards(c.file).people, false).empty()) << c.what;
    }
    // 29 February on the 28th of a year without one, and the day after.
    const std::string leap = "BEGIN:VCARD\nFN:A\nBDAY:1988-02-29\nEND:VCARD\n";
    EXPECT_TRUE(MaybeSomethingOn(leap, {2027, 2, 28}));
    EXPECT_TRUE(MaybeSomethingOn(leap, {2027, 3, 3}));
    EXPECT_FALSE(MaybeSomethingOn(leap, {2027, 3, 4}));
    // The turn of the year.
    EXPECT_TRUE(MaybeSomethingOn("BEGIN:VCARD\nBDAY:--1231\nEND:VCARD\n", {2027, 1, 2}));
}

}  // namespace
}  // namespace velumar::core
