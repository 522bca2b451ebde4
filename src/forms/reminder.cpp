#include "forms/reminder.h"

#include "core/command_line.h"
#include "core/people.h"
#include "core/people_file.h"
#include "core/today.h"
#include "desktop/notify.h"
#include "forms/day_at_start.h"
#include "forms/days_common.h"
#include "forms/startup.h"
#include "framework/application.h"
#include "pictures/pictures.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace reminder {
namespace {

namespace fs = std::filesystem;

// One line on stderr, in the user's words; the run then ends with 0, for
// a login must never stop on the reminder.
std::string Utf8(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

int Say(const std::string& line) {
    std::fprintf(stderr, "velumar --lembrete: %s\n", line.c_str());
    return 0;
}

}  // namespace

bool Asked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--lembrete") == 0)
            return true;
    return false;
}

int Run(int argc, char** argv) {
    bool yearDays = true;
    std::optional<fs::path> folder;
    const std::vector<fs::path> args = velumar::core::CommandLineArguments(argc, argv);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--pasta" && i + 1 < args.size())
            folder = args[++i];
        else if (args[i] == "--sem-datas-do-ano")
            yearDays = false;
    }
    std::error_code error;
    if (folder) {
        fs::current_path(*folder, error);
        if (error)
            return Say("a pasta " + Utf8(*folder) + " não pôde ser aberta (" + error.message() +
                       "); nada foi alterado.");
    }
    // The file's bytes as they are, read without the toolkit: most logins
    // fall on a day with nothing, and that run ends here.
    const fs::path file = fs::path(velumar::core::PeopleFileName);
    std::unique_ptr<char[]> buffer;
    std::string_view bytes;
    if (fs::exists(file, error)) {
        // In one read of its size: a byte at a time would cost more than
        // everything else the run does.
        const std::uintmax_t size = fs::file_size(file, error);
        std::ifstream in(file, std::ios::binary);
        if (error || !in || size > std::uintmax_t(velumar::core::MaxPeopleFileBytes))
            return Say("o arquivo " + Utf8(fs::absolute(file, error)) + " não pôde ser lido; nada foi alterado.");
        buffer = std::make_unique_for_overwrite<char[]>(std::size_t(size));
        in.read(buffer.get(), std::streamsize(size));
        bytes = std::string_view(buffer.get(), std::size_t(size));
        if (in.bad() || std::size_t(in.gcount()) != bytes.size())
            return Say("o arquivo " + Utf8(fs::absolute(file, error)) + " não pôde ser lido; nada foi alterado.");
    } else if (error) {
        return Say("a pasta não pôde ser lida (" + error.message() + "); nada foi alterado.");
    }
    const velumar::core::Date today = velumar::core::Today();
    // The year's own days need no file; a person's day is looked for in
    // the raw bytes before any card is read.
    const bool yearDay = yearDays && !velumar::core::OccasionsOn(today, {}, true).empty();
    if (!yearDay && !velumar::core::MaybeSomethingOn(bytes, today))
        return 0;

    const velumar::core::VCardRead read = velumar::core::ReadVCards(bytes);
    const std::vector<velumar::core::Occasion> occasions = velumar::core::OccasionsOn(today, read.people, yearDays);
    if (occasions.empty())
        return 0;
    return startup::RunWith(argc, argv, [&](framework::TApplication& app) {
        app.setWindowIcon(pictures::AppIcon());
        // The summary names the first; the body the others, or what to do.
        QStringList lines;
        for (std::size_t i = 1; i < occasions.size(); ++i)
            lines << days::FromUtf8(velumar::core::OccasionLine(occasions[i]));
        if (lines.isEmpty())
            lines << QStringLiteral("Escrever: um cartão para o dia, no Velumar.");
        const bool posted = desktop::notify::Post(days::DayLine(occasions), lines.join(u'\n'),
                                                  QStringLiteral("Escrever"), [&app](bool write) {
                                                      if (write)
                                                          startup::CreateForms(true, true);
                                                      else
                                                          app.quit();
                                                  });
        // No one to post to: the program itself, with the day's line.
        if (!posted)
            startup::CreateForms(true, false);
        return app.Run();
    });
}

}  // namespace reminder
