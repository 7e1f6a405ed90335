#!/usr/bin/env python3
"""Checks the application as a user meets it: the real selkirt_app started on a virtual display of its
own, with a JACK server of its own (the dummy driver) and a temporary home folder, driven through its
window and its sound ports the way a user's tools do.

    acceptance.py APP CHECK        CHECK is one of the names in CHECKS below

Every process a check starts is stopped by its pid, also when the check fails, and ends with the check's
python however that ends (see Rig); nothing reaches the network."""

import atexit
import ctypes
import json
import math
import os
import re
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import wave
import zipfile
import xml.etree.ElementTree as ElementTree
from array import array
from pathlib import Path

SETTINGS = Path(".config") / "Halvorn" / "selkirt pro.settings"

# How many times longer than on a plain build the application may take to reach a state: a sanitizer
# build's CTest and scripts/test set it. Every deadline below is scaled by it.
try:
    TIME_FACTOR = max(1.0, float(os.environ.get("SELKIRT_TEST_TIME_FACTOR", "1")))
except ValueError:
    TIME_FACTOR = 1.0


class CheckFailed(Exception):
    pass


class RecordingLost(Exception):
    """A recording lost frames: its writer fell behind, or the server's cycle ended before a client had
    done its part (an xrun), which on a busy machine without real-time scheduling says nothing of the
    application's timing. The check is made again."""


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


PR_SET_PDEATHSIG = 1
LIBC = ctypes.CDLL(None, use_errno=True)


def ends_with_this_process():
    """A preexec_fn for subprocess: the child is sent SIGTERM when this process ends, however it ends (a
    SIGKILL too), and ends at once if this process has ended already, before the child could ask."""
    parent = os.getpid()

    def ask():
        LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
        if os.getppid() != parent:
            os._exit(1)

    return ask


def _end_on_sigterm(signum, frame):
    # Once: a second SIGTERM ends the python outright, and its children with it.
    signal.signal(signal.SIGTERM, signal.SIG_DFL)
    raise SystemExit(128 + signum)


def wait_until(predicate, seconds, interval=0.05):
    """Waits until the predicate answers something true, for at most the seconds given (scaled by
    TIME_FACTOR); answers the predicate's last answer."""
    deadline = time.monotonic() + seconds * TIME_FACTOR
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return predicate()


# The checks' JACK period. On a busy machine (a virtual machine whose every core is kept busy) the server's
# and its clients' real-time threads now and then miss the 5.3 ms of a 256-frame period, and a recording
# that lost cycles cannot be judged; they keep the 21 ms of 1024 frames. Where the sound falls is judged to
# the frame whatever the period. The benchmark keeps 256 frames, the period its figures are taken at.
CHECK_PERIOD = 1024


class Rig:
    """A virtual display, a JACK server and a home folder for one run of the application.

    What it starts ends with the check, however the check ends. Its close, which every check calls as it
    ends, also runs as the python exits (whether or not the check called it), and SIGTERM makes the python
    exit. Each process it starts is sent SIGTERM when the python ends, however that ends (SIGKILL too), and
    the python is sent SIGTERM when the process that started it ends (under with-avahi, a shell that ends
    with the python that ran it)."""

    def __init__(self, app, jack=True, period=CHECK_PERIOD):
        self.app = app
        self.processes = []
        LIBC.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
        if signal.getsignal(signal.SIGTERM) is signal.SIG_DFL:
            signal.signal(signal.SIGTERM, _end_on_sigterm)
        self.home = Path(tempfile.mkdtemp(prefix="selkirt-acceptance."))
        atexit.register(self.close)
        self.server = "selkirt-acceptance-%d" % os.getpid()
        self.period = period
        self.env = dict(os.environ)
        self.env.update(HOME=str(self.home), XDG_CONFIG_HOME=str(self.home / ".config"),
                        XDG_DATA_HOME=str(self.home / ".local" / "share"),
                        XDG_VIDEOS_DIR=str(self.home / "Videos"),
                        JACK_DEFAULT_SERVER=self.server, JACK_NO_AUDIO_RESERVATION="1",
                        LIBGL_ALWAYS_SOFTWARE="1")
        self.env.pop("SESSION_MANAGER", None)
        # The one-instance lock and socket: the run's own, so that runs beside it never meet.
        self.runtime = self.home / "run"
        self.runtime.mkdir(mode=0o700)
        self.env["XDG_RUNTIME_DIR"] = str(self.runtime)
        self.app_process = None
        self.app_log = self.home / "selkirt_app.log"
        try:
            self._start_display()
            if jack:
                self._start_jack()
        except BaseException:
            self.close()
            raise

    def use_own_copy(self):
        """Runs a copy of the application with its resources (the built-in packs) inside the home folder,
        which the check may change."""
        built = Path(self.app).resolve().parent
        copy = self.home / "app"
        shutil.copytree(built, copy / "bin")
        shutil.copytree(built.parent / "Resources", copy / "Resources")
        self.app = str(copy / "bin" / Path(self.app).name)
        return copy / "Resources"

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, preexec_fn=ends_with_this_process(), **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        read_end, write_end = os.pipe()
        # -noreset: a server that resets whenever its last client leaves refuses connections made meanwhile,
        # and the check's own tools connect and leave while the program connects.
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                     "-noreset"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        expect(number, "Xvfb gave no display number")
        self.env["DISPLAY"] = ":" + number

    def _start_jack(self):
        self.jack_log = open(self.home / "jackd.log", "w")
        self._spawn(["jackd", "-n", self.server, "-d", "dummy", "-r", "48000", "-p", str(self.period)],
                    stdout=self.jack_log, stderr=subprocess.STDOUT)
        ready = subprocess.run(["jack_wait", "-s", self.server, "-w", "-t", str(int(10 * TIME_FACTOR))], env=self.env,
                               capture_output=True, text=True)
        expect(ready.returncode == 0, "the JACK server did not start: " + ready.stdout + ready.stderr)

    def write_settings(self, values):
        """Writes the settings file the application reads at start, with the given names and values."""
        path = self.home / SETTINGS
        path.parent.mkdir(parents=True, exist_ok=True)
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", "<PROPERTIES>"]
        lines += ['  <VALUE name="%s" val="%s"/>' % (name, value) for name, value in values.items()]
        lines += ["</PROPERTIES>", ""]
        path.write_text("\n".join(lines))

    def start_app(self, *args):
        self.log_file = open(self.app_log, "a")
        self.app_process = self._spawn([self.app, *args], stdout=self.log_file, stderr=subprocess.STDOUT)
        return self.app_process

    def app_output(self):
        self.log_file.flush()
        return self.app_log.read_text(errors="replace")

    def server_log_tail(self, lines=12):
        """The JACK server's last lines, for a failure's message."""
        log = self.home / "jackd.log"
        return "\n".join(log.read_text(errors="replace").splitlines()[-lines:]) if log.exists() else "(no server)"

    def tool(self, *args, check=True):
        done = subprocess.run(list(args), env=self.env, capture_output=True, text=True, timeout=30 * TIME_FACTOR)
        if check:
            expect(done.returncode == 0, "%s failed: %s%s" % (args[0], done.stdout, done.stderr))
        return done.stdout

    def main_window(self, seconds=10.0):
        """The id of the application's visible main window, once it is shown."""
        def find():
            found = self.visible_windows()
            return found[0] if found else None

        return wait_until(find, seconds, 0.1)

    def visible_windows(self):
        """The ids of the application's visible windows."""
        return self.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.app_process.pid), check=False).split()

    def other_window(self, main, title=None):
        """The id of a visible window of the application's other than its main window (with the title
        given, if one is), or None."""
        shown = self.visible_windows()
        others = [w for w in shown if w != main and
                  (title is None or self.tool("xdotool", "getwindowname", w, check=False).strip() == title)]
        return others[0] if others else None

    def stop_app(self, seconds=5.0):
        """Asks the application to quit with SIGTERM; answers its exit status and how long it took. The
        seconds are scaled by TIME_FACTOR."""
        seconds *= TIME_FACTOR
        started = time.monotonic()
        self.app_process.send_signal(signal.SIGTERM)
        try:
            status = self.app_process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.app_process.kill()
            self.app_process.wait()
            raise CheckFailed("selkirt_app was still running %.0f s after SIGTERM" % seconds)
        return status, time.monotonic() - started

    def record(self, seconds):
        """Starts recording the application's first output for the given seconds with jack_rec; answers
        the recorder's process and its file once the recorder's port is connected."""
        path = self.home / ("out-%d.wav" % len(self.processes))
        self.jack_log_start = (self.home / "jackd.log").stat().st_size
        log = open(path.with_suffix(".log"), "w")
        # A ring of 2^20 frames (about 22 s): the recorder's writer may fall far behind on a busy machine
        # before it loses anything, and it says so when it does (see recorded).
        recorder = self._spawn(["jack_rec", "-f", str(path), "-d", str(seconds), "-b", "16", "-B", "1048576",
                                "Selkirt:out_1"], stdout=log, stderr=subprocess.STDOUT)
        log.close()
        expect(wait_until(lambda: "jackrec:" in self.tool("jack_lsp", "-c", "Selkirt:out_1", check=False),
                          10.0, 0.05), "jack_rec did not connect to Selkirt:out_1")
        return recorder, path

    def xruns_since_record(self):
        """The server's reports of the cycles it ended before every client had done its part, since the
        last record began."""
        with open(self.home / "jackd.log", "rb") as server_log:
            server_log.seek(self.jack_log_start)
            return [line for line in server_log.read().decode(errors="replace").splitlines() if "XRun" in line]

    def recorded(self, recorder, path):
        """The samples of a finished recording's first channel, once its recorder has ended. The moment
        its first frame was played (time.monotonic) is kept in `record_began`: the recorder ends as soon
        as its last frame is in."""
        deadline = time.monotonic() + 30.0 * TIME_FACTOR
        while recorder.poll() is None and time.monotonic() < deadline:
            time.sleep(0.001)
        ended = time.monotonic()
        expect(recorder.poll() is not None, "jack_rec did not end")
        said = path.with_suffix(".log").read_text(errors="replace")
        if "overruns" in said:
            raise RecordingLost(said.strip())
        xruns = self.xruns_since_record()
        if xruns:
            raise RecordingLost("%d xruns while recording, the first: %s" % (len(xruns), xruns[0]))
        samples = first_channel(path)
        self.record_began = ended - len(samples) / RATE
        return samples

    def wait_for_pads(self, window, column=0):
        """Waits until the grid shows the pack's pads: the column's first pad holds its label."""

        read = []

        def labelled():
            raw, width, _ = screenshot_colours(self, window)
            read.append(bool(raw))
            x, y = FIRST_PAD[0] + PAD_PITCH * column, FIRST_PAD[1]
            return len(colours_in(raw, width, (x - 24, y - 8, x + 24, y + 8))) > 8

        # A click as soon as the pads show must play: the start's animation lights them for a while, and
        # what the window draws meanwhile must not keep the click from the application.
        shown = wait_until(labelled, 15.0, 0.2)
        # Say which stage was reached: a window that could never be read (one that went) is not a grid
        # that stays empty.
        stage = ("the window %s could not be read in any of %d screenshots (it went?); the application's "
                 "visible windows now: %s" % (window, len(read), " ".join(self.visible_windows()) or "none")
                 if not any(read) else "the window was read, its first pad stayed unlabelled")
        expect(shown, "the pack's pads are not shown: %s\n%s" % (stage, self.app_output()[-3000:]))

    def start_with_pads(self, settings=None):
        """Starts the application with the test's settings (and the given ones), waits for its window and
        the pack's pads; answers the window."""
        self.write_settings({**quiet_settings(), **(settings or {})})
        self.start_app()
        window = self.main_window(10.0)
        expect(window, "no main window appeared within 10 s\n" + self.app_output())
        self.wait_for_pads(window)
        return window

    def quit(self):
        """Ends the application with SIGTERM, which must end it with 0."""
        status, _ = self.stop_app()
        expect(status == 0, "selkirt_app ended with %d\n%s" % (status, self.app_output()[-3000:]))

    def window_geometry(self, window):
        """The window's place and size on the display, as xdotool gives them: "X", "Y", "WIDTH", "HEIGHT"."""
        geometry = self.tool("xdotool", "getwindowgeometry", "--shell", window)
        return {key: int(value) for key, value in (line.split("=") for line in geometry.split())}

    def window_origin(self, window):
        """The window's top-left corner on the display, as (x, y)."""
        place = self.window_geometry(window)
        return place["X"], place["Y"]

    def click_at(self, window, point):
        """Clicks the point given from the window's top-left corner; answers when it was clicked: the moment
        the click was asked of the tool. The tool's start may take a while on a busy machine, so the click
        itself falls between then and the tool's end, which `click_sent` keeps."""
        x, y = self.window_origin(window)
        clicked = time.monotonic()
        self.tool("xdotool", "mousemove", str(x + point[0]), str(y + point[1]), "click", "1")
        self.click_sent = time.monotonic()
        return clicked

    def double_click_at(self, window, point):
        """Double-clicks the point given from the window's top-left corner, as a user does (80 ms apart)."""
        x, y = self.window_origin(window)
        self.tool("xdotool", "mousemove", str(x + point[0]), str(y + point[1]), "click", "--repeat", "2",
                  "--delay", "80", "1")

    def drag_at(self, window, start, end):
        """Presses at the start given from the window's top-left corner, moves through the middle to the end
        and lets go there."""
        x, y = self.window_origin(window)
        self.tool("xdotool", "mousemove", str(x + start[0]), str(y + start[1]), "mousedown", "1",
                  "mousemove", str(x + (start[0] + end[0]) // 2), str(y + (start[1] + end[1]) // 2),
                  "mousemove", str(x + end[0]), str(y + end[1]), "mouseup", "1")

    def click_pad(self, window, column):
        """Clicks the first pad of the column (0 is the leftmost); answers when it was clicked."""
        return self.click_at(window, (FIRST_PAD[0] + PAD_PITCH * column, FIRST_PAD[1]))

    def close(self):
        # Each process is asked to end and waited for before it is killed: a JACK server that is killed
        # keeps its slot in JACK's registry of servers.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10 * TIME_FACTOR)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class WindowManagerClose:
    """Closes windows as a window manager does when their close button is clicked: a WM_PROTOCOLS client
    message carrying WM_DELETE_WINDOW. The virtual display runs no window manager and xdotool has no such
    command, so the message goes through Xlib itself. Made before the application starts: the
    application's toolkit looks the two atoms up without making them, as a window manager would have made
    them already, and the connection stays open so that the display keeps them."""

    def __init__(self, rig):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x11.XOpenDisplay(rig.env["DISPLAY"].encode())
        expect(self.display, "the display %s could not be opened" % rig.env["DISPLAY"])
        self.protocols = x11.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.delete = x11.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        x11.XSync(self.display, 0)

    def close(self, window):
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = self.protocols
        event.client.format = 32
        event.client.data[0] = self.delete
        event.client.data[1] = 0  # CurrentTime
        expect(self.x11.XSendEvent(self.display, int(window), 0, 0, ctypes.byref(event)) != 0,
               "the close message could not be sent")
        self.x11.XSync(self.display, 0)

    def end(self):
        self.x11.XCloseDisplay(self.display)


def quiet_settings():
    """Settings of a test run: nothing is sent to the network."""
    return {"Send anonymous data": "0"}


def screenshot_colours(rig, window):
    """The window's picture as plain RGB bytes and its size (empty while the window cannot be read)."""
    picture = rig.home / "window.xwd"
    with open(picture, "wb") as out:
        which = ["-root"] if window == "root" else ["-id", window]
        taken = subprocess.run(["xwd", "-silent"] + which, env=rig.env, stdout=out, stderr=subprocess.PIPE)
    # A window the program places again at that moment cannot be read: an empty picture, which every check
    # waiting for a picture takes for "not yet".
    if taken.returncode != 0:
        return b"", 0, 0
    # convert writes plain RGB bytes: three a pixel, row by row.
    size = rig.tool("convert", str(picture), "-format", "%w %h", "info:").split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", str(picture), "-depth", "8", "rgb:-"], env=rig.env, stdout=subprocess.PIPE,
                         check=True).stdout
    return raw, width, height


def screen_part(rig, box):
    """The screen's pixels inside the box (x0, y0, x1, y1), as plain RGB bytes (empty while the screen
    cannot be read)."""
    raw, width, _ = screenshot_colours(rig, "root")
    if not raw:
        return b""
    x0, y0, x1, y1 = box
    return b"".join(raw[(y * width + x0) * 3:(y * width + x1) * 3] for y in range(y0, y1))


def colours_in(raw, width, box):
    x0, y0, x1, y1 = box
    seen = set()
    for y in range(y0, y1):
        row = raw[(y * width + x0) * 3:(y * width + x1) * 3]
        for i in range(0, len(row), 3):
            seen.add(row[i:i + 3])
    return seen


def check_window(app):
    """The main window appears within 10 s and shows the built-in skin, its pad grid drawn."""
    rig = Rig(app)
    try:
        rig.write_settings(quiet_settings())
        started = time.monotonic()
        rig.start_app()
        window = rig.main_window(10.0)
        expect(window, "no main window appeared within 10 s\n" + rig.app_output())
        print("acceptance: the main window appeared after %.0f ms" % ((time.monotonic() - started) * 1000))

        def painted():
            raw, width, height = screenshot_colours(rig, window)
            return (raw, width, height) if len(colours_in(raw, width, (0, 0, width, height))) > 50 else None

        shot = wait_until(painted, 10.0, 0.5)
        expect(shot, "the window shows 50 colours or fewer: no skin drawn\n" + rig.app_output())
        raw, width, height = shot
        # The pad grid fills the left part of the window under the transport.
        grid = colours_in(raw, width, (0, height // 8, min(width, 480), min(height, height // 8 + 300)))
        expect(len(grid) > 4, "the pad grid's area is uniform (%d colours)" % len(grid))
        print("acceptance: the skin was painted after %.0f ms" % ((time.monotonic() - started) * 1000))
        rig.quit()
    finally:
        rig.close()


# The library pane's two lists, from the window's top-left corner (under the menu bar): the types' and the
# tracks', each from under its search bar; and how many rows of 20 pixels hold the default pack's.
LIBRARY_LISTS = ((540, 194, 900, 294), (910, 194, 1270, 294))
# The first row of the pane's recordings list, and the first two of its packs list beside it.
FIRST_RECORDING = (540, 630, 900, 650)
PACK_ROWS = ((910, 630, 1270, 650), (910, 650, 1270, 670))


def library_rows(rig, window):
    """How many rows the library pane's two lists draw (types, tracks)."""
    raw, width, _ = screenshot_colours(rig, window)
    counts = []
    for x0, y0, x1, y1 in LIBRARY_LISTS:
        # A row is drawn where its text is: more than the list's background in its band.
        counts.append(sum(1 for y in range(y0, y1, 20) if len(colours_in(raw, width, (x0, y, x1, y + 20))) > 4))
    return counts


def check_library_pane(app):
    """The library pane lists the default pack at the first start and at the next one: "All types" and the
    pack's four types in the first list, its four tracks in the second, each row drawn."""
    rig = Rig(app)
    try:
        for start in ("first", "second"):
            window = rig.start_with_pads()

            expect(wait_until(lambda: library_rows(rig, window) == [5, 4], 15.0, 0.3),
                   "at the %s start the library pane does not list the pack's 5 type rows and 4 tracks\n%s"
                   % (start, rig.app_output()[-3000:]))
            rig.quit()
    finally:
        rig.close()


def check_jack(app):
    """The JACK client is named after the product, its ports connect to the system's at start."""
    rig = Rig(app)
    try:
        rig.write_settings(quiet_settings())
        rig.start_app()
        expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())

        def connections():
            listing = rig.tool("jack_lsp", "-c", check=False)
            return listing if "Selkirt:out_2\n   system:playback_2" in listing else None

        listing = wait_until(connections, 10.0, 0.2)
        expect(listing, "the JACK ports are not named and connected as expected:\n%s"
               % rig.tool("jack_lsp", "-c", check=False))
        for port in ("Selkirt:out_1\n   system:playback_1", "Selkirt:in_1\n   system:capture_1"):
            expect(port in listing, "missing JACK connection " + port.replace("\n  ", " ->"))
        rig.quit()
    finally:
        rig.close()


def check_quit(app):
    """SIGTERM ends the application within 5 s with status 0, its settings saved; they are there on the
    next start."""
    rig = Rig(app)
    try:
        rig.write_settings(quiet_settings())
        rig.start_app()
        expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())
        status, took = rig.stop_app(5.0)
        expect(status == 0, "selkirt_app ended with %d after SIGTERM" % status)
        stored = (rig.home / SETTINGS).read_text()
        expect('name="launchCount" val="1"' in stored, "the first launch is not counted in the settings")
        rig.start_app()
        expect(rig.main_window(10.0), "no main window on the second start\n" + rig.app_output())
        status, _ = rig.stop_app(5.0)
        expect(status == 0, "the second run ended with %d" % status)
        stored = (rig.home / SETTINGS).read_text()
        expect('name="launchCount" val="2"' in stored, "the second start did not read the saved settings")
        print("acceptance: SIGTERM ended the application in %.0f ms" % (took * 1000))
    finally:
        rig.close()


def check_bad_start(app):
    """A corrupt settings file is moved aside and the defaults used; without any JACK server the
    application still starts, runs silent and quits cleanly."""
    rig = Rig(app, jack=False)
    try:
        path = rig.home / SETTINGS
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"\x00<PROPERTIES><VALUE name=")
        rig.start_app()
        expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())
        status, _ = rig.stop_app(5.0)
        expect(status == 0, "selkirt_app ended with %d" % status)
        aside = path.with_name(path.name + ".unreadable")
        expect(aside.exists() and aside.read_bytes().startswith(b"\x00<PROPERTIES>"),
               "the corrupt settings file was not kept aside")
        expect("<PROPERTIES>" in path.read_text(), "no fresh settings were saved")
        expect("could not be read" in rig.app_output(), "the corrupt settings were not reported")
        expect("Audio: " in rig.app_output(), "the log does not say what became of the sound device")
    finally:
        rig.close()


def check_jack_goes_away(app):
    """A JACK server that goes away leaves the application running, silent, and saying so in its log."""
    rig = Rig(app)
    try:
        rig.write_settings(quiet_settings())
        rig.start_app()
        expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())
        expect(wait_until(lambda: "Audio: playing through JACK" in rig.app_output(), 10.0),
               "the log does not say which device plays:\n" + rig.app_output())
        jack = rig.processes[1]
        jack.terminate()
        jack.wait(10)
        expect(wait_until(lambda: "stopped; the session runs silent" in rig.app_output(), 10.0),
               "the log does not say the sound device stopped:\n" + rig.app_output())
        time.sleep(2)  # it must still be running a while after the server went
        expect(rig.app_process.poll() is None, "selkirt_app ended when the JACK server went away")
        rig.quit()
    finally:
        rig.close()


# Where the built-in skin puts the first pad of the grid, from the window's top-left corner (under the
# menu bar), and the distance from one column's pads to the next.
FIRST_PAD = (32, 108)
PAD_PITCH = 60

# The default pack plays at 120 BPM: a beat is 24000 frames at the test server's 48000 Hz, a bar four.
RATE = 48000
BEAT = 24000
BAR = 4 * BEAT
# A click that starts at full level passes SHARP on its first frame; one faded in (a pad's start, a loop's
# seam) passes HEARD within a millisecond.
SHARP = 0.01
HEARD = 0.001
MILLISECOND = RATE // 1000
# The grid is read from the frames where clicks pass SHARP. A click played at full level is heard a frame
# or two before that: the pack's click begins with a quiet frame (under SHARP), and resampling the pack's
# 44.1 kHz media rings a little ahead of each click.
EARLY = 2


def first_channel(path):
    """The first channel of a 16-bit WAV file as levels from -1 to 1."""
    with wave.open(str(path), "rb") as recording:
        expect(recording.getframerate() == RATE and recording.getsampwidth() == 2,
               "%s is not 16-bit at %d Hz" % (path, RATE))
        channels = recording.getnchannels()
        samples = array("h", recording.readframes(recording.getnframes()))
    return [value / 32768.0 for value in samples[::channels]]


class Click:
    """One click heard in a recording: its first frame above HEARD and above SHARP."""

    def __init__(self, heard, sharp):
        self.heard, self.sharp = heard, sharp

    def faded(self):
        return self.sharp - self.heard > 2

    def __repr__(self):
        return "%d%s" % (self.heard, "~" if self.faded() else "")


def clicks_in(samples, quiet=2000):
    """The clicks of a recording: sounds after at least `quiet` frames below HEARD."""
    found, last = [], -quiet - 1
    for frame, level in enumerate(samples):
        if abs(level) <= HEARD:
            continue
        if frame - last > quiet:
            sharp = next((f for f in range(frame, min(frame + 400, len(samples))) if abs(samples[f]) > SHARP),
                         frame)
            found.append(Click(frame, sharp))
        last = frame
    return found


class Grid:
    """The beat grid of a recording of a looping pad, from its clicks at full level (a click faded in, as a
    start inside the media's middle gives, is left out of the grid but placed on it)."""

    def __init__(self, clicks, what):
        self.clicks = clicks
        sharp = [c.sharp for c in clicks if not c.faded()]
        expect(sharp, "%s: no click at full level in %s" % (what, clicks))
        self.phase = sharp[0] % BEAT
        off = [f for f in sharp if (f - self.phase) % (BEAT // 2) != 0]
        expect(not off, "%s: clicks off the grid of %d + k x %d frames: %s (all %s)"
               % (what, self.phase, BEAT // 2, off, clicks))

    def bar_line(self, click):
        """The grid's beat line where a click began: a faded one is heard up to a millisecond later, one
        at full level up to EARLY frames before its line (see EARLY)."""
        line = click.heard + EARLY - (click.heard + EARLY - self.phase) % BEAT
        expect(click.heard - line <= MILLISECOND, "the click at %d is %.2f ms after its beat line %d"
               % (click.heard, (click.heard - line) / MILLISECOND, line))
        return line


def bar_line_after(first_line, frame):
    """The first bar line after the frame of a recording, of the bars from first_line on."""
    return first_line + BAR * (1 + max(0, int(frame) - first_line) // BAR)


def expect_loop_from(grid, first_line, what, until=None):
    """The first pad's loop (a click each beat) plays from the bar line on, a bar after bar alike: the
    first click of each pass heard at the same frame of its bar."""
    heard = [c for c in grid.clicks if c.heard >= first_line - MILLISECOND and (until is None or c.heard < until)]
    expect(len(heard) >= 4, "%s: fewer than four clicks from %d: %s" % (what, first_line, grid.clicks))
    first = heard[0]
    expect(grid.bar_line(first) == first_line, "%s: the first click %s is not on the bar line %d"
           % (what, first, first_line))
    for click in heard:
        since = click.heard - first.heard
        if since % BAR == 0:
            continue
        expect(not click.faded() and (click.sharp - first_line) % BEAT == 0,
               "%s: the click %s is not on a beat of the bar line %d" % (what, click, first_line))
    passes = [c for c in heard if (c.heard - first_line) % BAR < BEAT // 2]
    expect(all((c.heard - first.heard) % BAR == 0 for c in passes),
           "%s: the loop's passes do not begin alike: %s" % (what, passes))


# How late after it is done the first pad may sound: within the device's latency, here generously (the
# machine may be busy, and a sanitizer slows the whole program down, the click's way to the audio thread
# with it).
FIRST_PAD_LAG = 1.0 * TIME_FACTOR
# A recording of the first pad's start (expect_first_pad_played): the lag it may take, then its first four
# beats with time to spare.
FIRST_PAD_RECORDING = int(5 + FIRST_PAD_LAG)


def expect_first_pad_played(rig, recorder, path, acted, what):
    """The recording holds the first pad's loop from a bar line on, started at once (the clock stands) by
    what was done by the moment `acted` (time.monotonic); answers how long after that the pad sounded. A
    click is done by the end of the tool that makes it (`Rig.click_sent`): the tool's own start, slow on a
    busy machine, is not the application's."""
    clicks = clicks_in(rig.recorded(recorder, path))
    expect(clicks, "%s played nothing\n%s" % (what, rig.app_output()[-3000:]))
    grid = Grid(clicks, what)
    start = grid.bar_line(clicks[0])
    expect_loop_from(grid, start, what)
    delay = rig.record_began + start / RATE - acted
    expect(delay < FIRST_PAD_LAG, "%s sounded %.2f s after it was done" % (what, delay))
    return delay


def check_mouse_plays(app):
    """The first start installs the default pack; a click on the grid's first pad plays it through JACK at
    once (the clock stands), its clicks on the beats of its bars to the frame."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        recorder, path = rig.record(FIRST_PAD_RECORDING)
        asked = rig.click_pad(window, 0)
        delay = expect_first_pad_played(rig, recorder, path, rig.click_sent, "the click on the first pad")
        print("acceptance: the pad sounded %.0f ms after the click was asked of the tool, %.0f ms after its end"
              % ((delay + rig.click_sent - asked) * 1000, delay * 1000))
        rig.quit()
    finally:
        rig.close()


def check_second_pad_on_the_bar(app):
    """A second pad clicked in the middle of the first one's bar starts on the next bar line, on the first
    pad's grid to the frame."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        recorder, path = rig.record(8)
        rig.click_pad(window, 0)
        # Half a bar later: the next bar line is a second away.
        time.sleep(1.0)
        second = rig.click_pad(window, 1)
        clicks = clicks_in(rig.recorded(recorder, path))
        expect(clicks, "the clicks on the pads played nothing\n" + rig.app_output()[-3000:])
        grid = Grid(clicks, "two pads")
        start = grid.bar_line(clicks[0])
        next_bar = bar_line_after(start, (second - rig.record_began) * RATE)
        expect_loop_from(grid, start, "the first pad", until=next_bar)
        # The second pad's clicks between the beats (eighths) are its own.
        between = [c.sharp for c in clicks if not c.faded() and (c.sharp - start) % BEAT == BEAT // 2]
        expect(between, "the second pad played nothing between the beats: %s" % clicks)
        expect(between[0] == next_bar + BEAT // 2, "the second pad started %.3f s from the bar line after its click"
               % ((between[0] - BEAT // 2 - next_bar) / RATE))
        rig.quit()
    finally:
        rig.close()


# The master meters (left over right) and the first column's meter, from the window's top-left corner,
# and the first column's stop button.
METERS = {"the master meters": (497, 89, 531, 102), "the first column's meter": (4, 458, 60, 466)}
FIRST_COLUMN_STOP = (33, 450)


class Meters:
    """The meters' pictures in the window, against their picture at silence."""

    def __init__(self, rig, window):
        self.rig, self.window = rig, window
        self.idle = None

    def pictures(self):
        raw, width, _ = screenshot_colours(self.rig, self.window)
        return {name: colours_in(raw, width, box) for name, box in METERS.items()}

    def settle(self):
        """Takes the meters' silent picture: the same picture twice running; false if it keeps changing."""
        seen = {}

        def settled():
            now = self.pictures()
            same = now == seen.get("last") and all(now.values())
            seen["last"] = now
            return now if same else None

        self.idle = wait_until(settled, 10.0, 0.3)
        return self.idle is not None

    def drawn(self):
        """Whether each meter shows a level: colours its silent picture lacks; None while unread."""
        now = self.pictures()
        if not all(now.values()):
            return None
        return {name: bool(colours - self.idle[name]) for name, colours in now.items()}


# The master fader's thumb at full volume, from the window's top-left corner, and where a drag takes it.
MASTER_FADER = (513, 108)
MASTER_FADER_DRAGGED = (513, 400)


def check_master_fader(app):
    """A drag of the master fader is heard: the first pad's clicks after it are as much quieter as the
    volume the fader set, which the settings keep at the quit."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        meters = Meters(rig, window)
        expect(meters.settle(), "the meters keep changing before anything plays")
        # The first click may sound as late as the click check allows after the press (a sanitizer's
        # build is that much slower, a busy machine more so), and a bar and more must be heard at full
        # volume before the drag: it comes five beats after the master meter shows the pad playing.
        lag = FIRST_PAD_LAG
        recorder, path = rig.record(int(8 + 2 * lag))
        rig.click_pad(window, 0)
        # As late as the recording still holds the last bar and a beat well after the drag.
        expect(wait_until(lambda: (shown := meters.drawn()) is not None and shown["the master meters"],
                          2 + 2 * lag, 0.1), "while the first pad plays the master meters show nothing")
        time.sleep(2.5)
        dragged = time.monotonic()
        rig.drag_at(window, MASTER_FADER, MASTER_FADER_DRAGGED)
        samples = rig.recorded(recorder, path)
        rig.quit()
        stored = (rig.home / SETTINGS).read_text()
        found = [line for line in stored.splitlines() if 'name="masterVolume"' in line]
        expect(found, "the settings keep no master volume:\n" + stored[-1500:])
        volume = float(found[0].split('val="')[1].split('"')[0])
        expect(0.1 < volume < 0.9, "the drag left the master volume at %s" % volume)

        at = (dragged - rig.record_began) * RATE
        clicks = clicks_in(samples, quiet=4000)
        peaks = [(c.heard, max(abs(v) for v in samples[c.heard:c.heard + MILLISECOND * 10])) for c in clicks]
        before = [p for f, p in peaks if f < at - MILLISECOND * 50]
        # The recording's last bar and a beat: well after the drag, however busy the machine was meanwhile.
        after = [p for f, p in peaks if f > max(at + MILLISECOND * 300, len(samples) - BAR - BEAT)]
        expect(len(before) >= 4 and len(after) >= 4, "too few clicks around the drag: %s" % clicks)
        heard = max(after) / max(before)
        expect(abs(heard - volume) < 0.05 * volume + 0.01,
               "the clicks after the drag are %.3f of their level before, the fader set %.3f" % (heard, volume))
        print("acceptance: the fader set %.3f, the clicks after it are %.3f of their level" % (volume, heard))
    finally:
        rig.close()


def check_meters(app):
    """The master and column meters show the first pad's level while it plays and clear when it has
    stopped."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        meters = Meters(rig, window)
        expect(meters.settle(), "the meters keep changing before anything plays")

        rig.click_pad(window, 0)
        expect(wait_until(lambda: (shown := meters.drawn()) is not None and all(shown.values()), 10.0, 0.1),
               "while the first pad plays the meters show nothing: %s" % meters.drawn())
        rig.click_at(window, FIRST_COLUMN_STOP)
        # The stop waits for the bar line, then the meters fall back.
        expect(wait_until(lambda: (shown := meters.drawn()) is not None and not any(shown.values()), 15.0, 0.3),
               "the meters still show a level after the pad stopped: %s" % meters.drawn())
        rig.quit()
    finally:
        rig.close()


# The transport's about button, from the window's top-left corner.
ABOUT_BUTTON = (1262, 46)


def check_about_box(app):
    """The about button shows the About box sized for its texts and switch, not the toolbar's logo strip."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        rig.click_at(window, ABOUT_BUTTON)
        box = wait_until(lambda: rig.other_window(window), 10.0, 0.1)
        expect(box, "the about button showed nothing\n" + rig.app_output()[-3000:])
        size = rig.window_geometry(box)
        width, height = size["WIDTH"], size["HEIGHT"]
        # The texts and the switch lie in a band from 80 to 260 pixels down, 300 pixels wide.
        expect(width >= 300 and height >= 260, "the About box is %d x %d" % (width, height))
        rig.quit()
    finally:
        rig.close()


# The built-in keyboard layout's key of the first pad of the first column.
FIRST_PAD_KEY = "q"


def check_keyboard_plays(app):
    """The built-in keyboard layout's key of the first pad starts it at once; the same key again stops it
    on the next bar line."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        rig.tool("xdotool", "windowfocus", "--sync", window)
        recorder, path = rig.record(8)
        rig.tool("xdotool", "key", FIRST_PAD_KEY)
        # A bar and a half later: the stop waits for the bar line half a bar away.
        time.sleep(3.0)
        again = time.monotonic()
        rig.tool("xdotool", "key", FIRST_PAD_KEY)
        samples = rig.recorded(recorder, path)
        clicks = clicks_in(samples)
        expect(clicks, "the key %s played nothing\n%s" % (FIRST_PAD_KEY, rig.app_output()[-3000:]))
        grid = Grid(clicks, "the first pad's key")
        start = grid.bar_line(clicks[0])
        stop = bar_line_after(start, (again - rig.record_began) * RATE)
        expect_loop_from(grid, start, "the first pad's key", until=stop)
        # The stop fades the bar line's block out; silence from the next block on.
        late = [c for c in clicks if c.heard >= stop]
        loud = [f for f in range(stop + 512, len(samples)) if abs(samples[f]) > HEARD][:1]
        expect(not late and not loud, "the pad did not stop on the bar line %d: clicks %s, sound at %s"
               % (stop, late, loud))
        expect(any(stop - BEAT <= c.sharp < stop for c in clicks),
               "the pad stopped before its last beat: %s" % clicks)
        rig.quit()
    finally:
        rig.close()


# The transport's record button, from the window's top-left corner; the folder a check's settings name for
# the recordings, inside the home folder; the library file, beside the user's recordings.
RECORD_BUTTON = (208, 46)
RECORDINGS = Path("Takes")
LIBRARY = Path("Videos") / "Halvorn" / "selkirt.torvanedb"


def media_streams(rig, path):
    """The codec type of each stream of a media file, in order (empty while it cannot be read)."""
    return rig.tool("ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", str(path),
                    check=False).split()


def onsets(samples, level=0.1, quiet=2000):
    """The frames where a sound passes the level after at least `quiet` frames under it: the clicks of a
    lossily coded take, whose quiet is not silence. A take starts at any moment, maybe inside a click: the
    quiet must be the take's own, so that a click whose start fell before the take's is not taken for one."""
    found, last = [], 0
    for frame, value in enumerate(samples):
        if abs(value) > level:
            if frame - last > quiet:
                found.append(frame)
            last = frame
    return found


def library_recordings(rig):
    """The rows of the library's recordings table (name, filePath, duration in ms), read once the
    application has ended (it holds the file while it runs)."""
    connection = sqlite3.connect("file:%s?mode=ro" % (rig.home / LIBRARY), uri=True)
    try:
        return connection.execute("SELECT name, filePath, duration FROM sessionRecordings").fetchall()
    finally:
        connection.close()


# How far a take's length may be from the time between the clicks that start and stop it: the take begins
# and ends where the application answers each click, and each answer may lag its click as a pad's start
# may (FIRST_PAD_LAG). What lies between is checked to the frame: the take's clicks a beat apart.
TAKE_LENGTH_SLACK = FIRST_PAD_LAG


def start_recording(rig):
    """Starts the application with its takes in the check's folder, the first pad and the record button;
    answers the folder and the main window."""
    folder = rig.home / RECORDINGS
    window = rig.start_with_pads({"recBasePath": str(folder)})
    rig.click_pad(window, 0)
    rig.click_at(window, RECORD_BUTTON)
    return folder, window


def rows_drawn(rig, window, rows):
    """For each row's box (from the window's top-left corner), whether something is drawn in it."""
    raw, width, _ = screenshot_colours(rig, window)
    return [len(colours_in(raw, width, row)) > 4 for row in rows]


def take_listed(rig, window):
    """Whether the first row of the library pane's recordings holds something drawn."""
    return rows_drawn(rig, window, [FIRST_RECORDING]) == [True]


def peak_through(rig, seconds):
    """The application's loudest sample through the seconds recorded now."""
    return max(map(abs, rig.recorded(*rig.record(seconds))))


def falls_silent(rig):
    """Whether the application's output is silent through a second recorded now."""
    return peak_through(rig, 1) < HEARD


def check_recording(app):
    """The record button records what plays for as long as it is on, into the folder the settings name: one
    WebM file at 25 frames a second with the sound joined in, whose picture starts with the sound and lasts
    as long (a frame for every 40 ms begun); the take gets its row in the library."""
    rig = Rig(app)
    try:
        folder = rig.home / RECORDINGS
        window = rig.start_with_pads({"recBasePath": str(folder)})
        # What is heard meanwhile: the start and the stop of the recording leave it on its grid.
        recorder, path = rig.record(14)
        rig.click_pad(window, 0)
        started = rig.click_at(window, RECORD_BUTTON)
        start_sent = rig.click_sent
        time.sleep(10.0)  # what is recorded: ten seconds
        stopped = rig.click_at(window, RECORD_BUTTON)
        took = stopped - started
        # How far apart the two clicks fell, at the least and at the most.
        shortest, longest = stopped - start_sent, rig.click_sent - started

        def joined():
            found = sorted(folder.glob("*")) if folder.is_dir() else []
            takes = [f for f in found if f.is_file()]
            if len(takes) != 1 or takes[0].suffix != ".webm" or media_streams(rig, takes[0]) != ["video", "audio"]:
                return None
            return takes[0]

        picture = wait_until(joined, 20.0, 0.2)
        expect(picture, "no finished WebM recording with its sound in %s: %s\n%s" % (
            folder, sorted(p.name for p in folder.rglob("*")) if folder.is_dir() else "no folder",
            rig.app_output()[-3000:]))
        expect(picture.name.endswith(" Video.webm") and " - Starter Clicks - " in picture.name,
               "the take is named %r" % picture.name)
        sound_file = rig.home / "take-sound.wav"
        rig.tool("ffmpeg", "-v", "error", "-y", "-i", str(picture), "-vn", "-ar", str(RATE), "-c:a", "pcm_s16le",
                 str(sound_file))
        sound = first_channel(sound_file)
        seconds = len(sound) / RATE
        expect(shortest - TAKE_LENGTH_SLACK < seconds < longest + TAKE_LENGTH_SLACK,
               "the take holds %.2f s of sound of a recording whose clicks were %.2f-%.2f s apart (%d xruns "
               "meanwhile)" % (seconds, shortest, longest, len(rig.xruns_since_record())))
        # The take's clicks fill the take, whose length against the clicks' is checked above.
        beats = onsets(sound)
        expect(len(beats) >= int(seconds * RATE / BEAT) - 1, "the take's sound holds %d clicks in %.1f s"
               % (len(beats), seconds))
        # Nothing of what played is lost or repeated inside the take: its clicks are a beat apart, to a frame.
        apart = [later - earlier for earlier, later in zip(beats, beats[1:])]
        if any(abs(frames - BEAT) > 1 for frames in apart):
            xruns = rig.xruns_since_record()
            if xruns:
                raise RecordingLost("%d xruns while the take's clicks came %s frames apart, the first: %s"
                                    % (len(xruns), apart, xruns[0]))
            raise CheckFailed("the take's clicks are not a beat (%d frames) apart: %s" % (BEAT, apart))
        Grid(clicks_in(rig.recorded(recorder, path)), "the output while recording")
        stream = rig.tool("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v",
                          "-show_entries", "stream=codec_name,r_frame_rate,nb_read_frames", "-of", "csv=p=0",
                          str(picture)).strip().split(",")
        expect(stream[1] == "25/1", "the WebM plays at %s frames a second" % stream[1])
        frames = int(stream[2])
        # The picture starts with the sound (the first picture at pts 0) and lasts as long, to a frame.
        first = rig.tool("ffprobe", "-v", "error", "-select_streams", "v", "-read_intervals", "%+#1",
                         "-show_entries", "frame=pts_time", "-of", "csv=p=0", str(picture)).split()
        expect(first and abs(float(first[0])) < 0.02, "the first picture is at %s s" % first)
        expect(abs(frames - math.ceil(seconds * 25)) <= 1,
               "the WebM holds %d frames of a recording whose sound lasts %.3f s" % (frames, seconds))
        print("acceptance: %.2f s recorded (the clicks %.2f-%.2f s apart): %.3f s of sound, %d frames of "
              "picture from %s s (%s)" % (took, shortest, longest, seconds, frames, first[0], stream[0]))

        expect(wait_until(lambda: take_listed(rig, window), 10.0, 0.3),
               "the take is not listed under the library pane's recordings")
        rig.quit()
        rows = library_recordings(rig)
        expect(len(rows) == 1 and rows[0][1] == str(picture) and abs(rows[0][2] - seconds * 1000) < 250,
               "the library's recordings are %s, the take %s of %.0f ms" % (rows, picture, seconds * 1000))
    finally:
        rig.close()


# The transport's stop-all button; a take's details window: its play button from the window's bottom-left
# corner, its service buttons' row from its bottom, and the blue of the video edition's Dailymotion button.
ALL_STOP_BUTTON = (412, 46)
DETAILS_PLAY_FROM_BOTTOM = (35, 105)
DETAILS_SERVICES_FROM_BOTTOM = (70, 20)
DAILYMOTION_BLUE = bytes((0x00, 0x66, 0xdc))


def check_take_details(app):
    """A take double-clicked in the recordings list opens its details, the video edition's, where its play
    button plays it back; the program quit with the details open ends with 0."""
    rig = Rig(app)
    try:
        _, window = start_recording(rig)
        time.sleep(2.0)  # the take: a second or two of clicks
        rig.click_at(window, RECORD_BUTTON)
        rig.click_at(window, ALL_STOP_BUTTON)
        expect(wait_until(lambda: take_listed(rig, window), 20.0, 0.3),
               "the take is not listed under the library pane's recordings\n" + rig.app_output()[-3000:])
        # The pads stop on the bar line: the output is silent before the take plays.
        expect(wait_until(lambda: falls_silent(rig), 10.0, 0.1),
               "the output did not fall silent after the stop of every pad")

        row = ((FIRST_RECORDING[0] + FIRST_RECORDING[2]) // 2, (FIRST_RECORDING[1] + FIRST_RECORDING[3]) // 2)
        rig.double_click_at(window, row)
        details = wait_until(lambda: rig.other_window(window, "Record"), 10.0, 0.1)
        expect(details, "no details window opened for the take\n" + rig.app_output()[-3000:])
        height = rig.window_geometry(details)["HEIGHT"]

        def services_drawn():
            raw, width, _ = screenshot_colours(rig, details)
            top = height - DETAILS_SERVICES_FROM_BOTTOM[0]
            return raw and DAILYMOTION_BLUE in colours_in(raw, width, (0, top, width,
                                                                        height - DETAILS_SERVICES_FROM_BOTTOM[1]))

        expect(wait_until(services_drawn, 10.0, 0.2), "the details show no Dailymotion button: not the video "
               "edition's")

        recorder, path = rig.record(4)
        rig.click_at(details, (DETAILS_PLAY_FROM_BOTTOM[0], height - DETAILS_PLAY_FROM_BOTTOM[1]))
        heard = clicks_in(rig.recorded(recorder, path))
        expect(len(heard) >= 2, "the take's play button played %d clicks of it" % len(heard))
        rig.quit()
    finally:
        rig.close()


# The cross at the right end of the recordings list's first row (which ends at 908), from the window's
# top-left corner.
FIRST_RECORDING_CROSS = (899, (FIRST_RECORDING[1] + FIRST_RECORDING[3]) // 2)


def check_take_deleted(app):
    """The cross on a take's row asks whether to delete it; the first answer takes it from the list and its
    file from the recordings folder."""
    rig = Rig(app)
    try:
        folder, window = start_recording(rig)
        time.sleep(2.0)
        rig.click_at(window, RECORD_BUTTON)
        expect(wait_until(lambda: take_listed(rig, window), 20.0, 0.3),
               "the take is not listed under the library pane's recordings\n" + rig.app_output()[-3000:])
        takes = wait_until(lambda: [f for f in folder.rglob("*") if f.is_file() and f.stat().st_size > 0], 10.0, 0.2)
        expect(takes, "the take wrote no file in %s" % folder)

        rig.click_at(window, FIRST_RECORDING_CROSS)
        expect(wait_until(lambda: rig.other_window(window, "Delete recording ?"), 10.0, 0.1),
               "the take's cross asked nothing\n" + rig.app_output()[-3000:])
        answer_first(rig, window, "Delete recording ?")
        expect(wait_until(lambda: not take_listed(rig, window), 10.0, 0.3),
               "the deleted take is still listed\n" + rig.app_output()[-3000:])
        expect(wait_until(lambda: not any(f.exists() for f in takes), 10.0, 0.2),
               "the deleted take's file is still there: %s" % [str(f) for f in takes if f.exists()])
        rig.quit()
    finally:
        rig.close()


# The pane selector's column tab and, in the column pane, its filter slider's thumb at the middle and the
# slider's left end, from the window's top-left corner.
COLUMN_PANE_TAB = (619, 82)
COLUMN_FILTER_THUMB = (690, 257)
COLUMN_FILTER_LEFT = (560, 257)


def check_column_filter(app):
    """The column pane's filter, dragged to its left, is heard: the first pad's clicks lose their highs, and
    what is left of them is a fraction of their level before."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        rig.click_pad(window, 0)
        expect(wait_until(lambda: len(clicks_in(rig.recorded(*rig.record(1)))) > 0, 10.0, 0.1),
               "the first pad played no click")
        before = peak_through(rig, 2)
        rig.click_at(window, COLUMN_PANE_TAB)
        time.sleep(1.0)
        rig.drag_at(window, COLUMN_FILTER_THUMB, COLUMN_FILTER_LEFT)
        after = wait_until(lambda: (peak := peak_through(rig, 2)) < before / 4 and peak, 10.0, 0.1)
        expect(after, "the column's filter at its left left the clicks at their level (%.3f before)" % before)
        rig.quit()
    finally:
        rig.close()


# The toolbar's metronome and autopilot buttons, from the window's top-left corner.
METRONOME_BUTTON = (456, 46)
AUTOPILOT_BUTTON = (489, 46)


def check_autopilot_and_metronome(app):
    """The toolbar's autopilot button plays the pack's pads by itself and a second click stops them; its
    metronome button beeps on the beats of the running clock until it is clicked again."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        # It picks its pads of the first row by chance: two of them may each click once a bar (the pulse and
        # the accent), so 6 s from the click hold two clicks at least.
        recorder, path = rig.record(6)
        rig.click_at(window, AUTOPILOT_BUTTON)
        heard = clicks_in(rig.recorded(recorder, path))
        expect(len(heard) >= 2, "the autopilot played %d clicks in 6 s\n%s" % (len(heard), rig.app_output()[-3000:]))

        # Its stop waits for the next beat and the pads fade out.
        rig.click_at(window, AUTOPILOT_BUTTON)
        expect(wait_until(lambda: falls_silent(rig), 10.0, 0.1),
               "the pads played on after the autopilot's second click")

        # The autopilot left the clock running: the metronome beeps on its beats (where they fall is the
        # engine tests' to judge).
        recorder, path = rig.record(4)
        rig.click_at(window, METRONOME_BUTTON)
        beeps = clicks_in(rig.recorded(recorder, path))
        expect(len(beeps) >= 4, "the metronome beeped %d times in 4 s" % len(beeps))

        rig.click_at(window, METRONOME_BUTTON)
        expect(wait_until(lambda: falls_silent(rig), 10.0, 0.1),
               "the metronome beeped on after its second click")
        rig.quit()
    finally:
        rig.close()


def check_recording_nowhere(app):
    """A recordings folder that cannot be made: the record button says why in a warning naming the folder,
    nothing is recorded anywhere, and the application goes on playing."""
    rig = Rig(app)
    try:
        blocker = rig.home / "a file"
        blocker.write_text("in the way of the folder")
        folder = blocker / "Takes"
        window = rig.start_with_pads({"recBasePath": str(folder)})
        before = set(rig.home.rglob("*"))
        rig.click_at(window, RECORD_BUTTON)
        shown = wait_until(lambda: rig.other_window(window), 10.0, 0.1)
        expect(shown, "the record button said nothing about the folder\n" + rig.app_output()[-3000:])
        name = rig.tool("xdotool", "getwindowname", shown).strip()
        expect(name == "Recording could not start", "the warning is %r" % name)
        expect("Recordings cannot be saved in this folder (%s): it cannot be created." % folder in rig.app_output(),
               "the log does not say why:\n" + rig.app_output()[-3000:])
        rig.tool("xdotool", "windowfocus", "--sync", shown)
        rig.tool("xdotool", "key", "Return")
        expect(wait_until(lambda: rig.other_window(window) is None, 10.0, 0.1), "the warning did not close")
        recorder, path = rig.record(FIRST_PAD_RECORDING)
        rig.click_pad(window, 0)
        expect_first_pad_played(rig, recorder, path, rig.click_sent,
                                "the click on the first pad after the warning")
        media = [p for p in set(rig.home.rglob("*")) - before if p.suffix in (".wav", ".aiff", ".ogg", ".webm")
                 and p.parent != rig.home]
        expect(not media, "a take was written although its folder cannot be made: %s" % media)
        rig.quit()
    finally:
        rig.close()


def check_unjoined_take(app):
    """A take whose sound and picture cannot be joined (a folder stands where the join writes its file): the
    warning says so inside a box of its own on the screen, both files are kept whole, and the sound gets
    its row in the library."""
    rig = Rig(app)
    try:
        folder, window = start_recording(rig)

        picture = wait_until(lambda: next(iter(folder.glob("*.webm")), None) if folder.is_dir() else None, 20.0, 0.1)
        expect(picture, "no picture is being written in %s\n%s" % (folder, rig.app_output()[-3000:]))
        blocker = picture.with_name(picture.stem + "_mux" + picture.suffix)
        blocker.mkdir()
        (blocker / "in the way").write_text("of the joined file")
        sound = wait_until(lambda: next(iter(folder.glob("* Torvane Recording.*")), None), 10.0, 0.1)
        expect(sound, "no sound was written in %s" % folder)
        rig.click_at(window, RECORD_BUTTON)
        shown = wait_until(lambda: rig.other_window(window, "Recording could not be joined"), 30.0, 0.2)
        expect(shown, "no warning that the take could not be joined\n" + rig.app_output()[-3000:])
        expect("could not be joined into one file. Kept: %s, %s. The sound is listed under the recordings."
               % (sound, picture) in rig.app_output(), "the warning does not name both files:\n"
               + rig.app_output()[-3000:])
        left, top = rig.window_origin(shown)
        geometry = rig.window_geometry(shown)
        width, height = geometry["WIDTH"], geometry["HEIGHT"]
        expect(left >= 0 and top >= 0 and left + width <= 1920 and top + height <= 1080,
               "the warning at %d,%d sized %dx%d leaves the screen" % (left, top, width, height))
        raw, shot_width, shot_height = wait_until(lambda: screenshot_colours(rig, shown) if screenshot_colours(
            rig, shown)[0] else None, 10.0, 0.1)
        expect(len(colours_in(raw, shot_width, (0, 0, shot_width, shot_height))) > 4, "the warning's box is blank")
        expect(sound.stat().st_size > 0 and picture.stat().st_size > 0 and media_streams(rig, picture) == ["video"],
               "the take's files were not kept whole: %s" % sorted(p.name for p in folder.rglob("*")))
        rig.quit()
        rows = library_recordings(rig)
        expect([row[1] for row in rows] == [str(sound)], "the library's recordings are %s" % rows)
    finally:
        rig.close()


def check_display_goes_away(app):
    """A display that goes away ends the application within 10 s with status 0, and the settings it had
    then are saved: the window's place and size, changed after the start, are in the settings file."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        # The window's own bounds follow the server's configure events, which the program reads on its
        # message thread (slower under a sanitizer), and it paints its new size once it has: a part of the
        # screen outside the window before and inside it after keeps the screen's background until then
        # (the window has no background of its own).
        geometry = rig.window_geometry(window)
        expect(geometry["X"] + geometry["WIDTH"] < 1440 or geometry["Y"] + geometry["HEIGHT"] < 880,
               "the window already covers the part of the screen the check watches: %s" % geometry)
        strip = (1440, 880, 1530, 950)
        before = wait_until(lambda: screen_part(rig, strip), 10.0, 0.1)
        rig.tool("xdotool", "windowmove", "--sync", window, "140", "120")
        rig.tool("xdotool", "windowsize", "--sync", window, "1400", "840")
        expect(wait_until(lambda: screen_part(rig, strip) not in (b"", before), 10.0, 0.1),
               "the program did not paint its window at its new size\n" + rig.app_output()[-3000:])
        display = rig.processes[0]
        display.terminate()
        display.wait(10)
        try:
            status = rig.app_process.wait(10 * TIME_FACTOR)
        except subprocess.TimeoutExpired:
            raise CheckFailed("selkirt_app still runs %.0f s after its display went away\n%s"
                              % (10 * TIME_FACTOR, rig.app_output()[-3000:]))
        expect(status == 0, "selkirt_app ended with %d when its display went away\n%s"
               % (status, rig.app_output()[-3000:]))
        expect("connection to the X server is lost" in rig.app_output(),
               "the log does not say the display went away:\n" + rig.app_output()[-3000:])
        stored = (rig.home / SETTINGS).read_text()
        expect(stored.rstrip().endswith("</PROPERTIES>"), "the settings file was left half written:\n" + stored)
        expect('name="mainWindowPosition" val="140,120"' in stored and 'name="mainWindowSize" val="1400,840"' in stored,
               "the window's place and size at the end were not saved:\n" + stored[-1500:])
    finally:
        rig.close()


def check_script_dialog_at_close(app):
    """A skin's script has its dialog open when the window manager closes the main window: the
    application ends within 10 s with 0 and has written its settings file again, whole, with the first
    launch counted (a change that only the shut-down saves)."""
    rig = Rig(app, jack=False)
    try:
        skin = rig.home / "skin"
        skin.mkdir()
        (skin / "manifest.xml").write_text("<application/>")
        # The onLoad itself runs while the program waits for it, where a dialog is answered as cancelled at
        # once: it leaves the dialog to a timer's run, which the program starts once it waits no more.
        (skin / "application.xml").write_text(
            """<application><body onLoad="setTimeout(&quot;alert('A dialog of the skin')&quot;, 1)">"""
            """<block id="box"/></body></application>""")
        rig.env["SELKIRT_TEST_SKIN"] = str(skin)
        rig.write_settings(quiet_settings())
        window_manager = WindowManagerClose(rig)
        rig.start_app()
        window = rig.main_window(10.0)
        expect(window, "no main window appeared within 10 s\n" + rig.app_output())
        dialog = wait_until(lambda: rig.other_window(window, "Alert"), 15.0, 0.1)
        expect(dialog, "the skin's dialog did not show\n" + rig.app_output()[-3000:])
        window_manager.close(window)
        window_manager.end()
        try:
            status = rig.app_process.wait(10 * TIME_FACTOR)
        except subprocess.TimeoutExpired:
            raise CheckFailed("selkirt_app still runs %.0f s after its window was closed with a dialog open\n%s"
                              % (10 * TIME_FACTOR, rig.app_output()[-3000:]))
        expect(status == 0, "selkirt_app ended with %d when its window was closed with a dialog open\n%s"
               % (status, rig.app_output()[-3000:]))
        stored = (rig.home / SETTINGS).read_text()
        expect(stored.rstrip().endswith("</PROPERTIES>"), "the settings file was left half written:\n" + stored)
        expect('name="launchCount" val="1"' in stored,
               "the settings were not saved at the end (the first launch is not counted):\n" + stored[-1500:])
    finally:
        rig.close()


def check_deleted_media(app):
    """A pack sound deleted between two runs: the next start names the missing file, the other pads play
    once the message is closed, and nothing crashes."""
    rig = Rig(app)
    try:
        resources = rig.use_own_copy()
        rig.start_with_pads()
        rig.quit()
        missing = resources / "Sample Packs" / "Starter Clicks" / "samples" / "click-quarters.wav"
        missing.unlink()
        rig.start_app()
        window = rig.main_window(10.0)
        expect(window, "no main window appeared within 10 s\n" + rig.app_output())

        def alert():
            return rig.other_window(window)

        message = wait_until(alert, 15.0, 0.1)
        expect(message, "no message about the missing file\n" + rig.app_output()[-3000:])
        name = rig.tool("xdotool", "getwindowname", message).strip()
        rig.tool("xdotool", "windowfocus", "--sync", message)
        rig.tool("xdotool", "key", "Return")
        expect(wait_until(lambda: alert() is None, 10.0, 0.1), "the message did not close")
        rig.wait_for_pads(window, 1)
        # The lag a pad's start may take (a sanitizer's build is that much slower), then eight eighths and more.
        recorder, path = rig.record(int(8 + FIRST_PAD_LAG))
        rig.click_pad(window, 1)
        rig.click_pad(window, 0)
        clicks = clicks_in(rig.recorded(recorder, path))
        expect(clicks, "the pad whose sound is there played nothing\n" + rig.app_output()[-3000:])
        # The second pad alone: eighths at full level, the first of each bar too (a loop keeps its attack).
        sharp = [c.sharp for c in clicks if not c.faded()]
        expect(sharp and all((f - sharp[0]) % (BEAT // 2) == 0 for f in sharp),
               "the second pad's eighths are off their grid: %s" % clicks)
        expect(not clicks[0].faded(), "the second pad's first click is faded in: %s" % clicks)
        start = sharp[0]
        expect(-EARLY <= clicks[0].heard - start <= MILLISECOND and len(clicks) >= 8,
               "the second pad does not play its eighths from its bar line %d: %s" % (start, clicks))
        expect("Missing files" in name, "the message is not about missing files: %r" % name)
        expect(rig.app_process.poll() is None, "selkirt_app ended")
        rig.quit()
    finally:
        rig.close()


# The OSC remote: the type a client advertises itself under, the server's UDP port, and the address of
# the first pad's play state (its control's alias).
OSC_CLIENT_TYPE = "_HalvornTandemRemoteClient._udp"
OSC_SERVER_PORT = 9002
OSC_FIRST_PAD = "/fam(PadColumn1)[0x1].State"


def osc_message(address, *arguments):
    """An OSC message of int, float and string arguments."""

    def padded(data):
        return data + b"\0" * (4 - len(data) % 4)

    tags, data = ",", b""
    for argument in arguments:
        if isinstance(argument, int):
            tags, data = tags + "i", data + struct.pack(">i", argument)
        elif isinstance(argument, float):
            tags, data = tags + "f", data + struct.pack(">f", argument)
        else:
            tags, data = tags + "s", data + padded(argument.encode())
    return padded(address.encode()) + padded(tags.encode()) + data


def osc_read(packet):
    """The address and the arguments of an OSC message."""

    def text(at):
        end = packet.index(b"\0", at)
        return packet[at:end].decode(errors="replace"), (end // 4 + 1) * 4

    address, at = text(0)
    tags, at = text(at)
    arguments = []
    for tag in tags[1:]:
        if tag in "if":
            arguments.append(struct.unpack(">" + tag, packet[at:at + 4])[0])
            at += 4
        elif tag == "s":
            value, at = text(at)
            arguments.append(value)
    return address, arguments


class OscClient:
    """A remote client on loopback, advertised over DNS-SD the way the remote apps advertise themselves."""

    def __init__(self, rig):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.settimeout(0.2)
        port = self.socket.getsockname()[1]
        rig._spawn(["avahi-publish", "-s", "acceptance", OSC_CLIENT_TYPE, str(port)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def send(self, address, *arguments):
        self.socket.sendto(osc_message(address, *arguments), ("127.0.0.1", OSC_SERVER_PORT))

    def receive(self, wanted, seconds, ask=None):
        """Waits for a message that `wanted` (address, arguments) accepts; `ask` is sent again while none
        comes."""
        deadline = time.monotonic() + seconds * TIME_FACTOR
        while time.monotonic() < deadline:
            if ask:
                self.send(*ask)
            try:
                message = osc_read(self.socket.recv(65536))
            except socket.timeout:
                continue
            if wanted(*message):
                return message
        return None

    def close(self):
        self.socket.close()


def in_avahi_namespace():
    """Re-runs this check inside a network namespace of its own with a private Avahi daemon; answers false
    where it runs there already, exits 77 (skipped) where the machine gives no namespaces."""
    if os.environ.get("SELKIRT_AVAHI_NAMESPACE") == "1":
        return False
    if subprocess.run(["unshare", "--net", "--mount", "true"], capture_output=True).returncode != 0:
        print("acceptance: skipped: this machine gives no network namespaces for a private Avahi daemon")
        sys.exit(77)
    script = Path(__file__).resolve().parents[2] / "scripts" / "with-avahi"
    sys.exit(subprocess.run(["bash", str(script), sys.executable, os.path.abspath(__file__), *sys.argv[1:]],
                            preexec_fn=ends_with_this_process()).returncode)


def check_osc_plays(app):
    """With the OSC remote on, a client advertised on the local network gets an answer to its ping, starts
    the first pad with an OSC command (it plays at once, on its grid) and hears its play state."""
    if in_avahi_namespace():
        return
    rig = Rig(app)
    client = None
    try:
        rig.start_with_pads({"oscRemoteEnabled": "1"})
        client = OscClient(rig)
        pong = client.receive(lambda address, arguments: address == "/pong", 30.0, ("/ping", "acceptance"))
        expect(pong == ("/pong", ["acceptance"]), "no /pong came back for /ping: %s\n%s"
               % (pong, rig.app_output()[-3000:]))
        client.send("/neededCommands", OSC_FIRST_PAD[1:])
        recorder, path = rig.record(FIRST_PAD_RECORDING)
        client.send(OSC_FIRST_PAD, 1)
        sent = time.monotonic()
        playing = client.receive(lambda address, arguments: address == OSC_FIRST_PAD and arguments == [1], 10.0)
        expect(playing, "the client was not told the first pad plays")
        expect_first_pad_played(rig, recorder, path, sent, "the OSC command for the first pad")
        rig.quit()
    finally:
        if client:
            client.close()
        rig.close()


# The keyboard documents the program binds (their files in the source tree), the layout each is written for,
# and the language that makes the program bind it when nothing is stored yet.
KEYBOARD_DOCUMENTS = Path(__file__).resolve().parents[2] / "mapping" / "controllers" / "resources"
KEYBOARD_LAYOUTS = {"Mac QWERTY": ("us", "en"), "Mac AZERTY": ("fr", "fr")}
# The X key names of a document's key texts that are not their own.
KEY_NAMES = {"spacebar": "space", "=": "equal", ",": "comma", "&": "ampersand", "é": "eacute", '"': "quotedbl",
             "'": "apostrophe", "(": "parenleft", "-": "minus", "è": "egrave", "_": "underscore",
             "ç": "ccedilla", "à": "agrave", "§": "section"}
# Keys a document keeps that the keyboards of its layout have only shifted or not at all (the second key
# of the same control is pressed instead).
UNTYPED_KEYS = {"§"}


def keyboard_mappings(document):
    """The (key text, control) pairs of a delivered keyboard document, in its order."""
    root = ElementTree.parse(KEYBOARD_DOCUMENTS / (document + ".mappings")).getroot()
    return [(m.find("keyboard").get("keys"), m.get("control")) for m in root.iter("mapping")
            if m.find("keyboard") is not None]


class Keyboard:
    """Presses keys on the display through XTest as a keyboard of the display's layout does: each key by
    the key code that carries it unshifted, the modifiers by their own keys. (xdotool picks any key code
    that carries a character, a shifted one too, and then holds shift.)"""

    MODIFIERS = {"command": "Control_L", "ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L", "option": "Alt_L"}

    def __init__(self, rig):
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = x11.XOpenDisplay(rig.env["DISPLAY"].encode())
        expect(self.display, "the display %s could not be opened" % rig.env["DISPLAY"])

    def code(self, name):
        """The key code carrying the X key name unshifted, or None where the layout has no such key."""
        symbol = self.x11.XStringToKeysym(name.encode())
        code = self.x11.XKeysymToKeycode(self.display, symbol) if symbol else 0
        return code if code and self.x11.XkbKeycodeToKeysym(self.display, code, 0, 0) == symbol else None

    def press(self, text):
        """Presses and releases a document's key text ("command + 1": ctrl held around 1); answers false
        where the layout has no key carrying it unshifted."""
        *modifiers, key = text.split(" + ")
        codes = [self.code(self.MODIFIERS[m]) for m in modifiers] + [self.code(KEY_NAMES.get(key, key))]
        if None in codes:
            return False
        for code in codes:
            self.xtest.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtest.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)
        return True

    def close(self):
        self.x11.XCloseDisplay(self.display)


def check_delivered_keyboard_layouts(app, document):
    """Started for the language its layout is written for, with the display's keyboard set to that layout,
    the program binds the delivered keyboard document, and each of its keys acts on the control it names:
    every pad key starts its pad, every column key mutes its column, the space bar stops the clock the pads
    started, the view key steps the grid's view and the preferences key opens the preferences and, pressed
    again in them, closes them. What each control does is read from the OSC remote, which reports the
    control's state."""
    if in_avahi_namespace():
        return
    layout, language = KEYBOARD_LAYOUTS[document]
    rig = Rig(app)
    client = keyboard = None
    try:
        # The display resets its keyboard when its last client leaves: the keyboard's connection is made
        # first, and its key codes are looked up only after the layout is set.
        keyboard = Keyboard(rig)
        if subprocess.run(["setxkbmap", layout], env=rig.env, capture_output=True).returncode:
            print("acceptance: skipped: setxkbmap cannot set the display's keyboard to %s" % layout)
            sys.exit(77)
        rig.env.update(LANGUAGE=language, LC_ALL="C.UTF-8", LANG="C.UTF-8")
        window = rig.start_with_pads({"oscRemoteEnabled": "1"})
        client = OscClient(rig)
        pong = client.receive(lambda address, arguments: address == "/pong", 30.0, ("/ping", "acceptance"))
        expect(pong, "no /pong came back for /ping\n" + rig.app_output()[-3000:])

        states = {}

        def heard(wanted, seconds):
            """Keeps every reported state until one makes `wanted` true."""
            return client.receive(lambda address, arguments: bool(arguments) and
                                  states.__setitem__(address[1:], arguments[0]) is None and wanted(), seconds)

        def reported(names):
            """Asks for every state (again while some are missing) until each named one is reported."""
            client.send("/neededCommands", ",".join(names))
            return any(client.send("/commandStatus", "") or heard(lambda: all(n in states for n in names), 5.0)
                       for _ in range(6))

        # The documents name pads and columns of grids up to ten columns wide: a key of a column or row the
        # pack's grid lacks names a control the session does not have.
        size = ["fam(Session)[0x1].ColumnCount", "fam(Session)[0x1].RowCount"]
        expect(reported(size), "the program reports no grid size")
        columns, rows = (states[c] for c in size)

        def in_grid(control):
            place = re.fullmatch(r"fam\((?:PadColumn(\d+)\)\[0x(\w+)\]|Column\)\[0x(\w+)\])\..*", control)
            if not place:
                return True
            column = int(place.group(1)) if place.group(1) else int(place.group(3), 16)
            return column <= columns and (not place.group(2) or int(place.group(2), 16) <= rows)

        mappings = [(key, control) for key, control in keyboard_mappings(document)
                    if key not in UNTYPED_KEYS and in_grid(control)]
        controls = sorted({control for _, control in mappings})
        # The preferences control reports no state: its window is watched on the display, last. A pad
        # starts only with a sound in it: its media's name is asked too.
        shown = [c for c in controls if not c.endswith(".ShowPrefs")]
        media = {c: c.replace(".State", ".MediaName") for c in shown if c.endswith(".State")}
        expect(reported(shown + list(media.values())), "the program reports no state of %s named by %s"
               % (", ".join(c for c in shown if c not in states), document))
        empty = {pad for pad, name in media.items() if not states[name]}
        mappings = [(key, control) for key, control in mappings if control not in empty]

        def press(key):
            rig.tool("xdotool", "windowfocus", "--sync", window)
            expect(keyboard.press(key), "%s: the key \"%s\" is not on a %s keyboard" % (document, key, layout))

        print("acceptance: %d of %s's keys name controls of the pack's %d x %d grid with a sound"
              % (len(mappings), document, columns, rows))
        # The pads first (they start the clock), then the mutes, the clock, the view and the preferences.
        order = sorted(mappings, key=lambda m: [kind in m[1] for kind in ("ShowPrefs", "GridView", "StartStop",
                                                                           "ColumnMute")])
        for key, control in order:
            if control.endswith(".ShowPrefs"):
                expect(not rig.other_window(window), "a window is open before the preferences key")
                press(key)
                expect(wait_until(lambda: rig.other_window(window), 10.0, 0.1),
                       "%s: the key \"%s\" did not open the preferences" % (document, key))

                # The preferences take the keyboard focus: the same key, pressed there, closes them again. The
                # native window they are first seen in may be replaced by another as they open (on a busy
                # machine the first is seen before it goes): the focus is awaited on the one shown then.
                def preferences_focused():
                    focus = rig.tool("xdotool", "getwindowfocus", check=False).strip()
                    return focus == rig.other_window(window)

                expect(wait_until(preferences_focused, 10.0, 0.1),
                       "%s: the preferences did not take the keyboard focus" % document)
                expect(keyboard.press(key), "%s: the key \"%s\" is not on a %s keyboard" % (document, key, layout))
                expect(wait_until(lambda: not rig.other_window(window), 10.0, 0.1),
                       "%s: the key \"%s\" pressed in the preferences did not close them" % (document, key))
                continue
            was = states[control]
            press(key)
            if not heard(lambda: states[control] != was, 10.0):
                focus = rig.tool("xdotool", "getwindowfocus", check=False).strip()
                expect(False, "%s: the key \"%s\" left %s at %s (the keyboard focus on %s, the main window %s)\n"
                       "the JACK server's last lines:\n%s\n%s" % (document, key, control, was, focus, window,
                                                                rig.server_log_tail(), rig.app_output()[-2000:]))
        rig.quit()
    finally:
        if client:
            client.close()
        if keyboard:
            keyboard.close()
        rig.close()


# In the main window: the menu bar's "File"; in the import chooser (600 x 500): its first row of files.
FILE_MENU = (121, 11)
CHOOSER_FIRST_ROW = (105, 87)


def import_first_file(rig, window):
    """Imports the home folder's first file through File > Import: its chooser opens in the home folder,
    where a double click on the first row chooses it."""
    rig.click_at(window, FILE_MENU)
    expect(wait_until(lambda: rig.other_window(window, "menu"), 10.0, 0.1), "the File menu did not open")
    rig.tool("xdotool", "key", "Down", "Return")
    chooser = wait_until(lambda: rig.other_window(window, "Import Pack/Sample"), 10.0, 0.1)
    expect(chooser, "File > Import showed no chooser\n" + rig.app_output()[-3000:])
    rig.double_click_at(chooser, CHOOSER_FIRST_ROW)
    expect(wait_until(lambda: rig.other_window(window, "Import Pack/Sample") is None, 10.0, 0.1),
           "the chooser stayed open after the double click on the first file")


def check_import_through_the_chooser(app):
    """File > Import opens the chooser in the home folder; the sound chosen there is imported into the
    library as the user's and listed in the library pane at once."""
    rig = Rig(app, jack=False)
    try:
        # Named to come first in the home folder's list.
        sound = rig.home / "A tone to import.wav"
        with wave.open(str(sound), "wb") as out:
            out.setnchannels(2)
            out.setsampwidth(2)
            out.setframerate(48000)
            out.writeframes(b"".join(struct.pack("<hh", v, v)
                                     for v in (int(8000 * math.sin(i / 10.0)) for i in range(96000))))
        window = rig.start_with_pads()
        expect(wait_until(lambda: library_rows(rig, window) == [5, 4], 15.0, 0.3),
               "the library pane does not list the pack's 5 type rows and 4 tracks before the import")

        import_first_file(rig, window)
        expect(wait_until(lambda: library_rows(rig, window) == [5, 5], 15.0, 0.3),
               "the imported sound is not listed in the library pane: %s\n%s"
               % (library_rows(rig, window), rig.app_output()[-3000:]))
        rig.quit()

        connection = sqlite3.connect("file:%s?mode=ro" % (rig.home / LIBRARY), uri=True)
        try:
            rows = connection.execute("SELECT name, isUser FROM sampleTracks WHERE filePath = ?",
                                      (str(sound),)).fetchall()
        finally:
            connection.close()
        expect(rows == [("A tone to import", 1)], "the library holds %s for the imported sound" % rows)
    finally:
        rig.close()


def write_tone_pack(archive, frequency):
    """A pack archive as the library exports one: the pack "Tones" at 100 BPM, whose first pad loops two
    seconds of a tone of the frequency."""
    tone = archive.with_suffix(".wav")
    with wave.open(str(tone), "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<hh", v, v) for v in (
            int(6000 * math.sin(2 * math.pi * frequency * i / RATE)) for i in range(2 * RATE))))
    with zipfile.ZipFile(str(archive), "w") as packed:
        packed.writestr("Tones/Tones.json", json.dumps({
            "name": "Tones", "author": "Acceptance", "productId": "com.example.tones", "user": "0", "bpm": 100,
            "version": "1", "sessions": ["4x4.json"]}))
        packed.writestr("Tones/4x4.json", json.dumps({
            "column_number": 4, "row_number": 4, "tracks": [{"col": 0, "colorId": 5}],
            "grids": [{"grid_type": 0, "pads": [{"col": 0, "line": 0, "sampleName": "tone.wav", "playMode": 0}]}]}))
        packed.write(str(tone), "Tones/samples/tone.wav")
        packed.writestr("Tones/samples/tone.json", json.dumps({"name": "tone.wav", "bpm": 120, "beats": 4}))
    tone.unlink()


def crossings_a_second(samples):
    """How often a steady sound crosses zero upwards in a second: its frequency."""
    rising = sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b)
    return rising * RATE / max(1, len(samples))


def open_pack_row(rig, window, row, number):
    """Double-clicks the packs list's row and waits until the session says it loaded that pack, and for its
    pads."""
    centre = ((PACK_ROWS[row][0] + PACK_ROWS[row][2]) // 2, (PACK_ROWS[row][1] + PACK_ROWS[row][3]) // 2)
    said = "Session: pack %d loaded" % number
    before = rig.app_output().count(said)
    rig.double_click_at(window, centre)
    expect(wait_until(lambda: rig.app_output().count(said) > before, 10.0, 0.1),
           "the double-click on pack row %d opened nothing\n%s" % (row + 1, rig.app_output()[-3000:]))
    rig.wait_for_pads(window)


def expect_default_pack_plays_again(rig, window):
    """Opens the packs list's first row, the default pack, and hears its first pad play its clicks (from the
    next bar line, up to a 2 s bar later: 4 of them take 2 s more)."""
    open_pack_row(rig, window, 0, 1)
    recorder, path = rig.record(5)
    rig.click_pad(window, 0)
    clicks = clicks_in(rig.recorded(recorder, path))
    expect(len(clicks) >= 4, "the default pack's first pad played %d clicks" % len(clicks))


def check_pack_opened_from_the_list(app):
    """A pack archive imported through File > Import is listed under the library pane's packs; a
    double-click there opens it, whose first pad then plays its own sound, and one on the first pack goes
    back to the default pack's clicks."""
    rig = Rig(app)
    try:
        write_tone_pack(rig.home / "A tones pack.zip", 330.0)
        window = rig.start_with_pads()

        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS)[0], 15.0, 0.3),
               "the packs list does not show the default pack")
        import_first_file(rig, window)
        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS)[1], 20.0, 0.3),
               "the imported pack is not listed under the packs\n" + rig.app_output()[-3000:])

        open_pack_row(rig, window, 1, 2)
        recorder, path = rig.record(3)
        rig.click_pad(window, 0)
        samples = rig.recorded(recorder, path)
        sounding = [v for v in samples if abs(v) > HEARD]
        expect(len(sounding) > RATE, "the imported pack's first pad played %d frames" % len(sounding))
        heard = crossings_a_second(samples[-RATE:])
        expect(abs(heard - 330.0) < 5.0, "the imported pack's first pad played %.0f Hz, not its 330 Hz tone" % heard)

        # The first pack again: the pack's switch stops the tone, and the first pad is the clicks' again.
        expect_default_pack_plays_again(rig, window)
        rig.quit()
    finally:
        rig.close()


# The open pack's bar above the library: its export and new-pack buttons, and under them its duplicate and
# delete buttons.
EXPORT_PACK_BUTTON = (1196, 108)
NEW_PACK_BUTTON = (1251, 108)
DUPLICATE_PACK_BUTTON = (1148, 130)
DELETE_PACK_BUTTON = (1251, 130)
# The new-pack dialog's Ok button, from the dialog's bottom-right corner.
NEW_PACK_OK_FROM_BOTTOM_RIGHT = (267, 42)


def check_pack_bar(app):
    """The bar above the library exports the open pack as an archive where its chooser says (the home folder,
    under the pack's name), and makes a new pack of the grid its dialog gives, which opens empty and is
    listed with the packs."""
    rig = Rig(app, jack=False)
    try:
        window = rig.start_with_pads()
        archive = rig.home / "Starter Clicks.tvnv"
        rig.click_at(window, EXPORT_PACK_BUTTON)
        chooser = wait_until(lambda: rig.other_window(window, "Please choose save path"), 10.0, 0.1)
        expect(chooser, "the export button showed no chooser\n" + rig.app_output()[-3000:])
        rig.tool("xdotool", "key", "--window", chooser, "Return")
        expect(wait_until(archive.is_file, 20.0, 0.1), "the export wrote no %s\n%s" % (archive.name,
                                                                                      rig.app_output()[-3000:]))
        with zipfile.ZipFile(str(archive)) as packed:
            names = packed.namelist()
        expect(any(name.endswith("click-quarters.wav") for name in names),
               "the archive does not hold the pack's sounds: %s" % names)

        rig.click_at(window, NEW_PACK_BUTTON)
        dialog = wait_until(lambda: rig.other_window(window, "New Pack"), 10.0, 0.1)
        expect(dialog, "the new-pack button showed no dialog\n" + rig.app_output()[-3000:])
        geometry = rig.window_geometry(dialog)
        rig.click_at(dialog, (geometry["WIDTH"] - NEW_PACK_OK_FROM_BOTTOM_RIGHT[0],
                              geometry["HEIGHT"] - NEW_PACK_OK_FROM_BOTTOM_RIGHT[1]))
        expect(wait_until(lambda: "Session: pack 2 loaded" in rig.app_output(), 10.0, 0.1),
               "the new pack was not opened\n" + rig.app_output()[-3000:])

        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS) == [True, True], 10.0, 0.3),
               "the packs list does not show the new pack beside the first: %s" % rows_drawn(rig, window, PACK_ROWS))
        rig.quit()
    finally:
        rig.close()


def answer_first(rig, window, question):
    """Gives the box with the title its first answer (Return), and waits until it is gone. A box's window may
    be made again as it is shown, so the key goes to the one there until the box is answered."""
    def answered():
        asked = rig.other_window(window, question)
        if asked:
            rig.tool("xdotool", "key", "--window", asked, "Return", check=False)
        return not asked

    expect(wait_until(answered, 10.0, 0.5), "\"%s\" stayed open" % question)


def check_pack_duplicated_and_deleted(app):
    """The open pack's tools duplicate it, as a pack listed and opened like any other; the copy's deletion,
    once its two questions are answered, takes it from the list and leaves the first pack playing its
    tracks."""
    rig = Rig(app)
    try:
        window = rig.start_with_pads()
        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS) == [True, False], 15.0, 0.3),
               "the packs list does not show the default pack alone")
        rig.click_at(window, DUPLICATE_PACK_BUTTON)
        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS) == [True, True], 10.0, 0.3),
               "the duplicate button listed no copy\n" + rig.app_output()[-3000:])
        open_pack_row(rig, window, 1, 2)

        rig.click_at(window, DELETE_PACK_BUTTON)
        for question in ("Delete pack", "Delete tracks"):
            expect(wait_until(lambda: rig.other_window(window, question), 10.0, 0.1),
                   "the delete button asked no \"%s\"\n%s" % (question, rig.app_output()[-3000:]))
            # The first answer: delete it, and its tracks from the library only.
            answer_first(rig, window, question)
        expect(wait_until(lambda: rows_drawn(rig, window, PACK_ROWS) == [True, False], 10.0, 0.3),
               "the deleted copy is still listed\n" + rig.app_output()[-3000:])

        expect_default_pack_plays_again(rig, window)
        rig.quit()
    finally:
        rig.close()


def check_second_start(app):
    """A second start hands the archive it was given to the running application, which asks about it,
    and ends at once with 0; the first one keeps running."""
    rig = Rig(app, jack=False)
    try:
        rig.write_settings(quiet_settings())
        rig.start_app()
        expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())
        archive = rig.home / "a pack with blanks.zip"
        archive.write_bytes(b"PK\x05\x06" + bytes(18))

        started = time.monotonic()
        # Named relative to the second start's own working folder, which the first one does not share.
        second = subprocess.run([os.path.abspath(app), archive.name], env=rig.env, cwd=rig.home,
                                capture_output=True, text=True, timeout=30 * TIME_FACTOR)
        took = time.monotonic() - started
        expect(second.returncode == 0, "the second start ended with %d\n%s%s"
               % (second.returncode, second.stdout, second.stderr))
        expect(took < 5.0 * TIME_FACTOR, "the second start took %.1f s to end" % took)

        def question():
            found = rig.tool("xdotool", "search", "--onlyvisible", "--name", "Import", check=False).split()
            return found[0] if found else None

        asked = wait_until(question, 10.0, 0.1)
        expect(asked, "the running application did not ask about the archive\n" + rig.app_output()[-3000:])
        rig.tool("xdotool", "key", "--window", asked, "Escape", check=False)
        expect(rig.app_process.poll() is None, "the first application ended")
        rig.quit()
    finally:
        rig.close()


# The ways a check's python may end (see check_rig_ends).
RIG_ENDS = {
    "returns": "the check returns without closing its rig",
    "raises": "an exception ends the check before it closes its rig",
    "sigterm": "SIGTERM ends the check's python",
    "sigkill": "SIGKILL ends the check's python alone",
    "starter": "what started the check's python ends (as with-avahi's shell does)",
}


def process_start(pid):
    """When a running process began (in clock ticks since boot), which tells it from a later one given the
    same pid; None once it has ended (a zombie has)."""
    try:
        stat = Path("/proc/%d/stat" % pid).read_text()
    except OSError:
        return None
    fields = stat[stat.rindex(")") + 2:].split()
    return None if fields[0] in "ZX" else int(fields[19])


def rig_child(app, way):
    """A check's python that ends the given way (one of RIG_ENDS) once its rig runs the application: says on
    one line its own pid, what the rig started (the pid and start of each process) and its home folder, then
    ends as asked; the signals come from check_rig_ends."""
    rig = Rig(app)
    rig.write_settings(quiet_settings())
    rig.start_app()
    expect(rig.main_window(10.0), "no main window appeared within 10 s\n" + rig.app_output())
    started = [[p.pid, process_start(p.pid), " ".join(p.args)] for p in rig.processes]
    print(json.dumps({"home": str(rig.home), "python": [os.getpid(), process_start(os.getpid())],
                      "processes": started}), flush=True)
    if way == "raises":
        raise RuntimeError("raised on purpose: the rig must still end what it started")
    if way != "returns":
        wait_until(lambda: False, 60.0, 0.1)


def check_rig_ends(app):
    """However a check's python ends (RIG_ENDS), the display, the JACK server and the application its rig
    started end with it, within the time the rig gives each to end; the python ends too, and the rig's home
    folder goes, unless the python was killed outright."""
    failures = []
    for way, what in RIG_ENDS.items():
        command = [sys.executable, os.path.abspath(__file__), app, "--rig-child", way]
        if way == "starter":
            # A shell that waits for the python, as with-avahi's does, and is killed meanwhile.
            command = ["bash", "-c", '"$@"; exit $?', "bash", *command]
        said = tempfile.TemporaryFile("w+")
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=said, text=True)
        started, home, python = [], None, None
        try:
            line = child.stdout.readline()
            said.seek(0)
            expect(line, "%s: the rig did not start the application:\n%s" % (what, said.read()[-3000:]))
            report = json.loads(line)
            started, home, python = report["processes"], Path(report["home"]), report["python"]
            if way == "sigterm":
                child.terminate()
            elif way in ("sigkill", "starter"):
                child.kill()
            child.wait(30 * TIME_FACTOR)

            def left():
                running = [name for pid, began, name in [python + ["the python"]] + started
                           if process_start(pid) == began]
                return running + ([str(home)] if way != "sigkill" and home.exists() else [])

            # The application ends within 5 s of SIGTERM (see check_quit); the servers at once.
            if not wait_until(lambda: not left(), 10.0):
                failures.append("%s: left after it: %s" % (what, "; ".join(left())))
        finally:
            # What a failure leaves is ended here: the python (which may outlive its starter), then its rig's.
            for pid, began in ([python] if python else []) + [p[:2] for p in started]:
                if process_start(pid) == began:
                    os.kill(pid, signal.SIGKILL)
            if home:
                shutil.rmtree(home, ignore_errors=True)
            if child.poll() is None:
                child.kill()
                child.wait()
            child.stdout.close()
            said.close()
    expect(not failures, "\n".join(failures))


CHECKS = {
    "AClickOnTheFirstPadPlaysTheDefaultPackThroughJack": check_mouse_plays,
    "ASecondPadClickedMidBarStartsOnTheNextBarLineOnTheSameGrid": check_second_pad_on_the_bar,
    "TheFirstPadsKeyStartsItAndStopsItOnTheBarLine": check_keyboard_plays,
    "ADragOfTheMasterFaderIsHeardAtTheLevelItSets": check_master_fader,
    "TheMetersShowThePlayingPadsLevelAndClearWhenItStops": check_meters,
    "TheAboutBoxIsSizedForItsTextsAndSwitch": check_about_box,
    "AnOscClientOnTheLocalNetworkIsAnsweredAndStartsTheFirstPad": check_osc_plays,
    "TheRecordButtonRecordsTheSoundAndThePictureForAsLongAsItIsOn": check_recording,
    "ATakeDoubleClickedInTheRecordingsOpensItsDetailsWhereItPlaysAndAQuitThereEndsCleanly": check_take_details,
    "ATakesCrossAsksAndTheFirstAnswerDeletesItAndItsFile": check_take_deleted,
    "TheColumnPanesFilterDraggedToItsLeftTakesTheFirstPadsClicksDown": check_column_filter,
    "ARecordingsFolderThatCannotBeMadeIsSaidAtTheRecordButtonAndNothingIsWritten": check_recording_nowhere,
    "TheAutopilotButtonPlaysThePadsByItselfAndTheMetronomeButtonBeepsOnTheBeats": check_autopilot_and_metronome,
    "ATakeThatCannotBeJoinedKeepsBothFilesAndSaysSoInABoxOnTheScreen": check_unjoined_take,
    "APackSoundDeletedBetweenRunsIsNamedAndTheOtherPadsPlay": check_deleted_media,
    "AScriptsDialogOpenWhenTheWindowManagerClosesTheWindowEndsItWithItsSettingsSaved": check_script_dialog_at_close,
    "ADisplayThatGoesAwayEndsItCleanlyWithItsSettingsSaved": check_display_goes_away,
    "TheMainWindowShowsTheBuiltInSkin": check_window,
    "TheLibraryPaneListsTheDefaultPackAtTheFirstAndTheNextStart": check_library_pane,
    "TheJackClientIsNamedAfterTheProductAndConnectsAtStart": check_jack,
    "SigtermEndsItWithinFiveSecondsAndTheSettingsAreThereOnTheNextStart": check_quit,
    "ACorruptSettingsFileAndNoJackServerStillStartIt": check_bad_start,
    "AJackServerThatGoesAwayLeavesItRunningAndSayingSo": check_jack_goes_away,
    "ASecondStartHandsItsArchiveToTheRunningOneAndEnds": check_second_start,
    "EachKeyOfTheMacQwertyLayoutActsOnItsControlOnAUsKeyboard":
        lambda app: check_delivered_keyboard_layouts(app, "Mac QWERTY"),
    "EachKeyOfTheMacAzertyLayoutActsOnItsControlOnAFrenchKeyboard":
        lambda app: check_delivered_keyboard_layouts(app, "Mac AZERTY"),
    "FileImportThroughTheChooserListsTheChosenSoundInTheLibrary": check_import_through_the_chooser,
    "APackImportedThroughTheChooserIsListedUnderThePacksAndADoubleClickThereOpensIt": check_pack_opened_from_the_list,
    "TheOpenPacksBarExportsItAsAnArchiveAndMakesANewPackThatOpens": check_pack_bar,
    "TheOpenPacksToolsDuplicateItAndDeleteTheCopyAfterAskingAndTheFirstPackStillPlays": check_pack_duplicated_and_deleted,
    "TheRigEndsWhatItStartedHoweverItsCheckEnds": check_rig_ends,
}

if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[2] == "--rig-child":
        rig_child(sys.argv[1], sys.argv[3])
        sys.exit(0)
    if len(sys.argv) != 3 or sys.argv[2] not in CHECKS:
        sys.exit("usage: acceptance.py APP CHECK\nchecks: " + ", ".join(CHECKS))
    # The build says why a check cannot hold in it (see tests/CMakeLists.txt): it is skipped, saying so.
    if os.environ.get("SELKIRT_ACCEPTANCE_SKIP"):
        print("acceptance: %s skipped: %s" % (sys.argv[2], os.environ["SELKIRT_ACCEPTANCE_SKIP"]))
        sys.exit(77)
    for attempt in range(1, 4):
        try:
            CHECKS[sys.argv[2]](sys.argv[1])
            break
        except CheckFailed as failure:
            print("acceptance: " + str(failure), file=sys.stderr)
            sys.exit(1)
        except RecordingLost as lost:
            print("acceptance: the recorder lost frames (%s); checking again" % lost, file=sys.stderr)
    else:
        print("acceptance: the recorder lost frames in every attempt: the machine is too busy to judge",
              file=sys.stderr)
        sys.exit(1)
    print("acceptance: %s passed" % sys.argv[2])
