# The two commands of the README:
#   make run    installs what is missing, builds, and starts the desktop client
#   make test   installs what is missing, builds everything and runs every test suite
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# The development build compiles in WebDriver automation for the desktop tests; only the test entry
# point ever turns it on, and a release build leaves the option off.
CMAKE_FLAGS ?= -DQUARLENT_WERROR=ON -DQUARLENT_AUTOMATION=ON
# The web application's https origin: the shell compiles it in and the web client's API base is
# "<origin>/api". One value for both builds.
QUARLENT_WEB_ORIGIN ?= https://app.quarlent.example
# The sanitizer build that `make test` also runs: every native test under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets. Built with clang for libFuzzer; the web content
# is compressed fast there, since only the tests read it, and the benchmarks are left out.
SANITIZE_DIR ?= build-sanitize
SANITIZE_FLAGS ?= -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
	-DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DQUARLENT_SANITIZE=ON -DQUARLENT_FUZZ=ON -DQUARLENT_AUTOMATION=ON \
	-DQUARLENT_WEB_CONTENT_QUALITY=1 -DQUARLENT_BUILD_BENCHMARKS=OFF

.PHONY: all deps web configure build sanitize run test bench clean

all: build

deps:
	./tools/install-deps.sh

# The web client's npm packages exactly as locked, installed again whenever the lock changes.
frontend/node_modules/.package-lock.json: frontend/package-lock.json
	cd frontend && npm ci --no-audit --no-fund
	touch $@

# The web client, built into frontend/dist before the native build embeds it (again only when its
# sources or the origin changed).
web: deps frontend/node_modules/.package-lock.json
	./tools/build-web.sh $(QUARLENT_WEB_ORIGIN)

configure: deps web
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DQUARLENT_WEB_ORIGIN=$(QUARLENT_WEB_ORIGIN) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/quarlent

sanitize: deps web
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DQUARLENT_WEB_ORIGIN=$(QUARLENT_WEB_ORIGIN) $(SANITIZE_FLAGS)
	cmake --build $(SANITIZE_DIR)

# The runner makes the builds itself, so that the suites that need no build run while they
# compile and each suite starts as soon as what it needs exists: the web client's build serves the
# browser suite and the native build, which embeds it.
test: deps frontend/node_modules/.package-lock.json
	QUARLENT_WEB_ORIGIN=$(QUARLENT_WEB_ORIGIN) ./tools/run-tests.sh \
		--web-build "$(MAKE) --no-print-directory web" \
		--build "$(MAKE) --no-print-directory build" \
		--sanitize-build "$(MAKE) --no-print-directory sanitize" $(BUILD_DIR) $(SANITIZE_DIR)

bench: build
	./bench/startup.sh $(BUILD_DIR)
	./bench/content_server.sh $(BUILD_DIR)
	cd frontend && npm run bundle-report
	cd frontend && npm run --silent bench:uploads
	cd frontend && npm run --silent bench:thread
	cd frontend && npm run --silent bench:reply
	cd frontend && npm run --silent bench:huge-reply
	cd frontend && npm run --silent bench:composer
	cd frontend && npm run --silent bench:new-chat
	cd frontend && npm run --silent bench:stream
	cd frontend && npm run --silent bench:sessions
	cd frontend && npm run --silent bench:insights
	cd frontend && npm run --silent bench:members
	cd frontend && npm run --silent bench:documents-hub
	cd frontend && npm run --silent bench:sidebar
	cd frontend && npm run --silent bench:project-tree
	cd frontend && npm run --silent bench:search
	cd frontend && npm run --silent bench:document-viewer
	cd frontend && npm run --silent bench:documents
	cd frontend && npm run --silent bench:conversation-export
	cd frontend && npm run --silent bench:source-viewer
	cd frontend && npm run --silent bench:annotations
	cd frontend && npm run --silent bench:annotation-viewport
	cd frontend && npm run --silent bench:feedback
	cd frontend && npm run --silent bench:redaction
	cd frontend && npm run --silent bench:huge-artifact

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
