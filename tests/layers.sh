#!/bin/sh
# The includes of src/ point one way. Each folder takes only from the
# folders listed for it below, and no file takes, through any chain of
# includes, from a file that takes from it (a header and its .cpp count as
# one). Prints every include against the rule and the files of a circle.
# Usage: tests/layers.sh SRC_DIR
set -u
cd "$1" || exit 1

# What each folder may include besides itself.
may_include() {
    case "$1" in
        catalogue | pictures | desktop) echo "" ;;
        core) echo "catalogue" ;;
        controls | framework) echo "desktop" ;;
        forms) echo "catalogue core pictures desktop controls framework" ;;
        *) echo "?" ;;
    esac
}

edges=$(mktemp)
includes=$(mktemp)
trap 'rm -f "$edges" "$includes" "$edges.loop"' EXIT
status=0
for file in */*.h */*.cpp */*.inc; do
    [ -f "$file" ] || continue
    folder=${file%%/*}
    unit=${file%.*}
    echo "$unit $unit" >>"$edges"
    allowed=$(may_include "$folder")
    if [ "$allowed" = "?" ]; then
        echo "$file: the folder $folder has no place in the order of folders (tests/layers.sh)"
        status=1
        continue
    fi
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\/[^"]*\)".*/\1/p' "$file" >"$includes"
    while read -r target; do
        to=${target%%/*}
        if [ "$to" != "$folder" ]; then
            case " $allowed " in
                *" $to "*) ;;
                *)
                    echo "$file includes $target: $folder takes nothing from $to"
                    status=1
                    ;;
            esac
        fi
        [ "${target%.*}" = "$unit" ] || echo "$unit ${target%.*}" >>"$edges"
    done <"$includes"
done
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
    echo "a circle of includes:"
    grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /    /'
    status=1
fi
[ "$status" -eq 0 ] && echo "every include of src/ points one way"
exit "$status"
