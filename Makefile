# make run: build everything and run the intro.  make test: build and test.
# make web: the web page into build/web/.  make dist: the release files in build/release/
# (the DOS zip, the Debian package, the web page's zip).
BUILD := build
JOBS := $(shell nproc)

.PHONY: all deps configure build run dosbox web dist screenshots test bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/intro && ./dorvane

dosbox: build
	@cmake --build $(BUILD) --target dosbox

web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target web_page

dist: build
	@cmake --build $(BUILD) --target dist

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) --target bench

# make screenshots: docs/dorvane.png and docs/dorvane.webp, shown in the README.
screenshots: build
	@cmake --build $(BUILD) --target screenshots

# make fuzz: each fuzz target for FUZZ_SECONDS, in a clang build tree of its own.
FUZZ_BUILD := $(BUILD)/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := player_fuzz
fuzz: deps
	@cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target && \
	  $(FUZZ_BUILD)/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ \
	    $(FUZZ_BUILD)/corpus/$$target $(FUZZ_BUILD)/seeds/$$target || exit 1; \
	done

clean:
	rm -rf $(BUILD)
