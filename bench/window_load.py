#!/usr/bin/env python3
"""Times Load through the real window under Xvfb, from the click to the box "File Loaded".

    window_load.py APP FOLDER      (FOLDER holds backup/ridings_data.vtq)

Prints the best of three runs in seconds.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import desktop  # noqa: E402


def main():
    app, folder = sys.argv[1], sys.argv[2]
    x_server = desktop.XServer()
    try:
        program = desktop.Program(app, folder, x_server)
        try:
            best = None
            for _ in range(3):
                start = time.monotonic()
                program.click_button("Load")
                box = program.wait_for_window("^datachanger$", timeout=600)
                elapsed = time.monotonic() - start
                program.key("Return")
                while box in program.find_windows("^datachanger$"):
                    time.sleep(0.02)
                best = elapsed if best is None else min(best, elapsed)
            print(f"{best:.3f}")
        finally:
            program.close()
    finally:
        x_server.close()


if __name__ == "__main__":
    main()
