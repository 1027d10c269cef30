#!/usr/bin/env bash
# The browser build (build-web/, `make web`) from a local server in Debian's
# headless Chromium: page load to the first present and to the first
# complete frame (the canvas equal to the desktop's start-up snapshot), the
# median of RUNS fresh tabs. Target: under 400 ms.
#   bash bench/web_load.sh BUILD_DIR [WEB_DIR] [RUNS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
BUILD_DIR=$(cd "${1:-build}" && pwd)
WEB_DIR=${2:-$here/../build-web}
exec node "$here/web_bench.mjs" load "$BUILD_DIR" "$WEB_DIR" "${3:-7}"
