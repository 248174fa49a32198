# Two entry points: `make run` builds and starts the application, `make test` builds and
# runs every test headlessly. Both install what they need first (scripts/setup).
# PRESET=asan runs the tests under AddressSanitizer and UBSan.
PRESET ?= release
JOBS ?= $(shell nproc)


PREFIX ?= /usr/local

.PHONY: setup build run test install clean

setup:
	scripts/setup

build: setup
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: PRESET = release
run: build
	./build/release/src/quillory

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET) -j $(JOBS)

# Binaries, desktop entry, MIME type and icons under $(PREFIX) (DESTDIR is honoured).
install: build
	cmake --install build/$(PRESET) --prefix $(PREFIX)

clean:
	rm -rf build
