// The message file under faults that every system can stage: any single
// failing step of the compaction, through the store's fault seam, and two
// handles in one process taking turns. Whatever happens, the data file keeps
// every record. Faults that need what only POSIX offers (permission bits
// that bind root, file-size limits, killed and forked processes) are in
// store_posix_test.cpp.

#include <chrono>
#include <thread>

#include "store_test_util.h"

namespace velumar::core::test {
namespace {

using StoreFaults = StoreFolder;
using StoreTwoProcesses = StoreFolder;

// Each step of the compaction failing in turn, through the file layer's seam.
TEST_F(StoreFaults, AnyFailingCompactionStepLeavesTheDataFileWhole) {
    const std::string file = MakeRecords(2500, 3);  // more than one chunk
    struct Case {
        const char* step;
        int error;
        bool compacted;  // the failure comes after the rename
    };
    const Case cases[] = {
        {"remove TEMP.DAT", Sys(EIO), false},
        {"create TEMP.DAT", Sys(ENOSPC), false},
        {"set the mode of TEMP.DAT", Sys(EPERM), false},
        {"read VL32.DAT", Sys(EIO), false},
        {"write TEMP.DAT", Sys(ENOSPC), false},
        {"sync TEMP.DAT", Sys(EIO), false},
        {"close TEMP.DAT", Sys(EDQUOT), false},
        {"close VL32.DAT", Sys(EIO), false},
        {"rename TEMP.DAT to VL32.DAT", Sys(EXDEV), false},
        {"sync the folder", Sys(EIO), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        WriteBytes(Data(), file);
        RecordFile f(dir);
        TMessageRecord buffer;
        f.Open();
        store::testing::SetFaultHook([&](std::string_view step) { return step == c.step ? c.error : 0; });
        try {
            f.Compact(buffer);
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.ErrorNumber(), c.error);
        }
        store::testing::SetFaultHook(nullptr);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(Bytes(Data()), c.compacted ? LiveOf(file) : file);
        EXPECT_FALSE(fs::exists(Temp()));

        // The lock was let go, and the next compaction does the work.
        RecordFile g(dir);
        g.Open();
        g.Compact(buffer);
        EXPECT_EQ(Bytes(Data()), LiveOf(file));
    }
}

// ---------------------------------------------------------------------------
// Two copies of the program in one folder, here as two handles in one
// process (as two processes in store_posix_test.cpp): the second waits for
// the first to finish its operation.

TEST_F(StoreTwoProcesses, OneHandleWaitsForTheOtherHandlesOperation) {
    RecordFile first(dir);
    first.Open();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.WriteAt(first.Count(), Record("do outro", "primeiro"));
        first.Close();
    });
    RecordFile f(dir);
    f.Open();  // waits until the other handle has closed
    EXPECT_EQ(f.Count(), 1);
    f.WriteAt(f.Count(), Record("deste", "segundo"));
    f.Close();
    other.join();
    EXPECT_EQ(Bytes(Data()), Raw("do outro", "primeiro") + Raw("deste", "segundo"));
}

// How the message window uses Locate() when another copy has changed the
// file (also in another process) is in message_session_test.cpp.

}  // namespace
}  // namespace velumar::core::test
