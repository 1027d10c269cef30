#!/usr/bin/env bash
# `make package`: CPack builds kirv_VERSION_ARCH.deb holding the installed
# files under /usr, with the paths inside the launcher, the desktop entry and
# the thumbnailer naming /usr, and its library dependencies computed.
#   bash desktop_package.sh BUILD_DIR [SOURCE_DIR]
set -u
BUILD_DIR=$(cd "${1:?usage: desktop_package.sh BUILD_DIR}" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing: install cmake and dpkg-dev"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kirv-package-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
(cd "$BUILD_DIR" && cpack -G DEB -B "$WORK") > "$WORK/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
debs=("$WORK"/kirv_*_*.deb)
[ -f "${debs[0]}" ] || fail "no kirv_*.deb: $(tail -5 "$WORK/cpack.log")"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = kirv ] || fail "the package is not named kirv"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng zlib1g libc6; do
  case $depends in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

dpkg-deb -c "$deb" | awk '{print $NF}' > "$WORK/contents"
for f in usr/bin/kirv usr/bin/pclrender usr/lib/kirv/kirvanto usr/lib/kirv/SYMRAST \
         usr/lib/kirv/install usr/lib/kirv/sym_scr.idx usr/lib/kirv/help.doc \
         usr/lib/kirv/cour07f0.sfl usr/lib/kirv/RES.scr usr/lib/kirv/RES.ptr usr/lib/kirv/.kirv-dist \
         usr/libexec/kirv-thumbnailer usr/share/applications/kirv.desktop \
         usr/share/icons/hicolor/scalable/apps/kirv.svg usr/share/mime/packages/kirv.xml \
         usr/share/thumbnailers/kirv.thumbnailer usr/share/man/man1/kirv.1.gz \
         usr/share/man/man1/kirvanto.1.gz usr/share/man/man1/SYMRAST.1.gz \
         usr/share/man/man1/kirv-install.1.gz usr/share/man/man1/krvexport.1.gz \
         usr/share/man/man1/pclrender.1.gz; do
  grep -qx "./$f" "$WORK/contents" || fail "the package lacks /$f"
done
if grep -q '\.kirv-installed$\|/mime/mime\.cache$\|mimeinfo\.cache$' "$WORK/contents"; then
  fail "the package holds files that belong to dpkg and its triggers"
fi

mkdir "$WORK/root"
dpkg-deb -x "$deb" "$WORK/root"
grep -qx "LIBDIR='/usr/lib/kirv'" "$WORK/root/usr/bin/kirv" || fail "the launcher does not name /usr/lib/kirv"
grep -qx 'Exec=/usr/bin/kirv %f' "$WORK/root/usr/share/applications/kirv.desktop" ||
  fail "the desktop entry does not start /usr/bin/kirv"
grep -qx 'Exec=/usr/libexec/kirv-thumbnailer %s %i %o' "$WORK/root/usr/share/thumbnailers/kirv.thumbnailer" ||
  fail "the thumbnailer entry does not name /usr/libexec/kirv-thumbnailer"
echo "PASS: $(basename "$deb"): the installed files under /usr, Depends: $depends"
