"""The recipes of the six maps, read by make_maps.py.

A recipe names its scene, music and theme (sky, backdrop layers, ground colours,
road furniture), its road (rolling hills plus ramps, climbs and ravines with their
bridges; see map_road.py), its petrol cans and checkpoints, and its stages. Every
stage runs from the start of the road to its `end`; the objects of the stretch
since the previous stage's end are `patterns` (make_maps.PATTERNS) spread evenly
along it, zombies cycling through the stage's `kinds` (1-3 ordinary, growing in
size; 4 is the boss). A stage may add `ledges` (x, length, height above the road)
that only it shows. The first map's first stage is laid out by hand.
"""


def furniture(start, end, step, kinds):
    """Road furniture every `step` metres, cycling through (sprite, width, height)."""
    placed, x, i = [], start, 0
    while x < end:
        sprite, width, height = kinds[i % len(kinds)]
        placed.append((round(x, 1), sprite, width, height))
        x += step + (i * 7) % 11
        i += 1
    return placed


def petrol_every(gap, start, end):
    """A stage's petrol cans: every `gap` metres from the start of the road, and one
    in the middle of the stage's own stretch (from `start`, the previous stage's end)
    if it would have none. The longest drive between two refills is what the tank
    must hold: `gap` times the stage's fuel factor is the stage's fuel demand, and it
    grows by a few percent from each stage to the next."""
    cans = [float(x) for x in range(gap, int(end), gap)]
    if not any(start <= x < end for x in cans):
        cans.append(round((start + end) / 2, 1))
    return sorted(cans)


def sky(tint, glow):
    return {"name": "Sky", "sprite": "background.sky", "x": 1.0, "y": 0.0, "width": 60.0, "height": 40.0,
            "color": tint, "order": -30, "lift": 10,
            "overlays": [{"name": "Glow", "sprite": f"background.{glow['scene']}.glow", "top": glow["top"],
                          "bottom": glow["bottom"], "reach": 0.1}]}


def layer(scene, name, depth, shape):
    """depth 0 far, 1 middle, 2 near: nearer layers follow the camera less."""
    x, y, width, height, order = [(0.85, 0.3, 64.0, 16.0, -20), (0.65, 0.2, 48.0, 11.0, -15),
                                  (0.45, 0.12, 36.0, 8.0, -10)][depth]
    return {"name": name, "sprite": f"background.{scene}.{name.lower()}", "x": x, "y": y, "width": width,
            "height": height, "color": [1, 1, 1, 1], "order": order, "lift": 4, "silhouette": shape}


MAP1_SEGMENTS = [
    ("Segment1", 40, 120, [
        ("Zombie1", 55, "Zombie1a"),
        ("Box", 65, "Box1"),
        ("Zombie2", 75, "Zombie2a"),
        ("RandomBox", 85, "RandomBox1"),
        ("Barrel", 95, "Barrel1"),
        ("Barrel", 96.2, "Barrel2"),
        ("Plank", 98.5, "Plank1"),
        ("Zombie3", 110, "Zombie3a"),
    ]),
    ("Segment2", 120, 178, [
        ("Box", 130, "Box2"),
        # On top of the box: when the car knocks the box away it falls and breaks.
        ("BrickBox", 130, "BrickBox1", {"lift": 1.6}),
        ("Saw", 140, "Saw1"),
        ("Zombie1", 143, "Zombie1b"),
        ("SpecificBox", 155, "SpecificBox1"),
        ("Zombie4", 168, "Boss1"),
    ]),
    ("Segment3", 210, 295, [
        ("Zombie2", 220, "Zombie2b"),
        ("Zombie1", 223, "Zombie1c"),
        ("Zombie3", 226, "Zombie3b"),
        ("Barrel", 240, "Barrel3"),
        ("Box", 250, "Box3"),
        ("Plank", 258, "Plank2"),
        ("Zombie2", 270, "Zombie2c"),
        ("Saw", 285, "Saw2"),
        ("Zombie1", 288, "Zombie1d"),
    ]),
    ("Segment4", 345, 500, [
        ("Zombie3", 360, "Zombie3c"),
        ("RandomBox", 380, "RandomBox2"),
        ("Barrel", 400, "Barrel4"),
        ("Barrel", 401.2, "Barrel5"),
        ("Box", 410, "Box4"),
        ("Zombie4", 450, "Boss2"),
        ("Zombie1", 465, "Zombie1e"),
        ("Box", 480, "Box5"),
    ]),
]

MAP1 = {
    "scene": "Map1", "music": "music.race1", "road_end": 1950.0,
    "road": {"flat": 25, "grow": 120.0,
             "hills": [(2.2, 14.0, 0.0, 1.0), (1.4, 5.3, 1.0, 0.35), (3.0, 41.0, 0.0, 1.0)],
             "features": [("ramp", 180, 20, 0.22, 6, 4.4), ("ravine", 300.0, 336.0, 9.0, {"planks": 14, "gap": [7], "drop": 0.4})]},
    "theme": {"layers": [
        {"name": "Sky", "sprite": "background.sky", "x": 1.0, "y": 0.0, "width": 60.0, "height": 40.0,
         "color": [0.45, 0.65, 0.9, 1], "order": -30, "lift": 10},
        {"name": "Mountains", "sprite": "background.mountains", "x": 0.8, "y": 0.3, "width": 48.0, "height": 14.0,
         "color": [0.35, 0.4, 0.55, 1], "order": -20, "lift": 4},
        {"name": "Hills", "sprite": "background.hills", "x": 0.5, "y": 0.15, "width": 36.0, "height": 8.0,
         "color": [0.3, 0.5, 0.3, 1], "order": -10, "lift": 4}]},
    "petrol": [],
    "checkpoints": [250],
    "segments": MAP1_SEGMENTS,
    "laid_out_from": 580.0,
    "stages": [
        # The first stage asks for a few upgrades: a new car's tank does not reach its
        # only petrol can.
        {"end": 1200.0, "petrol": [1130.0], "ledges": [(420, 24, 2.5)], "kinds": [1, 2, 1, 3], "patterns": [
            "pack", "boss", "random", "barrels", "pack", "boss", "stack", "saw", "boss", "pack", "box",
            "boss", "barrels7", "boss"]},
        {"end": 1500.0, "petrol": petrol_every(950, 1200.0, 1500.0), "ledges": [(1250, 30, 3.0)], "kinds": [2, 1, 3],
         "patterns": ["boss", "pack", "wild", "boss", "plank", "pack", "boss", "horde", "saw", "boss", "random",
                      "boss", "pack"]},
        {"end": 1850.0, "petrol": petrol_every(574, 1500.0, 1850.0), "ledges": [(1600, 30, 3.5)], "kinds": [2, 3, 1],
         "patterns": ["pack", "random", "barrels", "pack", "saw", "stack", "horde", "pack", "box", "plank", "pack"]},
    ],
}

MAP2 = {
    "scene": "Map2", "music": "music.race2", "road_end": 1750.0,
    "road": {"flat": 25, "max_climb": 0.36, "grow": 100.0,
             "hills": [(2.8, 16.0, 0.0, 1.0), (0.6, 6.0, 0.5, 1.0), (3.6, 47.0, 0.0, 1.0)],
             "features": [("ramp", 200, 22, 0.25, 6, 5.5),
                          ("ravine", 330.0, 352.0, 10.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 640, 60, 8.0), ("ramp", 760, 24, 0.28, 6, 6.72), ("rise", 850, 50, -8.0),
                          ("ravine", 1010.0, 1034.0, 11.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 1100, 60, 10.0)]},
    "theme": {
        "layers": [
            sky([0.95, 0.72, 0.45, 1], {"scene": "map2", "top": [1, 0.6, 0.3, 0], "bottom": [1, 0.55, 0.2, 0.55]}),
            layer("map2", "Mesas", 0, {"shape": "mesas", "base": -0.05, "height": 0.5, "phase": 0.4,
                                       "color": [0.78, 0.5, 0.38, 1], "shade": [0.7, 0.44, 0.33, 1]}),
            layer("map2", "Dunes", 1, {"shape": "dunes", "base": 0.0, "height": 0.18, "color": [0.9, 0.7, 0.44, 1]}),
            layer("map2", "NearDunes", 2, {"shape": "dunes", "base": 0.0, "height": 0.14, "phase": 2.0,
                                           "color": [0.82, 0.6, 0.36, 1], "shade": [0.76, 0.55, 0.32, 1]}),
        ],
        "skin": {"fill": [0.86, 0.7, 0.45, 1], "deepFill": [0.66, 0.48, 0.28, 1], "topLine": [0.94, 0.83, 0.56, 1],
                 "stone": [0.62, 0.46, 0.3, 1], "depth": 4.0, "topWidth": 0.3},
        "furniture": furniture(30, 1580, 22, [("furniture.cactus", 1.4, 2.2), ("furniture.sign", 1.4, 1.8),
                                              ("furniture.cactus", 1.1, 1.6), ("furniture.skull", 0.7, 0.7)]),
    },
    "petrol": [],
    "checkpoints": [300, 750, 1050],
    "stages": [
        {"end": 950.0, "petrol": petrol_every(796, 0.0, 950.0), "ledges": [(500, 24, 2.5)], "kinds": [1, 2, 1, 3], "patterns": [
            "pack", "box", "random", "barrels", "plank", "pack", "stack", "saw", "boss", "pack",
            "specific:CameraEffect", "horde", "boss", "barrels7", "pack", "wall", "random", "boss", "pack", "box",
            "boss"]},
        {"end": 1300.0, "petrol": petrol_every(778, 950.0, 1300.0), "kinds": [2, 1, 3], "patterns": [
            "pack", "wild", "boss", "horde", "saw", "fence", "boss", "barrels", "random", "pack", "boss", "stack",
            "boss"]},
        {"end": 1650.0, "petrol": petrol_every(547, 1300.0, 1650.0), "kinds": [3, 1, 2], "patterns": [
            "horde", "random", "boss", "pack", "wall", "saw", "boss", "barrels7", "pack", "specific:PedalsEffect",
            "boss", "horde", "boss"]},
    ],
}

MAP3 = {
    "scene": "Map3", "music": "music.race3", "road_end": 1850.0,
    "road": {"flat": 25, "max_climb": 0.36, "grow": 90.0,
             "hills": [(3.2, 15.0, 0.0, 1.0), (0.8, 5.5, 1.0, 1.0), (4.0, 44.0, 0.7, 1.0)],
             "features": [("ramp", 220, 24, 0.3, 6, 7.2),
                          ("ravine", 380.0, 404.0, 11.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 520, 80, 10.0), ("rise", 700, 40, -10.0),
                          ("ravine", 780.0, 806.0, 12.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("ramp", 900, 24, 0.3, 6, 7.2), ("rise", 1050, 90, 14.0),
                          ("ravine", 1200.0, 1226.0, 12.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 1260, 40, -14.0)]},
    "theme": {
        "layers": [
            sky([0.5, 0.68, 0.85, 1], {"scene": "map3", "top": [0.95, 0.75, 0.5, 0], "bottom": [0.95, 0.7, 0.45, 0.4]}),
            layer("map3", "Peaks", 0, {"shape": "peaks", "base": -0.1, "peaks": [
                (-0.35, 0.45, 0.22), (-0.05, 0.3, 0.18), (0.2, 0.52, 0.25), (0.42, 0.28, 0.15)],
                "color": [0.42, 0.5, 0.62, 1], "snow": [0.9, 0.93, 0.97, 1]}),
            layer("map3", "Forest", 1, {"shape": "teeth", "base": -0.05, "height": 0.4, "count": 16,
                                        "heights": [0.8, 1.0, 0.7, 0.9, 0.6, 1.0, 0.85],
                                        "color": [0.2, 0.38, 0.3, 1]}),
            layer("map3", "NearForest", 2, {"shape": "teeth", "base": -0.1, "height": 0.55, "count": 11,
                                            "heights": [0.9, 0.7, 1.0, 0.8, 0.95],
                                            "color": [0.12, 0.3, 0.18, 1], "shade": [0.1, 0.25, 0.15, 1]}),
        ],
        "skin": {"fill": [0.4, 0.28, 0.18, 1], "deepFill": [0.22, 0.15, 0.1, 1], "topLine": [0.22, 0.52, 0.22, 1],
                 "stone": [0.5, 0.46, 0.42, 1], "depth": 4.0, "topWidth": 0.4},
        "furniture": furniture(30, 1730, 18, [("furniture.pine", 2.0, 3.4), ("furniture.fence", 2.4, 1.1),
                                              ("furniture.pine", 1.6, 2.6), ("furniture.sign", 1.4, 1.8)]),
    },
    "petrol": [],
    "checkpoints": [330, 760, 1150],
    "stages": [
        {"end": 1050.0, "petrol": petrol_every(785, 0.0, 1050.0), "kinds": [2, 3, 1, 3], "patterns": [
            "pack", "stack", "random", "saw", "pack", "boss", "barrels", "plank", "horde", "boss", "wall", "pack",
            "specific:DeAccelEffect", "boss", "saw", "barrels7", "boss", "pack", "random", "boss"]},
        {"end": 1400.0, "petrol": petrol_every(807, 1050.0, 1400.0), "kinds": [3, 2, 3, 1], "patterns": [
            "horde", "boss", "wild", "saw", "pack", "wall", "boss", "fence", "barrels", "random", "boss", "horde",
            "boss"]},
        {"end": 1750.0, "petrol": petrol_every(600, 1400.0, 1750.0), "kinds": [3, 3, 2], "patterns": [
            "pack", "boss", "random", "saw", "horde", "boss", "wall", "barrels7", "boss", "stack", "pack",
            "specific:CameraEffect", "boss", "saw", "boss"]},
    ],
}

MAP4 = {
    "scene": "Map4", "music": "music.race1", "road_end": 1950.0,
    "road": {"flat": 25, "max_climb": 0.36, "grow": 80.0,
             "hills": [(3.0, 13.0, 0.0, 1.0), (0.7, 5.0, 1.5, 1.0), (4.6, 40.0, 0.3, 1.0)],
             "features": [("ramp", 230, 24, 0.32, 6, 7.68),
                          ("ravine", 420.0, 446.0, 12.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 560, 100, 12.0), ("rise", 760, 50, -12.0),
                          ("ravine", 860.0, 888.0, 12.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("ramp", 980, 26, 0.32, 6, 8.32), ("rise", 1120, 150, 16.0),
                          ("ravine", 1280.0, 1308.0, 13.0, {"planks": 14, "gap": [7], "drop": 0.4})]},
    "theme": {
        "layers": [
            sky([0.55, 0.55, 0.62, 1], {"scene": "map4", "top": [0.85, 0.45, 0.35, 0], "bottom": [0.85, 0.45, 0.35, 0.5]}),
            layer("map4", "Towers", 0, {"shape": "skyline", "base": -0.1, "height": 0.55,
                                        "widths": [3, 2, 4, 2, 3, 1, 3, 2], "heights": [0.6, 0.9, 0.45, 1.0, 0.7, 0.3, 0.8, 0.5],
                                        "color": [0.45, 0.45, 0.55, 1], "windows": [0.95, 0.85, 0.5, 0.8]}),
            layer("map4", "Blocks", 1, {"shape": "skyline", "base": -0.15, "height": 0.5,
                                        "widths": [2, 3, 2, 2, 4, 3], "heights": [0.5, 0.8, 0.35, 0.65, 0.45, 0.9],
                                        "color": [0.35, 0.34, 0.4, 1], "windows": [0.9, 0.75, 0.4, 0.7]}),
            layer("map4", "Rubble", 2, {"shape": "dunes", "base": -0.05, "height": 0.16, "phase": 1.0,
                                        "color": [0.4, 0.36, 0.34, 1], "shade": [0.34, 0.3, 0.29, 1]}),
        ],
        "skin": {"fill": [0.42, 0.42, 0.45, 1], "deepFill": [0.27, 0.26, 0.26, 1], "topLine": [0.2, 0.2, 0.22, 1],
                 "stone": [0.58, 0.52, 0.46, 1], "depth": 3.5, "topWidth": 0.3},
        "furniture": furniture(30, 1780, 20, [("furniture.lamp", 1.6, 4.0), ("furniture.barrier", 2.0, 1.0),
                                              ("furniture.wreck", 3.0, 1.4), ("furniture.lamp", 1.6, 4.0)]),
    },
    "petrol": [],
    "checkpoints": [350, 800, 1250],
    "stages": [
        {"end": 1150.0, "petrol": petrol_every(844, 0.0, 1150.0), "kinds": [3, 2, 3, 1], "patterns": [
            "pack", "barrels", "stack", "random", "pack", "wall", "boss", "barrels7", "saw", "horde", "wild",
            "boss", "wall", "pack", "barrels", "boss", "horde", "random", "boss"]},
        {"end": 1500.0, "petrol": petrol_every(904, 1150.0, 1500.0), "kinds": [3, 2, 3], "patterns": [
            "horde", "barrels7", "boss", "wall", "random", "saw", "horde", "boss", "pack", "fence",
            "specific:PedalsEffect", "horde", "boss"]},
        # Hordes enough that a run through the whole map can kill 75 zombies.
        {"end": 1850.0, "petrol": petrol_every(915, 1500.0, 1850.0), "kinds": [3, 3, 2, 1], "patterns": [
            "horde", "wall", "boss", "horde", "barrels", "horde", "random", "saw", "boss", "horde", "barrels7",
            "horde", "pack", "wall", "boss", "horde", "horde", "wild", "boss"]},
    ],
}

MAP5 = {
    "scene": "Map5", "music": "music.race2", "road_end": 1900.0,
    "road": {"flat": 25, "max_climb": 0.36, "grow": 80.0,
             "hills": [(3.1, 14.0, 0.0, 1.0), (0.55, 5.2, 0.5, 1.0), (4.5, 43.0, 1.1, 1.0)],
             "features": [("ramp", 200, 26, 0.34, 6, 8.84),
                          ("ravine", 360.0, 386.0, 12.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 500, 130, 14.0), ("ramp", 650, 26, 0.34, 6, 8.84), ("rise", 760, 60, -14.0),
                          ("ravine", 900.0, 928.0, 13.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 1040, 150, 16.0), ("ramp", 1180, 26, 0.36, 6, 9.36),
                          ("ravine", 1300.0, 1328.0, 13.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 1380, 50, -16.0)]},
    "theme": {
        "layers": [
            sky([0.55, 0.4, 0.7, 1], {"scene": "map5", "top": [1, 0.45, 0.3, 0], "bottom": [1, 0.45, 0.3, 0.6]}),
            layer("map5", "Spires", 0, {"shape": "teeth", "base": -0.1, "height": 0.6, "count": 9, "sharpness": 0.5,
                                        "heights": [0.7, 1.0, 0.5, 0.85, 0.6], "color": [0.6, 0.3, 0.35, 1]}),
            layer("map5", "Buttes", 1, {"shape": "mesas", "base": -0.05, "height": 0.45, "phase": 1.7,
                                        "color": [0.72, 0.35, 0.25, 1], "shade": [0.64, 0.3, 0.22, 1]}),
            layer("map5", "Scree", 2, {"shape": "dunes", "base": -0.05, "height": 0.15, "phase": 0.6,
                                       "color": [0.62, 0.3, 0.2, 1]}),
        ],
        "skin": {"fill": [0.72, 0.36, 0.22, 1], "deepFill": [0.48, 0.2, 0.12, 1], "topLine": [0.84, 0.52, 0.32, 1],
                 "stone": [0.42, 0.18, 0.1, 1], "depth": 4.5, "topWidth": 0.3},
        "furniture": furniture(30, 1880, 24, [("furniture.rock", 1.6, 1.2), ("furniture.skull", 0.7, 0.7),
                                              ("furniture.cactus", 1.2, 1.8), ("furniture.rock", 2.4, 1.6)]),
    },
    "petrol": [],
    "checkpoints": [300, 800, 1250],
    "stages": [
        # The one long stage: hordes for 75 kills in a run and brick walls to smash; with
        # what they earn a player has the points for cars 4 and 7 before the last map.
        {"end": 1800.0, "petrol": petrol_every(586, 0.0, 1800.0), "kinds": [3, 3, 2, 1], "patterns": [
            "pack", "random", "barrels", "wall", "saw", "boss", "horde", "stack", "wall", "boss", "barrels7", "wall",
            "horde", "stack", "pack", "wall", "horde", "stack", "wall", "horde", "wall", "horde", "stack",
            "wild", "saw", "boss", "horde", "specific:DeAccelEffect", "wall", "boss", "pack", "random", "saw",
            "horde", "boss", "barrels", "fence", "boss", "horde", "wild", "boss", "pack", "saw", "boss", "random"]},
    ],
}

MAP6 = {
    "scene": "Map6", "music": "music.race3", "road_end": 2000.0, "the_end": True,
    "road": {"flat": 25, "max_climb": 0.36, "grow": 70.0,
             "hills": [(2.9, 13.0, 0.0, 1.0), (0.55, 4.8, 2.0, 1.0), (4.2, 39.0, 0.5, 1.0)],
             "features": [("ramp", 210, 26, 0.35, 6, 9.1),
                          ("ravine", 430.0, 458.0, 13.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 560, 130, 12.0), ("rise", 800, 60, -12.0),
                          ("ravine", 900.0, 928.0, 13.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("ramp", 1050, 26, 0.36, 6, 9.36), ("rise", 1200, 160, 14.0),
                          ("ravine", 1380.0, 1410.0, 14.0, {"planks": 14, "gap": [7], "drop": 0.4}),
                          ("rise", 1480, 60, -14.0)]},
    "theme": {
        "layers": [
            sky([0.7, 0.8, 0.95, 1], {"scene": "map6", "top": [0.85, 0.7, 0.9, 0], "bottom": [0.85, 0.7, 0.9, 0.45]}),
            layer("map6", "Glaciers", 0, {"shape": "peaks", "base": -0.05, "peaks": [
                (-0.4, 0.5, 0.2), (-0.12, 0.62, 0.24), (0.15, 0.4, 0.16), (0.36, 0.58, 0.22)],
                "color": [0.7, 0.75, 0.85, 1], "snow": [0.97, 0.98, 1, 1]}),
            layer("map6", "Ridges", 1, {"shape": "peaks", "base": -0.1, "peaks": [
                (-0.25, 0.35, 0.25), (0.1, 0.45, 0.22), (0.38, 0.3, 0.2)],
                "color": [0.5, 0.58, 0.7, 1], "snow": [0.93, 0.95, 1, 1]}),
            layer("map6", "Firs", 2, {"shape": "teeth", "base": -0.1, "height": 0.5, "count": 13,
                                      "heights": [0.8, 1.0, 0.65, 0.9], "color": [0.25, 0.38, 0.38, 1],
                                      "shade": [0.2, 0.32, 0.33, 1]}),
        ],
        "skin": {"fill": [0.6, 0.62, 0.68, 1], "deepFill": [0.38, 0.4, 0.48, 1], "topLine": [0.96, 0.97, 1, 1],
                 "stone": [0.45, 0.47, 0.55, 1], "depth": 4.0, "topWidth": 0.45},
        "furniture": furniture(30, 1930, 20, [("furniture.snowpine", 2.0, 3.4), ("furniture.snowman", 1.0, 1.5),
                                              ("furniture.snowpine", 1.5, 2.5), ("furniture.sign", 1.4, 1.8)]),
    },
    "petrol": [],
    "checkpoints": [350, 850, 1350],
    "stages": [
        {"end": 1100.0, "petrol": petrol_every(800, 0.0, 1100.0), "kinds": [3, 2, 3, 1], "patterns": [
            "pack", "random", "wall", "saw", "horde", "boss", "barrels7", "stack", "horde", "wild", "saw", "pack",
            "wall", "boss", "horde", "barrels", "random", "boss"]},
        {"end": 1500.0, "petrol": petrol_every(794, 1100.0, 1500.0), "kinds": [3, 3, 2], "patterns": [
            "horde", "random", "saw", "boss", "wall", "horde", "barrels7", "fence", "boss", "pack", "wild", "saw",
            "horde", "boss"]},
        {"end": 1900.0, "petrol": petrol_every(679, 1500.0, 1900.0), "kinds": [3, 2, 3, 3], "patterns": [
            "horde", "wall", "random", "saw", "boss", "horde", "barrels", "wild", "pack", "boss", "saw", "wall",
            "horde", "barrels7", "boss", "pack"]},
    ],
}

MAPS = [MAP1, MAP2, MAP3, MAP4, MAP5, MAP6]
