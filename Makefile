# make run: build the programs and run the intro.  make test: build everything and test.
# make build: every part whose tools are installed.  make install: the programs, their
# files and the man page under PREFIX (/usr/local), within DESTDIR if given.
# make sanitize: the tests again under the sanitizers.  make fuzz: the fuzz targets.
# make web: the web page into build/web/.  make dist: the release files in build/release/
# (the DOS zip, the Debian package, the web page's zip).
# Each first installs the packages it needs (scripts/install-deps GROUP): make run only
# what the programs need; make test everything, and asks CMake for every part.
BUILD := build
SANITIZE_BUILD := $(BUILD)/sanitize
JOBS := $(shell nproc)
ALL_PARTS := -DDORVANE_ALL_PARTS=ON
# More -D options for every build tree: CI gives -DDORVANE_WARNINGS_AS_ERRORS=ON.
CMAKE_OPTIONS :=
PREFIX ?= /usr/local

.PHONY: all build run install dosbox web dist screenshots test sanitize bench fuzz clean

# $(call prepare,GROUP[,CMAKE OPTIONS]): its packages, then the build tree configured,
# which says only what it leaves out (a part whose tools are missing) and why.
define prepare
	@scripts/install-deps $(1)
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release --log-level=NOTICE $(2) $(CMAKE_OPTIONS) >/dev/null
endef

all: build

build:
	$(call prepare,run)
	@cmake --build $(BUILD) -j $(JOBS)

# dorvane, dorvane.exe and tolvu.mod only.
run:
	$(call prepare,run)
	@cmake --build $(BUILD) -j $(JOBS) --target programs
	cd $(BUILD)/intro && ./dorvane

install:
	$(call prepare,install)
	@cmake --build $(BUILD) -j $(JOBS) --target installed_files
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Without a display, one line that says so, before anything is installed or built.
dosbox:
	$(if $(shell machines/dos/dosbox.sh --check),$(error $(shell machines/dos/dosbox.sh --check)))
	$(call prepare,dosbox)
	@cmake --build $(BUILD) -j $(JOBS) --target dosbox

web:
	$(call prepare,web)
	@cmake --build $(BUILD) -j $(JOBS) --target web_page

dist:
	$(call prepare,dist)
	@cmake --build $(BUILD) -j $(JOBS) --target dist

test:
	$(call prepare,test,$(ALL_PARTS))
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The host parts under ASan and UBSan in a tree of their own, and their tests.
sanitize:
	@scripts/install-deps test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORVANE_SANITIZE=ON $(ALL_PARTS) $(CMAKE_OPTIONS) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	tests/sanitize/run-tests.sh $(SANITIZE_BUILD) $(JOBS)

bench:
	$(call prepare,bench)
	@cmake --build $(BUILD) -j $(JOBS)
	@cmake --build $(BUILD) --target bench

# make screenshots: the pictures the README shows, in docs/
screenshots: build
	@cmake --build $(BUILD) --target screenshots

# make fuzz: each fuzz target for FUZZ_SECONDS, in a clang build tree of its
# own (ASan and UBSan), from seeds/<target> and the corpus earlier runs left.
# FUZZ_SEED and FUZZ_RUNS make a run repeatable (0 and -1: a random seed, no
# limit but the time).
FUZZ_BUILD := $(BUILD)/fuzz
FUZZ_SECONDS ?= 60
FUZZ_SEED ?= 0
FUZZ_RUNS ?= -1
FUZZ_TARGETS := player_fuzz picture_fuzz module_fuzz
# The module targets: inputs as large as a module DOS can hold (libFuzzer's
# own limit is the largest seed's size), tried at every length from the
# start (libFuzzer would grow its inputs slowly from small ones), and the
# format's signatures.
FUZZ_MODULE_OPTIONS := -max_len=1048576 -len_control=0 -dict=tests/fuzz/mod.dict
FUZZ_OPTIONS_player_fuzz := $(FUZZ_MODULE_OPTIONS)
FUZZ_OPTIONS_module_fuzz := $(FUZZ_MODULE_OPTIONS)
fuzz:
	@scripts/install-deps test
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DDORVANE_SANITIZE=ON -DDORVANE_FUZZ=ON $(ALL_PARTS) $(CMAKE_OPTIONS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@$(foreach target,$(FUZZ_TARGETS),mkdir -p $(FUZZ_BUILD)/corpus/$(target) && \
	  $(FUZZ_BUILD)/$(target) -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -runs=$(FUZZ_RUNS) -timeout=10 \
	    -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_OPTIONS_$(target)) \
	    $(FUZZ_BUILD)/corpus/$(target) $(FUZZ_BUILD)/seeds/$(target) || exit 1;)

clean:
	rm -rf $(BUILD)
