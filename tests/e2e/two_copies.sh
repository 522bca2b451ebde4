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

# A visible window of process $1 named exactly $2 (waits at most 10 s).
window_of() {
    i=0
    while [ $i -lt 100 ]; do
        id=$(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1; i=$((i + 1))
    done
    return 1
}

focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; sleep 0.3; }

e2e_start "$PROG"; A=$APP_PID
mainA=$(window_of "$A" "Velumar 2.5") || fail "copy A did not start"
focus "$mainA"; xdotool key alt+a
arqA=$(window_of "$A" "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not open A's message file"
focus "$arqA"; xdotool key alt+p; sleep 0.2; xdotool key alt+p; sleep 0.3   # A shows r2, the third

e2e_start "$PROG"; B=$APP_PID
mainB=$(window_of "$B" "Velumar 2.5") || fail "copy B did not start"
focus "$mainB"; xdotool key alt+a
arqB=$(window_of "$B" "Arquivo de Mensagens - Velumar 2.5") || fail "Alt+A did not open B's message file"
focus "$arqB"; xdotool key alt+e
window_of "$B" "Exclusão" >/dev/null || fail "B's delete did not ask"
xdotool key Return                                # Yes: r0 goes, the file is compacted
sleep 0.5
[ "$(describe)" = "r1/t1,r2/t2" ] || fail "after B's delete the file holds $(describe)"
focus "$arqB"; xdotool key alt+i; sleep 0.3
xdotool type --delay 30 "b3"; xdotool key alt+s; sleep 0.5
[ "$(describe)" = "r1/t1,r2/t2,b3/" ] || fail "after B's save the file holds $(describe)"

focus "$arqA"; xdotool type --delay 30 "x"; xdotool key alt+s
window_of "$A" "Arquivo de mensagens" >/dev/null || fail "A did not say that the other copy changed the file"
xdotool key Return
sleep 0.3
[ "$(describe)" = "r1/t1,r2x/t2,b3/" ] || fail "after A's save the file holds $(describe)"
echo "two copies: the correction went to the record where it stands now; the other copy's message stayed"
