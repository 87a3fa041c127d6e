# Quick start:  make demo   (install, build, convert the bundled examples)
#               make test   (install, build, run every test)
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The project's own builds treat every compiler warning as an error (a plain CMake build does not).
STRICT = -DMORVANE_WARNINGS_AS_ERRORS=ON

.PHONY: all deps configure build test test-sanitize test-thread test-windows web test-web package package-windows package-web demo screenshot screenshot-windows screenshot-web format format-check bench bench-build fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(STRICT)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake --preset sanitize
	cmake --build build-sanitize -j$(JOBS)
	ctest --preset sanitize -j$(JOBS)

# The whole suite again (the window aside), built with ThreadSanitizer: the threads that
# read, convert and write ahead of each other.
test-thread: deps
	cmake --preset thread
	cmake --build build-thread -j$(JOBS)
	ctest --preset thread -j$(JOBS)

# The Windows build (Morvane.exe, morvane-cli.exe and their tests) under Wine, with a
# single-byte and with the Simplified Chinese code page; Morvane.exe driven from outside on a
# virtual screen.
test-windows:
	@scripts/test-windows.sh

# The page (build-web/page/index.html): the engine in WebAssembly, converting in the browser.
web:
	@scripts/build-web.sh

# The page driven in headless Chromium as a user would, its outputs held to the command line's.
test-web: build web
	node tests/web/test-web.mjs build-web/page $(BUILD_DIR)/cli/morvane-cli

# morvane-web-VERSION.zip in build-web: the page's folder, to open or to put on any web host.
package-web: web
	@scripts/package-web.sh

# Renders docs/web-page.png: the page after converting the examples and a generated pack.
screenshot-web: build web
	node tests/web/test-web.mjs build-web/page $(BUILD_DIR)/cli/morvane-cli docs/web-page.png

# Release packages: a .deb and a .tar.gz in build-package, checked by unpacking the .deb.
package:
	@scripts/package.sh

# A zip of the cross-built Morvane.exe and morvane-cli.exe with their README, in build-mingw.
package-windows:
	@scripts/package-windows.sh

demo: build
	@scripts/demo.sh $(BUILD_DIR)/cli/morvane-cli

format:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
	scripts/check-layers.sh

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-thread build-fuzz build-bench build-package build-mingw \
	    build-web demo-out

screenshot: build
	$(BUILD_DIR)/tests/morvane_screenshot examples docs/window.png docs/window-batch.png \
	    docs/window-report.png

# Renders docs/window-windows*.png: Morvane.exe under Wine with the examples listed, during and
# after batches, cancelled, and at 144 dots per inch on a 1280 x 800 and a 1280 x 1024 screen.
screenshot-windows: build
	scripts/build-windows.sh Morvane morvane_window_probe
	scripts/with-xvfb.sh scripts/test-windows-window.sh build-mingw $(BUILD_DIR)/cli/morvane-cli \
	    docs/window-windows.png
	rm -rf build-mingw/screens && mkdir -p build-mingw/screens
	MORVANE_SCREEN=1280x1024 scripts/with-xvfb.sh scripts/test-windows-window.sh build-mingw \
	    $(BUILD_DIR)/cli/morvane-cli build-mingw/screens/window-windows.png
	cp build-mingw/screens/window-windows-144dpi-1280x1024.png docs/

# Benchmarks: Google Benchmark in-process, then the whole-process ratios, the Windows build's
# under Wine last; each performance target is printed with its ratio and "ok" or "short".
bench: bench-build
	build-bench/bench/morvane_bench
	bench/ratios.sh build-bench
	scripts/build-windows.sh morvane-cli
	bench/ratios-windows.sh build-mingw

# Builds the benchmarks without running them (CI does, so that they keep building).
bench-build: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release $(STRICT) -DMORVANE_BUILD_BENCHMARKS=ON \
	    -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_UI=ON
	cmake --build build-bench -j$(JOBS)

# Fuzzes line splitting, the text primitives, the template conversion and the preset table
# reader with the conversion for current Camera Raw with libFuzzer, each for
# FUZZ_SECONDS (30 by default; e.g. make fuzz FUZZ_SECONDS=3600 for a long run).
FUZZ_SECONDS ?= 30
FUZZERS = line_split text convert modern lrtemplate
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT) -DMORVANE_BUILD_FUZZERS=ON \
	    -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_UI=OFF
	cmake --build build-fuzz -j$(JOBS) --target $(FUZZERS:%=morvane_%_fuzzer)
	scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZERS)
