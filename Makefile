# make run         builds without sanitizers (Release with debug information, build-bench/, the build
#                  `make bench` uses) and starts the program with the simulated mouse, its windows
#                  drawn on the display (`xvfb-run -a make run` without one); override with e.g.
#                  `make run MOUSECFG_DEVICE=` (real mice) or `make run MOUSECFG_UI=headless`
# make build       builds with AddressSanitizer and UndefinedBehaviorSanitizer (Debug, build/)
# make test        installs what is missing, builds and runs every test
# make bench       builds without sanitizers (Release with debug information, build-bench/) and prints each figure beside its
#                  target, the drawn program's on a virtual display (BENCH_SMOKE=1: each figure
#                  once, at its smallest size)
# make fuzz        builds the fuzz targets with clang into build-fuzz and runs each FUZZ_SECONDS
# make tsan        builds with ThreadSanitizer into build-tsan, runs every test and the hub stress
# make images      draws the skins' and the program's images from tools/res-images/svg into res/
# make screens     pictures for docs/screens/: the main window on a virtual display with the
#                  simulated mouse playing tools/screens.ui in each skin, and the windows no page
#                  opens yet drawn from their skins
# make udev-rule   writes build/70-mousecfg.rules, the udev rule that lets users reach the mice
# make install     builds without sanitizers (build-bench/, the build `make bench` uses) and
#                  installs into PREFIX (/usr/local): the program, its resource tree, desktop entry,
#                  icon and udev rule
# make deb         the Debian package of that install in build-bench/ (CPack, dependencies from
#                  dpkg-shlibdeps), checked by lintian
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
STRESS_SECONDS ?= 30

# The devices `make run` uses; can be overridden from the environment or the command line (as can
# MOUSECFG_UI, which the program reads from the environment).
MOUSECFG_DEVICE ?= sim

PREFIX ?= /usr/local
# The one build without sanitizers: `make run`'s, the bench's, the install's and the package's
# (which strips it).
RELEASE_DIR = build-bench

.PHONY: setup configure build test run images screens udev-rule clean format format-check bench fuzz tsan \
	release-configure release install deb

setup:
	@bash scripts/setup

# Rebuilds of every build folder go through ccache where it is installed (scripts/setup installs
# it); without it the setting is cleared again. Expanded when a recipe runs, after setup.
COMPILER_LAUNCHER = $(if $(shell command -v ccache 2>/dev/null),ccache,)
LAUNCHER_FLAGS = -DCMAKE_C_COMPILER_LAUNCHER=$(COMPILER_LAUNCHER) -DCMAKE_CXX_COMPILER_LAUNCHER=$(COMPILER_LAUNCHER)

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug $(LAUNCHER_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: release-configure
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target mousecfg_installed
	@MOUSECFG_DEVICE=$(MOUSECFG_DEVICE) $(RELEASE_DIR)/mousecfg

images: build
	@$(BUILD_DIR)/tools/res-images tools/res-images res

screens: build
	@bash tools/make-screens $(BUILD_DIR)

# The same rule the install carries, written by the build.
udev-rule: build
	@echo "udev-rule: wrote $(BUILD_DIR)/70-mousecfg.rules"

clean:
	@rm -rf $(BUILD_DIR)

release-configure: setup
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOUSECFG_SANITIZE=OFF $(LAUNCHER_FLAGS) >/dev/null

bench: release-configure
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target mousecfg-bench
	@# -noreset: the bench starts and ends the program many times on one display.
	@xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" $(RELEASE_DIR)/tests/mousecfg-bench

release: release-configure
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target mousecfg_installed

install: release
	@cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

deb: release
	@cd $(RELEASE_DIR) && cpack -G DEB >/dev/null
	@bash scripts/check-deb $(RELEASE_DIR)

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DMOUSECFG_FUZZ=ON \
	  -DMOUSECFG_SANITIZE=ON $(LAUNCHER_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@bash tests/fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(JOBS)

tsan: setup
	@cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DMOUSECFG_SANITIZE=thread $(LAUNCHER_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS)
	@build-tsan/tests/reliability_tests --gtest_filter='HubStress.*' --stress-seconds=$(STRESS_SECONDS)

# Every C++ source of ours, formatted by the .clang-format at the root.
FORMAT_FILES = $(shell find src sim tools tests -name '*.cpp' -o -name '*.h')

format: setup
	@clang-format -i $(FORMAT_FILES)

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES)
