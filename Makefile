# Thin wrappers over CMake. Each target first brings the Debian packages it needs
# (.ci/packages, through .ci/ensure-packages): `make run` those of the program alone, `make test`
# those of the tests too.
BUILD     ?= build
RUN_BUILD ?= build-run
DEMO      ?= demo-league
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds one test may take before it counts as failed.
TEST_TIMEOUT ?= 300

.PHONY: all build run test bench clean

all: build

# Everything: the program, the tests and the benchmarks.
build:
	.ci/ensure-packages run test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAIRWICK_WERROR=ON -DFAIRWICK_TESTS=ON \
	  -DFAIRWICK_TEST_TIMEOUT=$(TEST_TIMEOUT) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

# The program alone, in a build folder of its own, started on a working copy of the demo league
# that is kept between runs; printouts go to $(DEMO)/printer.txt.
run:
	.ci/ensure-packages run
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAIRWICK_TESTS=OFF -DFAIRWICK_BENCH=OFF \
	  -DFAIRWICK_FUZZ=OFF >/dev/null
	cmake --build $(RUN_BUILD) -j$(JOBS) --target fairwick
	@mkdir -p $(DEMO)
	@[ -f $(DEMO)/LEAGDAT ] || cp examples/demo/LEAGDAT $(DEMO)/LEAGDAT
	cd $(DEMO) && $(abspath $(RUN_BUILD))/fairwick --printer printer.txt

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout $(TEST_TIMEOUT)

bench: build
	$(abspath $(BUILD))/fairwick_bench
	$(abspath $(BUILD))/fairwick_ratios $(abspath $(BUILD))/fairwick $(abspath $(BUILD))/fairwick_curses \
	  $(abspath $(BUILD))/fairwick_curses_small

clean:
	rm -rf $(BUILD) $(RUN_BUILD)
