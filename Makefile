# Two entry points: `make run` builds and starts the application, `make test` builds and
# runs every test headlessly. Both install what they need first (scripts/setup).
# PRESET=asan runs the tests under AddressSanitizer and UBSan.
PRESET ?= release
JOBS ?= $(shell nproc)


.PHONY: setup build run test clean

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

clean:
	rm -rf build
