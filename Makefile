# A thin front for the CMake presets. `make run` sets up what building and running need, builds
# the commands and runs the sample program; `make test` sets up what the tests need too, builds
# and runs every test.
BUILD := build/release
JOBS := $(shell nproc)

.PHONY: help setup setup-test build build-all run test sanitize-test fuzz-smoke format-check package clean

help:
	@echo "make run            install what building and running need, build the commands, run the sample program"
	@echo "make test           install what the tests need too, build and run every test"
	@echo "make sanitize-test  the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make fuzz-smoke     every fuzz target for FUZZ_SECONDS (default 45) each; fails on any finding"
	@echo "make format-check   every C++ file laid out as .clang-format says"
	@echo "make package        the Debian package (build/package/orvan_VERSION_ARCH.deb)"
	@echo "make clean          remove the build folders"

setup:
	@scripts/setup run

setup-test:
	@scripts/setup test

# The commands and the sample alone: no tests, no benchmarks.
build: setup
	@cmake --preset commands >/dev/null
	@cmake --build --preset commands

build-all: setup-test
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@$(BUILD)/sample

test: build-all
	@ctest --preset release -j $(JOBS)

sanitize-test: setup-test
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize --target unit_tests translator_tests
	@build/sanitize/tests/unit_tests --gtest_brief=1
	@build/sanitize/tests/translator/translator_tests --gtest_brief=1

# The fuzz targets one after the other (CI: 9 targets of 45 s, about 8 minutes with the build).
FUZZ_SECONDS ?= 45
fuzz-smoke: build-all
	@fuzz/run.sh $(FUZZ_SECONDS)

format-check: setup-test
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

package: setup
	@cmake --preset package >/dev/null
	@cmake --build --preset package
	@cd build/package && cpack -G DEB >/dev/null && ls "$$PWD"/*.deb

clean:
	rm -rf build
