# Fletcher: top-level entry points. See README.md.
BUILD_TYPE ?= Release
ifeq ($(SAN),1)
BUILD_DIR ?= build-san
CMAKE_FLAGS += -DFLETCHER_SANITIZE=ON
BUILD_TYPE = Debug
else ifeq ($(COMPILER),clang)
BUILD_DIR ?= build-clang
else
BUILD_DIR ?= build
endif
ifeq ($(COMPILER),clang)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
endif
# WERROR=1: warnings are errors (CI).
ifeq ($(WERROR),1)
CMAKE_FLAGS += -DFLETCHER_WERROR=ON
else
CMAKE_FLAGS += -DFLETCHER_WERROR=OFF
endif

# Tests run side by side, one per core (the window tests take turns).
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test bench deb web web-test fuzz fuzz-regress clean

all: build

deps:
	@scripts/deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

# The game starts at the first scene of the build list, as a player's does.
# Only the game and its generated content: tests and benchmarks wait for
# `make test` and `make bench`.
PLAY_ARGS ?=
play: configure
	@cmake --build $(BUILD_DIR) --target fletcher
	$(BUILD_DIR)/fletcher $(PLAY_ARGS) $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600

bench: build
	scripts/bench $(BUILD_DIR)

# fletcher and fletcher-data .deb files in $(BUILD_DIR)/packages/.
deb: build
	scripts/package $(BUILD_DIR)

# The game for the browser, in build-web/: fletcher.js, .wasm and .data
# (emscripten, with the libraries from Debian's sources; scripts/web/build).
web: build
	@scripts/deps web
	scripts/web/build $(BUILD_DIR)

# The browser build checked in headless Chromium (after make web).
web-test: build
	@scripts/deps web
	scripts/web/test $(BUILD_DIR)

# The loaders' fuzzers (clang, libFuzzer, ASan and UBSan), in build-fuzz/.
FUZZ_SECONDS ?= 60
fuzz: deps
	scripts/fuzz run $(FUZZ_SECONDS)

# Each fuzzer once over its seeds and the cases found before (CI).
fuzz-regress: deps
	scripts/fuzz regress

clean:
	rm -rf build build-san build-clang build-fuzz
