#include "core/reminder_look.h"

#include <cstdio>

#include "core/people.h"
#include "core/people_file.h"

#include <fstream>
#include <system_error>

namespace velumar::core {
namespace fs = std::filesystem;

namespace {

std::string Utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

ReminderLook Failed(std::string line) {
    ReminderLook look;
    look.verdict = ReminderLook::Verdict::Failed;
    look.line = std::move(line);
    return look;
}

}  // namespace

ReminderArgs ParseReminderArgs(const std::vector<fs::path>& args) {
    ReminderArgs parsed;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--lembrete")
            parsed.asked = true;
        else if (args[i] == "--pasta" && i + 1 < args.size())
            parsed.folder = args[++i];
        else if (args[i] == "--sem-datas-do-ano")
            parsed.yearDays = false;
    }
    return parsed;
}

ReminderLook LookForReminder(const ReminderArgs& args, const Date& today) {
    std::error_code error;
    const fs::path folder = args.folder ? *args.folder : fs::current_path(error);
    if (error || !fs::is_directory(folder, error))
        return Failed("a pasta " + Utf8(folder) + " não existe ou não pode ser aberta; nada foi alterado.");
    ReminderLook look;
    look.folder = folder;
    // The bytes as they are, in one read of the file's size: most logins
    // fall on a day with nothing, and that run ends here.
    const fs::path file = folder / PeopleFileName;
    if (fs::exists(file, error)) {
        const std::uintmax_t size = fs::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        if (error || !in || size > std::uintmax_t(MaxPeopleFileBytes))
            return Failed("o arquivo " + Utf8(file) + " não pôde ser lido; nada foi alterado.");
        look.buffer = std::make_unique_for_overwrite<char[]>(std::size_t(size));
        in.read(look.buffer.get(), std::streamsize(size));
        if (in.bad() || std::uintmax_t(in.gcount()) != size)
            return Failed("o arquivo " + Utf8(file) + " não pôde ser lido; nada foi alterado.");
        look.bytes = std::string_view(look.buffer.get(), std::size_t(size));
    } else if (error) {
        return Failed("a pasta " + Utf8(folder) + " não pôde ser lida; nada foi alterado.");
    }
    // The year's own days need no file; a person's day is looked for in
    // the raw bytes before any card is read.
    const bool yearDay = args.yearDays && !OccasionsOn(today, {}, true).empty();
    look.verdict = yearDay || MaybeSomethingOn(look.bytes, today) ? ReminderLook::Verdict::Something
                                                                  : ReminderLook::Verdict::Nothing;
    return look;
}

bool RunEndsHere(const ReminderLook& look) {
    if (look.verdict == ReminderLook::Verdict::Failed)
        std::fprintf(stderr, "velumar --lembrete: %s\n", look.line.c_str());
    return look.verdict != ReminderLook::Verdict::Something;
}

}  // namespace velumar::core
