#!/bin/sh
# Build the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) in build/fuzz, then run each for SECONDS (default
# 300; 0 runs until stopped or until a finding).
#
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Targets: fuzz_record fuzz_compact fuzz_cp1252 fuzz_search fuzz_vcard (default all).
# Each starts from its seed corpus in fuzz/corpus/TARGET (read only) and a
# scratch corpus outside the project that grows from run to run:
# $VELUMAR_FUZZ_CORPUS/TARGET, by default in the temporary folder. Extra
# libFuzzer flags go in VELUMAR_FUZZ_ARGS (e.g. "-runs=1000000").
# A finding is kept as build/fuzz/findings/TARGET-crash-..., with the log
# beside it; run the target on that file to see it again.
#
# Exits 0 when no target found anything, 1 after a finding, and 77 (skip)
# where clang or its libFuzzer runtime is missing (scripts/setup.sh fuzz
# installs both).
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
[ $# -gt 0 ] && shift
targets="${*:-fuzz_record fuzz_compact fuzz_cp1252 fuzz_search fuzz_vcard}"
build="${VELUMAR_FUZZ_BUILD:-$here/build/fuzz}"
scratch="${VELUMAR_FUZZ_CORPUS:-${TMPDIR:-/tmp}/velumar-fuzz-corpus}"
cxx="${VELUMAR_FUZZ_CXX:-clang++}"

case "$seconds" in
    ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: SKIPPED: $cxx not found; the fuzz targets need clang (scripts/setup.sh fuzz installs it)"
    exit 77
fi
# One folder for this run, on a tmpfs where there is one: the targets make
# their scratch folders for data files in it (the store flushes every file it
# writes), and a target stopped by a finding leaves nothing behind.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm="${TMPDIR:-/tmp}"
work="$(mktemp -d "$shm/velumar-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
probe="$work/probe"
mkdir "$probe"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >"$probe/log" 2>&1; then
    echo "fuzz: SKIPPED: $cxx cannot link a libFuzzer target with the sanitizers (libclang-rt-14-dev missing?):"
    tail -n 3 "$probe/log"
    exit 77
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=""
    command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
    # shellcheck disable=SC2086
    cmake -S "$here/fuzz" -B "$build" $generator -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2

findings="$build/findings"
mkdir -p "$findings"
failed=""
for t in $targets; do
    if [ ! -x "$build/$t" ]; then
        echo "fuzz: no target $t" >&2
        exit 2
    fi
    mkdir -p "$scratch/$t"
    log="$findings/$t.log"
    if [ "$seconds" -eq 0 ]; then span="without a time limit"; else span="for $seconds s"; fi
    echo "fuzz: $t $span (log: $log)"
    rc=0
    # shellcheck disable=SC2086
    VELUMAR_FUZZ_TMP="$work" "$build/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" ${VELUMAR_FUZZ_ARGS:-} \
        "$scratch/$t" "$here/fuzz/corpus/$t" >"$log" 2>&1 || rc=$?
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    time="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
    if [ "$rc" -eq 0 ]; then
        echo "fuzz: $t: ${runs:-?} runs in ${time:-$seconds} s, no finding"
    else
        echo "fuzz: $t: FINDING (exit $rc) after ${runs:-?} runs; the input is kept in $findings:"
        grep -E "check failed|ERROR: |runtime error|SUMMARY|Test unit written" "$log" | head -n 12 || true
        failed="$failed $t"
    fi
done

if [ -n "$failed" ]; then
    echo "fuzz: findings in:$failed"
    exit 1
fi
echo "fuzz: no finding"
