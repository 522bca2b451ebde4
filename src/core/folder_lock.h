// How two copies of the program in one folder take turns: the folder of the
// data file, opened and locked for the length of one operation. Plain C++,
// no Qt.
#pragma once

#include <filesystem>
#include <functional>

#include "core/store.h"

namespace velumar::core {

class FolderLock {
public:
    // How long Take() waits for another copy of the program to finish its
    // operation in the same folder.
    static constexpr int WaitMilliseconds = 10000;

    // Opens the folder and waits for its lock, with a growing pause between
    // tries. Waiting longer than WaitMilliseconds throws IoError of kind
    // HeldByOtherCopy; a folder that will not open throws as it fails. A
    // folder that can be used but not read cannot be locked: it is taken
    // unlocked, as a single copy of the program always could. `waiting`,
    // when given, is told once, before the first pause, that the lock is
    // held elsewhere.
    void Take(const std::filesystem::path& folder, const std::function<void()>& waiting = {});
    // Lets other copies in; nothing to do when not taken.
    void Release() noexcept;
    bool IsTaken() const { return folder_.handle.IsOpen(); }

    // The folder as it was opened, for the names in it.
    const store::Folder& Folder() const { return folder_; }

private:
    store::Folder folder_;
};

}  // namespace velumar::core
