# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test deps release debug asan install package bench soak fuzz clean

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

# The release build installed under PREFIX (DESTDIR, when given, is put before it).
PREFIX ?= /usr/local
install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The Debian package of the release build: build/release/fivefold_<version>_<arch>.deb.
package: deps release
	cd build/release && rm -f fivefold_*.deb && cpack -G DEB

# Google Benchmark's run, then one line per figure: its cost beside its floor, measured in one run
# (under Xvfb without a display, for the window's figures);
# then the loudness and true peak of five scenes as a player hears them (30 s each, under Xvfb).
bench: release
	FIVEFOLD_BENCH=1 ./scripts/deps.sh
	./build/release/bench/fivefold-bench
	if [ -n "$$DISPLAY" ]; then ./build/release/bench/fivefold-bench --figures; \
	else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ./build/release/bench/fivefold-bench --figures; fi
	./bench/sound_scenes.sh ./build/release/fivefold ./build/release/fivefold-tool

# A thousand hard kills during saves: how many left an unreadable store, and the most lost.
soak: deps release
	./scripts/soak.sh ./build/release/fivefold-tool 1000

# Each libFuzzer target for FUZZ_SECONDS on its corpus (new finds are added to it).
FUZZ_SECONDS ?= 60
fuzz:
	FIVEFOLD_FUZZ=1 ./scripts/deps.sh
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIVEFOLD_FUZZ=ON -DFIVEFOLD_TESTS=OFF -DFIVEFOLD_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS) --target fivefold-fuzz-record fivefold-fuzz-tables fivefold-fuzz-script fivefold-fuzz-sheet
	for t in record:record_decode tables:table_load script:script_parse sheet:sheet_cell; do \
	  ./build/fuzz/fuzz/fivefold-fuzz-$${t%%:*} -max_total_time=$(FUZZ_SECONDS) fuzz/corpus/$${t#*:} || exit 1; \
	done

clean:
	rm -rf build
