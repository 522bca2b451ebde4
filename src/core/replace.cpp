#include "core/replace.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace velumar::core {

namespace {

// How many records a new copy is made of per read and per write. The file
// is still walked record by record; the chunks only spare a system call each.
constexpr std::size_t ChunkRecords = 1024;

// Where the new copy is made and the name it takes: beside "VL32.DAT", or,
// where that is a link, beside the link's target under the target's name.
// Replacing the link itself by a plain file would leave the target (a
// synced copy, say) behind for good.
class Destination {
public:
    Destination(const store::Folder& folder, const std::filesystem::path& folderPath)
        : folder_(&folder), name_(DataFileName) {
        if (store::Look(folder, DataFileName, OnDataFile("look at VL32.DAT")) != store::Entry::Link) return;
        target_ = store::FollowLink(folderPath / DataFileName, OnDataFile("follow the link VL32.DAT"));
        folder_ = &target_.folder;
        name_ = target_.name.c_str();
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    const store::Folder& Folder() const { return *folder_; }
    const char* Name() const { return name_; }

    // Once the copy has its name: the target's folder, where one was opened,
    // closed with its error reported.
    void Close() {
        if (folder_ == &target_.folder) target_.folder.handle.Close(OnDataFile("close the folder of VL32.DAT"));
    }

private:
    store::Target target_;
    const store::Folder* folder_;
    const char* name_;
};

// The old file's first `size` bytes, a chunk at a time, each handed to
// `use` with its offset. The chunk is no larger than the file needs
// (nothing at all for an empty one), left uninitialised, and given back
// afterwards: every start of the program compacts, and the memory is better
// spent elsewhere.
template <class Use>
void ForEachChunk(const store::Handle& file, std::int64_t size, Use use) {
    const std::size_t chunkBytes =
        static_cast<std::size_t>(std::min<std::int64_t>(size, static_cast<std::int64_t>(ChunkRecords * RecordSize)));
    std::unique_ptr<char[]> memory(chunkBytes ? new char[chunkBytes] : nullptr);
    for (std::int64_t at = 0; at < size;) {
        const std::size_t bytes =
            static_cast<std::size_t>(std::min<std::int64_t>(size - at, static_cast<std::int64_t>(chunkBytes)));
        store::ReadExactly(file, memory.get(), bytes, at, OnDataFile("read VL32.DAT"));
        use(std::span<char>(memory.get(), bytes), at);
        at += static_cast<std::int64_t>(bytes);
    }
}

// The engine: `fill` writes the new copy into the empty "TEMP.DAT", which
// then takes the old file's place.
template <class Fill>
void Replace(Destination& to, store::Handle& file, Fill fill) {
    const store::Folder& folder = to.Folder();
    store::Handle temp = store::CreateReplacement(folder, TempFileName, file, OnTempFile("create TEMP.DAT"));
    bool renamed = false;
    try {
        fill(temp);

        // On the disk before it takes the name, so no moment lacks a whole
        // copy; the name on the disk before the caller hears of it.
        store::Sync(temp, OnTempFile("sync TEMP.DAT"));
        // A folder we may write in but not read cannot be flushed. There the
        // new file is flushed once more after the rename, which on a
        // journalling file system (ext4) commits the rename with it.
        const bool folderFlushes = folder.lockable;
        if (folderFlushes) temp.Close(OnTempFile("close TEMP.DAT"));
        // Closed before the rename: Windows replaces no file that is open.
        file.Close(OnDataFile("close VL32.DAT"));
        store::Rename(folder, TempFileName, to.Name(), OnTempFile("rename TEMP.DAT to VL32.DAT"));
        renamed = true;
        if (folderFlushes) {
            store::SyncFolder(folder, OnFolder("sync the folder"));
        } else {
            store::Sync(temp, OnDataFile("sync VL32.DAT"));
            temp.Close(OnDataFile("close VL32.DAT"));
        }
    } catch (...) {
        temp.CloseQuietly();
        if (!renamed) {
            try {
                store::Remove(folder, TempFileName, OnTempFile("remove TEMP.DAT"));
            } catch (const IoError&) {
            }
        }
        throw;
    }
    to.Close();
}

}  // namespace

void ReplaceCompacted(const store::Folder& folder, const std::filesystem::path& folderPath, store::Handle& file,
                      TMessageRecord& lastRead) {
    Destination to(folder, folderPath);
    const std::int64_t size = store::Size(file, OnDataFile("read VL32.DAT"));
    // A file ending inside a record would stop the compaction there; find
    // that out before anything is written.
    const auto record = static_cast<std::int64_t>(RecordSize);
    if (size % record != 0) throw DamagedFileError(size / record, size % record);

    Replace(to, file, [&](const store::Handle& copy) {
        std::int64_t writeAt = 0;
        ForEachChunk(file, size, [&](std::span<char> chunk, std::int64_t) {
            std::memcpy(&lastRead, &chunk[chunk.size() - RecordSize], RecordSize);
            // The live records move up over the dropped ones, in order.
            std::size_t kept = 0;
            for (std::size_t at = 0; at < chunk.size(); at += RecordSize) {
                // Byte 227 is the mark; any value but 0 drops the record.
                if (chunk[at + RecordSize - 1] != 0) continue;
                if (kept != at) std::memmove(&chunk[kept], &chunk[at], RecordSize);
                kept += RecordSize;
            }
            if (kept > 0) {
                store::WriteAll(copy, chunk.data(), kept, writeAt, OnTempFile("write TEMP.DAT"));
                writeAt += static_cast<std::int64_t>(kept);
            }
        });
    });
}

void ReplaceWithRecord(const store::Folder& folder, const std::filesystem::path& folderPath, store::Handle& file,
                       std::int64_t offset, const TMessageRecord& record) {
    Destination to(folder, folderPath);
    const std::int64_t size = store::Size(file, OnDataFile("read VL32.DAT"));
    const auto* bytes = reinterpret_cast<const char*>(&record);
    const std::int64_t end = offset + static_cast<std::int64_t>(RecordSize);

    Replace(to, file, [&](const store::Handle& copy) {
        ForEachChunk(file, size, [&](std::span<char> chunk, std::int64_t at) {
            // The part of the record that falls in this chunk.
            const std::int64_t from = std::max(offset, at);
            const std::int64_t till = std::min(end, at + static_cast<std::int64_t>(chunk.size()));
            if (from < till)
                std::memcpy(&chunk[static_cast<std::size_t>(from - at)], bytes + (from - offset),
                            static_cast<std::size_t>(till - from));
            store::WriteAll(copy, chunk.data(), chunk.size(), at, OnTempFile("write TEMP.DAT"));
        });
        if (end > size) {
            // What lies past the old end: all of an appended record.
            const std::int64_t from = std::max(offset, size);
            store::WriteAll(copy, bytes + (from - offset), static_cast<std::size_t>(end - from), from,
                            OnTempFile("write TEMP.DAT"));
        }
    });
}

}  // namespace velumar::core
