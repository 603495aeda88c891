#!/usr/bin/env python3
"""Writes the first map's scene, data/scenes/Map1.json: the road of its stages,
the ten cars and the race managers (the race screen is an include written by
make_race_screen.py).

The road is one chain collider tagged "Ground" (hills, a ramp, a ravine) with
raised parts tagged "Overpass" (a bridge over the ravine, a ledge). Stage 1 is
played to x = 520; stages 2 and 3 run further along the same road.
Run it again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
STAGE_ENDS = [520.0, 760.0, 1000.0]
ROAD_END = 1100.0

# The ravine the bridge spans.
RAVINE = (300.0, 336.0)
RAVINE_DEPTH = 9.0


def ground_height(x):
    if x < 25:
        return 0.0
    # Rolling hills, growing steeper further on.
    t = x - 25
    grow = min(1.0, t / 120.0)
    y = grow * (2.2 * math.sin(t / 14.0) + 1.4 * math.sin(t / 5.3 + 1.0) * 0.35 + 3.0 * math.sin(t / 41.0))
    # A ramp: a climb that ends in a drop.
    if 180 <= x < 200:
        y += (x - 180) * 0.22
    elif 200 <= x < 206:
        y += 4.4 * (1 - (x - 200) / 6)
    # The ravine under the bridge.
    a, b = RAVINE
    if a - 4 <= x <= b + 4:
        edge = min(x - (a - 4), (b + 4) - x)
        y -= min(RAVINE_DEPTH, max(0.0, edge) * 2.5)
    return y


def road_points():
    points = []
    x = -40.0
    while x <= ROAD_END:
        points.append([round(x, 2), round(ground_height(x), 3)])
        x += 1.0
    # Walls at both ends keep cars on the road.
    return [[-40.0, 20.0]] + points + [[ROAD_END, 20.0]]


def bridge():
    a, b = RAVINE
    left = ground_height(a - 4)
    right = ground_height(b + 4)
    planks = []
    count = 10
    span = (b + 4) - (a - 4)
    for i in range(count):
        x0 = (a - 4) + span * i / count
        x1 = (a - 4) + span * (i + 1) / count
        y0 = left + (right - left) * i / count
        y1 = left + (right - left) * (i + 1) / count
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 - 0.15
        angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
        planks.append({
            "name": f"BridgePlank{i}", "tag": "Overpass", "position": [round(cx, 3), round(cy, 3)],
            "rotation": round(angle, 3),
            "components": [{"type": "BoxCollider2D", "size": [round(span / count + 0.05, 3), 0.3],
                            "material": "Road"}],
        })
    return {"name": "Bridge", "children": planks}


def trigger(name, tag, x, y, size, sprite=None):
    components = [{"type": "BoxCollider2D", "size": size, "isTrigger": True}]
    if sprite:
        components.append({"type": "SpriteRenderer", "sprite": sprite, "size": size, "sortingOrder": 5})
    return {"name": name, "tag": tag, "position": [round(x, 3), round(y, 3)], "components": components}


def petrol(x):
    return trigger(f"Petrol{int(x)}", "Petrol", x, ground_height(x) + 1.2, [1.0, 1.4], "petrol.can")


def background():
    # Three layers far to near; each is one tile with a copy on either side, and the
    # tile jumps by its width once the camera has passed it.
    layers = [("Sky", 1.0, 0.0, 60.0, 40.0, [0.45, 0.65, 0.9, 1], -30),
              ("Mountains", 0.8, 0.3, 48.0, 14.0, [0.35, 0.4, 0.55, 1], -20),
              ("Hills", 0.5, 0.15, 36.0, 8.0, [0.3, 0.5, 0.3, 1], -10)]
    objects = []
    for name, effect_x, effect_y, width, height, color, order in layers:
        tile = {"type": "SpriteRenderer", "sprite": f"background.{name.lower()}", "size": [width, height],
                "color": color, "sortingOrder": order}
        objects.append({
            "name": f"Background{name}", "position": [0, height / 2 - (4 if name != "Sky" else 10)],
            "components": [tile, {"type": "Paralax", "cam": "SceneCamera",
                                  "parallaxEffectx": effect_x, "parallaxEffecty": effect_y}],
            "children": [{"name": f"Background{name}{side}", "position": [offset, 0], "components": [dict(tile)]}
                         for side, offset in (("Left", -width), ("Right", width))],
        })
    return objects


def ledge(x, length, height):
    y = max(ground_height(x), ground_height(x + length)) + height
    return {"name": f"Ledge{int(x)}", "tag": "Overpass", "position": [x + length / 2, y],
            "components": [{"type": "BoxCollider2D", "size": [length, 0.4], "material": "Road"}]}


def scene():
    cars = [{"template": f"Car{i}", "position": [0, 2.2]} for i in range(10)]
    stages = {"name": "Stages", "children": [
        {"name": "Stage1", "active": False, "children": [ledge(420, 24, 2.5)]},
        {"name": "Stage2", "active": False, "children": [ledge(600, 30, 3.0)]},
        {"name": "Stage3", "active": False, "children": [
            ledge(850, 30, 3.5),
            # The last stage ends on the trigger as well as at its end position.
            trigger("TheEnd", "TheEnd", STAGE_ENDS[2] + 2, ground_height(STAGE_ENDS[2]) + 2, [2, 6], "finish.flag")]},
    ]}
    objects = [
        {"name": "Managers", "components": [
            {"type": "SaveLoadManager", "achCollection": "Managers"},
            {"type": "Localization"},
            {"type": "Achievements"},
            {"type": "NoticeUI", "notice": "NoticeBanner", "noticeText": "NoticeText", "basePic": "ui.banner",
             "trickPic": "ui.banner", "effectText": "EffectText", "audioSource": "NoticeSound"},
            {"type": "LoadScene", "transaction": "Transition"},
            {"type": "Resources"},
            {"type": "Championship"},
            {"type": "PhysicsMaterials", "materials": [
                {"name": "Road", "friction": 0.5, "bounciness": 0},
                {"name": "Tire", "friction": 1.0, "bounciness": 0},
                {"name": "CarBody", "friction": 0.3, "bounciness": 0}]},
        ]},
        {"name": "Road", "tag": "Ground", "components": [
            {"type": "ChainCollider2D", "points": road_points(), "material": "Road"}]},
        bridge(),
        # Falling from the bridge into the ravine starts a new run.
        trigger("BridgeFall", "BridgeFall", (RAVINE[0] + RAVINE[1]) / 2, ground_height((RAVINE[0] + RAVINE[1]) / 2) + 1.0,
                [RAVINE[1] - RAVINE[0] - 2, 1.5]),
        petrol(160.0),
        petrol(390.0),
        *background(),
        stages,
        *cars,
        {"name": "CarManager", "components": [
            {"type": "CarManager", "carControllers": [f"Car{i}" for i in range(10)], "cameraMoving": "SceneCamera"},
        ]},
        {"name": "RaceManager", "components": [
            {"type": "GameManager", "stages": "Stages", "endPos": [[x, 0] for x in STAGE_ENDS],
             "saveLoadManager": "Managers", "remTimeText": "RemTimeText", "racingTimeText": "RacingTimeText",
             "stopWatch": "StopWatch", "sliderDistance": "SliderDistance",
             "sliderRecordDistanceMap": "SliderRecordDistanceMap", "pauseWin": "PauseWin", "lockWin": "LockWin",
             "enableLifes": ["Life0", "Life1", "Life2"], "roadCollider": "Road",
             "transiction": "Transition", "resultWin": "ResultWin", "bonusWin": "BonusWin", "bonusText": "BonusText",
             "sliderResultDistance": "SliderResultDistance", "sliderRecordDistance": "SliderRecordDistance",
             "distanceText": "DistanceText", "zombieText": "ZombieText", "destoiesText": "DestoiesText",
             "avSpeedText": "AvSpeedText", "distanceTextDol": "DistanceTextDol", "zombieTextDol": "ZombieTextDol",
             "destroiesTextDol": "DestroiesTextDol", "avSpeedTextDol": "AvSpeedTextDol",
             "distPlusText": "DistPlusText", "zombiePlusText": "ZombiePlusText", "destrPlusText": "DestrPlusText",
             "totalMoneyText": "TotalMoneyText", "toBeCont": "ToBeCont", "endMusic": "EndMusic",
             "audioSoucres": "ScreamSource", "clip": "scream", "championship": "Managers",
             "music": "RaceMusic"}]},
        {"name": "ScreamSource", "components": [{"type": "AudioSource"}]},
        {"name": "CheckPoint1", "position": [250, ground_height(250) + 2],
         "components": [{"type": "BoxCollider2D", "size": [1, 4], "isTrigger": True}, {"type": "CheckPoint"}]},
        {"name": "SceneCamera", "tag": "SceneCamera", "position": [3, 3],
         "components": [{"type": "Camera", "orthographicSize": 7},
                        {"type": "CameraMoving", "smoothing": 6, "camstartx": 3, "camstarty": 1.5},
                        # The camera box effect shakes with the first clip; a blast plays its own.
                        {"type": "Animation", "clips": ["Shake", "Steady", "CamExplosion"]}]},
        {"name": "RaceMusic", "components": [{"type": "AudioSource", "clip": "music.race1", "loop": True,
                                              "volume": 0.8, "playOnAwake": True}]},
    ]
    # The race screen (controls, gauges, the result and pause windows, the notice
    # banner) is written by make_race_screen.py into RaceScreen.json; the zombies,
    # boxes, barrels, saws and weapons of the map by make_world_objects.py into
    # Map1Objects.json.
    return {"include": ["RaceScreen", "Map1Objects"], "objects": objects}


def main():
    path = ROOT / "data" / "scenes" / "Map1.json"
    path.write_text(json.dumps(scene(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
