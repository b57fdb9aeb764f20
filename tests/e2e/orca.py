"""Orca, the screen reader of Linux desktops, listening in a test's X server, with openbox as
the window manager (without one, the focus is lost when a box closes). What Orca says is heard
where it leaves for the speech synthesiser: speech-dispatcher hands each text to its generic
output module, which here appends it to a file, one line a text, instead of running a
synthesiser; whatever Orca's release, that is what a synthesiser would get to speak.

Orca, speech-dispatcher and their settings live in a home folder of their own and the X server's
runtime folder, which the program started after them shares; close() ends only the processes it
started.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time

import desktop

SPEECH_SETTINGS = """AudioOutputMethod "libao"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
"""
# Each text whole (no delimiter splits it), in UTF-8, whatever English the screen reader asks for.
RECORDER_SETTINGS = """GenericExecuteSynth "printf '%s\\\\n' '$DATA' >> {spoken}"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-us" "en" "utf-8"
GenericLanguage "en-gb" "en" "utf-8"
AddVoice "en" "MALE1" "en"
GenericDelimiters "`"
GenericMaxChunkLength 100000
"""


def decoded(line):
    """A text as the generic module wrote it: in UTF-8 for a language it has that charset for,
    in Latin-1 for another (Orca 48 asks for one of those)."""
    try:
        return line.decode("utf-8")
    except UnicodeDecodeError:
        return line.decode("latin-1")


def have_tools():
    return all(os.path.exists(path) for path in ("/usr/bin/orca", "/usr/bin/openbox",
                                                 "/usr/bin/speech-dispatcher"))


class Orca:
    def __init__(self, x_server):
        self.home = tempfile.mkdtemp(prefix="datachanger-orca-")
        speech = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(os.path.join(speech, "modules"))
        self.spoken = os.path.join(self.home, "spoken.txt")
        with open(os.path.join(speech, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(SPEECH_SETTINGS)
        with open(os.path.join(speech, "modules", "recorder.conf"), "w", encoding="utf-8") as f:
            f.write(RECORDER_SETTINGS.format(spoken=self.spoken))
        with open(os.path.join(self.home, ".libao"), "w", encoding="utf-8") as f:
            f.write("default_driver=null\n")  # no sound device: the generic module plays nothing
        x_server.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.runtime = x_server.runtime
        self.heard = 0  # utterances already looked at
        self.window_manager = subprocess.Popen(["openbox"], env=x_server.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Debian's own Python, whatever python3 comes first on the PATH.
        self.process = subprocess.Popen([desktop.DEBIAN_PYTHON, "/usr/bin/orca"], env=x_server.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.wait_for("Screen reader on.")
        except BaseException:
            self.close()
            raise

    def utterances(self):
        if not os.path.exists(self.spoken):
            return []
        with open(self.spoken, "rb") as f:
            return [decoded(line) for line in f.read().splitlines()]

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
