// Velumar on Linux: the command people and the login start. The windows
// live in a program of their own beside it (velumar-janelas), which this
// one becomes, same process, for everything but the reminder's run on a
// day with nothing: that run decides here, on the file's bytes, and ends
// without loading the toolkit's libraries at all.
#include "core/command_line.h"
#include "core/reminder_look.h"
#include "core/today.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// This program's own absolute path.
std::string Self() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    path[n] = '\0';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const velumar::core::ReminderArgs args =
        velumar::core::ParseReminderArgs(velumar::core::CommandLineArguments(argc, argv));
    if (args.asked) {
        if (velumar::core::RunEndsHere(velumar::core::LookForReminder(args, velumar::core::Today())))
            return 0;
    }
    const std::string self = Self();
    // Without our own path the windows' program cannot be found where it
    // is: a bare name would run whatever stands under it in the current
    // folder (the data folder, at login).
    if (self.empty() || self.front() != '/') {
        std::fprintf(stderr, "velumar: não foi possível saber onde o programa está (/proc/self/exe)\n");
        return 1;
    }
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    // Beside this one in the build, in its own folder once installed.
    std::string windows = folder + "velumar-janelas";
    if (access(windows.c_str(), X_OK) != 0)
        windows = folder + VELUMAR_RELATIVE_LIBEXECDIR "/velumar-janelas";
    // The login entry the windows write names this program, not that one.
    setenv("VELUMAR_PROGRAM", self.c_str(), 1);
    // argv[0] stays this program's name: the windows' class on the desktop
    // ("velumar", as the menu entry knows it) comes from it.
    execv(windows.c_str(), argv);
    std::fprintf(stderr, "velumar: não foi possível iniciar %s (%s)\n", windows.c_str(), std::strerror(errno));
    return 1;
}
