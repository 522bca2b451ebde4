#include "core/folder_lock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace velumar::core {

// The lock is on the folder itself, not on "VL32.DAT": every save and
// compaction renames a new file over that name, so whoever waited on the
// old file would get a lock on a file nobody reads any more. The folder
// stays the same object all along, and locking it leaves no extra file
// behind in the user's folder (where the system can lock folders).
void FolderLock::Take(const std::filesystem::path& folder, const std::function<void()>& waiting) {
    store::Folder opened = store::OpenFolder(folder, OnFolder("open the folder"));
    if (opened.lockable) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(WaitMilliseconds);
        auto pause = std::chrono::microseconds(200);
        bool told = false;
        while (!store::TryLockFolder(opened, OnFolder("lock the folder"))) {
            if (Clock::now() >= deadline) throw store::BusyError(OnDataFile("wait for another copy of the program"));
            if (waiting && !told) {
                told = true;
                waiting();
            }
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
        }
    }
    folder_ = std::move(opened);
}

void FolderLock::Release() noexcept {
    // Closing the folder's handles drops the lock.
    folder_ = store::Folder();
}

}  // namespace velumar::core
