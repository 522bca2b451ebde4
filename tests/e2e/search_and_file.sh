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
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"

# ---- search: "vida", then Enter to move on, Enter for each match
xdotool key ctrl+a
loc=$(e2e_wait_until 10 e2e_window "Localizar") || fail "Ctrl+A did not show the search window"
e2e_wait_until 10 e2e_focused "$loc" || fail "the search window did not take the keyboard"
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
xdotool key Escape          # close the search; the match stays on show
e2e_wait_until 5 e2e_no_window "Localizar" || fail "Escape did not close the search window"
e2e_focus "$main" || fail "the main window did not take the keyboard back"
first=$("$ENTRY" --find vida | head -n 1)
[ -n "$first" ] || fail "no entry contains 'vida'"
e2e_wait_until 5 e2e_copies "$("$ENTRY" "$first")" || fail "find first did not show entry $first"

# Reopen: the text is still there; walk every match to the end notice.
xdotool key ctrl+a
loc=$(e2e_wait_until 10 e2e_window "Localizar") || fail "Ctrl+A did not show the search window again"
e2e_wait_until 10 e2e_focused "$loc" || fail "the search window did not take the keyboard again"
matches=$("$ENTRY" --find vida | wc -l)
xdotool key Return Return   # focus on find first, find first
i=1
while [ $i -lt "$matches" ]; do xdotool key Return; i=$((i + 1)); done
xdotool key Return          # past the last match: the end notice
notice=$(e2e_wait_until 5 e2e_window "Informação") || fail "no end notice after $matches matches"
e2e_wait_until 5 e2e_focused "$notice" || fail "the end notice did not take the keyboard"
xdotool key Return          # close it
e2e_wait_until 5 e2e_no_window "Informação" || fail "the end notice did not close"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Localizar" || fail "Escape did not close the search window"

# ---- the message file: Alt+A, type a subject and a two-line text, Alt+S
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+a
arq=$(e2e_wait_until 10 e2e_window "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not show the message file"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file did not take the keyboard"
xdotool type --delay 30 "Parab"
xdotool key 200             # ç, on its own key
xdotool type --delay 30 "o"
xdotool key Tab
xdotool type --delay 30 "Bom dia"
xdotool key Return
xdotool type --delay 30 "Tchau"
data="$E2E_DIR/VL32.DAT"
# Alt+S presses "Salvar" as a short animation: the save lands a moment later.
xdotool key alt+s
e2e_wait_until 5 e2e_size_is "$data" 228 || fail "the data file holds $(wc -c < "$data") bytes, not one record"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Arquivo de Mensagens - Velumar 2.5" || fail "Esc did not hide the message file"

bytes() { e2e_bytes "$data" "$1" "$2"; }
# Subject "Parabço": length 7, then cp1252 bytes (ç is 231).
[ "$(bytes 0 8)" = "7 80 97 114 97 98 231 111" ] || fail "subject bytes are $(bytes 0 8)"
# Text "Bom dia" CR LF "Tchau": length 14, at offset 26.
[ "$(bytes 26 15)" = "14 66 111 109 32 100 105 97 13 10 84 99 104 97 117" ] || fail "text bytes are $(bytes 26 15)"
[ "$(bytes 227 1)" = "0" ] || fail "the record is marked deleted"

# Closing the program keeps the record: "f" in the options menu is "Fechar".
e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+o
e2e_wait_until 5 e2e_popup velumar >/dev/null || fail "Alt+O did not open the options menu"
xdotool key f
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "&Fechar did not end the program"
[ "$(wc -c < "$data")" -eq 228 ] || fail "the record did not survive the end of the program"
echo "search and message file: keyboard walk, end notice, record stored byte for byte"
