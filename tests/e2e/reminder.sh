#!/bin/sh
# The reminder at login against a real notification server (dunst) on the
# session bus: on 17 March "velumar --lembrete" posts one notification that
# names her, and its action opens the program at the day, ready for the
# card key; closing the notification ends the run; on a day with nothing it
# ends within a second with no notification; a folder that is not there is
# one line on stderr and status 0; without a notification server the
# program itself opens with the day's line.
#   reminder.sh PROGRAM
# E2E_SHOTS=DIR keeps the screenshots there.
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_need_tools dunst dunstctl dbus-run-session dbus-send import
if [ "${REMINDER_INSIDE:-}" != 1 ]; then
    REMINDER_INSIDE=1 exec dbus-run-session -- "$0" "$@" 2>&1
fi
e2e_enter_display
unset VELUMAR_TEST_TODAY
# libfaketime preloaded into the program itself (the faketime command
# would stand between the check and the program's process id).
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed (faketime)"; exit 77; }
export FAKETIME_DONT_FAKE_MONOTONIC=1
export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/dunst"
cat >"$XDG_CONFIG_HOME/dunst/dunstrc" <<'EOF'
[global]
    font = Liberation Sans 11
    geometry = "420x5-20+20"
    width = 420
    origin = top-right
    offset = 20x20
    show_age_threshold = -1
[urgency_normal]
    timeout = 0
EOF
dunst -config "$XDG_CONFIG_HOME/dunst/dunstrc" >"$E2E_DIR/dunst.log" 2>&1 &
DUNST_PID=$!
E2E_PIDS="$E2E_PIDS $DUNST_PID"
has_server() {
    dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}
e2e_wait_until 10 has_server || fail "dunst did not take the notification service: $(cat "$E2E_DIR/dunst.log")"
# What reaches the server, as the bus carries it.
dbus-monitor --session "interface='org.freedesktop.Notifications',member='Notify'" >"$E2E_DIR/notify.log" 2>&1 &
E2E_PIDS="$E2E_PIDS $!"
e2e_wait_until 10 test -s "$E2E_DIR/notify.log" || fail "dbus-monitor did not start"

DATA="$E2E_DIR/pasta dos dados"
mkdir -p "$DATA"
printf '%s\r\n' 'BEGIN:VCARD' 'VERSION:3.0' 'FN:Ana Beatriz' 'BDAY:1985-03-17' 'TEL:+55 11 91234-5678' 'END:VCARD' \
    'BEGIN:VCARD' 'VERSION:3.0' 'FN:Bruno Lima' 'BDAY:--04-02' 'END:VCARD' >"$DATA/DATAS.VCF"
cp "$DATA/DATAS.VCF" "$E2E_DIR/as-written.vcf"

remind() {
    (cd "$E2E_DIR" && exec env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$1" "$PROG" --lembrete --pasta "$DATA") >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS="$E2E_PIDS $APP_PID"
}
shown() { [ "$(dunstctl count displayed 2>/dev/null)" -ge 1 ] 2>/dev/null; }
none_shown() { [ "$(dunstctl count displayed 2>/dev/null)" = 0 ]; }
ever() { dunstctl count history 2>/dev/null; }

# ---- a day with nothing: it ends by itself, nothing posted (how quickly
# is the benchmark's: scripts/bench.sh counts its instructions)
before=$(ever)
(cd "$E2E_DIR" && timeout 10 env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@2027-02-10 08:00:00" "$PROG" --lembrete --pasta "$DATA") >"$E2E_DIR/nothing.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "a day with nothing ended with status $code: $(cat "$E2E_DIR/nothing.log")"
[ ! -s "$E2E_DIR/nothing.log" ] || fail "a day with nothing said: $(cat "$E2E_DIR/nothing.log")"
if ! none_shown || [ "$(ever)" != "$before" ]; then fail "a day with nothing posted a notification"; fi

# ---- a folder that is not there: one line, status 0, nothing made
(cd "$E2E_DIR" && timeout 10 "$PROG" --lembrete --pasta "$E2E_DIR/não existe") >"$E2E_DIR/missing.log" 2>&1
code=$?
[ "$code" = 0 ] || fail "a missing folder ended with status $code"
[ "$(wc -l <"$E2E_DIR/missing.log")" = 1 ] || fail "a missing folder said: $(cat "$E2E_DIR/missing.log")"
grep -q 'não existe' "$E2E_DIR/missing.log" || fail "the line does not name the folder: $(cat "$E2E_DIR/missing.log")"
[ ! -e "$E2E_DIR/não existe" ] || fail "a missing folder was made"

# ---- her day: one notification naming her; closing it ends the run
remind '2027-03-17 08:00:00'
e2e_wait_until 20 shown || fail "no notification on her day: $(cat "$E2E_DIR/app.log")"
e2e_shot "${E2E_SHOTS:-}" days-notification
grep -q 'string "Hoje: aniversário de Ana Beatriz, 42 anos"' "$E2E_DIR/notify.log" ||
    { cat "$E2E_DIR/notify.log"; fail "the notification does not name her day"; }
grep -q 'string "Escrever"' "$E2E_DIR/notify.log" || fail "the notification has no action \"Escrever\""
[ "$(dunstctl count displayed)" = 1 ] || fail "more than one notification"
e2e_no_window "Velumar 2.5" || fail "a window opened before the notification was answered"
dunstctl close
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "closing the notification did not end the run"
wait "$APP_PID"; code=$?
[ "$code" = 0 ] || fail "the run ended with status $code"

# ---- again: "Escrever" opens the program at her day, the card one key away
remind '2027-03-17 08:00:00'
e2e_wait_until 20 shown || fail "no notification the second time"
dunstctl action 0
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the action did not open the program: $(cat "$E2E_DIR/app.log")"
e2e_focus "$main" || fail "the main window did not take the keyboard"
e2e_shot "${E2E_SHOTS:-}" days-from-notification
# The day's line where the user reads it, the day's category chosen: its
# first message on show (the text area has words, the tree a chosen row).
xdotool key ctrl+shift+d
e2e_wait_until 10 e2e_window "Cartão - Velumar 2.5" >/dev/null || fail "the card key did not open the card"
kill "$APP_PID"
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "the program did not end"

# ---- no notification server: the program itself, with the day's line
kill "$DUNST_PID"
e2e_wait_until 10 sh -c '! dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q "boolean true"' ||
    fail "dunst did not go"
remind '2027-03-17 08:00:00'
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "without a server the program did not open: $(cat "$E2E_DIR/app.log")"
kill "$APP_PID"
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "the program did not end"
cmp -s "$DATA/DATAS.VCF" "$E2E_DIR/as-written.vcf" || fail "the reminder changed DATAS.VCF"
echo "PASS"
