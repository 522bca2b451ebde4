#!/bin/sh
# The reminder at login under wine: the Datas window's switch writes the
# value of the user's Run key (read back with wine's own "reg query") with
# the program, --lembrete and the data folder quoted, and switching off
# removes it; "velumar.exe --lembrete" on a day with nothing ends with 0.
#   reminder_wine.sh WINE_RUN VELUMAR_EXE
set -u
RUN="$1"; PROG="$2"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64
e2e_enter_display "$@"
prefix=$(e2e_wine_prefix "$RUN")
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
run_value() { "$RUN" reg query "$KEY" /v "Velumar lembrete" 2>/dev/null | tr -d '\r' | grep 'Velumar lembrete'; }

# ---- a day with nothing: status 0, at once, no window
(cd "$E2E_DIR" && timeout 60 env VELUMAR_TEST_TODAY=2027-02-10 "$RUN" "$PROG" --lembrete) >"$E2E_DIR/nothing.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "velumar.exe --lembrete on a day with nothing ended with $code: $(cat "$E2E_DIR/nothing.log")"

# ---- the switch: the Run value written, then removed
DATA="$E2E_DIR/pasta de dados"
mkdir -p "$DATA"
e2e_wait_until 20 e2e_no_blind_desktop "$prefix" || fail "wine kept a desktop without a display"
(cd "$DATA" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS="$E2E_PIDS $APP_PID"
main=$(e2e_wait_until 60 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
xdotool key ctrl+d
dates=$(e2e_wait_until 20 e2e_window "Datas - Velumar 2.5") || fail "Ctrl+D did not open the Datas window"
e2e_focus "$dates" || fail "the Datas window did not take the keyboard"
[ -z "$(run_value)" ] || fail "a Run value before the switch: $(run_value)"
xdotool key alt+l
e2e_wait_until 20 run_value >/dev/null || fail "the switch wrote no Run value"
value=$(run_value)
printf "%s\n" "$value" | grep -q 'velumar.exe" "--lembrete" "--pasta" "[A-Z]:\\.*pasta de dados"' ||
    fail "the Run value does not start the program in the data folder: $value"
xdotool key alt+l
e2e_wait_until 20 sh -c "! \"$RUN\" reg query '$KEY' /v 'Velumar lembrete' >/dev/null 2>&1" ||
    fail "switching off left the Run value: $(run_value)"
echo "PASS"
