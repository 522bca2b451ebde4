// The message file as its window works it: one record on show at a time,
// read into the one record buffer, and the decisions about where a save or
// a deletion goes when another copy of the program has changed the file in
// the meantime. Every step is one operation on the data file (open, act,
// close). Plain C++, no Qt: the window turns the outcomes into boxes and
// words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/record_file.h"

namespace velumar::core {

// The window reaches records through a 16-bit index: a file may hold more,
// but 65,536 is as far as it goes, and as many as it can add to.
inline constexpr std::int64_t LastRecordIndex = 0xFFFF;
inline constexpr std::int64_t MaxRecords = LastRecordIndex + 1;  // 65,536

// From this many records on, a compaction copies about a megabyte: on a
// slow disk (a memory stick at 10 MB/s) that is a tenth of a second, long
// enough for the user to see the program busy. Below it, the copy is over
// before a changed cursor could be seen.
inline constexpr std::int64_t LongCompactionRecords = 4096;

// The data file can be neither opened nor created (a read-only folder, a
// folder standing under its name): no step of a session can be done. It
// carries the error the opening met.
class DataFileUnavailable : public IoError {
public:
    explicit DataFileUnavailable(const IoError& cause) : IoError(cause) {}
};

class MessageSession {
public:
    explicit MessageSession(std::filesystem::path folder = ".");

    // What the fields of the window hold, in cp1252, a line break as '\n'.
    // A field left empty (std::nullopt) keeps what the buffer holds.
    struct Fields {
        std::optional<std::string> subject;
        std::optional<std::string> text;
    };

    // ---- the record on show

    // 0-based; equal to the record count while a new record is shown.
    std::uint16_t RecordIndex() const { return index_; }
    bool IsNew() const { return new_; }
    // The record count as the last operation found it.
    std::int64_t Count() const { return count_; }
    // The one record buffer: what the last read or write passed through.
    const TMessageRecord& Buffer() const { return buffer_; }
    // The buffer's subject and text, the text with '\n' for a line break.
    std::string Subject() const;
    std::string Text() const;

    bool CanGoNext() const { return count_ - 1 > std::int64_t(index_) && index_ < LastRecordIndex; }
    bool CanGoPrevious() const { return index_ > 0; }
    bool CanDelete() const { return count_ > 0; }

    // ---- operations; each throws IoError when a step on the file fails,
    // DataFileUnavailable (before any step on the file) when the data file can
    // be neither opened nor created

    // Drops the records marked as deleted (the start of every run, and
    // after a deletion). The record on show is not read again: Show(0)
    // does that. `busy`, when given, is told once, before the wait, when
    // the compaction will take long enough to be seen: another copy of the
    // program holds the folder, or the file holds LongCompactionRecords or
    // more.
    void Compact(const std::function<void()>& busy = {});

    // Reads record i; at or past the record count, a new record at the
    // count instead. The index moves only when the step succeeds.
    void Show(std::uint16_t i);
    // Remembers i for a Show() that comes later, with nothing read now.
    void Select(std::uint16_t i) { index_ = i; }
    // One step forward or back, as far as the index goes.
    void ShowNext();
    void ShowPrevious();

    // A new, empty record after the last one. False (nothing changed) when
    // the file is full: the new record would need index 65,536.
    bool StartNew();

    enum class Saved {
        InPlace,    // where the record was read (or, new, at the end)
        Moved,      // another copy moved the record: written where it is now
        KeptAsNew,  // another copy changed or deleted it: written at the end
        FileFull,   // nothing written: no index is left for it
    };
    Saved Save(const Fields& fields);

    enum class Deleted {
        InPlace,
        Moved,    // another copy moved it: marked where it is now
        Gone,     // another copy changed or deleted it: nothing marked
    };
    // Marks the record on show as deleted; the compaction after it (the
    // caller's next step) removes it.
    Deleted MarkDeleted(const Fields& fields);

private:
    void FieldsToBuffer(const Fields& fields);

    RecordFile file_;
    // Every record read or written passes through this buffer, so the bytes
    // after a string's counted characters keep whatever passed before.
    TMessageRecord buffer_;
    // The record on show as the file held it when it was last read or
    // written, all 228 bytes: how a save or a deletion finds it again after
    // another copy of the program has changed the file.
    TMessageRecord onShow_;
    std::uint16_t index_ = 0;
    bool new_ = false;
    std::int64_t count_ = 0;
};

}  // namespace velumar::core
