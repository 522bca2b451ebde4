#!/bin/sh
# What a Windows screen reader is handed: velumar.exe under wine, on Xvfb
# with openbox, with a recorder of ours standing in for uiautomationcore.dll
# in a wine prefix of this check's own. A reader asks the window for its
# UI Automation root first (uia_client.exe does), then the keys go in; at
# each step the recorder's log must show, within a time limit, one
# notification whose text holds what the step shows (the message's start
# and the status, or the step's result), up to a card copied and saved.
#   e2e_uia.sh WINE_RUN VELUMAR_EXE ENTRY_TEXT_EXE RECORDER_DLL UIA_CLIENT_EXE
# A step that misses its notification is told and the check goes on to
# the next, so that one run shows every step; it fails at the end. The log,
# cut into the steps, is kept as $VELUMAR_UIA_KEEP when that is set.
set -u
RUN="$1"; PROG="$2"; ENTRY_EXE="$3"; RECORDER="$4"; CLIENT="$5"
. "$(dirname "$0")/../e2e/lib.sh"
e2e_need_tools /usr/lib/wine/wine64
e2e_enter_display "$@"

# A prefix of this check's own: the recorder replaces the system's DLL
# there, and nowhere else.
export WINEPREFIX="$E2E_DIR/prefix"
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=wineserver
# shellcheck disable=SC2317  # called by the trap
finish() {
    [ -n "${VELUMAR_UIA_KEEP:-}" ] && [ -f "$E2E_DIR/steps.log" ] && cp "$E2E_DIR/steps.log" "$VELUMAR_UIA_KEEP"
    "$server" -k 2>/dev/null
    e2e_cleanup
}
trap finish EXIT
mkdir -p "$WINEPREFIX"
"$server" -p
"$RUN" cmd /c exit >/dev/null 2>&1
system32="$WINEPREFIX/drive_c/windows/system32"
[ -d "$system32" ] || fail "wine made no prefix in $WINEPREFIX"
cp "$RECORDER" "$system32/uiautomationcore.dll"
export WINEDLLOVERRIDES="uiautomationcore=n"
LOG="$E2E_DIR/uia.log"
: >"$LOG"
export VELUMAR_UIA_LOG="Z:$LOG"

# The catalogue's facts, from the same code, in UTF-8.
ENTRY() { "$RUN" "$ENTRY_EXE" "$@" 2>/dev/null | tr -d '\r'; }
# The first words of a message, as a notification starts.
start_of() { ENTRY "$1" | head -n 1 | cut -c1-20; }

# ---- the recorder's log
MARK=1
STEP=""
MISSED=""
since() { tail -n +"$MARK" "$LOG"; }
# The program's own notifications, raised by its windows. (Qt's combo box
# raises its own for the text it is set to, apart from these.)
notifications() { since | grep '^notification .* | Window('; }
# A notification since the mark holds every text given.
notified() {
    notifications | LC_ALL=C awk -v n=$# 'BEGIN { for (i = 1; i <= n; i++) want[i] = ARGV[i]; ARGC = 1 }
        { ok = 1; for (i = 1; i <= n; i++) if (index($0, want[i]) == 0) ok = 0; if (ok) found = 1 }
        END { exit !found }' "$@"
}
show_log() { echo "--- the recorder's log since the step began:"; since; }
missed() {
    echo "MISSED: $STEP: $*"
    show_log
    MISSED="$MISSED
  $STEP: $*"
}
# Start a step (or end one, with no name): the step before raised exactly
# one notification (time has passed since it was found, for a second one
# to show). Each step's part of the log goes to steps.log.
two_or_more() { [ "$(notifications | wc -l)" -ge 2 ]; }
mark() {
    if [ -n "$STEP" ]; then
        # A second notification of the step, if any, comes within a moment.
        e2e_wait_until 1 two_or_more 2>/dev/null
        { echo "== $STEP"; since; } >>"$E2E_DIR/steps.log"
        count=$(notifications | wc -l)
        [ "$count" -eq 1 ] || missed "$count notifications, not one"
    fi
    STEP="${1:-}"
    MARK=$(($(wc -l <"$LOG") + 1))
}
# The step's notification, within 10 seconds.
heard() {
    e2e_wait_until 10 notified "$@" 2>/dev/null || missed "no notification with: $*"
}

(cd "$E2E_DIR" && exec "$RUN" "$PROG") >"$E2E_DIR/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS="$E2E_PIDS $APP_PID"
main=$(e2e_wait_until 90 e2e_window "Velumar 2.5") || fail "the main window did not appear under wine"
e2e_focus "$main" || fail "the main window did not take the keyboard"
# As a reader does: the window's root first; Qt's bridge starts on it.
"$RUN" "$CLIENT" "Velumar 2.5" >>"$E2E_DIR/app.log" 2>&1 || fail "uia_client could not reach the main window"
e2e_wait_until 10 grep -q '^root .*provider=yes' "$LOG" || { show_log; fail "the window handed UI Automation no root"; }

mark "Down in the tree"
xdotool key Down
heard "$(start_of 111)" "Amizade: 1 de 2"

mark "paging with the arrows"
xdotool key Tab Down
heard "$(start_of 112)" "Amizade:  2"

mark
xdotool key shift+Tab
row_focused() { since | grep -q '^event 20005 focus | TreeItem.*name="Amizade"'; }
e2e_wait_until 10 row_focused || { show_log; fail "the tree's row was not focused for UI Automation"; }

first=$(ENTRY --find amigo | head -n 1)
second=$(ENTRY --find amigo | sed -n 2p)
[ -n "$second" ] || fail "velumar_entry_text found fewer than two entries with 'amigo' under wine"
mark
xdotool key ctrl+a
loc=$(e2e_wait_until 20 e2e_window "Localizar") || fail "Ctrl+A did not show the search window"
e2e_wait_until 10 e2e_focused "$loc" || fail "the search window did not take the keyboard"
xdotool type --delay 40 "amigo"
mark "a search match"
xdotool key Return Return
heard "$(start_of "$first")" "$(ENTRY --path "$first")"
mark "the next search match"
xdotool key Return
heard "$(start_of "$second")" "$(ENTRY --path "$second")"
mark

# On to the end of the catalogue: the notice is a message box, which a
# reader reads as a dialog when it takes the focus (on Linux, too).
matches=$(ENTRY --find amigo | wc -l)
i=2
while [ $i -lt "$matches" ]; do xdotool key Return; i=$((i + 1)); done
notice_read() { since | grep -q '^event 20005 focus | Button.*| in Window.*value="Fim da Pesquisa'; }
mark
xdotool key Return
e2e_wait_until 10 e2e_window "Informação" >/dev/null || fail "no end notice after $matches matches"
STEP="the end of the search"
e2e_wait_until 10 notice_read || missed "the end notice's text did not reach UI Automation with its focus"
{ echo "== $STEP"; since; } >>"$E2E_DIR/steps.log"
STEP=""
xdotool key Return
e2e_wait_until 10 e2e_no_window "Informação" || fail "the end notice did not close"
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Localizar" || fail "Escape did not close the search window"

e2e_focus "$main" || fail "the main window did not take the keyboard back"
xdotool key alt+a
arq=$(e2e_wait_until 20 e2e_window "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not show the message file"
e2e_wait_until 10 e2e_focused "$arq" || fail "the message file did not take the keyboard"
xdotool type --delay 40 "Teste"
mark "a save in the message file"
xdotool key alt+s
heard "Mensagem: 1 / 1"
e2e_wait_until 10 e2e_size_is "$E2E_DIR/VL32.DAT" 228 || fail "the save did not reach VL32.DAT"
mark "a new message in the message file"
xdotool key alt+i
heard "Mensagem: 2 / 1"
mark "back to the message saved"
xdotool key alt+a
heard "Teste" "Mensagem: 1 / 1"
mark
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Arquivo de Mensagens - Velumar 2.5" || fail "Esc did not hide the message file"

# A group of categories, opened and closed with the keypad's + and -.
e2e_focus "$main" || fail "the main window did not take the keyboard back"
mark "Down to a group"
xdotool key Down
heard "Aniversário"
mark "a group opened"
xdotool key KP_Add
heard "expandido"
mark "a group closed"
xdotool key KP_Subtract
heard "recolhido"
mark

# A card of the entry on show: copied and saved, each said once.
pictures=$("$RUN" winepath -u "$("$RUN" cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')" 2>/dev/null |
    tr -d '\r')/Pictures
mkdir -p "$pictures"
xdotool key Up
e2e_wait_until 10 notified "$(start_of 111)" || { show_log; fail "Up did not bring entry 111 back"; }
mark
xdotool key ctrl+shift+c
card=$(e2e_wait_until 30 e2e_window "Cartão - Velumar 2.5") || fail "Ctrl+Shift+C opened no card window"
e2e_wait_until 10 e2e_focused "$card" || fail "the card window did not take the keyboard"
mark "the card copied"
xdotool key alt+c
heard "Cartão copiado"
mark
xdotool key alt+s
dialog=$(e2e_wait_until 30 e2e_window "Salvar imagem") || fail "Salvar imagem opened no dialog"
e2e_wait_until 10 e2e_focused "$dialog" || fail "the save dialog did not take the keyboard"
mark "the card saved"
xdotool key Return
heard "Cartão salvo em" "cartao-amizade.png"
e2e_wait_until 10 test -s "$pictures/cartao-amizade.png" || missed "no card in $pictures"
mark
xdotool key Escape
e2e_wait_until 10 e2e_no_window "Cartão - Velumar 2.5" || fail "Esc did not hide the card window"
e2e_focus "$main" || fail "the main window did not take the keyboard back"

xdotool key alt+F4
e2e_wait_until 20 e2e_ended "$APP_PID" || fail "Alt+F4 did not end the program"
echo "--- the recorder's log, step by step:"
cat "$E2E_DIR/steps.log"
[ -z "$MISSED" ] || { echo "FAIL: steps that did not reach UI Automation as one notification:$MISSED"; exit 1; }
echo "PASS: every step reached UI Automation as one notification"
