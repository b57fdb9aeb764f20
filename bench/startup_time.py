#!/usr/bin/env python3
"""Times the program's start, from its launch to the X server mapping its window, started in
its data folder without an argument and, by turns, from another folder with the data file's
path as its argument.

    startup_time.py APP DATA_FOLDER RUNS

Prints the two medians in seconds: without the argument, then with it.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
import desktop  # noqa: E402
from window_load import MapWatcher  # noqa: E402


def time_to_window(x_server, watcher, command, folder):
    watcher.discard_pending()
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=folder, env=x_server.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return watcher.wait_for_map("Form1") - start
    finally:
        desktop.stop(process)


def main():
    app, data, runs = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), int(sys.argv[3])
    data_file = os.path.join(data, "backup", "ridings_data.vtq")
    x_server = desktop.XServer()
    elsewhere = tempfile.mkdtemp(prefix="datachanger-startup-")
    try:
        watcher = MapWatcher(x_server.display)
        try:
            without, given = [], []
            for _ in range(runs):
                without.append(time_to_window(x_server, watcher, [app], data))
                given.append(time_to_window(x_server, watcher, [app, data_file], elsewhere))
            print(f"{statistics.median(without):.3f} {statistics.median(given):.3f}")
        finally:
            watcher.close()
    finally:
        os.rmdir(elsewhere)
        x_server.close()


if __name__ == "__main__":
    main()
