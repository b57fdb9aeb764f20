#!/usr/bin/env python3
"""Times Load through the real window under Xvfb, from the click to the box "File Loaded",
by turns with the same pass run without a window.

    window_load.py APP BENCH_PASSES FOLDER RUNS    (FOLDER holds backup/ridings_data.vtq)

Prints the two medians in seconds: through the window, then without it. The box is seen by
waiting for the X server's event that maps it, not by polling, which on a small machine would
take processor time from the program being timed.
"""
import ctypes
import os
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop  # noqa: E402

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19


class MapWatcher:
    """Reports the windows the X server maps on the screen (children of the root window)."""

    def __init__(self, display_name):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.display = ctypes.c_void_p(self.xlib.XOpenDisplay(display_name.encode()))
        if not self.display:
            raise RuntimeError("cannot open display " + display_name)
        root = self.xlib.XDefaultRootWindow(self.display)
        self.xlib.XSelectInput(self.display, ctypes.c_ulong(root),
                               ctypes.c_long(SUBSTRUCTURE_NOTIFY_MASK))
        self.xlib.XSync(self.display, 0)
        self.event = (ctypes.c_long * 24)()  # an XEvent

    def discard_pending(self):
        while self.xlib.XPending(self.display):
            self.xlib.XNextEvent(self.display, ctypes.byref(self.event))

    def wait_for_map(self, name):
        """Blocks until a window named `name` is mapped; returns the time it was seen."""
        while True:
            self.xlib.XNextEvent(self.display, ctypes.byref(self.event))
            seen = time.monotonic()
            # XMapEvent: type, serial, send_event, display, event, window (each one long wide).
            if ctypes.c_int.from_buffer(self.event).value == MAP_NOTIFY:
                title = ctypes.c_char_p()
                if self.xlib.XFetchName(self.display, ctypes.c_ulong(self.event[5]),
                                        ctypes.byref(title)) and title.value == name.encode():
                    return seen

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def main():
    app, passes, folder, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    x_server = desktop.XServer()
    try:
        program = desktop.Program(app, folder, x_server)
        watcher = MapWatcher(x_server.display)
        try:
            window_times, bare_times = [], []
            for _ in range(runs):
                # The pointer is on Load before the clock starts; the click alone is timed.
                x, y = program.centres["Button1"]
                x_server.run("xdotool", "mousemove", "--sync", str(x), str(y))
                watcher.discard_pending()
                start = time.monotonic()
                x_server.run("xdotool", "click", "1")
                window_times.append(watcher.wait_for_map("datachanger") - start)
                box = program.wait_for_window("^datachanger$")
                program.key("Return")
                while box in program.find_windows("^datachanger$"):
                    time.sleep(0.05)
                bare = subprocess.run([passes, "load", folder], check=True,
                                      capture_output=True, text=True).stdout
                bare_times.append(float(bare.split()[0]))
            print(f"{statistics.median(window_times):.3f} {statistics.median(bare_times):.3f}")
        finally:
            watcher.close()
            program.close()
    finally:
        x_server.close()


if __name__ == "__main__":
    main()
