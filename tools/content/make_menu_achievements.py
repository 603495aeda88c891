#!/usr/bin/env python3
"""Writes the menu's achievement screens, data/scenes/MenuAchievements.json (the
menu scene includes it): the achievements with their window "AchievementsWin" (the
list of 24 rows, the parts panel, the description panel and the back button) and
the earned notice. Run it again after a change and commit the JSON it writes.
"""
import json
import pathlib

from achievement_notice import notice
import scene_text

ROOT = pathlib.Path(__file__).resolve().parents[2]

ROWS = 24
NOTICE_CANVAS_ORDER = 20
COLUMNS = 4

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.35, 1]
STAR_OFF = [0.28, 0.28, 0.34, 1]
# The difficulty words: easy, normal, hard.
EASY = [0.45, 0.9, 0.45, 1]
NORMAL = [0.4, 0.7, 1, 1]
HARD = [1, 0.45, 0.35, 1]


def label(name, position, size, color=WHITE, text="", key=None, active=True):
    return scene_text.label(name, position, text, size, color, key, active)


def row(index):
    column, line = index % COLUMNS, index // COLUMNS
    position = [-450 + column * 300, 215 - line * 85]
    name = f"AchievRow{index}"
    stars = []
    for k in range(3):
        image = {"type": "Image", "sprite": "ui.star", "color": STAR_OFF}
        if k > 0:
            # Shown by the list for three-part achievements only.
            image["enabled"] = False
        stars.append({"name": f"{name}Star{k}", "position": [50 + 32 * k, -17], "components": [image]})
    return {
        "name": name, "position": position,
        "components": [
            {"type": "Image", "sprite": "ui.achievRow", "color": [0.2, 0.22, 0.3, 1]},
            {"type": "Button", "onClick": [{"target": name, "method": "OpenParts"}]},
            {"type": "AchSlot", "achName": f"{name}Name", "comPart": f"{name}Parts",
             "star": [f"{name}Star{k}" for k in range(3)],
             "colorText": [EASY, NORMAL],
             "achievParts": "AchievParts", "achievementsMain": "AchievMain", "back": "AchievBack",
             "achievements": "Achievements",
             "partSlot": [f"OpenDescription{i}" for i in range(3)]},
        ],
        "children": [label(f"{name}Name", [0, 15], 20), label(f"{name}Parts", [-62, -17], 18, [0.8, 0.8, 0.85, 1])]
        + stars,
    }


def part_slot(i):
    name = f"OpenDescription{i}"
    words = [None, ("Normal", "achiev.normal", NORMAL), ("Hard", "achiev.hard", HARD)]
    # The word of slot 0 is written by the parts panel (easy, or normal for a single part).
    text, key, color = words[i] if words[i] else ("", None, EASY)
    return {
        "name": name, "position": [-390 + 390 * i, 10],
        "components": [
            {"type": "Image", "sprite": "ui.partSlot", "color": [0.2, 0.22, 0.3, 1]},
            {"type": "Button", "onClick": [{"target": name, "method": f"OpenDescription({i})"}]},
            {"type": "PartSlot", "partSlotName": f"{name}Name", "comp": f"{name}Level",
             "points": f"{name}Points", "colorText": [EASY, NORMAL, HARD],
             "achievParts": "AchievParts", "achievDescription": "AchievDescription"},
        ],
        "children": [
            label(f"{name}Name", [0, 55], 26),
            label(f"{name}Level", [0, 5], 24, color, text, key),
            {"name": f"{name}Star", "position": [-48, -50],
             "components": [{"type": "Image", "sprite": "ui.achievBadge"}], "scale": [0.6, 0.6]},
            label(f"{name}Points", [28, -50], 30, GOLD),
        ],
    }


def description_panel():
    # Children by index: 0 name, 1 difficulty word, 2 the badge, 3 points,
    # 4 description, 5 progress.
    return {
        "name": "AchievDescription", "position": [0, -10], "active": False,
        "components": [{"type": "Image", "sprite": "ui.achievDesc", "color": [0.16, 0.18, 0.25, 1]}],
        "children": [
            label("AchievDescName", [0, 150], 36),
            label("AchievDescLevel", [0, 100], 26),
            {"name": "AchievDescBadge", "position": [-45, 40], "scale": [0.7, 0.7],
             "components": [{"type": "Image", "sprite": "ui.achievBadge"}]},
            label("AchievDescPoints", [25, 40], 34, GOLD),
            label("AchievDescText", [0, -45], 20),
            label("AchievDescProgress", [0, -130], 30, [0.85, 0.9, 1, 1]),
        ],
    }


def window():
    return {
        "name": "AchievementsWin", "active": False,
        "components": [{"type": "Animation", "clips": ["ShowWin", "HideWin"]}],
        "children": [
            # Dims the menu and takes every touch that misses the window.
            {"name": "AchievementsBackdrop",
             "components": [{"type": "Image", "sprite": "ui.lock", "color": [0, 0, 0, 0.55]}, {"type": "Button"}]},
            {"name": "AchievementsPanel",
             "components": [{"type": "Image", "sprite": "ui.achievWin", "color": [0.08, 0.09, 0.13, 1]}]},
            label("AchievTitle", [0, 300], 44, GOLD, "Achievements", "achiev.title"),
            label("AchievDone", [-370, 300], 26),
            label("AchievPointsCaption", [330, 300], 26, WHITE, "Points", "achiev.points"),
            label("TotalAchievs", [445, 300], 30, GOLD, "0"),
            {"name": "AchievMain", "position": [0, -25], "children": [row(i) for i in range(ROWS)]},
            {"name": "AchievParts", "position": [0, -20], "active": False,
             "children": [part_slot(i) for i in range(3)]},
            description_panel(),
            # "Back" is the menu's back key; this one steps back a level in the window.
            {"name": "AchievBack", "position": [-545, 300], "active": False,
             "components": [{"type": "Image", "sprite": "ui.AchievBack"},
                            {"type": "Button", "onClick": [{"target": "Achievements", "method": "Back"}]}]},
            {"name": "CloseAchievements", "position": [555, 300],
             "components": [{"type": "Image", "sprite": "ui.CloseAchievements"},
                            {"type": "Button", "onClick": [{"target": "Menu", "method": "CloseAchievements"}]}]},
        ],
    }


def main():
    achievements = {
        "name": "Achievements",
        "components": [
            {"type": "Achievements", "achievMain": "AchievMain",
             "achievParts": "AchievParts", "achievDescription": "AchievDescription", "back": "AchievBack",
             "totalAchievCount": "AchievDone", "totalAchievs": "TotalAchievs", "achQuantity": ROWS,
             "achievEarn": "AchievEarn", "audioSource": "AchievSound"},
        ],
        "children": [window()],
    }
    canvas = {"name": "AchievementsCanvas", "components": [{"type": "Canvas"}], "children": [achievements]}
    # The notice on a canvas of its own above every window of the menu, so a part
    # earned in the garage shows over the upgrade window.
    notice_canvas = {"name": "AchievNoticeCanvas",
                     "components": [{"type": "Canvas", "sortingOrder": NOTICE_CANVAS_ORDER}],
                     "children": [notice([0, 298], [{"type": "Anchor", "edge": [0, 1]}])]}
    path = ROOT / "data" / "scenes" / "MenuAchievements.json"
    path.write_text(json.dumps({"objects": [canvas, notice_canvas]}, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
