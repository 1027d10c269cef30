#!/usr/bin/env bash
# The layer check passes on the sources and refuses an include that points
# up (the ui reaching the shell) or a host library above the platform.
set -u
src=$2
check=$src/tools/check_layers.sh
bash "$check" "$src" >/dev/null || { echo "the sources break the layers:"; bash "$check" "$src"; exit 1; }
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/editor/ui" "$tmp/editor/shell" "$tmp/editor/model"
echo '#include "editor/model/records.h"' > "$tmp/editor/shell/main_loop.cpp"
bash "$check" "$tmp" >/dev/null || { echo "a downward include was refused"; exit 1; }
echo '#include "editor/shell/editor_main.h"' > "$tmp/editor/ui/dialogs.cpp"
out=$(bash "$check" "$tmp") && { echo "an upward include passed"; exit 1; }
grep -q 'editor/ui may not include editor/shell' <<<"$out" || { echo "unexpected: $out"; exit 1; }
echo '#include <SDL.h>' > "$tmp/editor/ui/dialogs.cpp"
bash "$check" "$tmp" >/dev/null && { echo "SDL above the platform passed"; exit 1; }
echo "layer check ok"
