#!/bin/sh
# The Debian package as a user receives it: built by CPack from the install
# rules, holding exactly the program's files (nothing from the tests, the
# benchmarks or the build tools), the same files `cmake --install` puts
# under a prefix, its run-time packages named, clean for lintian, its
# metainfo valid, and the program unpacked from it starting under Xvfb and
# showing its own help file on F1 (start_and_help.sh).
#
#   check_package.sh BUILD_DIR
set -u
BUILD=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (scripts/setup.sh package installs it)"
        exit 77
    fi
done
E2E_DIR=$(mktemp -d)
trap 'rm -rf "$E2E_DIR"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Every file of the package (directories aside), under /usr.
cat >"$E2E_DIR/expected" <<'LIST'
/usr/bin/velumar
/usr/lib/velumar/velumar_print.so
/usr/libexec/velumar/velumar-janelas
/usr/share/applications/velumar.desktop
/usr/share/doc/velumar/changelog.Debian.gz
/usr/share/doc/velumar/copyright
/usr/share/icons/hicolor/128x128/apps/velumar.png
/usr/share/icons/hicolor/16x16/apps/velumar.png
/usr/share/icons/hicolor/22x22/apps/velumar.png
/usr/share/icons/hicolor/24x24/apps/velumar.png
/usr/share/icons/hicolor/256x256/apps/velumar.png
/usr/share/icons/hicolor/32x32/apps/velumar.png
/usr/share/icons/hicolor/48x48/apps/velumar.png
/usr/share/icons/hicolor/64x64/apps/velumar.png
/usr/share/man/man1/velumar.1.gz
/usr/share/metainfo/com.example.velumar.metainfo.xml
/usr/share/velumar/vl32demo.hlp
LIST

# --- build the package into the temporary folder (the build folder's own
# package, if any, is left alone).
cpack --config "$BUILD/CPackConfig.cmake" -B "$E2E_DIR/pkg" >"$E2E_DIR/cpack.log" 2>&1 \
    || { cat "$E2E_DIR/cpack.log"; fail "cpack failed"; }
set -- "$E2E_DIR"/pkg/velumar_2.5-*_amd64.deb
{ [ $# -eq 1 ] && [ -f "$1" ]; } || { ls -l "$E2E_DIR/pkg"; fail "no single velumar_2.5-*_amd64.deb was built"; }
deb="$1"
echo "built $(basename "$deb")"

# --- the file list: exactly the expected files, owned by root, the program
# executable and everything else plain readable data.
dpkg-deb -c "$deb" >"$E2E_DIR/contents" || fail "dpkg-deb -c cannot read the package"
awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' "$E2E_DIR/contents" | sort >"$E2E_DIR/files"
sort -o "$E2E_DIR/expected" "$E2E_DIR/expected"
diff -u "$E2E_DIR/expected" "$E2E_DIR/files" >"$E2E_DIR/files.diff" \
    || { cat "$E2E_DIR/files.diff"; fail "the package's files differ from the list above (- missing, + unexpected)"; }
bad=$(awk '$2 != "root/root" ||
           (($6 == "./usr/bin/velumar" || $6 == "./usr/libexec/velumar/velumar-janelas") && $1 != "-rwxr-xr-x") ||
           ($1 !~ /^d/ && $6 != "./usr/bin/velumar" && $6 != "./usr/libexec/velumar/velumar-janelas" && $1 != "-rw-r--r--") ||
           ($1 ~ /^d/ && $1 != "drwxr-xr-x")' "$E2E_DIR/contents")
[ -z "$bad" ] || fail "wrong owner or mode: $bad"

# The same install rules under any other prefix give the same files.
cmake --install "$BUILD" --prefix "$E2E_DIR/prefix" >"$E2E_DIR/install.log" 2>&1 \
    || { cat "$E2E_DIR/install.log"; fail "cmake --install --prefix failed"; }
(cd "$E2E_DIR/prefix" && find . ! -type d | sed 's|^\.|/usr|' | sort) >"$E2E_DIR/installed"
diff -u "$E2E_DIR/files" "$E2E_DIR/installed" \
    || fail "cmake --install --prefix puts other files than the package holds"

# --- control data: libraries found by dpkg-shlibdeps (with versions it
# computed), the run-time packages named by us.
depends=$(dpkg-deb -f "$deb" Depends)
for need in "libc6 (>=" "libqt6core6 (>=" "libqt6gui6 (>=" "libqt6widgets6 (>=" "libqt6printsupport6 (>=" "libstdc++6 (>=" \
            fonts-liberation qt6-translations-l10n; do
    case ", $depends," in
        *", $need"*) ;;
        *) fail "Depends lacks '$need': $depends" ;;
    esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland, xdg-utils, qt6-image-formats-plugins" ] || fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)'"
[ "$(dpkg-deb -f "$deb" Architecture)" = "amd64" ] || fail "not an amd64 package"

# --- lintian: no errors (its warnings are printed for the log).
lintian --tag-display-limit 0 "$deb" >"$E2E_DIR/lintian.log" 2>&1
cat "$E2E_DIR/lintian.log"
! grep -q '^E: ' "$E2E_DIR/lintian.log" || fail "lintian reports errors"

# --- the unpacked tree: valid metainfo, and the program runs from it.
root="$E2E_DIR/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.example.velumar.metainfo.xml" \
    || fail "the metainfo file is not valid"

# The unpacked program, as a user starts it (in a folder of its own).
sh "$(dirname "$0")/start_and_help.sh" "$root/usr/bin/velumar"
rc=$?
[ $rc -eq 77 ] && exit 77
[ $rc -eq 0 ] || fail "the unpacked program failed the check above"
echo "package: files, control data, lintian, metainfo, and the unpacked program with its help: all good"
