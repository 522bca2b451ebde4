// A simulated disk behind the store's seam (store.h), linked into a test in
// place of store_posix.cpp, for the crash tests: it keeps what is on the
// disk for good (the durable image) apart from what the program has done
// since its last flushes (the pending operations), and from that it can
// build every image of the disk a power cut may leave (crash_states.h).
//
// Folders are known by their paths ("/home", "/shared"); a folder holds
// plain files and symbolic links, nothing else. The simulated disk never
// fills up and every permission is granted: the crash tests are about what
// survives, the other tests about what fails.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velumar::core::store_sim {

// What stands under a name: a plain file (by its inode) or a link (to an
// absolute path).
struct Entry {
    bool link = false;
    int inode = -1;
    std::string target;
    bool operator==(const Entry&) const = default;
};

// One image of the disk: every folder's names, and every file's bytes.
struct Image {
    std::map<std::string, std::map<std::string, Entry>> folders;
    std::map<int, std::string> inodes;

    // A plain file's bytes by path; nullptr where no plain file stands.
    const std::string* FileAt(const std::string& folder, const std::string& name) const;
    void PutFile(const std::string& folder, const std::string& name, const std::string& bytes);
    // Every folder's names with what stands there (a file's bytes, a link's
    // target), in the order of the paths and the names: equal images give
    // equal texts, and only they.
    std::string Canonical() const;
};

// One step the program made that the disk may not have yet, in the order
// the program made them.
struct Op {
    enum Kind { Write, Create, Remove, Rename } kind = Write;
    // Write: the file,
    int inode = -1;
    std::int64_t offset = 0;      // where,
    std::string bytes;            // what,
    std::int64_t sizeBefore = 0;  // and the file's size when it was made.
    // Create, Remove, Rename: the folder and the names.
    std::string folder;
    std::string name;
    std::string to;  // Rename
    Entry entry;     // Create

    bool IsNameChange() const { return kind == Create || kind == Remove || kind == Rename; }
};

void Apply(Image& image, const Op& op);

// The disk's state at one moment: what it holds for good, and the steps
// made since that it may or may not hold.
struct Disk {
    Image durable;
    std::vector<Op> pending;
};

// What a flush makes durable; see crash_states.h for the two models.
enum class Model { StrictPosix, Ext4Ordered };
const char* ModelName(Model model);

// The one simulated disk of the process. Every call of the seam acts on it.
class Sim {
public:
    static Sim& Get();

    // A disk holding `image` for good, nothing pending, no open handle.
    void Reset(const Image& image, Model model);

    const Disk& DiskNow() const { return disk_; }
    // What the program sees: the durable image with every pending step.
    const Image& Visible() const { return visible_; }
    Model CurrentModel() const { return model_; }

    // Called after every call of the seam that changed the disk's state
    // (a step made, a flush done), with the call's step name.
    std::function<void(const std::string& step)> afterChange;

    // ---- for the seam
    struct Open {
        bool folder = false;
        std::string path;  // the folder's path
        int inode = -1;    // a file
    };
    std::intptr_t NewHandle(Open open);
    const Open* Find(std::intptr_t native) const;
    void Drop(std::intptr_t native);

    int NewInode();
    void Make(Op op, const std::string& step);  // applied to the visible image, pending
    void SyncFile(int inode, const std::string& step);
    void SyncFolder(const std::string& folder, const std::string& step);

private:
    Disk disk_;
    Image visible_;
    Model model_ = Model::StrictPosix;
    std::map<std::intptr_t, Open> open_;
    std::intptr_t nextHandle_ = 100;
    int nextInode_ = 1;
};

}  // namespace velumar::core::store_sim
