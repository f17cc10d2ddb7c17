# make run: build everything and run the intro.  make test: build and test.
# make web: the web page into build/web/.  make dist: the release files in build/dist/.
BUILD := build
JOBS := $(shell nproc)

.PHONY: all deps configure build run dosbox web dist test bench clean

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

clean:
	rm -rf $(BUILD)
