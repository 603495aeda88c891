#!/usr/bin/env python3
"""Writes the championship's part of the menu: data/scenes/MenuChampionship.json (the
table window "ChampWin", the profile window "ProfileWin", the error window
"ErrorWin" and the rating client "Championship") and data/art/championship.json
(the flags of the countries a player can choose, the cups, stars and panels).

The country index a player sends is the position of the flag in FLAGS, so new
flags go at the end: a stored index must keep meaning the same country.
Run it again after a change and commit the JSON it writes.
"""
import json
import pathlib

from scene_text import text_components

ROOT = pathlib.Path(__file__).resolve().parents[2]

ROWS = 10
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.35, 1]
GREY = [0.75, 0.77, 0.82, 1]
PANEL = [0.08, 0.09, 0.13, 1]
ROW = [0.16, 0.18, 0.25, 1]
DIM = [0.02, 0.02, 0.05, 0.6]

# Colours of the flags.
RED = [0.8, 0.1, 0.15, 1]
BLUE = [0.0, 0.22, 0.6, 1]
NAVY = [0.0, 0.16, 0.4, 1]
SKY = [0.45, 0.7, 0.9, 1]
GREEN = [0.0, 0.55, 0.3, 1]
YELLOW = [1.0, 0.8, 0.0, 1]
BLACK = [0.05, 0.05, 0.05, 1]
ORANGE = [1.0, 0.5, 0.1, 1]
SAFFRON = [1.0, 0.6, 0.2, 1]
MAROON = [0.6, 0.15, 0.2, 1]
W = [1, 1, 1, 1]


def rect(x0, y0, x1, y1, color):
    return {"rect": [x0, y0, x1, y1], "color": color}


def poly(points, color):
    return {"polygon": [list(p) for p in points], "color": color}


def circle(x, y, r, color):
    return {"circle": [x, y], "radius": r, "color": color}


def horizontal(*colors, weights=None):
    weights = weights or [1] * len(colors)
    total, top, shapes = sum(weights), 0.5, []
    for color, weight in zip(colors, weights):
        bottom = top - weight / total
        shapes.append(rect(-0.5, bottom, 0.5, top, color))
        top = bottom
    return shapes


def vertical(*colors, weights=None):
    weights = weights or [1] * len(colors)
    total, left, shapes = sum(weights), -0.5, []
    for color, weight in zip(colors, weights):
        right = left + weight / total
        shapes.append(rect(left, -0.5, right, 0.5, color))
        left = right
    return shapes


def nordic(field, cross, inner=None):
    shapes = [rect(-0.5, -0.5, 0.5, 0.5, field), rect(-0.5, -0.1, 0.5, 0.1, cross), rect(-0.22, -0.5, -0.07, 0.5, cross)]
    if inner:
        shapes += [rect(-0.5, -0.05, 0.5, 0.05, inner), rect(-0.17, -0.5, -0.12, 0.5, inner)]
    return shapes


def star(x, y, r, color, points=5):
    import math
    outline = []
    for k in range(points * 2):
        radius = r if k % 2 == 0 else r * 0.42
        angle = math.pi / 2 + k * math.pi / points
        outline.append((round(x + radius * math.cos(angle) * 0.66, 4), round(y + radius * math.sin(angle), 4)))
    return poly(outline, color)


def us():
    shapes = horizontal(*[RED if i % 2 == 0 else W for i in range(13)])
    shapes.append(rect(-0.5, 0.5 - 7 / 13, -0.1, 0.5, NAVY))
    for row in range(4):
        for col in range(5):
            shapes.append(circle(-0.46 + col * 0.08, 0.44 - row * 0.1, 0.015, W))
    return shapes


def gb():
    d = 0.06
    return [rect(-0.5, -0.5, 0.5, 0.5, NAVY),
            poly([(-0.5, 0.5 - d * 2), (-0.5 + d * 2, 0.5), (0.5, -0.5 + d * 2), (0.5 - d * 2, -0.5)], W),
            poly([(0.5, 0.5 - d * 2), (0.5 - d * 2, 0.5), (-0.5, -0.5 + d * 2), (-0.5 + d * 2, -0.5)], W),
            rect(-0.5, -0.12, 0.5, 0.12, W), rect(-0.1, -0.5, 0.1, 0.5, W),
            rect(-0.5, -0.07, 0.5, 0.07, RED), rect(-0.06, -0.5, 0.06, 0.5, RED)]


FLAGS = [
    ("ru", horizontal(W, BLUE, RED)),
    ("us", us()),
    ("de", horizontal(BLACK, RED, YELLOW)),
    ("fr", vertical(BLUE, W, RED)),
    ("it", vertical(GREEN, W, RED)),
    ("jp", [rect(-0.5, -0.5, 0.5, 0.5, W), circle(0, 0, 0.28, RED)]),
    ("pl", horizontal(W, RED)),
    ("pt", vertical(GREEN, RED, weights=[2, 3]) + [circle(-0.1, 0, 0.2, YELLOW), circle(-0.1, 0, 0.12, RED)]),
    ("es", horizontal(RED, YELLOW, RED, weights=[1, 2, 1])),
    ("gb", gb()),
    ("ua", horizontal(BLUE, YELLOW)),
    ("by", horizontal(RED, GREEN, weights=[2, 1]) + [rect(-0.5, -0.5, -0.39, 0.5, W), rect(-0.47, -0.5, -0.42, 0.5, RED)]),
    ("kz", [rect(-0.5, -0.5, 0.5, 0.5, SKY), circle(0, 0.05, 0.2, YELLOW), rect(-0.46, -0.5, -0.4, 0.5, YELLOW)]),
    ("br", [rect(-0.5, -0.5, 0.5, 0.5, GREEN), poly([(-0.42, 0), (0, 0.42), (0.42, 0), (0, -0.42)], YELLOW),
            circle(0, 0, 0.22, NAVY)]),
    ("ca", vertical(RED, W, RED, weights=[1, 2, 1]) + [poly([(0, 0.3), (0.12, 0.05), (0.08, -0.2), (-0.08, -0.2),
                                                             (-0.12, 0.05)], RED)]),
    ("cn", [rect(-0.5, -0.5, 0.5, 0.5, RED), star(-0.3, 0.22, 0.18, YELLOW)]),
    ("in", horizontal(SAFFRON, W, GREEN) + [circle(0, 0, 0.13, NAVY), circle(0, 0, 0.1, W)]),
    ("mx", vertical(GREEN, W, RED) + [circle(0, 0, 0.12, [0.55, 0.35, 0.15, 1])]),
    ("ar", horizontal(SKY, W, SKY) + [circle(0, 0, 0.1, YELLOW)]),
    ("nl", horizontal(RED, W, BLUE)),
    ("be", vertical(BLACK, YELLOW, RED)),
    ("at", horizontal(RED, W, RED)),
    ("ch", [rect(-0.5, -0.5, 0.5, 0.5, RED), rect(-0.3, -0.09, 0.3, 0.09, W), rect(-0.06, -0.3, 0.06, 0.3, W)]),
    ("se", nordic(BLUE, YELLOW)),
    ("no", nordic(RED, W, NAVY)),
    ("fi", nordic(W, BLUE)),
    ("dk", nordic(RED, W)),
    ("cz", horizontal(W, RED) + [poly([(-0.5, 0.5), (0, 0), (-0.5, -0.5)], BLUE)]),
    ("tr", [rect(-0.5, -0.5, 0.5, 0.5, RED), circle(-0.12, 0, 0.25, W), circle(-0.06, 0, 0.2, RED),
            star(0.16, 0, 0.12, W)]),
    ("kr", [rect(-0.5, -0.5, 0.5, 0.5, W), circle(0, 0, 0.22, BLUE), poly([(-0.22, 0.0), (-0.2, 0.09), (-0.13, 0.18),
            (0, 0.22), (0.13, 0.18), (0.2, 0.09), (0.22, 0.0)], RED), rect(-0.42, 0.22, -0.3, 0.36, BLACK),
            rect(0.3, -0.36, 0.42, -0.22, BLACK)]),
    ("ie", vertical(GREEN, W, ORANGE)),
    ("hu", horizontal(RED, W, GREEN)),
    ("ro", vertical(BLUE, YELLOW, RED)),
    ("gr", horizontal(*[BLUE if i % 2 == 0 else W for i in range(9)]) + [rect(-0.5, 0.5 - 5 / 9, -0.1, 0.5, BLUE),
            rect(-0.5, 0.5 - 3 / 9, -0.1, 0.5 - 2 / 9, W), rect(-0.35, 0.5 - 5 / 9, -0.25, 0.5, W)]),
    ("ee", horizontal(SKY, BLACK, W)),
    ("lt", horizontal(YELLOW, GREEN, RED)),
    ("lv", horizontal(MAROON, W, MAROON, weights=[2, 1, 2])),
    ("bg", horizontal(W, GREEN, RED)),
    ("id", horizontal(RED, W)),
    ("th", horizontal(RED, W, NAVY, W, RED, weights=[1, 1, 2, 1, 1])),
]


def flag_sprite(shapes):
    # A thin dark edge keeps white flags apart from a white panel. 72 x 48: big
    # enough to tell apart, and with the gaps of the grid a finger finds one.
    return {"uiSize": [72, 48], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [0.1, 0.1, 0.1, 1])] +
            [scale_in(s) for s in shapes]}


def scale_in(shape):
    """Shrinks a shape into the edge of its flag."""
    k = 0.94
    shape = dict(shape)
    if "rect" in shape:
        shape["rect"] = [round(v * k, 4) for v in shape["rect"]]
    if "polygon" in shape:
        shape["polygon"] = [[round(x * k, 4), round(y * k, 4)] for x, y in shape["polygon"]]
    if "circle" in shape:
        shape["circle"] = [round(v * k, 4) for v in shape["circle"]]
        shape["radius"] = round(shape["radius"] * k, 4)
    return shape


def art():
    sprites = {f"flag.{code}": flag_sprite(shapes) for code, shapes in FLAGS}
    rounded = [(-0.48, -0.5), (0.48, -0.5), (0.5, -0.46), (0.5, 0.46), (0.48, 0.5), (-0.48, 0.5), (-0.5, 0.46),
               (-0.5, -0.46)]
    sprites["champ.window"] = {"uiSize": [1160, 660], "shapes": [poly(rounded, "tint"),
                               {"line": [[-0.47, 0.4], [0.47, 0.4]], "width": 0.004, "color": [1, 0.8, 0.3, 0.8]}]}
    sprites["champ.smallWindow"] = {"uiSize": [620, 300], "shapes": [poly(rounded, "tint")]}
    sprites["champ.row"] = {"uiSize": [640, 44], "shapes": [poly(rounded, "tint")]}
    sprites["champ.field"] = {"uiSize": [420, 64], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [0.95, 0.95, 0.97, 1]),
                              {"line": [[-0.5, -0.48], [0.5, -0.48]], "width": 0.05, "color": [1, 0.8, 0.3, 1]}]}
    sprites["champ.button"] = {"uiSize": [240, 96], "buttonFace": "rounded",
                               "shapes": [poly(rounded, [0.2, 0.55, 0.3, 1])]}
    sprites["champ.close"] = {"uiSize": [96, 96], "buttonFace": "round", "shapes": [
        {"line": [[-0.2, -0.2], [0.2, 0.2]], "width": 0.08, "color": W},
        {"line": [[-0.2, 0.2], [0.2, -0.2]], "width": 0.08, "color": W}]}
    sprites["champ.star"] = {"uiSize": [30, 30], "shapes": [star(0, 0, 0.5, GOLD)]}
    sprites["champ.cup"] = {"uiSize": [36, 40], "shapes": [
        poly([(-0.4, 0.45), (0.4, 0.45), (0.3, 0.0), (0.1, -0.1), (0.08, -0.3), (-0.08, -0.3), (-0.1, -0.1),
              (-0.3, 0.0)], "tint"),
        rect(-0.25, -0.45, 0.25, -0.3, "tint")]}
    return {"comment": "The championship: country flags (index = position), table rows, cups and windows.",
            "sprites": sprites}


def text(value, size, color=WHITE, key=None):
    return text_components(value, size, color, key)


def label(name, position, size, value="", color=WHITE, key=None, active=True):
    return {"name": name, "position": position, "active": active, "components": text(value, size, color, key)}


def button(name, position, sprite, target, method, caption=None, key=None, size=28, children=None):
    components = [{"type": "Image", "sprite": sprite},
                  {"type": "Button", "onClick": [{"target": target, "method": method}]}]
    if caption is not None:
        components += text(caption, size, WHITE, key)
    obj = {"name": name, "position": position, "components": components}
    if children:
        obj["children"] = children
    return obj


def image(name, sprite, position, color=None, enabled=True, scale=None):
    component = {"type": "Image", "sprite": sprite}
    if color:
        component["color"] = color
    if not enabled:
        component["enabled"] = False
    obj = {"name": name, "position": position, "components": [component]}
    if scale:
        obj["scale"] = scale
    return obj


def backdrop(name):
    return {"name": name, "components": [{"type": "Image", "sprite": "ui.lock", "color": DIM}, {"type": "Button"}]}


def rating_row(i):
    name = f"RatingRow{i}"
    return {
        "name": name, "position": [-230, 200 - i * 50],
        "components": [
            {"type": "Image", "sprite": "champ.row", "color": ROW},
            {"type": "RatingSlot", "num": f"{name}Num", "nickName": f"{name}Name", "rating": f"{name}Rating",
             "flag": f"{name}Flag", "star": f"{name}Star", "cup": f"{name}Cup", "championship": "Championship"},
        ],
        "children": [
            label(f"{name}Num", [-285, 0], 24, color=GREY),
            image(f"{name}Cup", "champ.cup", [-245, 0], [GOLD, [0.8, 0.8, 0.85, 1], [0.8, 0.5, 0.25, 1]][i]
                  if i < 3 else GOLD, enabled=False),
            image(f"{name}Flag", "flag.ru", [-190, 0], enabled=False),
            label(f"{name}Name", [-10, 0], 24),
            image(f"{name}Star", "champ.star", [195, 0], enabled=False),
            label(f"{name}Rating", [255, 0], 24, color=GOLD),
        ],
    }


def champ_window():
    create_info = {"name": "CreateInfo", "position": [370, 40], "active": False, "children": [
        label("CreateInfoText", [0, 80], 24, "Join the world table", GREY, "champ.createInfo"),
        button("CreateProfile", [0, -40], "champ.button", "Menu", "CreateProfile", "Register", "champ.register"),
    ]}
    player_info = {"name": "PlayerRatingInfo", "position": [370, 40], "active": False, "children": [
        label("YourPlaceCaption", [0, 130], 24, "Your place", GREY, "champ.yourPlace"),
        label("PlacePlayer", [0, 70], 64, "", GOLD),
        label("NamePlayer", [0, 0], 32),
        label("RatingCaption", [-60, -60], 24, "Rating", GREY, "champ.rating"),
        label("RatingPlayer", [60, -60], 32, "", GOLD),
    ]}
    return {
        "name": "ChampWin", "active": False,
        "components": [{"type": "Animation", "clips": ["ShowWin", "HideWin"]}],
        "children": [
            backdrop("ChampBackdrop"),
            image("ChampPanel", "champ.window", [0, 0], PANEL),
            label("ChampTitle", [0, 292], 44, "Championship", GOLD, "champ.title"),
            {"name": "PlayerSlots", "children": [rating_row(i) for i in range(ROWS)]},
            create_info, player_info,
            button("CloseChamp", [530, 280], "champ.close", "Menu", "CloseChamp"),
        ],
    }


def profile_window():
    flags = []
    per_line = 10
    for i, _ in enumerate(FLAGS):
        column, line = i % per_line, i // per_line
        # The button's own image is the flag, so the images under FlagCountry are the flags in order.
        flags.append(button(f"SelectFlag{i}", [-450 + column * 100, 70 - line * 72], "flag.ru",
                            "Championship", f"SelectFlag{i}"))
    return {
        "name": "ProfileWin", "active": False,
        "children": [
            backdrop("ProfileBackdrop"),
            image("ProfilePanel", "champ.window", [0, 0], PANEL),
            label("ProfileTitle", [0, 292], 44, "Your profile", GOLD, "champ.profile"),
            label("CreateNameCaption", [-420, 200], 26, "Name", GREY, "champ.name"),
            {"name": "CreateName", "position": [-80, 200], "components": [
                {"type": "Image", "sprite": "champ.field"},
                {"type": "InputField", "textComponent": "CreateNameText", "characterLimit": 16}],
             "children": [label("CreateNameText", [0, 0], 30, "", [0.1, 0.1, 0.12, 1])]},
            image("CurFlag", "flag.ru", [250, 200], scale=[1.5, 1.5]),
            label("CreateError", [-80, 145], 22, "", [1, 0.45, 0.4, 1]),
            # The flag buttons' images, in country order: the menu gives image i flag i.
            {"name": "FlagCountry", "children": flags},
            button("Create", [0, -250], "champ.button", "Championship", "Create", "Create", "champ.create"),
            button("CloseProfile", [530, 280], "champ.close", "Menu", "CloseProfile"),
        ],
    }


def error_window():
    return {
        "name": "ErrorWin", "active": False,
        "children": [
            backdrop("ErrorBackdrop"),
            image("ErrorPanel", "champ.smallWindow", [0, 0], PANEL),
            # The client writes its message into the first label of the window.
            label("ErrorText", [0, 40], 32),
            button("CloseConnectionErrorWin", [0, -80], "champ.button", "Championship", "CloseConnectionErrorWin",
                   "OK", "champ.ok"),
        ],
    }


def scene():
    client = {
        "name": "Championship",
        "components": [{
            "type": "Championship", "createName": "CreateName", "playerSlots": "PlayerSlots",
            "collectionFlag": [f"flag.{code}" for code, _ in FLAGS], "curFlag": "CurFlag",
            "namePlayer": "NamePlayer", "placePlayer": "PlacePlayer", "ratingPlayer": "RatingPlayer",
            "createError": "CreateError", "createInfo": "CreateInfo", "playerRatingInfo": "PlayerRatingInfo",
            "errorWin": "ErrorWin", "menu": "Menu", "achievements": "Achievements",
        }],
    }
    canvas = {"name": "ChampCanvas", "components": [{"type": "Canvas"}],
              "children": [champ_window(), profile_window(), error_window()]}
    return {"objects": [client, canvas]}


def main():
    (ROOT / "data" / "art" / "championship.json").write_text(json.dumps(art(), indent=1) + "\n")
    (ROOT / "data" / "scenes" / "MenuChampionship.json").write_text(
        json.dumps(scene(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
