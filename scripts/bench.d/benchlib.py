"""Shared by the bench sections: a private Xvfb and a run of the game that
reports its first frame, mean frame time, CPU and peak memory."""
import os
import signal
import subprocess
import sys
import time


def start_xvfb(size="1920x1080x24"):
    """Starts Xvfb on a free display; returns (process, ":N").

    With -noreset the server stays as a desktop's does between programs: by
    default an X server regenerates itself whenever its last client leaves,
    and a program started right after waits 35 to 45 ms for that in its
    first connection, which would be counted as the game's (and the peer's)
    start."""
    r, w = os.pipe()
    p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size, "-nolisten", "tcp", "-noreset"],
                         pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(r, 1)
        if not c:
            break
        number += c
    os.close(r)
    if not number.strip():
        sys.exit("bench: Xvfb did not start")
    return p, ":" + number.decode().strip()


def stop_xvfb(p):
    p.send_signal(signal.SIGTERM)
    p.wait()


def software_gl_env(display, **extra):
    return dict(os.environ, DISPLAY=display, FLETCHER_VSYNC="0", FLETCHER_FRAME_STATS="1", LIBGL_ALWAYS_SOFTWARE="1",
                GALLIUM_DRIVER="llvmpipe", SDL_AUDIODRIVER="dummy", LANG="C.UTF-8", **extra)


def run(argv, env, frames):
    """Runs a process to its end. Returns wall seconds from start to exit,
    the times after start of the splash and of the first frame (ms, when it
    reports them), its mean
    frame time (ms), CPU ms per frame and peak RSS (MiB)."""
    t0 = time.time_ns()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = p.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    wall = (time.time_ns() - t0) / 1e9
    if status != 0:
        sys.exit(f"bench: {' '.join(argv)} failed:\n{err[-2000:]}")
    stats = {}
    renderer = "?"
    for line in err.splitlines():
        if line.startswith("frame-stats "):
            f = line.split()
            stats = dict(zip(f[1::2], f[2::2]))
        elif line.startswith("gl-renderer "):
            renderer = line[len("gl-renderer "):]
    first = (int(stats["first-frame-unix-ns"]) - t0) / 1e6 if "first-frame-unix-ns" in stats else None
    splash = (int(stats["splash-unix-ns"]) - t0) / 1e6 if int(stats.get("splash-unix-ns", 0)) > 0 else None
    return {
        "wall_s": wall,
        "first_ms": first,
        "splash_ms": splash,
        "frame_ms": float(stats["mean-ms"]) if "mean-ms" in stats else None,
        "p95_ms": float(stats["p95-ms"]) if "p95-ms" in stats else None,
        "over_budget": float(stats["over-budget"]) if "over-budget" in stats else None,
        "scale_since": int(stats["scale-since-frame"]) if "scale-since-frame" in stats else None,
        "over_budget_since": float(stats["over-budget-since"]) if "over-budget-since" in stats else None,
        "cpu_ms": (usage.ru_utime + usage.ru_stime) * 1000 / max(1, frames),
        "rss_mib": usage.ru_maxrss / 1024,
        "meshes": stats.get("meshes", "?"),
        "scale": stats.get("render-scale"),
        "renderer": renderer,
    }


def google_bench():
    """Headless frame (us) and engine/raw physics ratio from fletcher_bench's
    results, when the bench script handed them over."""
    import json
    path = os.environ.get("FLETCHER_BENCH_JSON")
    frame = ratio = None
    if path and os.path.exists(path):
        for b in json.load(open(path))["benchmarks"]:
            name = b["name"].split("/")[0]  # without settings such as /min_time
            if name == "BM_InGameFrameArrowInFlight":
                frame = b["real_time"] * {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
            elif name == "BM_PhysicsPlayWorldEngineOverRaw" and "ratio" in b:
                # The counter, not the label's rounded figure: 1.101 shows as
                # "1.10" and must still miss an aim of 1.1.
                ratio = float(b["ratio"])
    return frame, ratio


def median(xs):
    xs = sorted(xs)
    n = len(xs)
    return xs[n // 2] if n % 2 else (xs[n // 2 - 1] + xs[n // 2]) / 2


def verdict(value, aim):
    return "met" if value is not None and value <= aim else "missed"
