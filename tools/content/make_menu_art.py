#!/usr/bin/env python3
"""Writes the menu's art, data/art/menu.json: the dusk backdrop, the side buttons'
icons, the maps' looks (a card each and a larger view, drawn from the maps' own
recipes by menu_map_looks.py), stage slots, stars,
locks, windows and the tweens of the menu's own clips. Shapes are in a unit box
(-0.5..0.5, y up); "tint" shapes take the image's colour (greyed stage slots).
Run it again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

from art_shapes import circle, line, poly, rect
import map_recipes
import menu_map_looks

ROOT = pathlib.Path(__file__).resolve().parents[2]

GOLD = [1.0, 0.78, 0.3, 1]
INK = [0.07, 0.06, 0.1, 1]


def rounded(w=0.5, h=0.5, c=0.08):
    return [(-w + c, -h), (w - c, -h), (w, -h + c), (w, h - c), (w - c, h), (-w + c, h), (-w, h - c), (-w, -h + c)]


def hills(base, amplitude, waves, phase, top=0.5, steps=24):
    points = [(-0.5, -0.5)]
    for i in range(steps + 1):
        x = -0.5 + i / steps
        points.append((x, base + amplitude * math.sin(waves * math.pi * 2 * (x + phase))))
    points.append((0.5, -0.5))
    return points


def star_points(r_outer, r_inner, cx=0.0, cy=0.0):
    points = []
    for i in range(10):
        r = r_outer if i % 2 == 0 else r_inner
        a = math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def frame(shapes, border=GOLD, width=0.02):
    outline = rounded(0.49, 0.49, 0.06)
    return shapes + [line(outline + [outline[0]], width, border)]


# --- icons ------------------------------------------------------------------------

def gear():
    points = []
    for i in range(24):
        a = i * math.pi / 12
        r = 0.3 if (i // 2) % 2 == 0 else 0.22
        points.append((r * math.cos(a), r * math.sin(a)))
    return [poly(points, [0.85, 0.85, 0.9, 1]), circle(0, 0, 0.1, [0.2, 0.24, 0.32, 1])]


def trophy():
    return [poly([(-0.22, 0.28), (0.22, 0.28), (0.15, 0.0), (-0.15, 0.0)], GOLD),
            circle(0, 0.02, 0.15, GOLD),
            rect(-0.04, -0.18, 0.04, 0.0, GOLD), rect(-0.15, -0.28, 0.15, -0.18, GOLD),
            line([(-0.22, 0.22), (-0.3, 0.14), (-0.18, 0.05)], 0.04, GOLD),
            line([(0.22, 0.22), (0.3, 0.14), (0.18, 0.05)], 0.04, GOLD)]


def podium():
    return [rect(-0.3, -0.28, -0.1, 0.0, [0.75, 0.75, 0.8, 1]), rect(-0.1, -0.28, 0.1, 0.14, GOLD),
            rect(0.1, -0.28, 0.3, -0.08, [0.8, 0.5, 0.3, 1]), poly(star_points(0.1, 0.045, 0, 0.27), GOLD)]


def door():
    return [rect(-0.2, -0.3, 0.12, 0.3, [0.75, 0.5, 0.35, 1]), circle(0.06, 0.0, 0.03, INK),
            line([(0.0, 0.0), (0.32, 0.0)], 0.06, [1, 0.4, 0.35, 1]),
            poly([(0.32, 0.1), (0.42, 0.0), (0.32, -0.1)], [1, 0.4, 0.35, 1])]


def wrench():
    return [line([(-0.24, -0.24), (0.14, 0.14)], 0.1, [0.85, 0.85, 0.9, 1]),
            circle(0.19, 0.19, 0.12, [0.85, 0.85, 0.9, 1]), circle(0.24, 0.24, 0.06, [0.2, 0.24, 0.32, 1]),
            circle(-0.24, -0.24, 0.06, [0.85, 0.85, 0.9, 1])]


def cart():
    return [poly([(-0.28, 0.16), (0.3, 0.16), (0.22, -0.1), (-0.2, -0.1)], [0.4, 0.75, 0.95, 1]),
            line([(-0.38, 0.26), (-0.28, 0.16)], 0.04, [0.85, 0.85, 0.9, 1]),
            circle(-0.14, -0.22, 0.06, [0.85, 0.85, 0.9, 1]), circle(0.16, -0.22, 0.06, [0.85, 0.85, 0.9, 1]),
            circle(0.02, 0.03, 0.08, GOLD)]


def wheel_of_luck(radius=0.32, segments=6):
    colors = [[0.95, 0.35, 0.3, 1], [1.0, 0.78, 0.3, 1], [0.35, 0.7, 0.95, 1], [0.45, 0.85, 0.45, 1],
              [0.8, 0.45, 0.9, 1], [1.0, 0.55, 0.25, 1]]
    shapes = []
    for i in range(segments):
        a0 = i * 2 * math.pi / segments
        a1 = (i + 1) * 2 * math.pi / segments
        arc = [(0.0, 0.0)] + [(radius * math.cos(a0 + (a1 - a0) * t / 6), radius * math.sin(a0 + (a1 - a0) * t / 6))
                              for t in range(7)]
        shapes.append(poly(arc, colors[i % len(colors)]))
    shapes.append(circle(0, 0, 0.05, INK))
    return shapes


def padlock():
    return [circle(0, 0, 0.48, [0.05, 0.05, 0.08, 0.6]),
            line([(-0.14, 0.0), (-0.14, 0.16), (-0.08, 0.24), (0.08, 0.24), (0.14, 0.16), (0.14, 0.0)], 0.06,
                 [0.85, 0.85, 0.9, 1]),
            rect(-0.22, -0.26, 0.22, 0.04, GOLD), circle(0, -0.1, 0.045, INK)]


def clock():
    return [circle(0, 0, 0.45, [0.9, 0.9, 0.95, 1]), circle(0, 0, 0.38, [0.2, 0.22, 0.3, 1]),
            line([(0, 0), (0, 0.28)], 0.07, [0.9, 0.9, 0.95, 1]), line([(0, 0), (0.2, 0)], 0.07, [0.9, 0.9, 0.95, 1])]


def medal():
    return [poly([(-0.2, 0.45), (0.0, 0.05), (0.2, 0.45)], [0.35, 0.55, 0.95, 1]),
            circle(0, -0.12, 0.3, GOLD), poly(star_points(0.17, 0.08, 0, -0.12), [0.85, 0.55, 0.15, 1])]


def side(icon):
    return {"uiSize": [104, 104], "button": "round", "shapes": icon}


def panel(size, top=(0.12, 0.11, 0.2, 1), bottom=(0.06, 0.05, 0.1, 1)):
    return {"uiSize": size, "shapes": frame([poly(rounded(0.5, 0.5, 0.05), list(top), list(bottom))])}


def wide(size, color):
    return {"uiSize": size, "button": "", "shapes": [
        poly(rounded(0.5, 0.5, 0.18), [c * 1.1 if i < 3 else c for i, c in enumerate(color)], color),
        line([(-0.42, 0.38), (0.42, 0.38)], 0.05, [1, 1, 1, 0.25])]}


def sprites():
    art = {
        "menu.background": {"uiSize": [1280, 720], "shapes": [
            rect(-0.5, -0.5, 0.5, 0.5, [0.14, 0.1, 0.3, 1], [0.98, 0.52, 0.3, 1]),
            circle(0.0, -0.12, 0.2, [1.0, 0.7, 0.35, 0.25]),
            circle(0.0, -0.12, 0.12, [1.0, 0.82, 0.45, 1]),
            poly(hills(-0.12, 0.05, 1.2, 0.15), [0.42, 0.2, 0.32, 1]),
            poly(hills(-0.22, 0.04, 2.3, 0.05), [0.25, 0.12, 0.22, 1]),
            poly([(-0.5, -0.5), (0.5, -0.5), (0.5, -0.3), (-0.5, -0.3)], [0.13, 0.08, 0.12, 1]),
            *[line([(x, -0.4), (x + 0.06, -0.4)], 0.008, [1.0, 0.78, 0.3, 0.7]) for x in
              [-0.46, -0.3, -0.14, 0.02, 0.18, 0.34]],
            line([(-0.5, -0.3), (0.5, -0.3)], 0.006, [0.5, 0.3, 0.3, 1]),
            # Dead trees and a road sign at the roadside.
            line([(-0.42, -0.3), (-0.42, -0.08), (-0.38, 0.0)], 0.008, INK),
            line([(-0.42, -0.16), (-0.46, -0.1)], 0.006, INK),
            line([(0.4, -0.3), (0.4, -0.14)], 0.006, INK),
            poly([(0.37, -0.14), (0.43, -0.14), (0.43, -0.08), (0.37, -0.08)], [0.9, 0.7, 0.2, 1]),
        ]},
        "menu.side.OpenSettings": side(gear()),
        "menu.side.OpenAchievements": side(trophy()),
        "menu.side.OpenChamp": side(podium()),
        "menu.side.OpenExitWin": side(door()),
        "menu.side.OpenUpgrade": side(wrench()),
        "menu.side.OpenShop": side(cart()),
        "menu.side.OpenRulet": side(wheel_of_luck()),
        "menu.play": wide([320, 100], [0.22, 0.62, 0.28, 1]),
        "menu.go": wide([260, 96], [0.85, 0.35, 0.2, 1]),
        "menu.wideButton": wide([230, 76], [0.24, 0.34, 0.6, 1]),
        "menu.okButton": wide([180, 76], [0.22, 0.55, 0.3, 1]),
        "menu.dangerButton": wide([230, 70], [0.65, 0.18, 0.16, 1]),
        "menu.languageButton": {"uiSize": [150, 64], "button": "", "shapes": [
            poly(rounded(0.5, 0.5, 0.2), "tint"), poly(rounded(0.46, 0.42, 0.2), [0.18, 0.22, 0.38, 0.85])]},
        "menu.close": {"uiSize": [96, 96], "button": "round", "shapes": [
            line([(-0.16, -0.16), (0.16, 0.16)], 0.08, [1, 0.45, 0.4, 1]),
            line([(-0.16, 0.16), (0.16, -0.16)], 0.08, [1, 0.45, 0.4, 1])]},
        "menu.back": {"uiSize": [96, 96], "button": "round", "shapes": [
            line([(0.18, 0.0), (-0.12, 0.0)], 0.08, [0.9, 0.9, 0.95, 1]),
            poly([(-0.24, 0.0), (-0.06, 0.16), (-0.06, -0.16)], [0.9, 0.9, 0.95, 1])]},
        "menu.badge": {"uiSize": [150, 58], "shapes": [
            poly(rounded(0.5, 0.5, 0.25), [0.1, 0.08, 0.14, 0.85]),
            line(rounded(0.48, 0.46, 0.24) + [rounded(0.48, 0.46, 0.24)[0]], 0.03, GOLD)]},
        "menu.moneyBox": {"uiSize": [230, 60], "shapes": [poly(rounded(0.5, 0.5, 0.25), [0.1, 0.08, 0.14, 0.8])]},
        "menu.coin": {"uiSize": [40, 40], "shapes": [circle(0, 0, 0.5, GOLD), circle(0, 0, 0.34, [0.85, 0.55, 0.15, 1]),
                                                     rect(-0.06, -0.22, 0.06, 0.22, GOLD)]},
        "menu.stageWindow": panel([1220, 660]),
        "menu.window": panel([780, 620]),
        "menu.smallWindow": panel([620, 360]),
        "menu.cardShade": {"uiSize": [176, 34], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [0, 0, 0, 0.55])]},
        "menu.lockIcon": {"uiSize": [64, 64], "shapes": padlock()},
        "menu.star": {"uiSize": [28, 28], "shapes": [poly(star_points(0.5, 0.22), GOLD)]},
        "menu.starEmpty": {"uiSize": [28, 28], "shapes": [poly(star_points(0.5, 0.22), [0.05, 0.05, 0.08, 0.55]),
                                                          poly(star_points(0.36, 0.16), [0.5, 0.45, 0.5, 0.6])]},
        "menu.starBig": {"uiSize": [72, 72], "shapes": [poly(star_points(0.5, 0.22), GOLD)]},
        "menu.starEmptyBig": {"uiSize": [72, 72], "button": "", "shapes": [
            poly(star_points(0.5, 0.22), [0.35, 0.32, 0.4, 1]), poly(star_points(0.38, 0.17), [0.15, 0.13, 0.2, 1])]},
        "menu.clock": {"uiSize": [34, 34], "shapes": clock()},
        "menu.points": {"uiSize": [34, 34], "shapes": medal()},
        "menu.stageSlot": {"uiSize": [300, 84], "button": "", "shapes": [
            poly(rounded(0.5, 0.5, 0.12), "tint"),
            poly(rounded(0.48, 0.44, 0.12), [0.16, 0.2, 0.36, 0.82], [0.08, 0.1, 0.2, 0.82]),
            line([(-0.44, 0.36), (0.44, 0.36)], 0.03, [1, 1, 1, 0.2])]},
        "menu.stageLight": {"uiSize": [320, 104], "shapes": [
            line(rounded(0.49, 0.47, 0.12) + [rounded(0.49, 0.47, 0.12)[0]], 0.03, GOLD)]},
        "menu.offer": {"uiSize": [360, 200], "shapes": [
            poly(rounded(0.5, 0.5, 0.1), [0.3, 0.22, 0.1, 0.9], [0.18, 0.12, 0.06, 0.9]),
            circle(-0.36, 0.18, 0.1, GOLD), circle(0.38, -0.22, 0.08, GOLD)]},
        "menu.wheel": {"uiSize": [300, 300], "shapes": [circle(0, 0, 0.5, INK)] + wheel_of_luck(0.47, 6)},
        "menu.wheelPointer": {"uiSize": [40, 44], "shapes": [poly([(-0.5, 0.5), (0.5, 0.5), (0, -0.5)], [0.95, 0.95, 1, 1])]},
        "menu.loading": {"uiSize": [96, 96], "shapes": [
            circle(0, 0, 0.5, [0, 0, 0, 0.5]), *[circle(0.3 * math.cos(a), 0.3 * math.sin(a), 0.08,
                                                        [1, 0.78, 0.3, 0.3 + 0.1 * i])
                                                 for i, a in enumerate(k * math.pi / 4 for k in range(8))]]},
        # The pause window's sound switches in a race.
        "ui.SoundGame": {"uiSize": [200, 64], "button": "rounded", "shapes": []},
        "ui.GetMusic": {"uiSize": [200, 64], "button": "rounded", "shapes": []},
    }
    # Each map as its own recipe draws it (menu_map_looks.py).
    for m in range(1, len(map_recipes.MAPS) + 1):
        art[f"menu.mapCard{m}"] = {"uiSize": [180, 150], "button": "",
                                   "shapes": frame(menu_map_looks.look(m, 180 / 150))}
        art[f"menu.mapView{m}"] = {"uiSize": [500, 250], "shapes": frame(menu_map_looks.look(m, 500 / 250), width=0.01)}
    return art


def tweens():
    return {
        "StarPop": {"seconds": 0.5, "scale": [2.2, 1.0], "alpha": [0.2, 1.0]},
    }


def main():
    path = ROOT / "data" / "art" / "menu.json"
    path.write_text(json.dumps({"sprites": sprites(), "tweens": tweens()}, indent=1) + "\n")


if __name__ == "__main__":
    main()
