#!/usr/bin/env python3
"""Measures the ten cars with the headless driver (build/sundown must be built).

    tools/balance/cars.py figures   each car's top speed, time to it, steepest climb
                                    and fuel range, next to its garage bars
    tools/balance/cars.py stages    whether each car with every upgrade bought
                                    finishes each of the sixteen stages (the
                                    campaign player with "stay"; ✓ at the first
                                    try, ✓n at try n of 5, ✗ never)

Figures are taken on proving grounds written into a copy of the data folder
(SUNDOWN_DATA), gas held and nothing else: a flat road (top speed, time to 90 % of
it and to 13 m/s, distance until the tank is empty at the first stage's fuel factor)
and long climbs of 20 to 60 degrees after an 8 m run-up (the steepest one the car
gets over). Cars are chosen the way
a player leaves them: the stored "Car", then the menu, then the race. Prints Markdown.
"""
import concurrent.futures
import json
import math
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "content"))
import make_maps  # noqa: E402
from map_recipes import MAP1  # noqa: E402

BINARY = ROOT / "build" / "sundown"
BARS = [(3, 2, 4), (3, 3, 3), (4, 4, 5), (8, 3, 5), (7, 6, 7), (4, 8, 5), (5, 8, 4), (6, 9, 7), (5, 10, 7), (9, 8, 8)]
BAR_NAMES = ("Speed", "Power", "Grip")
# The climbs: a run-up, then one steady slope of CLIMB_LENGTH metres.
CLIMB_START = 8.0
CLIMB_LENGTH = 60.0
CLIMB_DEGREES = list(range(20, 62, 2))
# Power: how quickly a car reaches a speed every car reaches.
COMMON_SPEED = 13.0
STAGES = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2), (3, 3), (4, 1), (4, 2), (4, 3), (5, 1),
          (6, 1), (6, 2), (6, 3)]
FULL = {"upSpeed": [700] * 10, "upSusp": [3.0] * 10, "upTire": [0.4] * 10, "upBoost": [0.3] * 10,
        "upTank": [56] * 10, "upRecovery": [3] * 10, "upDefence": [2] * 10, "upWeapon": [21] * 10}


def proving_ground(degrees):
    """A flat road (degrees 0) or a run-up and one long climb at that angle."""
    recipe = json.loads(json.dumps(MAP1, default=list))
    slope = math.tan(math.radians(degrees))
    features = [("ramp", CLIMB_START, CLIMB_LENGTH, slope, 400, CLIMB_LENGTH * slope)] if degrees else []
    recipe.update({"segments": [], "road_end": 3000.0,
                   "road": {"flat": 0.0, "grow": 1.0, "hills": [], "features": features},
                   "checkpoints": [2900], "petrol": []})
    recipe["stages"] = [{"end": 2800.0, "petrol": [2850.0]}]
    recipe["theme"] = MAP1["theme"]
    return recipe


def data_folder(degrees):
    folder = pathlib.Path(tempfile.mkdtemp(prefix=f"sundown-ground{degrees}-"))
    (folder / "data").mkdir()
    for entry in (ROOT / "data").iterdir():
        if entry.name != "scenes":
            (folder / "data" / entry.name).symlink_to(entry)
    shutil.copytree(ROOT / "data" / "scenes", folder / "data" / "scenes")
    recipe = proving_ground(degrees)
    scenes = folder / "data" / "scenes"
    make_maps.write(scenes / "Map1.json", make_maps.scene(recipe))
    make_maps.write(scenes / "Map1Objects.json", {"objects": make_maps.scene_objects(recipe)})
    return folder


def run(script, data=None, seed=1):
    store = tempfile.mkdtemp(prefix="sundown-cars-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", ALSOFT_DRIVERS="null")
    if data:
        env["SUNDOWN_DATA"] = str(data / "data")
    try:
        out = subprocess.run([str(BINARY), "--headless", "--seed", str(seed), "--lang", "en", "--script", "-",
                              "--store", f"{store}/prefs.sqlite"], input=script, text=True, capture_output=True,
                             env=env, check=False).stdout
    finally:
        shutil.rmtree(store, ignore_errors=True)
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def choose(car, data=None):
    return (f'set pref int Car {car}\nscene Menu\nwait 1.5\n' +
            (f'set pref string Data "{json.dumps(FULL, separators=(",", ":")).replace(chr(34), chr(92) + chr(34))}"\n'
             if data == "full" else ""))


def samples(events):
    rows, row = [], {}
    for e in events:
        if e.get("event") == "print" and e.get("what") == "value":
            row[e["name"]] = e["value"]
            if e["name"] == "car.fuel":
                rows.append((e["t"], row.get("car.x", 0.0), row.get("car.vx", 0.0), e["value"]))
    return rows


def crossing(rows, speed):
    """When the car first reaches `speed`, between the two samples around it (read on a
    straight line between them), or the last sample's time if it never does."""
    for (t0, _, v0, _), (t1, _, v1, _) in zip(rows, rows[1:]):
        if v1 >= speed:
            return t1 if v1 == v0 or v0 >= speed else t0 + (t1 - t0) * (speed - v0) / (v1 - v0)
    return rows[-1][0]


def measure(car, grounds):
    probe = "wait 0.25\nprint value car.x\nprint value car.vx\nprint value car.fuel\n"
    # On the flat every 0.05 s, so that the times to a speed tell the cars apart.
    fine = probe.replace("wait 0.25", "wait 0.05")
    script = choose(car) + "set pref int CurrentMap 1\nset pref int CurrentStage 1\nscene Map1\npress Gas\n"
    rows = samples(run(script + fine * 2400, grounds[0]))
    start = rows[0][0] if rows else 0.0
    top = max(v for _, _, v, _ in rows)
    reach = next(t for t, _, v, _ in rows if v >= 0.9 * top) - start
    common = crossing(rows, COMMON_SPEED) - start
    empty = next((x for _, x, _, fuel in rows if fuel <= 0.0), rows[-1][1])
    climb = 0
    for degrees in CLIMB_DEGREES:
        # Over the top: past the climb's end within the probe's time.
        climbed = samples(run(script + probe * 120, grounds[degrees]))
        if climbed and max(x for _, x, _, _ in climbed) > CLIMB_START + CLIMB_LENGTH + 2:
            climb = degrees
        else:
            break
    return {"top": top, "reach": reach, "common": common, "climb": climb, "range": empty}


def figures():
    grounds = {degrees: data_folder(degrees) for degrees in [0] + CLIMB_DEGREES}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
            results = list(pool.map(lambda c: measure(c, grounds), range(10)))
    finally:
        for folder in grounds.values():
            shutil.rmtree(folder, ignore_errors=True)
    print("| car | " + " | ".join(BAR_NAMES) + " | top speed (m/s) | to 90 % of it (s) | to 14 m/s (s) | "
          "steepest climb (°) | fuel range on 1-1 (m) |".replace("14 m/s", f"{COMMON_SPEED:g} m/s"))
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for car, r in enumerate(results):
        bars = " | ".join(str(b) for b in BARS[car])
        print(f"| {car} | {bars} | {r['top']:.1f} | {r['reach']:.2f} | {r['common']:.2f} | {r['climb']} "
              f"| {r['range']:.0f} |")


ATTEMPTS = 5


def stage_runs(car):
    """For each stage, the campaign player's first run (of ATTEMPTS) that finished it
    with this car and every upgrade bought, or 0. The stage is opened the way the game
    opens it (the stored stage record) and the player keeps the stored car."""
    finished = []
    for linear, _ in enumerate(STAGES):
        road = [i <= linear for i in range(17)]
        record = json.dumps({"road": road}, separators=(",", ":")).replace('"', '\\"')
        script = (choose(car, "full") + f'set pref string DataStage "{record}"\nset pref string PP Accept\n'
                  f"campaign {ATTEMPTS} stay\n")
        first = 0
        for e in run(script):
            if e.get("event") == "campaign" and e["finished"]:
                first = e["run"]
                break
        finished.append(first)
    return finished


def stages():
    with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
        table = list(pool.map(stage_runs, range(10)))
    print("| car | " + " | ".join(f"{m}-{s}" for m, s in STAGES) + " |")
    print("|---:|" + "---|" * len(STAGES))
    for car, row in enumerate(table):
        print(f"| {car} | " + " | ".join(f"✓{'' if done == 1 else done}" if done else "✗" for done in row) + " |")


if __name__ == "__main__":
    {"figures": figures, "stages": stages}[sys.argv[1] if len(sys.argv) > 1 else "figures"]()
