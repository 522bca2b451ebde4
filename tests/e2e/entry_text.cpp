// Catalogue facts for the end-to-end checks, in UTF-8:
//   velumar_entry_text ID            the text of an entry
//   velumar_entry_text --find TEXT   the IDs of the entries the search finds
//   velumar_entry_text --path ID     the category path a search match shows
#include "catalogue/catalogue.h"
#include "core/search.h"
#include "forms/text.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0) {
        const auto bytes = text::ToCp1252(QString::fromUtf8(argv[2]));
        const auto text = velumar::core::SearchText::FromConversion(bytes);
        for (int id = velumar::catalogue::FirstEntryId; id <= velumar::catalogue::LastEntryId; ++id) {
            const auto entry = velumar::catalogue::EntryText(id);
            if (!entry.empty() && text.Matches(entry))
                std::printf("%d\n", id);
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--path") == 0) {
        const auto path = velumar::catalogue::CategoryPathOf(std::atoi(argv[2]));
        if (!path)
            return 1;
        std::fputs(text::FromCp1252(*path).toUtf8().constData(), stdout);
        return 0;
    }
    if (argc != 2)
        return 2;
    const QString text = text::FromCp1252(velumar::catalogue::EntryText(std::atoi(argv[1])));
    std::fputs(text.toUtf8().constData(), stdout);
    return 0;
}
