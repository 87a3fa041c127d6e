# Quick start:  make demo   (install, build, convert the bundled examples)
#               make test   (install, build, run every test)
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test demo screenshot format format-check bench fuzz clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

demo: build
	@scripts/demo.sh $(BUILD_DIR)/cli/morvane-cli

format:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD_DIR) demo-out

screenshot: build
	$(BUILD_DIR)/tests/morvane_screenshot examples docs/window.png

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_BENCHMARKS=ON \
	    -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_UI=OFF
	cmake --build build-bench -j$(JOBS) --target morvane_bench
	build-bench/bench/morvane_bench

# Fuzzes the conversion with libFuzzer for FUZZ_SECONDS (60 by default), starting from the
# examples and the golden presets.
FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_BUILD_FUZZERS=ON \
	    -DMORVANE_BUILD_TESTS=OFF -DMORVANE_BUILD_UI=OFF
	cmake --build build-fuzz -j$(JOBS) --target morvane_convert_fuzzer
	mkdir -p build-fuzz/corpus
	cp examples/*.lrtemplate tests/data/golden/*.lrtemplate build-fuzz/corpus/
	build-fuzz/fuzz/morvane_convert_fuzzer -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus
