#!/usr/bin/python3
"""Balance lab: the bot plays stages x seeds x characters x loadouts, each
battle a headless game of its own, and the results go to a CSV and a chart.

  python3 tools/balance/balance.py [options]             # run everything here, on all cores
  python3 tools/balance/balance.py jobs [options]        # print the jobs, one a line
  python3 tools/balance/balance.py run-job JOB ...       # play jobs, print their CSV rows
  python3 tools/balance/balance.py chart CSV PNG         # draw the chart of a CSV

A job line is "STAGE SEED CHARACTER LOADOUT": STAGE a story stage (101 ...
504), c0, c1 or c2 (the challenges) or net (a network battle); LOADOUT is
"start" (the starting save's) or MAIN-HAND-THROWABLE weapon ids (0: none),
for example 2000-1000-4000. The same jobs can run on several hosts:

  python3 tools/balance/balance.py jobs --seeds 10 > jobs.txt
  parallel --sshloginfile hosts.txt python3 tools/balance/balance.py run-job {} < jobs.txt > rows.csv

(rows.csv then needs the header line of `balance.py jobs --header`)."""
import argparse
import csv
import io
import json
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
COLUMNS = ["stage", "seed", "character", "loadout", "won", "seconds", "lives_lost", "kills", "coins_earned"]
STORY = [m * 100 + s for m in range(1, 6) for s in range(1, 5)]
CHALLENGES = {"c0": (600, 601, 0), "c1": (600, 602, 1), "c2": (600, 602, 2)}
FRAMES = 60 * 60 * 10  # ten simulated minutes


def battle_line(stage, character):
    if stage in CHALLENGES:
        map_id, stage_id, challenge = CHALLENGES[stage]
        return "battle 3 %d %d %d %d" % (map_id, stage_id, character, challenge)
    if stage == "net":
        return "battle 2 0 0 %d" % character
    number = int(stage)
    return "battle 1 %d %d %d" % (number // 100 * 100, number, character)


def write_loadout(writable, resources, character, loadout):
    """Puts the loadout in the character's weapon slots of a fresh save."""
    if loadout == "start":
        return
    ids = loadout.split("-")
    if len(ids) != 3 or not all(i.isdigit() for i in ids):
        raise ValueError("loadout %r is not MAIN-HAND-THROWABLE" % loadout)
    for name, weapon in zip(("mygun.plist", "myhandgun.plist", "mycast.plist"), ids):
        with open(os.path.join(resources, name), "rb") as f:
            slots = plistlib.load(f)
        slots[str(character)] = weapon
        with open(os.path.join(writable, name), "wb") as f:
            plistlib.dump(slots, f)


def play(game, resources, job):
    """Plays one job; its CSV row as a dict."""
    stage, seed, character, loadout = job.split()
    row = dict(zip(COLUMNS, [stage, seed, character, loadout, "", "", "", "", ""]))
    writable = tempfile.mkdtemp(prefix="ravel-balance-")
    try:
        write_loadout(writable, resources, int(character), loadout)
        script = "%s\nbot battle\nframes %d\n" % (battle_line(stage, int(character)), FRAMES)
        done = subprocess.run([game, "--headless", "--seed", seed, "--resources", resources,
                               "--writable", writable + "/", "--script", "-"],
                              input=script, capture_output=True, text=True, timeout=1800)
        report = None
        for line in done.stdout.splitlines():
            if line.startswith('{"bot":"battle"'):
                report = json.loads(line)
        if report is None:
            row.update(won="unfinished", seconds=FRAMES // 60)
        else:
            row.update(won="yes" if report["won"] else "no", seconds="%.1f" % (report["frames"] / 60.0),
                       lives_lost=report["livesLost"], kills=report["kills"], coins_earned=report["coins"])
    finally:
        shutil.rmtree(writable, ignore_errors=True)
    return row


def make_jobs(args):
    stages = [str(s) for s in STORY] + list(CHALLENGES) + ["net"] if args.stages == "all" else args.stages.split(",")
    jobs = []
    for stage in stages:
        for seed in range(1, args.seeds + 1):
            for character in args.characters.split(","):
                for loadout in args.loadouts.split(","):
                    jobs.append("%s %d %s %s" % (stage, seed, character, loadout))
    return jobs


def chart(rows, png):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    stages = []
    for row in rows:
        if row["stage"] not in stages:
            stages.append(row["stage"])
    win_rate, median_time, unfinished = [], [], []
    for stage in stages:
        mine = [r for r in rows if r["stage"] == stage]
        won = [r for r in mine if r["won"] == "yes"]
        win_rate.append(100.0 * len(won) / len(mine))
        median_time.append(statistics.median(float(r["seconds"]) for r in won) if won else 0)
        unfinished.append(sum(1 for r in mine if r["won"] == "unfinished"))
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(max(8, len(stages) * 0.5), 7), sharex=True)
    bars = top.bar(stages, win_rate, color=["#3a8f3a" if w >= 80 else "#c0392b" for w in win_rate])
    top.axhline(80, color="grey", linestyle="--", linewidth=1)
    top.set_ylim(0, 105)
    top.set_ylabel("bot wins (%)")
    top.set_title("Win rate and median winning time per stage (%d battles)" % len(rows))
    for bar, count, rate in zip(bars, unfinished, win_rate):
        if count:
            # White reads on a bar; a stage with no win has none to sit on.
            top.annotate("%d unfinished" % count, (bar.get_x() + bar.get_width() / 2, 2), ha="center",
                         fontsize=7, rotation=90, color="white" if rate >= 30 else "black")
    bottom.bar(stages, median_time, color="#2c6fbb")
    bottom.set_ylabel("median time of a win (s)")
    bottom.set_xlabel("stage (c0-c2 challenges, net network battle)")
    plt.setp(bottom.get_xticklabels(), rotation=60, fontsize=8)
    fig.tight_layout()
    fig.savefig(png, dpi=100)


def write_csv(rows, out):
    writer = csv.DictWriter(out, fieldnames=COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("command", nargs="?", default="run", choices=["run", "jobs", "run-job", "chart"])
    parser.add_argument("rest", nargs="*", help="run-job: job lines (each quoted, or four words); chart: CSV PNG")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "ravelhold"))
    parser.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    parser.add_argument("--stages", default="all", help="comma-separated: 101,...,504,c0,c1,c2,net (default all)")
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--characters", default="1")
    parser.add_argument("--loadouts", default="start")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "balance"))
    parser.add_argument("--header", action="store_true", help="jobs: print the CSV header line instead")
    args = parser.parse_args()

    if args.command == "jobs":
        print(",".join(COLUMNS) if args.header else "\n".join(make_jobs(args)))
        return
    if args.command == "chart":
        if len(args.rest) != 2:
            sys.exit("balance: chart needs CSV and PNG")
        with open(args.rest[0], newline="") as f:
            chart(list(csv.DictReader(f)), args.rest[1])
        return
    if not os.access(args.game, os.X_OK):
        sys.exit("balance: no game at %s (build it first, or give --game)" % args.game)
    if args.command == "run-job":
        words = " ".join(args.rest).split()
        if not words or len(words) % 4:
            sys.exit("balance: run-job takes jobs of four words: STAGE SEED CHARACTER LOADOUT")
        jobs = [" ".join(words[i:i + 4]) for i in range(0, len(words), 4)]
        out = io.StringIO()
        csv.DictWriter(out, fieldnames=COLUMNS, lineterminator="\n").writerows(
            play(args.game, args.resources, job) for job in jobs)
        sys.stdout.write(out.getvalue())
        return

    jobs = make_jobs(args)
    os.makedirs(args.out, exist_ok=True)
    # Each battle is a process of its own; the threads only wait on them.
    with ThreadPoolExecutor(max_workers=max(1, args.workers)) as pool:
        rows = list(pool.map(lambda job: play(args.game, args.resources, job), jobs))
    csv_path, png_path = os.path.join(args.out, "balance.csv"), os.path.join(args.out, "balance.png")
    with open(csv_path, "w", newline="") as f:
        write_csv(rows, f)
    chart(rows, png_path)
    won = sum(1 for r in rows if r["won"] == "yes")
    print("balance: %d battles, %d won, %d unfinished; %s and %s"
          % (len(rows), won, sum(1 for r in rows if r["won"] == "unfinished"), csv_path, png_path))


if __name__ == "__main__":
    main()
