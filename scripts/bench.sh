#!/bin/sh
# Run every benchmark: the search walk, the message file compaction beside a
# plain copy, and start-up against a bare Qt window under Xvfb (openbox).
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here/build"
echo "== search walk"; ./bench/search_bench
echo "== compaction"; ./bench/store_bench
echo "== start-up"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    openbox >/dev/null 2>&1 & wm=$!
    sleep 1
    ./bench/startup_bench ./bench/startup_probe ./bench/bare_window "${ROUNDS:-15}"
    rc=$?; kill $wm; exit $rc'
