#!/usr/bin/env bash
# `make install` into a fresh prefix: the launcher's first run sets up the
# KIRV directory as the installer would (the distribution's files refreshed,
# the user's kept, the rasters made there) and starts the editor in it; a
# later run only starts it; a drawing to open starts it in the drawing's KIRV
# directory; a home it cannot use is refused with exit code 1.
# The desktop entry validates and opens .krv files, the manual pages format,
# the thumbnailer makes a PNG (or quietly nothing without krvexport), and
# uninstall leaves an empty prefix and the KIRV directory as it was.
#   bash desktop_install.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "${1:?usage: desktop_install.sh BUILD_DIR SOURCE_DIR}" && pwd)
SOURCE_DIR=$(cd "${2:?usage: desktop_install.sh BUILD_DIR SOURCE_DIR}" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate update-desktop-database update-mime-database xdg-mime man; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing: install desktop-file-utils, shared-mime-info, xdg-utils and man-db"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-desktop-XXXXXX")
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"   # the unwritable home is tried as another user when we are root
PREFIX=$WORK/prefix
LIB=$PREFIX/lib/kirv
cmake --install "$BUILD_DIR" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 ||
  fail "the install failed: $(tail -5 "$WORK/install.log")"
for f in bin/kirv bin/pclrender lib/kirv/kirvanto lib/kirv/SYMRAST lib/kirv/install \
         lib/kirv/sym_scr.idx lib/kirv/help.doc lib/kirv/cour07f0.sfl lib/kirv/RES.scr \
         lib/kirv/RES.ptr libexec/kirv-thumbnailer share/applications/kirv.desktop \
         share/icons/hicolor/scalable/apps/kirv.svg share/mime/packages/kirv.xml \
         share/thumbnailers/kirv.thumbnailer; do
  [ -e "$PREFIX/$f" ] || fail "not installed: $f"
done

printf 'snap started.png\nend\n' > "$WORK/script.txt"
# Runs the installed launcher headless with HOME=$WORK/home; its output in $WORK/out.
# Arguments: more settings, then optionally the launcher and its arguments.
kirv() {
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != "$PREFIX/bin/kirv" ]; do settings+=("$1"); shift; done
  [ $# -gt 0 ] || set -- "$PREFIX/bin/kirv"
  env HOME="$WORK/home" KIRV_DISPLAY=headless KIRV_SCRIPT="$WORK/script.txt" "${settings[@]}" "$@" \
    > "$WORK/out" 2>&1
}
same() { cmp -s "$1" "$2" || fail "$3"; }

# ---- First run: an existing ~/kirv with the user's drawing and an old help text
K=$WORK/home/kirv
mkdir -p "$K"
printf 'mine\r\n' > "$K/MINE.KRV"
printf 'old\r\n' > "$K/help.doc"
# Without the installed raster, the one in ~/kirv can only come from SYMRAST ALL there.
rm "$LIB/RES.ptr"
kirv || fail "first run: exit code $?: $(cat "$WORK/out")"
for f in kirvanto SYMRAST sym_scr.idx help.doc cour07f0.sfl RES.scr .kirv-dist; do
  same "$K/$f" "$LIB/$f" "first run: $f is not the distribution's"
done
same "$K/RES.ptr" "$BUILD_DIR/dist/RES.ptr" "first run: SYMRAST ALL did not make RES.ptr in ~/kirv"
[ ! -e "$K/install" ] || fail "first run: the installer's own file was copied"
[ "$(cat "$K/MINE.KRV")" = $'mine\r' ] || fail "first run: the user's drawing was changed"
[ -f "$K/started.png" ] || fail "first run: the editor did not start in ~/kirv: $(cat "$WORK/out")"

# ---- Later runs only start the editor, until the distribution changes
rm "$K/started.png"
printf 'edited\r\n' > "$K/help.doc"
kirv || fail "second run: exit code $?: $(cat "$WORK/out")"
[ -f "$K/started.png" ] || fail "second run: the editor did not start in ~/kirv"
[ "$(cat "$K/help.doc")" = $'edited\r' ] || fail "second run: the KIRV directory was set up again"
echo "another build" >> "$LIB/.kirv-dist"
kirv || fail "run after a new install: exit code $?"
same "$K/help.doc" "$LIB/help.doc" "run after a new install: help.doc was not refreshed"

# ---- A drawing to open: the editor starts in its directory when that holds a library
rm -f "$K/started.png"
mkdir "$WORK/loose"
printf 'H  100 100 100\r\n' > "$WORK/loose/WIRE.KRV"
kirv KIRV_HOME="$WORK/other" "$PREFIX/bin/kirv" "$K/MINE.KRV" ||
  fail "opening a drawing in a KIRV directory: exit code $?: $(cat "$WORK/out")"
[ -f "$K/started.png" ] && [ ! -e "$WORK/other/started.png" ] ||
  fail "opening a drawing in a KIRV directory: the editor did not start there"
kirv KIRV_HOME="$WORK/other" "$PREFIX/bin/kirv" "$WORK/loose/WIRE.KRV" ||
  fail "opening a drawing elsewhere: exit code $?"
[ -f "$WORK/other/started.png" ] || fail "opening a drawing elsewhere: the editor did not start in the KIRV directory"

# ---- A KIRV_HOME that is a file, a home that cannot be written
echo "not a directory" > "$WORK/file"
kirv KIRV_HOME="$WORK/file"
code=$?
[ "$code" = 1 ] || fail "KIRV_HOME a file: exit code $code, expected 1"
grep -q "is not a directory" "$WORK/out" || fail "KIRV_HOME a file: no message: $(cat "$WORK/out")"
mkdir "$WORK/locked"
chmod 555 "$WORK/locked"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null 2>&1 || fail "setpriv is missing (util-linux)"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
env HOME="$WORK/locked" "${as_user[@]}" "$PREFIX/bin/kirv" > "$WORK/out" 2>&1
code=$?
[ "$code" = 1 ] || fail "unwritable home: exit code $code, expected 1: $(cat "$WORK/out")"
grep -q "cannot make the KIRV directory $WORK/locked/kirv" "$WORK/out" ||
  fail "unwritable home: no message: $(cat "$WORK/out")"

# ---- The desktop's view
desktop-file-validate "$PREFIX/share/applications/kirv.desktop" > "$WORK/validate" 2>&1 ||
  fail "desktop-file-validate: $(cat "$WORK/validate")"
[ ! -s "$WORK/validate" ] || fail "desktop-file-validate: $(cat "$WORK/validate")"
grep -q ':application/x-kirv-drawing:\*\.krv$' "$PREFIX/share/mime/globs2" ||
  fail "the MIME database does not know *.krv"
default=$(env -u XDG_CURRENT_DESKTOP XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$PREFIX/share" \
  XDG_DATA_DIRS="$PREFIX/share" xdg-mime query default application/x-kirv-drawing)
[ "$default" = kirv.desktop ] || fail "xdg-mime: .krv files open with \"$default\", not kirv.desktop"
for page in kirv kirvanto SYMRAST kirv-install krvexport pclrender; do
  f=$PREFIX/share/man/man1/$page.1.gz
  man --warnings -l -Tutf8 "$f" > "$WORK/page" 2> "$WORK/warnings" || fail "man -l $page.1: exit code $?"
  [ ! -s "$WORK/warnings" ] || fail "man -l $page.1: $(cat "$WORK/warnings")"
  upper=$(printf '%s' "$page" | tr a-z A-Z)
  head -1 "$WORK/page" | grep -q "^$upper(1) " && [ "$(grep -c . "$WORK/page")" -gt 10 ] ||
    fail "man -l $page.1 shows no page"
done

# ---- Previews
cp "$WORK/loose/WIRE.KRV" "$K/WIRE.KRV"
thumb=$PREFIX/libexec/kirv-thumbnailer
sed "s|'$PREFIX/bin/krvexport'|'$WORK/none/krvexport'|" "$thumb" > "$WORK/thumbnailer-without"
sh "$WORK/thumbnailer-without" 256 "$K/WIRE.KRV" "$WORK/none.png" > "$WORK/out" 2>&1 ||
  fail "thumbnailer without krvexport: exit code $?"
[ ! -e "$WORK/none.png" ] && [ ! -s "$WORK/out" ] ||
  fail "thumbnailer without krvexport: it should make nothing and say nothing: $(cat "$WORK/out")"
if [ -x "$PREFIX/bin/krvexport" ]; then
  "$thumb" 256 "$K/WIRE.KRV" "$WORK/thumb.png" > "$WORK/out" 2>&1 || fail "thumbnailer: exit code $?: $(cat "$WORK/out")"
  [ "$(head -c 8 "$WORK/thumb.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "thumbnailer: no PNG written"
else
  echo "note: no krvexport in this build; the thumbnail itself is not checked"
fi

# ---- Uninstall: an empty prefix, the KIRV directory untouched
cmake -DPREFIX="$PREFIX" -P "$SOURCE_DIR/cmake/uninstall.cmake" > "$WORK/uninstall.log" 2>&1 ||
  fail "uninstall failed: $(tail -5 "$WORK/uninstall.log")"
left=$(find "$PREFIX" -mindepth 1 | head -5)
[ -z "$left" ] || fail "uninstall left: $left"
[ "$(cat "$K/MINE.KRV")" = $'mine\r' ] && [ -f "$K/RES.ptr" ] && [ -f "$K/kirvanto" ] ||
  fail "uninstall touched the KIRV directory"
echo "PASS: install, first and later runs, refusals, desktop entry, MIME type, manual pages, thumbnailer, uninstall"
