# The README's commands. Everything here calls the install script and CMake.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure build test demo bench install clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The demo needs the player and the example show, not the tests and benchmarks.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target vkplayer example_show
	scripts/play-demo $(BUILD)

bench: build
	scripts/run-benchmarks $(BUILD)

# vkplayer and vkix into $(DESTDIR)$(PREFIX)/bin, their manual pages into share/man/man1.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
