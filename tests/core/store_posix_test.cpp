// The message file under faults only POSIX systems can stage: folders and
// files that permission bits make read-only (binding root too, in a child
// that gives it up), a full disk as a file-size limit, a process killed in
// the middle of a compaction, and two copies of the program as forked
// processes. Whatever happens, the data file keeps every record. The faults
// every system shares are in store_fault_test.cpp.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "store_test_util.h"

namespace velumar::core::test {
namespace {

using StoreFaults = StoreFolder;
using StoreCrash = StoreFolder;
using StoreTwoProcesses = StoreFolder;
using StoreCompact = StoreFolder;

// Runs body in a forked child and returns what it returned; an IoError
// escaping it gives its error number, another exception 250, a signal
// 1000 + its number.
int InChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 250;
        try {
            code = body();
        } catch (const IoError& e) {
            code = e.ErrorNumber();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// In a child: become an ordinary user, so that permission bits count also
// when the tests run as root. False where that is not possible.
bool DropRoot() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

constexpr int ChildCannotDropRoot = 240;

// ---------------------------------------------------------------------------
// Places that cannot be written. Permission bits do not stop root, so each
// case runs in a child that has become an ordinary user.

TEST_F(StoreFaults, ReadOnlyFolderOrFileLosesNothing) {
    const std::string file = Raw("a", "1") + Raw("b", "2", 1) + Raw("c", "3");
    enum class Act { Open, Compact, Save };
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;  // 0: no data file
        Act act;
        int error;
        std::string after;  // the data file's bytes afterwards
    };
    const Case cases[] = {
        {"read-only folder, no data file", 0555, 0, Act::Open, EACCES, ""},
        {"read-only data file", 0777, 0444, Act::Open, EACCES, file},
        {"read-only folder, compaction", 0555, 0666, Act::Compact, EACCES, file},
        // A save is a new copy of the file too: where none can be made, the
        // file stays as it was, never half rewritten in place.
        {"read-only folder, save", 0555, 0666, Act::Save, EACCES, file},
        // Not a fault: a folder that may be written but not listed cannot
        // be locked, and the work is done all the same.
        {"folder that cannot be listed", 0333, 0666, Act::Compact, 0, LiveOf(file)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir, fs::perms(0755));
        fs::remove(Data());
        if (c.fileMode != 0) {
            WriteBytes(Data(), file);
            ASSERT_EQ(::chmod(Data().c_str(), c.fileMode), 0);
        }
        ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
        const int result = InChild([&] {
            if (!DropRoot()) return ChildCannotDropRoot;
            RecordFile f(dir);
            TMessageRecord buffer;
            f.Open();
            if (c.act == Act::Compact) f.Compact(buffer);
            if (c.act == Act::Save) f.WriteAt(0, Record("a", "1, corrigida"));
            return 0;
        });
        ASSERT_NE(result, ChildCannotDropRoot);
        EXPECT_EQ(result, c.error);
        if (c.fileMode != 0) {
            EXPECT_EQ(Bytes(Data()), c.after);
        } else {
            EXPECT_FALSE(fs::exists(Data()));
        }
        EXPECT_FALSE(fs::exists(Temp()));
    }
}

// A full disk: the child may not make any file longer than a limit.
TEST_F(StoreFaults, FullDiskLosesNothing) {
    const std::string file = MakeRecords(40, 10);
    struct Case {
        const char* name;
        rlim_t limit;
        bool compact;
    };
    const Case cases[] = {
        {"append cut inside the record", file.size() + 100, false},
        {"append with no room at all", file.size(), false},
        {"compaction", 4000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Data(), file);
        const int result = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 241;
            RecordFile f(dir);
            TMessageRecord buffer;
            f.Open();
            if (c.compact) {
                f.Compact(buffer);
            } else {
                f.WriteAt(f.Count(), Record("novo", "n\xE3o cabe"));
            }
            return 0;
        });
        EXPECT_EQ(result, EFBIG);
        EXPECT_EQ(Bytes(Data()), file);  // not even a partial record added
        EXPECT_FALSE(fs::exists(Temp()));
    }
}

// A compaction's new copy keeps the old file's permission bits, whatever
// the umask.
TEST_F(StoreCompact, KeepsThePermissionBits) {
    const mode_t oldMask = ::umask(077);
    for (mode_t mode : {0600, 0640, 0664, 0604, 0444}) {
        SCOPED_TRACE(mode);
        fs::remove(Data());
        WriteBytes(Data(), Raw("a", "1", 1) + Raw("b", "2"));
        ASSERT_EQ(::chmod(Data().c_str(), mode), 0);
        RecordFile f(dir);
        TMessageRecord buffer;
        if (mode == 0444 && ::geteuid() != 0) continue;  // would not open: another test's case
        f.Open();
        f.Compact(buffer);
        struct stat st {};
        ASSERT_EQ(::stat(Data().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(Bytes(Data()), Raw("b", "2"));
    }
    ::umask(oldMask);
}

// ---------------------------------------------------------------------------
// A crash in the middle: every moment leaves either the old file or the
// compacted one under the data file's name, never less.

void ExpectWholeAfterCrash(const fs::path& dir, const std::string& file, int result) {
    const std::string now = Bytes(dir / DataFileName);
    EXPECT_TRUE(now == file || now == LiveOf(file))
        << "child ended with " << result << "; data file has " << now.size() << " bytes";
    // And a later run finishes the job.
    RecordFile f(dir);
    TMessageRecord buffer;
    f.Open();
    f.Compact(buffer);
    EXPECT_EQ(Bytes(dir / DataFileName), LiveOf(file));
    EXPECT_FALSE(fs::exists(dir / TempFileName));
}

TEST_F(StoreCrash, KilledBeforeEachStepOfTheCompaction) {
    const std::string file = MakeRecords(3000, 7);
    for (int stop = 1;; ++stop) {
        SCOPED_TRACE(stop);
        WriteBytes(Data(), file);
        const int result = InChild([&] {
            int calls = 0;
            store::testing::SetFaultHook([&](std::string_view) {
                if (++calls == stop) ::raise(SIGKILL);
                return 0;
            });
            RecordFile f(dir);
            TMessageRecord buffer;
            f.Open();
            f.Compact(buffer);
            return 0;
        });
        ASSERT_TRUE(result == 0 || result == 1000 + SIGKILL) << result;
        ExpectWholeAfterCrash(dir, file, result);
        if (result == 0) break;  // ran to the end without reaching `stop`
        ASSERT_LT(stop, 200) << "the compaction never ended";
    }
}

TEST_F(StoreCrash, KilledAtManyMomentsOfALargeCompaction) {
    const std::string file = MakeRecords(20000, 5);  // 4.5 MB
    const auto compactInChild = [&] {
        RecordFile f(dir);
        TMessageRecord buffer;
        f.Open();
        f.Compact(buffer);
        return 0;
    };
    // How long one whole run takes here, to spread the kills over it.
    WriteBytes(Data(), file);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(InChild(compactInChild), 0);
    const auto whole = std::chrono::steady_clock::now() - start;

    constexpr int Moments = 30;
    for (int i = 0; i < Moments; ++i) {
        SCOPED_TRACE(i);
        WriteBytes(Data(), file);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                compactInChild();
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(whole * i / (Moments - 6));  // the last ones come too late
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
        ExpectWholeAfterCrash(dir, file, status);
    }
}

// ---------------------------------------------------------------------------
// Two copies of the program in one folder, each a process of its own.

TEST_F(StoreTwoProcesses, AnOperationWaitsForTheOtherCopysOperation) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        RecordFile f(dir);
        f.Open();
        char go = 1;
        if (::write(ready[1], &go, 1) != 1) ::_exit(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        f.WriteAt(f.Count(), Record("do outro", "primeiro"));
        f.Close();
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    RecordFile f(dir);
    f.Open();  // waits until the other copy has closed
    EXPECT_EQ(f.Count(), 1);
    f.WriteAt(f.Count(), Record("deste", "segundo"));
    f.Close();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Bytes(Data()), Raw("do outro", "primeiro") + Raw("deste", "segundo"));
}

TEST_F(StoreTwoProcesses, AppendingAndCompactingInTurnLosesNothing) {
    constexpr int Rounds = 120;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        if (children[who] == 0) {
            ::close(start[1]);
            char go;
            if (::read(start[0], &go, 1) != 0) ::_exit(3);  // both start together
            try {
                const std::string tag = who == 0 ? "A" : "B";
                TMessageRecord buffer;
                for (int r = 0; r < Rounds; ++r) {
                    RecordFile f(dir);
                    f.Open();
                    f.WriteAt(f.Count(), Record(tag + std::to_string(r), "vivo"));
                    f.Close();
                    if (r % 3 == who) {
                        // A record of ours deleted, then compacted away.
                        f.Open();
                        f.WriteAt(f.Count(), Record(tag + "-apagado", "", 1));
                        f.Close();
                        f.Open();
                        f.Compact(buffer);
                    }
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
    }
    ::close(start[0]);
    ::close(start[1]);  // go
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    RecordFile f(dir);
    TMessageRecord buffer;
    f.Open();
    f.Compact(buffer);
    f.Open();
    std::vector<std::string> seen[2];
    for (std::int64_t i = 0; i < f.Count(); ++i) {
        f.ReadAt(i, buffer);
        const std::string subject = buffer.SubjectString();
        ASSERT_FALSE(buffer.IsDeleted()) << subject;
        ASSERT_TRUE(subject[0] == 'A' || subject[0] == 'B') << subject;
        seen[subject[0] == 'B'].push_back(subject.substr(1));
    }
    f.Close();
    for (int who = 0; who < 2; ++who) {
        SCOPED_TRACE(who);
        ASSERT_EQ(seen[who].size(), std::size_t(Rounds));
        for (int r = 0; r < Rounds; ++r) EXPECT_EQ(seen[who][r], std::to_string(r));
    }
}

// ---------------------------------------------------------------------------
// A file-size limit (quotas, sandboxes, `ulimit -f`): past it a write must
// fail like a full disk, not kill the program with half a record written.

TEST_F(StoreFaults, AFileSizeLimitFailsLikeAFullDisk) {
    const auto limited = [this](bool prepared, const std::function<int()>& body) {
        return InChild([&] {
            if (prepared) PrepareProcessForFileLimits();
            const rlimit limit{3 * RecordSize + 100, 3 * RecordSize + 100};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 241;
            return body();
        });
    };
    const auto appendFour = [this] {
        RecordFile f(dir);
        f.Open();
        for (int i = 0; i < 4; ++i) {
            try {
                f.WriteAt(f.Count(), Record("r" + std::to_string(i), "texto"));
            } catch (const IoError& e) {
                return e.Kind() == ErrorKind::DiskFull ? 100 + i : 200;
            }
        }
        return 0;
    };
    // Unprepared, the limit kills the process in the middle of the new copy
    // that would hold the fourth record; the data file keeps the three.
    EXPECT_EQ(limited(false, appendFour), 1000 + SIGXFSZ);
    EXPECT_EQ(fs::file_size(Data()), 3 * RecordSize);
    fs::remove(Data());
    fs::remove(Temp());  // the copy it was writing

    // Prepared, the fourth record fails as on a full disk and the file keeps
    // the three.
    EXPECT_EQ(limited(true, appendFour), 103);
    EXPECT_EQ(fs::file_size(Data()), 3 * RecordSize);

    // A compaction that needs more than the limit changes nothing.
    const std::string four = Raw("a", "1") + Raw("b", "2", 1) + Raw("c", "3") + Raw("d", "4");
    WriteBytes(Data(), four);
    const rlimit small{2 * RecordSize, 2 * RecordSize};
    EXPECT_EQ(InChild([&] {
                  PrepareProcessForFileLimits();
                  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 241;
                  RecordFile f(dir);
                  TMessageRecord buffer;
                  f.Open();
                  try {
                      f.Compact(buffer);
                  } catch (const IoError& e) {
                      return e.Kind() == ErrorKind::DiskFull ? 0 : 201;
                  }
                  return 202;
              }),
              0);
    EXPECT_EQ(Bytes(Data()), four);
    EXPECT_FALSE(fs::exists(Temp()));
}

}  // namespace
}  // namespace velumar::core::test
