#!/usr/bin/env python3
"""Runs to clear each of the first three levels, for a player who never watches a video.

Plays each game from a fresh install with `playtest` on several seeds: every run it spends what the coins reach on
engine and boost levels (an upgrade offered for a video is declined), plays the run holding the screen, and takes
the plain reward. The store is traced frame by frame, and the runs are counted between the levels' unlocks.

    scripts/pay_rates.py [--playtest build/release/bin/playtest] [--runs 24] [--seeds 1 2 3] [VARIANT ...]

It takes minutes per game, so it stays out of the test suite; run it after changing rewards, prices or targets.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

GAMES = ["Marvesh", "Corvanth", "Torvik", "TorvikChinese", "Sorvane", "Talvessa"]

FIRST_START = """\
until ConsentAccept 10
tap ConsentAccept
wait 2
tap? CharacterFirstChoose/Panel/Play
wait 1
"""

# One run: close what is up, buy what the coins reach (an upgrade offered for a video opens the ad card, which is
# closed at once and pays nothing), then a run to its result page, and the plain reward.
ONE_RUN = """\
wait 3
tap? FortuneWheel/Panel/Buttons/Close
tap? OfflineEarnings/Panel/Get
wait 1
repeat 8
tap? Upgrades/Engine
wait 0.4
tap? TestAdClose
tap? CoinsStore/TopBar/Close
tap? Upgrades/Boost
wait 0.4
tap? TestAdClose
tap? CoinsStore/TopBar/Close
end
recover 240
wait 2
tap? ResultPage/NextLevel
tap? ResultPage/Get
wait 7
tap? TestAdClose
wait 1
tap? ResultPage/Continue
wait 7
tap? TestAdClose
"""


def parse_trace(path):
    """Yields the store, as a dict, after every traced frame."""
    with open(path, encoding="utf-8") as trace:
        for line in trace:
            fields = line.rstrip("\n").split("\t")
            yield dict(zip(fields[1::2], fields[2::2]))


def runs_per_level(path, levels=3, shown=4):
    """Runs taken by each level in play order, across passes through the level list (None: not cleared)."""
    cleared = []  # The run count at each advance.
    last_runs = 0
    reached = 0  # Levels passed: the pass times the level count, plus the level selected in the pass.
    for store in parse_trace(path):
        runs = int(store.get("attemptsEndCounter", "0") or 0)
        last_runs = max(last_runs, runs)
        at = int(store.get("TotalLoopCount", "0") or 0) * levels + int(store.get("currentSelectedLevelPrefsID", "0") or 0)
        while at > reached:
            reached += 1
            cleared.append(runs)
    per_level = []
    previous = 0
    for at in cleared:
        per_level.append(at - previous)
        previous = at
    per_level = per_level[:shown]
    while len(per_level) < shown:
        per_level.append(None)
    return per_level, last_runs


def measure(playtest, game, seed, runs, folder):
    script = Path(folder) / f"{game}-{seed}.play"
    script.write_text(FIRST_START + f"repeat {runs}\n" + ONE_RUN + "end\n", encoding="utf-8")
    trace = Path(folder) / f"{game}-{seed}.trace"
    data = Path(folder) / f"{game}-{seed}-data"
    result = subprocess.run([playtest, "--variant", game, "--data-dir", str(data), "--seed", str(seed),
                             "--trace", str(trace), str(script)], capture_output=True, text=True)
    if not trace.exists():
        return None, 0, result.stderr.strip().splitlines()[-1:] or ["no trace"]
    per_level, played = runs_per_level(trace)
    problem = [] if result.returncode == 0 else result.stderr.strip().splitlines()[-1:]
    return per_level, played, problem


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--playtest", default="build/release/bin/playtest")
    parser.add_argument("--runs", type=int, default=24, help="runs played per game and seed")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("games", nargs="*", default=GAMES)
    options = parser.parse_args()
    playtest = os.path.abspath(options.playtest)
    with tempfile.TemporaryDirectory(prefix="pay-rates-") as folder:
        jobs = [(game, seed) for game in options.games for seed in options.seeds]
        with ThreadPoolExecutor(max_workers=options.jobs) as pool:
            results = list(pool.map(lambda job: measure(playtest, job[0], job[1], options.runs, folder), jobs))
    print("| game | seed | level 1 | level 2 | level 3 | level 1, second pass | runs played |")
    print("|---|---|---|---|---|---|---|")
    failed = False
    for (game, seed), (per_level, played, problem) in zip(jobs, results):
        cells = ["-" if n is None else str(n) for n in (per_level or [None] * 4)]
        note = f" ({problem[0]})" if problem else ""
        print(f"| {game} | {seed} | {' | '.join(cells)} | {played}{note} |")
        failed = failed or bool(problem)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
