# shellcheck shell=sh
# Shared pieces of the end-to-end checks. Source it from a check script that
# was started as:  script.sh PROGRAM [ARGS...]
#
# e2e_enter_display starts a fresh Xvfb on a display number the server
# picks itself (-displayfd: no race with a server of an earlier check that is
# still going away), with openbox as window manager. Without the tools it
# exits 77, which CTest counts as skipped.

# The program's "today" for every check: a day with nothing (no year's own
# day near), so that a plain start looks the same on Christmas. A check of
# people's days chooses its day with faketime and unsets this.
: "${VELUMAR_TEST_TODAY=2027-02-10}"
export VELUMAR_TEST_TODAY

# Exit 77 (skipped) unless every tool named is installed.
e2e_need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (scripts/setup.sh test installs it)"
            exit 77
        fi
    done
}

# Run COMMAND [ARGS...] until it succeeds, every tenth of a second, for at
# most SECONDS (whole seconds); then say on stderr what was waited for and
# return 1. COMMAND's output is the helper's, so a condition that prints
# what it found (and nothing when it fails) hands it on:
#     win=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "..."
# Every wait of the checks goes through here; the conditions below are the
# usual COMMANDs. (Run in a subshell: a condition may itself wait.)
e2e_wait_until() (
    limit=$1; shift
    end=$(( $(date +%s%3N) + limit * 1000 ))
    while :; do
        "$@" && exit 0
        [ "$(date +%s%3N)" -lt "$end" ] || break
        sleep 0.1
    done
    echo "waited $limit s in vain for: $*" >&2
    exit 1
)

# A temporary folder with a runtime folder closed to others, cleaned up at
# the end; then a fresh Xvfb on a display number it picks itself, of
# E2E_SCREEN pixels (1024x768 unless set). Sets E2E_DIR and E2E_X (":N").
e2e_start_xvfb() {
    E2E_DIR=$(mktemp -d)
    E2E_PIDS=""
    E2E_XVFB=""
    trap e2e_cleanup EXIT
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp 3>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
    E2E_XVFB=$!
    e2e_wait_until 10 test -s "$E2E_DIR/display" || { echo "FAIL: Xvfb did not start"; cat "$E2E_DIR/xvfb.log"; exit 1; }
    E2E_X=":$(head -n 1 "$E2E_DIR/display")"
}

e2e_enter_display() {
    e2e_need_tools Xvfb openbox xdotool xclip xwininfo xprop
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    e2e_start_xvfb
    export DISPLAY="$E2E_X"

    # openbox announces itself on the root window before it has finished
    # starting, and a window mapped in that gap can stay unmanaged and
    # unmapped: its start-up command runs once it manages windows.
    openbox --startup "touch $E2E_DIR/openbox.ready" >/dev/null 2>&1 &
    E2E_PIDS="$E2E_PIDS $!"
    e2e_wait_until 10 test -e "$E2E_DIR/openbox.ready" || { echo "FAIL: openbox did not start"; exit 1; }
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

# ---- conditions for e2e_wait_until: each looks once

# A visible window named exactly $1 (a pattern): prints its id.
e2e_window() {
    set -- "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)"
    [ -n "$1" ] && echo "$1"
}

# A visible window of class $1 (a pattern) that the program places itself,
# past the window manager, as Qt and wine do their menus: prints its id.
e2e_popup() {
    for id in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$id"; return 0; }
    done
    return 1
}

# No visible window named exactly $1.
e2e_no_window() { [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }

# Window $1 has the keyboard.
e2e_focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Process $1 has ended.
e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

# The clipboard holds $1, read by the command $2 (default e2e_clipboard).
e2e_clipboard_is() { [ "$(${2:-e2e_clipboard})" = "$1" ]; }

# Ctrl+C, and the clipboard holds $1 (read by $2, as above). Copying again
# changes nothing, so a wait may press it as often as it looks.
e2e_copies() { xdotool key ctrl+c && e2e_clipboard_is "$@"; }

# File $1 holds exactly $2 bytes.
e2e_size_is() { [ "$(wc -c <"$1" 2>/dev/null)" = "$2" ]; }

# ---- steps

# Give window $1 the keyboard (at most 10 seconds).
e2e_focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    e2e_wait_until 10 e2e_focused "$1"
}

# A picture of the screen for a person to look at, $1/$2.png, taken once
# the screen holds still (two looks alike); nothing when $1 is empty.
e2e_shot() {
    [ -n "$1" ] || return 0
    mkdir -p "$1"
    rm -f "$E2E_DIR/screen"
    # A blinking caret never holds still: then the picture is taken as it is.
    e2e_wait_until 5 e2e_screen_still 2>/dev/null
    import -window root "$1/$2.png"
}
# The screen looks as it did at the last look (kept in E2E_DIR/screen).
e2e_screen_still() {
    set -- "$(import -window root rgb:- | md5sum)" "$(cat "$E2E_DIR/screen" 2>/dev/null)"
    echo "$1" >"$E2E_DIR/screen"
    [ "$1" = "$2" ]
}

# Client size of a window as "WxH".
e2e_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Read the clipboard as another program would (never hold it).
e2e_clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# The bytes of file $1 from offset $2, $3 of them, as decimal numbers.
e2e_bytes() { od -An -v -tu1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# ---- wine

# The folder of wine's prefix that the command $1 (the build's wine-run)
# runs programs in.
e2e_wine_prefix() {
    set -- "$("$1" winepath -u "C:\\" 2>/dev/null | tr -d '\r')"
    echo "${1%/dosdevices/c:/}"
}

# Wine puts a program on the desktop of the programs of its prefix that are
# running, and a desktop made by a program without a display (one run before
# this check: the build's first run, a test of the offscreen platform)
# stays for a moment after that program ends; a program that joins it can
# make no window. True when no desktop of prefix $1 is without this display.
e2e_no_blind_desktop() {
    for pid in $(pgrep -f 'explorer\.exe /desktop'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1" || continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" || return 1
    done
    return 0
}

# The desktop's handler of SCHEME addresses (mailto, https), as a check
# needs it: no desktop environment, so that Qt and xdg-open take the
# generic road through mimeapps.list, and a recorder of the check's own
# that adds each address it is handed, a line each, to FILE (whole lines
# only: it is copied there once written).
#   e2e_handle_addresses SCHEME FILE
e2e_handle_addresses() {
    unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION BROWSER
    export XDG_CONFIG_HOME="$E2E_DIR/config" XDG_DATA_HOME="$E2E_DIR/data"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
    cat >"$E2E_DIR/record-$1" <<RECORDER
#!/bin/sh
printf '%s\n' "\$1" >>"$2.part" && cp "$2.part" "$2"
RECORDER
    chmod +x "$E2E_DIR/record-$1"
    cat >"$XDG_DATA_HOME/applications/velumar-check-$1.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Address recorder
Exec=$E2E_DIR/record-$1 %u
MimeType=x-scheme-handler/$1;
DESKTOP
    printf '[Default Applications]\nx-scheme-handler/%s=velumar-check-%s.desktop\n' "$1" "$1" \
        >"$XDG_CONFIG_HOME/mimeapps.list"
}

# Percent-decoded: the text an address carries after its prefix, e.g.
#   e2e_url_text "$url" "mailto:?body="
e2e_url_text() {
    /usr/bin/printf '%b' "$(printf '%s' "${1#"$2"}" | sed 's/\\/%5C/g; s/%\([0-9A-Fa-f][0-9A-Fa-f]\)/\\x\1/g')"
}
