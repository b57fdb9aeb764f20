"""Takes the user guide's pictures from the real programs: the Linux program under Xvfb and the
Windows program under Wine, each worked through a typical run on the demo data, in English for
the guide (linux-*.png, windows-*.png) and in French for its translation (linux-fr-*.png,
windows-fr-*.png). Each picture is the main window, cropped from the screen, in a 256-colour
PNG.

    python3 guide_screenshots.py --app build/app/datachanger \
        --wine-app build-windows64/app/datachanger.exe \
        --reader build-windows64/tests/e2e/window_reader.exe --out docs/images
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no compiled copies of the modules below in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import wine_desktop  # noqa: E402
from scenarios import ROOT  # noqa: E402
from desktop import share_field  # noqa: E402

TITLE = "datachanger"
# The wanted shares typed in the third picture (party -> text): on the demo data they add up to
# 10000 again, as an operator's would.
WANTED = {0: "3500", 1: "1845", 2: "3271", 4: "500"}
# Time for a pass on the demo data to end and the window to repaint.
SETTLE = 1.5


def save(x_server, place, path):
    """Saves the part of the screen at `place` (left, top, width, height) as a small PNG."""
    left, top, width, height = place
    with tempfile.NamedTemporaryFile(suffix=".png") as screen:
        x_server.run("import", "-window", "root", screen.name)
        subprocess.run(["convert", screen.name, "-crop", f"{width}x{height}+{left}+{top}",
                        "+repage", "-strip", "-colors", "256", "-define",
                        "png:compression-level=9", "PNG8:" + path], check=True)
    print(path)


def typical_run(program, place, pictures):
    """Load, Calculate, the wanted shares, Convert/Save: a picture after each."""
    program.click("Button1")
    time.sleep(SETTLE)
    save(program.x, place(), pictures("1-load"))
    program.close_box(TITLE)
    program.click("Button3")
    time.sleep(SETTLE)
    save(program.x, place(), pictures("2-calculate"))
    for party, text in WANTED.items():
        program.type_into(share_field(party, True), text)
    time.sleep(SETTLE)
    save(program.x, place(), pictures("3-wanted"))
    program.click("Button2")
    program.close_box(TITLE)
    time.sleep(SETTLE)
    save(program.x, place(), pictures("4-convert"))


def data_folder():
    folder = tempfile.mkdtemp(prefix="datachanger-guide-")
    shutil.copytree(os.path.join(ROOT, "demo"), folder, dirs_exist_ok=True)
    return folder


def linux(app, out, french):
    x_server = desktop.XServer()
    folder = data_folder()
    name = "linux-fr" if french else "linux"
    try:
        program = desktop.Program(app, folder, x_server, env=desktop.FRENCH_SESSION if french else None,
                                  words=desktop.FRENCH if french else None)
        try:
            def place():
                geometry = x_server.run("xdotool", "getwindowgeometry", "--shell",
                                        program.window).stdout
                values = dict(line.split("=", 1) for line in geometry.split())
                return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
            typical_run(program, place, lambda picture: os.path.join(out, f"{name}-{picture}.png"))
        finally:
            program.close()
    finally:
        x_server.close()
        shutil.rmtree(folder, ignore_errors=True)


def windows(app, reader, out, french):
    x_server = desktop.XServer()
    prefix = wine_desktop.WinePrefix(x_server, reader)
    folder = data_folder()
    name = "windows-fr" if french else "windows"
    environment = (wine_desktop.french_display_language(prefix.folder) if french
                   else {"LC_ALL": "C.UTF-8"})
    try:
        program = wine_desktop.WineProgram(app, reader, folder, prefix, x_server, environment)
        try:
            typical_run(program, lambda: program.main_window()["place"],
                        lambda picture: os.path.join(out, f"{name}-{picture}.png"))
        finally:
            program.close()
    finally:
        prefix.close()
        x_server.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--wine-app", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for french in (False, True):
        linux(os.path.abspath(args.app), args.out, french)
        windows(os.path.abspath(args.wine_app), os.path.abspath(args.reader), args.out, french)


if __name__ == "__main__":
    main()
