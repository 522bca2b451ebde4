// Builds the crash images of crash_states.h. A moment's images are the
// product of independent choices: which name changes survive (a prefix,
// per folder or for the whole journal), and for every file that a
// surviving name reaches, which of its pending data survives (its size,
// its appends, and each sector its writes touch).
#include "crash_states.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace velumar::core::store_sim {

namespace {

constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max() / 4;

std::uint64_t Times(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0) return 0;
    if (a > Saturated / b) return Saturated;
    return a * b;
}

// The ways a group of n pending steps may survive: every subset, each in
// every order. Past four steps the orders are left out (each subset comes
// in the program's order), and past twelve only the first k survive, for
// every k.
std::vector<std::vector<int>> Arrangements(std::size_t n) {
    std::vector<std::vector<int>> out;
    if (n > 12) {
        for (std::size_t k = 0; k <= n; ++k) {
            std::vector<int> first(k);
            std::iota(first.begin(), first.end(), 0);
            out.push_back(std::move(first));
        }
        return out;
    }
    for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
        std::vector<int> chosen;
        for (std::size_t i = 0; i < n; ++i)
            if (mask & (1u << i)) chosen.push_back(static_cast<int>(i));
        if (n <= 4) {
            do {
                out.push_back(chosen);
            } while (std::next_permutation(chosen.begin(), chosen.end()));
        } else {
            out.push_back(chosen);
        }
    }
    return out;
}

// Bytes set over one sector: mask and values, the sector's own size.
struct Overlay {
    std::int64_t at = 0;
    std::string mask;
    std::string value;
    bool operator<(const Overlay& o) const { return std::tie(mask, value) < std::tie(o.mask, o.value); }
};

struct Piece {
    std::int64_t at;
    std::string bytes;
};

// The choices for one file's pending data.
struct FileChoices {
    int inode = -1;
    const std::string* durable = nullptr;
    // Option lists; each option of `appends` is a list of writes, of
    // `grows` the ends of writes past the file's end (the file at least
    // that long, its bytes there zeros unless written), of a sector an
    // overlay.
    std::vector<std::vector<Piece>> appends{{}};
    std::vector<std::vector<std::int64_t>> grows{{}};
    std::vector<std::vector<Overlay>> sectors;

    std::string Build(const std::vector<std::size_t>& pick, std::size_t& next) const {
        std::string bytes = *durable;
        std::int64_t size = static_cast<std::int64_t>(bytes.size());
        const auto cover = [&](std::int64_t end) {
            if (static_cast<std::int64_t>(bytes.size()) < end) bytes.resize(static_cast<std::size_t>(end), '\0');
        };
        for (const Piece& p : appends[pick[next++]]) {
            const std::int64_t end = p.at + static_cast<std::int64_t>(p.bytes.size());
            cover(end);
            bytes.replace(static_cast<std::size_t>(p.at), p.bytes.size(), p.bytes);
            size = std::max(size, end);
        }
        for (std::int64_t end : grows[pick[next++]]) size = std::max(size, end);
        for (const auto& options : sectors) {
            const Overlay& o = options[pick[next++]];
            cover(o.at + static_cast<std::int64_t>(o.mask.size()));
            for (std::size_t i = 0; i < o.mask.size(); ++i)
                if (o.mask[i]) bytes[static_cast<std::size_t>(o.at) + i] = o.value[i];
        }
        bytes.resize(static_cast<std::size_t>(size), '\0');
        return bytes;
    }

    std::vector<std::size_t> Radices() const {
        std::vector<std::size_t> r{appends.size(), grows.size()};
        for (const auto& s : sectors) r.push_back(s.size());
        return r;
    }
};

FileChoices ChoicesFor(int inode, const std::string& durable, const std::vector<const Op*>& ops, Model model) {
    FileChoices c;
    c.inode = inode;
    c.durable = &durable;

    std::vector<std::int64_t> ends;  // of the writes that make the file longer
    // Sector pieces of the writes that tear: every write in the strict
    // model, overwrites under ext4.
    std::map<std::int64_t, std::vector<Piece>> bySector;
    std::vector<Piece> appendStream;
    for (const Op* op : ops) {
        const std::int64_t end = op->offset + static_cast<std::int64_t>(op->bytes.size());
        const bool extends = end > op->sizeBefore;
        if (model == Model::Ext4Ordered && extends) {
            appendStream.push_back({op->offset, op->bytes});
            continue;
        }
        if (extends) ends.push_back(end);
        for (std::int64_t at = op->offset; at < end;) {
            const std::int64_t sector = at / SectorSize;
            const std::int64_t stop = std::min(end, (sector + 1) * SectorSize);
            bySector[sector].push_back(
                {at, op->bytes.substr(static_cast<std::size_t>(at - op->offset), static_cast<std::size_t>(stop - at))});
            at = stop;
        }
    }

    // Appends under ext4: a prefix of the stream, the last one cut at a
    // block boundary or whole.
    for (std::size_t k = 0; k < appendStream.size(); ++k) {
        std::vector<Piece> whole(appendStream.begin(), appendStream.begin() + static_cast<std::ptrdiff_t>(k));
        const Piece& a = appendStream[k];
        const std::int64_t end = a.at + static_cast<std::int64_t>(a.bytes.size());
        for (std::int64_t cut = (a.at / BlockSize + 1) * BlockSize; cut < end; cut += BlockSize) {
            auto option = whole;
            option.push_back({a.at, a.bytes.substr(0, static_cast<std::size_t>(cut - a.at))});
            c.appends.push_back(std::move(option));
        }
        whole.push_back(a);
        c.appends.push_back(std::move(whole));
    }

    // Sizes (the strict model's only; under ext4 an append comes with its
    // data): the growths that survive, told apart by the size they leave.
    if (!ends.empty()) {
        c.grows.clear();
        std::set<std::int64_t> seen;
        const auto base = static_cast<std::int64_t>(durable.size());
        for (const auto& arrangement : Arrangements(ends.size())) {
            std::vector<std::int64_t> option;
            std::int64_t size = base;
            for (int i : arrangement) {
                option.push_back(ends[static_cast<std::size_t>(i)]);
                size = std::max(size, option.back());
            }
            if (!seen.insert(size).second) continue;
            c.grows.push_back(std::move(option));
        }
    }

    // Each sector: the pieces that survive, in any order, told apart by
    // the bytes they leave.
    for (const auto& [sector, pieces] : bySector) {
        std::set<Overlay> seen;
        for (const auto& arrangement : Arrangements(pieces.size())) {
            Overlay o;
            o.at = sector * SectorSize;
            o.mask.assign(static_cast<std::size_t>(SectorSize), '\0');
            o.value.assign(static_cast<std::size_t>(SectorSize), '\0');
            for (int i : arrangement) {
                const Piece& p = pieces[static_cast<std::size_t>(i)];
                for (std::size_t b = 0; b < p.bytes.size(); ++b) {
                    const auto at = static_cast<std::size_t>(p.at - o.at) + b;
                    o.mask[at] = 1;
                    o.value[at] = p.bytes[b];
                }
            }
            seen.insert(std::move(o));
        }
        c.sectors.emplace_back(seen.begin(), seen.end());
    }
    return c;
}

// The name changes that survive: for each option, how many of each group's
// pending name changes (a group is a folder, or the whole journal).
struct NameChoices {
    std::vector<std::vector<const Op*>> groups;
};

NameChoices NamesFor(const Disk& disk, Model model) {
    NameChoices n;
    std::map<std::string, std::size_t> groupOf;
    for (const Op& op : disk.pending) {
        if (!op.IsNameChange()) continue;
        const std::string key = model == Model::Ext4Ordered ? std::string() : op.folder;
        auto [it, added] = groupOf.emplace(key, n.groups.size());
        if (added) n.groups.emplace_back();
        n.groups[it->second].push_back(&op);
    }
    return n;
}

}  // namespace

Visited ForEachCrashImage(const Disk& disk, Model model, const Limits& limits, std::mt19937_64& random,
                          const std::function<void(const Image&)>& visit) {
    Visited visited;
    const NameChoices names = NamesFor(disk, model);

    std::map<int, std::vector<const Op*>> dataOf;
    for (const Op& op : disk.pending)
        if (!op.IsNameChange()) dataOf[op.inode].push_back(&op);

    // One option of the names: the folders as they would stand, and the
    // choices of every file reached from them.
    struct NamesOption {
        Image folders;
        std::vector<FileChoices> files;
        std::vector<std::size_t> radices;
        std::uint64_t space = 1;
    };
    std::vector<NamesOption> options;
    std::vector<std::size_t> prefix(names.groups.size(), 0);
    for (;;) {
        NamesOption o;
        o.folders.folders = disk.durable.folders;
        // Surviving name changes keep their relative order.
        std::set<const Op*> kept;
        for (std::size_t g = 0; g < names.groups.size(); ++g)
            for (std::size_t i = 0; i < prefix[g]; ++i) kept.insert(names.groups[g][i]);
        for (const Op& op : disk.pending)
            if (kept.count(&op)) Apply(o.folders, op);
        std::set<int> reached;
        for (const auto& [path, entries] : o.folders.folders)
            for (const auto& [name, entry] : entries)
                if (!entry.link) reached.insert(entry.inode);
        for (int inode : reached) {
            auto durable = disk.durable.inodes.find(inode);
            static const std::string empty;
            const std::string& bytes = durable == disk.durable.inodes.end() ? empty : durable->second;
            auto data = dataOf.find(inode);
            o.files.push_back(
                ChoicesFor(inode, bytes, data == dataOf.end() ? std::vector<const Op*>{} : data->second, model));
            for (std::size_t r : o.files.back().Radices()) {
                o.radices.push_back(r);
                o.space = Times(o.space, r);
            }
        }
        visited.space = std::min(Saturated, visited.space + o.space);
        options.push_back(std::move(o));

        std::size_t g = 0;
        for (; g < names.groups.size(); ++g) {
            if (prefix[g] < names.groups[g].size()) {
                ++prefix[g];
                break;
            }
            prefix[g] = 0;
        }
        if (g == names.groups.size()) break;
    }

    const auto emit = [&](const NamesOption& o, const std::vector<std::size_t>& pick) {
        Image image;
        image.folders = o.folders.folders;
        std::size_t next = 0;
        for (const FileChoices& f : o.files) image.inodes[f.inode] = f.Build(pick, next);
        visit(image);
        ++visited.states;
    };

    if (visited.space <= limits.exhaustive) {
        for (const NamesOption& o : options) {
            std::vector<std::size_t> pick(o.radices.size(), 0);
            for (;;) {
                emit(o, pick);
                std::size_t i = 0;
                for (; i < pick.size(); ++i) {
                    if (++pick[i] < o.radices[i]) break;
                    pick[i] = 0;
                }
                if (i == pick.size()) break;
            }
        }
        return visited;
    }

    visited.sampled = true;
    for (std::uint64_t s = 0; s < limits.samples; ++s) {
        const NamesOption& o = options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
        std::vector<std::size_t> pick(o.radices.size());
        for (std::size_t i = 0; i < pick.size(); ++i)
            pick[i] = std::uniform_int_distribution<std::size_t>(0, o.radices[i] - 1)(random);
        emit(o, pick);
    }
    return visited;
}

}  // namespace velumar::core::store_sim
