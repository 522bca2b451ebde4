// What the fuzz targets share: a check that stops the run with a message
// (libFuzzer then keeps the input), and one scratch folder per process for
// the message file targets.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace velumar::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::velumar::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace fs = std::filesystem;

// A folder of our own for the whole process, emptied before every input.
// On a tmpfs where there is one: the store flushes every file it writes,
// and on a disk that would be most of the time of a run.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("VELUMAR_FUZZ_TMP");
        if (!base || !*base) base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : nullptr;
        if (!base) base = std::getenv("TMPDIR");
        if (!base || !*base) base = "/tmp";
        std::string pattern = std::string(base) + "/velumar-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot make a scratch folder in %s: %s\n", base, std::strerror(errno));
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return path_; }

    // Back to an empty folder.
    void Clean() const {
        for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    }

private:
    fs::path path_;
};

// The process's one folder; removed when the fuzzer exits normally.
inline ScratchFolder& Scratch() {
    static ScratchFolder folder;
    return folder;
}

inline void WriteFile(const fs::path& path, std::string_view bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    FUZZ_CHECK(::close(fd) == 0);
    FUZZ_CHECK(::chmod(path.c_str(), mode) == 0);  // whatever the umask
}

// The whole file into `bytes` (kept by the caller from run to run, so that
// large files cost no fresh memory each time); false when there is none.
inline bool ReadFile(const fs::path& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        FUZZ_CHECK(errno == ENOENT);
        return false;
    }
    struct stat st {};
    FUZZ_CHECK(::fstat(fd, &st) == 0);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    char more;
    FUZZ_CHECK(::read(fd, &more, 1) == 0);
    ::close(fd);
    return true;
}

inline std::string ReadFile(const fs::path& path) {
    std::string bytes;
    ReadFile(path, bytes);
    return bytes;
}

}  // namespace velumar::fuzz
