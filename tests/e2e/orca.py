"""Orca, the screen reader of Linux desktops, listening in a test's X server, with openbox as
the window manager (without one, the focus is lost when a box closes). Orca speaks through
speech-dispatcher and espeak-ng into libao's null output; what it speaks is read from its debug
file, one "SPEECH OUTPUT: '...'" line an utterance.

Orca, speech-dispatcher and their settings live in a home folder of their own and the X server's
runtime folder, which the program started after them shares; close() ends only the processes it
started.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import desktop

# SPEECH OUTPUT: 'File Loaded.'{'established': False}
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*\})?\s*$")
# Orca, with its debug file written line by line: Orca writes it through a buffer it never
# flushes, so the last things it said would only reach the file once it said more.
ORCA_WRITING_ITS_LOG_BY_LINES = """
import builtins, runpy, sys
log, system_open = sys.argv[1], builtins.open
def open_log_by_lines(file, mode="r", *args, **kwargs):
    if file == log:
        return system_open(file, mode, 1, encoding="utf-8")
    return system_open(file, mode, *args, **kwargs)
builtins.open = open_log_by_lines
sys.argv = ["/usr/bin/orca", "--debug-file=" + log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""
SPEECH_SETTINGS = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""


def have_tools():
    return all(os.path.exists(path) for path in ("/usr/bin/orca", "/usr/bin/openbox",
                                                 "/usr/bin/speech-dispatcher"))


class Orca:
    def __init__(self, x_server):
        self.home = tempfile.mkdtemp(prefix="datachanger-orca-")
        speech = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(speech)
        with open(os.path.join(speech, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(SPEECH_SETTINGS)
        with open(os.path.join(self.home, ".libao"), "w", encoding="utf-8") as f:
            f.write("default_driver=null\n")
        x_server.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.runtime = x_server.runtime
        self.debug = os.path.join(self.home, "orca.debug")
        self.heard = 0  # utterances already looked at
        self.window_manager = subprocess.Popen(["openbox"], env=x_server.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Debian's own Python, whatever python3 comes first on the PATH.
        self.process = subprocess.Popen([desktop.DEBIAN_PYTHON, "-c", ORCA_WRITING_ITS_LOG_BY_LINES,
                                         self.debug], env=x_server.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.wait_for("Screen reader on.")
        except BaseException:
            self.close()
            raise

    def utterances(self):
        if not os.path.exists(self.debug):
            return []
        with open(self.debug, encoding="utf-8", errors="replace") as f:
            return [match.group(1) for match in map(UTTERANCE.search, f) if match]

    def wait_for(self, wanted, timeout=20.0):
        """Waits until Orca speaks `wanted` (a text, or a function of a text that says whether it
        is the one) after what was heard before; returns what it spoke up to it."""
        matches = wanted if callable(wanted) else lambda text: text == wanted
        deadline = time.monotonic() + timeout
        while True:
            spoken = self.utterances()[self.heard:]
            for index, text in enumerate(spoken):
                if matches(text):
                    self.heard += index + 1
                    return spoken[:index + 1]
            if time.monotonic() > deadline:
                raise TimeoutError(f"Orca did not say {wanted!r}; it said {spoken!r}")
            time.sleep(0.1)

    def wait_until_quiet(self, quiet=0.8, timeout=20.0):
        """Waits until Orca has said nothing new for `quiet` seconds: a key pressed while it
        still reacts to the one before can cut what it says of that."""
        deadline = time.monotonic() + timeout
        count, since = len(self.utterances()), time.monotonic()
        while time.monotonic() - since < quiet and time.monotonic() < deadline:
            time.sleep(0.1)
            if (now := len(self.utterances())) != count:
                count, since = now, time.monotonic()

    def close(self):
        desktop.stop(self.process)
        desktop.stop(self.window_manager)
        # speech-dispatcher, which Orca started, runs on by itself: end it by its pid file.
        pid_file = os.path.join(self.runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        try:
            with open(pid_file, encoding="ascii") as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        shutil.rmtree(self.home, ignore_errors=True)
