#!/bin/sh
# An installed Velumar as a user starts it: COMMAND (the desktop entry's
# Exec, or a path to the program) started in a new folder under Xvfb and
# openbox shows its main window, F1 shows the text of its help file (not
# the page that says the file is missing), and its data file is kept in
# the folder it was started in.
#
#   start_and_help.sh COMMAND [ARGS...]
set -u
. "$(dirname "$0")/../e2e/lib.sh"
e2e_enter_display "$@"

e2e_start "$@"
win=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$win" || fail "the main window did not take the keyboard"
xdotool key F1
help=$(e2e_wait_until 10 e2e_window "Ajuda - Velumar 2.5") || fail "F1 did not open the help window"
e2e_focus "$help" || fail "the help window did not take the keyboard"
# Copy the help text out as a reader could and look for its first heading.
shows_help() { xdotool key ctrl+a ctrl+c && e2e_clipboard | grep -q "Como usar o Velumar"; }
e2e_wait_until 5 shows_help || fail "the help window does not show the help file: $(e2e_clipboard | head -c 300)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended by itself"
[ -f "$E2E_DIR/VL32.DAT" ] || fail "no data file in the folder the program was started in"
echo "started '$*': main window, help file shown on F1, data file in the start folder"
