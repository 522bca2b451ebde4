#!/bin/sh
# What a blind user hears: the real screen reader (Orca) on the real
# program, driven by keys alone. Orca runs in a private D-Bus session with
# the accessibility bus on and writes every line it would speak to its
# debug log (a speech server with a silent sound device takes the lines);
# the check waits for the lines a step must bring.
#   screen_reader.sh PROGRAM ENTRY_TEXT
set -u
PROG="$1"; ENTRY="$2"
. "$(dirname "$0")/lib.sh"
e2e_need_tools orca speech-dispatcher dbus-run-session dbus-send script
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi-bus-launcher is not installed (at-spi2-core)"; exit 77; }
if [ "${SCREEN_READER_INSIDE:-}" != 1 ]; then
    SCREEN_READER_INSIDE=1 exec dbus-run-session -- "$0" "$@" 2>&1
fi
e2e_enter_display

# A fresh home: Orca and the speech server keep their settings there.
export HOME="$E2E_DIR/home"
mkdir -p "$HOME"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
E2E_PIDS="$E2E_PIDS $!"
e2e_wait_until 10 dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 || fail "the accessibility bus did not start"
dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true || fail "could not switch assistive technology on"

# A speech server that speaks nothing, at once: a module that runs "true"
# for every line, on ALSA's null device (a server needs an output that
# opens without a sound card; without a server at all, Orca waits on one
# for minutes; the stock dummy module plays a recording for every line
# and keeps Orca waiting on it).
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

# Orca writes its debug file through a buffer and the last lines of a step
# would wait in it for the next step's: its debug file is a terminal
# (written line by line), which "script" copies to the log as it comes.
# Orca runs once for a user: another one (an earlier check's, still going
# away) makes it refuse to start. The shell "script" runs the command with
# is the user's $SHELL, or sh where none is set, which would keep Orca as
# its child: "exec" makes Orca the terminal's own process either way.
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
e2e_wait_until 30 no_other_orca 2>/dev/null ||
    { echo "SKIP: another Orca runs for this user, and Orca runs once for a user"; exit 77; }
LOG="$E2E_DIR/orca.log"
mkdir -p "$E2E_DIR/orca"
script -qfc "exec orca -u '$E2E_DIR/orca' --debug-file=/dev/tty" "$LOG" </dev/null >/dev/null 2>&1 &
SCRIPT_PID=$!
orca_pid() { pgrep -P "$SCRIPT_PID" -x orca; }
ORCA_PID=$(e2e_wait_until 10 orca_pid) || fail "Orca did not start"
# Orca first: it would outlive its terminal for a while.
E2E_PIDS="$ORCA_PID $SCRIPT_PID $E2E_PIDS"

# Every line Orca spoke since the mark, one utterance a line, spaces
# squeezed (a line may run over several lines of the log).
speech() {
    tail -n +"$MARK" "$LOG" 2>/dev/null | tr -d '\r' | awk '
        /SPEECH OUTPUT: / { sub(/^.*SPEECH OUTPUT: /, ""); s = $0; on = 1 }
        on && !/SPEECH OUTPUT: / { if (/^[0-9][0-9]:[0-9][0-9]:/) { on = 0 } else { s = s " " $0 } }
        on && /\{.established/ { sub(/ ?\{.established.*$/, "", s); print s; on = 0 }' | tr -s ' \t'
}
# Orca has said (in one utterance each, in any order) every text given.
said() {
    for text in "$@"; do
        speech | grep -qF -- "$(printf '%s' "$text" | tr -s ' \t\n' '   ')" || return 1
    done
}
# Orca has said none of the texts given (since the mark).
unsaid() {
    what="$1"; shift
    for text in "$@"; do
        if said "$text"; then
            echo "--- Orca said:"; speech
            fail "$what: did not expect to hear: $text"
        fi
    done
}
# Start a new step: only what is said from now on counts.
mark() { MARK=$(($(wc -l <"$LOG") + 1)); }
# Wait for the texts, or fail showing what was said.
expect() {
    what="$1"; shift
    e2e_wait_until 20 said "$@" 2>/dev/null && return 0
    echo "--- Orca said:"; speech
    [ -n "${SCREEN_READER_LOG:-}" ] && cp "$LOG" "$SCREEN_READER_LOG"
    fail "$what: expected to hear: $*"
}

MARK=1
e2e_wait_until 60 said "Screen reader on" 2>/dev/null || fail "Orca did not start: $(tail -n 5 "$LOG")"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 e2e_start "$PROG"
main=$(e2e_wait_until 20 e2e_window "Velumar 2.5") || fail "the main window did not appear"
e2e_focus "$main" || fail "the main window did not take the keyboard"
expect "the main window" "Velumar 2.5 frame"

# ---- a browse step: Down from the first category to "Amizade"
mark
xdotool key Down
expect "a browse step" "$("$ENTRY" 111)" "Amizade: 1 de 2"

# ---- paging: Tab to the arrows (they say what is on show and their keys), Down
mark
xdotool key Tab
expect "the arrows" "spin button" "para baixo"
mark
xdotool key Down
expect "paging" "$("$ENTRY" 112)" "Amizade: 2"

# ---- "read status bar" (Orca's desktop layout: Insert+KP_Enter twice)
mark
xdotool key Insert+KP_Enter Insert+KP_Enter
expect "read status bar" "Amizade: 2 status"

# ---- the ends of the category: a step past either end is said
mark
xdotool key Down
expect "a step past the last message" "Última mensagem de Amizade"
mark
xdotool key Up
expect "a step back" "Amizade: 1"
mark
xdotool key Up
expect "a step before the first message" "Primeira mensagem de Amizade"

# ---- back to the tree: it says the row the user is on
mark
xdotool key shift+Tab
expect "the tree taking the focus back" "Amizade."

# ---- the first step into a category says how many messages it holds
mark
xdotool key Down Down Down
expect "a category of three messages" "$("$ENTRY" 241)" "Casamento: 1 de 3"

# ---- all expanded: a row without children is never "expanded"
mark
xdotool key ctrl+e
xdotool key Up
expect "a leaf row after Ctrl+E" "Ano Novo."
unsaid "a leaf row after Ctrl+E" "Ano Novo expanded" "Ano Novo collapsed"
mark
xdotool key Up
expect "a child row after Ctrl+E" "Geral."
unsaid "a child row after Ctrl+E" "Geral expanded" "Geral collapsed"

# ---- collapsed with a child row chosen: the keyboard is on its group's
# row, and Down goes to the row below that one
mark
xdotool key ctrl+r
expect "the chosen row's group after Ctrl+R" "Aniversário"
mark
xdotool key Down
expect "the row below the group" "Ano Novo: 1"

# ---- a copy is confirmed
mark
xdotool key ctrl+c
expect "a copy" "Mensagem copiada"

# ---- the text area's menu from the tree, its first item active at once
mark
xdotool key shift+F10
expect "the text area's menu" "Copiar"
xdotool key Escape

# ---- the options menu speaks its first item; "Sempre Visivel" its state
mark
xdotool key alt+o
expect "the options menu" "Expandir"
mark
xdotool key Up Up Up Up
expect "an unchecked item" "Sempre Visivel" "desligado"
mark
xdotool key Return
expect "always on top switched on" "Sempre visível ligado"
mark
xdotool key alt+o
expect "the options menu again" "Expandir"
mark
xdotool key Up Up Up Up
expect "a checked item" "Sempre Visivel" "ligado"
mark
xdotool key Return
expect "always on top switched off" "Sempre visível desligado"

# ---- the about box: every text is read, the version and the e-mail too
mark
xdotool key alt+o
expect "the options menu for the about box" "Expandir"
mark
xdotool key Up Return
about=$(e2e_wait_until 10 e2e_window "Informações sobre o programa") || fail "'Sobre' did not show the about box"
expect "the about box" "Versão 2.5" "contato@example.com"
e2e_wait_until 10 e2e_focused "$about" || fail "the about box did not take the keyboard"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Informações sobre o programa" || fail "Esc did not close the about box"

# ---- the help: Tab says a link, Enter follows it
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark
xdotool key F1
help=$(e2e_wait_until 10 e2e_window "Ajuda - Velumar 2.5") || fail "F1 did not show the help"
e2e_wait_until 10 e2e_focused "$help" || fail "the help did not take the keyboard"
mark
xdotool key Tab Tab
expect "a link of the help" "Copiar uma mensagem, link"
mark
xdotool key Return
expect "a link followed" "Título nível 2: Copiar uma mensagem"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Ajuda - Velumar 2.5" || fail "Esc did not close the help"
e2e_focus "$main" || fail "the main window did not take the keyboard back"

# ---- a search match: Ctrl+A, "amigo", Enter to find first, Enter again
first=$("$ENTRY" --find amigo | head -n 1)
[ -n "$first" ] || fail "no entry contains 'amigo'"
mark
xdotool key ctrl+a
loc=$(e2e_wait_until 10 e2e_window "Localizar") || fail "Ctrl+A did not show the search window"
e2e_wait_until 10 e2e_focused "$loc" || fail "the search window did not take the keyboard"
expect "the search window" "Localizar dialog"
xdotool type --delay 30 "amigo"
mark
xdotool key Return Return
expect "a search match" "$("$ENTRY" "$first")" "$("$ENTRY" --path "$first")"
second=$("$ENTRY" --find amigo | sed -n 2p)
mark
xdotool key Return
expect "the next search match" "$("$ENTRY" "$second")" "$("$ENTRY" --path "$second")"
# On to the end of the catalogue: the end notice is read.
matches=$("$ENTRY" --find amigo | wc -l)
i=2
while [ $i -lt "$matches" ]; do xdotool key Return; i=$((i + 1)); done
mark
xdotool key Return
notice=$(e2e_wait_until 10 e2e_window "Informação") || fail "no end notice after $matches matches"
expect "the end of the catalogue" "Fim da Pesquisa"
e2e_wait_until 5 e2e_focused "$notice" || fail "the end notice did not take the keyboard"
xdotool key Return
e2e_wait_until 5 e2e_no_window "Informação" || fail "the end notice did not close"
xdotool key Escape
e2e_wait_until 5 e2e_no_window "Localizar" || fail "Escape did not close the search window"

# ---- the message file: a subject typed, "&Salvar"
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark
xdotool key alt+a
arq=$(e2e_wait_until 10 e2e_window "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not show the message file"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file did not take the keyboard"
# (Its title, said as the window comes up, can be lost on a busy machine
# when Orca hears of the activation late; the field with the keyboard is
# always said. The window's frame role is asked of below, with the status
# line that only a frame has.)
expect "the message file" "Assunto"
xdotool type --delay 30 "Teste"
mark
xdotool key alt+s
expect "a save" "Mensagem: 1 / 1"
mark
xdotool key Insert+KP_Enter Insert+KP_Enter
expect "read status bar in the message file" "Mensagem: 1 / 1 status"


# ---- "Guardar como minha mensagem" by its key, from the main window's tree
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark
xdotool key ctrl+g
e2e_wait_until 10 e2e_focused "$arq" || fail "Ctrl+G did not bring the message file up"
# (The message on show is the search's last match: its category names it.)
last=$("$ENTRY" --find amigo | tail -n 1)
expect "a message kept" "Assunto: $("$ENTRY" --path "$last" | sed 's/.* \\ //')" "não salva"

# ---- coming back to the message file: the record on show and its place
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark
e2e_focus "$arq" || fail "the message file did not take the keyboard back"
expect "the message file again" "Mensagem: 2 / 1" "não salva"

# ---- after a question box, the field with the keyboard is read once: the
# line that follows says the subject and the place, not the text again
mark
xdotool key alt+a
e2e_wait_until 10 e2e_window "Confirmar" >/dev/null || fail "Alt+A with a change did not ask to save"
xdotool key Return
expect "the record before, the change saved" "Teste" "Mensagem: 1 / 2"
xdotool type --delay 30 "x"
mark
xdotool key alt+p
e2e_wait_until 10 e2e_window "Confirmar" >/dev/null || fail "Alt+P with a change did not ask to save"
xdotool key Return
kept=$("$ENTRY" "$last")
expect "the record after, the change saved" "$kept" "notification Melhoras Mensagem: 2 / 2"
unsaid "the record after, the change saved" "notification Melhoras $kept"

echo "PASS: Orca says the message, the status and every result"
