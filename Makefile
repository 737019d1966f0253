# The two commands of the README:
#   make run    installs what is missing, builds, and starts the desktop client
#   make test   installs what is missing, builds everything and runs every test suite
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?= -DQUARLENT_WERROR=ON

.PHONY: all deps configure build run test bench clean

all: build

deps:
	./tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/quarlent

test: build
	./tools/run-tests.sh $(BUILD_DIR)

bench: build
	./bench/startup.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
