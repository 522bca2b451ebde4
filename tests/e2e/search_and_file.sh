#!/bin/sh
# The search and the personal message file with the keyboard alone: type,
# Enter, Enter ... to the end; then a message typed, saved, and read back
# from the data file byte by byte.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"

# Portuguese letters on spare keycodes, so typed accents arrive intact.
xmodmap -e "keycode 200 = ccedilla Ccedilla" -e "keycode 201 = atilde Atilde" 2>/dev/null

e2e_start "$PROG"
main=$(e2e_wait_window "Velumar 2.5" 20) || fail "the main window did not appear"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.3

# ---- search: "vida", then Enter to move on, Enter for each match
xdotool key ctrl+a
loc=$(e2e_wait_window "Localizar" 10) || fail "Ctrl+A did not show the search window"
sleep 0.3
# Centred across the screen by its whole width, frame included.
# shellcheck disable=SC2046  # four numbers, split on purpose
set -- $(xprop -id "$loc" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$loc" | awk '/Absolute upper-left X:/ {print $4}')
w=$(xwininfo -id "$loc" | awk '/Width:/ {print $2}')
screen=$(xwininfo -root | awk '/Width:/ {print $2}')
outer=$((w + $1 + $2))
[ $((x - $1)) -eq $(((screen - outer) / 2)) ] ||
    fail "search window frame at x=$((x - $1)), width $outer: not centred on a screen $screen wide"
xdotool type --delay 30 "vida"
xdotool key Return          # to "Localizar Primeira", no search yet
xdotool key Return          # find first
sleep 0.3
xdotool key Escape          # close the search; the match stays on show
e2e_wait_gone "Localizar" 5 || fail "Escape did not close the search window"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
sleep 0.2
xdotool key ctrl+c
first=$("$ENTRY" --find vida | head -n 1)
[ -n "$first" ] || fail "no entry contains 'vida'"
e2e_wait_clipboard "$("$ENTRY" "$first")" || fail "find first did not show entry $first"

# Reopen: the text is still there; walk every match to the end notice.
xdotool key ctrl+a
e2e_wait_window "Localizar" 10 >/dev/null || fail "Ctrl+A did not show the search window again"
sleep 0.3
matches=$("$ENTRY" --find vida | wc -l)
xdotool key Return Return   # focus on find first, find first
sleep 0.2
i=1
while [ $i -lt "$matches" ]; do xdotool key Return; sleep 0.1; i=$((i + 1)); done
xdotool key Return          # past the last match: the end notice
e2e_wait_window "Informação" 5 >/dev/null || fail "no end notice after $matches matches"
xdotool key Return          # close it
e2e_wait_gone "Informação" 5 || fail "the end notice did not close"
xdotool key Escape
e2e_wait_gone "Localizar" 5 || fail "Escape did not close the search window"

# ---- the message file: Alt+A, type a subject and a two-line text, Alt+S
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+a
e2e_wait_window "Arquivo de Mensagens - Velumar 2.5" 10 >/dev/null || fail "Alt+A did not show the message file"
sleep 0.3
xdotool type --delay 30 "Parab"
xdotool key 200             # ç, on its own key
xdotool type --delay 30 "o"
xdotool key Tab
xdotool type --delay 30 "Bom dia"
xdotool key Return
xdotool type --delay 30 "Tchau"
xdotool key alt+s
sleep 0.5
xdotool key Escape
e2e_wait_gone "Arquivo de Mensagens - Velumar 2.5" 5 || fail "Esc did not hide the message file"

data="$E2E_DIR/VL32.DAT"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the data file holds $(wc -c < "$data") bytes, not one record"
bytes() { e2e_bytes "$data" "$1" "$2"; }
# Subject "Parabço": length 7, then cp1252 bytes (ç is 231).
[ "$(bytes 0 8)" = "7 80 97 114 97 98 231 111" ] || fail "subject bytes are $(bytes 0 8)"
# Text "Bom dia" CR LF "Tchau": length 14, at offset 26.
[ "$(bytes 26 15)" = "14 66 111 109 32 100 105 97 13 10 84 99 104 97 117" ] || fail "text bytes are $(bytes 26 15)"
[ "$(bytes 227 1)" = "0" ] || fail "the record is marked deleted"

# Closing the program keeps the record.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key alt+o; sleep 0.3; xdotool key f
e2e_wait_exit "$APP_PID" 10 || fail "&Fechar did not end the program"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the record did not survive the end of the program"
echo "search and message file: keyboard walk, end notice, record stored byte for byte"
