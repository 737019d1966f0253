#!/usr/bin/env python3
"""Writes the real web client's sign-in page as a static document, the floor of the client
benchmark: starts the shell once with the page script that reports the page (snapshot_page.js),
writes what it reports and ends the shell.

Usage: snapshot_client.py <shell> <snapshot_page.js> <output.html> [NAME=VALUE ...]
"""

import json
import os
import signal
import subprocess
import sys
import time


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    shell, script, output = sys.argv[1:4]
    env = dict(os.environ, QUARLENT_TEST_PAGE_SCRIPT=script)
    for setting in sys.argv[4:]:
        name, _, value = setting.partition("=")
        env[name] = value
    process = subprocess.Popen([shell], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               stdin=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 60
    try:
        for line in process.stdout:
            if time.monotonic() > deadline:
                break
            if not line.startswith(b"RESULT "):
                continue
            report = json.loads(line[len(b"RESULT "):])
            if report.get("event") == "snapshot":
                with open(output, "w", encoding="utf-8") as page:
                    page.write(report["html"])
                return
        sys.exit("snapshot_client.py: the shell reported no sign-in page")
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


if __name__ == "__main__":
    main()
