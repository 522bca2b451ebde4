// Start-up, measured from outside: the time from launching a process to its
// main window's first paint (each program measured prints the wall-clock
// time of that paint: the program's start-up in startup_probe, and the bare
// window), and the peak resident memory of
// the process. Variants run interleaved, round after round, so that drift of
// the machine affects them alike. Needs a display (run it under Xvfb).
//
//   startup_bench STARTUP_PROBE BARE [ROUNDS]
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// One run's result: the time from launch to first paint, and the peak resident memory as the
// kernel counts it.
struct Sample {
    double ms;
    long maxrssKb;
};

// The probe in the launched process reads CLOCK_REALTIME too, so the two times share an epoch and
// can be subtracted across processes.
static long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Launch `program` in `folder`; false when it failed to report a paint.
static bool RunOnce(const std::string& program, const char* argument, const fs::path& folder, Sample& out) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return false;
    // Taken before the fork, so process creation, chdir and exec all count as start-up.
    const long long start = NowNs();
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Only the child changes folder. If this fails it exits without printing, and the parent
        // finds no paint line.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        dup2(pipeFd[1], 1);
        close(pipeFd[0]);
        close(pipeFd[1]);
        // A null `argument` ends the list early, so the program then starts with no arguments.
        execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(pipeFd[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this child alone. The exit status is not examined; the paint line
    // decides success.
    if (wait4(pid, &status, 0, &usage) < 0)
        return false;
    const auto at = text.find("painted ");
    if (at == std::string::npos)
        return false;
    // Skips the 8 characters of "painted " and turns nanoseconds into milliseconds: a paint
    // 250,000,000 ns after `start` gives 250.0.
    out.ms = (std::atoll(text.c_str() + at + 8) - start) / 1e6;
    out.maxrssKb = usage.ru_maxrss;
    return true;
}

// Sorts its own copy, so the caller's samples keep their order. {30, 10, 20} gives 20; {10, 20,
// 30, 40} gives (20 + 30) / 2 = 25.
static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// A data file of `records` live 228-byte records, written directly.
static void WriteDataFile(const fs::path& file, int records) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Zero-filled, so the deletion mark in the last byte (227) stays 0 and every record counts as
    // live.
    unsigned char rec[228] = {};
    const char subject[] = "Lembrete";
    const char text[] = "Uma mensagem de teste com um texto de tamanho razoavel para o arquivo.";
    // A length byte precedes each string: subject at 0, text at 26. sizeof counts the closing
    // null, hence the 1 taken off; "Lembrete" stores 8.
    rec[0] = sizeof subject - 1;
    std::memcpy(rec + 1, subject, sizeof subject - 1);
    rec[26] = sizeof text - 1;
    std::memcpy(rec + 27, text, sizeof text - 1);
    for (int i = 0; i < records; ++i)
        out.write(reinterpret_cast<const char*>(rec), sizeof rec);
}

// A DATAS.VCF of `people` cards as a phone exports them (vCard 3.0, CRLF,
// a telephone and a mail each), about 300 bytes a card; every birthday
// away from 7-10 February, so that 10 February is a day with nothing.
static void WritePeopleFile(const fs::path& file, int people) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < people; ++i) {
        int month = 1 + i % 12, day = 1 + (i / 12) % 28;
        if (month == 2 && day >= 7 && day <= 10)
            day += 10;
        char card[512];
        const int n = std::snprintf(card, sizeof card,
                                    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Pessoa %d;Maria;;;\r\nFN:Maria Pessoa %d\r\n"
                                    "TEL;TYPE=CELL:+55 11 9%04d-%04d\r\nEMAIL;TYPE=INTERNET:maria%d@example.com\r\n"
                                    "BDAY:%04d-%02d-%02d\r\nNOTE:Contato de teste\\, gerado para medir\r\n"
                                    "UID:bench-%d\r\nEND:VCARD\r\n",
                                    i, i, i % 10000, (i * 7) % 10000, i, 1940 + i % 70, month, day, i);
        out.write(card, n);
    }
}

int main(int argc, char** argv) {
    // The people's file alone, for the reminder's count (scripts/bench.sh).
    if (argc == 3 && std::strcmp(argv[1], "--people-file") == 0) {
        WritePeopleFile(argv[2], 10000);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STARTUP_PROBE BARE [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string velumar = fs::absolute(argv[1]).string();
    const std::string bare = fs::absolute(argv[2]).string();
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;

    const fs::path root = fs::temp_directory_path() / ("velumar-startup-" + std::to_string(getpid()));
    const fs::path emptyDir = root / "empty", fullDir = root / "full", bareDir = root / "bare",
                   peopleDir = root / "people";
    for (const auto& d : {emptyDir, fullDir, bareDir, peopleDir})
        fs::create_directories(d);
    WriteDataFile(fullDir / "VL32.DAT", 65535);
    WritePeopleFile(peopleDir / "DATAS.VCF", 10000);
    // Every start on a day with nothing: the people's file is read after
    // the first paint and brings no line.
    setenv("VELUMAR_TEST_TODAY", "2027-02-10", 1);

    struct Variant {
        const char* name;
        std::string program;
        const char* argument;
        fs::path folder;
        bool clearData;
        std::vector<double> ms;
        std::vector<double> rss;
    };
    std::vector<Variant> variants = {
        {"bare Qt window", bare, nullptr, bareDir, false, {}, {}},
        {"bare window with text", bare, "--text", bareDir, false, {}, {}},
        {"velumar, no data file", velumar, nullptr, emptyDir, true, {}, {}},
        {"velumar, 65,535 records", velumar, nullptr, fullDir, false, {}, {}},
        {"velumar, 10,000 people", velumar, nullptr, peopleDir, true, {}, {}},
    };

    // One round to warm the caches, not counted.
    for (auto& v : variants) {
        Sample s{};
        if (!RunOnce(v.program, v.argument, v.folder, s)) {
            std::fprintf(stderr, "%s did not report its first paint (is a display there?)\n", v.name);
            return 1;
        }
    }
    for (int r = 0; r < rounds; ++r)
        for (auto& v : variants) {
            if (v.clearData)
                fs::remove(v.folder / "VL32.DAT");
            Sample s{};
            if (!RunOnce(v.program, v.argument, v.folder, s)) {
                std::fprintf(stderr, "%s failed in round %d\n", v.name, r);
                return 1;
            }
            v.ms.push_back(s.ms);
            v.rss.push_back(static_cast<double>(s.maxrssKb));
        }
    if (fs::file_size(fullDir / "VL32.DAT") != 65535u * 228u) {
        std::fprintf(stderr, "the data file lost records during the runs\n");
        return 1;
    }
    fs::remove_all(root);

    std::printf("start-up to first paint, median of %d interleaved rounds\n", rounds);
    std::printf("%-26s %10s %14s\n", "variant", "ms", "peak RSS MiB");
    for (const auto& v : variants)
        std::printf("%-26s %10.1f %14.1f\n", v.name, Median(v.ms), Median(v.rss) / 1024.0);
    const double bareMs = Median(variants[0].ms), bareRss = Median(variants[0].rss);
    const double textMs = Median(variants[1].ms), textRss = Median(variants[1].rss);
    const double emptyMs = Median(variants[2].ms), emptyRss = Median(variants[2].rss);
    const double fullMs = Median(variants[3].ms);
    std::printf("velumar / bare: start-up %.2fx (goal 1.4x), peak memory %.2fx\n", emptyMs / bareMs,
                emptyRss / bareRss);
    std::printf("velumar / bare with text: start-up %.2fx (goal 1.2x), peak memory %.2fx (goal 1.1x)\n",
                emptyMs / textMs, emptyRss / textRss);
    std::printf("65,535 records / no data file: start-up %.2fx (goal 1.05x)\n", fullMs / emptyMs);
    std::printf("DATAS.VCF of 10,000 people / none: start-up %.2fx (goal 1.05x)\n", Median(variants[4].ms) / emptyMs);
    return 0;
}
