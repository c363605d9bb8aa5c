# The two entry points of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

run: build
	@bash scripts/run-sample.sh $(BUILD_DIR)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Benchmarks are measured on an optimised build of their own, never in `make test`.
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLORVANE_BUILD_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) -- --no-print-directory
	@build-bench/bin/lorvane-benchmarks

clean:
	rm -rf $(BUILD_DIR)
