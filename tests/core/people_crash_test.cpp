// A power cut at every step of a save of DATAS.VCF, on the simulated disk
// (store_sim.h) with every image of it a cut may leave (crash_states.h):
// the next start reads the old file or the new one, whole, and never the old
// one once the save has returned.
#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/people_file.h"
#include "crash_states.h"
#include "store_sim.h"

namespace velumar::core {
namespace {

using store_sim::Image;
using store_sim::Model;
using store_sim::Sim;

const std::string Home = "/home/ana";
const std::string Shared = "/home/ana/Sync";

Person Named(const std::string& name, int month) {
    Person p;
    p.uid = "urn:uuid:" + name;
    p.name = name;
    p.days.push_back({DayKind::Birthday, {1980, month, 17}, {}});
    return p;
}

// Enough people that the file spans several sectors and blocks, so that a
// torn write would show.
std::vector<Person> People(const std::string& prefix, int n) {
    std::vector<Person> people;
    for (int i = 0; i < n; ++i) people.push_back(Named(prefix + std::to_string(i) + std::string(40, 'x'), 1 + i % 12));
    return people;
}

const std::string Old = [] {
    std::string file;
    for (int i = 0; i < 30; ++i)
        file += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Antigo " + std::to_string(i) +
                "\r\nTEL;TYPE=CELL:+55 11 99999-0000\r\nBDAY:1985-03-17\r\nEND:VCARD\r\n";
    return file;
}();

// What the next start reads: the people as a text, "-" for no file, or why
// it failed.
std::string NextStart(const Image& image, Model model) {
    Sim::Get().Reset(image, model);
    try {
        const PeopleFile file = LoadPeople(Home);
        if (!file.exists) return "-";
        if (!file.Writable()) return "a file not read in full";
        std::string out;
        for (const Person& p : file.read.people) out += p.name + ";";
        // The next save goes through, whatever a cut left behind.
        SavePeople(Home, {Named("depois", 1)});
        return out;
    } catch (const std::exception& e) {
        return std::string("failed: ") + e.what();
    }
}

std::string NamesOf(const std::vector<Person>& people) {
    std::string out;
    for (const Person& p : people) out += p.name + ";";
    return out;
}

struct Scenario {
    const char* name;
    Image disk;
    std::string before;  // what the start read before the saves
    std::vector<std::vector<Person>> saves;
};

std::vector<Scenario> Scenarios() {
    std::vector<Scenario> all;
    Image none;
    none.folders[Home];
    all.push_back({"the first save", none, "-", {People("novo", 20)}});

    Image old = none;
    old.PutFile(Home, PeopleFileName, Old);
    std::string oldNames;
    for (int i = 0; i < 30; ++i) oldNames += "Antigo " + std::to_string(i) + ";";
    all.push_back({"a save over a file, then another", old, oldNames, {People("novo", 20), People("outro", 25)}});

    Image leftover = old;
    leftover.PutFile(Home, PeopleTempFileName, Old.substr(0, 700));
    all.push_back({"a save with a DATAS.TMP left over", leftover, oldNames, {People("novo", 20)}});

    Image linked = none;
    linked.folders[Shared];
    linked.PutFile(Shared, "contatos.vcf", Old);
    linked.folders[Home][PeopleFileName] = store_sim::Entry{true, -1, Shared + "/contatos.vcf"};
    all.push_back({"a save through a link", linked, oldNames, {People("novo", 20)}});
    return all;
}

class PeopleCrash : public ::testing::TestWithParam<Model> {};

TEST_P(PeopleCrash, EveryCrashStateIsTheOldFileOrTheNew) {
    const Model model = GetParam();
    std::size_t states = 0, failures = 0;
    std::vector<std::string> shown;
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        struct Moment {
            store_sim::Disk disk;
            std::size_t save;
            bool returned;
            std::string after;
        };
        Sim& sim = Sim::Get();
        sim.Reset(s.disk, model);
        std::vector<Moment> moments{{sim.DiskNow(), 0, false, "nothing yet"}};
        std::size_t current = 0;
        sim.afterChange = [&](const std::string& step) { moments.push_back({sim.DiskNow(), current, false, step}); };
        for (current = 0; current < s.saves.size(); ++current) {
            SavePeople(Home, s.saves[current]);
            moments.push_back({sim.DiskNow(), current, true, "return"});
        }
        sim.afterChange = nullptr;

        std::mt19937_64 random(37);
        for (const Moment& m : moments) {
            const std::string now = NamesOf(s.saves[m.save]);
            const std::string before = m.save == 0 ? s.before : NamesOf(s.saves[m.save - 1]);
            store_sim::ForEachCrashImage(m.disk, model, {}, random, [&](const Image& image) {
                ++states;
                const std::string read = NextStart(image, model);
                if (read == now || (!m.returned && read == before)) return;
                ++failures;
                if (shown.size() < 6)
                    shown.push_back(std::string(s.name) + (m.returned ? ", returned" : ", cut after \"" + m.after + "\"") +
                                    ": the next start read " + read.substr(0, 120));
            });
        }
    }
    std::cout << "crash states of DATAS.VCF checked, " << store_sim::ModelName(model) << ": " << states << "\n";
    std::string list;
    for (const auto& f : shown) list += "\n  " + f;
    EXPECT_EQ(failures, 0u) << list;
    EXPECT_GT(states, 50u);
}

INSTANTIATE_TEST_SUITE_P(Models, PeopleCrash, ::testing::Values(Model::StrictPosix, Model::Ext4Ordered),
                         [](const auto& info) { return info.param == Model::StrictPosix ? "StrictPosix" : "Ext4Ordered"; });

}  // namespace
}  // namespace velumar::core
