// The store's seam on the simulated disk of store_sim.h: the same calls as
// store_posix.cpp, with the same answers for what the crash tests do (open,
// create, replace, rename, remove, read, write, flush, follow a link).
#include "store_sim.h"

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/store.h"

namespace velumar::core::store_sim {

// A link gives nullptr and is not followed. The pointer leads into this image's own map, so it
// lasts only while that inode stays in the image.
const std::string* Image::FileAt(const std::string& folder, const std::string& name) const {
    auto f = folders.find(folder);
    if (f == folders.end()) return nullptr;
    auto e = f->second.find(name);
    if (e == f->second.end() || e->second.link) return nullptr;
    auto i = inodes.find(e->second.inode);
    return i == inodes.end() ? nullptr : &i->second;
}

// Takes the lowest free number from 1, so with inodes 1 and 2 in use the file gets 3. Putting a
// file under a taken name swaps the entry; the old inode's bytes stay in the map.
void Image::PutFile(const std::string& folder, const std::string& name, const std::string& bytes) {
    int inode = 1;
    while (inodes.count(inode)) ++inode;
    inodes[inode] = bytes;
    folders[folder][name] = Entry{false, inode, {}};
}

std::string Image::Canonical() const {
    std::ostringstream out;
    for (const auto& [path, entries] : folders) {
        out << path << "/\n";
        // Inode numbers are left out, so two images that differ only in numbering give the same
        // text. The byte count before the contents keeps a file holding line breaks from passing
        // for further entries.
        for (const auto& [name, entry] : entries) {
            if (entry.link) {
                out << "  " << name << " -> " << entry.target << "\n";
            } else {
                auto i = inodes.find(entry.inode);
                if (i == inodes.end())
                    out << "  " << name << " = ?\n";
                else
                    out << "  " << name << " = " << i->second.size() << ":" << i->second << "\n";
            }
        }
    }
    return out.str();
}

void Apply(Image& image, const Op& op) {
    switch (op.kind) {
    case Op::Write: {
        std::string& bytes = image.inodes[op.inode];
        const auto end = static_cast<std::size_t>(op.offset) + op.bytes.size();
        // Growing first keeps replace within the string, which would throw for an offset past the
        // end. Writing "xy" at 5 into "abc" makes end 7: the file grows to seven bytes, zeros fill
        // 3 and 4, and "xy" lands on 5 and 6.
        if (bytes.size() < end) bytes.resize(end, '\0');
        bytes.replace(static_cast<std::size_t>(op.offset), op.bytes.size(), op.bytes);
        break;
    }
    case Op::Create:
        image.folders[op.folder][op.name] = op.entry;
        // emplace leaves bytes that are already there alone. Under StrictPosix a file's data can
        // be flushed while its Create is still pending; applying the Create later must not empty
        // the file.
        if (!op.entry.link) image.inodes.emplace(op.entry.inode, std::string());
        break;
    case Op::Remove:
        // Only the name goes. The inode keeps its bytes, so a handle opened earlier can still read
        // and write them.
        image.folders[op.folder].erase(op.name);
        break;
    case Op::Rename: {
        auto& entries = image.folders[op.folder];
        auto from = entries.find(op.name);
        if (from == entries.end()) throw std::logic_error("rename of a name that is not there: " + op.name);
        // Copied because the erase ends the iterator's life. Erasing before inserting also lets a
        // rename onto the same name keep its entry, and an entry already under the new name is
        // overwritten.
        const Entry moved = from->second;
        entries.erase(from);
        entries[op.to] = moved;
        break;
    }
    }
}

const char* ModelName(Model model) {
    return model == Model::StrictPosix ? "strict POSIX" : "ext4 data=ordered";
}

Sim& Sim::Get() {
    static Sim sim;
    return sim;
}

// nextHandle_ and afterChange are not reset. Since handle numbers go on counting, a handle left
// from before the reset is unknown to Find and cannot hit a newer one.
void Sim::Reset(const Image& image, Model model) {
    disk_.durable = image;
    disk_.pending.clear();
    visible_ = image;
    model_ = model;
    open_.clear();
    nextInode_ = 1;
    // Starts above the highest inode in the image: with 1 and 4 present the next is 5, though 2
    // and 3 are free.
    for (const auto& [inode, bytes] : image.inodes) nextInode_ = std::max(nextInode_, inode + 1);
}

std::intptr_t Sim::NewHandle(Open open) {
    const std::intptr_t native = nextHandle_++;
    open_[native] = std::move(open);
    return native;
}

const Sim::Open* Sim::Find(std::intptr_t native) const {
    auto it = open_.find(native);
    return it == open_.end() ? nullptr : &it->second;
}

void Sim::Drop(std::intptr_t native) { open_.erase(native); }

// Numbers are not reused before the next Reset, so a pending write to a removed file cannot land
// in a newer one.
int Sim::NewInode() {
    const int inode = nextInode_++;
    // A new file's (empty) contents need no flush; only its name does.
    disk_.durable.inodes[inode] = std::string();
    visible_.inodes[inode] = std::string();
    return inode;
}

// Apply comes first because the move empties op, and because a rename that throws then leaves
// nothing pending. The callback runs last and sees the visible image and the pending list in step.
void Sim::Make(Op op, const std::string& step) {
    Apply(visible_, op);
    disk_.pending.push_back(std::move(op));
    if (afterChange) afterChange(step);
}

// Moves the pending steps that `flushed` picks to the durable image, in
// their order. The picked steps never depend on one left behind: a file's
// data steps go together, and so do a folder's name changes.
template <class Pick>
void Flush(Disk& disk, Pick flushed) {
    // Steps left behind keep their order too, so a later flush can still apply them one after
    // another.
    std::vector<Op> left;
    for (Op& op : disk.pending) {
        if (flushed(op))
            Apply(disk.durable, op);
        else
            left.push_back(std::move(op));
    }
    disk.pending = std::move(left);
}

// Under StrictPosix the file's name changes stay pending: after create, write and sync the durable
// image holds the bytes but no name for them until SyncFolder. Writes to other files stay pending
// under both models.
void Sim::SyncFile(int inode, const std::string& step) {
    const bool journal = model_ == Model::Ext4Ordered;
    // ext4 commits its journal on fsync: every name change made so far
    // comes with the file's data.
    Flush(disk_, [&](const Op& op) { return (!op.IsNameChange() && op.inode == inode) || (journal && op.IsNameChange()); });
    if (afterChange) afterChange(step);
}

// Writes are not flushed here under either model, so a name can be durable while its file's data
// is still pending.
void Sim::SyncFolder(const std::string& folder, const std::string& step) {
    const bool journal = model_ == Model::Ext4Ordered;
    Flush(disk_, [&](const Op& op) { return op.IsNameChange() && (journal || op.folder == folder); });
    if (afterChange) afterChange(step);
}

}  // namespace velumar::core::store_sim

// ---------------------------------------------------------------------------
// The seam

namespace velumar::core {

ErrorKind KindOfErrorNumber(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return ErrorKind::DiskFull;
    case EACCES:
        return ErrorKind::NotWritable;
    case EWOULDBLOCK:
        return ErrorKind::HeldByOtherCopy;
    case EISDIR:
    case EEXIST:
        return ErrorKind::InTheWay;
    case ENOENT:
        return ErrorKind::Missing;
    default:
        return ErrorKind::Other;
    }
}

std::string ErrorNumberText(int errorNumber) { return std::generic_category().message(errorNumber); }

// Files here are strings in memory, so the process needs no setup.
void PrepareProcessForFileLimits() {}

}  // namespace velumar::core

namespace velumar::core::store {

using SimEntry = store_sim::Entry;
using store_sim::Op;
using store_sim::Sim;

namespace {

[[noreturn]] void Fail(Step step, int error) { throw IoError(step, error); }

// The seam's calls run this before they touch the disk, so an injected fault leaves the state as
// it was; Handle::Close is the exception.
void Check(Step step) {
    if (int e = store::testing::Injected(step.name)) Fail(step, e);
}

// An unknown handle, and a file handle where a folder is wanted or the reverse, all fail with
// EBADF.
const Sim::Open& Opened(const Handle& handle, bool folder, Step step) {
    const Sim::Open* open = Sim::Get().Find(handle.Native());
    if (!open || open->folder != folder) Fail(step, EBADF);
    return *open;
}

const std::string& PathOf(const Folder& folder, Step step) {
    return Opened(folder.handle, true, step).path;
}

// A folder that does not exist reads as an empty one. The empty map is static so that the returned
// reference stays valid.
const std::map<std::string, SimEntry>& EntriesOf(const std::string& path) {
    static const std::map<std::string, SimEntry> none;
    const auto& folders = Sim::Get().Visible().folders;
    auto it = folders.find(path);
    return it == folders.end() ? none : it->second;
}

const SimEntry* EntryAt(const std::string& folder, const std::string& name) {
    const auto& entries = EntriesOf(folder);
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : &it->second;
}

// Where a path leads after every link: a folder and a name there, or false
// when the chain ends nowhere.
bool Resolve(std::string folder, std::string name, std::string& outFolder, std::string& outName) {
    // The bound ends links that form a circle. A chain of 39 links still reaches its file on the
    // last pass; one of 40 gives false.
    for (int hops = 0; hops < 40; ++hops) {
        const SimEntry* entry = EntryAt(folder, name);
        if (!entry) return false;
        if (!entry->link) {
            outFolder = folder;
            outName = name;
            return true;
        }
        // The target is split into the map's keys: "/shared/m.dat" gives folder "/shared" and name
        // "m.dat". It must be absolute, as nothing joins it to the link's own folder.
        const std::filesystem::path target(entry->target);
        folder = target.parent_path().generic_string();
        name = target.filename().generic_string();
    }
    return false;
}

int InodeOf(const Handle& file, Step step) { return Opened(file, false, step).inode; }

const std::string& BytesOf(int inode) { return Sim::Get().Visible().inodes.at(inode); }

}  // namespace

void Handle::Close(Step step) {
    const std::intptr_t native = Release();
    if (native == Closed) return;
    // The handle leaves the table before the fault check, so a close that throws still leaves it
    // closed.
    Sim::Get().Drop(native);
    Check(step);
}

void Handle::CloseQuietly() noexcept {
    const std::intptr_t native = Release();
    if (native != Closed) Sim::Get().Drop(native);
}

Folder OpenFolder(const std::filesystem::path& folder, Step step) {
    Check(step);
    // Folders are found by exact text. Normalising turns "/home/./a" into "/home/a" but keeps a
    // trailing slash, so "/home/" does not match "/home".
    const std::string path = folder.lexically_normal().generic_string();
    if (!Sim::Get().Visible().folders.count(path)) Fail(step, ENOENT);
    Folder out;
    out.handle = Handle(Sim::Get().NewHandle({true, path, -1}));
    out.lockable = true;
    return out;
}

bool TryLockFolder(const Folder& folder, Step step) {
    Check(step);
    // Called only for its check: it throws EBADF unless the folder is open.
    PathOf(folder, step);
    return true;  // one program on the simulated disk
}

void SyncFolder(const Folder& folder, Step step) {
    Check(step);
    Sim::Get().SyncFolder(PathOf(folder, step), std::string(step.name));
}

Entry Look(const Folder& folder, const char* name, Step step) {
    Check(step);
    const SimEntry* entry = EntryAt(PathOf(folder, step), name);
    if (!entry) return store::Entry::Missing;
    return entry->link ? store::Entry::Link : store::Entry::PlainFile;
}

// A missing name, a link to nowhere and a circle of links all give false, with out unchanged. The
// handle holds the inode, so it stays on the same file after a rename or removal.
bool OpenFile(const Folder& folder, const char* name, Handle& out, Step step) {
    Check(step);
    std::string where, called;
    if (!Resolve(PathOf(folder, step), name, where, called)) return false;
    out = Handle(Sim::Get().NewHandle({false, {}, EntryAt(where, called)->inode}));
    return true;
}

bool CreateFile(const Folder& folder, const char* name, Handle& out, Step step) {
    Check(step);
    const std::string& path = PathOf(folder, step);
    // A link counts as taken even when it leads nowhere, so nothing is created through it.
    if (EntryAt(path, name)) return false;
    Sim& sim = Sim::Get();
    const int inode = sim.NewInode();
    out = Handle(sim.NewHandle({false, {}, inode}));
    Op op;
    op.kind = Op::Create;
    op.folder = path;
    op.name = name;
    op.entry = SimEntry{false, inode, {}};
    sim.Make(std::move(op), std::string(step.name));
    return true;
}

Handle CreateReplacement(const Folder& folder, const char* name, const Handle& like, Step step) {
    // The name in the steps, so that the fault seam and the errors tell
    // the replacements of different files apart.
    const std::string removeStep = "remove " + std::string(name);
    Check(OnDataFile("read VL32.DAT"));
    InodeOf(like, OnDataFile("read VL32.DAT"));
    Remove(folder, name, OnTempFile(removeStep));
    Handle made;
    if (!CreateFile(folder, name, made, step)) Fail(step, EEXIST);
    return made;
}

bool Remove(const Folder& folder, const char* name, Step step) {
    Check(step);
    const std::string& path = PathOf(folder, step);
    if (!EntryAt(path, name)) return false;
    Op op;
    op.kind = Op::Remove;
    op.folder = path;
    op.name = name;
    Sim::Get().Make(std::move(op), std::string(step.name));
    return true;
}

void Rename(const Folder& folder, const char* from, const char* to, Step step) {
    Check(step);
    const std::string& path = PathOf(folder, step);
    // Checked here so that the caller gets an IoError; Apply would throw a logic_error.
    if (!EntryAt(path, from)) Fail(step, ENOENT);
    Op op;
    op.kind = Op::Rename;
    op.folder = path;
    op.name = from;
    op.to = to;
    Sim::Get().Make(std::move(op), std::string(step.name));
}

Target FollowLink(const std::filesystem::path& link, Step step) {
    Check(step);
    std::string where, called;
    if (!Resolve(link.parent_path().lexically_normal().generic_string(), link.filename().generic_string(), where, called))
        Fail(step, ENOENT);
    Target out;
    out.name = called;
    // Opening the target's folder is a step of its own, so a fault there carries this step's name
    // and not the caller's.
    out.folder = OpenFolder(where, OnDataFile("open the folder of VL32.DAT"));
    return out;
}

std::int64_t Size(const Handle& file, Step step) {
    Check(step);
    return static_cast<std::int64_t>(BytesOf(InodeOf(file, step)).size());
}

void ReadExactly(const Handle& file, void* data, std::size_t size, std::int64_t offset, Step step) {
    Check(step);
    const std::string& bytes = BytesOf(InodeOf(file, step));
    // The sign is tested first because the cast would wrap: offset -1 with size 228 adds up to 227
    // and would pass. In a file of 500 bytes, 228 at 456 would end at 684, so it throws and data
    // stays untouched.
    if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes.size())
        throw ShortReadError({std::string(step.name) + " (the file ends inside a record)", step.place});
    bytes.copy(static_cast<char*>(data), size, static_cast<std::size_t>(offset));
}

void WriteAll(const Handle& file, const void* data, std::size_t size, std::int64_t offset, Step step) {
    Check(step);
    const int inode = InodeOf(file, step);
    Op op;
    op.kind = Op::Write;
    op.inode = inode;
    op.offset = offset;
    op.bytes.assign(static_cast<const char*>(data), size);
    // Must be read before Make, which grows the visible file. Appending a 228-byte record to two
    // others gives offset 456 and sizeBefore 456.
    op.sizeBefore = static_cast<std::int64_t>(BytesOf(inode).size());
    Sim::Get().Make(std::move(op), std::string(step.name));
}

void Sync(const Handle& file, Step step) {
    Check(step);
    Sim::Get().SyncFile(InodeOf(file, step), std::string(step.name));
}

IoError NotOpenError(Step step) { return IoError(step, EBADF); }
IoError MissingError(Step step) { return IoError(step, ENOENT); }
// The kind is passed explicitly because KindOfErrorNumber has no case for EIO and would give
// Other.
IoError ShortReadError(Step step) { return IoError(step, EIO, ErrorKind::Damaged); }
IoError BadArgumentError(Step step) { return IoError(step, EINVAL); }
IoError BusyError(Step step) { return IoError(step, EWOULDBLOCK); }

}  // namespace velumar::core::store
