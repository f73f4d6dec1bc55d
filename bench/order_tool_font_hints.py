#!/usr/bin/env python3
"""Whole-process time of `lk63-order pdf ORDER.json -o X.pdf` in the three
ways the font hint file can find it, run alternately in one session:

  hinted  the hints of the last run, fontconfig confirming them on its thread
  cold    LK63_FONT_HINTS=0: the lookups wait for fontconfig, as without hints
  stale   a hint that fontconfig does not confirm: the command runs again

    bench/order_tool_font_hints.py BUILD_DIR [RUNS]   (a Release build)

Prints medians and the task clock (user + system CPU) of each.
"""
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def spawn(argv, env):
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, env)
    _, status, usage = os.wait4(pid, 0)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed")
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    order = os.path.join(HERE, "..", "tests", "app", "data", "all_first.json")
    work = tempfile.mkdtemp(prefix="lk63-hints-bench-")
    tool = os.path.join(build, "bin", "lk63-order")
    argv = [tool, "pdf", order, "-o", os.path.join(work, "out.pdf")]
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "cache"))
    hints = os.path.join(work, "cache", "lk63-order", "font-hints")
    spawn(argv, env)  # writes the hint file
    with open(hints) as f:
        good = f.read()
    stale = good.replace("LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", 1)
    if stale == good:
        sys.exit("no hint for Arial to make stale")

    def hinted():
        return spawn(argv, env)

    def cold():
        return spawn(argv, dict(env, LK63_FONT_HINTS="0"))

    def stale_run():
        with open(hints, "w") as f:
            f.write(stale)
        return spawn(argv, env)

    ways = {"hinted": hinted, "cold": cold, "stale": stale_run}
    wall = {k: [] for k in ways}
    cpu = {k: [] for k in ways}
    for _ in range(runs):
        for name, run in ways.items():
            w, c = run()
            wall[name].append(w)
            cpu[name].append(c)
    for name in ways:
        v = sorted(wall[name])
        print(f"{name:6s} median {statistics.median(v):6.2f} ms  (p10 {v[len(v) // 10]:.2f}, "
              f"p90 {v[len(v) * 9 // 10]:.2f}), CPU {statistics.median(cpu[name]):.2f} ms, {runs} runs")
    for root, dirs, files in os.walk(work, topdown=False):
        for name in files:
            os.unlink(os.path.join(root, name))
        for name in dirs:
            os.rmdir(os.path.join(root, name))
    os.rmdir(work)


if __name__ == "__main__":
    main()
