# Two commands for a new machine:
#   make run   - install what is missing, build, start a local server, open Vocaby
#   make test  - install what is missing, build, run every test through CTest
#   make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs, menu entry and data
#   make deb   - build the Debian package build/vocaby_<version>-1_<arch>.deb
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build run test install deb bench clean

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

deb: build
	cd $(BUILD) && cpack -G DEB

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
	rm -rf $(BUILD)
