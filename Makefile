# The README's commands. Everything here calls the install script and CMake.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The build type and -Werror of $(BUILD) as given here; left out, a new build
# folder is RelWithDebInfo with warnings shown but not fatal, and an existing
# one keeps what it was configured with, so that make demo after make test
# does not build everything again.
BUILD_TYPE ?=
WERROR ?=
# The sanitizer build's compilers (CC=clang CXX=clang++ in CI; the system's by default).
ASAN_CC ?= cc
ASAN_CXX ?= c++
WEB_BUILD ?= build-web
# The sanitizer build's runs, its test discovery included (scripts/sanitizer-env says why).
SANITIZER_ENV = $(shell scripts/sanitizer-env)

.PHONY: all deps configure build test test-asan fuzz demo bench install uninstall package clean web test-web

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(if $(BUILD_TYPE),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE)) $(if $(WERROR),-DVK_WERROR=$(WERROR))

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: WERROR = ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer, UBSan and LeakSanitizer in $(ASAN_BUILD).
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_BUILD_BENCH=OFF -DVK_WERROR=ON \
	  -DCMAKE_C_COMPILER=$(ASAN_CC) -DCMAKE_CXX_COMPILER=$(ASAN_CXX)
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every libFuzzer program of fuzz/ for FUZZ_SECONDS each (clang, in $(FUZZ_BUILD)).
fuzz:
	scripts/install-deps --fuzz
	scripts/run-fuzz $(FUZZ_SECONDS) $(FUZZ_BUILD) $(JOBS)

# The demo needs the player and the example show, not the tests and benchmarks.
demo: configure
	cmake --build $(BUILD) -j $(JOBS) --target vkplayer example_show
	scripts/play-demo $(BUILD)

# The player for web pages (vkplayer.html, .js, .wasm) in $(WEB_BUILD), with the
# libraries scripts/install-web-deps builds to WebAssembly (cached). emscripten's
# node-run steps need Debian's node modules and no fetch of node's own.
web: export NODE_PATH = /usr/share/nodejs
web: export NODE_OPTIONS = --no-experimental-fetch
web:
	prefix=$$(scripts/install-web-deps $(JOBS) | tail -n 1) && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVK_WERROR=OFF -DVK_WEB_PREFIX="$$prefix" && \
	  cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser build played in headless Chromium against the desktop player's
# frames: the desktop player and vkix of $(BUILD), configured as it is (CI's is
# make test's Release build), or as make build configures it when there is none.
test-web: web
	[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS) --target vkplayer vkix example_show
	scripts/test-web $(BUILD) $(WEB_BUILD)

bench: build
	scripts/run-benchmarks $(BUILD)

# vkplayer and vkix, stripped, into $(DESTDIR)$(PREFIX)/bin, the media module into
# lib/vkplayer, the manual pages, the manuals and the example show into share.
# The build folder keeps the programs with their debug symbols.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed_files.txt

# Removes every file the last make install of $(BUILD) put there, and the folders of ours it leaves empty.
uninstall:
	scripts/uninstall $(BUILD)/installed_files.txt

# $(BUILD)/vkplayer_VERSION_ARCH.deb, with the debug symbols in vkplayer-dbgsym_VERSION_ARCH.ddeb beside it.
package: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
