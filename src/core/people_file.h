// "DATAS.VCF", the user's people and their days, beside "VL32.DAT" in the
// folder the program starts in. Read by the same reader as an import; written
// only when the user changes something, whole or not at all: a new copy,
// flushed, renamed over the old one, the folder flushed, under the same
// folder lock that two copies of the program take turns by. A file that
// could not be read in full is never written over. Plain C++, no Qt.
#pragma once

#include "core/people.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/io_error.h"

namespace velumar::core {

inline constexpr char PeopleFileName[] = "DATAS.VCF";
// The new copy before it takes the name; whatever stands there is removed
// first.
inline constexpr char PeopleTempFileName[] = "DATAS.TMP";
// Larger files are refused as they are, read or written: a contacts file
// of a few thousand people with photos is a few megabytes.
inline constexpr std::int64_t MaxPeopleFileBytes = 64LL * 1024 * 1024;

struct PeopleFile {
    bool exists = false;
    VCardRead read;  // what it holds; empty when it does not exist
    // There and not blank, but with no vCard in it at all (something else
    // under the name): never written over unless told.
    bool foreign = false;
    // Whether it may be written over: it does not exist, or every card of
    // it was read.
    bool Writable() const { return read.unreadLines.empty() && !foreign; }
};

// Throws IoError when the file is there and cannot be read (kind Damaged
// when it is larger than MaxPeopleFileBytes).
PeopleFile LoadPeople(const std::filesystem::path& folder);

// What to do when the file on the disk holds cards that could not be read
// (or is no vCard at all): keep it (the save is refused), or write over it
// once the user has chosen to (after SetAside, say).
enum class Unread { Refuse, WriteOver };

// The save refused because the file on the disk could not be read in full:
// it stands as it was. Kind Damaged; `Lines()` names the cards not read.
class UnreadFileError : public IoError {
public:
    explicit UnreadFileError(std::vector<int> lines);
    const std::vector<int>& Lines() const { return lines_; }

private:
    std::vector<int> lines_;
};

// Writes `people` as the whole new file, under the folder lock. The file on
// the disk is read first under the lock; where it could not be read in full
// the save is refused (UnreadFileError) unless `unread` says WriteOver.
// Throws IoError; the old file then stands as it was and no DATAS.TMP is
// left.
void SavePeople(const std::filesystem::path& folder, const std::vector<Person>& people,
                Unread unread = Unread::Refuse);

// Read, change and write in one turn of the folder lock, so that a second
// copy of the program saving in between loses nothing of its own: `change`
// gets the people as the file holds them now. Nothing is written when it
// returns false. Returns the file as it then stands. Throws as SavePeople.
PeopleFile UpdatePeople(const std::filesystem::path& folder,
                        const std::function<bool(std::vector<Person>&)>& change,
                        Unread unread = Unread::Refuse);

// A byte-for-byte copy of DATAS.VCF under a new name beside it,
// "DATAS-ANTIGO.VCF", else "DATAS-ANTIGO-2.VCF", ... never over a file that
// is there; flushed, the folder too. Returns its path. Throws IoError
// (nothing made) where it cannot.
std::filesystem::path SetAside(const std::filesystem::path& folder);

}  // namespace velumar::core
