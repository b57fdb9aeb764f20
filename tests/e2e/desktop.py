"""Runs the real program in its own X server and works it as a person would, with xdotool.

The program runs with an accessibility bus, and the controls are found where a screen reader
finds them: by the names it speaks, at the places it reads (atspi_reader.py).
"""
import contextlib
import ctypes
import ctypes.util
import gc
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "reference"))
import oracle  # noqa: E402

# The parties in the roster's order, as the tests' own reading of the format names them (their
# captions are their keys), and the design names of their current-share fields.
PARTIES = [key.decode("cp1252") for key in oracle.PARTIES]
OLD_FIELDS = oracle.FIELDS
ATSPI_READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_reader.py")
DEBIAN_PYTHON = "/usr/bin/python3"  # the one with pyatspi


def share_field(party, new_column):
    """The design name of a party's share field."""
    return ("N" if new_column else "") + OLD_FIELDS[party]


def total_field(new_column):
    return "NTot" if new_column else "Tot"


# The words a screen reader hears from the window in each language the program speaks.
ENGLISH = {"Button1": "Load", "Button2": "Convert/Save", "Button3": "Calculate", "Memo1": "Log",
           "Gauge1": "Progress", "total": "Total", "current": "{}, current share",
           "wanted": "{}, wanted share", "description": "votes per 10,000", "parties": PARTIES}
FRENCH = {"Button1": "Charger", "Button2": "Enregistrer", "Button3": "Calculer",
          "Memo1": "Journal", "Gauge1": "Progression", "total": "Total",
          "current": "{}, part actuelle", "wanted": "{}, part souhait\u00e9e",
          "description": "votes par 10\u00a0000",
          "parties": ["Lib\u00e9ral", "Conservateur", "N\u00e9o-d\u00e9mocrate",
                      "Bloc Qu\u00e9b\u00e9cois", "Vert", "Marijuana", "H\u00e9ritage chr\u00e9tien",
                      "Marxiste-l\u00e9niniste", "Action canadienne", "Progressiste canadien",
                      "Communiste", "Libertarien", "Ind\u00e9pendant"]}

# A French-speaking operator's session on Linux, as changes to a child's environment (None unsets
# a variable): the locale of Canada's French, and none of the variables that would come first.
FRENCH_SESSION = {"LANG": "fr_CA.UTF-8", "LC_ALL": None, "LC_MESSAGES": None, "LANGUAGE": None}


def french_locale(folder):
    """Makes the C library's fr_CA.UTF-8 locale in `folder`, where LOCPATH=folder finds it,
    whatever locales the machine has; returns `folder`."""
    locale = os.path.join(folder, "fr_CA.UTF-8")
    if not os.path.isdir(locale):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["localedef", "--inputfile=fr_CA", "--charmap=UTF-8", locale], check=True,
                       capture_output=True, timeout=60)
    return folder


def accessible_names(words=None):
    """What a screen reader calls each control a test works, by the control's design name, in
    the language of `words` (ENGLISH unless told)."""
    words = words or ENGLISH
    names = {name: words[name] for name in ("Button1", "Button2", "Button3", "Memo1")}
    names["Tot"] = words["current"].format(words["total"])
    names["NTot"] = words["wanted"].format(words["total"])
    for party, caption in enumerate(words["parties"]):
        names[share_field(party, False)] = words["current"].format(caption)
        names[share_field(party, True)] = words["wanted"].format(caption)
    return names


def walk(nodes):
    """Every accessible object in the trees atspi_reader.py printed."""
    for node in nodes:
        yield node
        yield from walk(node["children"])


def changed_environment(environment, changes):
    """`environment` with `changes` made to it, a change to None unsetting a variable."""
    changed = dict(environment, **(changes or {}))
    return {name: value for name, value in changed.items() if value is not None}


def stop(process):
    """Ends a process we started, politely first."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class XServer:
    """An Xvfb on a free display number, with a session bus whose accessibility bus programs
    join, and a runtime folder of their own; all stopped and removed on close()."""

    def __init__(self, size="1024x768"):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            # -noreset: by default the server resets when its last client leaves, and a program
            # that connects just then (after an xdotool call) is turned away.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        # Runtime and cache folders of its own, where the accessibility bus (in the cache) and a
        # screen reader's speech server put their sockets: two tests side by side must not meet
        # on one bus.
        self.runtime = tempfile.mkdtemp(prefix="datachanger-runtime-")
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CACHE_HOME=os.path.join(self.runtime, "cache"))
        self.env.pop("QT_QPA_PLATFORM", None)
        self.wait_until_it_answers()
        self.start_accessibility_bus()

    def start_accessibility_bus(self):
        # The bus starts the accessibility bus with its own environment: this server's.
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    env=self.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            self.close()
            raise RuntimeError("the session bus did not start")
        self.env.update(DBUS_SESSION_BUS_ADDRESS=address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        QT_ACCESSIBILITY="1")
        # The accessibility bus and its registry are started on the first question; a program
        # started before them would not join.
        self.accessible_windows("")

    def application_locale(self, application):
        """The locale the application tells the accessibility bus its texts are in."""
        result = subprocess.run([DEBIAN_PYTHON, ATSPI_READER, "--locale", application],
                                env=self.env, check=True, capture_output=True, text=True,
                                timeout=60)
        return json.loads(result.stdout)

    def accessible_windows(self, application):
        """The accessible objects of the application's windows, as a screen reader reads them."""
        result = subprocess.run([DEBIAN_PYTHON, ATSPI_READER, application], env=self.env,
                                check=True, capture_output=True, text=True, timeout=60)
        return json.loads(result.stdout)

    def wait_until_it_answers(self, timeout=10.0):
        """Waits until a client can talk to the server, so that no program starts too early."""
        deadline = time.monotonic() + timeout
        while self.run("xdotool", "getdisplaygeometry", check=False).returncode != 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("Xvfb on " + self.display + " does not answer")
            time.sleep(0.05)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, text=True,
                              timeout=60)

    def close(self):
        if hasattr(self, "bus"):
            stop(self.bus)
            self.bus.stdout.close()
        stop(self.process)
        if hasattr(self, "runtime"):
            shutil.rmtree(self.runtime, ignore_errors=True)


class Program:
    """The program, started in `folder` on `x_server`, driven through xdotool and xclip."""

    def __init__(self, executable, folder, x_server, arguments=(), shows_window=True,
                 env=None, words=None):
        """`env` changes the program's environment (None unsets a variable); `words` are the
        screen reader's words of its language (ENGLISH unless told)."""
        self.x = x_server
        self.words = words or ENGLISH
        self.name = os.path.basename(executable)  # its application's name on the bus
        self.errors = tempfile.TemporaryFile()  # a pipe could fill up and stall the program
        self.process = subprocess.Popen([executable, *arguments], cwd=folder,
                                        env=changed_environment(x_server.env, env),
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        if shows_window:
            self.wait_until_shown()

    def error_output(self):
        self.errors.seek(0)
        return self.errors.read().decode()

    def wait_until_shown(self):
        try:
            self.window = self.wait_for_window("^Form1$")
            self.centres = self.find_controls()
        except BaseException:
            self.close()
            raise

    def close(self):
        stop(self.process)
        self.errors.close()

    # -- windows ---------------------------------------------------------------------------
    def find_windows(self, name_pattern):
        result = self.x.run("xdotool", "search", "--onlyvisible", "--name", name_pattern,
                            check=False)
        return result.stdout.split()

    def wait_for_window(self, name_pattern, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.find_windows(name_pattern)
            if windows:
                return windows[-1]
            if self.process is not None and self.process.poll() is not None:
                raise RuntimeError("the program ended: " + self.error_output())
            time.sleep(0.05)
        raise TimeoutError("no window named " + name_pattern)

    def find_controls(self, timeout=30.0):
        """The middle of every control a test works, on the screen, by its design name."""
        names = accessible_names(self.words)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            places = {node["name"]: node.get("place") for node in walk(self.accessible_windows())}
            if all(places.get(name) for name in names.values()):
                return {design: (places[name][0] + places[name][2] // 2,
                                 places[name][1] + places[name][3] // 2)
                        for design, name in names.items()}
            time.sleep(0.2)
        raise TimeoutError("the window's controls are not on the accessibility bus")

    def accessible_windows(self):
        return self.x.accessible_windows(self.name)

    # -- input -----------------------------------------------------------------------------
    def click(self, name):
        """Clicks the middle of the control with that design name."""
        x, y = self.centres[name]
        self.x.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def key(self, *keys):
        self.x.run("xdotool", "key", "--clearmodifiers", *keys)

    def type_into(self, name, text):
        """Clicks into a field, selects what it holds and types over it."""
        self.click(name)
        self.key("ctrl+a")
        if text:
            self.x.run("xdotool", "type", "--delay", "20", "--", text)
        else:
            self.key("BackSpace")

    # -- reading back ----------------------------------------------------------------------
    NOTHING_COPIED = "<nothing copied>"

    def clear_clipboard(self):
        # xclip stays in the background to serve the selection until someone else takes it;
        # it must not hold on to our pipes.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=self.NOTHING_COPIED.encode(),
                       env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=30)

    def clipboard(self, timeout=2.0):
        """What the program copied since clear_clipboard(); "" when it copied nothing."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            text = self.x.run("xclip", "-o", "-selection", "clipboard", check=False).stdout
            if text != self.NOTHING_COPIED:
                return text
            time.sleep(0.05)
        return ""

    def text(self, name):
        """Clicks into a text control, selects everything, copies it and returns it."""
        self.clear_clipboard()
        self.click(name)
        self.key("ctrl+a")
        self.key("ctrl+c")
        return self.clipboard()

    def log(self):
        return self.text("Memo1").split("\n")

    def close_box(self, caption):
        """Waits for a message box, reads its caption and text, and closes it with Return."""
        box = self.wait_for_window("^" + caption + "$")
        self.clear_clipboard()
        self.x.run("xdotool", "windowfocus", "--sync", box, check=False)
        self.key("ctrl+c")
        copied = self.clipboard()
        self.key("Return")
        deadline = time.monotonic() + 10
        while box in self.find_windows("^" + caption + "$"):
            if time.monotonic() > deadline:
                raise TimeoutError("the box did not close")
            time.sleep(0.05)
        return box_text(copied)

    def has_box(self, caption):
        return bool(self.find_windows("^" + caption + "$"))

    def close_window(self):
        """Closes the main window with its close box and waits for the program to end."""
        send_close_request(self.x.display, self.window)
        return self.process.wait(timeout=10)

    def screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.x.run("import", "-window", "root", path)


class LaunchedProgram(Program):
    """The program as the desktop starts it: `command` (gio open, say) is run in `folder` and
    ends once it has started the program, which is then found by its window."""

    def __init__(self, command, folder, x_server, name):
        self.x = x_server
        self.words = ENGLISH
        self.name = name
        self.errors = tempfile.TemporaryFile()
        self.process = None
        subprocess.run(command, cwd=folder, env=x_server.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=self.errors)
        self.wait_until_shown()
        pid = x_server.run("xdotool", "getwindowpid", self.window).stdout.strip()
        self.process = ProcessById(int(pid))


class ProcessById:
    """A process that another started, as much of subprocess.Popen as Program uses."""

    def __init__(self, pid):
        self.pid = pid

    def poll(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            return 0
        return 0 if state in ("Z", "X") else None  # a zombie's parent has not reaped it yet

    def terminate(self):
        self.signal(signal.SIGTERM)

    def kill(self):
        self.signal(signal.SIGKILL)

    def signal(self, number):
        try:
            os.kill(self.pid, number)
        except ProcessLookupError:
            pass

    def wait(self, timeout=None):
        deadline = time.monotonic() + (timeout if timeout is not None else 1e9)
        while self.poll() is None:
            if time.monotonic() > deadline:
                raise subprocess.TimeoutExpired(str(self.pid), timeout)
            time.sleep(0.05)
        return 0


class _ClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


@contextlib.contextmanager
def _x_connection(display):
    """Xlib, with the calls used here declared, and a connection to the display."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_ClassHint)]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError("cannot open display " + display)
    try:
        yield xlib, connection
    finally:
        xlib.XCloseDisplay(connection)


def window_class(display, window):
    """The window's WM_CLASS: its instance and class names."""
    with _x_connection(display) as (xlib, connection):
        hint = _ClassHint()
        if not xlib.XGetClassHint(connection, int(window), ctypes.byref(hint)):
            return None
        names = tuple(ctypes.string_at(name).decode() for name in (hint.res_name, hint.res_class))
        for name in (hint.res_name, hint.res_class):
            xlib.XFree(name)
        return names


def send_close_request(display, window):
    """Asks a window to close as a window manager's close box does (WM_DELETE_WINDOW); with no
    window manager running, nothing else can."""
    with _x_connection(display) as (xlib, connection):
        event = _Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", False)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", False)
        xlib.XSendEvent(connection, int(window), False, 0, ctypes.byref(event))
        xlib.XFlush(connection)


def box_text(copied):
    """The text of a message box from what the box copies on Ctrl+C:
    dashes, the caption, dashes, the text, dashes, the buttons, dashes."""
    parts = [part.strip("\n") for part in copied.split("---------------------------")]
    parts = [part for part in parts if part]
    return parts[1] if len(parts) >= 2 else copied


def run_tests(argv):
    """Runs the unittest tests that argv names. True when all of them passed and none left a file
    or a pipe open: Python only prints a ResourceWarning for those, and here it fails the run."""
    left_open = []
    show = warnings.showwarning

    def note(message, category, *args, **kwargs):
        if issubclass(category, ResourceWarning):
            left_open.append(str(message))
        show(message, category, *args, **kwargs)

    warnings.showwarning = note
    warnings.simplefilter("always", ResourceWarning)
    result = unittest.main(argv=argv, exit=False, verbosity=2).result
    gc.collect()  # what is only found unreferenced now warns now
    for message in left_open:
        print("left open: " + message, file=sys.stderr)
    return result.wasSuccessful() and not left_open


def have_tools():
    return (all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "xclip", "import", "dbus-daemon"))
            and os.path.exists(DEBIAN_PYTHON))
