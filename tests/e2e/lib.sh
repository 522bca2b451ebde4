# shellcheck shell=sh
# Shared pieces of the end-to-end checks. Source it from a check script that
# was started as:  script.sh PROGRAM [ARGS...]
#
# e2e_enter_display starts a fresh Xvfb on a display number the server
# picks itself (-displayfd: no race with a server of an earlier check that is
# still going away), with openbox as window manager. Without the tools it
# exits 77, which CTest counts as skipped.

# Exit 77 (skipped) unless every tool named is installed.
e2e_need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (run scripts/setup.sh)"
            exit 77
        fi
    done
}

# A temporary folder with a runtime folder closed to others, cleaned up at
# the end; then a fresh Xvfb on a display number it picks itself. Sets
# E2E_DIR and E2E_X (":N").
e2e_start_xvfb() {
    E2E_DIR=$(mktemp -d)
    E2E_PIDS=""
    E2E_XVFB=""
    trap e2e_cleanup EXIT
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
    E2E_XVFB=$!
    i=0
    while [ $i -lt 100 ] && ! [ -s "$E2E_DIR/display" ]; do sleep 0.1; i=$((i + 1)); done
    [ -s "$E2E_DIR/display" ] || { echo "FAIL: Xvfb did not start"; cat "$E2E_DIR/xvfb.log"; exit 1; }
    E2E_X=":$(head -n 1 "$E2E_DIR/display")"
}

e2e_enter_display() {
    e2e_need_tools Xvfb openbox xdotool xclip xwininfo xprop
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    e2e_start_xvfb
    export DISPLAY="$E2E_X"

    openbox >/dev/null 2>&1 &
    E2E_PIDS="$E2E_PIDS $!"
    # Wait (bounded) until the window manager owns the screen.
    i=0
    while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
        sleep 0.1; i=$((i + 1))
    done
    # openbox announces itself before it has finished starting; a window
    # mapped in that gap can stay unmanaged and unmapped. Let it settle.
    sleep 1
}

e2e_cleanup() {
    for pid in $E2E_PIDS; do kill "$pid" 2>/dev/null; done
    if [ -n "$E2E_XVFB" ]; then
        kill "$E2E_XVFB" 2>/dev/null
        wait "$E2E_XVFB" 2>/dev/null
    fi
    rm -rf "$E2E_DIR"
}

fail() {
    echo "FAIL: $*"
    [ -s "${E2E_DIR:-/nonexistent}/app.log" ] && { echo "--- program output:"; cat "$E2E_DIR/app.log"; }
    echo "--- windows on the screen:"
    xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' | head -20
    for id in $(xdotool search --name "Velumar" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -E "xwininfo|Map State"
    done
    exit 1
}

# Start the program in the temporary folder; sets APP_PID.
e2e_start() {
    (cd "$E2E_DIR" && exec "$@") >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS="$E2E_PIDS $APP_PID"
}

# Wait (at most $2 seconds, default 20) for a visible window named exactly $1;
# prints its id.
e2e_wait_window() {
    name="$1"; limit=$(( ${2:-20} * 10 )); i=0
    while [ $i -lt $limit ]; do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

# Wait until no visible window is named $1 (at most $2 seconds).
e2e_wait_gone() {
    name="$1"; limit=$(( ${2:-10} * 10 )); i=0
    while [ $i -lt $limit ]; do
        [ -z "$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null)" ] && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

# Client size of a window as "WxH".
e2e_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Read the clipboard as another program would (never hold it).
e2e_clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# Wait until the clipboard holds $1 (at most 5 seconds), read by the
# command $2 (default e2e_clipboard).
e2e_wait_clipboard() {
    i=0
    while [ $i -lt 50 ]; do
        [ "$(${2:-e2e_clipboard})" = "$1" ] && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

# The bytes of file $1 from offset $2, $3 of them, as decimal numbers.
e2e_bytes() { od -An -v -tu1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# Wait for a process to end (at most $2 seconds).
e2e_wait_exit() {
    i=0; limit=$(( ${2:-10} * 10 ))
    while [ $i -lt $limit ]; do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
