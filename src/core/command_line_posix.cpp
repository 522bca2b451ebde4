#include "core/command_line.h"

namespace velumar::core {

std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv) {
    std::vector<std::filesystem::path> args;
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

}  // namespace velumar::core
