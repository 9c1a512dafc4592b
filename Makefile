# The two commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/setup.sh).

JOBS ?= $(shell nproc)
ARGS ?=
.PHONY: run test bench fuzz setup build clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/normal -j $(JOBS)

# The game's options go in ARGS: make run ARGS="-log -quorbelt"
run: build
	@bash scripts/run.sh $(ARGS)

# The set-up is the first of the test script's timed phases.
test:
	@bash scripts/test.sh

bench: setup
	@bash scripts/bench.sh

fuzz: setup
	@bash scripts/fuzz.sh

clean:
	rm -rf build
