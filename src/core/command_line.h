// The program's arguments as the system gave them, each a path-capable
// string: on Windows the wide command line (a folder's name in any
// alphabet), elsewhere argv's bytes. Plain C++, no Qt.
#pragma once

#include <filesystem>
#include <vector>

namespace velumar::core {

std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv);

}  // namespace velumar::core
