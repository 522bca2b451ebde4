#!/bin/sh
# Build Qt for 64-bit Windows from Debian's own qt6-base source, with
# Debian's mingw-w64 and Debian's host Qt tools, and install it into a cache
# folder named after the Qt version and this configuration. A Qt already
# there is reused. Prints the folder on its last line.
#
# What is built: Core, Gui, Widgets, PrintSupport and Test, as shared DLLs
# (so the LGPL parts stay replaceable beside velumar.exe), with the windows
# and offscreen platform plugins and the JPEG and GIF image readers (a
# user's photo on a card). Off: OpenGL (the program paints with the raster
# engine), SQL and tablet events (Debian's source lacks their third-party
# parts), network, D-Bus, Direct2D, examples and Qt's own tests, and the
# parts listed below.
set -eu
root="$(cd "$(dirname "$0")/../.." && pwd)"
QT_VERSION=6.4.2
TARGET=x86_64-w64-mingw32

OPTIONS="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d1_1=OFF
  -DFEATURE_sql=OFF -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_printdialog=ON -DFEATURE_printpreviewdialog=ON -DFEATURE_systemtrayicon=ON
  -DFEATURE_jpeg=ON -DFEATURE_gif=ON"
# Switched off with Qt's own feature switches: what neither the program nor
# its tests reach. Widgets it never makes (MDI area, dock widgets, status
# bar, wizards, LCD number, dial, the font, colour and progress dialogs,
# list and table widgets, undo); image formats other than PNG, JPEG, GIF,
# BMP and XPM (the program draws its pictures and writes PNG; Qt's styles
# keep their pixmaps in XPM); Markdown and ODF writing; Qt Xml, the MIME
# database, shared memory, calendars other than the Gregorian, the command
# line parser, time zones.
# The file dialog stays, with the file system model, completer, watcher and
# splitter it is made of: the card is saved through it. So do printing and
# what Qt's print dialog and its preview are made of (PDF writing, QPicture,
# the graphics view, the calendar and date editors, the form layout), and
# the system tray: the reminder's message in the notification area.
# DirectWrite is off with Direct2D: its font engine is built only with
# Direct2D, yet the print engine would call it. HarfBuzz is off:
# every text the program shows is Latin script in code page 1252
# (precomposed letters only), which the font engines lay out with their own
# advances and kerning, without OpenType shaping.
for feature in xml ico movie imageformat_ppm imageformat_xbm \
    textmarkdownreader textmarkdownwriter textodfwriter \
    undocommand undostack undogroup undoview \
    mdiarea dockwidget wizard lcdnumber dial \
    fontdialog colordialog fontcombobox progressdialog \
    errormessage splashscreen keysequenceedit columnview \
    commandlinkbutton toolbox tablewidget listwidget datawidgetmapper \
    graphicseffect syntaxhighlighter statusbar progressbar \
    mimetype sharedmemory systemsemaphore jalalicalendar hijricalendar \
    islamiccivilcalendar commandlineparser \
    transposeproxymodel concatenatetablesproxymodel identityproxymodel \
    direct2d directwrite directwrite3 vulkan harfbuzz gestures timezone; do
    OPTIONS="$OPTIONS -DFEATURE_$feature=OFF"
done
# The folder's name changes whenever the options or the toolchain do.
config_id=$(printf '%s\n' "$OPTIONS" | cat - "$root/cmake/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-8)
cache="${VELUMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velumar}"
prefix="$cache/qt-$QT_VERSION-$TARGET-$config_id"

if [ -f "$prefix/.complete" ]; then
    echo "qt.sh: Windows Qt $QT_VERSION already built in $prefix" >&2
    echo "$prefix"
    exit 0
fi

started=$(date +%s)
say() { echo "qt.sh: [$(( $(date +%s) - started )) s] $*" >&2; }

# The work folder is kept until Qt is installed: a build that was cut short
# or failed goes on from where it stopped the next time.
work="$cache/qt-build-$QT_VERSION-$TARGET-$config_id"
mkdir -p "$work"
log="$work/build.log"
: >"$log"

# 1. The source, through an apt configuration of our own: a deb-src entry
#    for this machine's own Debian mirrors, lists in our scratch folder.
#    Nothing of the system's apt configuration is touched.
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" 2>/dev/null | head -n1)
if [ -z "$src" ]; then
    say "1/4 fetching Debian's qt6-base source"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
    # (The format's $(...) are apt's own fields.)
    # shellcheck disable=SC2016
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null \
        | sort -u | while read -r uri suite; do
            echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main"
        done > "$work/apt/sources.list"
    if [ ! -s "$work/apt/sources.list" ]; then
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
            > "$work/apt/sources.list"
    fi
    APT="apt-get -q -o Dir::Etc::SourceList=$work/apt/sources.list -o Dir::Etc::SourceParts=/nonexistent
      -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache
      -o Debug::NoLocking=1 -o APT::Sandbox::User=$(id -un)"
    # shellcheck disable=SC2086
    $APT update >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
    # shellcheck disable=SC2086
    (cd "$work/src" && $APT source qt6-base) >>"$log" 2>&1 \
        || { tail -30 "$log" >&2; exit 1; }
    src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-$QT_VERSION*" | head -n1)
    [ -n "$src" ] || { echo "qt.sh: no qt6-base $QT_VERSION source unpacked" >&2; tail -30 "$log" >&2; exit 1; }
fi
say "   $(basename "$src")"

# 2. Configure for mingw-w64, with the host tools of Debian's Qt.
if [ ! -f "$work/build/build.ninja" ]; then
    say "2/4 configuring"
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" $OPTIONS >>"$log" 2>&1 \
        || { tail -40 "$log" >&2; exit 1; }
fi

# 3. Build, saying ninja's counter now and then.
say "3/4 building (20 to 35 minutes on two cores)"
status=0
NINJA_STATUS="[%f/%t] " ninja -C "$work/build" 2>&1 | tee -a "$log" | awk -v t0="$started" '
    /^\[[0-9]+\/[0-9]+\] / { n++; if (n % 100 == 0) { "date +%s" | getline now; close("date +%s");
        printf "qt.sh: [%d s]    %s\n", now - t0, $1 > "/dev/stderr"; fflush("/dev/stderr") } }
    /^FAILED:/ { print > "/dev/stderr" }' || status=$?
failed() {
    grep -A12 -E ' error: |^FAILED:' "$log" | head -80 >&2
    echo "qt.sh: the build stopped; its folder $work is kept, and the next run goes on from there" >&2
    exit 1
}
# The pipe's status is awk's: a step that failed is read from the log. (The
# last step's counter is printed when it starts, so it proves nothing.)
grep -q '^FAILED:\|^ninja: build stopped' "$log" && failed
grep -q '^ninja: no work to do\|^\[\([0-9]*\)/\1\] ' "$log" || failed
[ "$status" -eq 0 ] || failed

# 4. Install into the cache; the mark comes last, so a cut-short install
#    is built again next time.
say "4/4 installing into $prefix"
rm -rf "$prefix"
cmake --install "$work/build" >>"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
say "done: $(du -sh "$prefix" | cut -f1) installed"
echo "$prefix"
