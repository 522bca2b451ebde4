#!/bin/sh
# The program in a Wayland session: weston, nested in Xvfb through its x11
# backend (a real seat, so xdotool on the Xvfb display types into weston's
# clients), with XWayland. Checked both ways:
#   - with WAYLAND_DISPLAY and DISPLAY set, the program runs on XWayland:
#     its window is centred, and the window checks run there too;
#   - on native Wayland (no DISPLAY; then only the default socket with
#     XDG_SESSION_TYPE=wayland): the window shows, a copy reaches wl-paste,
#     "Sempre Visivel" is disabled and the other windows are tied to the
#     main one (the window checks of session_test).
# Where windows are comes from weston itself (weston-debug scene-graph).
set -u
PROG="$1"; ENTRY="$2"; CHECKS="$3"
. "$(dirname "$0")/lib.sh"

e2e_need_tools Xvfb weston weston-debug Xwayland wl-paste xdotool xwininfo xclip
unset QT_QPA_PLATFORM WAYLAND_DISPLAY WAYLAND_SOCKET DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
# Weston wants a runtime folder of its user's own, closed to others: the
# one e2e_start_xvfb makes.
e2e_start_xvfb
SEAT="$E2E_X"

# No panel, no on-screen keyboard, no screen blanking: only our windows.
cat >"$E2E_DIR/weston.ini" <<INI
[core]
idle-time=0
[shell]
panel-position=none
[input-method]
path=
INI
OUT_W=1000; OUT_H=740
DISPLAY=$SEAT weston --config="$E2E_DIR/weston.ini" --backend=x11-backend.so --socket=wayland-0 \
    --width=$OUT_W --height=$OUT_H --xwayland --debug >"$E2E_DIR/weston.log" 2>&1 &
E2E_PIDS="$E2E_PIDS $!"
e2e_wait_until 15 grep -q "xserver listening on display" "$E2E_DIR/weston.log"
XWAYLAND=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_DIR/weston.log" | head -n 1)
if [ -z "$XWAYLAND" ] || ! [ -S "$XDG_RUNTIME_DIR/wayland-0" ]; then
    echo "FAIL: weston did not start"; cat "$E2E_DIR/weston.log"; exit 1
fi

wfail() {
    echo "FAIL: $*"
    [ -s "$E2E_DIR/app.log" ] && { echo "--- program output:"; cat "$E2E_DIR/app.log"; }
    echo "--- weston's windows:"; scene | grep -E "top-level window" ; exit 1
}
scene() { WAYLAND_DISPLAY=wayland-0 timeout 5 weston-debug scene-graph 2>/dev/null; }
# "x1 y1 x2 y2" of the weston view whose title is $1; fails while there is none.
view_box() {
    set -- "$(scene | awk -v t="window '$1'" '
        index($0, t) { found = 1; next }
        found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5; exit }')"
    [ -n "$1" ] && echo "$1"
}
wl_clip() { WAYLAND_DISPLAY=wayland-0 timeout 5 wl-paste -n 2>/dev/null; }
xwl_clip() { DISPLAY=$XWAYLAND timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# --- XWayland: the program chooses X11 by itself.
e2e_start env DISPLAY="$XWAYLAND" WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland "$PROG"
win=$(DISPLAY=$XWAYLAND e2e_wait_until 20 e2e_window "Velumar 2.5") || wfail "no X11 window on XWayland ($XWAYLAND)"
e2e_wait_until 20 view_box "Velumar 2.5" >/dev/null || wfail "weston does not show the XWayland window"
# Centred, once weston has placed it: the client area's middle within a
# frame's size of the output's.
position() {
    DISPLAY=$XWAYLAND xwininfo -id "$win" |
        awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4} END {print x, y}'
}
centred() {
    # shellcheck disable=SC2046  # x and y, split on purpose
    set -- $(position)
    dx=$(($1 + 293 - OUT_W / 2)); dy=$(($2 + 149 - OUT_H / 2))
    [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ]
}
e2e_wait_until 5 centred || wfail "the XWayland window is at $(position), not centred on the ${OUT_W}x$OUT_H output"
xy=$(position); x=${xy% *}; y=${xy#* }
# Keys typed on the seat reach it; the copy lands on the X clipboard.
DISPLAY=$SEAT xdotool mousemove $((x + 10)) $((y + 250)) click 1
DISPLAY=$XWAYLAND e2e_wait_until 5 e2e_focused "$win" || wfail "the XWayland window did not take the keyboard"
DISPLAY=$SEAT xdotool key Down
DISPLAY=$SEAT e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" xwl_clip ||
    wfail "after Down and Ctrl+C on XWayland the clipboard is not entry 111"
kill "$APP_PID"; e2e_wait_until 10 e2e_ended "$APP_PID" || wfail "the program did not end"
DISPLAY=$XWAYLAND e2e_wait_until 5 e2e_no_window "Velumar 2.5" || wfail "the X11 window stayed after the program ended"
env DISPLAY="$XWAYLAND" WAYLAND_DISPLAY=wayland-0 VELUMAR_SESSION_EXPECT=xcb timeout 60 "$CHECKS" \
    >"$E2E_DIR/checks.log" 2>&1 || { cat "$E2E_DIR/checks.log"; wfail "the window checks on XWayland failed"; }
echo "XWayland: X11 chosen, window centred at $x,$y, keys and copy work, always-on-top available"

# --- Native Wayland.
e2e_start env WAYLAND_DISPLAY=wayland-0 "$PROG"
box=$(e2e_wait_until 20 view_box "Velumar 2.5") || wfail "the window did not appear on native Wayland"
# shellcheck disable=SC2086  # x and y, split on purpose
set -- $box
# Weston takes the clicks and the keys in the order they come: the window,
# which has the keyboard from its first showing, has it still for the Down.
DISPLAY=$SEAT xdotool mousemove $(($1 + 300)) $(($2 + 450)) click 1   # the desktop: the window keeps the keys
DISPLAY=$SEAT xdotool mousemove $(($1 + 10)) $(($2 + 280)) click 1    # inside the window
DISPLAY=$SEAT xdotool key Down
DISPLAY=$SEAT e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" wl_clip ||
    wfail "after Down and Ctrl+C the Wayland clipboard holds '$(wl_clip)', not entry 111"
kill "$APP_PID"; e2e_wait_until 10 e2e_ended "$APP_PID" || wfail "the program did not end"
grep -qi "protocol error" "$E2E_DIR/app.log" && wfail "Wayland protocol error"
env -u DISPLAY WAYLAND_DISPLAY=wayland-0 VELUMAR_SESSION_EXPECT=wayland timeout 60 "$CHECKS" \
    >"$E2E_DIR/checks.log" 2>&1 || { cat "$E2E_DIR/checks.log"; wfail "the window checks on native Wayland failed"; }
echo "native Wayland: window shows, copy reaches wl-paste, Sempre Visivel disabled, windows tied to the main one"

# --- A Wayland session that names no socket: Qt takes the default one, and so do we.
e2e_start env XDG_SESSION_TYPE=wayland "$PROG"
e2e_wait_until 20 view_box "Velumar 2.5" >/dev/null || wfail "with only the default socket the program did not start"
kill "$APP_PID"; e2e_wait_until 10 e2e_ended "$APP_PID" || wfail "the program did not end"
echo "default socket: the program starts"
