// The reminder's first look, before anything of the toolkit: its arguments
// ("--lembrete", "--pasta FOLDER", "--sem-datas-do-ano"), DATAS.VCF's
// bytes as they are, and whether today could bring anything at all.
// Plain C++, no Qt.
#pragma once

#include "core/days.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velumar::core {

struct ReminderArgs {
    bool asked = false;     // "--lembrete"
    bool yearDays = true;   // unless "--sem-datas-do-ano"
    std::optional<std::filesystem::path> folder;  // "--pasta"; else the current one
};
ReminderArgs ParseReminderArgs(const std::vector<std::filesystem::path>& args);

struct ReminderLook {
    enum class Verdict {
        Nothing,    // nothing today: the run ends here
        Something,  // maybe something: the cards are to be read
        Failed,     // the folder or the file could not be read: `line` says so
    } verdict = Verdict::Nothing;
    std::string line;  // UTF-8, for stderr
    std::filesystem::path folder;
    // The file's bytes (empty where there is none).
    std::unique_ptr<char[]> buffer;
    std::string_view bytes;
};
ReminderLook LookForReminder(const ReminderArgs& args, const Date& today);

// Whether the reminder's run ends with this look: nothing to say, or a
// failure, said in one line on stderr (a login never stops on the reminder:
// the run then ends with 0 all the same).
bool RunEndsHere(const ReminderLook& look);

}  // namespace velumar::core
