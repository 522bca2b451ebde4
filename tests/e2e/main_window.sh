#!/bin/sh
# The main window as a person meets it: it appears with its title and
# size, the keyboard chooses categories, Ctrl+C copies what is on show,
# and "Fechar" ends the program.
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"

e2e_start "$PROG"
win=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
[ "$(e2e_size "$win")" = "586x298" ] || fail "client size is $(e2e_size "$win"), not 586x298"
e2e_focus "$win" || fail "the main window did not take the keyboard"

# The tree has the focus on its first row, nothing chosen yet: Down chooses
# the second category and shows it at once, Up the first.
xdotool key Down
e2e_wait_until 5 e2e_copies "$("$ENTRY" 111)" || fail "after Down the clipboard holds '$(e2e_clipboard)', not entry 111"
xdotool key Up
e2e_wait_until 5 e2e_copies "$("$ENTRY" 101)" || fail "after Up the clipboard is not entry 101"

# Tab to the spin button; Down steps to the category's next entry.
xdotool key Tab Down
e2e_wait_until 5 e2e_copies "$("$ENTRY" 102)" || fail "the spin button did not step to entry 102"

# A click on "Fechar" (bottom bar, right) ends the program.
xdotool mousemove --window "$win" 540 281 click 1
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "the program did not end after a click on Fechar"
[ -f "$E2E_DIR/VL32.DAT" ] || fail "no data file was created in the start folder"
echo "main window: title, size, keyboard browsing, copy and close work"
