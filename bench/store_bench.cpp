// Compaction of the message file beside a plain copy of the same file, in
// the same folder on the same disk, in the same run: the copy is the floor
// that any rewrite of the file stands on. And one save, as the message
// window makes it (open, count, find the record, write, count, close): in
// place over a record, and of a new message at the end.
//
// The folder is a fresh one under $VELUMAR_BENCH_DIR, or else under the
// system's temporary folder. Every iteration starts from the same file
// (every 50th record marked as deleted), written while the clock is stopped.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/record_file.h"

namespace fs = std::filesystem;
using velumar::core::RecordFile;
using velumar::core::RecordSize;
using velumar::core::TMessageRecord;

namespace {

fs::path BenchFolder() {
    // Never destroyed, so the clean-up at exit can still use it.
    static const fs::path* folder = [] {
        const char* base = std::getenv("VELUMAR_BENCH_DIR");
        std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "velumar-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make the benchmark folder");
        auto* made = new fs::path(pattern);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(BenchFolder(), ec);
        });
        return made;
    }();
    return *folder;
}

const std::string& FileOf(std::int64_t records) {
    static std::map<std::int64_t, std::string> files;
    auto& bytes = files[records];
    if (bytes.empty()) {
        bytes.reserve(static_cast<std::size_t>(records) * RecordSize);
        for (std::int64_t i = 0; i < records; ++i) {
            TMessageRecord r;
            r.SetSubject("Assunto " + std::to_string(i));
            r.SetText(std::string(static_cast<std::size_t>(40 + i % 160), static_cast<char>('a' + i % 26)));
            r.Deleted = i % 50 == 7 ? 1 : 0;
            bytes.append(reinterpret_cast<const char*>(&r), RecordSize);
        }
    }
    return bytes;
}

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void PutFile(const fs::path& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, "open");
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "write");
    Check(::close(fd) == 0, "close");
}

// What `cp` does: read and write in large blocks, into a file emptied first.
void PlainCopy(const fs::path& from, const fs::path& to, bool sync) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(in >= 0 && out >= 0, "open");
    std::vector<char> block(128 * 1024);
    for (;;) {
        ssize_t n = ::read(in, block.data(), block.size());
        Check(n >= 0, "read");
        if (n == 0) break;
        Check(::write(out, block.data(), static_cast<std::size_t>(n)) == n, "write");
    }
    if (sync) Check(::fsync(out) == 0, "fsync");
    Check(::close(in) == 0 && ::close(out) == 0, "close");
}

void BM_Compact(benchmark::State& state) {
    const std::string& bytes = FileOf(state.range(0));
    const fs::path data = BenchFolder() / velumar::core::DataFileName;
    TMessageRecord buffer;
    for (auto _ : state) {
        state.PauseTiming();
        PutFile(data, bytes);
        state.ResumeTiming();
        RecordFile f(BenchFolder());
        f.Open();
        f.Compact(buffer);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void CopyBench(benchmark::State& state, bool sync) {
    const std::string& bytes = FileOf(state.range(0));
    const fs::path data = BenchFolder() / velumar::core::DataFileName;
    const fs::path copy = BenchFolder() / "COPY.DAT";
    for (auto _ : state) {
        state.PauseTiming();
        PutFile(data, bytes);
        state.ResumeTiming();
        PlainCopy(data, copy, sync);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_PlainCopy(benchmark::State& state) { CopyBench(state, false); }
// The compaction flushes its new file before it takes the old one's name;
// this is the copy that does the same.
void BM_PlainCopyFlushed(benchmark::State& state) { CopyBench(state, true); }

// The window's save over record `index`, whose bytes it read as `shown`.
void SaveOver(RecordFile& f, std::int64_t index, TMessageRecord& shown, const TMessageRecord& record) {
    f.Open();
    f.Count();
    const auto where = f.Locate(index, shown);
    Check(where.fate == RecordFile::Fate::AsRead, "locate");
    f.WriteAt(where.index, record);
    shown = record;
    f.Count();
    f.Close();
}

void BM_SaveInPlace(benchmark::State& state) {
    const std::string& bytes = FileOf(state.range(0));
    const fs::path data = BenchFolder() / velumar::core::DataFileName;
    PutFile(data, bytes);
    const std::int64_t index = state.range(0) / 2;
    TMessageRecord versions[2];
    versions[0].SetSubject("Assunto corrigido");
    versions[0].SetText(std::string(180, 'x'));
    versions[1].SetSubject("Assunto corrigido de novo");
    versions[1].SetText(std::string(200, 'y'));
    TMessageRecord shown;
    std::memcpy(&shown, bytes.data() + index * RecordSize, RecordSize);
    RecordFile f(BenchFolder());
    int n = 0;
    for (auto _ : state) SaveOver(f, index, shown, versions[n++ % 2]);
}

void BM_Append(benchmark::State& state) {
    const std::string& bytes = FileOf(state.range(0));
    const fs::path data = BenchFolder() / velumar::core::DataFileName;
    PutFile(data, bytes);
    TMessageRecord record;
    record.SetSubject("Nova mensagem");
    record.SetText(std::string(150, 'n'));
    RecordFile f(BenchFolder());
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the same number of records each time.
        Check(::truncate(data.c_str(), static_cast<off_t>(bytes.size())) == 0, "truncate");
        state.ResumeTiming();
        f.Open();
        f.WriteAt(f.Count(), record);
        f.Count();
        f.Close();
    }
}

}  // namespace

BENCHMARK(BM_SaveInPlace)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Append)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compact)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopyFlushed)->Arg(1000)->Arg(65535)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
