// The vCard reader and writer: the shapes phones and mail programs write,
// the cards it must refuse and name, and what a write gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/people.h"
#include "core/vcard_rest.h"

namespace velumar::core {
namespace {

std::ostream& operator<<(std::ostream& out, const PersonDay& d) {
    return out << "{" << static_cast<int>(d.kind) << " " << d.date.year << "-" << d.date.month << "-" << d.date.day
               << " '" << d.label << "'}";
}

PersonDay Birthday(int y, int m, int d) { return {DayKind::Birthday, {y, m, d}, {}}; }
PersonDay Wedding(int y, int m, int d) { return {DayKind::Wedding, {y, m, d}, {}}; }
PersonDay Other(int y, int m, int d, std::string label) { return {DayKind::Other, {y, m, d}, std::move(label)}; }

std::string Card(const std::string& version, const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

struct Shape {
    const char* what;
    std::string file;
    std::string name;
    std::vector<PersonDay> days;
};

TEST(VCardRead, EveryShapeOfPhonesAndMailPrograms) {
    const std::vector<Shape> shapes = {
        {"4.0, basic date", Card("4.0", "FN:Ana Beatriz\r\nBDAY:19850317\r\n"), "Ana Beatriz", {Birthday(1985, 3, 17)}},
        {"3.0, extended date", Card("3.0", "FN:Ana\r\nBDAY:1985-03-17\r\n"), "Ana", {Birthday(1985, 3, 17)}},
        {"2.1", Card("2.1", "N:Silva;Ana;;;\r\nBDAY:1985-03-17\r\n"), "Ana Silva", {Birthday(1985, 3, 17)}},
        {"LF line ends", "BEGIN:VCARD\nVERSION:3.0\nFN:Ana\nBDAY:1985-03-17\nEND:VCARD\n", "Ana",
         {Birthday(1985, 3, 17)}},
        {"a byte-order mark", "\xEF\xBB\xBF" + Card("3.0", "FN:Ana\r\nBDAY:1985-03-17\r\n"), "Ana",
         {Birthday(1985, 3, 17)}},
        {"folded lines, a fold inside a character and in the name",
         Card("4.0", "FN:Jo\xC3\r\n \xA3o da Silva\r\nBD\r\n AY:1985-0\r\n\t3-17\r\n"), "Jo\xC3\xA3o da Silva",
         {Birthday(1985, 3, 17)}},
        {"QUOTED-PRINTABLE, UTF-8, soft line breaks",
         Card("2.1", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jo=C3=A3o Concei=\r\n=C3=A7=C3=A3o\r\n"
                     "BDAY:19850317\r\n"),
         "Jo\xC3\xA3o Concei\xC3\xA7\xC3\xA3o", {Birthday(1985, 3, 17)}},
        {"2.1's bare QUOTED-PRINTABLE, ISO-8859-1",
         Card("2.1", "N;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Gon=E7alves;Andr=E9;;;\r\nBDAY:1985-03-17\r\n"),
         "Andr\xC3\xA9 Gon\xC3\xA7" "alves", {Birthday(1985, 3, 17)}},
        {"windows-1252 bytes", Card("2.1", "FN;CHARSET=windows-1252:\x93S\xE9rgio\x94\r\nBDAY:1985-03-17\r\n"),
         "\xE2\x80\x9CS\xC3\xA9rgio\xE2\x80\x9D", {Birthday(1985, 3, 17)}},
        {"no charset, not UTF-8: taken as windows-1252", Card("2.1", "FN:T\xE2nia\r\nBDAY:1985-03-17\r\n"),
         "T\xC3\xA2nia", {Birthday(1985, 3, 17)}},
        {"escaped commas and semicolons", Card("3.0", "FN:Silva\\, Ana\\; filha\r\nBDAY:1985-03-17\r\n"),
         "Silva, Ana; filha", {Birthday(1985, 3, 17)}},
        {"N in order, escapes and several given names",
         Card("3.0", "N:Souza\\, Jr.;Ana,Beatriz;Maria;Dra.;\r\nBDAY:1985-03-17\r\n"), "Ana Beatriz Maria Souza, Jr.",
         {Birthday(1985, 3, 17)}},
        {"FN before N", Card("3.0", "N:Souza;Ana;;;\r\nFN:Aninha\r\nBDAY:1985-03-17\r\n"), "Aninha",
         {Birthday(1985, 3, 17)}},
        {"empty FN: N", Card("3.0", "FN:\r\nN:Souza;Ana;;;\r\nBDAY:1985-03-17\r\n"), "Ana Souza",
         {Birthday(1985, 3, 17)}},
        {"2.1's bare parameters and lower-case names",
         "begin:vcard\r\nversion:2.1\r\ntel;cell;pref:123\r\nfn:Ana\r\nbday:1985-03-17\r\nend:vcard\r\n", "Ana",
         {Birthday(1985, 3, 17)}},
        {"--MM-DD", Card("4.0", "FN:Ana\r\nBDAY:--03-17\r\n"), "Ana", {Birthday(0, 3, 17)}},
        {"--MMDD", Card("4.0", "FN:Ana\r\nBDAY:--0317\r\n"), "Ana", {Birthday(0, 3, 17)}},
        {"a date-time", Card("3.0", "FN:Ana\r\nBDAY:1985-03-17T00:00:00Z\r\n"), "Ana", {Birthday(1985, 3, 17)}},
        {"a basic date-time", Card("4.0", "FN:Ana\r\nBDAY:19850317T120000\r\n"), "Ana", {Birthday(1985, 3, 17)}},
        {"VALUE=date", Card("3.0", "FN:Ana\r\nBDAY;VALUE=date:1985-03-17\r\n"), "Ana", {Birthday(1985, 3, 17)}},
        {"VALUE=text is no date", Card("4.0", "FN:Ana\r\nBDAY;VALUE=text:circa 1800\r\n"), "Ana", {}},
        {"Apple's year-less day",
         Card("3.0", "FN:Ana\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-03-17\r\n"), "Ana", {Birthday(0, 3, 17)}},
        {"Apple's year-less 29 February",
         Card("3.0", "FN:Ana\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-02-29\r\n"), "Ana", {Birthday(0, 2, 29)}},
        {"a year 1900 with Apple's parameter",
         Card("3.0", "FN:Ana\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1900-03-17\r\n"), "Ana", {Birthday(0, 3, 17)}},
        {"a year 1604 that lost its parameter", Card("3.0", "FN:Ana\r\nBDAY:1604-03-17\r\n"), "Ana",
         {Birthday(0, 3, 17)}},
        {"ANNIVERSARY", Card("4.0", "FN:C\r\nANNIVERSARY:20010104\r\n"), "C", {Wedding(2001, 1, 4)}},
        {"X-ANNIVERSARY", Card("3.0", "FN:C\r\nX-ANNIVERSARY:2001-01-04\r\n"), "C", {Wedding(2001, 1, 4)}},
        {"Evolution's", Card("3.0", "FN:C\r\nX-EVOLUTION-ANNIVERSARY:2001-01-04\r\n"), "C", {Wedding(2001, 1, 4)}},
        {"KAddressBook's", Card("3.0", "FN:C\r\nX-KADDRESSBOOK-X-Anniversary:2001-01-04\r\n"), "C",
         {Wedding(2001, 1, 4)}},
        {"Apple's labelled anniversary, label first",
         Card("3.0", "FN:C\r\nitem2.X-ABLabel:_$!<Anniversary>!$_\r\nitem2.X-ABDATE;type=pref:2001-01-04\r\n"), "C",
         {Wedding(2001, 1, 4)}},
        {"Apple's day of the user's own",
         Card("3.0", "FN:Pedro\r\nitem1.X-ABDATE:2020-06-05\r\nitem1.X-ABLabel:Formatura\r\n"), "Pedro",
         {Other(2020, 6, 5, "Formatura")}},
        {"Apple's own label other than Anniversary is no day",
         Card("3.0", "FN:Pedro\r\nitem1.X-ABDATE:2020-06-05\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"), "Pedro", {}},
        {"every kind in one card",
         Card("3.0", "FN:Ana\r\nBDAY:1985-03-17\r\nX-ANNIVERSARY:2001-01-04\r\nANNIVERSARY:2001-01-04\r\n"
                     "item1.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-06-05\r\nitem1.X-ABLabel:Formatura\r\n"),
         "Ana", {Birthday(1985, 3, 17), Wedding(2001, 1, 4), Other(0, 6, 5, "Formatura")}},
        {"no date at all", Card("3.0", "FN:Ana\r\nTEL:123\r\n"), "Ana", {}},
        {"a company's card: ORG", Card("3.0", "ORG:Padaria Boa;Vendas\r\nBDAY:2000-01-01\r\n"), "Padaria Boa",
         {Birthday(2000, 1, 1)}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.what);
        const VCardRead r = ReadVCards(s.file);
        EXPECT_TRUE(r.isVCard);
        EXPECT_EQ(r.cards, 1u);
        EXPECT_TRUE(r.unreadLines.empty());
        ASSERT_EQ(r.people.size(), 1u);
        EXPECT_EQ(r.people[0].name, s.name);
        EXPECT_EQ(r.people[0].days, s.days);
        EXPECT_EQ(r.withDates, s.days.empty() ? 0u : 1u);
    }
}

TEST(VCardRead, CardsItCannotTakeWholeAreNamedByTheirFirstLine) {
    const std::string good = Card("3.0", "FN:Boa\r\nBDAY:2000-01-01\r\n");  // 5 lines
    struct Case {
        const char* what;
        std::string bad;
    } cases[] = {
        {"month 13", Card("3.0", "FN:X\r\nBDAY:1985-13-01\r\n")},
        {"30 February", Card("3.0", "FN:X\r\nBDAY:--02-30\r\n")},
        {"29 February of a year without one", Card("3.0", "FN:X\r\nBDAY:1985-02-29\r\n")},
        {"an anniversary of day 0", Card("3.0", "FN:X\r\nANNIVERSARY:20010100\r\n")},
        {"a shape of no date", Card("3.0", "FN:X\r\nBDAY:17/03/1985\r\n")},
        {"a labelled day that does not exist",
         Card("3.0", "FN:X\r\nitem1.X-ABDATE:2020-02-31\r\nitem1.X-ABLabel:Formatura\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VCardRead r = ReadVCards(good + c.bad + good);
        EXPECT_EQ(r.cards, 3u);
        EXPECT_EQ(r.people.size(), 2u);
        EXPECT_EQ(r.withDates, 2u);
        EXPECT_EQ(r.unreadLines, std::vector<int>{6});
    }
    // A card without END: not read; the card after it is.
    const VCardRead r = ReadVCards(good + "BEGIN:VCARD\r\nFN:Sem fim\r\nBDAY:2000-01-01\r\n" + good + "BEGIN:VCARD\r\nFN:X\r\n");
    EXPECT_EQ(r.cards, 4u);
    EXPECT_EQ(r.people.size(), 2u);
    EXPECT_EQ(r.unreadLines, (std::vector<int>{6, 14}));
}

// Lines some exporters leave unfolded: the text of a note going on over a
// line of its own stays in that note (written back, read back), a stray
// line after a property we read ourselves makes the card unread rather
// than lost; and a quoted parameter naming QUOTED-PRINTABLE joins nothing.
TEST(VCardRead, LinesThatAreNoPropertyAreKeptOrTheCardIsNotRead) {
    const VCardRead kept = ReadVCards(Card("3.0", "FN:Ana\r\nBDAY:2000-01-01\r\nNOTE:primeira linha\r\nsegunda linha\r\n"));
    ASSERT_EQ(kept.people.size(), 1u);
    EXPECT_TRUE(kept.unreadLines.empty());
    const std::string written = WriteVCards(kept.people);
    EXPECT_NE(written.find("primeira linha\\nsegunda linha"), std::string::npos) << written;
    const VCardRead again = ReadVCards(written);
    ASSERT_EQ(again.people.size(), 1u);
    EXPECT_EQ(WriteVCards(again.people), written);

    const VCardRead lost = ReadVCards(Card("3.0", "FN:Ana\r\nsem dois-pontos\r\nBDAY:2000-01-01\r\n"));
    EXPECT_TRUE(lost.people.empty());
    EXPECT_EQ(lost.unreadLines, std::vector<int>{1});

    const VCardRead quoted =
        ReadVCards(Card("3.0", "FN:Ana\r\nNOTE;X-A=\"x;QUOTED-PRINTABLE:y\":abc=\r\nUID:urn:uuid:7\r\nBDAY:2000-01-01\r\n"));
    ASSERT_EQ(quoted.people.size(), 1u);
    EXPECT_EQ(quoted.people[0].uid, "urn:uuid:7");
}

TEST(VCardRead, WhatIsNoVCardSaysSo) {
    for (const std::string bytes : {std::string(), std::string("Nome;Data\r\nAna;17/03/1985\r\n"),
                                    std::string("\xFF\xD8\xFF\xE0 JFIF", 9), std::string("END:VCARD\r\n")}) {
        const VCardRead r = ReadVCards(bytes);
        EXPECT_FALSE(r.isVCard);
        EXPECT_EQ(r.cards, 0u);
        EXPECT_TRUE(r.people.empty());
    }
}

TEST(VCardRead, AbsurdInputsEndWithAClearResult) {
    // A line of 20 MB (folded, so it is one property) makes its card unread.
    std::string huge = "BEGIN:VCARD\r\nFN:A\r\nNOTE:";
    for (int i = 0; i < 300000; ++i) huge += std::string(70, 'x') + "\r\n ";
    huge += "\r\nEND:VCARD\r\n" + Card("3.0", "FN:B\r\n");
    VCardRead r = ReadVCards(huge);
    EXPECT_EQ(r.unreadLines, std::vector<int>{1});
    ASSERT_EQ(r.people.size(), 1u);
    EXPECT_EQ(r.people[0].name, "B");

    // AGENT cards inside cards: a few are kept, deeper is refused.
    std::string nested = "BEGIN:VCARD\r\nFN:Fora\r\n";
    for (int i = 0; i < 50; ++i) nested += "AGENT:\r\nBEGIN:VCARD\r\nFN:Dentro\r\n";
    for (int i = 0; i < 50; ++i) nested += "END:VCARD\r\n";
    nested += "END:VCARD\r\n";
    r = ReadVCards(nested);
    EXPECT_EQ(r.unreadLines, std::vector<int>{1});
    r = ReadVCards("BEGIN:VCARD\r\nFN:Fora\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Dentro\r\nEND:VCARD\r\nBDAY:2000-01-01\r\n"
                   "END:VCARD\r\n");
    ASSERT_EQ(r.people.size(), 1u);
    EXPECT_EQ(r.people[0].name, "Fora");
    EXPECT_EQ(r.people[0].days, std::vector<PersonDay>{Birthday(2000, 1, 1)});

    // Thousands of cards without END, each one unread, no recursion.
    std::string unended;
    for (int i = 0; i < 20000; ++i) unended += "BEGIN:VCARD\n";
    r = ReadVCards(unended);
    EXPECT_EQ(r.cards, 20000u);
    EXPECT_EQ(r.unreadLines.size(), 20000u);
}

// ---- writing

bool LinesFitAndEndInCrlf(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        if (end == std::string::npos || end - start > 75) return false;
        if (text.substr(start, end - start).find('\n') != std::string::npos) return false;
        start = end + 2;
    }
    return true;
}

const std::vector<VCardProperty>& Rest(const Person& p) {
    static const std::vector<VCardProperty> none;
    return p.rest ? p.rest->properties : none;
}

TEST(VCardWrite, ARoundTripKeepsEveryProperty) {
    const std::string photo(400, 'Q');
    std::string folded;
    for (std::size_t i = 0; i < photo.size(); i += 60) folded += "\r\n  " + photo.substr(i, 60);
    const std::string file =
        Card("2.1",
             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Concei=C3=A7=C3=A3o;Cl=C3=A1udia;;;\r\n"
             "TEL;CELL;PREF:+55 11 99999-0000\r\n"
             "EMAIL;INTERNET:c@example.com\r\n"
             "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Linha um=0D=0ALinha dois, =E9 isso\r\n"
             "BDAY:19850317\r\n"
             "item1.X-ABDATE:2020-06-05\r\nitem1.X-ABLabel:Formatura\r\n"
             "item2.TEL:123\r\nitem2.X-ABLabel:_$!<Mobile>!$_\r\n"
             "X-CUSTOM;X-PARAM=\"a:b;c\":valor\\; com escape\r\n"
             "PHOTO;ENCODING=BASE64;TYPE=JPEG:" + folded + "\r\n\r\n") +
        Card("4.0", "UID:urn:uuid:1\r\nFN:Cl\xC3\xA1udia e Roberto\r\nANNIVERSARY:--0104\r\n"
                    "ADR;TYPE=home:;;Rua A\\, 1;S\xC3\xA3o Paulo;SP;;Brasil\r\n"
                    "NOTE:" + std::string(200, 'n') + "\xC3\xA9" + std::string(100, 'n') + "\r\n");
    const VCardRead first = ReadVCards(file);
    ASSERT_EQ(first.people.size(), 2u);
    EXPECT_EQ(first.people[0].name, "Cl\xC3\xA1udia Concei\xC3\xA7\xC3\xA3o");

    // What we do not use is kept, decoded: 2.1's bare types as TYPE, the
    // note's line break as vCard writes it, the photo without its indent.
    const std::vector<VCardProperty> expected = {
        {"", "TEL", {{"TYPE", "CELL"}, {"TYPE", "PREF"}}, "+55 11 99999-0000"},
        {"", "EMAIL", {{"TYPE", "INTERNET"}}, "c@example.com"},
        {"", "NOTE", {}, "Linha um\\nLinha dois, \xC3\xA9 isso"},
        {"item2", "TEL", {}, "123"},
        {"item2", "X-ABLabel", {}, "_$!<Mobile>!$_"},
        {"", "X-CUSTOM", {{"X-PARAM", "\"a:b;c\""}}, "valor\\; com escape"},
        {"", "PHOTO", {{"ENCODING", "BASE64"}, {"TYPE", "JPEG"}}, photo},
    };
    EXPECT_EQ(Rest(first.people[0]), expected);

    const std::string written = WriteVCards(first.people);
    EXPECT_TRUE(LinesFitAndEndInCrlf(written));
    EXPECT_EQ(written.find("QUOTED-PRINTABLE"), std::string::npos);
    EXPECT_EQ(written.find("CHARSET"), std::string::npos);
    EXPECT_NE(written.find("\r\nVERSION:4.0\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nBDAY:19850317\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nANNIVERSARY:--0104\r\n"), std::string::npos);
    EXPECT_NE(written.find("X-ABLabel:Formatura\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nUID:urn:uuid:1\r\n"), std::string::npos);

    const VCardRead second = ReadVCards(written);
    ASSERT_EQ(second.people.size(), 2u);
    EXPECT_TRUE(second.unreadLines.empty());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(second.people[i].name, first.people[i].name);
        EXPECT_EQ(second.people[i].days, first.people[i].days);
        EXPECT_EQ(Rest(second.people[i]), Rest(first.people[i]));
        // A card without N gets one made from the name.
        if (first.people[i].rest->hasN) EXPECT_EQ(second.people[i].rest->n, first.people[i].rest->n);
        EXPECT_TRUE(second.people[i].rest->hasN);
    }
    // The person without a UID got one, and keeps it from then on.
    EXPECT_TRUE(second.people[0].uid.starts_with("urn:uuid:"));
    EXPECT_EQ(WriteVCards(second.people), WriteVCards(ReadVCards(WriteVCards(second.people)).people));
}

TEST(VCardWrite, APersonMadeHereAndOneRenamed) {
    Person made;
    made.name = "Ana Beatriz; a \"filha\", de \\Jo\xC3\xA3o";
    made.days = {Birthday(0, 2, 29), Other(2020, 6, 5, "Formatura, enfim")};
    VCardRead read = ReadVCards(Card("3.0", "N:Souza;Ana;;;\r\nitem1.TEL:1\r\nBDAY:1985-03-17\r\n"));
    Person renamed = read.people.at(0);
    renamed.name = "Ana Souza Lima";
    renamed.days.push_back(Other(0, 12, 1, "Batizado"));

    const std::string written = WriteVCards({made, renamed});
    const VCardRead back = ReadVCards(written);
    ASSERT_EQ(back.people.size(), 2u);
    EXPECT_EQ(back.people[0].name, made.name);
    EXPECT_EQ(back.people[0].days, made.days);
    EXPECT_EQ(back.people[1].name, "Ana Souza Lima");
    EXPECT_NE(written.find("\r\nN:Lima;Ana Souza;;;\r\n"), std::string::npos);
    // Our labelled day does not take the card's own group.
    EXPECT_NE(written.find("\r\nitem2.X-ABDATE;X-APPLE-OMIT-YEAR=1604:1604-12-01\r\nitem2.X-ABLabel:Batizado\r\n"),
              std::string::npos);
    EXPECT_EQ(back.people[1].days, renamed.days);
    EXPECT_EQ(Rest(back.people[1]), Rest(read.people[0]));
    EXPECT_NE(NewUid(), NewUid());
    EXPECT_EQ(NewUid().size(), 9u + 36u);
}

// ---- import

TEST(VCardImport, TheSameFileTwiceAddsNobodyTwice) {
    const std::string file = Card("3.0", "UID:1\r\nFN:Ana\r\nBDAY:1985-03-17\r\n") +
                             Card("3.0", "FN:Bruno\r\nBDAY:--05-01\r\n") + Card("3.0", "FN:Sem data\r\n") +
                             Card("3.0", "FN:Bruno\r\nBDAY:--05-01\r\n");
    std::vector<Person> people;
    const VCardRead found = ReadVCards(file);
    EXPECT_EQ(MergeImport(people, found), 2u);
    EXPECT_EQ(ImportSummary(found, 2), "4 contatos lidos, 3 com datas; 2 novos");
    EXPECT_EQ(MergeImport(people, found), 0u);
    EXPECT_EQ(ImportSummary(found, 0), "4 contatos lidos, 3 com datas; nenhum novo");
    EXPECT_EQ(people.size(), 2u);

    // The same UID with another name is the same person; the same name with
    // another day is another.
    const VCardRead changed = ReadVCards(Card("3.0", "UID:1\r\nFN:Ana B.\r\nBDAY:1985-03-17\r\n") +
                                         Card("3.0", "FN:Bruno\r\nBDAY:--05-02\r\n"));
    EXPECT_EQ(MergeImport(people, changed), 1u);
    EXPECT_EQ(people.size(), 3u);
}

TEST(VCardImport, TheSummarySaysWhatItDid) {
    VCardRead r;
    r.people.resize(312);
    r.withDates = 41;
    r.unreadLines = {88, 140};
    EXPECT_EQ(ImportSummary(r, 41), "312 contatos lidos, 41 com datas, 2 n\xC3\xA3o lidos: linha 88, linha 140");
    r.people.resize(1);
    r.withDates = 1;
    r.unreadLines = {5};
    EXPECT_EQ(ImportSummary(r, 1), "1 contato lido, 1 com data, 1 n\xC3\xA3o lido: linha 5");
    r.unreadLines.clear();
    EXPECT_EQ(ImportSummary(r, 1), "1 contato lido, 1 com data");
    r.people.clear();
    r.withDates = 0;
    EXPECT_EQ(ImportSummary(r, 0), "0 contatos lidos, 0 com datas");
    r.unreadLines.assign(25, 7);
    const std::string many = ImportSummary(r, 0);
    EXPECT_NE(many.find(", 25 n\xC3\xA3o lidos: linha 7, "), std::string::npos);
    EXPECT_TRUE(many.ends_with("linha 7 e mais 5")) << many;
}

}  // namespace
}  // namespace velumar::core
