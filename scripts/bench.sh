#!/bin/sh
# Run every benchmark: the search walk, the message file compaction beside a
# plain copy and one save, and start-up against a bare Qt window under Xvfb
# (openbox), twice: without a session bus, and with the accessibility bus
# on, as in a desktop session where assistive technology may listen.
set -eu
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" run test
"$here/scripts/build.sh"
cd "$here/build"
echo "== search walk"; ./bench/search_bench
echo "== compaction and saves"; ./bench/store_bench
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
