# make run   builds and starts the program (MOUSECFG_DEVICE=sim uses the simulated mouse)
# make test  installs what is missing, builds and runs every test
# make bench builds without sanitizers (Release, build-bench/) and prints each figure beside its
#            target (BENCH_SMOKE=1: each figure once, at its smallest size)
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build test run clean format format-check bench

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: build
	@$(BUILD_DIR)/mousecfg

clean:
	@rm -rf $(BUILD_DIR)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMOUSECFG_SANITIZE=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS) --target mousecfg-bench
	@build-bench/tests/mousecfg-bench

# Every C++ source of ours, formatted by the .clang-format at the root.
FORMAT_FILES = $(shell find src sim tools tests -name '*.cpp' -o -name '*.h')

format: setup
	@clang-format -i $(FORMAT_FILES)

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES)
