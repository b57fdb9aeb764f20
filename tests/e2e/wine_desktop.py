"""Runs the Windows program under Wine in its own X server and works it as a person would.

Each WinePrefix is a fresh Wine installation in a temporary folder. Controls are found by their
design names and texts read back with window_reader.exe, a helper that runs in the same Wine
session and asks every window for its text (Wine's message boxes copy nothing on Ctrl+C).
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import desktop

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows"))
from check_executable import RT_MANIFEST, PortableExecutable  # noqa: E402

WINE = shutil.which("wine64") or "/usr/lib/wine/wine64"
PREFIX_RECIPE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine", "prefix")


def wine_version():
    """Wine's major version: 8 on Debian 12, 10 on Debian 13."""
    told = subprocess.run([WINE, "--version"], check=True, capture_output=True, text=True,
                          timeout=60).stdout
    return int(re.match(r"wine-(\d+)", told).group(1))


def declares_each_monitors_resolution(executable):
    """Whether a Windows program's manifest declares it aware of each monitor's resolution. A
    reader without it would be given every window's place scaled back to 96 dots per inch (by
    Windows, and by Wine since version 9), and would find nothing cut at any resolution."""
    with open(executable, "rb") as f:
        manifests = PortableExecutable(f.read()).resources().get(RT_MANIFEST, [])
    return any(b">PerMonitorV2, PerMonitor</dpiAwareness>" in manifest for manifest in manifests)


class WinePrefix:
    """A new Wine installation for tests, made by the project's one recipe (tests/wine/prefix) on
    the X server's display: no window manager needed, the fonts in place, the screen's dots per
    inch as asked and, if asked, the user's own decimal symbol."""

    def __init__(self, x_server, reader, dpi=96, decimal_symbol=None):
        self.folder = tempfile.mkdtemp(prefix="datachanger-wine-")
        self.x_env = x_server.env
        try:
            self.recipe("create", "--dpi", str(dpi),
                        *(["--decimal-symbol", decimal_symbol] if decimal_symbol else []))
            settings = self.recipe("environment").splitlines()
            self.env = dict(x_server.env, **dict(line.split("=", 1) for line in settings))
            found = self.monitor_dpi(reader)
            if found != dpi:
                raise RuntimeError(f"the Wine prefix's monitor reports {found} dots per inch, "
                                   f"where {dpi} was asked for")
        except BaseException:
            self.close()  # the server the recipe started, and the folder
            raise

    def recipe(self, command, *args):
        """What the recipe prints. It gives Wine's services no pipes of ours to hold open."""
        done = subprocess.run([PREFIX_RECIPE, command, self.folder, *args], env=self.x_env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=180)
        if done.returncode != 0:
            raise RuntimeError(f"tests/wine/prefix {command} failed: " + done.stderr.decode())
        return done.stdout.decode()

    def wine(self, *args, debug=None, cwd=None, env=None):
        """Runs a Wine command in the prefix, in the folder `cwd` if given; returns its exit
        status and what it printed, which comes through a file for the reason given in
        recipe(). `debug` is what Wine reports of itself (WINEDEBUG), nothing unless told; `env`
        changes the prefix's environment, None unsetting a variable."""
        env = desktop.changed_environment(self.env, env)
        if debug:
            env["WINEDEBUG"] = debug
        with tempfile.TemporaryFile() as output:
            done = subprocess.run([WINE, *args], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                  stdout=output, stderr=subprocess.STDOUT, timeout=120)
            output.seek(0)
            return done.returncode, output.read().decode("utf-8", errors="replace")

    def monitor_dpi(self, reader):
        """The resolution of the monitor the program's window opens on, as the program's own
        question (by monitor, not the system's) answers it."""
        with tempfile.TemporaryFile() as answer:
            subprocess.run([WINE, reader, "--monitor-dpi"], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=answer, stderr=subprocess.DEVNULL,
                           timeout=120)
            answer.seek(0)
            return int(answer.read())

    def close(self):
        self.recipe("remove")


def windows_path(path):
    """The Windows path of a Linux one: Wine's drive Z: is the Linux root."""
    return "Z:" + path.replace("/", "\\")


def french_display_language(folder):
    """What Wine's processes are started with for a user whose display language is French:
    Wine takes it from LC_MESSAGES, which must name a locale the C library has, so one is made
    in `folder` (LOCPATH). The regional settings stay the prefix's (LANG=C.UTF-8)."""
    return {"LOCPATH": desktop.french_locale(folder), "LC_ALL": None, "LANG": "C.UTF-8", "LC_MESSAGES": "fr_CA.UTF-8"}


class WineProgram:
    """The program started in `folder` in `prefix`; `reader` is window_reader.exe. With
    `launcher`, `executable` is what starts the program and then ends (`cmd /c start`)."""

    def __init__(self, executable, reader, folder, prefix, x_server, env=None, arguments=(),
                 shows_window=True, launcher=False):
        self.prefix, self.x, self.reader, self.launcher = prefix, x_server, reader, launcher
        # `env` changes the prefix's environment; None unsets a variable.
        self.env = desktop.changed_environment(prefix.env, env)
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([WINE, executable, *arguments], cwd=folder, env=self.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        if not shows_window:
            return
        try:
            self.main = self.wait_for(lambda w: w["class"] == "TForm1")
        except BaseException:
            self.close()
            raise

    def close(self):
        desktop.stop(self.process)
        self.errors.close()

    # -- reading the screen ------------------------------------------------------------------
    def windows(self):
        return self.read()

    def accessible(self):
        """What a screen reader in another process reads of each control of the main window, by
        its design name: {"msaa": Active Accessibility's name, "uia": UI Automation's}, None
        where the system gives none."""
        return self.read("--accessible")

    def read(self, *arguments, attempts=3):
        # The answer comes through a file, not a pipe, for the reason given in WinePrefix.recipe.
        # A reader that Wine failed to start is started again.
        for attempt in range(attempts):
            with tempfile.TemporaryFile() as answer:
                done = subprocess.run([WINE, self.reader, *arguments], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=answer,
                                      stderr=subprocess.DEVNULL, timeout=60)
                if done.returncode == 0:
                    answer.seek(0)
                    return json.loads(answer.read().decode("utf-8"))
            time.sleep(0.2)
        raise RuntimeError(f"window_reader.exe failed {attempts} times")

    def wait_for(self, matches, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = [w for w in self.windows() if matches(w)]
            if found:
                return found[0]
            if not self.launcher and self.process.poll() is not None:
                self.errors.seek(0)
                raise RuntimeError(f"the program ended with exit code {self.process.returncode}: "
                                   + self.errors.read().decode())
            time.sleep(0.1)
        raise TimeoutError("no such window")

    def main_window(self):
        return next(w for w in self.windows() if w["class"] == "TForm1")

    def control(self, name):
        return next(c for c in self.main_window()["children"] if c["name"] == name)

    def text(self, name):
        return self.control(name)["text"]

    def log(self):
        return self.text("Memo1").split("\r\n")

    # -- input -------------------------------------------------------------------------------
    def click(self, name):
        left, top, width, height = self.control(name)["place"]
        self.x.run("xdotool", "mousemove", "--sync", str(left + width // 2),
                   str(top + height // 2), "click", "1")

    def key(self, *keys):
        self.x.run("xdotool", "key", "--clearmodifiers", *keys)

    def type_into(self, name, text):
        """Clicks into a field, selects what it holds and types over it (Ctrl+A does nothing
        in Wine's edit fields)."""
        self.click(name)
        self.key("End", "shift+Home")
        if text:
            self.x.run("xdotool", "type", "--delay", "20", "--", text)
        else:
            self.key("BackSpace")

    def close_box(self, caption, screenshot=None):
        """Waits for a message box with that caption, takes the screenshot if asked, closes it
        with Return and returns its text; whether it showed an icon is kept in
        last_box_had_icon."""
        box = self.wait_for(lambda w: w["class"] == "#32770")
        if screenshot:
            self.screenshot(screenshot)
        if box["caption"] != caption:
            raise AssertionError(f"a box captioned {box['caption']!r}, not {caption!r}")
        statics = [c for c in box["children"] if c["class"].lower() == "static"]
        self.last_box_had_icon = any(c["icon"] for c in statics)
        self.last_box_place = box["place"]
        text = next(c["text"] for c in statics if c["text"])
        self.key("Return")
        deadline = time.monotonic() + 10
        while any(w["class"] == "#32770" for w in self.windows()):
            if time.monotonic() > deadline:
                raise TimeoutError("the box did not close")
            time.sleep(0.1)
        return text

    def has_box(self, caption):
        return any(w["class"] == "#32770" and w["caption"] == caption for w in self.windows())

    def close_window(self):
        """Closes the main window with Alt+F4 and returns the program's exit code (None for a
        program a launcher started, once its window has gone)."""
        self.click("Memo1")
        self.key("alt+F4")
        if self.launcher:
            self.wait_until_gone()
            return None
        return self.process.wait(timeout=20)

    def wait_until_gone(self, timeout=20.0):
        deadline = time.monotonic() + timeout
        while any(w["class"] == "TForm1" for w in self.windows()):
            if time.monotonic() > deadline:
                raise TimeoutError("the window did not close")
            time.sleep(0.1)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.x.run("import", "-window", "root", path)
