#!/usr/bin/env python3
"""Times the shell's start-up against the floor program and prints the figures.

Each run starts one program and waits for its "RESULT" lines: the page's load event, then the first
frame after it. At each it reads the peak resident size of that process (not of its web processes).
Then it ends the run's whole process group.
The programs run in pairs, the order flipping every pair, so that neither always runs on the warmer
machine. Called by startup.sh inside its X display and D-Bus session.
"""

import argparse
import ctypes
import json
import os
import selectors
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TIME_GOAL_RATIO = 1.10  # the shell may add at most 10% to the floor's time
RSS_GOAL_MB = 10.0  # and at most 10 MB to its peak resident size
RUN_TIMEOUT_S = 60.0
PR_SET_CHILD_SUBREAPER = 36


class RunFailed(Exception):
    pass


def make_home(root, name):
    """A private HOME with its XDG folders, kept across runs so caches warm up alike for both."""
    home = os.path.join(root, name)
    for folder in ("cache", "config", "data", "state", "runtime"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    os.chmod(os.path.join(home, "runtime"), 0o700)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_STATE_HOME": os.path.join(home, "state"),
        "XDG_RUNTIME_DIR": os.path.join(home, "runtime"),
        "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
    })
    return env


def peak_rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RunFailed("no VmHWM in /proc/%d/status" % pid)


def adopt_orphans():
    """Makes this process the reaper of the runs' orphans, so that the web processes of a run that
    was ended are reaped here at once instead of whenever the system's init gets to them."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    except (OSError, AttributeError):
        pass


def end_group(process):
    """Kills the run's process group (the program and the web processes it started) and reaps it."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()
    deadline = time.monotonic() + 5.0
    while time.monotonic() < deadline:
        try:
            reaped, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if reaped == 0:
            time.sleep(0.005)


def read_reports(process, deadline):
    """Yields (arrival in perf_counter ns, report text) for each RESULT line the program prints."""
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ)
    pending = b""
    try:
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise RunFailed("no report within %.0f s" % RUN_TIMEOUT_S)
            if not selector.select(remaining):
                continue
            chunk = os.read(process.stdout.fileno(), 65536)
            arrived = time.perf_counter_ns()
            if not chunk:
                raise RunFailed("exited with status %s before its reports" % process.wait())
            lines = (pending + chunk).split(b"\n")
            pending = lines.pop()
            for line in lines:
                if line.startswith(b"RESULT "):
                    yield arrived, line[len(b"RESULT "):].decode("utf-8", "replace")
    finally:
        selector.close()


def run_once(argv, env, log_path):
    """Starts the program and returns its figures: "load_ms" and "frame_ms" from exec to the load
    report and to the first frame after it, "load_kb" and "frame_kb" its peak RSS at those moments,
    "navigation_ms" from exec to the start of the page's navigation (by the page's clock)."""
    with open(log_path, "ab") as log:
        started = time.perf_counter_ns()
        started_wall_ms = time.time_ns() / 1e6
        process = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=log, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
    figures = {}
    try:
        for arrived, text in read_reports(process, time.monotonic() + RUN_TIMEOUT_S):
            # The peak size is read first: it is the figure at the moment of the report.
            rss_kb = peak_rss_kb(process.pid)
            try:
                report = json.loads(text)
                event = report["event"]
            except (ValueError, KeyError, TypeError):
                raise RunFailed("unreadable report: " + text)
            if event not in ("load", "frame") or event + "_ms" in figures:
                continue
            figures[event + "_ms"] = (arrived - started) / 1e6
            figures[event + "_kb"] = rss_kb
            if event == "load":
                figures["navigation_ms"] = report["timeOrigin"] - started_wall_ms
            else:
                break
    except RunFailed:
        if "load_ms" not in figures:
            raise
        # The frame after the load is an extra figure; a run without it still counts.
    finally:
        end_group(process)
        process.stdout.close()
    return figures


def mb(kb):
    return kb * 1024 / 1e6


def describe(values, unit):
    return "median %7.1f %s  (min %7.1f, max %7.1f)" % (statistics.median(values), unit, min(values), max(values))


def median_of(runs, key):
    return statistics.median(run[key] for run in runs)


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("shell")
    parser.add_argument("floor")
    parser.add_argument("page", help="the floor's page")
    parser.add_argument("script", help="the page script that reports, in both programs")
    parser.add_argument("runs", type=int)
    parser.add_argument("--title", default="Start-up to the page's load event")
    parser.add_argument("--shell-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable of the shell's runs")
    parser.add_argument("--floor-assets", help="a folder whose files the floor serves beside its page")
    parser.add_argument("--frame-goal", type=float,
                        help="judge the time to the first frame by this ratio instead of the load event's")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    shell, floor, page, script, runs = (arguments.shell, arguments.floor, arguments.page, arguments.script,
                                        arguments.runs)
    warmups = int(os.environ.get("BENCH_WARMUP", "1"))
    names = ("shell", "floor")
    adopt_orphans()

    with tempfile.TemporaryDirectory(prefix="quarlent-bench-") as root:
        shell_env = dict(make_home(root, "shell"), QUARLENT_TEST_PAGE_SCRIPT=script)
        # Without this switch the test entry point serves the placeholder page, the floor's page.
        shell_env.pop("QUARLENT_TEST_WEB_CONTENT", None)
        for setting in arguments.shell_env:
            name, _, value = setting.partition("=")
            shell_env[name] = value
        floor_argv = [floor, page, script] + ([arguments.floor_assets] if arguments.floor_assets else [])
        programs = {
            "shell": ([shell], shell_env),
            "floor": (floor_argv, make_home(root, "floor")),
        }
        logs = {name: os.path.join(root, name + ".log") for name in names}
        results = {name: [] for name in names}
        failures = {name: [] for name in names}

        print("%s: %d runs of each after %d discarded pair(s), display %s" %
              (arguments.title, runs, warmups, os.environ.get("DISPLAY", "?")))
        for index in range(warmups + runs):
            order = names if index % 2 == 0 else tuple(reversed(names))
            row = {}
            for name in order:
                argv, env = programs[name]
                try:
                    row[name] = run_once(argv, env, logs[name])
                except RunFailed as failure:
                    row[name] = None
                    failures[name].append(str(failure))
            if index < warmups:
                continue
            cells = []
            for name in names:
                if row[name] is None:
                    cells.append("%s failed" % name)
                    continue
                results[name].append(row[name])
                cells.append("%s %6.1f ms %6.1f MB" % (name, row[name]["load_ms"], mb(row[name]["load_kb"])))
            print("  run %2d: %s" % (index - warmups + 1, "    ".join(cells)))

        for name in names:
            for failure in failures[name]:
                print("%s run failed: %s" % (name, failure))
            if failures[name]:
                with open(logs[name], "rb") as log:
                    tail = log.read()[-2000:].decode("utf-8", "replace")
                print("last standard error of the %s:\n%s" % (name, tail))
        if not results["shell"] or not results["floor"]:
            print("not enough successful runs to compare")
            return

        print()
        labels = {"shell": "shell (tests/shell_under_test)", "floor": "floor (bench/startup_floor)"}
        for name in names:
            done = results[name]
            framed = [run for run in done if "frame_ms" in run]
            print(labels[name])
            print("  exec to load event           " + describe([run["load_ms"] for run in done], "ms"))
            print("  peak RSS at load (VmHWM)     " + describe([mb(run["load_kb"]) for run in done], "MB"))
            print("  exec to navigation start     " + describe([run["navigation_ms"] for run in done], "ms"))
            if framed:
                print("  exec to first frame after it " + describe([run["frame_ms"] for run in framed], "ms"))
                print("  peak RSS at that frame       " + describe([mb(run["frame_kb"]) for run in framed], "MB"))

        shell_ms = median_of(results["shell"], "load_ms")
        floor_ms = median_of(results["floor"], "load_ms")
        ratio = shell_ms / floor_ms
        rss_difference = mb(median_of(results["shell"], "load_kb") - median_of(results["floor"], "load_kb"))
        print()
        print("time ratio shell/floor (medians):          %.3f  (%+.1f ms, %+.1f%%)" %
              (ratio, shell_ms - floor_ms, (ratio - 1) * 100))
        print("peak RSS difference shell-floor (medians): %+.1f MB" % rss_difference)
        if all("frame_ms" in run for name in names for run in results[name]):
            frame_ratio = median_of(results["shell"], "frame_ms") / median_of(results["floor"], "frame_ms")
            frame_rss = mb(median_of(results["shell"], "frame_kb") - median_of(results["floor"], "frame_kb"))
            print("at the first frame after load:             %.3f  (time ratio), %+.1f MB (RSS difference)" %
                  (frame_ratio, frame_rss))
        if arguments.frame_goal:
            framed = all("frame_ms" in run for name in names for run in results[name])
            if not framed:
                print("goal: shell time to the first frame at most %.2fx the floor's ..... not measured "
                      "(some runs drew no frame)" % arguments.frame_goal)
                return
            shell_frame = median_of(results["shell"], "frame_ms")
            floor_frame = median_of(results["floor"], "frame_ms")
            goal = "held" if shell_frame <= floor_frame * arguments.frame_goal else \
                "MISSED by %.1f ms" % (shell_frame - floor_frame * arguments.frame_goal)
            print("goal: shell time to the first frame at most %.2fx the floor's (now %.3fx) ..... %s" %
                  (arguments.frame_goal, shell_frame / floor_frame, goal))
            return
        time_goal = "held" if ratio <= TIME_GOAL_RATIO else \
            "MISSED by %.1f ms" % (shell_ms - floor_ms * TIME_GOAL_RATIO)
        rss_goal = "held" if rss_difference <= RSS_GOAL_MB else "MISSED by %.1f MB" % (rss_difference - RSS_GOAL_MB)
        print("goal: shell time at most +%.0f%% of the floor's ..... %s" % ((TIME_GOAL_RATIO - 1) * 100, time_goal))
        print("goal: shell peak RSS at most +%.0f MB over the floor . %s" % (RSS_GOAL_MB, rss_goal))


if __name__ == "__main__":
    main()
