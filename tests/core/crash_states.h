// Every image of the disk a power cut may leave, from one moment of the
// simulated disk (store_sim.h): its durable image and the steps made since
// the flushes. Two models of what may survive; see store_crash_test.cpp for
// them in words and where they come from.
//
// Strict POSIX:
// - a file's data (its writes and the size each write gives it) is
//   durable only after that file is flushed; until then each write
//   may survive or not, in any order with the others, and torn at 512-byte
//   sector boundaries (each sector's part on its own; where more than four
//   writes touch one sector, each subset of them is taken in the program's
//   order only); the size may change
//   without the bytes that go with it, and bytes never written read as
//   zeros;
// - a name change (create, remove, rename) is durable only after its folder
//   is flushed; until then a prefix of each folder's name changes survives,
//   in the order they were made; flushing a file makes none of them durable.
//
// ext4 with data=ordered:
// - name changes (and the journal with them) survive as one prefix of all
//   of them, in order; flushing any file or folder commits the journal, so
//   every name change made before it is durable;
// - a write past the end of a file (an append) becomes visible only with
//   its data: each file's appends survive as a prefix, in order, cut at most
//   at a 4096-byte block boundary;
// - a write inside the file (an overwrite) is not journalled: each of its
//   sectors may survive or not, in any order, as in the strict model;
// - flushing a file makes all of its data durable.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "store_sim.h"

namespace velumar::core::store_sim {

struct Limits {
    // A moment with no more states than this is enumerated whole; one with
    // more is sampled.
    std::uint64_t exhaustive = 4096;
    std::uint64_t samples = 512;
};

struct Visited {
    std::uint64_t states = 0;  // images handed to the visitor, repeats included
    std::uint64_t space = 0;   // how many choices the moment has (saturating)
    bool sampled = false;
};

inline constexpr std::int64_t SectorSize = 512;
inline constexpr std::int64_t BlockSize = 4096;

Visited ForEachCrashImage(const Disk& disk, Model model, const Limits& limits, std::mt19937_64& random,
                          const std::function<void(const Image&)>& visit);

}  // namespace velumar::core::store_sim
