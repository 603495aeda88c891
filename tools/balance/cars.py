#!/usr/bin/env python3
"""Measures the ten cars with the headless driver (build/sundown must be built).

    tools/balance/cars.py figures   each car's top speed, time to it, steepest climb
                                    and fuel range, next to its garage bars
    tools/balance/cars.py stages    whether each car with every upgrade bought
                                    finishes each of the sixteen stages (autopilot)

Figures are taken on two proving grounds written into a copy of the data folder
(SUNDOWN_DATA): a flat road (top speed, time to 90 % of it, distance until the tank
is empty at the first stage's fuel factor) and a row of ramps, each steeper than the
one before (the steepest ramp the car gets over at full gas). Cars are chosen the way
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
RAMP_START = 80.0
RAMP_LENGTH = 14.0
RAMP_GAP = 30.0
RAMP_DEGREES = list(range(8, 52, 3))
STAGES = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (3, 1), (3, 2), (3, 3), (4, 1), (4, 2), (4, 3), (5, 1),
          (6, 1), (6, 2), (6, 3)]
FULL = {"upSpeed": [700] * 10, "upSusp": [3.0] * 10, "upTire": [0.4] * 10, "upBoost": [0.3] * 10,
        "upTank": [56] * 10, "upRecovery": [3] * 10, "upDefence": [2] * 10, "upWeapon": [21] * 10}


def ramps():
    """Ramps of RAMP_DEGREES, each RAMP_LENGTH long and dropping straight back down."""
    features, x = [], RAMP_START
    for degrees in RAMP_DEGREES:
        slope = math.tan(math.radians(degrees))
        features.append(("ramp", x, RAMP_LENGTH, slope, 3, RAMP_LENGTH * slope))
        x += RAMP_LENGTH + 3 + RAMP_GAP
    return features


def proving_ground(kind):
    recipe = json.loads(json.dumps(MAP1, default=list))
    recipe.update({"segments": [], "road_end": 3000.0,
                   "road": {"flat": 5000.0 if kind == "flat" else 0.0, "grow": 1.0, "hills": [],
                            "features": ramps() if kind == "ramps" else []},
                   "checkpoints": [2900], "petrol": []})
    recipe["stages"] = [{"end": 2800.0, "petrol": [2850.0]}]
    recipe["theme"] = MAP1["theme"]
    return recipe


def data_folder(kind):
    folder = pathlib.Path(tempfile.mkdtemp(prefix=f"sundown-{kind}-"))
    shutil.copytree(ROOT / "data", folder / "data")
    recipe = proving_ground(kind)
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


def measure(car, flat, ramp):
    probe = "wait 0.25\nprint value car.x\nprint value car.vx\nprint value car.fuel\n"
    script = choose(car) + "set pref int CurrentMap 1\nset pref int CurrentStage 1\nscene Map1\npress Gas\n"
    rows = samples(run(script + probe * 480, flat))
    start = rows[0][0] if rows else 0.0
    top = max(v for _, _, v, _ in rows)
    reach = next(t for t, _, v, _ in rows if v >= 0.9 * top) - start
    empty = next((x for _, x, _, fuel in rows if fuel <= 0.0), rows[-1][1])
    climb_rows = samples(run(script + probe * 480, ramp))
    furthest = max(x for _, x, _, _ in climb_rows)
    passed, x = 0, RAMP_START
    for degrees in RAMP_DEGREES:
        if furthest > x + RAMP_LENGTH + 3:
            passed = degrees
        x += RAMP_LENGTH + 3 + RAMP_GAP
    return {"top": top, "reach": reach, "climb": passed, "range": empty}


def figures():
    flat, ramp = data_folder("flat"), data_folder("ramps")
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
            results = list(pool.map(lambda c: measure(c, flat, ramp), range(10)))
    finally:
        shutil.rmtree(flat, ignore_errors=True)
        shutil.rmtree(ramp, ignore_errors=True)
    print("| car | " + " | ".join(BAR_NAMES) + " | top speed (m/s) | to 90 % (s) | steepest ramp (°) | "
          "fuel range on 1-1 (m) |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for car, r in enumerate(results):
        bars = " | ".join(str(b) for b in BARS[car])
        print(f"| {car} | {bars} | {r['top']:.1f} | {r['reach']:.2f} | {r['climb']} | {r['range']:.0f} |")


def stage_runs(car):
    finished = []
    for m, s in STAGES:
        script = (choose(car, "full") + f"set pref int CurrentMap {m}\nset pref int CurrentStage {s}\n"
                  f"scene Map{m}\nautopilot on\nuntil event result 900\nwait 0.2\nprint text ResultTitle\n")
        titles = [e["value"] for e in run(script) if e.get("event") == "print" and e.get("name") == "ResultTitle"]
        finished.append(bool(titles) and titles[0] == "Stage completed!")
    return finished


def stages():
    with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
        table = list(pool.map(stage_runs, range(10)))
    print("| car | " + " | ".join(f"{m}-{s}" for m, s in STAGES) + " |")
    print("|---:|" + "---|" * len(STAGES))
    for car, row in enumerate(table):
        print(f"| {car} | " + " | ".join("✓" if done else "✗" for done in row) + " |")


if __name__ == "__main__":
    {"figures": figures, "stages": stages}[sys.argv[1] if len(sys.argv) > 1 else "figures"]()
