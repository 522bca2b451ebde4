#!/bin/sh
# Two copies of the program in one folder, through their windows. Copy A
# shows its third message; copy B deletes the first (the file is compacted,
# the third moves up) and adds a message of its own, which lands where A's
# record was. A then corrects and saves what it shows: the correction must
# go to A's record where it stands now, B's message must stay, and A must
# say that the other copy changed the file.
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"
data="$E2E_DIR/VL32.DAT"

# One record: subject and text with their length bytes, zeros after them.
record() {
    printf "\\$(printf '%03o' ${#1})%s" "$1"; head -c $((25 - ${#1})) /dev/zero
    printf "\\$(printf '%03o' ${#2})%s" "$2"; head -c $((200 - ${#2})) /dev/zero
    head -c 1 /dev/zero
}
{ record r0 t0; record r1 t1; record r2 t2; } >"$data"

# "subject/text" of every record, comma-separated.
describe() {
    n=$(( $(wc -c <"$data") / 228 )); i=0; out=""
    while [ $i -lt $n ]; do
        at=$((i * 228))
        sl=$(od -An -tu1 -j $at -N1 "$data" | tr -d ' ')
        tl=$(od -An -tu1 -j $((at + 26)) -N1 "$data" | tr -d ' ')
        s=$(dd if="$data" bs=1 skip=$((at + 1)) count="$sl" 2>/dev/null)
        t=$(dd if="$data" bs=1 skip=$((at + 27)) count="$tl" 2>/dev/null)
        out="$out${out:+,}$s/$t"; i=$((i + 1))
    done
    echo "$out"
}

# ---- conditions for e2e_wait_until
# A visible window of process $1 named exactly $2: prints its id.
window_of() {
    set -- "$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)"
    [ -n "$1" ] && echo "$1"
}
# The file holds $1, as describe puts it.
holds() { [ "$(describe)" = "$1" ]; }
# The subject field, which has the keyboard, holds $1: all of it copied.
subject_is() { xdotool key ctrl+a ctrl+c && e2e_clipboard_is "$1"; }

e2e_start "$PROG"; A=$APP_PID
mainA=$(e2e_wait_until 10 window_of "$A" "Velumar 2.5") || fail "copy A did not start"
e2e_focus "$mainA" || fail "A's main window did not take the keyboard"
xdotool key alt+a
arqA=$(e2e_wait_until 10 window_of "$A" "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not open A's message file"
e2e_focus "$arqA" || fail "A's message file did not take the keyboard"
# An access key presses its button as a short animation, the click at its
# end: each step is seen in the subject before the next.
xdotool key alt+p
e2e_wait_until 5 subject_is r1 || fail "A's Próximo did not show r1"
xdotool key alt+p
e2e_wait_until 5 subject_is r2 || fail "A's second Próximo did not show r2"   # the third record
xdotool key End                                   # the cursor after "r2", nothing selected

e2e_start "$PROG"; B=$APP_PID
mainB=$(e2e_wait_until 10 window_of "$B" "Velumar 2.5") || fail "copy B did not start"
e2e_focus "$mainB" || fail "B's main window did not take the keyboard"
xdotool key alt+a
arqB=$(e2e_wait_until 10 window_of "$B" "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not open B's message file"
e2e_focus "$arqB" || fail "B's message file did not take the keyboard"
xdotool key alt+e
ask=$(e2e_wait_until 10 window_of "$B" "Exclusão") || fail "B's delete did not ask"
e2e_wait_until 5 e2e_focused "$ask" || fail "B's delete question did not take the keyboard"
xdotool key Return                                # Yes: r0 goes, the file is compacted
e2e_wait_until 5 holds "r1/t1,r2/t2" || fail "after B's delete the file holds $(describe)"
# "Incluir" by a click, which acts at once: its key's animation would end
# with nothing to see (empty fields), and typing must wait for it.
e2e_focus "$arqB" || fail "B's message file did not take the keyboard back"
xdotool mousemove --window "$arqB" 45 19 click 1
xdotool type --delay 30 "b3"; xdotool key alt+s
e2e_wait_until 5 holds "r1/t1,r2/t2,b3/" || fail "after B's save the file holds $(describe)"

e2e_focus "$arqA" || fail "A's message file did not take the keyboard back"
xdotool type --delay 30 "x"; xdotool key alt+s
notice=$(e2e_wait_until 10 window_of "$A" "Arquivo de mensagens") || fail "A did not say that the other copy changed the file"
e2e_wait_until 5 e2e_focused "$notice" || fail "A's notice did not take the keyboard"
xdotool key Return
e2e_wait_until 5 e2e_no_window "Arquivo de mensagens" || fail "A's notice did not close"
holds "r1/t1,r2x/t2,b3/" || fail "after A's save the file holds $(describe)"
echo "two copies: the correction went to the record where it stands now; the other copy's message stayed"
