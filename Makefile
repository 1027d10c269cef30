# The two commands of the README: `make run` and `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
SANITIZE ?= OFF
WERROR   ?= OFF
JOBS     ?= $(shell nproc)
PREFIX   ?= $(HOME)/.local

GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

WEB_BUILD ?= build-web
PORT     ?= 8640
# Debian's emcc finds its node modules there.
EMSCRIPTEN_ENV := NODE_PATH=$${NODE_PATH:-/usr/share/nodejs}

.PHONY: all deps configure run test bench clean install uninstall package web web-serve

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash tools/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=$(TYPE) -DKIRV_SANITIZE=$(SANITIZE) -DKIRV_WERROR=$(WERROR)

run: all
	cd $(BUILD)/dist && ./kirvanto

# The browser build is tested beside the desktop one (not beside a sanitizer
# build: it has none).
test: all
	$(if $(filter ON,$(SANITIZE)),,$(MAKE) --no-print-directory web)
	cd $(BUILD) && KIRV_WEB_DIR=$(abspath $(WEB_BUILD)) ctest --output-on-failure -j $(JOBS) --timeout 300

bench: all
	bash bench/run-all.sh $(BUILD)

# The programs, the launcher `kirv` and the desktop's files under PREFIX;
# uninstall removes them again (never a user's KIRV directory).
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target installable
	cmake --install $(BUILD) --prefix "$$(realpath -m -- "$(PREFIX)")"

uninstall:
	cmake -DPREFIX="$$(realpath -m -- "$(PREFIX)")" -P cmake/uninstall.cmake

# A Debian package of the same files under /usr, in $(BUILD)/.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target installable
	cd $(BUILD) && cpack -G DEB

# The editor in a browser tab, in $(WEB_BUILD)/: the desktop build makes the
# data files (the printer rasters by SYMRAST, the soft font), Emscripten
# the program. web-serve serves it on http://127.0.0.1:$(PORT)/.
web: configure
	cmake --build $(BUILD) -j $(JOBS) --target dist_rasters soft_font
	@command -v emcmake >/dev/null || { echo "make web needs Emscripten (Debian package emscripten)"; exit 1; }
	@test -f $(WEB_BUILD)/CMakeCache.txt || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=Release -DKIRV_HOST_DIST=$(abspath $(BUILD))/dist -DKIRV_WERROR=$(WERROR)
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_BUILD) $(PORT)

clean:
	rm -rf $(BUILD)
