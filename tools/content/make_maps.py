#!/usr/bin/env python3
"""Writes every map from its recipe (map_recipes.py):
  data/scenes/Map<N>.json         the road, its bridges, petrol cans, checkpoints, the
                                  backdrop, the stages, the ten cars and the race managers
                                  (the race screen is an include written by
                                  make_race_screen.py)
  data/scenes/Map<N>Objects.json  the road segments with the zombies, boxes, barrels,
                                  planks and saws on them, the activation area that
                                  switches them on near the player, the zombies' voice,
                                  the rocket button and the ammunition label
  data/art/map<N>.json            the map's look (map_art.py)
  data/scenes/build.json          the scenes in build-index order

The templates the objects are copies of are written by make_world_objects.py.
Adding a map is writing a recipe and naming it in MAPS. Run it again after a change
and commit the JSON it writes.
"""
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from map_art import theme_art, road_skin  # noqa: E402
import house_ad  # noqa: E402
from map_recipes import MAPS  # noqa: E402
from map_road import Road  # noqa: E402
from make_cars import CARS, tire_friction  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "data" / "scenes"
ART = ROOT / "data" / "art"

WATCHER_LAYER = 9
MARKER_LAYER = 15
# Every map carries every car of make_cars.py (the game's count is RecordSizes::kCars).
CAR_COUNT = len(CARS)

# How high above the road a placed object's origin sits, so that dynamic objects
# settle onto it in the first steps (half their height and a little more).
LIFT = {"Box": 0.55, "RandomBox": 0.55, "BrickBox": 0.55, "Barrel": 0.6, "Plank": 1.25, "Saw": 0.6}
# Objects whose box collider is only switched on while the car is near.
NEAR_COLLIDERS = ("Box", "BrickBox")


def r(value):
    return round(value, 4)


def vec(x, y):
    return [r(x), r(y)]


def trigger(name, tag, x, y, size, sprite=None):
    components = [{"type": "BoxCollider2D", "size": size, "isTrigger": True}]
    if sprite:
        components.append({"type": "SpriteRenderer", "sprite": sprite, "size": size, "sortingOrder": 5})
    return {"name": name, "tag": tag, "position": [round(x, 3), round(y, 3)], "components": components}


# ---------------------------------------------------------------- the scene
def background(recipe):
    # Layers far to near; each is one tile with a copy on either side, and the
    # tile jumps by its width once the camera has passed it.
    objects = []
    for layer in recipe["theme"]["layers"]:
        name, sprite, effect_x, effect_y, width, height, color, order, lift = (
            layer["name"], layer["sprite"], layer["x"], layer["y"], layer["width"], layer["height"],
            layer["color"], layer["order"], layer["lift"])
        tile = {"type": "SpriteRenderer", "sprite": sprite, "size": [width, height], "color": color,
                "sortingOrder": order}
        children = [{"name": f"Background{name}{side}", "position": [offset, 0], "components": [dict(tile)]}
                    for side, offset in (("Left", -width), ("Right", width))]
        for overlay in layer.get("overlays", []):
            # A glow over the sky (the map's sunset colours), moving with it.
            for side, offset in (("", 0), ("Left", -width), ("Right", width)):
                children.append({"name": f"Background{name}{overlay['name']}{side}", "position": [offset, 0],
                                 "components": [{"type": "SpriteRenderer", "sprite": overlay["sprite"],
                                                 "size": [width, height], "sortingOrder": order + 1}]})
        objects.append({
            "name": f"Background{name}", "position": [0, height / 2 - lift],
            "components": [tile, {"type": "Paralax", "cam": "SceneCamera",
                                  "parallaxEffectx": effect_x, "parallaxEffecty": effect_y}],
            "children": children,
        })
    return objects


def ledge(road, x, length, height):
    y = max(road.height(x), road.height(x + length)) + height
    return {"name": f"Ledge{int(x)}", "tag": "Overpass", "position": [x + length / 2, y],
            "components": [{"type": "BoxCollider2D", "size": [length, 0.4], "material": "Road"}]}


def stage_ends(recipe):
    return [stage["end"] for stage in recipe["stages"]]


def stages(recipe, road):
    children = []
    ends = stage_ends(recipe)
    for i, end in enumerate(ends):
        stage = recipe["stages"][i]
        objects = [ledge(road, *shape) for shape in stage.get("ledges", [])]
        # Each stage has its own petrol cans: the fuel it asks of the car is its own.
        for x in stage.get("petrol", []):
            can = petrol(road, x)
            can["name"] += f"S{i + 1}"
            objects.append(can)
        if recipe.get("the_end") and i == len(ends) - 1:
            # The last stage of the game ends on the trigger as well as at its end position.
            objects.append(trigger("TheEnd", "TheEnd", end + 2, road.height(end) + 2, [2, 6], "finish.flag"))
        children.append({"name": f"Stage{i + 1}", "active": False, "children": objects})
    return {"name": "Stages", "children": children}


def managers():
    return {"name": "Managers", "components": [
        {"type": "SaveLoadManager", "achCollection": "Managers"},
        {"type": "Localization"},
        {"type": "Achievements", "achievEarn": "AchievEarn", "audioSource": "AchievSound"},
        {"type": "NoticeUI", "notice": "NoticeBanner", "noticeText": "NoticeText", "basePic": "ui.banner",
         "trickPic": "ui.banner", "effectText": "EffectText", "audioSource": "NoticeSound"},
        {"type": "LoadScene", "transaction": "Transition"},
        {"type": "Resources"},
        {"type": "Championship"},
        {"type": "PhysicsMaterials", "materials": [
            {"name": "Road", "friction": 0.5, "bounciness": 0},
            {"name": "Tire", "friction": 1.0, "bounciness": 0},
            # Each car's own tires (make_cars.py): their grip follows the car's grip bar.
            *[{"name": f"Tire{car}", "friction": tire_friction(car), "bounciness": 0} for car in range(CAR_COUNT)],
            {"name": "CarBody", "friction": 0.3, "bounciness": 0}]},
    ]}


def race_manager(recipe):
    return {"name": "RaceManager", "components": [
        {"type": "GameManager", "stages": "Stages", "endPos": [[x, 0] for x in stage_ends(recipe)],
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
         "music": "RaceMusic"}]}


def road_object(recipe, road):
    road_components = [{"type": "ChainCollider2D", "points": road.points(), "material": "Road"}]
    if recipe["theme"].get("skin"):
        # The map draws its own ground (the skin sprites); the road itself shows nothing.
        road_components.append({"type": "SpriteRenderer", "sprite": "map.hidden"})
    return {"name": "Road", "tag": "Ground", "components": road_components}


def skin_objects(recipe, road):
    if not recipe["theme"].get("skin"):
        return []
    return [{"name": f"Ground{i}", "position": vec(*chunk["position"]),
             "components": [{"type": "SpriteRenderer", "sprite": chunk["sprite"], "size": vec(*chunk["size"]),
                             "sortingOrder": -1}]}
            for i, chunk in enumerate(road_skin(recipe, road)["chunks"])]


def furniture(recipe, road):
    """Road furniture: signs, posts, plants at the back of the road, drawn behind it
    so that their feet sink into the ground."""
    placed = []
    for i, (x, sprite, width, height) in enumerate(recipe["theme"].get("furniture", [])):
        y = min(road.height(x - width / 2), road.height(x + width / 2)) + height / 2 - 0.3
        placed.append({"name": f"Furniture{i}", "position": vec(x, y),
                       "components": [{"type": "SpriteRenderer", "sprite": sprite, "size": vec(width, height),
                                       "sortingOrder": -2}]})
    return placed


def petrol(road, x):
    return trigger(f"Petrol{int(x)}", "Petrol", x, road.height(x) + 1.2, [1.0, 1.4], "petrol.can")


def checkpoint(road, index, x):
    return {"name": f"CheckPoint{index + 1}", "position": [x, road.height(x) + 2],
            "components": [{"type": "BoxCollider2D", "size": [1, 4], "isTrigger": True}, {"type": "CheckPoint"}]}


def scene(recipe):
    road = Road(recipe)
    cars = [{"template": f"Car{i}", "position": [0, 2.2]} for i in range(CAR_COUNT)]
    ravines = road.ravines
    objects = [
        managers(),
        road_object(recipe, road),
        *[road.bridge(i, ravine) for i, ravine in enumerate(ravines)],
        # Falling from a bridge into its ravine starts a new run.
        *[road.bridge_fall(i, ravine) for i, ravine in enumerate(ravines)],
        *[petrol(road, x) for x in recipe["petrol"]],
        *background(recipe),
        *skin_objects(recipe, road),
        *furniture(recipe, road),
        stages(recipe, road),
        *cars,
        {"name": "CarManager", "components": [
            {"type": "CarManager", "carControllers": [f"Car{i}" for i in range(CAR_COUNT)],
             "cameraMoving": "SceneCamera"},
        ]},
        race_manager(recipe),
        {"name": "ScreamSource", "components": [{"type": "AudioSource"}]},
        *[checkpoint(road, i, x) for i, x in enumerate(recipe["checkpoints"])],
        {"name": "SceneCamera", "tag": "SceneCamera", "position": [3, 3],
         "components": [{"type": "Camera", "orthographicSize": 7},
                        {"type": "CameraMoving", "smoothing": 6, "camstartx": 3, "camstarty": 1.5},
                        # The camera box effect shakes with the first clip; a blast plays its own.
                        {"type": "Animation", "clips": ["Shake", "Steady", "CamExplosion"]}]},
        {"name": "RaceMusic", "components": [{"type": "AudioSource", "clip": recipe["music"], "loop": True,
                                              "volume": 0.8, "playOnAwake": True}]},
    ]
    objects += ads_objects()
    return {"include": ["RaceScreen", f"{recipe['scene']}Objects"], "objects": objects}


def ads_objects():
    """The race's ads manager: the result window's bonus is paid by a rewarded ad
    (its overlay comes with the race screen)."""
    return [house_ad.ads_manager()]


# ---------------------------------------------------------------- the world objects
NO_NEAR = False


def template_lift(template):
    for prefix in ("SpecificBox", "RandomBox", "BrickBox"):
        if template.startswith(prefix):
            return LIFT["Box"]
    return 0.0 if template.startswith("Zombie") else LIFT[template]


def placed(road, entry):
    """One object of a segment: (template, x, name) or (template, x, name, extra)
    where extra may give "lift" (metres above the road instead of the template's own)."""
    template, x, name = entry[0], entry[1], entry[2]
    extra = entry[3] if len(entry) > 3 else {}
    lift = extra.get("lift", template_lift(template))
    description = {"template": template, "position": vec(x, road.height(x) + lift), "name": name}
    if template in NEAR_COLLIDERS and not NO_NEAR:
        description["components"] = [{"type": "CollisionDistance"}]
    return description


def segment(road, name, x0, x1, objects):
    """A road segment: its marker spans the segment, its first child holds the objects
    and stays off until the activation area reaches the marker."""
    cx = (x0 + x1) / 2
    return {"name": name, "tag": "Pattern", "layer": MARKER_LAYER, "position": vec(cx, 0), "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": vec(x1 - x0, 60), "offset": [0, 0]},
    ], "children": [{"name": f"{name}Objects", "active": False, "position": vec(-cx, 0),
                     "children": [placed(road, entry) for entry in objects]}]}


def screen():
    """The rocket button (with its reload indicator) and the ammunition label, on a
    canvas of their own so the race screen's file stays as it is."""
    return {"name": "WorldScreen", "components": [{"type": "Canvas"}], "children": [
        # Hidden until the car that carries the launcher shows it (car 9 at full weapon).
        {"name": "Rocket", "position": [240, -260], "active": False, "components": [
            {"type": "Image", "sprite": "ui.Rocket"},
            {"type": "Button", "onPress": [{"target": "Car9RocketGun", "method": "StartRocket"}]},
            {"type": "Anchor", "edge": [1, -1]},  # beside the gas and boost buttons on any screen
        ], "children": [
            {"name": "RocketReload", "components": [
                {"type": "Image", "sprite": "ui.rocketReload", "color": [0, 0, 0, 0.5], "fillAmount": 0}]},
        ]},
        {"name": "PatronCount", "position": [240, -180], "components": [
            {"type": "Text", "text": "0", "fontSize": 30}, {"type": "Anchor", "edge": [1, -1]}]},
    ]}


# ---------------------------------------------------------------- laid-out stages
# What a recipe's stage may ask for, each a short run of objects along the road:
# name -> (width in metres, [(template, offset from the pattern's x, extra)]).
ZOMBIE = "zombie"  # a zombie of the stage's next kind
PATTERNS = {
    "pack": (9, [(ZOMBIE, 0, {}), (ZOMBIE, 3, {}), (ZOMBIE, 6, {})]),
    "horde": (15, [(ZOMBIE, 2.5 * i, {}) for i in range(6)]),
    "boss": (4, [("Zombie4", 0, {})]),
    "box": (2, [("Box", 0, {})]),
    # A crate with a brick box on top: knocked away, the brick falls and breaks.
    "stack": (2, [("Box", 0, {}), ("BrickBox", 0, {"lift": 1.6})]),
    "wall": (3, [("BrickBox", dx, {"lift": 0.55 + 1.02 * row}) for row in range(3) for dx in (0, 1.02)]),
    "barrels": (5, [("Barrel", 1.2 * i, {}) for i in range(3)]),
    "barrels7": (10, [("Barrel", 1.2 * i, {}) for i in range(7)]),
    "plank": (2, [("Plank", 0, {})]),
    "fence": (7, [("Plank", 2.2 * i, {}) for i in range(3)]),
    "saw": (3, [("Saw", 0, {})]),
    "random": (2, [("RandomBox", 0, {})]),
    "wild": (2, [("RandomBoxWild", 0, {})]),
}
SEGMENT_LENGTH = 50.0


def pattern(name):
    if name.startswith("specific:"):
        effect = name.split(":", 1)[1]
        template = "SpecificBox" if effect == "JupiterEffect" else f"SpecificBox{effect.removesuffix('Effect')}"
        return 2, [(template, 0, {})]
    return PATTERNS[name]


def keep_clear(recipe):
    """Stretches where nothing is placed: the ravines and their banks."""
    return [(f[1] - 8, f[2] + 8) for f in recipe["road"].get("features", []) if f[0] == "ravine"]


def lay_out(recipe, road, start, stage, number):
    """Spreads a stage's patterns evenly from `start` to the stage's end, out of the
    ravines, and cuts them into segments. Zombie kinds cycle through the stage's list."""
    end = stage["end"] - 12
    clear = keep_clear(recipe)
    names = stage["patterns"]
    kinds = stage["kinds"]
    # The free stretches of the road and where the patterns go along them.
    free, x = [], start
    for a, b in sorted(clear):
        if b <= x or a >= end:
            continue
        if a > x:
            free.append((x, a))
        x = max(x, b)
    if x < end:
        free.append((x, end))
    total = sum(b - a for a, b in free)
    widths = [pattern(name)[0] for name in names]
    gap = (total - sum(widths)) / len(names)
    assert gap > 1.0, f"{recipe['scene']} stage {number}: too many patterns for its road"
    placements, counters, kind_index = [], {}, 0
    cursor, piece = gap / 2, 0
    for name, width in zip(names, widths):
        # Walk the free stretches to the pattern's place.
        offset = cursor
        for a, b in free:
            if offset + width <= b - a:
                x0 = a + offset
                break
            offset -= b - a
        else:
            x0 = free[-1][1] - width
        for template, dx, extra in pattern(name)[1]:
            if template == ZOMBIE:
                template = f"Zombie{kinds[kind_index % len(kinds)]}"
                kind_index += 1
            base = "Boss" if template == "Zombie4" else template
            counters[base] = counters.get(base, 0) + 1
            placements.append((template, round(x0 + dx, 2), f"{base}S{number}n{counters[base]}", extra))
        cursor += width + gap
        piece += 1
    segments, first = [], start
    while first < stage["end"]:
        last = min(first + SEGMENT_LENGTH, stage["end"])
        inside = [p for p in placements if first <= p[1] < last]
        if inside:
            segments.append((f"Segment{number}x{int(first)}", first, last, inside))
        first = last
    return segments


def all_segments(recipe, road):
    segments = list(recipe.get("segments", []))
    start = recipe.get("laid_out_from", 40.0)
    for number, stage in enumerate(recipe["stages"], start=1):
        if stage.get("patterns"):
            segments += lay_out(recipe, road, start, stage, number)
        start = max(start, stage["end"] + 8)
    return segments


def scene_objects(recipe):
    road = Road(recipe)
    return [
        {"name": "Voice", "components": [{"type": "AudioSource", "clip": "zombieVoice"}]},
        {"name": "WorldSounds", "components": [{"type": "AudioSource", "clip": "boxBreak"}]},
        {"name": "ActivationArea", "layer": WATCHER_LAYER, "components": [
            {"type": "Rigidbody2D", "gravityScale": 0, "fixedRotation": True},
            # About two screens wide around the view: objects wake before they come into sight.
            {"type": "BoxCollider2D", "isTrigger": True, "size": [56, 40]},
            {"type": "FollowView", "target": "SceneCamera", "offset": [6, 0]},
            {"type": "ZombieDetect"},
            {"type": "CarDetect"},
        ]},
        *[segment(road, *layout) for layout in all_segments(recipe, road)],
        screen(),
    ]


def write(path, value):
    path.write_text(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    for recipe in MAPS:
        name = recipe["scene"]
        write(SCENES / f"{name}.json", scene(recipe))
        write(SCENES / f"{name}Objects.json", {"objects": scene_objects(recipe)})
        art = theme_art(recipe, Road(recipe))
        if art:
            # Written compactly: the ground of a map is thousands of small shapes.
            (ART / f"{name.lower()}.json").write_text(json.dumps(art, separators=(",", ":")) + "\n")
    build = ["StartScene", "Menu"] + [recipe["scene"] for recipe in MAPS]
    (SCENES / "build.json").write_text(json.dumps(build) + "\n")


if __name__ == "__main__":
    main()
