# The README's commands. Everything here calls the install script and CMake.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# The sanitizer build's runs, its test discovery included: LeakSanitizer on,
# with suppressions only for system libraries that keep memory to the end.
# Mesa's driver and EGL loader are preloaded so that it stays mapped until the leak check:
# once unloaded, its allocations come from an unknown module that no
# suppression can name.
MESA_DRIVER := $(firstword $(wildcard /usr/lib/*/dri/swrast_dri.so)):$(firstword $(wildcard /usr/lib/*/libEGL_mesa.so.0))
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan_suppressions.txt:print_suppressions=0 \
	LD_PRELOAD=$(MESA_DRIVER)

.PHONY: all deps configure build test test-asan fuzz demo bench install clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite again, built with AddressSanitizer, UBSan and LeakSanitizer in $(ASAN_BUILD).
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON -DVK_BUILD_BENCH=OFF
	$(SANITIZER_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every libFuzzer program of fuzz/ for FUZZ_SECONDS each (clang, in $(FUZZ_BUILD)).
fuzz: deps
	scripts/run-fuzz $(FUZZ_SECONDS) $(FUZZ_BUILD) $(JOBS)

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
