#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when run as root;
# otherwise names the missing ones. Then the browser test's client
# (playwright-core, tests/web/package-lock.json), which downloads no browser:
# the test drives Debian's Chromium.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
pkgs=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libcairo2-dev
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps imagemagick
      desktop-file-utils shared-mime-info xdg-utils man-db dpkg-dev
      librsvg2-bin poppler-utils
      emscripten chromium nodejs)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm is its own package in Debian; some nodejs builds bring it along.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  :
elif [ "$(id -u)" = 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || exit 1
else
  echo "Please install these Debian packages: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

# The browser test's node modules, afresh whenever the lock file changes.
web=$here/tests/web
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "Installing the browser test's node modules (npm ci in tests/web)"
  (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
    { echo "npm ci in tests/web failed" >&2; exit 1; }
fi
exit 0
