// The message file: its record layout, the steps on an open file, and the
// compaction's outcomes. Faults, crashes and two processes at once are in
// store_fault_test.cpp, and those only POSIX systems can stage in
// store_posix_test.cpp.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <memory>

#include "store_test_util.h"

namespace velumar::core::test {
namespace {

using StoreFormat = StoreFolder;
using StoreSteps = StoreFolder;
using StoreCompact = StoreFolder;

// ---------------------------------------------------------------------------
// Layout: files of other programs read back exactly, and ours read in theirs.

TEST_F(StoreFormat, RecordsOfOtherProgramsReadBackByteForByte) {
    const std::string subject25(25, 'S');
    const std::string text200 = std::string(99, 'a') + "\r\n" + std::string(99, 'z');
    const std::string records[] = {
        Raw("Feliz Natal", "Boas festas!\r\nUm abra\xE7o."),            // cp1252, CR LF
        Raw(subject25, text200),                                        // both fields full
        RawRecord(2, "Oiliz anivers\xE1rio", 3, "Ol\xE1 mundo velho", 0),  // stale tails
        Raw("", "", 1),                                                 // marked, empty
        Raw("x", "y", 2),                                               // any mark but 0
    };
    std::string file;
    for (const auto& r : records) file += r;
    WriteBytes(Data(), file);

    RecordFile f(dir);
    f.Open();
    ASSERT_EQ(f.Count(), 5);
    struct Expect { std::string subject, text; bool deleted; };
    const Expect expect[] = {
        {"Feliz Natal", "Boas festas!\r\nUm abra\xE7o.", false},
        {subject25, text200, false},
        {"Oi", "Ol\xE1", false},
        {"", "", true},
        {"x", "y", true},
    };
    TMessageRecord buffer;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        f.ReadAt(i, buffer);
        EXPECT_EQ(AsBytes(buffer), records[i]);  // all 228 bytes, tails too
        EXPECT_EQ(buffer.SubjectString(), expect[i].subject);
        EXPECT_EQ(buffer.TextString(), expect[i].text);
        EXPECT_EQ(buffer.IsDeleted(), expect[i].deleted);
    }
    f.Close();
}

TEST_F(StoreFormat, OurRecordsHaveTheLayoutOthersRead) {
    RecordFile f(dir);
    f.Open();
    ASSERT_TRUE(f.WriteAt(0, Record("Anivers\xE1rio", "Parab\xE9ns!\r\nFelicidades.")));
    ASSERT_TRUE(f.WriteAt(1, Record("", "", 1)));
    f.Close();
    // A buffer that held nothing before writes zero after the counted bytes.
    EXPECT_EQ(Bytes(Data()), Raw("Anivers\xE1rio", "Parab\xE9ns!\r\nFelicidades.") + Raw("", "", 1));
}

TEST_F(StoreFormat, DamagedLengthBytesAreClampedToTheirField) {
    // Neighbouring bytes differ from the field's, so anything read from
    // beyond a field shows.
    struct Case { std::uint8_t subjectLength, textLength; std::size_t subjectChars, textChars; };
    const Case cases[] = {{25, 200, 25, 200}, {26, 201, 25, 200}, {255, 255, 25, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.subjectLength));
        std::string raw = RawRecord(c.subjectLength, std::string(25, 's'), c.textLength, std::string(200, 't'), 0);
        TMessageRecord r;
        std::memcpy(&r, raw.data(), RecordSize);
        EXPECT_EQ(r.SubjectString(), std::string(c.subjectChars, 's'));
        EXPECT_EQ(r.TextString(), std::string(c.textChars, 't'));
    }
}

TEST_F(StoreFormat, TheOneBufferKeepsItsStaleTail) {
    TMessageRecord buffer;  // zero-filled, as the program's buffer starts
    buffer.SetSubject("Feliz anivers\xE1rio");
    buffer.SetText(std::string(150, 'L'));
    buffer.SetSubject("Oi");
    buffer.SetText("Curto");
    // Too long: only what the field holds is copied.
    TMessageRecord full;
    full.SetSubject(std::string(30, 'A'));
    full.SetText(std::string(250, 'B'));
    EXPECT_EQ(full.SubjectString(), std::string(25, 'A'));
    EXPECT_EQ(full.TextString(), std::string(200, 'B'));

    RecordFile f(dir);
    f.Open();
    f.WriteAt(0, buffer);
    f.Close();
    EXPECT_EQ(Bytes(Data()), RawRecord(2, "Oiliz anivers\xE1rio", 5, "Curto" + std::string(145, 'L'), 0));
}

// ---------------------------------------------------------------------------
// Steps on the open file

TEST_F(StoreSteps, CountDropsAPartialTail) {
    const struct { std::size_t bytes; std::int64_t count; } cases[] = {
        {0, 0}, {227, 0}, {228, 1}, {455, 1}, {456, 2}, {228 * 300 + 5, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        WriteBytes(Data(), std::string(c.bytes, '\0'));
        RecordFile f(dir);
        f.Open();
        EXPECT_EQ(f.Count(), c.count);
        f.Close();
        EXPECT_EQ(fs::file_size(Data()), c.bytes);  // opening changed nothing
    }
}

TEST_F(StoreSteps, WriteAtAppendsAtTheCountAndRefusesAboveIt) {
    std::string file;
    for (int i = 0; i < 300; ++i) file += Raw("n" + std::to_string(i), "texto");
    WriteBytes(Data(), file);

    RecordFile f(dir);
    f.Open();
    ASSERT_EQ(f.Count(), 300);
    EXPECT_TRUE(f.WriteAt(300, Record("novo", "o 301.\xBA")));  // appends the 301st
    EXPECT_EQ(f.Count(), 301);
    EXPECT_FALSE(f.WriteAt(302, Record("longe", "")));         // above the count
    EXPECT_FALSE(f.WriteAt(-1, Record("antes", "")));
    EXPECT_EQ(f.Count(), 301);
    EXPECT_TRUE(f.WriteAt(7, Record("sete", "trocado")));       // overwrites
    EXPECT_EQ(f.Count(), 301);
    f.Close();

    std::string expect = file;
    expect.replace(7 * RecordSize, RecordSize, Raw("sete", "trocado"));
    expect += Raw("novo", "o 301.\xBA");
    EXPECT_EQ(Bytes(Data()), expect);
}

TEST_F(StoreSteps, ReadAtReadsWholeRecordsOnly) {
    WriteBytes(Data(), Raw("a", "1") + Raw("b", "2") + std::string(100, 'x'));
    RecordFile f(dir);
    f.Open();
    ASSERT_EQ(f.Count(), 2);
    TMessageRecord buffer;
    f.ReadAt(1, buffer);
    EXPECT_EQ(buffer.SubjectString(), "b");
    f.ReadAt(0, buffer);
    EXPECT_EQ(buffer.SubjectString(), "a");
    // Record 2 would end inside the partial tail; the others lie past the
    // end or are no index at all. A failed read leaves the buffer be.
    const struct { std::int64_t index; int error; } cases[] = {
        {2, Sys(EIO)}, {5, Sys(EIO)}, {-1, Sys(EINVAL)}, {INT64_MAX / 2, Sys(EINVAL)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        try {
            f.ReadAt(c.index, buffer);
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.error);
        }
        EXPECT_EQ(buffer.SubjectString(), "a");
    }
    f.Close();
}

TEST_F(StoreSteps, EveryStepOnAClosedFileThrows) {
    RecordFile f(dir);
    TMessageRecord buffer;
    const std::function<void()> steps[] = {
        [&] { f.Count(); },          [&] { f.WriteAt(0, buffer); }, [&] { f.ReadAt(0, buffer); },
        [&] { f.Locate(0, buffer); }, [&] { f.Compact(buffer); },
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        try {
            steps[i]();
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), Sys(EBADF));
        }
    }
    EXPECT_NO_THROW(f.Close());
    EXPECT_FALSE(fs::exists(Data()));
}

TEST_F(StoreSteps, OpenCreatesOnlyWhatIsMissingInTheCurrentFolder) {
    const fs::path was = fs::current_path();
    fs::current_path(dir);
    RecordFile f;  // "VL32.DAT" of the current folder
    f.Open();
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.Count(), 0);
    f.WriteAt(0, Record("um", "1"));
    f.Open();  // bound afresh: the record is there, nothing emptied
    EXPECT_EQ(f.Count(), 1);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    fs::current_path(was);
    EXPECT_EQ(Bytes(Data()), Raw("um", "1"));
}

TEST_F(StoreSteps, WhatCannotBeOpenedOrCreatedIsLeftAlone) {
    VELUMAR_NEEDS_LINKS(dir);
    // Things named "VL32.DAT" that are no data file; nothing may be emptied,
    // replaced or hung on.
    const struct { const char* what; std::function<void()> make; int error; } cases[] = {
        {"folder", [&] { fs::create_directory(Data()); }, Sys(EISDIR)},
#ifndef _WIN32
        {"pipe", [&] { ASSERT_EQ(::mkfifo(Data().c_str(), 0666), 0); }, EINVAL},
#endif
        {"link to nowhere", [&] { fs::create_symlink(dir / "nowhere", Data()); }, Sys(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        c.make();
        RecordFile f(dir);
        try {
            f.Open();
            ADD_FAILURE() << "opened";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.error) << e.what();
        }
        EXPECT_FALSE(f.IsOpen());
        EXPECT_FALSE(fs::exists(dir / "nowhere"));
    }
    fs::remove_all(Data());
    // The folder lock was let go each time: a new handle opens at once.
    RecordFile g(dir);
    g.Open();
    g.Close();
}

TEST_F(StoreSteps, AFolderThatIsNotThereThrows) {
    RecordFile f(dir / "missing");
    try {
        f.Open();
        FAIL();
    } catch (const IoError& e) {
        EXPECT_EQ(e.ErrorNumber(), Sys(ENOENT));
    }
}

// ---------------------------------------------------------------------------
// Compaction

TEST_F(StoreCompact, DropsMarkedRecordsAndKeepsTheOrder) {
    // Marks 0 stay; 1, 2 and any other value go. The last record read
    // (marked here) stays in the buffer.
    struct Case { const char* name; std::vector<std::uint8_t> marks; };
    const Case cases[] = {
        {"mixed", {0, 1, 0, 2, 0, 255}},
        {"none marked", {0, 0, 0}},
        {"all marked", {1, 2, 3}},
        {"oldest marked", {1, 0, 0}},
        {"one live", {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file;
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            file += Raw("assunto " + std::to_string(i), std::string(i * 20, char('a' + i)), c.marks[i]);
        }
        WriteBytes(Data(), file);
        RecordFile f(dir);
        TMessageRecord buffer = Record("antes", "antes");
        f.Open();
        f.Compact(buffer);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(Bytes(Data()), LiveOf(file));
        EXPECT_EQ(AsBytes(buffer), file.substr(file.size() - RecordSize));
        EXPECT_FALSE(fs::exists(Temp()));
        // Record 0 is now the oldest live one.
        f.Open();
        if (f.Count() > 0) {
            f.ReadAt(0, buffer);
            EXPECT_EQ(AsBytes(buffer), LiveOf(file).substr(0, RecordSize));
        }
        f.Close();
    }
}

TEST_F(StoreCompact, NoFileOrAnEmptyOneEndsAsAnEmptyFile) {
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        fs::remove(Data());
        if (exists) WriteBytes(Data(), "");
        RecordFile f(dir);
        TMessageRecord buffer = Record("fica", "igual");
        f.Open();
        f.Compact(buffer);
        EXPECT_TRUE(fs::is_regular_file(Data()));
        EXPECT_EQ(fs::file_size(Data()), 0u);
        EXPECT_FALSE(fs::exists(Temp()));
        EXPECT_EQ(buffer.SubjectString(), "fica");
    }
}

TEST_F(StoreCompact, APartialTailStopsItBeforeAnythingChanges) {
    const std::string file = Raw("a", "1", 1) + Raw("b", "2") + std::string(227, 'q');
    WriteBytes(Data(), file);
    WriteBytes(Temp(), "sobra de antes");
    RecordFile f(dir);
    TMessageRecord buffer;
    f.Open();
    try {
        f.Compact(buffer);
        FAIL() << "compacted a file ending inside a record";
    } catch (const IoError& e) {
        EXPECT_EQ(e.ErrorNumber(), Sys(EIO));
    }
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(Bytes(Data()), file);
    EXPECT_EQ(Bytes(Temp()), "sobra de antes");
}

TEST_F(StoreCompact, NeverWritesThroughWhatStandsAtTheTemporaryName) {
    VELUMAR_NEEDS_LINKS(dir);
    // A leftover file is replaced; a link is removed, and what it points at
    // is not touched.
    const std::string file = Raw("a", "1") + Raw("b", "2", 1) + Raw("c", "3");
    const std::string victim = "n\xE3o me toque";
    struct Case { const char* name; std::function<void()> make; };
    const Case cases[] = {
        {"leftover file", [&] { WriteBytes(Temp(), std::string(1000, 'x')); }},
        {"link to a file", [&] { WriteBytes(dir / "alvo", victim); fs::create_symlink(dir / "alvo", Temp()); }},
        {"link to nowhere", [&] { fs::create_symlink(dir / "alvo", Temp()); }},
        {"hard link", [&] { WriteBytes(dir / "alvo", victim); fs::create_hard_link(dir / "alvo", Temp()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "alvo");
        WriteBytes(Data(), file);
        c.make();
        RecordFile f(dir);
        TMessageRecord buffer;
        f.Open();
        f.Compact(buffer);
        EXPECT_EQ(Bytes(Data()), LiveOf(file));
        EXPECT_FALSE(fs::exists(fs::symlink_status(Temp())));
        if (fs::exists(dir / "alvo")) EXPECT_EQ(Bytes(dir / "alvo"), victim);
        EXPECT_FALSE(fs::is_symlink(Data()));
    }
}

TEST_F(StoreCompact, AMissingDataFileBesideATemporaryOneTakesItsRecords) {
    VELUMAR_NEEDS_LINKS(dir);
    // An older program erased "VL32.DAT" and stopped before renaming.
    const std::string records = Raw("a", "1") + Raw("b", "2", 1) + Raw("c", "3");
    WriteBytes(Temp(), records);
    RecordFile f(dir);
    f.Open();
    EXPECT_EQ(f.Count(), 3);
    EXPECT_FALSE(fs::exists(Temp()));
    TMessageRecord buffer;
    f.Compact(buffer);
    EXPECT_EQ(Bytes(Data()), LiveOf(records));

    // A link under the temporary name is no file of ours: a new, empty
    // data file is made and the link's target is left alone.
    fs::remove(Data());
    WriteBytes(dir / "alvo", records);
    fs::create_symlink(dir / "alvo", Temp());
    f.Open();
    EXPECT_EQ(f.Count(), 0);
    f.Close();
    EXPECT_EQ(Bytes(dir / "alvo"), records);
}

// "VL32.DAT" as a link into a synced or shared folder: the compaction
// rewrites the target and leaves the link in place; a link to nowhere is
// left alone and reported.
TEST_F(StoreCompact, ALinkStaysALinkAndItsTargetIsCompacted) {
    VELUMAR_NEEDS_LINKS(dir);
    const fs::path shared = dir / "sincronizada";
    fs::create_directory(shared);
    const fs::path target = shared / "mensagens.dat";
    WriteBytes(target, Raw("a", "1") + Raw("b", "2", 1) + Raw("c", "3"));
    fs::create_symlink(target, Data());

    RecordFile f(dir);
    TMessageRecord buffer;
    f.Open();
    f.Compact(buffer);
    EXPECT_TRUE(fs::is_symlink(Data()));
    EXPECT_EQ(fs::read_symlink(Data()), target);
    EXPECT_EQ(Bytes(target), Raw("a", "1") + Raw("c", "3"));
    EXPECT_FALSE(fs::exists(Temp()));
    EXPECT_FALSE(fs::exists(shared / TempFileName));

    // Later messages reach the target through the link.
    f.Open();
    f.WriteAt(f.Count(), Record("d", "4"));
    f.Close();
    EXPECT_EQ(Bytes(target), Raw("a", "1") + Raw("c", "3") + Raw("d", "4"));

    fs::remove(target);
    EXPECT_THROW(f.Open(), IoError);
    EXPECT_TRUE(fs::is_symlink(Data()));
    EXPECT_FALSE(fs::exists(target));
}

// Something that cannot be removed under the temporary name stops the
// compaction before anything changes, and the error says what and where,
// for the window to put into words.
TEST_F(StoreCompact, AFolderNamedLikeTheTemporaryFileIsReportedAsInTheWay) {
    const std::string file = Raw("a", "1") + Raw("b", "2", 1);
    WriteBytes(Data(), file);
    fs::create_directory(Temp());
    WriteBytes(Temp() / "algo", "x");
    RecordFile f(dir);
    TMessageRecord buffer;
    f.Open();
    try {
        f.Compact(buffer);
        FAIL() << "the compaction went through";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::InTheWay) << e.what();
        EXPECT_EQ(e.Place(), ErrorPlace::TempFile) << e.what();
    }
    EXPECT_EQ(Bytes(Data()), file);
    EXPECT_TRUE(fs::is_directory(Temp()));
    EXPECT_FALSE(f.IsOpen());
}

// How a text is stored: a line break is CR LF in the file; CR LF, a lone
// CR and a lone LF from another program each read back as one break; a
// text cut to the record's 200 bytes never keeps half a break.
TEST(StoredText, LineBreaksAndTheRecordsLimit) {
    struct Case {
        std::string shown, stored;
    };
    for (const Case& c : {Case{"", ""}, Case{"a\nb", "a\r\nb"}, Case{"\n\n", "\r\n\r\n"}, Case{"sem quebra", "sem quebra"}}) {
        EXPECT_EQ(TextToStored(c.shown), c.stored);
        EXPECT_EQ(TextFromStored(c.stored), c.shown);
    }
    EXPECT_EQ(TextFromStored("a\rb\nc\r\nd"), "a\nb\nc\nd");
    EXPECT_EQ(TextFromStored("fim\r"), "fim\n");

    const std::string full(200, 'x');
    EXPECT_EQ(FitText(full), full);
    EXPECT_EQ(FitText(full + "y"), full);
    const std::string breakAcross = std::string(199, 'x') + "\r\n";
    EXPECT_EQ(FitText(breakAcross), std::string(199, 'x'));
    const std::string breakInside = std::string(198, 'x') + "\r\nz";
    EXPECT_EQ(FitText(breakInside), std::string(198, 'x') + "\r\n");
}

// One operation opens the file and the folder's lock and lets both go when
// it ends, also through an exception; where the file can be neither opened
// nor created the caller is told and the steps then fail.
TEST_F(StoreSteps, AnOperationClosesWhateverHappens) {
    RecordFile f(dir);
    int told = 0;
    const auto cannotOpen = [&](const IoError&) { ++told; };
    {
        FileOperation op(f, cannotOpen);
        EXPECT_TRUE(f.IsOpen());
        f.WriteAt(0, Record("a", "1"));
        op.Close();
    }
    EXPECT_FALSE(f.IsOpen());
    try {
        FileOperation op(f, cannotOpen);
        f.ReadAt(5, *std::make_unique<TMessageRecord>());
        FAIL() << "read past the end";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Damaged);
    }
    EXPECT_FALSE(f.IsOpen());
    // The lock went with it: another handle gets in at once.
    RecordFile g(dir);
    g.Open();
    EXPECT_EQ(g.Count(), 1);
    g.Close();
    EXPECT_EQ(told, 0);

    fs::remove(Data());
    fs::create_directory(Data());
    {
        FileOperation op(f, cannotOpen);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_THROW(f.Count(), IoError);
    }
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace velumar::core::test
