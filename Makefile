# The two commands of the README: `make run` and `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
SANITIZE ?= OFF
WERROR   ?= OFF
JOBS     ?= $(shell nproc)
PREFIX   ?= $(HOME)/.local

GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure run test bench clean install uninstall package

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash tools/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=$(TYPE) -DKIRV_SANITIZE=$(SANITIZE) -DKIRV_WERROR=$(WERROR)

run: all
	cd $(BUILD)/dist && ./kirvanto

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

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

clean:
	rm -rf $(BUILD)
