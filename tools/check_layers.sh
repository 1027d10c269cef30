#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own or
# beside it: the table below is the whole layering of the programs, bottom
# first. A folder may include itself, the folders its row names, and the
# standard and system headers; tests/, bench/ and fuzz/ may include anything.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2

# folder: the folders it may include (each also covers its own subfolders'
# headers only when they are named).
declare -A allowed=(
  [platform/display]=""
  [platform/files]=""
  [platform/graphics]="platform/display"
  [platform/input]="platform/display"
  [platform/clock]="platform/display"
  [platform/display/sdl]="platform/display platform/graphics platform/input platform/clock platform/files"
  [platform/display/sdl_library]=""
  [platform/display/headless]="platform/display platform/graphics platform/input platform/clock platform/files"
  # The browser's display keeps the window's idle rules (display_sdl_rules.cpp, free of SDL).
  [platform/display/web]="platform/display platform/display/sdl platform/graphics platform/input platform/clock platform/files"
  [pcl]="platform/graphics"
  [platform/printer]="pcl platform/files platform/graphics"
  [platform/textscreen]="platform/display platform/graphics platform/input platform/files"
  [platform/vector]=""
  [platform/vector/static]=""
  [platform]="platform/display platform/files platform/graphics platform/input platform/clock platform/display/sdl platform/display/headless platform/display/web platform/printer platform/textscreen platform/vector"
  [common]="PLATFORM"
  [editor/model]="common PLATFORM"
  [editor/ui]="common PLATFORM"
  [editor/render]="editor/model common PLATFORM"
  [editor/schematic]="editor/ui editor/render editor/model common PLATFORM"
  [editor/printing]="editor/ui editor/render editor/model common PLATFORM"
  [editor/files]="editor/ui editor/render editor/model common PLATFORM"
  [editor/shell]="editor/schematic editor/printing editor/files editor/ui editor/render editor/model common PLATFORM"
  [editor]="editor/shell"
  [export]="editor/printing editor/ui editor/render editor/model common PLATFORM"
  [symrast]="editor/render editor/model common PLATFORM"
  [install]="common PLATFORM"
  [tools]="pcl editor/model common PLATFORM"
)
platform_all="platform ${!allowed[*]}"
platform_all=$(tr ' ' '\n' <<<"$platform_all" | grep -E '^platform' | sort -u | tr '\n' ' ')

status=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  case "$dir" in tests*|bench*|fuzz*|build*) continue ;; esac
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "$file: the folder $dir has no row in tools/check_layers.sh"; status=1; continue
  fi
  may=" $dir ${allowed[$dir]//PLATFORM/$platform_all} "
  while IFS= read -r inc; do
    idir=$(dirname "$inc")
    case "$may" in *" $idir "*) ;; *)
      echo "$file includes \"$inc\": $dir may not include $idir"; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  # Host libraries belong to the platform.
  case "$dir" in platform*) ;; *)
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|SDL2/|png\.h|cairo|termios\.h)' "$file"; then
      echo "$file: a host library header above platform/"; status=1
    fi ;;
  esac
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files '*.cpp' '*.h' '*.c'
         else find . -name '*.cpp' -o -name '*.h' -o -name '*.c' | sed 's#^\./##'; fi)
[ $status = 0 ] && echo "layers: every include points down"
exit $status
