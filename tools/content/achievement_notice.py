"""The earned-achievement notice, shared by the menu's achievement screens
(make_menu_achievements.py) and the race screen (make_race_screen.py).

Children by index, as the achievements expect: 0 the caption, 1 the badge, 2 the
achievement's name, 3 the points of the part, 4 the difficulty word; 5 is the
sound of an earned part. It rests inactive; an earned part shows it with the clip
"ShowAchievNotice" (down from the top, held, faded: the race screen's art file
holds its keys) and puts it away when the clip is over.
"""
from scene_text import text_components


def _label(name, position, size, color, text="", key=None):
    return {"name": name, "position": position, "components": text_components(text, size, color, key)}


def notice(position, extra_components=()):
    gold = [1, 0.85, 0.35, 1]
    return {
        "name": "AchievEarn", "position": position, "active": False,
        "components": [{"type": "Image", "sprite": "ui.achievEarn", "color": [0.12, 0.1, 0.16, 0.94]},
                       {"type": "Animation", "clips": ["ShowAchievNotice"]}, *extra_components],
        "children": [
            _label("AchievEarnTitle", [30, 27], 18, gold, "Achievement earned!", "achiev.earned"),
            {"name": "AchievEarnBadge", "position": [-170, 0], "scale": [0.85, 0.85],
             "components": [{"type": "Image", "sprite": "ui.achievBadge"}]},
            _label("AchievEarnName", [30, -2], 26, [1, 1, 1, 1]),
            _label("AchievEarnPoints", [155, -30], 20, gold),
            _label("AchievEarnLevel", [-35, -30], 18, [0.8, 0.85, 1, 1]),
            {"name": "AchievSound", "components": [{"type": "AudioSource", "clip": "achievement"}]},
        ],
    }
