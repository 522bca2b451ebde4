#!/bin/sh
# Run every benchmark: the search walk, the message file compaction beside a
# plain copy and one save, people's days on a phone's export (the import
# beside python3-vobject's, and the reminder's quick look), and start-up against a bare Qt window under Xvfb
# (openbox), twice: without a session bus, and with the accessibility bus
# on, as in a desktop session where assistive technology may listen; then
# the instructions each start takes up to its first paint, counted by
# callgrind (the same count whatever else the machine runs).
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run test
"$here/scripts/build.sh"
cd "$here/build"
echo "== search walk"; ./bench/search_bench
echo "== compaction and saves"; ./bench/store_bench
echo "== people's days: a phone's export of 10,000 cards"
# Made free on 2027-01-04, the day the quick look is timed on. The goals:
# the import in 0.2 s at most, and in a twentieth of python3-vobject's time
# on the same file (Debian's own Python, where vobject is installed).
people=$(mktemp -d)
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$here/tools/make_contacts.py" --count 10000 --free 2027-01-04 -o "$people/DATAS.VCF"
VELUMAR_PEOPLE_FILE="$people/DATAS.VCF" ./bench/people_bench \
    --benchmark_out="$people/people.json" --benchmark_out_format=json
"$python" - "$people" <<'EOF'
import json
import os
import sys
import time

folder = sys.argv[1]
path = os.path.join(folder, "DATAS.VCF")
runs = json.load(open(os.path.join(folder, "people.json")))["benchmarks"]
ours = next(b["real_time"] for b in runs if b["name"] == "BM_ReadVCards") / 1000.0  # ms to s
print("import of %.1f MB: %.3f s (goal 0.2 s)" % (os.path.getsize(path) / 1e6, ours))
try:
    import vobject
except ImportError:
    print("python3-vobject missing: no comparison (scripts/setup.sh test installs it)")
    sys.exit(0)
text = open(path, encoding="utf-8").read()
best = None
for _ in range(3):
    start = time.perf_counter()
    cards = sum(1 for _ in vobject.readComponents(text, allowQP=True))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print("python3-vobject readComponents: %.3f s for %d cards" % (best, cards))
print("ours / vobject: 1/%.0f (goal 1/20 at least)" % (best / ours))
EOF
rm -rf "$people"
echo "== cards, with and without a photo"; ./bench/card_bench
# The peak memory of a card drawn on a phone's 50-megapixel photo against
# the same card without one, each in a process of its own.
photo_dir=$(mktemp -d)
./bench/card_bench --make-photo "$photo_dir/foto-50mp.jpg"
without=$(./bench/card_bench --peak)
with=$(./bench/card_bench --peak "$photo_dir/foto-50mp.jpg")
rm -rf "$photo_dir"
awk -v a="$without" -v b="$with" 'BEGIN {
    printf "peak memory: %.1f MB without a photo, %.1f MB with the 50-megapixel one: %.1f MB more (goal 60 MB)\n",
        a / 1024, b / 1024, (b - a) / 1024 }'
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The command, expanded where it runs.
# shellcheck disable=SC2016
startup='./bench/startup_bench ./bench/startup_probe ./bench/bare_window "${ROUNDS:-21}"'
echo "== start-up, accessibility bus off"
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
    openbox >/dev/null 2>&1 & wm=\$!
    sleep 1
    $startup
    rc=\$?; kill \$wm; exit \$rc"
echo "== start-up, accessibility bus on"
xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh -c "
    openbox >/dev/null 2>&1 & wm=\$!
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & bus=\$!
    sleep 1
    # What a desktop does when assistive technology is wanted: Qt's bridge
    # then serves every window to the accessibility bus.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    $startup
    rc=\$?; kill \$wm \$bus; exit \$rc"
echo "== instructions to first paint (callgrind), accessibility bus off"
# Each program runs once under callgrind in a folder of its own (velumar
# without a data file); the paint probe ends a first part of the profile at
# the first paint, and the rest of the run (going out) is the second part.
# A process that the run forks (D-Bus looking for a session bus) writes a
# profile of its own under its own number, and is left out.
counts=$(mktemp -d)
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS xvfb-run -a -s "-screen 0 1024x768x24" sh -c "
    openbox >/dev/null 2>&1 & wm=\$!
    sleep 1
    for run in 'bare ./bench/bare_window' 'text ./bench/bare_window --text' 'velumar ./bench/startup_probe'; do
        set -- \$run; name=\$1; shift
        mkdir -p '$counts'/\$name
        (cd '$counts'/\$name && valgrind --tool=callgrind --callgrind-out-file='$counts'/\$name/cg.%p \\
            \"$here/build/\$1\" \${2:+\"\$2\"} >/dev/null 2>&1) || { kill \$wm; exit 1; }
    done
    kill \$wm"
# The first part's total, and the whole run's (both parts of the process
# that reached the first paint).
instructions() {
    first=$(ls "$counts/$1"/cg.*.1)
    awk '/^summary:/ {print $2}' "$first" "${first%.1}" | awk 'NR == 1 {p = $1} {w += $1} END {print p, w}'
}
# shellcheck disable=SC2046  # two numbers each, split on purpose
set -- $(instructions bare) $(instructions text) $(instructions velumar)
rm -rf "$counts"
awk -v b="$1" -v bw="$2" -v t="$3" -v tw="$4" -v v="$5" -v vw="$6" 'BEGIN {
    printf "%-26s %16s %12s\n", "program", "to first paint", "whole run"
    printf "%-26s %14.1f M %10.1f M\n", "bare Qt window", b / 1e6, bw / 1e6
    printf "%-26s %14.1f M %10.1f M\n", "bare window with text", t / 1e6, tw / 1e6
    printf "%-26s %14.1f M %10.1f M\n", "velumar, no data file", v / 1e6, vw / 1e6
    printf "velumar / bare with text: %.2fx to first paint (goal 1.10x), %.2fx whole run\n", v / t, vw / tw
    printf "velumar / bare: %.2fx to first paint, %.2fx whole run\n", v / b, vw / bw
}'
echo "== the reminder on a day with nothing, 10,000 people (callgrind)"
# "velumar --lembrete" against the floor: an application object that reads
# the same DATAS.VCF and ends. Both whole runs, no display needed.
reminder=$(mktemp -d)
python3 "$here/tools/make_contacts.py" --count 10000 --free 2027-02-10 -o "$reminder/DATAS.VCF"
count() {
    name=$1; program=$2; shift 2
    (cd "$reminder" && env VELUMAR_TEST_TODAY=2027-02-10 valgrind --tool=callgrind \
        --callgrind-out-file="$reminder/$name.cg" "$here/build/$program" "$@" >/dev/null 2>&1) ||
        { echo "$name failed"; exit 1; }
}
count floor bench/reminder_floor
count velumar src/velumar --lembrete
floor=$(awk '/^summary:/ {print $2}' "$reminder/floor.cg")
velumar=$(awk '/^summary:/ {print $2}' "$reminder/velumar.cg")
rm -rf "$reminder"
awk -v f="$floor" -v v="$velumar" 'BEGIN {
    printf "%-40s %10.1f M\n", "bare QCoreApplication reading the file", f / 1e6
    printf "%-40s %10.1f M\n", "velumar --lembrete", v / 1e6
    printf "velumar --lembrete / floor: %.2fx (goal 1.5x)\n", v / f
}'
