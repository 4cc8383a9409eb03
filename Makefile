# make run   builds and starts the program (MOUSECFG_DEVICE=sim uses the simulated mouse)
# make test  installs what is missing, builds and runs every test
# make fuzz  builds the fuzz targets with clang into build-fuzz and runs each FUZZ_SECONDS
# make tsan  builds with ThreadSanitizer into build-tsan, runs every test and the hub stress
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
STRESS_SECONDS ?= 30

.PHONY: setup configure build test run clean format format-check fuzz tsan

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

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMOUSECFG_FUZZ=ON \
	  -DMOUSECFG_SANITIZE=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

tsan: setup
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DMOUSECFG_SANITIZE=thread >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS)
	@build-tsan/tests/reliability_tests --gtest_filter='HubStress.*' --stress-seconds=$(STRESS_SECONDS)

# Every C++ source of ours, formatted by the .clang-format at the root.
FORMAT_FILES = $(shell find src sim tools tests -name '*.cpp' -o -name '*.h')

format: setup
	@clang-format -i $(FORMAT_FILES)

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES)
