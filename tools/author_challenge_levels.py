#!/usr/bin/env python3
"""Writes the five challenge catalogues (assets/ChallengeData/*ModeData.json).

Every level is a row of beats: on each beat one piece reaches the capybara (a block or a
special piece to jump onto, a low creature to jump over) or a high creature passes over it
(stand still). The beats are spaced so that a careful player has landed, and can jump
again, before the next one, and they tighten from level to level. Run it again after
changing the run's jump or the scene's spawn points.
"""
import json
import os
import random

# The run's numbers (src/scenes/RunTuning.h, the challenge rules).
SPAWN_X = 3.8
BLOCK_HALF = 0.8
HIT_HALF = 0.35
CREATURE_HALF = 0.4
# How far along its slide a block meets the capybara's body, and a creature along its flight.
BLOCK_CONTACT = (SPAWN_X - BLOCK_HALF - HIT_HALF) / SPAWN_X
CREATURE_CONTACT = (SPAWN_X - CREATURE_HALF - HIT_HALF) / (2 * SPAWN_X)
CREATURE_PASS = 0.5

# Seconds from a tap until the capybara stands again (on the next block / on the same one),
# and how long before the contact the tap must come, for the plain and the floaty jump.
NORMAL = {"land_up": 1.25, "land_back": 1.37, "lead": 0.11}
FLOATY = {"land_up": 2.82, "land_back": 3.26, "lead": 0.40}
MARGIN = 0.25

MODES = [
    # file, special codes, floaty jump, beat of level 1 and of the last level
    ("SpaceModeData", [1], True, 4.6, 3.75),
    ("CrowModeData", [1, 2], False, 2.6, 2.0),
    ("GhostModeData", [1], False, 2.5, 1.75),
    ("SpikeModeData", [1, 2, 3], False, 2.5, 1.75),
    ("OceanModeData", [1, 2], True, 4.8, 4.0),
]
FLYING = {"CrowModeData", "OceanModeData"}
LEVELS = 12


def piece_kind(mode, code):
    if code == 0 or mode not in FLYING:
        return "block"
    return "low" if code == 1 else "high"


def min_gap(previous, kind, jump, flight):
    """Least time between the previous beat and this one."""
    settle = {"block": jump["land_up"], "low": jump["land_back"], "high": 0.0}[previous]
    if kind == "high":
        return settle + CREATURE_PASS * 0.2 * flight + MARGIN
    need = settle + jump["lead"] + MARGIN
    if kind == "low":
        # The creature must set off once the capybara stands on the top block, so that it
        # flies at the height of that block's next one.
        need = max(need, settle + CREATURE_CONTACT * flight + MARGIN)
    if previous == "high":
        need = max(need, 0.2 * flight + jump["lead"] + MARGIN)
    return need


def level(mode, specials, floaty, beat, pieces, level_number, rng):
    jump = FLOATY if floaty else NORMAL
    share = 0.2 + 0.03 * level_number
    codes = [0] + [rng.choice(specials) if rng.random() < share else 0 for _ in range(pieces - 1)]
    if mode in FLYING:
        codes += [0] * (pieces - codes.count(0))
    entries = []
    contact = 0.0
    previous = "block"
    for index, code in enumerate(codes):
        kind = piece_kind(mode, code)
        slide = round(rng.uniform(1.3, 2.6 - 0.05 * level_number), 2)
        flight = round(rng.uniform(1.4, 2.0), 2)
        time = slide if kind == "block" else flight
        lead = BLOCK_CONTACT * slide if kind == "block" else (CREATURE_CONTACT if kind == "low" else CREATURE_PASS) * flight
        gap = beat * rng.uniform(1.0, 1.12)
        if index == 0:
            contact = lead + 0.5
        else:
            contact += max(gap, min_gap(previous, kind, jump, flight))
        entries.append({"code": code, "side": rng.randint(0, 1), "time": time, "spawn": contact - lead})
        previous = kind
    # Pieces come in the order they meet the capybara: a later spawn never arrives first.
    for k in range(1, len(entries)):
        entries[k]["spawn"] = max(entries[k]["spawn"], entries[k - 1]["spawn"])
    starts = [entries[0]["spawn"]] + [entries[k]["spawn"] - entries[k - 1]["spawn"] for k in range(1, len(entries))]
    return {
        "id": level_number,
        "blocks": [e["code"] for e in entries],
        "startSide": [e["side"] for e in entries],
        "slideTime": [e["time"] for e in entries],
        "startTime": [round(s, 2) for s in starts],
    }


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "assets", "ChallengeData")
    for mode, specials, floaty, first, last in MODES:
        rng = random.Random(mode)
        levels = []
        for n in range(1, LEVELS + 1):
            beat = first + (last - first) * (n - 1) / (LEVELS - 1)
            levels.append(level(mode, specials, floaty, beat, 8 + 2 * n, n, rng))
        with open(os.path.join(root, mode + ".json"), "w") as out:
            out.write("[\n")
            out.write(",\n".join("  " + json.dumps(entry) for entry in levels))
            out.write("\n]\n")


if __name__ == "__main__":
    main()
