# make run: build everything and run the intro.  make test: build and test.
# make sanitize: the tests again under the sanitizers.
BUILD := build
SANITIZE_BUILD := $(BUILD)/sanitize
JOBS := $(shell nproc)

.PHONY: all deps configure build run dosbox test sanitize bench clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The host parts under ASan and UBSan in a tree of their own, and their tests.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	tests/sanitize/run-tests.sh $(SANITIZE_BUILD) $(JOBS)

bench: build
	@cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD)
