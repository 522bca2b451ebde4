// Every change to the data file is made as a new copy of it: the copy is
// written to "TEMP.DAT", flushed, renamed over "VL32.DAT", and then the
// folder is flushed. A record is never written in place, where a power cut
// could leave half of a new version over half of the old one, or a record
// of zeros at the end; at every moment "VL32.DAT" holds either the whole old
// copy or the whole new one, and the name is on the disk before the caller
// hears of it. Plain C++, no Qt.
//
// One entry point for each kind of new copy. Both take the folder as the
// lock opened it (FolderLock), its path, and the open data file, which they
// read from and close before the rename.
//
// Where "VL32.DAT" is a symbolic link (to a file in a synced or shared
// folder, say), the link stays: the new copy is made beside the link's
// target, on its file system, and renamed over the target.
//
// The copy has the old file's permission bits and, where we may, its owner;
// whatever stands under "TEMP.DAT" beforehand is removed, never written
// through.
//
// A failure throws IoError. Before the rename, "VL32.DAT" is then as it was
// and what was written of "TEMP.DAT" is removed; after it (flushing the
// folder), the new copy stands, not yet sure to be on the disk. The data
// file's handle may be open or closed, and is the caller's to close.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/record.h"
#include "core/store.h"

namespace velumar::core {

// Every record whose mark is set dropped, the order kept. A file ending
// inside a record is refused with DamagedFileError before anything is
// written. `lastRead` gets the old file's last record.
void ReplaceCompacted(const store::Folder& folder, const std::filesystem::path& folderPath, store::Handle& file,
                      TMessageRecord& lastRead);

// The old file's bytes with `record`'s 228 at byte `offset`: every other
// byte stays as it was; a record at or past the end appends, leaving zeros
// between. A partial record at the end is copied as it is, or covered.
void ReplaceWithRecord(const store::Folder& folder, const std::filesystem::path& folderPath, store::Handle& file,
                       std::int64_t offset, const TMessageRecord& record);

}  // namespace velumar::core
