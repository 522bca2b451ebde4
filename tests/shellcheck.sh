#!/bin/sh
# Every shell script of the project checked by shellcheck, with the
# project's .shellcheckrc: the *.sh files in scripts/ and tests/, and the
# files there and in .ci/ whose name has no ending and whose first line
# names a shell (.ci/run, say). Exits 77 (skipped) without shellcheck.
# Usage: tests/shellcheck.sh SOURCE_DIR
set -u
cd "$1" || exit 1
if ! command -v shellcheck >/dev/null 2>&1; then
    echo "SKIP: shellcheck is not installed (scripts/setup.sh test installs it)"
    exit 77
fi
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find scripts tests .ci -type f | sort | while read -r f; do
    case "${f##*/}" in
        *.sh) echo "$f" ;;
        *.*) ;;
        *) head -n 1 "$f" | grep -Eq '^#! *(/usr)?/bin/(env +)?(sh|bash|dash)( |$)' && echo "$f" ;;
    esac
done >"$list"
[ -s "$list" ] || { echo "FAIL: no shell scripts found in $1"; exit 1; }
# One name a line, none with a space: split on purpose.
# shellcheck disable=SC2046
shellcheck $(cat "$list") || exit 1
echo "shellcheck: $(wc -l <"$list") scripts, no findings"
