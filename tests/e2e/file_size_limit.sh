#!/bin/sh
# Under a file-size limit smaller than the compaction needs, the program
# must not be killed: it says the disk is full and keeps every record.
set -u
PROG="$1"
. "$(dirname "$0")/lib.sh"
e2e_enter_display "$@"
data="$E2E_DIR/VL32.DAT"
head -c $((228 * 3)) /dev/zero >"$data"             # three live (empty) records
cp "$data" "$E2E_DIR/expected"

# shellcheck disable=SC2016  # $0 is the inner shell's
e2e_start sh -c 'ulimit -f 1 && exec "$0"' "$PROG"  # 512 bytes at most per file
# The program's account of the failed compaction, or its end.
told_or_ended() { e2e_ended "$APP_PID" || e2e_window "Arquivo de mensagens" >/dev/null; }
e2e_wait_until 20 told_or_ended || fail "no account of the failed compaction"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended under the limit"
cmp -s "$data" "$E2E_DIR/expected" || fail "the data file changed"
[ -e "$E2E_DIR/TEMP.DAT" ] && fail "a partial TEMP.DAT was left"
echo "file-size limit: the program goes on and loses nothing"
