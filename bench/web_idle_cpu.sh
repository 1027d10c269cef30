#!/usr/bin/env bash
# The browser build's tab idle at the start-up screen in Debian's headless
# Chromium: processor time of its renderer process over SECONDS (default 20)
# from /proc, as % of one core, and of all the browser's processes, SETTLE
# seconds (default 10) after the start, when the browser has compiled the
# .wasm's hot code (SETTLE=0 counts that too). Target: under 1 % of a core
# for the tab.
#   bash bench/web_idle_cpu.sh BUILD_DIR [WEB_DIR] [SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
BUILD_DIR=$(cd "${1:-build}" && pwd)
WEB_DIR=${2:-$here/../build-web}
exec node "$here/web_bench.mjs" idle "$BUILD_DIR" "$WEB_DIR" "${3:-20}"
