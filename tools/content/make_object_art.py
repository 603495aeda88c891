#!/usr/bin/env python3
"""Writes data/art/objects.json: the shape descriptions of the world objects (zombies
and their parts, boxes, planks, barrels, their debris, saws, bombs, rockets, the blast
flash), the cars' weapons and the rocket button's icon.

Every sprite lives in a unit box (-0.5..0.5, y up) that the renderer stretches over
the SpriteRenderer's size, so the shapes here are proportions, not metres. Zombies
face -x, the way they walk; weapons and rockets point +x, the way the car drives.
Run it again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "data" / "art" / "objects.json"


def r(v):
    return round(v, 4)


def rgba(c, a=1.0):
    return [r(c[0]), r(c[1]), r(c[2]), r(c[3] if len(c) > 3 else a)]


def darker(c, k):
    return [c[0] * k, c[1] * k, c[2] * k] + ([c[3]] if len(c) > 3 else [])


def rect(x0, y0, x1, y1, color, bottom=None):
    shape = {"rect": [r(x0), r(y0), r(x1), r(y1)], "color": rgba(color)}
    if bottom:
        shape["bottom"] = rgba(bottom)
    return shape


def poly(points, color, bottom=None):
    shape = {"polygon": [[r(x), r(y)] for x, y in points], "color": rgba(color)}
    if bottom:
        shape["bottom"] = rgba(bottom)
    return shape


def circle(x, y, radius, color, bottom=None):
    shape = {"circle": [r(x), r(y)], "radius": r(radius), "color": rgba(color)}
    if bottom:
        shape["bottom"] = rgba(bottom)
    return shape


def line(points, width, color):
    return {"line": [[r(x), r(y)] for x, y in points], "width": r(width), "color": rgba(color)}


def frame(inset, width, color):
    a, b = -0.5 + inset, 0.5 - inset
    return line([(a, a), (b, a), (b, b), (a, b), (a, a)], width, color)


# ---------------------------------------------------------------- zombies
BLOOD = (0.55, 0.04, 0.04)
EYE = (0.98, 0.92, 0.55)
PUPIL = (0.75, 0.05, 0.05)

# skin, shirt, trousers, shoes, hair (None: bald)
ZOMBIES = {
    1: dict(skin=(0.56, 0.7, 0.44), shirt=(0.26, 0.42, 0.68), trousers=(0.42, 0.31, 0.2), shoes=(0.2, 0.14, 0.1),
            hair=(0.2, 0.16, 0.1)),
    2: dict(skin=(0.8, 0.76, 0.56), shirt=(0.72, 0.2, 0.17), trousers=(0.2, 0.25, 0.42), shoes=(0.12, 0.12, 0.12),
            hair=None),
    3: dict(skin=(0.6, 0.66, 0.72), shirt=(0.32, 0.52, 0.3), trousers=(0.5, 0.5, 0.52), shoes=(0.3, 0.2, 0.12),
            hair=(0.55, 0.5, 0.42)),
    # The boss: darker all over, in a black suit.
    4: dict(skin=(0.33, 0.42, 0.28), shirt=(0.16, 0.12, 0.18), trousers=(0.11, 0.09, 0.12), shoes=(0.05, 0.05, 0.05),
            hair=None),
}


def zombie_sprites(kind, look):
    skin, shirt, trousers, shoes = look["skin"], look["shirt"], look["trousers"], look["shoes"]
    sprites = {}
    torso = [
        rect(-0.5, -0.5, 0.5, 0.5, shirt, darker(shirt, 0.75)),
        # A rip in the shirt shows the ribs.
        poly([(-0.25, -0.1), (0.05, 0.05), (0.15, -0.25), (-0.1, -0.38)], skin),
        line([(-0.2, -0.12), (0.08, -0.06)], 0.05, darker(skin, 0.7)),
        line([(-0.16, -0.24), (0.1, -0.18)], 0.05, darker(skin, 0.7)),
        # A torn hem.
        poly([(-0.5, -0.5), (-0.3, -0.38), (-0.1, -0.5), (0.15, -0.36), (0.35, -0.5)], darker(shirt, 0.6)),
        circle(0.22, 0.2, 0.12, BLOOD + (0.8,)),
        # The collar, with the neck's skin in it.
        poly([(-0.2, 0.5), (0.2, 0.5), (0.0, 0.32)], skin),
        line([(-0.5, 0.5), (-0.5, -0.5)], 0.06, darker(shirt, 0.55)),
        line([(0.5, 0.5), (0.5, -0.5)], 0.06, darker(shirt, 0.55)),
    ]
    if kind == 4:
        # The boss's suit: a white shirt front and a red tie.
        torso[1:1] = [poly([(-0.18, 0.5), (0.18, 0.5), (0.0, -0.1)], (0.85, 0.82, 0.78)),
                      poly([(-0.05, 0.38), (0.05, 0.38), (0.07, 0.0), (0.0, -0.08), (-0.07, 0.0)], (0.7, 0.06, 0.06))]
    sprites[f"zombie{kind}.torso"] = {"shapes": torso}

    head = [
        circle(0, 0, 0.5, darker(skin, 0.6)),
        circle(0, 0, 0.46, skin, darker(skin, 0.8)),
        # Eyes and a slack mouth on the side it walks to (-x).
        circle(-0.3, 0.08, 0.13, EYE),
        circle(-0.02, 0.1, 0.12, EYE),
        circle(-0.33, 0.06, 0.06, PUPIL),
        circle(-0.06, 0.08, 0.055, PUPIL),
        poly([(-0.42, -0.2), (-0.08, -0.18), (-0.14, -0.32), (-0.36, -0.34)], (0.2, 0.05, 0.05)),
        rect(-0.32, -0.22, -0.24, -0.27, (0.95, 0.93, 0.85)),
        line([(0.2, -0.05), (0.32, -0.22)], 0.05, darker(skin, 0.55)),
    ]
    if look["hair"]:
        head.append(poly([(-0.42, 0.26), (-0.2, 0.46), (0.2, 0.48), (0.44, 0.26), (0.3, 0.3), (0.1, 0.24),
                          (-0.05, 0.32), (-0.2, 0.24)], look["hair"]))
    if kind == 4:
        # A scar and heavy brows.
        head += [line([(-0.44, 0.26), (-0.16, 0.2)], 0.08, (0.1, 0.08, 0.08)),
                 line([(0.1, 0.4), (0.28, 0.05)], 0.05, (0.5, 0.1, 0.1))]
    sprites[f"zombie{kind}.head"] = {"shapes": head}

    for suffix, k in (("", 1.0), ("Back", 0.78)):
        sk, sh, tr, so = darker(skin, k), darker(shirt, k), darker(trousers, k), darker(shoes, k)
        sprites[f"zombie{kind}.arm{suffix}"] = {"pivot": [0, 0.49], "shapes": [
            rect(-0.5, -0.36, 0.5, 0.5, sk),
            rect(-0.5, 0.02, 0.5, 0.5, sh),
            poly([(-0.5, 0.02), (-0.1, -0.08), (0.5, 0.02)], sh),
            # A hand with claws.
            rect(-0.5, -0.5, 0.5, -0.36, darker(sk, 0.85)),
            line([(-0.5, -0.5), (-0.8, -0.46)], 0.06, darker(sk, 0.6)),
            circle(0.1, -0.18, 0.16, BLOOD + (0.7,)),
        ]}
        sprites[f"zombie{kind}.leg{suffix}"] = {"pivot": [0, 0.5], "shapes": [
            rect(-0.5, -0.42, 0.5, 0.5, tr, darker(tr, 0.8)),
            # The torn trouser leg shows the shin.
            poly([(-0.5, -0.3), (0.5, -0.3), (0.5, -0.12), (0.1, -0.2), (-0.2, -0.1), (-0.5, -0.18)], sk),
            line([(0.45, 0.5), (0.45, -0.1)], 0.12, darker(tr, 0.65)),
            poly([(-1.0, -0.5), (0.5, -0.5), (0.5, -0.4), (-0.8, -0.4)], so),
        ]}
    sprites[f"zombie{kind}.pelvis"] = {"shapes": [
        rect(-0.5, -0.5, 0.5, 0.5, trousers, darker(trousers, 0.8)),
        rect(-0.5, 0.25, 0.5, 0.5, (0.22, 0.15, 0.1)),
        rect(-0.1, 0.25, 0.1, 0.5, (0.7, 0.62, 0.3)),
    ]}
    return sprites


# ---------------------------------------------------------------- boxes and debris
WOOD = (0.74, 0.52, 0.29)
WOOD_DARK = (0.48, 0.31, 0.16)
WOOD_LIGHT = (0.84, 0.64, 0.38)
BRICK = (0.7, 0.3, 0.2)
BRICK_DARK = (0.55, 0.22, 0.14)
MORTAR = (0.82, 0.77, 0.66)
STEEL = (0.36, 0.37, 0.4)


def crate():
    return {"shapes": [
        rect(-0.5, -0.5, 0.5, 0.5, WOOD_LIGHT, WOOD),
        # Boards behind the brace.
        line([(-0.42, -0.17), (0.42, -0.17)], 0.025, WOOD_DARK),
        line([(-0.42, 0.17), (0.42, 0.17)], 0.025, WOOD_DARK),
        line([(-0.36, -0.36), (0.36, 0.36)], 0.14, WOOD_DARK),
        line([(-0.36, -0.36), (0.36, 0.36)], 0.09, WOOD),
        frame(0.06, 0.13, WOOD_DARK),
        frame(0.06, 0.08, WOOD),
        *[circle(x, y, 0.025, (0.25, 0.22, 0.2)) for x in (-0.44, 0.44) for y in (-0.44, 0.44)],
    ]}


def bricks(rows, per_row, offset_rows=True):
    shapes = [rect(-0.5, -0.5, 0.5, 0.5, MORTAR)]
    h = 1.0 / rows
    w = 1.0 / per_row
    gap = 0.03
    for j in range(rows):
        y0 = -0.5 + j * h
        shift = w / 2 if offset_rows and j % 2 else 0.0
        x = -0.5 - shift
        while x < 0.5:
            x0, x1 = max(-0.5, x + gap / 2), min(0.5, x + w - gap / 2)
            if x1 - x0 > gap:
                colour = BRICK if (j + int((x + 1) / w)) % 3 else BRICK_DARK
                shapes.append(rect(x0, y0 + gap / 2, x1, y0 + h - gap / 2, colour, darker(colour, 0.85)))
            x += w
    return shapes


def brick_box():
    return {"shapes": bricks(5, 3) + [frame(0.02, 0.04, darker(BRICK_DARK, 0.7))]}


def plank():
    # Drawn standing (0.25 x 2.4): the grain runs up.
    return {"shapes": [
        rect(-0.5, -0.5, 0.5, 0.5, WOOD_LIGHT, WOOD),
        line([(-0.15, -0.48), (-0.12, 0.1), (-0.18, 0.48)], 0.06, WOOD),
        line([(0.18, -0.48), (0.14, -0.05), (0.2, 0.48)], 0.05, WOOD),
        circle(0.05, 0.2, 0.14, WOOD_DARK),  # a knot, squashed by the plank's length
        circle(0.05, 0.2, 0.07, WOOD),
        line([(-0.5, -0.5), (-0.5, 0.5)], 0.14, WOOD_DARK),
        line([(0.5, -0.5), (0.5, 0.5)], 0.14, WOOD_DARK),
        circle(0, 0.46, 0.12, (0.3, 0.3, 0.32)),
        circle(0, -0.46, 0.12, (0.3, 0.3, 0.32)),
    ]}


def question_mark(color, width):
    arc = [(0.18 * math.cos(math.radians(a)), 0.12 + 0.16 * math.sin(math.radians(a)))
           for a in range(160, -91, -25)]
    return [line(arc + [(0.0, -0.1)], width, color), circle(0.0, -0.27, width * 0.6, color)]


def random_box():
    gold, orange = (1.0, 0.84, 0.15), (0.95, 0.52, 0.08)
    return {"shapes": [
        rect(-0.5, -0.5, 0.5, 0.5, gold, orange),
        frame(0.05, 0.1, (0.72, 0.36, 0.05)),
        *[circle(x, y, 0.035, (1, 0.96, 0.75)) for x in (-0.4, 0.4) for y in (-0.4, 0.4)],
        # A dark rim under the white mark keeps it readable on the bright face.
        *question_mark((0.55, 0.26, 0.02), 0.16),
        *question_mark((1, 1, 1), 0.11),
    ]}


def specific_box():
    blue, deep = (0.35, 0.6, 1.0), (0.2, 0.3, 0.85)
    return {"shapes": [
        rect(-0.5, -0.5, 0.5, 0.5, blue, deep),
        frame(0.05, 0.1, (0.12, 0.17, 0.55)),
        *[circle(x, y, 0.035, (0.85, 0.92, 1)) for x in (-0.4, 0.4) for y in (-0.4, 0.4)],
        poly([(-0.1, 0.34), (0.1, 0.34), (0.06, -0.12), (-0.06, -0.12)], (1, 1, 1)),
        circle(0.0, -0.27, 0.08, (1, 1, 1)),
        line([(-0.1, 0.34), (0.1, 0.34), (0.06, -0.12), (-0.06, -0.12), (-0.1, 0.34)], 0.03, (0.12, 0.17, 0.55)),
    ]}


def barrel():
    red, deep = (0.88, 0.16, 0.12), (0.55, 0.06, 0.05)
    yellow, black = (1.0, 0.82, 0.1), (0.08, 0.08, 0.08)
    return {"shapes": [
        poly([(-0.46, -0.5), (0.46, -0.5), (0.5, -0.3), (0.5, 0.3), (0.46, 0.5), (-0.46, 0.5), (-0.5, 0.3),
              (-0.5, -0.3)], red, deep),
        # A highlight down one side gives the drum its roundness.
        rect(-0.34, -0.45, -0.22, 0.45, (1, 0.45, 0.4, 0.45)),
        rect(-0.5, 0.36, 0.5, 0.44, STEEL),
        rect(-0.5, -0.44, 0.5, -0.36, STEEL),
        rect(-0.5, -0.02, 0.5, 0.02, darker(STEEL, 0.8)),
        # The hazard mark: a black-edged yellow triangle with a flame-coloured "!".
        poly([(0.0, 0.3), (0.3, -0.26), (-0.3, -0.26)], black),
        poly([(0.0, 0.22), (0.23, -0.21), (-0.23, -0.21)], yellow),
        poly([(-0.035, 0.13), (0.035, 0.13), (0.02, -0.07), (-0.02, -0.07)], black),
        circle(0.0, -0.14, 0.035, black),
        rect(0.2, 0.44, 0.34, 0.5, darker(STEEL, 0.7)),
    ]}


def splinters(base, light, dark):
    # A broken board: one jagged edge, the grain across it.
    return {"shapes": [
        poly([(-0.5, -0.5), (0.5, -0.5), (0.5, 0.1), (0.3, 0.3), (0.38, 0.5), (0.05, 0.32), (-0.1, 0.5),
              (-0.25, 0.22), (-0.5, 0.4)], light),
        line([(-0.5, -0.2), (0.5, -0.2)], 0.06, dark),
        line([(-0.35, 0.05), (0.3, 0.05)], 0.04, dark),
        line([(-0.5, -0.5), (0.5, -0.5)], 0.12, dark),
        circle(0.3, -0.35, 0.05, (0.25, 0.22, 0.2)),
    ]}


def brick_piece():
    return {"shapes": [
        poly([(-0.5, -0.5), (0.45, -0.5), (0.5, 0.05), (0.3, 0.35), (0.35, 0.5), (-0.2, 0.42), (-0.5, 0.2)], MORTAR),
        poly([(-0.45, -0.45), (0.4, -0.45), (0.42, -0.05), (-0.45, -0.05)], BRICK, BRICK_DARK),
        poly([(-0.45, 0.02), (0.1, 0.02), (0.1, 0.3), (-0.2, 0.36), (-0.45, 0.16)], BRICK_DARK),
        poly([(0.16, 0.02), (0.44, 0.02), (0.28, 0.3), (0.16, 0.3)], BRICK),
    ]}


def plank_piece():
    return {"shapes": [
        poly([(-0.5, -0.42), (-0.2, -0.5), (0.1, -0.38), (0.5, -0.48), (0.5, 0.4), (0.25, 0.5), (0.0, 0.38),
              (-0.3, 0.48), (-0.5, 0.36)], WOOD_LIGHT),
        line([(-0.12, -0.4), (-0.15, 0.4)], 0.08, WOOD),
        line([(-0.5, -0.42), (-0.5, 0.36)], 0.14, WOOD_DARK),
        line([(0.5, -0.48), (0.5, 0.4)], 0.14, WOOD_DARK),
    ]}


# ---------------------------------------------------------------- hazards and weapons
def saw():
    teeth = 18
    # Each tooth is a triangle of its own, leaning the way the disc cuts.
    tooth_shapes = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = a0 + 2 * math.pi / teeth * 0.8
        tooth_shapes.append(poly([(0.38 * math.cos(a0), 0.38 * math.sin(a0)), (0.5 * math.cos(a1), 0.5 * math.sin(a1)),
                                  (0.38 * math.cos(a1), 0.38 * math.sin(a1))], (0.82, 0.84, 0.88)))
    holes = [circle(0.22 * math.cos(a), 0.22 * math.sin(a), 0.045, (0.22, 0.23, 0.26))
             for a in (math.radians(d) for d in (30, 150, 270))]
    return {"shapes": tooth_shapes + [
        circle(0, 0, 0.41, (0.72, 0.74, 0.78)),
        circle(0, 0, 0.34, (0.6, 0.62, 0.67)),
        # A painted stripe and the bolt holes make the turn visible.
        line([(0.08, 0.0), (0.33, 0.0)], 0.07, (0.85, 0.15, 0.1)),
        *holes,
        circle(0, 0, 0.11, (0.25, 0.26, 0.3)),
        circle(0, 0, 0.05, (0.55, 0.56, 0.6)),
    ]}


def bomb():
    return {"shapes": [
        circle(0.0, -0.08, 0.4, (0.2, 0.2, 0.24), (0.05, 0.05, 0.07)),
        circle(-0.13, 0.04, 0.1, (1, 1, 1, 0.35)),
        rect(-0.1, 0.26, 0.1, 0.38, (0.4, 0.4, 0.44)),
        line([(0.0, 0.36), (0.1, 0.44), (0.2, 0.42)], 0.05, (0.65, 0.5, 0.3)),
        circle(0.24, 0.42, 0.08, (1, 0.55, 0.1)),
        circle(0.24, 0.42, 0.04, (1, 0.95, 0.6)),
    ]}


def rocket():
    return {"shapes": [
        poly([(-0.5, 0.0), (-0.32, 0.3), (-0.32, -0.3)], (1, 0.6, 0.1, 0.9)),
        poly([(-0.4, 0.0), (-0.32, 0.15), (-0.32, -0.15)], (1, 0.95, 0.6)),
        rect(-0.32, -0.3, 0.2, 0.3, (0.92, 0.92, 0.9), (0.62, 0.63, 0.64)),
        poly([(0.2, 0.3), (0.5, 0.0), (0.2, -0.3)], (0.85, 0.12, 0.1)),
        poly([(-0.32, 0.3), (-0.1, 0.3), (-0.3, 0.5)], (0.85, 0.12, 0.1)),
        poly([(-0.32, -0.3), (-0.1, -0.3), (-0.3, -0.5)], (0.85, 0.12, 0.1)),
        rect(0.02, -0.3, 0.08, 0.3, (0.85, 0.12, 0.1)),
    ]}


def burst(points, inner, outer, colors):
    spikes = []
    for i in range(points * 2):
        a = math.pi * i / points + 0.2
        radius = outer if i % 2 == 0 else inner
        spikes.append((radius * math.cos(a) * (1 - 0.12 * (i % 3 == 0)), radius * math.sin(a)))
    # A star is not convex: fan it from the centre, a triangle per spike.
    shapes = []
    for i in range(0, len(spikes), 2):
        prev, tip, nxt = spikes[i - 1], spikes[i], spikes[(i + 1) % len(spikes)]
        shapes.append(poly([(0, 0), prev, tip, nxt], colors[0]))
    return shapes


def explosion():
    return {"shapes": burst(9, 0.28, 0.5, [(1, 0.45, 0.08, 0.95)]) + burst(7, 0.2, 0.36, [(1, 0.78, 0.2, 1)]) + [
        circle(0, 0, 0.2, (1, 0.96, 0.75)),
    ]}


GUN_METAL = (0.28, 0.29, 0.32)


def mount(color):
    # A post down into the hood (the body is drawn over its foot).
    return [poly([(-0.25, -0.5), (0.05, -0.5), (0.0, -0.05), (-0.2, -0.05)], darker(color, 0.8))]


def gun():
    return {"pivot": [0.0, 0.0], "shapes": mount(GUN_METAL) + [
        rect(-0.5, -0.12, 0.1, 0.22, GUN_METAL, darker(GUN_METAL, 0.7)),
        rect(0.1, 0.0, 0.5, 0.1, darker(GUN_METAL, 0.8)),
        rect(0.44, -0.02, 0.5, 0.12, (0.15, 0.15, 0.17)),
        rect(-0.42, 0.22, -0.18, 0.3, darker(GUN_METAL, 0.8)),
        rect(-0.35, -0.3, -0.15, -0.12, (0.55, 0.45, 0.2)),  # the ammunition box
    ]}


def flamethrower():
    tank, nozzle = (0.85, 0.35, 0.1), (0.35, 0.35, 0.38)
    return {"shapes": mount(nozzle) + [
        rect(-0.5, -0.2, -0.05, 0.2, tank, darker(tank, 0.7)),
        circle(-0.5, 0.0, 0.2, darker(tank, 0.85)),
        rect(-0.42, 0.2, -0.3, 0.28, nozzle),
        rect(-0.05, -0.05, 0.4, 0.08, nozzle),
        poly([(0.38, -0.1), (0.5, -0.14), (0.5, 0.17), (0.38, 0.13)], darker(nozzle, 0.7)),
        circle(0.47, -0.16, 0.04, (1, 0.6, 0.1)),  # the pilot light
        line([(-0.35, -0.2), (-0.35, 0.2)], 0.04, (1, 0.85, 0.2)),
    ]}


def bomb_launcher():
    tube = (0.3, 0.36, 0.28)
    return {"shapes": mount(tube) + [
        rect(-0.5, -0.2, 0.0, 0.05, darker(tube, 0.8)),
        # A mortar tube raised towards the front, a bomb at its mouth.
        poly([(-0.3, -0.1), (-0.05, -0.2), (0.38, 0.22), (0.18, 0.38)], tube, darker(tube, 0.7)),
        circle(0.3, 0.36, 0.12, (0.12, 0.12, 0.14)),
        line([(0.3, 0.46), (0.36, 0.5)], 0.03, (1, 0.6, 0.1)),
    ]}


def rocket_launcher():
    pod = (0.4, 0.42, 0.36)
    return {"shapes": [
        rect(-0.1, -0.5, 0.05, -0.1, darker(pod, 0.7)),
        rect(-0.5, -0.15, 0.4, 0.45, pod, darker(pod, 0.7)),
        circle(0.4, 0.15, 0.3, darker(pod, 0.85)),
        *[circle(0.42, y, 0.08, (0.85, 0.12, 0.1)) for y in (0.02, 0.28)],
        *[circle(0.42, y, 0.035, (1, 0.8, 0.5)) for y in (0.02, 0.28)],
        rect(-0.5, 0.12, 0.3, 0.17, (1, 0.82, 0.1)),
    ]}


def rocket_icon():
    # A rocket climbing to the upper right, on the round button face.
    def turn(points):
        c, s = math.cos(math.radians(40)), math.sin(math.radians(40))
        return [(x * c - y * s, x * s + y * c) for x, y in points]
    return {"uiSize": [100, 100], "button": "round", "shapes": [
        poly(turn([(-0.36, 0.0), (-0.24, 0.1), (-0.24, -0.1)]), (1, 0.6, 0.1)),
        poly(turn([(-0.24, -0.08), (0.16, -0.08), (0.16, 0.08), (-0.24, 0.08)]), (0.93, 0.93, 0.92)),
        poly(turn([(0.16, 0.08), (0.32, 0.0), (0.16, -0.08)]), (0.9, 0.15, 0.12)),
        poly(turn([(-0.24, 0.08), (-0.1, 0.08), (-0.24, 0.2)]), (0.9, 0.15, 0.12)),
        poly(turn([(-0.24, -0.08), (-0.1, -0.08), (-0.24, -0.2)]), (0.9, 0.15, 0.12)),
    ]}


def sprites():
    made = {}
    for kind, look in ZOMBIES.items():
        made.update(zombie_sprites(kind, look))
    # The zombie's walking wheel is a physics aid: the legs are what a player sees.
    made["zombie.wheel"] = {"shapes": []}
    made.update({
        "world.box": crate(),
        "world.brickBox": brick_box(),
        "world.plank": plank(),
        "world.randomBox": random_box(),
        "world.specificBox": specific_box(),
        "world.barrel": barrel(),
        "world.boxPiece": splinters(WOOD, WOOD_LIGHT, WOOD_DARK),
        "world.brickPiece": brick_piece(),
        "world.plankPiece": plank_piece(),
        "world.saw": saw(),
        "world.bomb": bomb(),
        "world.rocket": rocket(),
        "world.explosion": explosion(),
        "weapon.gun": gun(),
        "weapon.flamethrower": flamethrower(),
        "weapon.bombLauncher": bomb_launcher(),
        "weapon.rocketLauncher": rocket_launcher(),
        "ui.Rocket": rocket_icon(),
        # The reload shade over the rocket button, cut by its fill amount.
        "ui.rocketReload": {"uiSize": [100, 100], "shapes": [
            {"circle": [0, 0], "radius": 0.5, "color": "tint"}]},
    })
    return made


def main():
    # The rocket's exhaust; the explosions' words come first (effects.json is read
    # before this file), so "RocketExplosion" keeps its blast.
    particles = {"Rocket": {
        "lifetime": 0.3, "speed": 3, "spread": 10, "gravity": 0, "startSize": 0.22, "endSize": 0.5,
        "startColor": [1, 0.75, 0.25, 0.95], "endColor": [0.45, 0.42, 0.4, 0]}}
    OUT.write_text(json.dumps({"sprites": sprites(), "particles": particles}, indent=1) + "\n")


if __name__ == "__main__":
    main()
