#!/usr/bin/env python3
"""End-to-end timings of the application as a user meets it, over several starts on a rig of their own
(see acceptance.py):

    benchmark.py APP [STARTS]        STARTS: 5 unless given

- start-up to the first painted skin: from the start of the process to the first screenshot of its window
  that shows the skin (more than 50 colours); a screenshot takes some tens of milliseconds, which bound the
  figure's resolution;
- a mouse click to the first audible frame of the first pad (the clock stands, so it starts at once): the
  recording's first frame is placed in time from the moment its recorder ends, the click at the moment
  xdotool is started.

Each figure is printed as median, mean, p99 and worst, in milliseconds.

    benchmark.py APP idle [SECONDS]  SECONDS: 10 unless given

- the processor time the running application takes with nothing playing, once its pads show and a few
  seconds have passed: per thread (threads of one name summed, with their count), in percent of one core
  over the seconds given, and how often the threads went to sleep and were woken again (their voluntary
  context switches) per second, read from /proc."""

import os
import re
import statistics
import subprocess
import sys
import time
from pathlib import Path

import acceptance as a


def painted(rig, window):
    raw, width, height = a.screenshot_colours(rig, window)
    return len(a.colours_in(raw, width, (0, 0, width, height))) > 50


def one_start(app):
    """The start-up and the click figures of one start, in milliseconds."""
    rig = a.Rig(app, period=256)
    try:
        rig.write_settings(a.quiet_settings())
        started = time.monotonic()
        rig.start_app()
        window = rig.main_window(10.0)
        a.expect(window, "no main window appeared within 10 s")
        a.expect(a.wait_until(lambda: painted(rig, window), 10.0, 0.01), "no skin was painted")
        startup = (time.monotonic() - started) * 1000
        rig.wait_for_pads(window)
        seconds = 3
        recorder, path = rig.record(seconds)
        clicked = rig.click_pad(window, 0)
        clicks = a.clicks_in(rig.recorded(recorder, path))
        a.expect(clicks, "the click on the first pad played nothing")
        audible = (rig.record_began + clicks[0].heard / a.RATE - clicked) * 1000
        rig.quit()
        return startup, audible
    finally:
        rig.close()


def thread_times(pid):
    """Each thread's name, its time on a processor so far in seconds and its voluntary context switches so
    far, by thread id. The scheduler's own count (nanoseconds) is read where the kernel keeps it: the user
    and system times are whole clock ticks, too coarse for threads that run some microseconds a wake."""
    times = {}
    for task in Path("/proc/%d/task" % pid).iterdir():
        try:
            stat = (task / "stat").read_text()
        except OSError:
            continue  # the thread ended meanwhile
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        # The main thread is the message thread; numbered threads of one kind (workers) count together.
        name = "message thread" if task.name == str(pid) else re.sub(r"\s*\d+$", "", name)
        fields = stat[stat.rindex(")") + 2:].split()
        try:
            status = (task / "status").read_text()
        except OSError:
            continue
        sleeps = int(re.search(r"^voluntary_ctxt_switches:\s*(\d+)", status, re.M).group(1))
        try:
            seconds = int((task / "schedstat").read_text().split()[0]) / 1e9
        except (OSError, IndexError, ValueError):
            seconds = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        times[task.name] = (name, seconds, sleeps)
    return times


def idle_cpu(app, seconds):
    """The share of one core each thread name took over the seconds, with nothing playing, and its wakes per
    second: {name: (percent, threads, wakes)}."""
    rig = a.Rig(app, period=256)
    try:
        rig.start_with_pads()
        time.sleep(3)  # the start's animation and the first pack's loading end
        before = thread_times(rig.app_process.pid)
        began = time.monotonic()
        time.sleep(seconds)
        after = thread_times(rig.app_process.pid)
        elapsed = time.monotonic() - began
        rig.quit()
    finally:
        rig.close()
    shares = {}
    for tid, (name, seconds_on, sleeps) in after.items():
        _, seconds_before, sleeps_before = before.get(tid, (name, 0.0, 0))
        percent, threads, wakes = shares.get(name, (0.0, 0, 0.0))
        shares[name] = (percent + 100.0 * (seconds_on - seconds_before) / elapsed, threads + 1,
                        wakes + (sleeps - sleeps_before) / elapsed)
    return shares


def summary(name, values):
    ordered = sorted(values)
    p99 = ordered[min(len(ordered) - 1, int(round(0.99 * (len(ordered) - 1))))]
    print("%-44s median %8.1f  mean %8.1f  p99 %8.1f  worst %8.1f  (ms, %d starts)"
          % (name, statistics.median(values), statistics.mean(values), p99, ordered[-1], len(values)))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[2] == "idle":
        seconds = float(sys.argv[3]) if len(sys.argv) == 4 else 10.0
        try:
            shares = idle_cpu(sys.argv[1], seconds)
        except (a.CheckFailed, subprocess.SubprocessError) as failure:
            sys.exit("benchmark: " + str(failure))
        for name, (percent, threads, wakes) in sorted(shares.items(), key=lambda item: -item[1][0]):
            if percent >= 0.05 or wakes >= 1.0:
                print("%-20s %5.2f %% of a core  %7.1f wakes/s  (%d threads)" % (name, percent, wakes, threads))
        print("%-20s %5.2f %% of a core  %7.1f wakes/s  (over %.0f s, nothing playing)"
              % ("in all", sum(share[0] for share in shares.values()), sum(share[2] for share in shares.values()),
                 seconds))
        sys.exit(0)
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: benchmark.py APP [STARTS] | APP idle [SECONDS]")
    starts = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    figures = []
    try:
        for _ in range(starts):
            figures.append(one_start(sys.argv[1]))
    except (a.CheckFailed, subprocess.SubprocessError) as failure:
        sys.exit("benchmark: " + str(failure))
    summary("start-up to the first painted skin", [f[0] for f in figures])
    summary("click to the first audible frame of a pad", [f[1] for f in figures])
