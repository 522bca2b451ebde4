// A power cut at any moment of any operation on the message file loses
// nothing that was saved. The store runs here on a simulated disk
// (store_sim.h) that keeps what is durable apart from what was done since
// the last flushes; at every step of an operation, every image of the disk
// a power cut could leave (crash_states.h) is rebuilt, and the next start of
// the program (open, count, the start-up compaction, reading every record)
// runs on it. Each image must give:
// - every record whose save or delete had returned: there, byte for byte
//   (or gone, for a delete), once, in its place;
// - the record being saved at the cut: the old or the new version, never a
//   mix of the two and never twice; a record being deleted: there or gone;
// - nothing else changed, so never fewer messages than before;
// - a next start that succeeds.
// In short: the records the next start shows are exactly those after the
// last operation that returned, or those after the one under way.
//
// Two models of what a power cut leaves (crash_states.h states them rule by
// rule):
// - strict POSIX: nothing is durable before its fsync; unflushed writes
//   survive or not, in any order, torn at 512-byte sectors, and a file may
//   grow without its data (zeros); a created, renamed or removed name is
//   durable only after an fsync of its folder. This is the weakest file
//   system the POSIX calls allow and the "abstract persistence model" idea
//   of ALICE: T. S. Pillai et al., "All File Systems Are Not Created Equal:
//   On the Complexity of Crafting Crash-Consistent Applications", OSDI 2014,
//   whose measurements found appends and overwrites not atomic and
//   reordered on common Linux file systems. SQLite's crash tests assume the
//   same of a disk ("How SQLite Is Tested", crash testing: unsynced writes
//   lost, reordered, or partly done at sector level; "Atomic Commit In
//   SQLite", on sector writes and fsync of the folder).
// - ext4 with data=ordered, Linux's default: the journal orders the name
//   changes and commits them on any fsync; data is written out before the
//   metadata that makes it reachable, so an append shows only with its data
//   (Linux kernel documentation, admin-guide/ext4, "data=ordered"); writes
//   inside a file are not journalled and tear as above (ALICE's measurements
//   of ext4-ordered).
//
// Each moment with more crash images than the CI budget allows is sampled
// with a fixed seed; VELUMAR_CRASH_FULL=1 (the `fuzz` label) enumerates far
// more, and adds a file larger than the compaction's copy chunk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "crash_states.h"
#include "store_sim.h"

namespace velumar::core::test {
namespace {

using store_sim::Disk;
using store_sim::Image;
using store_sim::Model;
using store_sim::Sim;

const std::string Home = "/home/ana";       // the folder the program starts in
const std::string Shared = "/home/ana/Sync";  // a synced folder a link leads to

bool Full() {
    const char* full = std::getenv("VELUMAR_CRASH_FULL");
    return full && *full && std::string(full) != "0";
}

// How many failing states to describe (VELUMAR_CRASH_SHOW, 8 unless told).
std::size_t Shown() {
    const char* shown = std::getenv("VELUMAR_CRASH_SHOW");
    return shown && *shown ? std::stoul(shown) : 8;
}

// ---------------------------------------------------------------------------
// Records, chosen so that a mix of two shows: every byte of the old and the
// new version differs, and the bytes after the counted characters are not
// zero (the one buffer's stale tail).

std::string Rec(const std::string& subject, char fill, std::size_t textLength, std::uint8_t mark = 0) {
    TMessageRecord r;
    r.SetSubject(std::string(SubjectMax, '~'));
    r.SetText(std::string(TextMax, fill));
    r.SetSubject(subject);
    r.SetText(std::string(textLength, fill));
    r.Deleted = mark;
    return std::string(reinterpret_cast<const char*>(&r), RecordSize);
}

TMessageRecord AsRecord(const std::string& bytes) {
    TMessageRecord r;
    std::memcpy(&r, bytes.data(), RecordSize);
    return r;
}

std::string Describe(const std::string& records) {
    if (records.size() % RecordSize != 0) return "<" + std::to_string(records.size()) + " bytes>";
    std::string out = "[";
    for (std::size_t at = 0; at < records.size(); at += RecordSize) {
        const TMessageRecord r = AsRecord(records.substr(at, RecordSize));
        std::string text = r.TextString();
        std::string shown;
        for (char c : r.SubjectString() + "/" + (text.size() > 6 ? text.substr(0, 3) + "..." + std::to_string(text.size()) : text))
            shown += (c >= 32 && c < 127) ? std::string(1, c) : "\\" + std::to_string(static_cast<unsigned char>(c));
        out += (at ? ", " : "") + shown + (r.IsDeleted() ? "*" : "");
    }
    return out + "]";
}

std::string Live(const std::string& records) {
    std::string live;
    for (std::size_t at = 0; at + RecordSize <= records.size(); at += RecordSize)
        if (records[at + RecordSize - 1] == 0) live += records.substr(at, RecordSize);
    return live;
}

const std::string r0 = Rec("r0", 'a', 200), r1 = Rec("r1", 'b', 150), r2 = Rec("r2", 'c', 200),
                  r3 = Rec("r3", 'd', 90);
const std::string m1 = Rec("m1", 'e', 40, 1), m3 = Rec("m3", 'f', 200, 2);
const std::string A = Rec("novo A", 'g', 200), B = Rec("novo B", 'h', 120);
const std::string r0v2 = Rec("r0 corrigida", 'i', 199), r2v2 = Rec("r2 corrigida", 'j', 200);
// What the boxes held when "Excluir" was pressed: edited, never saved.
const std::string r2edited = Rec("r2 mexida", 'k', 200), r0edited = Rec("r0 mexida", 'l', 3);

// ---------------------------------------------------------------------------
// The window's operations, with the file steps it makes for each.

void ShowFirst(RecordFile& f) {
    f.Open();
    TMessageRecord buffer;
    if (f.Count() > 0) f.ReadAt(0, buffer);
    f.Count();
    f.Close();
}

void Compaction(RecordFile& f) {
    TMessageRecord buffer;
    f.Open();
    f.Compact(buffer);
    ShowFirst(f);
}

void SaveNew(RecordFile& f, const std::string& record) {
    f.Open();
    const std::int64_t n = f.Count();
    ASSERT_TRUE(f.WriteAt(n, AsRecord(record)));
    f.Count();
    f.Close();
}

void SaveOver(RecordFile& f, std::int64_t index, const std::string& shown, const std::string& record) {
    f.Open();
    f.Count();
    const auto where = f.Locate(index, AsRecord(shown));
    ASSERT_EQ(where.fate, RecordFile::Fate::AsRead);
    ASSERT_TRUE(f.WriteAt(where.index, AsRecord(record)));
    f.Count();
    f.Close();
}

// The boxes' contents with the mark set, written where the record stands,
// then the compaction.
void Delete(RecordFile& f, std::int64_t index, const std::string& shown, const std::string& boxes) {
    TMessageRecord marked = AsRecord(boxes);
    marked.Deleted = 1;
    f.Open();
    const auto where = f.Locate(index, AsRecord(shown));
    ASSERT_EQ(where.fate, RecordFile::Fate::AsRead);
    ASSERT_TRUE(f.WriteAt(where.index, marked));
    f.Close();
    Compaction(f);
}

// "Excluir" on a new record that was never saved: appended marked, then
// dropped by the compaction.
void DeleteUnsaved(RecordFile& f, const std::string& boxes) {
    TMessageRecord marked = AsRecord(boxes);
    marked.Deleted = 1;
    f.Open();
    ASSERT_TRUE(f.WriteAt(f.Count(), marked));
    f.Close();
    Compaction(f);
}

// ---------------------------------------------------------------------------
// Scenarios: a disk, then operations one after another, each with the live
// records it leaves.

struct Step {
    std::string operation;
    std::function<void(RecordFile&)> run;
    std::string live;
};

struct Scenario {
    std::string name;
    Image disk;
    std::string liveBefore;
    std::vector<Step> steps;
};

Image WithData(const std::string& records) {
    Image image;
    image.folders[Home];
    image.PutFile(Home, DataFileName, records);
    return image;
}

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> all;
    const std::string three = r0 + r1 + r2;  // r2 straddles the first sector boundary

    all.push_back({"new messages", WithData(three), three,
                   {{"append", [](RecordFile& f) { SaveNew(f, A); }, three + A},
                    {"append", [](RecordFile& f) { SaveNew(f, B); }, three + A + B},
                    {"delete of an unsaved message", [](RecordFile& f) { DeleteUnsaved(f, r3); }, three + A + B}}});

    all.push_back({"edits", WithData(three), three,
                   {{"save in place", [](RecordFile& f) { SaveOver(f, 2, r2, r2v2); }, r0 + r1 + r2v2},
                    {"save in place", [](RecordFile& f) { SaveOver(f, 0, r0, r0v2); }, r0v2 + r1 + r2v2}}});

    all.push_back({"deletions", WithData(three), three,
                   {{"delete", [](RecordFile& f) { Delete(f, 2, r2, r2edited); }, r0 + r1},
                    {"delete", [](RecordFile& f) { Delete(f, 0, r0, r0edited); }, r1}}});

    all.push_back({"start with marked records", WithData(r0 + m1 + r2 + m3), r0 + r2,
                   {{"start-up compaction", Compaction, r0 + r2}}});

    {
        Image leftover = WithData(r0 + m1 + r2);
        leftover.PutFile(Home, TempFileName, r0 + r2.substr(0, 100));
        all.push_back({"start beside a leftover TEMP.DAT", leftover, r0 + r2,
                       {{"start-up compaction with a leftover TEMP.DAT", Compaction, r0 + r2}}});
    }
    {
        Image cut;
        cut.folders[Home];
        cut.PutFile(Home, TempFileName, r0 + m1 + r1);
        all.push_back({"start after a compaction cut short by an older program", cut, r0 + r1,
                       {{"start-up taking TEMP.DAT", Compaction, r0 + r1}}});
    }
    {
        Image none;
        none.folders[Home];
        all.push_back({"first start", none, "",
                       {{"start-up creating the data file", Compaction, ""},
                        {"append", [](RecordFile& f) { SaveNew(f, A); }, A}}});
    }
    {
        // "VL32.DAT" a link into a synced folder: the target is rewritten
        // in its own folder, and that folder is the one to flush.
        Image linked;
        linked.folders[Home][DataFileName] = store_sim::Entry{true, -1, Shared + "/mensagens.dat"};
        linked.PutFile(Shared, "mensagens.dat", three);
        all.push_back({"data file behind a link", linked, three,
                       {{"save in place through a link", [](RecordFile& f) { SaveOver(f, 1, r1, Rec("r1 nova", 'm', 200)); },
                         r0 + Rec("r1 nova", 'm', 200) + r2},
                        {"append through a link", [](RecordFile& f) { SaveNew(f, A); },
                         r0 + Rec("r1 nova", 'm', 200) + r2 + A},
                        {"delete through a link", [](RecordFile& f) { Delete(f, 0, r0, r0edited); },
                         Rec("r1 nova", 'm', 200) + r2 + A}}});
    }
    if (Full()) {
        // More records than the compaction copies in one chunk.
        std::string many;
        for (int i = 0; i < 1100; ++i) many += Rec("n" + std::to_string(i), char('a' + i % 26), std::size_t(i % 201));
        std::string edited = many;
        edited.replace(1050 * RecordSize, RecordSize, r2v2);
        std::string deleted = edited;
        deleted.erase(3 * RecordSize, RecordSize);
        all.push_back({"a file of 1,100 messages", WithData(many), many,
                       {{"save in place",
                         [many](RecordFile& f) { SaveOver(f, 1050, many.substr(1050 * RecordSize, RecordSize), r2v2); },
                         edited},
                        {"append", [](RecordFile& f) { SaveNew(f, A); }, edited + A},
                        {"delete",
                         [many](RecordFile& f) { Delete(f, 3, many.substr(3 * RecordSize, RecordSize), r0edited); },
                         deleted + A}}});
    }
    return all;
}

// ---------------------------------------------------------------------------
// Running a scenario and checking every crash image of every moment.

// The data file's bytes as a reader gets them, through a link; nullptr
// where there is none.
const std::string* DataOf(const Image& image) {
    std::string folder = Home, name = DataFileName;
    for (int hops = 0; hops < 8; ++hops) {
        auto f = image.folders.find(folder);
        if (f == image.folders.end()) return nullptr;
        auto e = f->second.find(name);
        if (e == f->second.end()) return nullptr;
        if (!e->second.link) return &image.inodes.at(e->second.inode);
        const std::string target = e->second.target;
        folder = target.substr(0, target.rfind('/'));
        name = target.substr(target.rfind('/') + 1);
    }
    return nullptr;
}

// Two independent 64-bit hashes of an image: a set of them takes far less
// memory than a set of images of a large file.
std::string Fingerprint(const std::string& canonical) {
    std::uint64_t fnv = 14695981039346656037ull;
    for (unsigned char c : canonical) fnv = (fnv ^ c) * 1099511628211ull;
    return std::to_string(std::hash<std::string>{}(canonical)) + "-" + std::to_string(fnv) + "-" +
           std::to_string(canonical.size());
}

struct Moment {
    Disk disk;
    std::size_t step;
    bool returned;  // the operation had returned: only its outcome will do
    std::string after;  // the step the program made last
};

// The next start on one crash image: the records it shows (all of them
// live, after its compaction), or why it failed.
bool NextStart(const Image& image, Model model, std::string& shown, std::string& failure) {
    Sim::Get().Reset(image, model);
    try {
        RecordFile f(Home);
        TMessageRecord buffer;
        f.Open();
        f.Count();
        f.Compact(buffer);
        f.Open();
        const std::int64_t n = f.Count();
        shown.clear();
        for (std::int64_t i = 0; i < n; ++i) {
            f.ReadAt(i, buffer);
            shown.append(reinterpret_cast<const char*>(&buffer), RecordSize);
        }
        f.Close();
    } catch (const std::exception& e) {
        failure = std::string("the next start failed: ") + e.what();
        return false;
    }
    for (const auto& [path, entries] : Sim::Get().Visible().folders) {
        if (entries.count(TempFileName)) {
            failure = "the next start left TEMP.DAT in " + path;
            return false;
        }
    }
    return true;
}

struct Tally {
    std::map<std::string, std::set<std::string>> statesByOperation;
    std::map<std::string, std::set<std::string>> failingByOperation;
    std::vector<std::string> operationOrder;
    std::uint64_t sampledMoments = 0;
    std::vector<std::string> failures;
    std::size_t failureCount = 0;
};

void Check(const Scenario& s, Model model, const store_sim::Limits& limits, Tally& tally) {
    SCOPED_TRACE(s.name);
    // The operations once through, without a cut; every moment kept.
    Sim& sim = Sim::Get();
    sim.Reset(s.disk, model);
    std::vector<Moment> moments{{sim.DiskNow(), 0, false, "nothing yet"}};
    std::size_t current = 0;
    sim.afterChange = [&](const std::string& step) { moments.push_back({sim.DiskNow(), current, false, step}); };
    RecordFile file(Home);
    for (current = 0; current < s.steps.size(); ++current) {
        s.steps[current].run(file);
        moments.push_back({sim.DiskNow(), current, true, "return"});
        // Without a cut the operation did what it should, and the
        // simulated disk's books balance.
        const std::string* data = DataOf(sim.Visible());
        ASSERT_TRUE(data) << s.steps[current].operation;
        ASSERT_EQ(Describe(Live(*data)), Describe(s.steps[current].live)) << s.steps[current].operation;
        Image all = sim.DiskNow().durable;
        for (const auto& op : sim.DiskNow().pending) store_sim::Apply(all, op);
        ASSERT_EQ(all.Canonical(), sim.Visible().Canonical());
    }
    sim.afterChange = nullptr;

    std::mt19937_64 random(19);
    std::set<std::string> checked;
    for (const Moment& m : moments) {
        const Step& step = s.steps[m.step];
        const std::string& before = m.step == 0 ? s.liveBefore : s.steps[m.step - 1].live;
        if (!tally.statesByOperation.count(step.operation)) tally.operationOrder.push_back(step.operation);
        auto& states = tally.statesByOperation[step.operation];
        const auto visited = store_sim::ForEachCrashImage(m.disk, model, limits, random, [&](const Image& image) {
            const std::string key = Fingerprint(image.Canonical());
            states.insert(key);
            if (!checked.insert(key + (m.returned ? "|returned " : "|during ") + std::to_string(m.step)).second) return;
            std::string shown, failure;
            if (NextStart(image, model, shown, failure)) {
                if (shown == step.live || (!m.returned && shown == before)) return;
                failure = "the next start shows " + Describe(shown) + " where " +
                          (m.returned ? Describe(step.live) : Describe(before) + " or " + Describe(step.live)) +
                          " will do";
            }
            ++tally.failureCount;
            tally.failingByOperation[step.operation].insert(key);
            if (tally.failures.size() < Shown()) {
                const std::string* data = DataOf(image);
                tally.failures.push_back(s.name + ": " + step.operation + (m.returned ? ", returned" : ", cut after \"" + m.after + "\"") +
                                         ": " + failure + "; VL32.DAT holds " + (data ? Describe(*data) : "nothing"));
            }
        });
        if (visited.sampled) ++tally.sampledMoments;
    }
}

class StoreCrash : public ::testing::TestWithParam<Model> {};

TEST_P(StoreCrash, EveryCrashStateKeepsWhatWasSaved) {
    const Model model = GetParam();
    store_sim::Limits limits;
    if (Full()) {
        limits.exhaustive = 1u << 20;
        limits.samples = 3000;
    }
    Tally tally;
    for (const Scenario& s : Scenarios()) Check(s, model, limits, tally);

    std::ostringstream report;
    report << "crash states checked, " << store_sim::ModelName(model) << (Full() ? ", full run" : "") << ":\n";
    std::size_t total = 0, failing = 0;
    for (const std::string& op : tally.operationOrder) {
        report << "  " << op << ": " << tally.statesByOperation[op].size();
        if (tally.failingByOperation.count(op)) report << ", " << tally.failingByOperation[op].size() << " failing";
        report << "\n";
        total += tally.statesByOperation[op].size();
        failing += tally.failingByOperation[op].size();
    }
    report << "  in all: " << total << ", " << failing << " failing (moments sampled: " << tally.sampledMoments << ")\n";
    std::cout << report.str();
    RecordProperty("crash_states", static_cast<int>(total));

    std::string failures;
    for (const std::string& f : tally.failures) failures += "\n  " + f;
    EXPECT_EQ(tally.failureCount, 0u) << "crash states that lose or damage a message:" << failures;
}

INSTANTIATE_TEST_SUITE_P(Models, StoreCrash, ::testing::Values(Model::StrictPosix, Model::Ext4Ordered),
                         [](const auto& info) { return info.param == Model::StrictPosix ? "StrictPosix" : "Ext4Ordered"; });

// ---------------------------------------------------------------------------
// The crash images themselves, for a few step sequences whose outcomes are
// known: a checker that saw fewer states than a power cut leaves would pass
// anything.

std::set<std::string> DataFilesAfterCrash(const std::string& records, const std::function<void()>& steps, Model model) {
    Sim& sim = Sim::Get();
    sim.Reset(WithData(records), model);
    steps();
    std::set<std::string> out;
    std::mt19937_64 random(1);
    store_sim::ForEachCrashImage(sim.DiskNow(), model, {}, random, [&](const Image& image) {
        const std::string* data = DataOf(image);
        out.insert(data ? *data : "<none>");
    });
    return out;
}

TEST(CrashStates, AreThoseAPowerCutCanLeave) {
    using namespace store;
    const std::string three = r0 + r1 + r2, four = three + r3;
    const auto write = [](std::int64_t index, const std::string& record) {
        return [index, record] {
            Folder home = OpenFolder(Home, OnDataFile("open"));
            Handle file;
            ASSERT_TRUE(OpenFile(home, DataFileName, file, OnDataFile("open")));
            WriteAll(file, record.data(), RecordSize, index * std::int64_t(RecordSize), OnDataFile("write"));
        };
    };
    const auto replace = [](bool flushed) {
        return [flushed] {
            Folder home = OpenFolder(Home, OnDataFile("open"));
            Handle temp;
            ASSERT_TRUE(CreateFile(home, TempFileName, temp, OnDataFile("create")));
            WriteAll(temp, r0.data(), RecordSize, 0, OnDataFile("write"));
            if (flushed) Sync(temp, OnDataFile("sync"));
            Rename(home, TempFileName, DataFileName, OnDataFile("rename"));
        };
    };
    // Record 2 straddles the sector boundary at 512: an overwrite in place
    // tears into the new first part and the old second part, or the other
    // way round, in both models.
    const std::string torn1 = r0 + r1 + r2v2.substr(0, 56) + r2.substr(56);
    const std::string torn2 = r0 + r1 + r2.substr(0, 56) + r2v2.substr(56);
    for (Model model : {Model::StrictPosix, Model::Ext4Ordered}) {
        SCOPED_TRACE(store_sim::ModelName(model));
        EXPECT_EQ(DataFilesAfterCrash(three, write(2, r2v2), model),
                  (std::set<std::string>{three, r0 + r1 + r2v2, torn1, torn2}));
        // Renamed before its data was flushed: the name may come with an
        // empty file.
        EXPECT_TRUE(DataFilesAfterCrash(three, replace(false), model).count(""));
        EXPECT_EQ(DataFilesAfterCrash(three, replace(true), model), (std::set<std::string>{three, r0}));
    }
    // An append across the sector boundary at 1024: under the strict model
    // the file may grow without its data (a record of zeros) or with a part
    // of it; under ext4 only whole.
    const std::string zeros(RecordSize, '\0');
    const std::size_t head = 1024 - 4 * RecordSize;
    EXPECT_EQ(DataFilesAfterCrash(four, write(4, A), Model::StrictPosix),
              (std::set<std::string>{four, four + A, four + zeros, four + A.substr(0, head) + zeros.substr(head),
                                     four + zeros.substr(0, head) + A.substr(head)}));
    EXPECT_EQ(DataFilesAfterCrash(four, write(4, A), Model::Ext4Ordered), (std::set<std::string>{four, four + A}));
}

}  // namespace
}  // namespace velumar::core::test
