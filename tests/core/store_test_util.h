// Helpers for the message file tests: a fresh folder per test, raw bytes in
// and out, and records.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef CreateFile
#else
#include <stdlib.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "core/store.h"
#include "support/system_error.h"

namespace velumar::core::test {

namespace fs = std::filesystem;

// A fresh folder that anybody may enter (the unprivileged child must).
class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        for (unsigned n = ::GetTickCount() ^ ::GetCurrentProcessId();; ++n) {
            dir = fs::temp_directory_path() / ("velumar-store-" + std::to_string(n));
            if (fs::create_directory(dir)) break;
        }
#else
        std::string pattern = (fs::temp_directory_path() / "velumar-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir = pattern;
#endif
        fs::permissions(dir, fs::perms(0755));
    }
    void TearDown() override {
        store::testing::SetFaultHook(nullptr);
        std::error_code ec;
        for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms(0755), ec);
        }
        fs::permissions(dir, fs::perms(0755), ec);
        fs::remove_all(dir, ec);
    }

    fs::path Data() const { return dir / DataFileName; }
    fs::path Temp() const { return dir / TempFileName; }

    fs::path dir;
};

inline std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

// One record as the file holds it, built from the offsets alone.
inline std::string RawRecord(std::uint8_t subjectLength, const std::string& subjectField,
                             std::uint8_t textLength, const std::string& textField, std::uint8_t mark) {
    std::string raw(RecordSize, '\0');
    raw[0] = static_cast<char>(subjectLength);
    raw.replace(1, std::min<std::size_t>(subjectField.size(), 25), subjectField.substr(0, 25));
    raw[26] = static_cast<char>(textLength);
    raw.replace(27, std::min<std::size_t>(textField.size(), 200), textField.substr(0, 200));
    raw[227] = static_cast<char>(mark);
    return raw;
}

inline std::string Raw(const std::string& subject, const std::string& text, std::uint8_t mark = 0) {
    return RawRecord(static_cast<std::uint8_t>(subject.size()), subject, static_cast<std::uint8_t>(text.size()), text,
                     mark);
}

inline TMessageRecord Record(const std::string& subject, const std::string& text, std::uint8_t mark = 0) {
    TMessageRecord r;
    r.SetSubject(subject);
    r.SetText(text);
    r.Deleted = mark;
    return r;
}

inline std::string AsBytes(const TMessageRecord& r) {
    return std::string(reinterpret_cast<const char*>(&r), RecordSize);
}

// n records "r0".."r<n-1>" with varied lengths; every `everyMarked`th is marked.
inline std::string MakeRecords(int n, int everyMarked) {
    std::string file;
    file.reserve(static_cast<std::size_t>(n) * RecordSize);
    for (int i = 0; i < n; ++i) {
        file += Raw("r" + std::to_string(i), std::string(static_cast<std::size_t>(i % 200), char('a' + i % 26)),
                    everyMarked > 0 && i % everyMarked == 1 ? 1 : 0);
    }
    return file;
}

// The live records of a file's bytes, in order.
inline std::string LiveOf(const std::string& bytes) {
    std::string live;
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        if (bytes[at + RecordSize - 1] == 0) live += bytes.substr(at, RecordSize);
    }
    return live;
}

// Windows lets only some users make symbolic links; a test of links is
// skipped where the system refuses to make one.
inline bool LinksCanBeMade(const fs::path& dir) {
    std::error_code error;
    fs::create_symlink(dir / "probe-target", dir / "probe-link", error);
    fs::remove(dir / "probe-link");
    return !error;
}
#define VELUMAR_NEEDS_LINKS(dir) \
    if (!LinksCanBeMade(dir)) GTEST_SKIP() << "this system makes no symbolic links for this user"

}  // namespace velumar::core::test
