// DATAS.VCF on the disk: read whole, written whole by the same path as the
// message file (a new copy, flushed, renamed over the old, the folder
// flushed), every step through the store's seam.
#include "core/people_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "core/folder_lock.h"
#include "core/store.h"

namespace velumar::core {

namespace {

constexpr char SetAsideStem[] = "DATAS-ANTIGO";
// Names tried for a copy set aside before giving up.
constexpr int SetAsideTries = 1000;

IoError TooLarge(Step step) { return IoError(step, EFBIG, ErrorKind::Damaged); }

// The file's bytes, all of them, from an open handle.
std::string ReadAll(const store::Handle& file) {
    const std::int64_t size = store::Size(file, OnDataFile("read DATAS.VCF"));
    if (size > MaxPeopleFileBytes) throw TooLarge(OnDataFile("read DATAS.VCF"));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0) store::ReadExactly(file, bytes.data(), bytes.size(), 0, OnDataFile("read DATAS.VCF"));
    return bytes;
}

bool Blank(std::string_view bytes) {
    for (const char c : bytes)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

PeopleFile Interpret(const std::string& bytes) {
    PeopleFile file;
    file.exists = true;
    file.read = ReadVCards(bytes);
    file.foreign = !file.read.isVCard && !Blank(bytes);
    return file;
}

// Where the new copy is made and the name it takes: beside DATAS.VCF, or,
// where that is a link (to a synced folder, say), beside the link's target
// under the target's name, so that the link stays.
struct Destination {
    const store::Folder* folder = nullptr;
    std::string name = PeopleFileName;
    store::Target target;
    bool followed = false;

    Destination(const store::Folder& lockFolder, const std::filesystem::path& folderPath) : folder(&lockFolder) {
        if (store::Look(lockFolder, PeopleFileName, OnDataFile("look at DATAS.VCF")) != store::Entry::Link) return;
        target = store::FollowLink(folderPath / PeopleFileName, OnDataFile("follow the link DATAS.VCF"));
        folder = &target.folder;
        name = target.name;
        followed = true;
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    void Close() {
        if (followed) target.folder.handle.Close(OnDataFile("close the folder of DATAS.VCF"));
    }
};

// The new file's bytes under DATAS.TMP, flushed, renamed over the old one,
// the folder flushed. `old` (open, or closed where there is none) is
// closed before the rename.
void Replace(const Destination& to, store::Handle& old, const std::string& bytes) {
    const store::Folder& folder = *to.folder;
    store::Handle temp;
    if (old.IsOpen()) {
        temp = store::CreateReplacement(folder, PeopleTempFileName, old, OnTempFile("create DATAS.TMP"));
    } else {
        store::Remove(folder, PeopleTempFileName, OnTempFile("remove DATAS.TMP"));
        if (!store::CreateFile(folder, PeopleTempFileName, temp, OnTempFile("create DATAS.TMP")))
            throw IoError(OnTempFile("create DATAS.TMP"), EEXIST, ErrorKind::InTheWay);
    }
    bool renamed = false;
    try {
        if (!bytes.empty()) store::WriteAll(temp, bytes.data(), bytes.size(), 0, OnTempFile("write DATAS.TMP"));
        store::Sync(temp, OnTempFile("sync DATAS.TMP"));
        // As the message file: a folder we may write in but not read cannot
        // be flushed, and there the file is flushed again after the rename.
        const bool folderFlushes = folder.lockable;
        if (folderFlushes) temp.Close(OnTempFile("close DATAS.TMP"));
        if (old.IsOpen()) old.Close(OnDataFile("close DATAS.VCF"));
        store::Rename(folder, PeopleTempFileName, to.name.c_str(), OnTempFile("rename DATAS.TMP to DATAS.VCF"));
        renamed = true;
        if (folderFlushes) {
            store::SyncFolder(folder, OnFolder("sync the folder"));
        } else {
            store::Sync(temp, OnDataFile("sync DATAS.VCF"));
            temp.Close(OnDataFile("close DATAS.VCF"));
        }
    } catch (...) {
        temp.CloseQuietly();
        if (!renamed) {
            try {
                store::Remove(folder, PeopleTempFileName, OnTempFile("remove DATAS.TMP"));
            } catch (const IoError&) {
            }
        }
        throw;
    }
}

PeopleFile Transact(const std::filesystem::path& folder, const std::function<bool(std::vector<Person>&)>& change,
                    Unread unread) {
    FolderLock lock;
    lock.Take(folder);
    Destination to(lock.Folder(), folder);
    store::Handle old;
    PeopleFile now;
    if (store::OpenFile(*to.folder, to.name.c_str(), old, OnDataFile("open DATAS.VCF"))) {
        // A file that cannot be read at all (too large, cut short while
        // read) is never written over, whatever was granted for cards that
        // could not be read: its cards would all be gone.
        const std::string bytes = ReadAll(old);
        now = Interpret(bytes);
        if (!now.Writable() && unread == Unread::Refuse) throw UnreadFileError(now.read.unreadLines);
    }
    std::vector<Person> people = std::move(now.read.people);
    if (!change(people)) {
        now.read.people = std::move(people);
        return now;
    }
    // Every person has a UID on the disk; given here, it is the same in
    // what the caller gets back.
    for (Person& p : people)
        if (p.uid.empty()) p.uid = NewUid();
    const std::string bytes = WriteVCards(people);
    if (static_cast<std::int64_t>(bytes.size()) > MaxPeopleFileBytes) throw TooLarge(OnTempFile("write DATAS.TMP"));
    Replace(to, old, bytes);
    to.Close();

    PeopleFile written;
    written.exists = true;
    written.read.isVCard = !people.empty();
    written.read.cards = people.size();
    for (const Person& p : people)
        if (!p.days.empty()) ++written.read.withDates;
    written.read.people = std::move(people);
    return written;
}

}  // namespace

UnreadFileError::UnreadFileError(std::vector<int> lines)
    : IoError(OnDataFile("read DATAS.VCF in full"), EILSEQ, ErrorKind::Damaged), lines_(std::move(lines)) {}

PeopleFile LoadPeople(const std::filesystem::path& folder) {
    const store::Folder opened = store::OpenFolder(folder, OnFolder("open the folder"));
    store::Handle file;
    if (!store::OpenFile(opened, PeopleFileName, file, OnDataFile("open DATAS.VCF"))) return {};
    const std::string bytes = ReadAll(file);
    file.Close(OnDataFile("close DATAS.VCF"));
    return Interpret(bytes);
}

void SavePeople(const std::filesystem::path& folder, const std::vector<Person>& people, Unread unread) {
    Transact(
        folder,
        [&](std::vector<Person>& now) {
            now = people;
            return true;
        },
        unread);
}

PeopleFile UpdatePeople(const std::filesystem::path& folder, const std::function<bool(std::vector<Person>&)>& change,
                        Unread unread) {
    return Transact(folder, change, unread);
}

std::filesystem::path SetAside(const std::filesystem::path& folder) {
    FolderLock lock;
    lock.Take(folder);
    const store::Folder& at = lock.Folder();
    store::Handle from;
    if (!store::OpenFile(at, PeopleFileName, from, OnDataFile("open DATAS.VCF")))
        throw store::MissingError(OnDataFile("open DATAS.VCF"));
    std::string name;
    store::Handle copy;
    for (int n = 1;; ++n) {
        if (n > SetAsideTries) throw IoError(OnTempFile("create DATAS-ANTIGO.VCF"), EEXIST, ErrorKind::InTheWay);
        name = std::string(SetAsideStem) + (n == 1 ? "" : "-" + std::to_string(n)) + ".VCF";
        if (store::CreateFile(at, name.c_str(), copy, OnTempFile("create DATAS-ANTIGO.VCF"))) break;
    }
    try {
        const std::int64_t size = store::Size(from, OnDataFile("read DATAS.VCF"));
        constexpr std::int64_t Chunk = 1 << 20;
        std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(std::min(size, Chunk) + 1)]);
        for (std::int64_t done = 0; done < size;) {
            const auto n = static_cast<std::size_t>(std::min(size - done, Chunk));
            store::ReadExactly(from, buffer.get(), n, done, OnDataFile("read DATAS.VCF"));
            store::WriteAll(copy, buffer.get(), n, done, OnTempFile("write DATAS-ANTIGO.VCF"));
            done += static_cast<std::int64_t>(n);
        }
        store::Sync(copy, OnTempFile("sync DATAS-ANTIGO.VCF"));
        copy.Close(OnTempFile("close DATAS-ANTIGO.VCF"));
        if (at.lockable) store::SyncFolder(at, OnFolder("sync the folder"));
    } catch (...) {
        copy.CloseQuietly();
        try {
            store::Remove(at, name.c_str(), OnTempFile("remove DATAS-ANTIGO.VCF"));
        } catch (const IoError&) {
        }
        throw;
    }
    from.Close(OnDataFile("close DATAS.VCF"));
    return folder / name;
}

}  // namespace velumar::core
