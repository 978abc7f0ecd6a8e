# SPDX-License-Identifier: GPL-2.0-or-later
# Thin wrapper over CMake. Every target that builds installs what is missing first.
#   make run     build the program and its data, and play
#   make test    the whole suite, then the same suite under ASan+UBSan, then a short run of every fuzzer
#   make check   the whole suite only (the quick loop while working)
#   make fuzz    every fuzzer for FUZZ_SECONDS each (default 60); fails on any finding
#   make soak    SOAK_GAMES whole games (default 500) under ASan+UBSan
#   make bench   the benchmarks; writes docs/performance.md
#   make install    the program, data, desktop entry, icons, metainfo, manual page and README under
#                   PREFIX (default /usr/local; DESTDIR is honoured)
#   make uninstall  removes what the last install wrote (give DESTDIR as for the install)
#   make deb        a Debian package of the same install, in build/package/
#   make lint-deb   that package checked by lintian at its most pedantic: fails on any tag
#   make windows            the game, tools and tests cross-built for 64-bit Windows in build-windows/
#   make windows-zip        Ombrix-<version>-win64.zip, in build-windows/package/
#   make windows-installer  its NSIS installer, in build-windows/package/
#   make windows-test       the Windows suite under Wine on a headless X server
#   make web        the game for the browser: the site (static files) in build-web/site/
#   make web-serve  serves that site on 127.0.0.1 and prints the address to open
#   make web-test   the page's tests in headless Chromium, and the seeded logs against Linux's
#   make clean   removes the native, sanitizer and fuzz builds; it keeps build-windows and build-web
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-asan
FUZZ_BUILD_DIR ?= build-fuzz
WINDOWS_BUILD_DIR ?= build-windows
WEB_BUILD_DIR ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer build is for finding faults, not for speed: -O1 keeps it quick to build and to run.
SAN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=None "-DCMAKE_C_FLAGS=-O1 -g1" "-DCMAKE_CXX_FLAGS=-O1 -g1" -DOMBRIX_SANITIZE=ON
FUZZ_SECONDS ?= 60
SHORT_FUZZ_SECONDS ?= 20
SOAK_GAMES ?= 500
PREFIX ?= /usr/local
# Sanitizer reports fail the run; leaks are reported at exit.
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# A build folder that a player's `make run` configured before the test libraries were installed
# left the tests out: it is configured again once they are.
DEVELOPER_CONFIGURE = @test -f $(BUILD_DIR)/tests/CTestTestfile.cmake || cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

.PHONY: all deps deps-run deps-deb deps-lint-deb installed configure build run test check sanitize-test fuzz fuzz-short soak bench install uninstall deb lint-deb clean \
        windows windows-zip windows-installer windows-test web web-serve web-test

all: build

deps:
	@scripts/deps.sh

# The packages come first, so a fresh machine never ends in CMake's error about a missing library.
# A player's run asks only for the player's list (DEPS=deps-run).
DEPS ?= deps
$(BUILD_DIR)/build.ninja: | $(DEPS)
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: $(DEPS) $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# What a player's run, an install and the package need built: the program and its data only (no
# tests, benchmarks or fuzz replays), after the packages of $(DEPS).
INSTALLED_TARGETS = ombrix game_data
installed:
	@$(MAKE) --no-print-directory configure DEPS=$(DEPS)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(INSTALLED_TARGETS)

# Run as root in a user's clone (`sudo make install`), a step gives what it wrote in the build folder
# (the install's manifest, a build it had to make) back to the clone's owner, whose next build or
# install overwrites it.
GIVE_BACK = @owner=$$(stat -c %u:%g .); [ "$$(id -u)" -ne 0 ] || [ "$${owner%%:*}" -eq 0 ] || \
            find $(BUILD_DIR) -uid 0 -exec chown -h "$$owner" {} +

run:
	@$(MAKE) --no-print-directory installed DEPS=deps-run
	cd $(BUILD_DIR)/game && ./ombrix

deps-run:
	@scripts/deps.sh scripts/packages-run.txt

deps-deb:
	@scripts/deps.sh scripts/packages-run.txt scripts/packages-deb.txt

deps-lint-deb:
	@scripts/deps.sh scripts/packages-run.txt scripts/packages-deb.txt scripts/packages-lint.txt

check: deps
	$(DEVELOPER_CONFIGURE)
	@$(MAKE) --no-print-directory build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test: check
	@$(MAKE) --no-print-directory sanitize-test
	@$(MAKE) --no-print-directory fuzz-short

$(SAN_BUILD_DIR)/build.ninja:
	cmake -S . -B $(SAN_BUILD_DIR) -G Ninja $(SAN_CMAKE_FLAGS)

sanitize-test: deps $(SAN_BUILD_DIR)/build.ninja
	cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD_DIR) --output-on-failure -j $(JOBS)

fuzz: deps
	scripts/fuzz.sh $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS)

fuzz-short: deps
	scripts/fuzz.sh $(FUZZ_BUILD_DIR) $(SHORT_FUZZ_SECONDS)

soak: deps $(SAN_BUILD_DIR)/build.ninja
	cmake --build $(SAN_BUILD_DIR) --target ombrix_soak -j $(JOBS)
	$(SAN_ENV) $(SAN_BUILD_DIR)/tests/ombrix_soak --games=$(SOAK_GAMES)

bench: deps
	@scripts/deps.sh scripts/packages-bench.txt
	$(DEVELOPER_CONFIGURE)
	@$(MAKE) --no-print-directory build
	cmake --build $(BUILD_DIR) --target benchmarks -j $(JOBS)
	scripts/bench.sh $(BUILD_DIR)

# The install records what it wrote in $(BUILD_DIR)/install_manifest.txt, each path under the prefix
# without DESTDIR; uninstall removes those paths under the DESTDIR it is given.
install:
	@$(MAKE) --no-print-directory installed DEPS=deps-run
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	$(GIVE_BACK)

uninstall:
	DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(BUILD_DIR)/install_manifest.txt

deb:
	@$(MAKE) --no-print-directory installed DEPS=deps-deb
	cd $(BUILD_DIR) && cpack -G DEB
	$(GIVE_BACK)

lint-deb: deps-lint-deb
	@$(MAKE) --no-print-directory deb
	lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
	  $(BUILD_DIR)/package/ombrix_*.deb

# The Windows side needs the native build only for its data set.
windows: deps
	@scripts/deps.sh scripts/packages-windows.txt
	@$(MAKE) --no-print-directory configure
	JOBS=$(JOBS) scripts/windows/build.sh $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

windows-zip: windows
	scripts/windows/package.sh zip $(WINDOWS_BUILD_DIR)

windows-installer: windows
	scripts/windows/package.sh installer $(WINDOWS_BUILD_DIR)

windows-test: windows-zip windows-installer
	JOBS=$(JOBS) scripts/windows/test.sh $(WINDOWS_BUILD_DIR) $(BUILD_DIR)

# The browser side needs the native build for its data set and the pictures its test compares.
web: deps
	@scripts/deps.sh scripts/packages-web.txt
	@$(MAKE) --no-print-directory configure
	JOBS=$(JOBS) scripts/web/build.sh $(BUILD_DIR) $(WEB_BUILD_DIR)

web-serve: web
	scripts/web/serve.sh $(WEB_BUILD_DIR)/site

web-test: web
	JOBS=$(JOBS) scripts/web/test.sh $(WEB_BUILD_DIR) $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) $(FUZZ_BUILD_DIR)
	@echo "make clean keeps $(WINDOWS_BUILD_DIR) and build-web (their libraries take long to build): rm -rf $(WINDOWS_BUILD_DIR) build-web removes them"
