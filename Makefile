# The two commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/setup.sh).

JOBS ?= $(shell nproc)
ARGS ?=
.PHONY: run test bench fuzz sweep setup build clean

setup:
	@bash scripts/setup.sh

# A player's build prints warnings and goes on; `make test` shares this build
# folder and takes them for errors (cmake/Project.cmake), rebuilding nothing.
build: setup
	cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_WARNINGS_AS_ERRORS=OFF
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

# The computer player over many seeds, off CI: make sweep SEEDS=1000-1099
# (docs/ci.md). KINDS, JOBS and OUT as scripts/sweep.sh says.
SEEDS ?= 1000-1009
sweep: build
	@SEEDS="$(SEEDS)" bash scripts/sweep.sh

clean:
	rm -rf build
