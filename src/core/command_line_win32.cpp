#include "core/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace velumar::core {

std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv) {
    std::vector<std::filesystem::path> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            args.emplace_back(wide[i]);
        LocalFree(wide);
        return args;
    }
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

}  // namespace velumar::core
