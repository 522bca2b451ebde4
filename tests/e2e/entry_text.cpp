// Prints a catalogue entry as UTF-8, for the end-to-end checks to compare
// with what a person gets from the clipboard.
#include "catalogue/catalogue.h"
#include "core/cp1252.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const auto text = velumar::core::FromCp1252(velumar::catalogue::EntryText(std::atoi(argv[1])));
    std::fputs(QString::fromStdU16String(text).toUtf8().constData(), stdout);
    return 0;
}
