#include "core/message_session.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace velumar::core {

namespace {

// An operation that finds no data file it can open or create stops there:
// every step after it would fail too, and the caller must learn why.
const FileOperation::CannotOpen kUnavailable = [](const IoError& cause) { throw DataFileUnavailable(cause); };

}  // namespace

MessageSession::MessageSession(std::filesystem::path folder) : file_(std::move(folder)) {}

std::string MessageSession::Subject() const { return buffer_.SubjectString(); }

std::string MessageSession::Text() const { return TextFromStored(buffer_.TextString()); }

void MessageSession::FieldsToBuffer(const Fields& fields) {
    buffer_.Deleted = 0;
    // Only the length bytes and the characters copied change: the bytes
    // after them keep what the buffer held.
    if (fields.text)
        buffer_.SetText(FitText(TextToStored(*fields.text)));
    if (fields.subject)
        buffer_.SetSubject(std::string_view(*fields.subject).substr(0, std::min(fields.subject->size(), SubjectMax)));
}

void MessageSession::Compact(const std::function<void()>& busy) {
    bool told = false;
    const auto tell = [&] {
        if (busy && !told) {
            told = true;
            busy();
        }
    };
    FileOperation operation(file_, kUnavailable, tell);
    if (busy && !told && file_.Count() >= LongCompactionRecords) tell();
    file_.Compact(buffer_);
    operation.Close();
}

void MessageSession::Show(std::uint16_t i) {
    FileOperation operation(file_, kUnavailable);
    const std::int64_t n = file_.Count();
    if (i < n) {
        file_.ReadAt(i, buffer_);
        onShow_ = buffer_;
        index_ = i;
        new_ = false;
    } else {
        // A new record; here n <= i, so n fits the index.
        index_ = std::uint16_t(n);
        new_ = true;
    }
    count_ = n;
    operation.Close();
}

void MessageSession::ShowNext() {
    // A save just before may have moved the record to the last index.
    Show(index_ < LastRecordIndex ? std::uint16_t(index_ + 1) : index_);
}

void MessageSession::ShowPrevious() { Show(index_ > 0 ? std::uint16_t(index_ - 1) : index_); }

bool MessageSession::StartNew() {
    FileOperation operation(file_, kUnavailable);
    const std::int64_t n = file_.Count();
    operation.Close();
    // Index 65,536 would wrap to 0: a save would overwrite the oldest
    // record.
    if (n > LastRecordIndex)
        return false;
    count_ = n;
    index_ = std::uint16_t(n);
    new_ = true;
    return true;
}

MessageSession::Saved MessageSession::Save(const Fields& fields) {
    using Fate = RecordFile::Fate;
    FieldsToBuffer(fields);
    FileOperation operation(file_, kUnavailable);
    std::int64_t at = file_.Count();  // a new record goes to the end of the file as it is now
    Fate fate = Fate::AsRead;
    if (!new_) {
        // The record on show may have moved or changed since it was read:
        // another copy of the program may have deleted a record before it
        // and compacted, or saved over it. Write where it stands now; when
        // it is nowhere, keep the user's text as a new message rather than
        // overwrite somebody's.
        const RecordFile::Whereabouts where = file_.Locate(index_, onShow_);
        at = where.index;
        fate = where.fate;
    }
    if (at > LastRecordIndex) {
        operation.Close();
        return Saved::FileFull;
    }
    file_.WriteAt(at, buffer_);
    onShow_ = buffer_;
    index_ = std::uint16_t(at);
    new_ = false;
    count_ = file_.Count();
    operation.Close();
    switch (fate) {
    case Fate::AsRead:
        return Saved::InPlace;
    case Fate::Moved:
        return Saved::Moved;
    case Fate::Gone:
        break;
    }
    return Saved::KeptAsNew;
}

MessageSession::Deleted MessageSession::MarkDeleted(const Fields& fields) {
    using Fate = RecordFile::Fate;
    FieldsToBuffer(fields);
    buffer_.Deleted = 1;
    FileOperation operation(file_, kUnavailable);
    Deleted outcome = Deleted::InPlace;
    if (new_) {
        // Not in the file yet: the marked record appended here is dropped
        // again by the compaction.
        file_.WriteAt(index_, buffer_);
    } else {
        // Mark the record the user is looking at, wherever another copy of
        // the program has moved it; never the one that took its place.
        const RecordFile::Whereabouts where = file_.Locate(index_, onShow_);
        if (where.fate == Fate::Gone) {
            outcome = Deleted::Gone;
        } else {
            file_.WriteAt(where.index, buffer_);
            if (where.fate == Fate::Moved)
                outcome = Deleted::Moved;
        }
    }
    operation.Close();
    return outcome;
}

}  // namespace velumar::core
