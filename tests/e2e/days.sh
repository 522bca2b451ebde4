#!/bin/sh
# People's days on the real program, as a user with a screen reader meets
# them: started under libfaketime on 17 March 2027 with a DATAS.VCF shaped
# like a phone's export, the day's line is on the status line and Orca says
# it; Ctrl+Shift+D chooses the category and opens the card for the person;
# Ctrl+D opens the Datas window, whose list Orca reads; its reminder switch
# writes the login entry, which GLib's own reader runs with the folder and
# the arguments intact (a folder with a blank, quotes, "%" and "$"), and
# takes it away. On a day with nothing the start is as ever.
#   days.sh PROGRAM
# E2E_SHOTS=DIR keeps the screenshots there.
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_need_tools python3 orca speech-dispatcher dbus-run-session dbus-send script gio import
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi-bus-launcher is not installed (at-spi2-core)"; exit 77; }
if [ "${SCREEN_READER_INSIDE:-}" != 1 ]; then
    SCREEN_READER_INSIDE=1 exec dbus-run-session -- "$0" "$@" 2>&1
fi
e2e_enter_display
unset VELUMAR_TEST_TODAY
# libfaketime preloaded into the program itself (the faketime command
# would stand between the check and the program's process id).
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed (faketime)"; exit 77; }
export FAKETIME_DONT_FAKE_MONOTONIC=1
export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# ---- Orca, as screen_reader.sh starts it (see there for why each step)
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS="$E2E_PIDS $!"
e2e_wait_until 10 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 || fail "the accessibility bus did not start"
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true || fail "could not switch assistive technology on"
mkdir -p "$E2E_DIR/speechd/modules"
cat >"$E2E_DIR/speechd/speechd.conf" <<'EOF'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "silent" "sd_generic" "silent.conf"
DefaultModule silent
EOF
cat >"$E2E_DIR/speechd/modules/silent.conf" <<'EOF'
GenericExecuteSynth "true"
AddVoice "pt" "MALE1" "silent"
EOF
speech-dispatcher -s -t 0 -C "$E2E_DIR/speechd" >"$E2E_DIR/speechd.log" 2>&1 &
E2E_PIDS="$E2E_PIDS $!"
e2e_wait_until 10 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
    fail "the speech server did not start: $(cat "$E2E_DIR/speechd.log")"
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
e2e_wait_until 30 no_other_orca 2>/dev/null ||
    { echo "SKIP: another Orca runs for this user, and Orca runs once for a user"; exit 77; }
LOG="$E2E_DIR/orca.log"
mkdir -p "$E2E_DIR/orca"
script -qfc "exec orca -u '$E2E_DIR/orca' --debug-file=/dev/tty" "$LOG" </dev/null >/dev/null 2>&1 &
SCRIPT_PID=$!
orca_pid() { pgrep -P "$SCRIPT_PID" -x orca; }
ORCA_PID=$(e2e_wait_until 10 orca_pid) || fail "Orca did not start"
E2E_PIDS="$ORCA_PID $SCRIPT_PID $E2E_PIDS"
speech() {
    tail -n +"$MARK" "$LOG" 2>/dev/null | tr -d '\r' | awk '
        /SPEECH OUTPUT: / { sub(/^.*SPEECH OUTPUT: /, ""); s = $0; on = 1 }
        on && !/SPEECH OUTPUT: / { if (/^[0-9][0-9]:[0-9][0-9]:/) { on = 0 } else { s = s " " $0 } }
        on && /\{.established/ { sub(/ ?\{.established.*$/, "", s); print s; on = 0 }' | tr -s ' \t'
}
said() {
    for text in "$@"; do
        speech | grep -qF -- "$(printf '%s' "$text" | tr -s ' \t\n' '   ')" || return 1
    done
}
mark() { MARK=$(($(wc -l <"$LOG") + 1)); }
expect() {
    what="$1"; shift
    e2e_wait_until 20 said "$@" 2>/dev/null && return 0
    echo "--- Orca said:"; speech
    [ -n "${SCREEN_READER_LOG:-}" ] && cp "$LOG" "$SCREEN_READER_LOG"
    fail "$what: expected to hear: $*"
}
MARK=1
e2e_wait_until 60 said "Screen reader on" 2>/dev/null || fail "Orca did not start: $(tail -n 5 "$LOG")"

# ---- the data folder: a name a shell or a desktop entry could take apart
DATA="$E2E_DIR/dados de \"Zé\" 100% \$HOME"
mkdir -p "$DATA"
# A phone's export (tools/make_contacts.py: Android's and iPhone's shapes,
# photos, telephones, cards without a day), her birthday among them, and
# nobody else's on 14-17 March or 7-10 February.
MAKE_CONTACTS="$(dirname "$0")/../../tools/make_contacts.py"
python3 "$MAKE_CONTACTS" --count 200 --free 2027-02-10 --free 2027-03-17 \
    --person 'Ana Beatriz Souza;birthday;1985-03-17' -o "$DATA/DATAS.VCF" || fail "could not make the contacts file"
cp "$DATA/DATAS.VCF" "$E2E_DIR/as-written.vcf"

start_on() {
    (cd "$DATA" && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$1" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS="$E2E_PIDS $APP_PID"
}

# ---- 17 March: her birthday
mark
start_on '2027-03-17 09:00:00'
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
expect "the day's line at start" "Hoje: aniversário de Ana Beatriz Souza, 42 anos"
e2e_shot "${E2E_SHOTS:-}" days-line
mark
xdotool key Insert+KP_Enter Insert+KP_Enter
expect "read status bar" "Hoje: aniversário de Ana Beatriz Souza, 42 anos status"

# ---- one key to the card: the category chosen, "Para" filled
mark
xdotool key ctrl+shift+d
card=$(e2e_wait_until 10 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+D did not open the card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard"
expect "the card for her" "Para"
expect "the category chosen" "Aniversário \\ Geral: 1 de"
# "Para" holds her name as written: what the field holds, copied out.
xdotool key ctrl+a ctrl+c
e2e_wait_until 10 e2e_clipboard_is "Ana Beatriz Souza" || fail "\"Para\" holds: $(e2e_clipboard)"
e2e_shot "${E2E_SHOTS:-}" days-card
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not close the card window"

# ---- Ctrl+D: the Datas window, its list read
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark
xdotool key ctrl+d
dates=$(e2e_wait_until 10 e2e_window "Datas - Velumar 2.5") || fail "Ctrl+D did not open the Datas window"
e2e_wait_until 10 e2e_focused "$dates" || fail "the Datas window did not take the keyboard"
expect "the Datas window" "Datas - Velumar 2.5"
expect "the list's first row" "Ana Beatriz Souza"
mark
xdotool key Down
expect "the next row" "Aniversário."
e2e_shot "${E2E_SHOTS:-}" days-window
xprop -id "$dates" WM_TRANSIENT_FOR | grep -q 'window id' || fail "the Datas window is not the main window's own"

# ---- the reminder's switch: the entry written, run by GLib as written
mark
xdotool key alt+l
ENTRY="$XDG_CONFIG_HOME/autostart/velumar-lembrete.desktop"
e2e_wait_until 10 test -f "$ENTRY" || fail "the reminder's switch wrote no autostart entry"
expect "the switch" "Lembrete ligado"
grep -q '^Exec=.*--lembrete' "$ENTRY" || fail "the entry does not run --lembrete: $(cat "$ENTRY")"
# GLib (as GNOME and other desktops do) starts the entry: a stand-in of the
# program at the same path notes its folder and its arguments.
REAL_PROG=$(sed -n 's/^Exec="\([^"]*\)".*/\1/p' "$ENTRY")
[ "$REAL_PROG" = "$(readlink -f "$PROG")" ] || [ "$REAL_PROG" = "$PROG" ] || fail "Exec names another program: $REAL_PROG"
sed "s|^Exec=\"[^\"]*\"|Exec=\"$E2E_DIR/stand-in\"|" "$ENTRY" >"$E2E_DIR/entry.desktop"
cat >"$E2E_DIR/stand-in" <<EOF
#!/bin/sh
{ pwd; for a in "\$@"; do printf '%s\n' "\$a"; done; } >"$E2E_DIR/ran"
EOF
chmod +x "$E2E_DIR/stand-in"
gio launch "$E2E_DIR/entry.desktop" >/dev/null 2>&1 || fail "gio could not start the entry: $(cat "$ENTRY")"
e2e_wait_until 10 test -s "$E2E_DIR/ran" || fail "the entry did not run"
printf '%s\n' "$DATA" --lembrete --pasta "$DATA" >"$E2E_DIR/wanted"
cmp -s "$E2E_DIR/ran" "$E2E_DIR/wanted" || { echo "--- entry:"; cat "$ENTRY"; echo "--- ran with:"; cat "$E2E_DIR/ran"; fail "the entry's folder or arguments came apart"; }
mark
xdotool key alt+l
e2e_wait_until 10 test ! -e "$ENTRY" || fail "switching off left the entry"
expect "the switch off" "Lembrete desligado"
# Reading, the switches: nothing of the file written.
cmp -s "$DATA/DATAS.VCF" "$E2E_DIR/as-written.vcf" || fail "DATAS.VCF changed without a change of the user's"

# ---- an import through Qt's open dialog: what it did, in a box and aloud
python3 "$MAKE_CONTACTS" --count 300 --seed 7 --free 2027-03-17 --free 2027-02-10 -o "$E2E_DIR/phone.vcf" ||
    fail "could not make the contacts file to import"
mark
xdotool key alt+p
dialog=$(e2e_wait_until 10 e2e_window "Importar contatos") || fail "\"Importar contatos…\" opened no dialog"
e2e_focus "$dialog" || fail "the open dialog did not take the keyboard"
# The name pasted, not typed: every key typed into the dialog's field
# floods the reader with its completion's events.
printf '%s' "$E2E_DIR/phone.vcf" | xclip -selection clipboard
xdotool key ctrl+v Return
# The box (titled as the dialog was) has the keyboard once its button is read.
expect "the import's box" "OK push button"
e2e_shot "${E2E_SHOTS:-}" days-import
mark
xdotool key Return
e2e_wait_until 10 e2e_focused "$dates" || fail "the Datas window did not take the keyboard back"
expect "the import's summary" "300 contatos lidos"
cmp -s "$DATA/DATAS.VCF" "$E2E_DIR/as-written.vcf" && fail "the import wrote nothing to DATAS.VCF"
kill "$APP_PID"
e2e_wait_until 10 e2e_ended "$APP_PID" || fail "the program did not end"

# ---- 10 February: nothing; the start as ever
mark
start_on '2027-02-10 09:00:00'
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
expect "the main window" "Velumar 2.5 frame"
mark
xdotool key Insert+KP_Enter Insert+KP_Enter
expect "read status bar on a day with nothing" "F1 = Ajuda status"
said "Hoje:" && fail "a day with nothing spoke of a day"
e2e_shot "${E2E_SHOTS:-}" days-nothing
echo "PASS"
