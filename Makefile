# Two entry points: `make run` builds and starts the application (only the window program and
# what it links), `make test` builds the tests and the tool and runs every test headlessly.
# Both install what they need first: `make run` the application's packages (scripts/setup app),
# `make test` everything (scripts/setup). `make bench` builds the benchmarks.
# PRESET=asan runs the tests under AddressSanitizer and UBSan.
PRESET ?= release
JOBS ?= $(shell nproc)


PREFIX ?= /usr/local

.PHONY: setup setup-app configure configure-app build build-app run test bench install clean format tidy

setup:
	scripts/setup

setup-app:
	scripts/setup app

configure: setup
	cmake --preset $(PRESET)

configure-app: setup-app
	cmake --preset $(PRESET)

# Everything but the benchmarks: the programs and the tests.
build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The two programs alone.
build-app: configure-app
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillory quillory-cli

run: PRESET = release
run: configure-app
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillory
	./build/release/src/quillory

bench: PRESET = release
bench: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target benchmarks

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET) -j $(JOBS) --no-tests=error

# Binaries, desktop entry, MIME type and icons under $(PREFIX) (DESTDIR is honoured).
install: build-app
	cmake --install build/$(PRESET) --prefix $(PREFIX)

# Lays out every C++ file in .clang-format's style (a test checks it).
format:
	scripts/check-format --fix

# clang-tidy's checks (.clang-tidy) over the sources.
tidy: setup
	scripts/tidy

clean:
	rm -rf build
