#include "forms/reminder.h"

#include "core/command_line.h"
#include "core/people.h"
#include "core/reminder_look.h"
#include "core/today.h"
#include "desktop/notify.h"
#include "forms/days_common.h"
#include "forms/startup.h"
#include "framework/application.h"
#include "pictures/pictures.h"

#include <QDir>

#include <cstdio>
#include <cstring>

namespace reminder {

bool Asked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--lembrete") == 0)
            return true;
    return false;
}

int Run(int argc, char** argv) {
    const velumar::core::ReminderArgs args =
        velumar::core::ParseReminderArgs(velumar::core::CommandLineArguments(argc, argv));
    const velumar::core::Date today = velumar::core::Today();
    const velumar::core::ReminderLook look = velumar::core::LookForReminder(args, today);
    if (velumar::core::RunEndsHere(look))
        return 0;
    const velumar::core::VCardRead read = velumar::core::ReadVCards(look.bytes);
    const std::vector<velumar::core::Occasion> occasions =
        velumar::core::OccasionsOn(today, read.people, args.yearDays);
    if (occasions.empty())
        return 0;
    return startup::RunWith(argc, argv, [&](framework::TApplication& app) {
        // The program opened from here keeps the data folder's files.
        QDir::setCurrent(QString::fromStdU16String(look.folder.u16string()));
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
