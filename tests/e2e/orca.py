"""Orca, the screen reader of Linux desktops, listening in a test's X server, with openbox as
the window manager (without one, the focus is lost when a box closes). What Orca says is heard
where it leaves for the synthesiser: Orca talks to speech-dispatcher through a relay on SSIP,
speech-dispatcher's protocol (speech_relay.py), which keeps each text Orca hands over, whatever
Orca's release; speech-dispatcher speaks them with espeak-ng into libao's null output.

Orca, speech-dispatcher and their settings live in a home folder of their own and the X server's
runtime folder, which the program started after them shares; close() ends only the processes it
started.
"""
import os
import shutil
import subprocess
import tempfile
import time

import desktop
from speech_relay import SpeechRelay

SPEECH_SETTINGS = """AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""


def other_orcas():
    """The processes of other Orcas of this user, on this machine or in a system of its own
    beneath it (a process namespace shows its processes to the one above): Orca refuses to start
    while one runs, as it does for a second screen reader in one session."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True,
                           text=True, check=False)
    return found.stdout.split()


def have_tools():
    return all(os.path.exists(path) for path in ("/usr/bin/orca", "/usr/bin/openbox",
                                                 "/usr/bin/speech-dispatcher"))


class Orca:
    def __init__(self, x_server):
        if others := other_orcas():
            raise RuntimeError(f"another Orca of this user runs (process {', '.join(others)}), "
                               "and Orca starts only one")
        self.home = tempfile.mkdtemp(prefix="datachanger-orca-")
        speech = os.path.join(self.home, ".config", "speech-dispatcher")
        os.makedirs(speech)
        with open(os.path.join(speech, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(SPEECH_SETTINGS)
        with open(os.path.join(self.home, ".libao"), "w", encoding="utf-8") as f:
            f.write("default_driver=null\n")
        x_server.env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.heard = 0  # utterances already looked at
        server = os.path.join(self.home, "speechd.sock")
        self.speech_server = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
             "unix_socket", "--socket-path", server,
             "--pid-file", os.path.join(self.home, "speechd.pid")],
            env=x_server.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window_manager = subprocess.Popen(["openbox"], env=x_server.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.relay = None
        self.process = None
        self.output = tempfile.TemporaryFile()
        try:
            deadline = time.monotonic() + 20.0
            while not os.path.exists(server):
                if self.speech_server.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("speech-dispatcher did not start")
                time.sleep(0.05)
            self.relay = SpeechRelay(os.path.join(self.home, "relay.sock"), server)
            # Debian's own Python, whatever python3 comes first on the PATH.
            self.process = subprocess.Popen(
                [desktop.DEBIAN_PYTHON, "/usr/bin/orca"],
                env=dict(x_server.env, SPEECHD_ADDRESS=self.relay.address),
                stdout=self.output, stderr=subprocess.STDOUT)
            self.wait_for("Screen reader on.")
        except BaseException:
            self.close()
            raise

    def utterances(self):
        return self.relay.texts()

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
            if self.process.poll() is not None:
                self.output.seek(0)
                raise RuntimeError(f"Orca ended with exit code {self.process.returncode} before "
                                   f"it said {wanted!r}; it said {spoken!r} and printed "
                                   f"{self.output.read().decode(errors='replace')!r}")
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
        for process in (self.process, self.window_manager, self.speech_server):
            if process is not None:
                desktop.stop(process)
        if self.relay is not None:
            self.relay.close()
        self.output.close()
        shutil.rmtree(self.home, ignore_errors=True)
