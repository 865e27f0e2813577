# The two commands of the README: `make play` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
NOQT_BUILD ?= build-noqt
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
SECONDS ?= 60
SEED ?=
# The soak in make test plays a fixed seed unless SEED= names one.
SOAK_SEED_FLAG = $(if $(SEED),-DVEK_SOAK_SEED=$(SEED),-UVEK_SOAK_SEED)

.PHONY: play test build deps noqt-test asan-build asan-test fuzz soak bench bench-solver clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(SOAK_SEED_FLAG) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/shell/vek

# Every test, then every test that needs no Qt window in a build without Qt, then every test again
# under AddressSanitizer and UndefinedBehaviorSanitizer (the bench tests, the 30 s soak and the real
# window's tests), then the fuzz targets (the readers and the whole game 30 s each, the notation's
# reader 10 s).
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	@$(MAKE) --no-print-directory noqt-test
	@$(MAKE) --no-print-directory asan-test
	@$(MAKE) --no-print-directory fuzz

# The build without Qt (build-noqt/): the game on the headless bench and its tests, the tools and
# the benchmarks, so nothing but the Qt window system comes to need Qt.
noqt-test: deps
	@cmake -S . -B $(NOQT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEK_WITH_QT=OFF $(SOAK_SEED_FLAG) > /dev/null
	@cmake --build $(NOQT_BUILD) -j $(JOBS)
	ctest --test-dir $(NOQT_BUILD) --output-on-failure -j $(JOBS) --timeout 600

asan-build: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON -DVEK_WITH_BENCH=OFF $(SOAK_SEED_FLAG) > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The leaks of the system's font and display libraries are theirs: tests/sanitizer/leaks.supp names them.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/leaks.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

asan-test: asan-build
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 900

fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

# The random-play soak in the sanitizer build: make soak SECONDS=N SEED=S (a seed from the clock if none).
soak: asan-build
	$(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ./$(ASAN_BUILD)/tests/soak/vek_soak --seconds $(SECONDS) \
	  --out $(ASAN_BUILD)/tests/soak $(if $(SEED),--seed $(SEED))

bench: build
	@for b in $(BUILD)/bench/vek_bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# The solver's proofs of levels 1-60, once each (about ten minutes).
bench-solver: build
	@$(BUILD)/bench/vek_solver_proofs

# The Debian package of the game (build/vek_<version>_<arch>.deb): sudo apt install ./build/vek_*.deb
.PHONY: package
package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(NOQT_BUILD) $(ASAN_BUILD) build-fuzz
