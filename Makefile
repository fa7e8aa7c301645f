# Two commands for a new machine:
#   make run   - install what is missing, build, start a local server, open Vocaby
#   make test  - install what is missing, build, run every test through CTest
#   make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs, menu entry and data
#   make deb   - build the Debian package build/vocaby_<version>-1_<arch>.deb
#   make format - lay out every C++ file as .clang-format asks
# And two checks that take longer:
#   make test-sanitize - the whole suite built with AddressSanitizer and
#                        UndefinedBehaviorSanitizer (in build-sanitize)
#   make fuzz          - every libFuzzer target of fuzz/ built with clang (in
#                        build-fuzz) and run FUZZ_SECONDS (60) each
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Leaks inside the libraries underneath (Qt, fontconfig, Mesa, espeak) are left
# out, each with its reason in the file; any undefined behaviour stops the test.
# Qt is built without frame pointers, so only the slow unwinder gives the whole stack
# of an allocation that the suppressions are matched against.
SANITIZER_ENV = ASAN_OPTIONS=fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all bootstrap configure build run test test-sanitize fuzz install deb bench clean format

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS); \
	fi

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run-local $(BUILD)

test: build
	@scripts/run-tests $(BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

format: bootstrap
	@scripts/check-format --fix

deb: build
	cd $(BUILD) && cpack -G DEB

# -O1 keeps the instrumented build's compile time down; tests the build runs to
# list their cases already run under the sanitizers.
test-sanitize: bootstrap
	@if [ ! -f $(SANITIZE_BUILD)/build.ninja ]; then \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOCABY_SANITIZE=ON \
	    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" $(CMAKE_FLAGS); \
	fi
	$(SANITIZER_ENV) cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	$(SANITIZER_ENV) VOCABY_TEST_JOBS=$$(nproc) scripts/run-tests $(SANITIZE_BUILD)

fuzz: bootstrap
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOCABY_FUZZ=ON \
	    -DVOCABY_BUILD_TESTS=OFF $(CMAKE_FLAGS); \
	fi
	cmake --build $(FUZZ_BUILD) --target fuzzers -j$(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzz $(FUZZ_BUILD)

bench: build
	@bench/run-server-bench $(BUILD)
	bench/run-cluster-bench $(BUILD)
	bench/run-soak --minutes 2 $(BUILD)
	bench/assistant/hit-rate $(BUILD)/bin/vocaby-server
	bench/assistant/latency $(BUILD)/bin/vocaby-server
	cmake --build $(BUILD) --target vocaby-client-bench vocaby-review-bench vocaby-bare-window -j$(JOBS)
	$(BUILD)/bin/vocaby-client-bench
	$(BUILD)/bin/vocaby-review-bench
	bench/startup/run-startup-bench --build $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
