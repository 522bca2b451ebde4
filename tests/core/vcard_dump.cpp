// Prints what the vCard reader takes from a file, one line a card:
// "name|B:1985-03-17,W:--01-04,O:2020-06-05:Formatura" (the days sorted),
// then "unread: LINE..." where there are cards it did not read. For
// comparisons with other readers (vobject_compare.py).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "core/people.h"

int main(int argc, char** argv) {
    using namespace velumar::core;
    if (argc != 2) {
        std::cerr << "usage: vcard_dump FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "vcard_dump: cannot open " << argv[1] << "\n";
        return 2;
    }
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const VCardRead read = ReadVCards(bytes);
    for (const Person& p : read.people) {
        std::vector<std::string> days;
        for (const PersonDay& d : p.days) {
            char date[32];
            if (d.date.year > 0)
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.date.year, d.date.month, d.date.day);
            else
                std::snprintf(date, sizeof date, "--%02d-%02d", d.date.month, d.date.day);
            const char kind = d.kind == DayKind::Birthday ? 'B' : d.kind == DayKind::Wedding ? 'W' : 'O';
            days.push_back(std::string(1, kind) + ":" + date + (d.kind == DayKind::Other ? ":" + d.label : ""));
        }
        std::sort(days.begin(), days.end());
        std::string line = p.name + "|";
        for (std::size_t i = 0; i < days.size(); ++i) line += (i ? "," : "") + days[i];
        std::cout << line << "\n";
    }
    if (!read.unreadLines.empty()) {
        std::cout << "unread:";
        for (int l : read.unreadLines) std::cout << " " << l;
        std::cout << "\n";
    }
    return 0;
}
