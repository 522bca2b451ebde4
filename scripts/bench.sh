#!/bin/sh
# Run every benchmark: the search walk, the message file compaction beside a
# plain copy and one save, and start-up against a bare Qt window under Xvfb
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
