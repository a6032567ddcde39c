#!/usr/bin/python3
"""The whole program against a hand-written loop: `zontara -Hidden -AutoStart` running the patch
movie -> threshold -> display at the clip's own 25 frames a second, against an OpenCV loop paced
the same way (decode, threshold and, with a display, convert for it), in whole-process processor
time per frame. Each round runs both, at each frame size; the figures are the rounds' min / median
/ max.

Usage: bench/whole_program/whole_program_movie.py [--build DIR] [--rounds N] [--seconds S]
           [--warmup S] [--sizes 640x480,1280x720] [--loop cpp|python] [--opencv-threads N]
           [--offscreen]

The program paints its display on a virtual X server (Xvfb) started here, as on a desktop;
--offscreen uses Qt's offscreen platform instead (no display: the C++ loop then only decodes and
thresholds). The loop is build/bench/ztr-bench-movie-loop (C++, one decoder thread; the default)
or a Python loop that keeps OpenCV's own thread pool to --opencv-threads (1: the loop's thread
does the work, as a lean loop would; 0 or more than 1 hands threshold and conversion to a pool
that spins between paced frames) and always converts. Needs ffmpeg (to make the clips), Xvfb and,
for the Python loop, Debian's python3-opencv. The figures are for people: the machine's load moves
them.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

RATE = 25  # the clips' frame rate, which both sides keep
CLIP_SECONDS = 10


def make_clip(folder, width, height):
    path = os.path.join(folder, f"clip-{width}x{height}.mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                    f"testsrc=size={width}x{height}:rate={RATE}:duration={CLIP_SECONDS}",
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", path], check=True)
    return path


def start_xvfb():
    """A virtual X server on a free display; (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1920x1200x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
    return server, ":" + number.decode().strip()


def process_cpu_seconds(pid):
    """User and system time of the whole process (its ended threads too), from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run_program(zontara, patch, environment, warmup, seconds):
    """CPU seconds per frame of the program over `seconds` of its run, after `warmup`."""
    program = subprocess.Popen([zontara, "-Hidden", "-AutoStart", patch], env=environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    log = []
    started = threading.Event()

    def read_log():
        for line in program.stderr:
            log.append(line)
            if "Patch started." in line:
                started.set()

    reader = threading.Thread(target=read_log, daemon=True)
    reader.start()
    try:
        if not started.wait(60):
            raise RuntimeError("the patch did not start:\n" + "".join(log))
        time.sleep(warmup)
        before = process_cpu_seconds(program.pid)
        time.sleep(seconds)
        used = process_cpu_seconds(program.pid) - before
        if program.poll() is not None:
            raise RuntimeError("the program ended while measured:\n" + "".join(log))
    finally:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
        try:
            status = program.wait(30)
        except subprocess.TimeoutExpired:
            program.kill()
            status = program.wait()
        reader.join(5)
    if status != 0:
        raise RuntimeError(f"the program ended with status {status}:\n" + "".join(log))
    # The reader is polled once per 1000 / 25 ms, one frame each time.
    return used / (seconds * RATE)


def loop(clip, warmup, seconds, threads):
    """The hand-written side, in this process: prints its CPU seconds per frame."""
    import cv2

    if threads > 0:
        cv2.setNumThreads(threads)
    capture = cv2.VideoCapture(clip)
    period = 1.0 / RATE
    due = time.monotonic()
    measuring_from = due + warmup
    ending = measuring_from + seconds
    frames = 0
    cpu_start = None
    while True:
        now = time.monotonic()
        if now >= ending:
            break
        if cpu_start is None and now >= measuring_from:
            cpu_start = time.process_time()
            frames = 0
        ok, frame = capture.read()
        if not ok:  # the clip loops, as the patch's reader does
            capture.set(cv2.CAP_PROP_POS_FRAMES, 0)
            ok, frame = capture.read()
            if not ok:
                raise RuntimeError("OpenCV cannot read " + clip)
        _, thresholded = cv2.threshold(frame, 127, 255, cv2.THRESH_BINARY)
        shown = cv2.cvtColor(thresholded, cv2.COLOR_BGR2BGRA)  # 32-bit pixels, as a window takes
        del shown
        frames += 1
        due += period
        time.sleep(max(0.0, due - time.monotonic()))
    print(json.dumps({"cpu_per_frame": (time.process_time() - cpu_start) / frames}))


def run_loop(clip, warmup, seconds, threads):
    result = subprocess.run([sys.executable, os.path.abspath(__file__), "--loop", clip,
                             "--warmup", str(warmup), "--seconds", str(seconds),
                             "--opencv-threads", str(threads)],
                            check=True, capture_output=True, text=True)
    return json.loads(result.stdout)["cpu_per_frame"]


def run_cpp_loop(program, clip, warmup, seconds, show):
    result = subprocess.run([program, clip, str(warmup), str(seconds)] + (["show"] if show else []),
                            check=True, capture_output=True, text=True)
    return json.loads(result.stdout)["cpu_per_frame"]


def spread(values, scale=1.0, form="{:.0f}"):
    values = [v * scale for v in values]
    return " / ".join(form.format(v) for v in (min(values), statistics.median(values),
                                                max(values)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=8.0, help="measured per run")
    parser.add_argument("--warmup", type=float, default=2.0, help="run before measuring")
    parser.add_argument("--sizes", default="640x480,1280x720")
    parser.add_argument("--loop-kind", choices=("cpp", "python"), default="cpp",
                        help="the hand-written loop: C++ (ztr-bench-movie-loop) or Python")
    parser.add_argument("--opencv-threads", type=int, default=1,
                        help="OpenCV's pool in the loop (0: OpenCV's default)")
    parser.add_argument("--offscreen", action="store_true")
    parser.add_argument("--loop", metavar="CLIP", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    if arguments.loop:
        loop(arguments.loop, arguments.warmup, arguments.seconds, arguments.opencv_threads)
        return 0

    build = os.path.abspath(arguments.build)
    zontara = os.path.join(build, "bin", "zontara")
    writer = os.path.join(build, "bench", "ztr-bench-patch")
    cpp_loop = os.path.join(build, "bench", "ztr-bench-movie-loop")
    sizes = [tuple(int(n) for n in size.split("x")) for size in arguments.sizes.split(",")]
    with tempfile.TemporaryDirectory(prefix="ztr-whole-program-") as folder:
        environment = dict(os.environ)
        # A settings hive of its own: no window places or last documents of another run.
        environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        server = None
        if arguments.offscreen:
            environment["QT_QPA_PLATFORM"] = "offscreen"
        else:
            server, display = start_xvfb()
            environment["DISPLAY"] = display
            environment.pop("QT_QPA_PLATFORM", None)
        try:
            patches = {}
            for width, height in sizes:
                clip = make_clip(folder, width, height)
                patch = os.path.join(folder, f"movie-{width}x{height}.ztr")
                subprocess.run([writer, "movie", clip, patch], check=True, env=environment)
                patches[(width, height)] = (clip, patch)
            program = {size: [] for size in sizes}
            hand = {size: [] for size in sizes}
            for round_number in range(arguments.rounds):
                for size in sizes:
                    clip, patch = patches[size]
                    program[size].append(run_program(zontara, patch, environment,
                                                     arguments.warmup, arguments.seconds))
                    if arguments.loop_kind == "cpp":
                        hand[size].append(run_cpp_loop(cpp_loop, clip, arguments.warmup,
                                                       arguments.seconds, not arguments.offscreen))
                    else:
                        hand[size].append(run_loop(clip, arguments.warmup, arguments.seconds,
                                                   arguments.opencv_threads))
                    print(f"round {round_number + 1} {size[0]}x{size[1]}: program "
                          f"{program[size][-1] * 1e6:.0f} us, loop {hand[size][-1] * 1e6:.0f} us"
                          " a frame", flush=True)
        finally:
            if server is not None:
                server.terminate()
                server.wait()
    loop_name = "C++ OpenCV loop" if arguments.loop_kind == "cpp" else "Python OpenCV loop"
    threads = ("one decoder thread" if arguments.loop_kind == "cpp" else
               f"OpenCV threads {arguments.opencv_threads or 'default'}")
    print(f"\nCPU per frame, {arguments.rounds} rounds (min / median / max), "
          f"{'offscreen' if arguments.offscreen else 'Xvfb'}, {threads}, "
          f"load {' '.join(f'{n:.1f}' for n in os.getloadavg())}:")
    for size in sizes:
        ratios = [p / h for p, h in zip(program[size], hand[size])]
        print(f"{size[0]}x{size[1]}: program {spread(program[size], 1e6)} us, "
              f"{loop_name} {spread(hand[size], 1e6)} us, "
              f"ratio {spread(ratios, form='{:.2f}')}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
