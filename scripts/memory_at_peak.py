#!/usr/bin/env python3
"""Runs a program and tells where its resident memory is at the largest moment of the run: the program's own
file, each shared library and font, the C library's heap and the other anonymous mappings (the allocator's second
arena, large blocks mapped by themselves, thread stacks), from /proc/PID/smaps sampled every 50 ms.

    python3 scripts/memory_at_peak.py build/release/bin/bench --game Marvesh --runs 20

Prints the program's own output, then the sampled peak, the mappings by size (code, read-only and written pages
of each file apart) and the resident size through the run. A sample takes a few milliseconds, so a peak that lasts
less than that can be missed: the bench's own `peak_memory` line is the exact figure.
"""

import collections
import os
import re
import subprocess
import sys
import threading
import time

INTERVAL = float(os.environ.get("INTERVAL", "0.05"))
SHOWN = int(os.environ.get("SHOWN", "40"))
HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")


def sample(pid):
    """The mappings of the process with their resident kilobytes, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/smaps") as file:
            text = file.read()
    except OSError:
        return None
    mappings = []
    for line in text.splitlines():
        header = HEADER.match(line)
        if header:
            mappings.append({"start": int(header.group(1), 16), "end": int(header.group(2), 16),
                             "perm": header.group(3), "name": header.group(4), "Rss": 0})
        elif line.startswith("Rss:") and mappings:
            mappings[-1]["Rss"] = int(line.split()[1])
    return mappings


def high_water_kb(pid):
    """The most the process has held so far, by the kernel's own count."""
    try:
        with open(f"/proc/{pid}/status") as file:
            for line in file:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def kind(mapping):
    if "x" in mapping["perm"]:
        return "code"
    return "written" if "w" in mapping["perm"] else "read-only"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    process = subprocess.Popen(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    output = []
    reader = threading.Thread(target=lambda: output.extend(process.stdout))
    reader.start()
    started = time.time()
    peak, peakKb, peakAt, timeline = None, 0, 0.0, []
    while process.poll() is None:
        mappings = sample(process.pid)
        highWater = high_water_kb(process.pid)
        if mappings and highWater:
            kb = sum(m["Rss"] for m in mappings)
            if kb > highWater + 1024:
                # The mappings changed while they were read (a block moved or let go): the sum is no moment's.
                continue
            timeline.append((time.time() - started, kb))
            if kb > peakKb:
                peak, peakKb, peakAt = mappings, kb, time.time() - started
        time.sleep(INTERVAL)
    reader.join()
    print("".join(output), end="")
    if not peak:
        return
    print(f"\nsampled peak: {peakKb / 1024:.1f} MB at {peakAt:.1f} s of {time.time() - started:.1f} s")
    byFile = collections.defaultdict(collections.Counter)
    for mapping in peak:
        name = mapping["name"]
        if name.startswith("/"):
            name = os.path.basename(name)
        elif not name:
            name = "[other anonymous]"
        byFile[name][kind(mapping)] += mapping["Rss"]
    totals = sorted(byFile.items(), key=lambda item: -sum(item[1].values()))
    for name, kinds in totals[:SHOWN]:
        parts = ", ".join(f"{k} {kinds[k] / 1024:.2f}" for k in ("code", "read-only", "written") if kinds[k])
        print(f"{sum(kinds.values()) / 1024:8.2f} MB  {name}  ({parts})")
    rest = sum(sum(kinds.values()) for _, kinds in totals[SHOWN:])
    if rest:
        print(f"{rest / 1024:8.2f} MB  {len(totals) - SHOWN} more mappings")
    anonymous = sorted((m for m in peak if not m["name"] or m["name"] == "[heap]"), key=lambda m: -m["Rss"])
    print("largest anonymous mappings (resident of reserved):")
    for mapping in anonymous[:8]:
        reserved = (mapping["end"] - mapping["start"]) / 1048576
        print(f"  {mapping['Rss'] / 1024:6.2f} MB of {reserved:8.2f} MB {mapping['name']}")
    step = max(1, len(timeline) // 30)
    print("resident through the run (s: MB):", " ".join(f"{t:.1f}:{kb / 1024:.0f}" for t, kb in timeline[::step]))


if __name__ == "__main__":
    main()
