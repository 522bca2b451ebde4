// "DATAS.VCF", the user's people and their days, beside "VL32.DAT" in the
// folder the program starts in. Read by the same reader as an import; written
// only when the user changes something, whole or not at all: a new copy,
// flushed, renamed over the old one, the folder flushed, under the same
// folder lock that two copies of the program take turns by. A file that
// could not be read in full is never written over. Plain C++, no Qt.
#pragma once

#include "core/people.h"

#include <filesystem>
#include <vector>

namespace velumar::core {

inline constexpr char PeopleFileName[] = "DATAS.VCF";

struct PeopleFile {
    bool exists = false;
    VCardRead read;  // what it holds; empty when it does not exist
    // Whether it may be written over: it exists and every card was read,
    // or it does not exist.
    bool Writable() const { return read.unreadLines.empty(); }
};

// Throws IoError when the file is there and cannot be read.
PeopleFile LoadPeople(const std::filesystem::path& folder);

// Writes `people` as the whole new file. Throws IoError; the old file then
// stands as it was.
void SavePeople(const std::filesystem::path& folder, const std::vector<Person>& people);

}  // namespace velumar::core
