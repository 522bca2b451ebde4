// The message window's rules on the file, without the window: where a save
// or a deletion goes after another copy of the program has changed the
// file, the 65,536-record limit, and what passes through the one buffer.
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <memory>

#include "core/folder_lock.h"
#include "core/message_session.h"
#include "store_test_util.h"

namespace velumar::core::test {
namespace {

using Saved = MessageSession::Saved;
using Deleted = MessageSession::Deleted;
using Steps = std::function<void(MessageSession&)>;

class Session : public StoreFolder {
protected:
    std::unique_ptr<MessageSession> Started() {
        auto s = std::make_unique<MessageSession>(dir);
        s->Compact();
        s->Show(0);
        return s;
    }
    // Three records; this copy shows the second, or a new record after them.
    std::unique_ptr<MessageSession> OnTheSecondOfThree(bool startNew) {
        WriteBytes(Data(), Raw("r0", "um") + Raw("r1", "dois") + Raw("r2", "tres"));
        auto s = Started();
        if (startNew)
            EXPECT_TRUE(s->StartNew());
        else
            s->Show(1);
        return s;
    }
    // The file as subject/text pairs, a marked record with '*'.
    std::string File() const {
        const std::string bytes = Bytes(Data());
        std::string out;
        for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
            TMessageRecord r;
            std::memcpy(&r, bytes.data() + at, RecordSize);
            out += (out.empty() ? "" : ",") + r.SubjectString() + "/" + r.TextString() + (r.IsDeleted() ? "*" : "");
        }
        return out;
    }
};

// `steps` on a session of their own in another process, as another copy of
// the program takes them (on Windows, without fork, on another handle).
void InAnotherCopy(const fs::path& dir, const Steps& steps) {
#ifdef _WIN32
    MessageSession other(dir);
    steps(other);
#else
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            MessageSession other(dir);
            steps(other);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy failed";
#endif
}

const Steps kNothing = [](MessageSession&) {};
const Steps kDeletesTheFirst = [](MessageSession& s) {
    s.Show(0);
    s.MarkDeleted({});
    s.Compact();
};
const Steps kChangesTheSecond = [](MessageSession& s) {
    s.Show(1);
    s.Save({"r1", "pela outra"});
};
const Steps kDeletesTheSecond = [](MessageSession& s) {
    s.Show(1);
    s.MarkDeleted({});
    s.Compact();
};
const Steps kAppends = [](MessageSession& s) {
    s.StartNew();
    s.Save({"x", "nova"});
};

// This copy shows record 1 (or a new record), the other copy acts, this
// copy saves: its text is never written over someone's record, and it is
// told when its record was not where it read it.
TEST_F(Session, ASaveGoesWhereTheRecordStandsNow) {
    struct Case {
        const char* name;
        bool startNew;
        const Steps& other;
        Saved saved;
        int index;
        const char* file;
    };
    const Case cases[] = {
        {"nothing changed", false, kNothing, Saved::InPlace, 1, "r0/um,r1/minha,r2/tres"},
        {"a record before it deleted", false, kDeletesTheFirst, Saved::Moved, 0, "r1/minha,r2/tres"},
        {"it was changed", false, kChangesTheSecond, Saved::KeptAsNew, 3,
         "r0/um,r1/pela outra,r2/tres,r1/minha"},
        {"it was deleted", false, kDeletesTheSecond, Saved::KeptAsNew, 2, "r0/um,r2/tres,r1/minha"},
        {"a record appended", false, kAppends, Saved::InPlace, 1, "r0/um,r1/minha,r2/tres,x/nova"},
        {"new, after the other's new", true, kAppends, Saved::InPlace, 4, "r0/um,r1/dois,r2/tres,x/nova,r1/minha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mine = OnTheSecondOfThree(c.startNew);
        InAnotherCopy(dir, c.other);
        EXPECT_EQ(mine->Save({"r1", "minha"}), c.saved);
        EXPECT_EQ(File(), c.file);
        EXPECT_EQ(mine->RecordIndex(), c.index);
        EXPECT_FALSE(mine->IsNew());
        EXPECT_EQ(mine->Count(), std::count(c.file, c.file + std::strlen(c.file), ',') + 1);
        // Saved, it is an ordinary record: saving again stays in its place.
        EXPECT_EQ(mine->Save({"r1", "minha de novo"}), Saved::InPlace);
        EXPECT_EQ(mine->RecordIndex(), c.index);
    }
}

// A deletion marks the record the user is looking at wherever it stands
// now, never the one that took its place; the compaction then drops it.
TEST_F(Session, ADeletionMarksTheRecordOnShowOnly) {
    struct Case {
        const char* name;
        bool startNew;
        const Steps& other;
        Deleted deleted;
        const char* file;
    };
    const Case cases[] = {
        {"nothing changed", false, kNothing, Deleted::InPlace, "r0/um,r2/tres"},
        {"a record before it deleted", false, kDeletesTheFirst, Deleted::Moved, "r2/tres"},
        {"it was changed", false, kChangesTheSecond, Deleted::Gone, "r0/um,r1/pela outra,r2/tres"},
        {"it was deleted", false, kDeletesTheSecond, Deleted::Gone, "r0/um,r2/tres"},
        {"a new record, not in the file", true, kNothing, Deleted::InPlace, "r0/um,r1/dois,r2/tres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mine = OnTheSecondOfThree(c.startNew);
        InAnotherCopy(dir, c.other);
        EXPECT_EQ(mine->MarkDeleted({}), c.deleted);
        mine->Compact();
        EXPECT_EQ(File(), c.file);
    }
}

// Two copies taking turns, each step checked byte for byte: a record that
// moved (the other copy deleted one before it and compacted) is saved and
// deleted where it now stands, never over the record that took its place.
TEST_F(Session, TwoCopiesTakingTurnsLoseNothing) {
    auto a = Started();
    auto b = Started();
    const auto add = [](MessageSession& s, const std::string& subject, const std::string& text) {
        ASSERT_TRUE(s.StartNew());
        EXPECT_EQ(s.Save({subject, text}), Saved::InPlace);
    };
    add(*a, "a1", "de A");
    add(*b, "b1", "de B");
    add(*a, "a2", "de A");
    add(*b, "b2", "de B");
    ASSERT_EQ(File(), "a1/de A,b1/de B,a2/de A,b2/de B");

    EXPECT_EQ(b->MarkDeleted({}), Deleted::InPlace);  // b2
    b->Compact();
    b->Show(0);
    ASSERT_EQ(File(), "a1/de A,b1/de B,a2/de A");
    EXPECT_EQ(b->MarkDeleted({}), Deleted::InPlace);  // a1, on show in B
    b->Compact();
    b->Show(0);
    ASSERT_EQ(File(), "b1/de B,a2/de A");
    add(*b, "b3", "de B");
    ASSERT_EQ(File(), "b1/de B,a2/de A,b3/de B");

    // A still shows a2 at index 2, where b3 now stands.
    ASSERT_EQ(a->RecordIndex(), 2);
    EXPECT_EQ(a->Save({"a2", "de A, corrigida"}), Saved::Moved);
    EXPECT_EQ(File(), "b1/de B,a2/de A, corrigida,b3/de B");
    EXPECT_EQ(a->RecordIndex(), 1);
    // A's own save put it where A knows it.
    EXPECT_EQ(a->MarkDeleted({}), Deleted::InPlace);
    a->Compact();
    EXPECT_EQ(File(), "b1/de B,b3/de B");
}

// The window reaches 65,536 records through its 16-bit index: it walks no
// further, adds none past it, and a new record that the other copy's
// additions leave without an index is not written (not wrapped to 0).
TEST_F(Session, TheIndexStopsAt65536Records) {
    std::string full;
    for (int i = 0; i <= LastRecordIndex; ++i) full += Raw("m", std::to_string(i));
    WriteBytes(Data(), full);
    auto s = Started();
    s->Show(std::uint16_t(LastRecordIndex - 1));
    EXPECT_TRUE(s->CanGoNext());
    s->ShowNext();
    EXPECT_EQ(s->RecordIndex(), LastRecordIndex);
    EXPECT_EQ(s->Text(), "65535");
    EXPECT_FALSE(s->CanGoNext());
    s->ShowNext();
    EXPECT_EQ(s->RecordIndex(), LastRecordIndex);
    EXPECT_FALSE(s->StartNew());
    EXPECT_EQ(s->RecordIndex(), LastRecordIndex);
    EXPECT_FALSE(s->IsNew());

    // One index left: this copy starts a new record, the other copy takes
    // the last index first.
    WriteBytes(Data(), full.substr(0, full.size() - RecordSize));
    s = Started();
    ASSERT_TRUE(s->StartNew());
    ASSERT_EQ(s->RecordIndex(), LastRecordIndex);
    InAnotherCopy(dir, kAppends);
    const std::string before = Bytes(Data());
    EXPECT_EQ(s->Save({"minha", ""}), Saved::FileFull);
    EXPECT_EQ(Bytes(Data()), before);
    EXPECT_TRUE(s->IsNew());
}

// Only the length bytes and the characters copied change in the one
// buffer: a new record carries the tail of what passed through before. A
// line break is stored as CR LF, never half of one; a field not given
// keeps what the buffer holds; the subject is cut at 25 bytes.
TEST_F(Session, WhatPassesThroughTheOneBuffer) {
    WriteBytes(Data(), Raw("Anivers\xE1rio de casamento", "Parab\xE9ns e muitas felicidades"));
    auto s = Started();
    EXPECT_EQ(s->Subject(), "Anivers\xE1rio de casamento");
    ASSERT_TRUE(s->StartNew());
    ASSERT_EQ(s->Save({"Oi", "a\nb"}), Saved::InPlace);
    EXPECT_EQ(Bytes(Data()).substr(RecordSize),
              RawRecord(2, "Oiivers\xE1rio de casamento", 4, "a\r\nbb\xE9ns e muitas felicidades", 0));
    EXPECT_EQ(s->Text(), "a\nb");

    s->Show(1);
    ASSERT_EQ(s->Save({std::string(30, 's'), std::nullopt}), Saved::InPlace);
    EXPECT_EQ(s->Subject(), std::string(25, 's'));
    EXPECT_EQ(s->Text(), "a\nb");

    ASSERT_EQ(s->Save({std::nullopt, std::string(199, 't') + "\nfim"}), Saved::InPlace);
    EXPECT_EQ(s->Buffer().TextString(), std::string(199, 't'));
    EXPECT_EQ(s->Subject(), std::string(25, 's'));
}

// A data file that can be neither opened nor created: every step that
// needs the file fails with the one error that says so, and nothing moves.
TEST_F(Session, ADataFileThatCannotBeMadeIsReportedByEveryStep) {
    fs::create_directory(Data());
    MessageSession s(dir);
    EXPECT_THROW(s.Compact(), DataFileUnavailable);
    EXPECT_THROW(s.Show(0), DataFileUnavailable);
    EXPECT_THROW(s.StartNew(), DataFileUnavailable);
    EXPECT_THROW(s.Save({"a", "b"}), DataFileUnavailable);
    EXPECT_THROW(s.MarkDeleted({"a", "b"}), DataFileUnavailable);
    EXPECT_EQ(s.RecordIndex(), 0);
    EXPECT_FALSE(s.IsNew());
    EXPECT_TRUE(fs::is_directory(Data()));
}

// The compaction says beforehand when it will take long enough to be seen:
// from LongCompactionRecords records on, or when another copy holds the
// folder (here a second lock in this process, let go when told); it says
// so once, and the compaction then goes on as ever.
TEST_F(Session, ACompactionSaysWhenItWillTakeLong) {
    const struct {
        std::int64_t records;
        bool heldElsewhere;
        int told;
    } cases[] = {
        {0, false, 0}, {LongCompactionRecords - 1, false, 0}, {LongCompactionRecords, false, 1},
        {1, true, 1},  {LongCompactionRecords, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + (c.heldElsewhere ? " records, folder held" : " records"));
        std::string bytes;
        for (std::int64_t i = 0; i < c.records; ++i)
            bytes += Raw("s", "t", i == 0 ? 1 : 0);
        WriteBytes(Data(), bytes);
        FolderLock other;
        if (c.heldElsewhere)
            other.Take(dir);
        MessageSession s(dir);
        int told = 0;
        s.Compact([&] {
            ++told;
            other.Release();
        });
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(fs::file_size(Data()), std::uintmax_t(std::max<std::int64_t>(c.records - 1, 0)) * RecordSize);
    }
}

}  // namespace
}  // namespace velumar::core::test
