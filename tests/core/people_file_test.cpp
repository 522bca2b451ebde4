// DATAS.VCF on a real disk: read, replaced whole, never written over when
// it could not be read in full, a copy set aside, failures through the
// store's fault seam, and two copies of the program at once.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <thread>

#include "core/people_file.h"
#include "store_test_util.h"

namespace velumar::core::test {
namespace {

class PeopleFileTest : public StoreFolder {
protected:
    fs::path File() const { return dir / PeopleFileName; }
    fs::path TempPath() const { return dir / PeopleTempFileName; }
};

Person Named(const std::string& name, PartialDate birthday) {
    Person p;
    p.name = name;
    p.days.push_back({DayKind::Birthday, birthday, {}});
    return p;
}

const std::string PhoneCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Souza;Ana;;;\r\nFN:Ana Souza\r\nTEL;TYPE=CELL:+55 11 99999-0000\r\n"
    "BDAY:1985-03-17\r\nEND:VCARD\r\n";
const std::string BadCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:X\r\nBDAY:1985-02-30\r\nEND:VCARD\r\n";

TEST_F(PeopleFileTest, NoFileIsAnEmptyListThatMayBeWritten) {
    const PeopleFile none = LoadPeople(dir);
    EXPECT_FALSE(none.exists);
    EXPECT_TRUE(none.Writable());
    EXPECT_TRUE(none.read.people.empty());

    SavePeople(dir, {Named("Ana Beatriz", {1985, 3, 17})});
    const PeopleFile one = LoadPeople(dir);
    EXPECT_TRUE(one.exists);
    ASSERT_EQ(one.read.people.size(), 1u);
    EXPECT_EQ(one.read.people[0].name, "Ana Beatriz");
    EXPECT_TRUE(one.read.people[0].uid.starts_with("urn:uuid:"));
    EXPECT_TRUE(Bytes(File()).starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n"));
    EXPECT_FALSE(fs::exists(TempPath()));
}

TEST_F(PeopleFileTest, ASaveKeepsWhatItDoesNotUseAndALeftoverTempIsNeverWrittenThrough) {
    WriteBytes(File(), PhoneCard);
    // What stands under the temporary name is removed, not written into:
    // here a link to a file of the user's.
    WriteBytes(dir / "outro.txt", "do usuário");
    if (LinksCanBeMade(dir))
        fs::create_symlink(dir / "outro.txt", TempPath());
    else
        WriteBytes(TempPath(), "metade de uma c\xC3\xB3pia");
    PeopleFile file = LoadPeople(dir);
    file.read.people.push_back(Named("Bruno", {0, 5, 1}));
    SavePeople(dir, file.read.people);
    EXPECT_EQ(Bytes(dir / "outro.txt"), "do usuário");
    EXPECT_FALSE(fs::exists(fs::symlink_status(TempPath())));
    const std::string saved = Bytes(File());
    EXPECT_NE(saved.find("\r\nTEL;TYPE=CELL:+55 11 99999-0000\r\n"), std::string::npos);
    EXPECT_EQ(LoadPeople(dir).read.people.size(), 2u);
}

TEST_F(PeopleFileTest, ALinkStaysALink) {
    VELUMAR_NEEDS_LINKS(dir);
    fs::create_directory(dir / "sync");
    WriteBytes(dir / "sync" / "contatos.vcf", PhoneCard);
    fs::create_symlink(dir / "sync" / "contatos.vcf", File());
    SavePeople(dir, {Named("Bruno", {0, 5, 1})});
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_NE(Bytes(dir / "sync" / "contatos.vcf").find("FN:Bruno"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "sync" / PeopleTempFileName));
}

TEST_F(PeopleFileTest, AFileNotReadInFullStaysByteForByteUntilSetAside) {
    for (const std::string& bytes : {PhoneCard + BadCard + PhoneCard, std::string("Nome;Nascimento\r\nAna;17/03\r\n")}) {
        SCOPED_TRACE(bytes.substr(0, 20));
        WriteBytes(File(), bytes);
        const PeopleFile file = LoadPeople(dir);
        EXPECT_FALSE(file.Writable());
        try {
            SavePeople(dir, {Named("Bruno", {0, 5, 1})});
            ADD_FAILURE() << "saved over a file not read in full";
        } catch (const UnreadFileError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::Damaged);
            EXPECT_EQ(e.Lines(), file.read.unreadLines);
        }
        EXPECT_THROW(UpdatePeople(dir, [](std::vector<Person>&) { return true; }), UnreadFileError);
        EXPECT_EQ(Bytes(File()), bytes);
        EXPECT_FALSE(fs::exists(TempPath()));
    }
    EXPECT_EQ(LoadPeople(dir).read.unreadLines, std::vector<int>{});

    // Set aside, twice: never over the first copy.
    WriteBytes(File(), PhoneCard + BadCard);
    WriteBytes(dir / "DATAS-ANTIGO-2.VCF", "um arquivo do usuário");
    EXPECT_EQ(SetAside(dir), dir / "DATAS-ANTIGO.VCF");
    EXPECT_EQ(SetAside(dir), dir / "DATAS-ANTIGO-3.VCF");
    EXPECT_EQ(Bytes(dir / "DATAS-ANTIGO.VCF"), PhoneCard + BadCard);
    EXPECT_EQ(Bytes(dir / "DATAS-ANTIGO-3.VCF"), PhoneCard + BadCard);
    EXPECT_EQ(Bytes(dir / "DATAS-ANTIGO-2.VCF"), "um arquivo do usuário");

    // Then the cards that were read go on, when the user says so.
    const PeopleFile file = LoadPeople(dir);
    ASSERT_EQ(file.read.people.size(), 1u);
    SavePeople(dir, file.read.people, Unread::WriteOver);
    EXPECT_TRUE(LoadPeople(dir).Writable());
    EXPECT_EQ(LoadPeople(dir).read.people.at(0).name, "Ana Souza");
}

TEST_F(PeopleFileTest, AnAbsurdSizeIsRefusedAndNothingChanges) {
    WriteBytes(File(), PhoneCard);
    fs::resize_file(File(), static_cast<std::uintmax_t>(MaxPeopleFileBytes) + 1);
    try {
        LoadPeople(dir);
        ADD_FAILURE() << "read a file of 64 MiB and more";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::Damaged);
    }
    EXPECT_THROW(SavePeople(dir, {Named("Bruno", {0, 5, 1})}), IoError);
    EXPECT_EQ(fs::file_size(File()), static_cast<std::uintmax_t>(MaxPeopleFileBytes) + 1);
    EXPECT_FALSE(fs::exists(TempPath()));
}

TEST_F(PeopleFileTest, AFailedStepLeavesTheOldFileAndNoTemp) {
    // The system's own numbers (Windows has its own), and what a window
    // is told of them; an I/O error is only required to fail.
    struct Case {
        const char* step;
        int error;
        std::optional<ErrorKind> kind;
    } cases[] = {
        {"create DATAS.TMP", Sys(EROFS), ErrorKind::NotWritable},
        {"create DATAS.TMP", Sys(EACCES), ErrorKind::NotWritable},
        {"write DATAS.TMP", Sys(ENOSPC), ErrorKind::DiskFull},
        {"sync DATAS.TMP", Sys(EIO), std::nullopt},
        {"close DATAS.TMP", Sys(ENOSPC), ErrorKind::DiskFull},
        {"rename DATAS.TMP to DATAS.VCF", Sys(EACCES), ErrorKind::NotWritable},
        {"open DATAS.VCF", Sys(EACCES), ErrorKind::NotWritable},
        {"read DATAS.VCF", Sys(EIO), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        WriteBytes(File(), PhoneCard);
        store::testing::SetFaultHook([&](std::string_view step) { return step == c.step ? c.error : 0; });
        try {
            SavePeople(dir, {Named("Bruno", {0, 5, 1})});
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.error);
            if (c.kind) EXPECT_EQ(e.Kind(), *c.kind);
        }
        store::testing::SetFaultHook(nullptr);
        EXPECT_EQ(Bytes(File()), PhoneCard);
        EXPECT_FALSE(fs::exists(TempPath()));
    }
    // A set-aside copy that cannot be written is not left half made.
    store::testing::SetFaultHook([](std::string_view step) { return step == "write DATAS-ANTIGO.VCF" ? Sys(ENOSPC) : 0; });
    EXPECT_THROW(SetAside(dir), IoError);
    store::testing::SetFaultHook(nullptr);
    EXPECT_FALSE(fs::exists(dir / "DATAS-ANTIGO.VCF"));
}

TEST_F(PeopleFileTest, TwoCopiesChangingAtOnceLoseNothing) {
    // Each change is read, made and written in one turn of the folder's
    // lock, so neither copy writes over what the other just saved.
    constexpr int Each = 15;
    auto copy = [&](const std::string& who) {
        for (int i = 0; i < Each; ++i)
            UpdatePeople(dir, [&](std::vector<Person>& people) {
                people.push_back(Named(who + std::to_string(i), {0, 1 + i % 12, 1}));
                return true;
            });
    };
    std::thread a(copy, "A"), b(copy, "B");
    a.join();
    b.join();
    const PeopleFile file = LoadPeople(dir);
    EXPECT_TRUE(file.Writable());
    EXPECT_EQ(file.read.people.size(), 2u * Each);
    // Nothing to change: nothing written.
    const std::string before = Bytes(File());
    const PeopleFile same = UpdatePeople(dir, [](std::vector<Person>&) { return false; });
    EXPECT_EQ(same.read.people.size(), 2u * Each);
    EXPECT_EQ(Bytes(File()), before);
}

}  // namespace
}  // namespace velumar::core::test
