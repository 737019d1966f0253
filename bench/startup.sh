#!/usr/bin/env bash
# The start-up benchmarks, each beside its floor (a bare window with a web view showing the same
# page from memory). It only prints: a missed goal does not fail it.
#  1. The placeholder page: exec to the page's load event and peak resident size; goals: within 10% of
#     the floor's time and 10 MB of its memory.
#  2. The real web client: exec to the sign-in page's first frame with its fonts, after the first
#     route's script has run, against the fake workspace server (no one signed in); the floor shows
#     a static copy of that page (its markup, style sheet and fonts) from memory; goal: within 1.25x of
#     the floor's time.
#
# Usage: bench/startup.sh [build-dir]     (BENCH_RUNS runs of each, default 10;
#                                          BENCH_WARMUP discarded pairs first, default 1)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$(cd "${1:-build}" && pwd)"

# One X display and one private D-Bus session around every run.
if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$build"
fi
if [[ -z "${QUARLENT_BENCH_SESSION:-}" ]]; then
    # The session bus and the accessibility registry it starts log on our streams; that is no figure.
    # The web client reads its stored session first, so the session has a keyring.
    QUARLENT_BENCH_SESSION=1 dbus-run-session -- "$root/tools/with-test-keyring.sh" "$0" "$build" \
        2> >(grep --line-buffered -v -e '^dbus-daemon\[' >&2) | grep --line-buffered -v '^SpiRegistry daemon'
    exit "${PIPESTATUS[0]}"
fi

runs="${BENCH_RUNS:-10}"
shell="$build/tests/shell_under_test"
floor="$build/bench/startup_floor"

if ! cmake --build "$build" --target shell_under_test startup_floor >/dev/null 2>&1; then
    if [[ ! -x "$shell" || ! -x "$floor" ]]; then
        echo "startup.sh: could not build shell_under_test and startup_floor in $build" >&2
        exit 1
    fi
    echo "startup.sh: the build in $build fails; measuring the programs it built last" >&2
fi

python3 "$here/measure_startup.py" "$shell" "$floor" "$root/src/lib/placeholder/index.html" \
    "$here/report_load.js" "$runs" --title "The placeholder page, to its load event"

dist="$root/frontend/dist"
if [[ ! -f "$dist/index.html" || ! -d "$root/frontend/node_modules" ]]; then
    echo "startup.sh: the web client is not built (make web); the client's start-up is not measured"
    exit 0
fi
echo
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quarlent-client-bench-XXXXXX")
# The fake workspace server for as long as its standard input stays open.
coproc WORLD { cd "$root/frontend" && exec npx jiti ../bench/client_world.ts; }
trap 'exec {WORLD[1]}>&-; wait "$WORLD_PID" 2>/dev/null; rm -rf "$scratch"' EXIT
read -r world_environment <&"${WORLD[0]}"
mapfile -t shell_settings < <(python3 -c 'import json, sys
for name, value in json.loads(sys.argv[1]).items(): print(f"{name}={value}")' "$world_environment")
shell_settings+=("QUARLENT_TEST_WEB_CONTENT=embedded")
python3 "$here/snapshot_client.py" "$shell" "$here/snapshot_page.js" "$scratch/sign-in.html" "${shell_settings[@]}"
env_arguments=()
for setting in "${shell_settings[@]}"; do env_arguments+=(--shell-env "$setting"); done
python3 "$here/measure_startup.py" "$shell" "$floor" "$scratch/sign-in.html" "$here/report_sign_in.js" "$runs" \
    --title "The web client's sign-in page, to its first frame with fonts" --floor-assets "$dist" \
    --frame-goal 1.25 "${env_arguments[@]}"
