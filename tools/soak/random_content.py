#!/usr/bin/python3
"""Writes a content folder drawn at random within the loader's ranges: every skill type, trigger, side,
target and booster kind, summons (into tiers and from a summons folder) and boosters that hand out
boosters, themselves included. The same seed gives the same folder.
    random_content.py FOLDER SEED"""
import json
import os
import random
import sys

TYPES = ["None", "Affect", "MultiplyAffect", "MultiplySelfAffect", "MultiplyEat", "SpawnData", "CopyHealth",
         "Experience", "GainGold", "SpawnTier", "GiveBooster", "ResetBoostersShop"]
TRIGGERS = ["None", "Start", "Faint", "BeforeAttack", "FriendSummoned", "Hurt", "Sell", "Buy", "FriendSold",
            "FriendBought", "Merge", "Eat", "FriendEat", "LevelUp", "EndTurn", "StartTurn", "FriendAheadAttacks",
            "FriendFaints"]
SIDES = ["Enemy", "Ally", "All"]
TARGETS = ["None", "First", "Last", "Next", "Previous", "Adjacent", "Random", "All", "Self", "Spawned",
           "HightestHp", "LowestHp", "HightestDmg", "LowestDmg"]
BOOSTER_KINDS = ["None", "Armor", "Weapon", "Splash", "ExtraLife"]
SHOP_TIERS = 3


def main():
    folder, seed = sys.argv[1], int(sys.argv[2])
    rng = random.Random(seed)
    # Mostly small figures, now and then one at the end of its range.
    def small(low, high, edge_low=None, edge_high=None):
        if edge_high is not None and rng.random() < 0.03:
            return rng.choice([edge_low, edge_high])
        return rng.randint(low, high)

    def name():
        if rng.random() < 0.05:
            return "N" * 64  # the longest a name may be
        return "".join(rng.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(1, 12))).title()

    units = []  # (id, folder, tier)
    for tier in range(1, SHOP_TIERS + 1):
        for i in range(rng.randint(1 if tier > 1 else 2, 5)):
            units.append((f"U{tier}_{i}", f"Tier {tier}", tier))
    summons = [(f"S{i}", "Summons", 99) for i in range(rng.randint(0, 3))]
    boosters = [(f"B{i}", "Boosters", 1 if i == 0 else rng.randint(1, SHOP_TIERS)) for i in range(rng.randint(2, 6))]
    every_unit = [u[0] for u in units + summons]

    def skill(for_booster):
        s = {"type": rng.choice(TYPES), "trigger": rng.choice(TRIGGERS), "side": rng.choice(SIDES),
             "target": rng.choice(TARGETS), "description": "x"}
        if rng.random() < 0.7:
            s["count"] = small(0, 3, 0, 15)
        if rng.random() < 0.6:
            s["duration"] = round(rng.uniform(0, 1.5), 2) if rng.random() > 0.02 else 10
        for field in ("healthChange", "damageChange"):
            if rng.random() < 0.6:
                s[field] = small(-8, 8, -99999, 99999) if rng.random() < 0.7 else round(rng.uniform(-2, 2), 2)
        if rng.random() < 0.3:
            s["factor"] = round(rng.uniform(-3, 3), 2) if rng.random() > 0.03 else rng.choice([-100, 100])
        for field in ("isPerma", "shopFuture", "lostBattle"):
            if rng.random() < 0.2:
                s[field] = rng.random() < 0.5
        if rng.random() < 0.3:
            s["goldValue"] = small(0, 4, 0, 9999)
        if rng.random() < 0.15:
            s["necessaryGold"] = small(0, 12, 0, 9999)
        if rng.random() < 0.3:
            s["expValue"] = small(0, 6, 0, 9999)
        if s["type"] == "SpawnData" or rng.random() < 0.1:
            s["spawnedUnit"] = rng.choice(every_unit)
            s["spawnedHealthSelf"] = s["trigger"] != "Faint" and rng.random() < 0.2
            s["spawnedHealth"] = small(1, 12, 1, 99999)
            s["spawnedDamageSelf"] = rng.random() < 0.2
            s["spawnedDamage"] = small(0, 8, -99999, 99999)
        if s["type"] == "SpawnTier" or rng.random() < 0.05:
            s["spawnedTier"] = rng.randint(1, SHOP_TIERS)
            s["spawnedLevel"] = small(0, 4, 0, 99)
        if s["type"] == "GiveBooster" or rng.random() < 0.1:
            s["booster"] = rng.choice(boosters)[0]  # a booster may hand out itself
        return s

    def write(folder_name, asset_id, record):
        path = os.path.join(folder, folder_name, asset_id + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            json.dump(record, out, indent=1)

    for asset_id, folder_name, tier in units + summons:
        write(folder_name, asset_id, {
            "asset": "UnitTemplate", "name": name(), "sprite": rng.choice(["\U0001f9d9", "\U0001f409", "x"]),
            "tier": tier, "desiredOrder": rng.randint(-3, 3), "health": small(1, 30, -99999, 99999),
            "damage": small(0, 12, -99999, 99999), "skills": [skill(False) for _ in range(rng.randint(0, 4))]})
    for asset_id, folder_name, tier in boosters:
        write(folder_name, asset_id, {
            "asset": "BoosterTemplate", "name": name(), "sprite": "\U0001f6e1", "tier": tier,
            "type": rng.choice(BOOSTER_KINDS), "value": small(0, 6, -99999, 99999),
            "disposable": rng.random() < 0.3, "skill": skill(True)})
    if rng.random() < 0.8:
        write("", "RunSettings", {
            # NOTE: not below 10. On turn 1 the battle button shows only once the team holds a unit, so a
            # purse that cannot buy one (or that was rolled away) leaves the run in the shop for good.
            "asset": "RunSettings", "startingCoins": small(10, 20, 10, 1000),
            "tierSchedule": sorted(rng.randint(2, 12) for _ in range(SHOP_TIERS - 1)),
            "battleTurnLimit": rng.randint(1, 300)})


main()
