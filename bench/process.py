#!/usr/bin/env python3
"""Whole-process figures of the game, each with its goal and its ratio to the goal.

    bench/process.py [GAME] [--before OLD_GAME] [--runs 10] [--idle 5] [--shots DIR]

GAME defaults to build/release/velm_escape; the benchmarks are read from velmora_bench beside it.
With --before, a second build is measured in the same run, turn about with the first, and put in a
column of its own. Builds nothing. Under an X server of its own (xvfb-run) the script taps its way into
level 1 as a player would; without xvfb-run only the headless figures are measured.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

WIDTH, HEIGHT = 1136, 720
PLAY = (567, 465)      # the cover's Play button
LEVEL_1 = (234, 365)   # level 1 on the level select
DIALOG = (730, 530)    # the companion's dialog box in a room
XK_ESCAPE = 0xFF1B     # the Back key on the desktop
PROBE = "VELM_ESCAPE_PROBE"
MIB = 1024 * 1024


# ---- the game as a process -------------------------------------------------------------------------

class Build:
    def __init__(self, label, exe):
        self.label = label
        self.exe = os.path.abspath(exe)
        self.dir = os.path.dirname(self.exe)
        with open(self.exe, "rb") as f:
            self.has_probe = PROBE.encode() in f.read()
        # Its own save store, made by a first run, so every counted start finds a store as a player's does.
        self.home = tempfile.mkdtemp(prefix="velm-process-")
        self.bench = os.path.join(self.dir, "velmora_bench")

    def env(self, driver, probe=None, data="data"):
        e = dict(os.environ)
        e["XDG_DATA_HOME"] = os.path.join(self.home, data)
        e["HOME"] = self.home
        e["SDL_AUDIODRIVER"] = "dummy"
        e["SDL_VIDEODRIVER"] = driver
        e.pop(PROBE, None)
        if probe:
            e[PROBE] = probe
        return e

    def spawn(self, driver, probe=None, data="data"):
        return subprocess.Popen([self.exe], env=self.env(driver, probe, data), cwd=self.dir,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def cold_start_ms(build, driver):
    """Exec to the first frame drawn with the cover, as the game's own steady clock tells it."""
    t0 = time.monotonic_ns()
    proc = build.spawn(driver, "cover")
    try:
        out, _ = proc.communicate(timeout=20)
    except subprocess.TimeoutExpired:
        stop(proc)
        return None
    for line in out.splitlines():
        if line.startswith("first cover frame at "):
            return (int(line.split()[4]) - t0) / 1e6
    return None


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def idle_share(pid, seconds):
    """CPU time of the whole process over `seconds` of wall time, as a share of one core."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


# ---- X: taps and screenshots ---------------------------------------------------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class X:
    """The player's mouse (XTest) and eyes (XGetImage) on the X screen the game's window fills."""

    def __init__(self):
        self.ok = False
        try:
            self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
            self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        except OSError:
            return
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.dpy = self.x11.XOpenDisplay(None)
        self.ok = bool(self.dpy)

    def tap(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.08)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XFlush(self.dpy)

    def key(self, keysym):
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.05)
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def shot(self, path):
        img = self.x11.XGetImage(self.dpy, self.x11.XDefaultRootWindow(self.dpy), 0, 0, WIDTH, HEIGHT,
                                 0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not img or img.contents.bits_per_pixel != 32:
            return
        im = img.contents
        raw = bytearray()
        for y in range(im.height):
            row = ctypes.string_at(ctypes.addressof(im.data.contents) + y * im.bytes_per_line, im.width * 4)
            rgb = bytearray(im.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            raw += b"\0" + rgb
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", im.width, im.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) + chunk(b"IEND", b""))


def empty_window_peak_mib(build):
    proc = build.spawn("x11", "window")
    try:
        time.sleep(2)
        return status_kib(proc.pid, "VmHWM") / 1024
    finally:
        stop(proc)


def play_into_level_1(build, x, idle_seconds, shots, tag):
    """Cover (still), Play, level 1 as it first stands, then after the companion's first line with the
    bag's hint marker up: the idle shares on the three and the peak by the second.
    A store of its own: level 1 is new to it, as on a first game."""
    proc = build.spawn("x11", data=f"first-game-{time.monotonic_ns()}")
    try:
        time.sleep(3)
        if shots:
            x.shot(os.path.join(shots, f"{tag}-cover.png"))
        cover = idle_share(proc.pid, idle_seconds)
        x.tap(*PLAY)
        time.sleep(2)
        x.tap(*LEVEL_1)
        time.sleep(6)
        if shots:
            x.shot(os.path.join(shots, f"{tag}-level1.png"))
        room = idle_share(proc.pid, idle_seconds)
        peak = status_kib(proc.pid, "VmHWM") / 1024
        x.tap(*DIALOG)
        time.sleep(3)
        if shots:
            x.shot(os.path.join(shots, f"{tag}-marker.png"))
        marker = idle_share(proc.pid, idle_seconds)
        return cover, room, peak, marker
    finally:
        stop(proc)


def memory_over_visits(build, x, rounds, shots, tag):
    """Resident memory on the cover after each round of Play, level 1, and the Back key to the cover.
    Nothing is tapped in the room, so no replay is stored and each visit starts the level afresh."""
    proc = build.spawn("x11", data=f"visits-{time.monotonic_ns()}")
    held = []
    try:
        time.sleep(3)
        for r in range(rounds):
            x.tap(*PLAY)
            time.sleep(1.5)
            x.tap(*LEVEL_1)
            time.sleep(3)
            if shots and r == 0:
                x.shot(os.path.join(shots, f"{tag}-visit.png"))
            x.key(XK_ESCAPE)
            time.sleep(2)
            held.append(status_kib(proc.pid, "VmRSS") / 1024)
        if shots:
            x.shot(os.path.join(shots, f"{tag}-after-visits.png"))
        return held
    finally:
        stop(proc)


# ---- the room's package ------------------------------------------------------------------------------

def picture_size(data):
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return w, h
            i += 2 + length
    return 0, 0


def decoded_mib(package):
    total = 0
    with zipfile.ZipFile(package) as z:
        for name in z.namelist():
            w, h = picture_size(z.read(name))
            total += w * h * 4
    return total / MIB


# ---- benchmarks inside a process -----------------------------------------------------------------

def bench_medians(build, pattern, repetitions=5):
    """Median real time (ms) of each benchmark matching `pattern`, by name."""
    if not os.access(build.bench, os.X_OK):
        return {}
    env = build.env("offscreen")
    out = subprocess.run([build.bench, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
                         env=env, cwd=build.dir, capture_output=True, text=True, timeout=600).stdout
    try:
        rows = json.loads(out)["benchmarks"]
    except (ValueError, KeyError):
        return {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    found = {}
    for r in rows:
        if r.get("aggregate_name") == "median" and "error_occurred" not in r:
            name = r["run_name"].split("/iterations:")[0].split("/repeats:")[0]
            found[name] = r["real_time"] * scale[r["time_unit"]]
    return found


# ---- the table ------------------------------------------------------------------------------------

def note(text):
    print(text, file=sys.stderr, flush=True)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("game", nargs="?", default=os.path.join(here, "..", "build", "release", "velm_escape"))
    p.add_argument("--before", help="an older build's game, measured beside GAME")
    p.add_argument("--runs", type=int, default=10, help="counted starts of each build and platform")
    p.add_argument("--idle", type=float, default=5, help="seconds of each idle measurement")
    p.add_argument("--rounds", type=int, default=8, help="rounds into level 1 and back for the memory figure")
    p.add_argument("--shots", help="a folder for screenshots of the cover and level 1, to check the taps")
    args = p.parse_args()

    # An X screen of its own, the window's size, so the window fills it and a tap lands where it is aimed.
    under_xvfb = os.environ.get("VELM_PROCESS_XVFB") == "1"
    if not under_xvfb and shutil.which("xvfb-run"):
        os.environ["VELM_PROCESS_XVFB"] = "1"
        cmd = ["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24", sys.executable] + sys.argv
        os.execvp(cmd[0], cmd)

    builds = [Build("after" if args.before else "game", args.game)]
    if args.before:
        builds.insert(0, Build("before", args.before))
    for b in builds:
        if not os.access(b.exe, os.X_OK):
            sys.exit(f"no game at {b.exe}")
    x = X() if under_xvfb else None
    if x and not x.ok:
        x = None
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    load_before = os.getloadavg()

    rows = []  # (figure, goal text, goal value, {label: value}, unit)
    drivers = ["offscreen"] + (["x11"] if x else [])
    for driver in drivers:
        note(f"starts, {driver}")
        starts = {b.label: [] for b in builds}
        for b in builds:
            if b.has_probe:
                cold_start_ms(b, driver)  # warm-up: the store made, the files cached
        for _ in range(args.runs):
            for b in builds:  # turn about, so a drift of the machine's speed meets both alike
                if b.has_probe:
                    starts[b.label].append(cold_start_ms(b, driver))
        rows.append((f"cold start to the first cover frame, {driver}, median of {args.runs} (ms)", "<= 200", 200,
                     {k: median(v) for k, v in starts.items()}))
        # The quickest start: how far the machine's load moved the median.
        rows.append(("  the quickest of them (ms)", "", None,
                     {k: min([t for t in v if t is not None], default=None) for k, v in starts.items()}))

    if x:
        note("the empty window, then level 1")
        baseline = None
        for b in reversed(builds):  # the newest build's empty window stands for a build without one
            if b.has_probe:
                baseline = empty_window_peak_mib(b)
                break
        pictures = {}
        cover, room, peak, marker, visits = {}, {}, {}, {}, {}
        for b in builds:
            package = os.path.join(b.dir, "Data", "Rooms", "Room1")
            if not os.path.exists(package):
                continue
            pictures[b.label] = decoded_mib(package)
        for b in builds:  # turn about for the idle figures
            if b.label in pictures:
                cover[b.label], room[b.label], peak[b.label], marker[b.label] = play_into_level_1(
                    b, x, args.idle, args.shots, b.label)
        note(f"{args.rounds} rounds into level 1 and back to the cover")
        for b in builds:
            if b.label in pictures:
                visits[b.label] = memory_over_visits(b, x, args.rounds, args.shots, b.label)
        rows.append(("empty window (window, renderer, one frame) peak RSS (MiB)", "baseline", None,
                     {b.label: baseline for b in builds}))
        rows.append(("level 1 peak RSS (MiB)", "", None, peak))
        rows.append(("level 1 decoded pictures, w*h*4 of every picture in its package (MiB)", "", None, pictures))
        if baseline is not None:
            goals = {k: 1.5 * v + 40 for k, v in pictures.items()}
            rows.append(("peak RSS in level 1 minus the empty window (MiB)", "<= 1.5 x pictures + 40", goals,
                         {k: v - baseline for k, v in peak.items()}))
        rows.append((f"idle CPU on the still cover over {args.idle:g} s (% of a core)", "<= 5", 5,
                     {k: v * 100 for k, v in cover.items()}))
        rows.append((f"idle CPU in level 1 as it first stands, the companion's line up, over {args.idle:g} s (% of a core)",
                     "<= 10", 10,
                     {k: v * 100 for k, v in room.items()}))
        rows.append((f"idle CPU in level 1 after the first line, the bag's hint marker up, over {args.idle:g} s (% of a core)",
                     "<= 10", 10,
                     {k: v * 100 for k, v in marker.items()}))
        rows.append((f"resident memory on the cover after the first of {args.rounds} rounds into level 1 and back (MiB)",
                     "", None, {k: v[0] if v else None for k, v in visits.items()}))
        # Over the later half: the driver's and the allocator's caches fill in the first rounds.
        def later_growth(v):
            h = len(v) // 2
            return (v[-1] - v[h]) / (len(v) - 1 - h) if len(v) - 1 > h else None
        rows.append(("  its growth per round over the later half of the rounds (MiB)", "<= 0.2", 0.2,
                     {k: later_growth(v) for k, v in visits.items()}))
        rows.append(("  its whole growth after the first round (MiB)", "", None,
                     {k: v[-1] - v[0] if v else None for k, v in visits.items()}))
        for k, v in visits.items():
            note(f"{k}: resident memory after each round (MiB): " + " ".join(f"{m:.1f}" for m in v))

    note("benchmarks inside a process (a few minutes)")
    benches = {b.label: bench_medians(b, "BM_TapWithItsStoreWrite|BM_StoreRoomReplay500|"
                                         "BM_BuildLevelWithItsPackage|BM_FirstFrameOfLevel|"
                                         "BM_PulsingFrameOfLevel1") for b in builds}

    def pick(name):
        return {k: v.get(name) for k, v in benches.items()}

    def largest(prefix):
        return {k: max([t for n, t in v.items() if n.startswith(prefix)], default=None) for k, v in benches.items()}

    # The process's idle share in level 1 counts the GL driver's rasterising too, on this machine's processors
    # when it has no graphics card; the game's own part of each drawn frame is measured inside the process.
    pulse = pick("BM_PulsingFrameOfLevel1")
    rows.append(("level 1's pulsing frame, the game's own CPU inside the process, at 60 a second (% of a core)",
                 "<= 5", 5, {k: None if v is None else v * 60 / 10 for k, v in pulse.items()}))
    rows.append(("a tap in level 1 with its store write, median (ms)", "<= 1", 1, pick("BM_TapWithItsStoreWrite")))
    rows.append(("the store write of a 500-byte replay alone, median (ms)", "", None, pick("BM_StoreRoomReplay500")))
    rows.append(("room build with its package, the slowest level, median (ms)", "<= 50", 50,
                 largest("BM_BuildLevelWithItsPackage/")))
    rows.append(("first frame of a room with its main view's decoding, the slowest level, median (ms)", "", None,
                 largest("BM_FirstFrameOfLevel/")))
    def order(name):
        base, _, arg = name.partition("/")
        return base, int(arg) if arg.isdigit() else 0

    for name in sorted({n for found in benches.values() for n in found if "/" in n}, key=order):
        rows.append((f"  {name} (ms)", "", None, pick(name)))

    def cell(v):
        return "n/a" if v is None else f"{v:.2f}"

    labels = [b.label for b in builds]
    print(f"load average at the start {load_before[0]:.2f} {load_before[1]:.2f} {load_before[2]:.2f}, "
          f"at the end {' '.join(f'{v:.2f}' for v in os.getloadavg())}; {os.cpu_count()} processors")
    for b in builds:
        print(f"{b.label}: {b.exe}{'' if b.has_probe else ' (no probe: start-up and empty window not measured)'}")
    head = ["figure"] + labels + ["goal"] + [f"ratio {l}" for l in labels]
    print(" | ".join(head))
    print(" | ".join("---" for _ in head))
    for figure, goal_text, goal, values in rows:
        cells = [figure] + [cell(values.get(l)) for l in labels] + [goal_text]
        for l in labels:
            v, g = values.get(l), goal.get(l) if isinstance(goal, dict) else goal
            cells.append("" if goal is None else ("n/a" if v is None or g is None else f"{v / g:.2f}"))
        print(" | ".join(cells))
    for b in builds:
        shutil.rmtree(b.home, ignore_errors=True)


if __name__ == "__main__":
    main()
