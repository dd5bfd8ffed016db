# Melvano Manager: `make run` sets up, builds and starts the program; `make test` sets up,
# builds and runs every test. `make package` builds the Debian package.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test test-sanitize bench package package-test format clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "There is no display to show the program on; run it under Xvfb: xvfb-run -a make run"; \
	  exit 1; \
	fi
	$(BUILD)/melvano $(SONG)

test: build
	@scripts/run-tests.sh $(BUILD)
	@$(MAKE) --no-print-directory package-test

# The Debian package (CPack), in $(BUILD): melvano_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# The package unpacked into a throw-away root and checked there (part of make test).
package-test: package
	@scripts/package-test.sh $(BUILD)

# The core tests and a corpus sweep of melvano-cli under AddressSanitizer and UBSan, in
# build-sanitize.
test-sanitize: deps
	@JOBS=$(JOBS) scripts/run-sanitize.sh build-sanitize

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@scripts/run-bench.sh $(BUILD)

# Formats every C++ file as .clang-format says (make test checks it).
format:
	@scripts/check-format.sh --fix

clean:
	rm -rf $(BUILD)
