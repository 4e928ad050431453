# The two commands of the README: `make run` builds and runs the game, `make test` builds and runs the tests.
JOBS    ?= $(shell nproc)
RELEASE := build/release
ASAN    := build/asan
ARGS    ?=

.PHONY: run test bench setup release asan clean format

setup:
	@tools/setup.sh

$(RELEASE)/build.ninja: | setup
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release

$(ASAN)/build.ninja: | setup
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON

release: setup $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

asan: setup $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

run: release
	$(RELEASE)/app/game $(ARGS)

test: asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: release
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

format:
	find engine core player enemies mission hud menus services web app tests bench \
	  -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
