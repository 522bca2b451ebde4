# Shared pieces of the end-to-end checks. Source it from a check script that
# was started as:  script.sh PROGRAM [ARGS...]
#
# e2e_enter_display re-runs the script inside a fresh Xvfb (xvfb-run -a, a
# free display number) with openbox as window manager; without the tools it
# exits 77, which CTest counts as skipped.

e2e_enter_display() {
    if [ -z "${VELUMAR_E2E_INSIDE:-}" ]; then
        for tool in xvfb-run openbox xdotool xclip xwininfo; do
            if ! command -v "$tool" >/dev/null 2>&1; then
                echo "SKIP: $tool is not installed (run scripts/setup.sh)"
                exit 77
            fi
        done
        VELUMAR_E2E_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
    fi
    unset QT_QPA_PLATFORM
    E2E_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    E2E_PIDS=""
    trap e2e_cleanup EXIT
    openbox >/dev/null 2>&1 &
    E2E_PIDS="$E2E_PIDS $!"
    # Give the window manager a moment to own the screen (bounded).
    i=0
    while [ $i -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
        sleep 0.1; i=$((i + 1))
    done
}

e2e_cleanup() {
    for pid in $E2E_PIDS; do kill "$pid" 2>/dev/null; done
    rm -rf "$E2E_DIR"
}

fail() {
    echo "FAIL: $*"
    [ -s "${E2E_DIR:-/nonexistent}/app.log" ] && { echo "--- program output:"; cat "$E2E_DIR/app.log"; }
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

# Wait until the clipboard holds $1 (at most 5 seconds).
e2e_wait_clipboard() {
    i=0
    while [ $i -lt 50 ]; do
        [ "$(e2e_clipboard)" = "$1" ] && return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

# Wait for a process to end (at most $2 seconds).
e2e_wait_exit() {
    i=0; limit=$(( ${2:-10} * 10 ))
    while [ $i -lt $limit ]; do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1; i=$((i + 1))
    done
    return 1
}
