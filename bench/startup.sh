#!/usr/bin/env bash
# The start-up benchmark: times the shell from exec to its page's load event and reads its peak
# resident size, beside the floor (a bare window with a web view showing the same page), and prints
# the figures and whether the shell stays within 10% of the floor's time and 10 MB of its memory.
# It only prints: a missed goal does not fail it.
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
    QUARLENT_BENCH_SESSION=1 dbus-run-session -- "$0" "$build" \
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
    "$here/report_load.js" "$runs"
