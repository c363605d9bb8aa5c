# The two entry points of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# The project's own builds treat every warning as an error.
STRICT := -DLORVANE_WARNINGS_AS_ERRORS=ON

.PHONY: all deps configure build run test test-quick bench clean test-windows install uninstall package

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(STRICT) $(CMAKE_FLAGS) >/dev/null

# A build tree is configured once: afterwards CMake configures it again by
# itself when a CMakeLists.txt changes, and the packages are looked at again
# only when their list changed. `make configure` applies new CMAKE_FLAGS.
DEPS_STAMP := $(BUILD_DIR)/.packages-installed

$(DEPS_STAMP): scripts/install-deps.sh scripts/apt-packages.sh
	@bash scripts/install-deps.sh
	@mkdir -p $(BUILD_DIR) && touch $@

$(BUILD_DIR)/CMakeCache.txt: | $(DEPS_STAMP)
	@cmake -S . -B $(BUILD_DIR) $(STRICT) $(CMAKE_FLAGS) >/dev/null

build: $(DEPS_STAMP) $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

# Installs into $(DESTDIR)$(PREFIX) what the build made; `make uninstall`
# removes it again.
PREFIX ?= /usr/local
DESTDIR ?=

install: deps
	@cmake -S . -B $(BUILD_DIR) $(STRICT) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR)
	@bash scripts/update-desktop-caches.sh "$(DESTDIR)" "$(PREFIX)"
	@echo "The documents' icons and pop-ups come from the web site lorvane-web; turn it on with:"
	@echo "  systemctl --user enable --now lorvane-web.socket"

uninstall:
	@DESTDIR=$(DESTDIR) bash scripts/uninstall.sh $(BUILD_DIR)/install_manifest.txt
	@bash scripts/update-desktop-caches.sh "$(DESTDIR)" "$(PREFIX)"

# The Debian package, built under /usr from a release tree of its own with
# the distribution's hardening flags, and checked with lintian.
PACKAGE_DIR ?= build-package

package: deps
	@bash scripts/install-package-deps.sh
	@bash scripts/make-package.sh $(PACKAGE_DIR) $(JOBS)

run: build
	@bash scripts/run-sample.sh $(BUILD_DIR)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The edit loop: the libraries' tests, built and run without the window, the
# install, the browser and the site's long tests under crowds of clients.
# Many of the site's tests wait on its deadlines rather than work, so they
# run more at a time than there are processors.
QUICK_TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 4 )))

test-quick: $(DEPS_STAMP) $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quick-tests -- --no-print-directory
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(QUICK_TEST_JOBS) \
	  --label-exclude '^(window|install|browser|web-load)$$'

# Benchmarks are measured on an optimised build of their own, never in `make test`:
# the Google Benchmark cases of the hot paths, then the whole-run comparison
# with gpsbabel (bench/run.sh), the self-contained documents (bench/kmz-run.sh),
# then the web site under wrk (bench/web-run.sh);
# their packages only this target installs.
bench: deps
	@bash bench/install-bench-deps.sh
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLORVANE_BUILD_BENCHMARKS=ON \
		-DLORVANE_BUILD_TESTS=OFF $(STRICT) >/dev/null
	@cmake --build build-bench -j $(JOBS) -- --no-print-directory
	@build-bench/bin/lorvane-benchmarks
	@bash bench/run.sh build-bench
	@bash bench/kmz-run.sh build-bench
	@bash bench/web-run.sh build-bench

# The Windows build: cross-compiled with MinGW-w64, tested under Wine in a Wine
# prefix of its own inside build-windows/ (never ~/.wine), and checked to write
# the sample's document as this system's build does.
WINDOWS_BUILD_DIR ?= build-windows

test-windows:
	@bash scripts/install-windows-deps.sh
	@$(MAKE) --no-print-directory configure
	@bash scripts/test-windows.sh $(WINDOWS_BUILD_DIR) $(BUILD_DIR) $(JOBS)

# The Windows installer (NSIS), tried under Wine.
.PHONY: package-windows
package-windows:
	@bash scripts/install-windows-deps.sh
	@bash scripts/make-windows-package.sh $(WINDOWS_BUILD_DIR) $(JOBS)

# Robustness: the whole test suite under the address and undefined-behaviour
# sanitizers, lorvane-convert's threads under ThreadSanitizer, and the fuzz
# targets for FUZZ_SECONDS each (see fuzz/).
.PHONY: test-sanitize test-thread fuzz
FUZZ_SECONDS ?= 300

test-sanitize: deps
	@bash scripts/install-robustness-deps.sh
	@bash scripts/test-sanitize.sh build-sanitize $(JOBS)

test-thread: deps
	@bash scripts/test-thread.sh build-thread $(JOBS)

fuzz: deps
	@bash scripts/install-robustness-deps.sh
	@cmake -S . -B build-fuzz -C fuzz/FuzzBuild.cmake $(STRICT) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) \
	  --target fuzz_nmea_conversion fuzz_navilog_conversion fuzz_web_queries \
	  -- --no-print-directory
	@bash fuzz/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# Every build folder: the tests', the benchmarks', the Windows, sanitizer and
# fuzzing builds.
clean:
	rm -rf $(BUILD_DIR) build build-*
