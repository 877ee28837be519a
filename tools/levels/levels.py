#!/usr/bin/env python3
"""The level and zombie content of Last Line.

    python3 tools/levels/levels.py generate   # writes assets/Zombies/*.json and assets/Levels/Configs/*.json
    python3 tools/levels/levels.py docs       # reads those files and writes docs/levels.md

The curve is authored here as rules, so that changing one rule re-balances every level at once; the files
are committed, and the game reads only the files.
"""
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ZOMBIES_DIR = os.path.join(ROOT, "assets", "Zombies")
CONFIGS_DIR = os.path.join(ROOT, "assets", "Levels", "Configs")
DOC = os.path.join(ROOT, "docs", "levels.md")

# name, display name, flying, boss, can shoot, base HP, speed (units/s), damage per strike, seconds between strikes
ZOMBIES = [
    ("zombie_1", "Shambler", False, False, False, 70, 0.60, 3.0, 1.5),
    ("zombie_2", "Office Worker", False, False, False, 84, 0.70, 4.0, 1.4),
    ("zombie_3", "Tall Walker", False, False, False, 94, 0.55, 5.0, 1.6),
    ("zombie_4", "Runner", False, False, False, 115, 1.00, 4.5, 1.2),
    ("zombie_5", "Bruiser", False, False, False, 200, 0.60, 8.0, 1.8),
    ("zombie_6", "Butcher", False, False, False, 130, 0.95, 7.0, 1.5),
    ("dog", "Rot Hound", False, False, False, 60, 1.00, 3.0, 1.0),
    ("spdier_blue", "Frost Crawler", False, False, False, 84, 0.95, 4.0, 1.0),
    ("spider_yellow", "Bile Crawler", False, False, False, 125, 1.05, 4.0, 1.0),
    ("ruoi", "Carrion Fly", True, False, True, 70, 1.20, 2.0, 2.0),
    ("muoi", "Blood Gnat", True, False, True, 80, 1.40, 3.0, 2.0),
    ("boss_mug", "The Brewer", False, True, True, 400, 0.60, 15.0, 2.0),
    ("boss_soldier", "Sergeant Rot", False, True, True, 900, 0.70, 20.0, 2.0),
    ("boss_frog", "The Bog King", False, True, True, 1400, 0.80, 25.0, 2.0),
]

# Which kinds wear items: only the six walkers have hat, weapon and shield slots in their rigs.
WEARS_ITEMS = {"zombie_1", "zombie_2", "zombie_3", "zombie_4", "zombie_5", "zombie_6"}

# The level at which each ordinary kind first appears.
INTRODUCED = [
    ("zombie_1", 1), ("zombie_2", 2), ("dog", 3), ("zombie_3", 4), ("spdier_blue", 6), ("ruoi", 7),
    ("zombie_4", 9), ("spider_yellow", 11), ("zombie_5", 16), ("muoi", 17), ("zombie_6", 19),
]
BOSSES = ["boss_mug", "boss_soldier", "boss_frog"]  # in turn on levels 5, 10, 15, ...

HATS = [("Hat_Ong", 1), ("Hat_MuBaoHiem", 3), ("Hat_MuPhot", 8), ("Hat_MuThep", 16), ("Hat_MatNaGo", 22),
        ("Hat_Viking", 31)]
WEAPONS = [("weapon_GayGo", 6), ("Weapon_ChuyGo", 14), ("Weapon_ChuyThep", 21), ("Weapon_Cole", 33)]
SHIELDS = [("shield_wood", 10), ("shield_steel", 26)]

TOTAL_LEVELS = 45
BALANCE_HEADING = "## The bot's balance table"


def template_name(kind):
    return "Zombie_" + kind


def board_and_step(level):
    return (level - 1) // 15, (level - 1) % 15


def waves_of(level):
    board, k = board_and_step(level)
    return (2, 5, 7)[board] + round(k * (2, 2, 1)[board] / 14)


def special_threshold(level):
    if level <= 2:
        return -1.0  # the first levels have no special zombies at all
    board, k = board_and_step(level)
    return float(round((0.0, 4.0, 8.0)[board] + k * (3.0, 4.0, 6.0)[board] / 14))


def unlocked(table, level):
    return [name for name, first in table if first <= level]


def chance(base, per_step, level, first):
    if level < first:
        return 0.0
    board, k = board_and_step(level)
    return round(min(0.95, base[board] + per_step * k), 2)


def level_config(level, rng):
    board, k = board_and_step(level)
    pool = [name for name, first in INTRODUCED if first <= level]
    if level < 20:
        fresh = pool[-3:]  # while kinds are still being introduced, the newest three lead
    else:
        # later, one heavy kind and a mix of all the others; on the last board both heavy kinds
        fresh = ["zombie_5", "zombie_6"] if board == 2 else [rng.choice(["zombie_5", "zombie_6"])]
    older = [n for n in pool if n not in fresh]
    want = min(len(pool), 2 + board + (1 if k >= 7 else 0))
    extra = rng.sample(older, min(len(older), max(0, want - len(fresh))))
    kinds = [n for n in pool if n in fresh or n in extra]
    hats, weapons, shields = unlocked(HATS, level), unlocked(WEAPONS, level), unlocked(SHIELDS, level)
    entries = []
    for kind in kinds:
        e = {"ZOMBIE": kind, "eHat": "NO_HAT", "fPercent_HasHat": 0.0, "eWeapon": "NO_WEAPON",
             "fPercent_HasWeapon": 0.0, "eShield": "NO_SHIELD", "fPercent_HasShield": 0.0}
        if kind in WEARS_ITEMS:
            if hats:
                e["eHat"] = rng.choice(hats[-3:])
                e["fPercent_HasHat"] = chance((0.10, 0.32, 0.33), 0.02, level, 1)
            if weapons:
                e["eWeapon"] = rng.choice(weapons[-2:])
                e["fPercent_HasWeapon"] = chance((0.05, 0.28, 0.30), 0.02, level, 6)
            if shields:
                e["eShield"] = rng.choice(shields)
                e["fPercent_HasShield"] = chance((0.05, 0.17, 0.19), 0.015, level, 10)
        entries.append(e)
    board_name = "board%d" % (board + 1)
    return {
        "sprBackgroundFrame": "sprites/world/%s/front" % board_name,
        "sprBackground": "sprites/world/%s/background" % board_name,
        "iTotalWave": waves_of(level),
        "prefabBoss": template_name(BOSSES[(level // 5 - 1) % 3]) if level % 5 == 0 else "",
        "iConfigSpecialStatus": special_threshold(level),
        "LIST_ZOMBIE_IN_LEVEL": entries,
    }


def write_json(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def generate():
    os.makedirs(ZOMBIES_DIR, exist_ok=True)
    os.makedirs(CONFIGS_DIR, exist_ok=True)
    for (name, title, flying, boss, shoots, hp, speed, damage, reload) in ZOMBIES:
        write_json(os.path.join(ZOMBIES_DIR, name + ".json"), {
            "strName": title, "eZombie": name, "bIsFlying": flying, "objPrefab": template_name(name),
            "bIsBoss": boss, "bCanShot": shoots, "iHpBase": hp, "fSpeed": speed, "fDamage": damage,
            "fReloadAttackTime": reload})
    rng = random.Random(45)
    for level in range(1, TOTAL_LEVELS + 1):
        write_json(os.path.join(CONFIGS_DIR, "Level_%d.json" % level), level_config(level, rng))
    # The fallback for a level number without its own file: a short, gentle level on the first board.
    default = level_config(1, random.Random(1))
    default["iTotalWave"] = 3
    write_json(os.path.join(CONFIGS_DIR, "Level_default.json"), default)


def docs():
    zombies = {}
    for name, *_ in ZOMBIES:
        with open(os.path.join(ZOMBIES_DIR, name + ".json"), encoding="utf-8") as f:
            zombies[name] = json.load(f)
    lines = ["# Levels and zombies", "",
             "Generated by `python3 tools/levels/levels.py docs` from `assets/Zombies/` and "
             "`assets/Levels/Configs/`; do not edit by hand. The rules behind the numbers are in "
             "`tools/levels/levels.py` (`generate` rewrites the files).", "",
             "## How a level plays", "",
             "- A level of W waves: wave i (from 1) has i groups of 20 zombies, each group of one kind drawn at "
             "random from the level's kinds; 20·W·(W+1)/2 zombies in all. On a boss level the boss is the third "
             "arrival of the last wave's first group, and the level is won only once it is dead too.",
             "- HP of an ordinary zombie: 8 × level + wave gain × wave + base multiplier × base HP, with wave gain "
             "2 / 3 / 5 and base multiplier 1 / 1.5 / 2 on easy / normal / nightmare. A hat adds 30 %, a shield "
             "50 % of the body HP; a weapon adds 50 % to the strike damage. Bosses: base HP × 1 / 1.5 / 2.",
             "- Special zombies (1.5× size, 4× speed, 2.5× for flyers) spawn when a roll 0…99 is at most the "
             "level's threshold: −1 means none, 0 about one in a hundred.",
             "- The three boards of 15 levels are the dusk city, the swamp forest and the ash wasteland.", "",
             "## Choices made for the level", "",
             "- The start target is a red barrel at (2, -1.2); a bullet within 2.0 units or a grenade within 4.0 "
             "units (both limits included) or a big bomb anywhere starts the first wave 2 s later.",
             "- The defense trigger is a box along the wall's face, x -3.6 to -2.6, over the whole lane height: "
             "every walker meets it; flyers and bosses keep to the right of it and shoot instead.",
             "- Zombie pools start with ten objects per kind of the level and grow by one whenever all are alive; "
             "effect pools are sized for about forty zombies on the field.",
             "- A kind whose template cannot be built is skipped when it would spawn, and the wave stops waiting "
             "for it, so a broken asset cannot hang a level.",
             "- Without even `Level_default` the level has no waves and is won 2 s after the start target is "
             "struck.",
             "- `--level N` (1 to 45) and `--difficulty easy|normal|nightmare` start the level directly; a level "
             "the map keeps locked for the saved record is refused with exit code 2 unless `--debug-mode` is given "
             "(then every level is open and a win records no stars); `--difficulty` without `--level` is an error.",
             "",
             "## Zombie kinds", "",
             "| Kind | Name | Flies | Boss | Base HP | Speed | Damage | Strike every (s) |",
             "|---|---|---|---|---|---|---|---|"]
    for name, z in zombies.items():
        lines.append("| `%s` | %s | %s | %s | %d | %.2f | %.1f | %.1f |" % (
            name, z["strName"], "yes" if z["bIsFlying"] else "", "yes" if z["bIsBoss"] else "", z["iHpBase"],
            z["fSpeed"], z["fDamage"], z["fReloadAttackTime"]))
    lines += ["", "## Levels", "",
              "| Level | Waves | Zombies | Boss | Special ≤ | Kinds | Hat / weapon / shield chance (max) |",
              "|---|---|---|---|---|---|---|"]
    names = ["%d" % n for n in range(1, TOTAL_LEVELS + 1)] + ["default"]
    for n in names:
        with open(os.path.join(CONFIGS_DIR, "Level_%s.json" % n), encoding="utf-8") as f:
            c = json.load(f)
        w = c["iTotalWave"]
        kinds = ", ".join("`%s`" % e["ZOMBIE"] for e in c["LIST_ZOMBIE_IN_LEVEL"])
        mx = lambda key: max((e[key] for e in c["LIST_ZOMBIE_IN_LEVEL"]), default=0.0)
        boss = c["prefabBoss"].replace("Zombie_", "")
        lines.append("| %s | %d | %d | %s | %g | %s | %.2f / %.2f / %.2f |" % (
            n, w, 20 * w * (w + 1) // 2, "`%s`" % boss if boss else "", c["iConfigSpecialStatus"], kinds,
            mx("fPercent_HasHat"), mx("fPercent_HasWeapon"), mx("fPercent_HasShield")))
    # The page goes on with the bot's balance table, which the balance script writes; it is kept as it is.
    tail = ""
    if os.path.exists(DOC):
        with open(DOC, encoding="utf-8") as f:
            old = f.read()
        at = old.find(BALANCE_HEADING)
        if at >= 0:
            tail = "\n" + old[at:]
    with open(DOC, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n" + tail)


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("generate", "docs"):
        sys.exit(__doc__)
    generate() if sys.argv[1] == "generate" else docs()
