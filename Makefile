# Thin wrappers over CMake.
BUILD ?= build
DEMO  ?= demo-league

.PHONY: all build run test bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFAIRWICK_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j

# Starts the program on a working copy of the demo league that is kept between runs;
# printouts go to $(DEMO)/printer.txt.
run: build
	@mkdir -p $(DEMO)
	@[ -f $(DEMO)/LEAGDAT ] || cp examples/demo/LEAGDAT $(DEMO)/LEAGDAT
	cd $(DEMO) && $(abspath $(BUILD))/fairwick --printer printer.txt

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

bench: build
	$(abspath $(BUILD))/fairwick_bench
	$(abspath $(BUILD))/fairwick_ratios $(abspath $(BUILD))/fairwick $(abspath $(BUILD))/fairwick_curses

clean:
	rm -rf $(BUILD)
