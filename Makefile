# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps release debug asan bench clean

play: deps release
	./build/release/fivefold

test: deps release
	ctest --test-dir build/release --output-on-failure -j $(JOBS)

deps:
	@./scripts/deps.sh

release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug:
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

# Tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps debug
	ctest --test-dir build/debug --output-on-failure -j $(JOBS)

# Google Benchmark's run, then one line per figure: its cost beside its floor, measured in one run.
bench: deps release
	./build/release/bench/fivefold-bench
	./build/release/bench/fivefold-bench --figures

clean:
	rm -rf build
