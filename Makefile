# A thin front for the CMake presets. `make run` sets up, builds and runs the sample program;
# `make test` builds and runs every test.
BUILD := build/release
JOBS := $(shell nproc)

.PHONY: help setup build run test sanitize-test fuzz-smoke format-check clean

help:
	@echo "make run            install what is missing, build, run the sample program"
	@echo "make test           build and run every test"
	@echo "make sanitize-test  the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make fuzz-smoke     every fuzz target for FUZZ_SECONDS (default 45) each; fails on any finding"
	@echo "make format-check   every C++ file laid out as .clang-format says"
	@echo "make clean          remove the build folders"

setup:
	@scripts/setup

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release

run: build
	@$(BUILD)/sample

test: build
	@ctest --preset release -j $(JOBS)

sanitize-test: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize --target unit_tests translator_tests
	@build/sanitize/tests/unit_tests --gtest_brief=1
	@build/sanitize/tests/translator/translator_tests --gtest_brief=1

# The fuzz targets one after the other (CI: 8 targets of 45 s, about 7 minutes with the build).
FUZZ_SECONDS ?= 45
fuzz-smoke: build
	@fuzz/run.sh $(FUZZ_SECONDS)

format-check: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
