# The two commands of the README: `make run` and `make test`.
BUILD    ?= build
TYPE     ?= RelWithDebInfo
SANITIZE ?= OFF
WERROR   ?= OFF
JOBS     ?= $(shell nproc)

GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all deps configure run test bench clean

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

clean:
	rm -rf $(BUILD)
