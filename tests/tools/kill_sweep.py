#!/usr/bin/env python3
"""Kill sweep over the saves.

Plays a save-heavy headless session (claim the daily reward, buy a weapon in
the shop, upgrade the character's skill, let the bot win story stage 101,
which pays its rank and opens stage 102) and kills the game with SIGKILL at
every rename of a save file, once just before the rename and once just after
it (RAVEL_KILL_AT_RENAME / RAVEL_KILL_WHEN). After each kill the game starts
again on the same save folder, and the folder is checked:

  * every save file is a whole property list and no temporary file is left;
  * no coin is lost: the coins on disk are at least the starting coins, plus
    the reward if it is marked as taken and the stage's pay if the stage is
    marked won or the next one open, minus the price of each item that is
    granted on disk;
  * no coin comes from nowhere: never more than the starting coins plus the
    reward and the stage's pay.

Usage: kill_sweep.py RAVELHOLD RESOURCES [--every N] [--keep DIR]
  --every N   only every Nth rename point (the short form that runs in CI)
Exit status 0 when every kill point passes, 1 otherwise.
"""
import argparse
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

SESSION = """\
frames 60
tap 400 240
frames 120
tap-widget lingqu
frames 90
tap-widget aboutbutton
frames 60
tap-widget zhongwuqi
frames 10
tap-widget ImageView
frames 40
tap-widget buy
frames 10
tap-widget HomeButton
frames 60
tap-widget plotmode
frames 200
tap-widget tiaoguo
frames 120
tap-widget nextbutton
frames 120
tap-widget skill
frames 40
tap-widget upgrade
frames 10
tap-widget shutdown
frames 60
background
foreground
frames 10
bot on
battle 1 100 101 1
frames 4800
"""

# Starting a run again: the welcome screen loads every save file.
RESTART = "frames 30\ndump game\n"

# A returning player past the guide, with the first daily reward due.
SETTINGS = {"noPlayerGuide": "1", "isNewGame": "1", "getRewardTimes": "0"}

START_COINS = 500
REWARD_DAY_0 = 100
WEAPON = "2000"
WEAPON_PRICE = 300  # read from the pack by main()
CHARACTER = "1"
SKILL_PRICE = 300   # the first level of the character's skill, likewise
RANK_PAYS = (0, 15, 30, 45)  # what a stage's rank can pay


def run(exe, resources, save_dir, script, env_extra=None, timeout=120):
    env = dict(os.environ)
    env.pop("RAVEL_KILL_AT_RENAME", None)
    env.pop("RAVEL_KILL_WHEN", None)
    env.update(env_extra or {})
    proc = subprocess.run(
        [exe, "--headless", "--seed", "3", "--resources", resources, "--writable", save_dir, "--script", "-"],
        input=script.encode(), stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, timeout=timeout)
    return proc.returncode, proc.stdout.decode(errors="replace"), proc.stderr.decode(errors="replace")


def fresh_save_dir(root, name):
    path = os.path.join(root, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    with open(os.path.join(path, "UserDefault.plist"), "wb") as f:
        plistlib.dump(SETTINGS, f, fmt=plistlib.FMT_XML)
    return path


def read_plist(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def check(save_dir, initial_skill, stage_pay):
    """The problems of a save folder, as texts (empty when sound)."""
    problems = []
    names = sorted(os.listdir(save_dir))
    for name in names:
        if ".tmp-" in name:
            problems.append("temporary file left: " + name)
    files = {}
    for name in names:
        if name.endswith(".plist"):
            try:
                files[name] = read_plist(os.path.join(save_dir, name))
            except Exception as error:  # a torn or foreign file
                problems.append("%s does not parse: %s" % (name, error))
    if problems:
        return problems

    def get(name, *keys, default=None):
        node = files.get(name)
        for key in keys:
            if not isinstance(node, dict) or key not in node:
                return default
            node = node[key]
        return node

    coins = int(get("playerInfoList.plist", "1", "coin", default=START_COINS))
    reward_marked = get("loginList.plist", "0", "receive", default="0") == "1" or \
        int(get("UserDefault.plist", "getRewardTimes", default="0")) >= 1
    weapon_owned = get("gunOpen.plist", WEAPON, default="0") == "1"
    skill_now = get("skillsave.plist", CHARACTER, default=initial_skill)
    skill_upgraded = skill_now != initial_skill
    stage_won = get("map1stageClear.plist", "101", default="0") == "1" or \
        get("map1stageLock.plist", "102", default="1") == "0"

    owed = START_COINS + (REWARD_DAY_0 if reward_marked else 0) + (stage_pay if stage_won else 0) \
        - (WEAPON_PRICE if weapon_owned else 0) - (SKILL_PRICE if skill_upgraded else 0)
    if coins < owed:
        problems.append("coins lost: %d on disk, at least %d owed (reward taken %s, weapon %s, skill %s, stage %s)"
                        % (coins, owed, reward_marked, weapon_owned, skill_upgraded, stage_won))
    if coins > START_COINS + REWARD_DAY_0 + stage_pay:
        problems.append("coins from nowhere: %d" % coins)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe")
    parser.add_argument("resources")
    parser.add_argument("--every", type=int, default=1)
    parser.add_argument("--keep", help="work in this folder and leave it behind")
    args = parser.parse_args()
    global WEAPON_PRICE, SKILL_PRICE
    with open(os.path.join(args.resources, "gunList.plist"), "rb") as f:
        WEAPON_PRICE = int(plistlib.load(f)[WEAPON]["price"])
    with open(os.path.join(args.resources, "skillList.plist"), "rb") as f:
        SKILL_PRICE = int(plistlib.load(f)["1%02d01" % int(CHARACTER)]["skillpoint"])

    root = args.keep or tempfile.mkdtemp(prefix="ravel-kill-sweep-")
    os.makedirs(root, exist_ok=True)
    try:
        # The reference: the whole session without a kill.
        reference = fresh_save_dir(root, "reference")
        initial_skill = read_plist(os.path.join(args.resources, "skillsave.plist")).get(CHARACTER)
        code, _, err = run(args.exe, args.resources, reference, SESSION)
        if code != 0:
            print("the session itself fails (exit %d):\n%s" % (code, err[-2000:]))
            return 1
        final = int(read_plist(os.path.join(reference, "playerInfoList.plist"))["1"]["coin"])
        # What the bot's win paid depends on how it played; the rest is fixed.
        stage_pay = final - (START_COINS + REWARD_DAY_0 - WEAPON_PRICE - SKILL_PRICE)
        if stage_pay not in RANK_PAYS:
            print("the session ends with %d coins, which no rank explains: it no longer saves what it should"
                  % final)
            return 1
        print("reference session: %d coins at the end, %d of them from the stage" % (final, stage_pay))

        points = failures = 0
        for when in ("before", "after"):
            number = 1
            while True:
                save_dir = fresh_save_dir(root, "kill-%s-%d" % (when, number))
                code, _, err = run(args.exe, args.resources, save_dir, SESSION,
                                   {"RAVEL_KILL_AT_RENAME": str(number), "RAVEL_KILL_WHEN": when})
                if code == 0:
                    break  # the session has fewer renames: this sweep is done
                if code != -9:
                    print("kill %s rename %d: exit %d instead of SIGKILL:\n%s" % (when, number, code, err[-2000:]))
                    failures += 1
                    break
                restart_code, _, restart_err = run(args.exe, args.resources, save_dir, RESTART)
                problems = check(save_dir, initial_skill, stage_pay)
                if restart_code != 0:
                    problems.append("the restart fails (exit %d): %s" % (restart_code, restart_err[-500:]))
                points += 1
                if problems:
                    failures += 1
                    print("kill %s rename %d:" % (when, number))
                    for p in problems:
                        print("  " + p)
                elif not args.keep:
                    shutil.rmtree(save_dir, ignore_errors=True)
                number += args.every
        print("kill sweep: %d kill points, %d failed" % (points, failures))
        return 0 if failures == 0 and points > 0 else 1
    finally:
        if not args.keep:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
