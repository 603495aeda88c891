#!/usr/bin/env python3
"""Writes the race screen, data/scenes/RaceScreen.json: the canvases every map scene
includes, with the race controls, the gauges, the lives, the pause, result and
to-be-continued windows, the transition overlay and the notice banner; and the race
screen's own art and clips, data/art/ui_race.json (the gauges' icons and rims, the
banner's slide, the camera's shakes).
Run it again after a change and commit the JSON it writes.

Layout rules:
- Positions are reference pixels of the 1280 x 720 frame (origin at the centre, y
  up). An element with an Anchor keeps its distance to that screen edge on wider or
  taller screens (and clear of a notched phone's side margins).
- The race HUD lies on "Canvas" (sorting order 0); the windows on "WindowCanvas"
  (sorting order 10), so they are drawn over the HUD, over any other map canvas
  (the rocket button's) and over the notice banner. While one of them is up the
  race controls and the rocket button are hidden (HideUnderWindows).
- A notice that should come and go plays a keyed clip: "ShowNotice" slides in from
  the right, holds and fades; "ShowAchievNotice" slides down from the top, holds
  and fades (for the earned-achievement notice).
"""
import json
import math
import pathlib

from achievement_notice import notice
import house_ad
import scene_text

ROOT = pathlib.Path(__file__).resolve().parents[2]

WINDOW_CANVAS_ORDER = 10

BOTTOM_LEFT = [-1, -1]
BOTTOM_RIGHT = [1, -1]
TOP_LEFT = [-1, 1]
TOP_RIGHT = [1, 1]
TOP = [0, 1]


def anchor(edge):
    return {"type": "Anchor", "edge": edge}


def button(name, position, size, on_press=None, on_release=None, on_click=None, label=None, active=True,
           label_key=None, edge=None):
    components = [{"type": "Image", "sprite": f"ui.{name}"}]
    binding = {}
    if on_press:
        binding["onPress"] = [{"target": on_press[0], "method": on_press[1]}]
    if on_release:
        binding["onRelease"] = [{"target": on_release[0], "method": on_release[1]}]
    if on_click:
        binding["onClick"] = [{"target": on_click[0], "method": on_click[1]}]
    components.append({"type": "Button", **binding})
    if label:
        components.append({"type": "Text", "text": label, "fontSize": 28})
    if label_key:
        components.append({"type": "LocalizeText", "key": label_key})
    if edge:
        components.append(anchor(edge))
    return {"name": name, "position": position, "scale": size, "active": active, "components": components}


def label(name, position, text="", size=30, active=True, key=None, color=None):
    return scene_text.label(name, position, text, size, color, key, active)


CAPTION = [1, 0.85, 0.45, 1]  # the result window's row captions
GAUGE_LABEL = [0.95, 0.95, 0.97, 1]

# Columns of the result window: caption, value, improvement, money.
COL_CAPTION, COL_VALUE, COL_PLUS, COL_MONEY = -265, 15, 140, 265
ROW_Y = {"Distance": 150, "Zombie": 95, "Destoies": 40, "AvSpeed": -15, "Total": -85}


def bonus_ad_button():
    """The result window's bonus: a rewarded ad pays it (the ads manager calls the race's GetBonus)."""
    ad = house_ad.watch_button("ShowRewardAd", [70, 0], "x2.5", "race.bonus", sprite="ui.Bonus", children=[
        {"name": "BonusAdIcon", "position": [-95, 0], "components": [{"type": "Image", "sprite": "garage.video"}]}])
    ad["components"][2]["fontSize"] = 28
    return ad


def result_window():
    # Children by index: 0 the title, 13 the buttons shown once the count-up ends;
    # everything added later goes after 13.
    rows = ["Distance", "Zombie", "Destoies"]
    children = [label("ResultTitle", [0, 235], "", 48)]
    for row in rows:
        y = ROW_Y[row]
        plus = {"Distance": "DistPlusText", "Zombie": "ZombiePlusText", "Destoies": "DestrPlusText"}[row]
        money = {"Distance": "DistanceTextDol", "Zombie": "ZombieTextDol", "Destoies": "DestroiesTextDol"}[row]
        children += [label(f"{row}Text", [COL_VALUE, y]), label(money, [COL_MONEY, y]),
                     label(plus, [COL_PLUS, y], color=[0.5, 1, 0.5, 1])]
    children += [label("AvSpeedText", [COL_VALUE, ROW_Y["AvSpeed"]]),
                 label("AvSpeedTextDol", [COL_MONEY, ROW_Y["AvSpeed"]]),
                 label("TotalMoneyText", [COL_MONEY, ROW_Y["Total"]], "0", 40, color=[1, 0.85, 0.3, 1])]
    children.append({"name": "ResultButtons", "position": [0, -235], "active": False, "children": [
        button("Restart", [-150, 0], [1, 1], on_click=("Managers", "NewStartLoad"), label="Restart",
               label_key="race.restart"),
        button("Garage", [150, 0], [1, 1], on_click=("Managers", "GarageLoad"), label="Garage",
               label_key="menu.garage"),
    ]})
    children += [
        {"name": "SliderResultDistance", "position": [0, 192],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "SliderRecordDistance", "position": [0, 178],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "BonusWin", "position": [0, -155], "children": [
            label("BonusText", [-110, 0], "$ 0", 36, color=[1, 0.85, 0.3, 1]),
            bonus_ad_button(),
            button("CloseBonus", [170, 28], [0.5, 0.5], on_click=("RaceManager", "CloseBonus"), label="x"),
        ]},
        # What each line is: a caption on the left, the money column's sign on top.
        {"name": "ResultCaptions", "children": [
            label("DistanceCaption", [COL_CAPTION, ROW_Y["Distance"]], "Distance", 26, key="race.result.distance",
                  color=CAPTION),
            label("ZombieCaption", [COL_CAPTION, ROW_Y["Zombie"]], "Zombies", 26, key="race.result.zombies",
                  color=CAPTION),
            label("DestoiesCaption", [COL_CAPTION, ROW_Y["Destoies"]], "Objects", 26, key="race.result.objects",
                  color=CAPTION),
            label("AvSpeedCaption", [COL_CAPTION, ROW_Y["AvSpeed"]], "Average speed", 26, key="race.result.speed",
                  color=CAPTION),
            label("TotalCaption", [COL_CAPTION, ROW_Y["Total"]], "Total", 32, key="race.result.total",
                  color=CAPTION),
            label("MoneyCaption", [COL_MONEY, 192], "$", 30, color=CAPTION),
        ]},
    ]
    return {"name": "ResultWin", "active": False,
            "components": [{"type": "Image", "sprite": "ui.window", "color": [0.1, 0.1, 0.15, 0.94]}],
            "children": children}


def gauge(name, x, arrow, rotation, icon, key, text, rim):
    return {"name": name, "position": [x, 0], "components": [{"type": "Image", "sprite": "ui.gauge"}],
            "children": [
                {"name": f"{name}Rim", "components": [{"type": "Image", "sprite": "ui.gaugeRim", "color": rim}]},
                {"name": f"{name}Icon", "position": [0, -27],
                 "components": [{"type": "Image", "sprite": f"ui.icon.{icon}", "color": rim}]},
                {"name": arrow, "rotation": rotation, "components": [{"type": "Image", "sprite": "ui.needle"}]},
                label(f"{name}Label", [0, -72], text, 18, key=key, color=GAUGE_LABEL),
            ]}


def dashboard():
    return {"name": "Dashboard", "position": [-470, 250], "components": [anchor(TOP_LEFT)], "children": [
        gauge("SpeedGauge", 0, "SpeedArrow", 130, "speed", "race.gauge.speed", "Speed", [0.35, 0.75, 1, 1]),
        gauge("FuelGauge", 140, "FuelArrow", 30, "fuel", "race.gauge.fuel", "Fuel", [1, 0.35, 0.3, 1]),
        gauge("BoostGauge", 280, "BoostArrow", 120, "boost", "race.gauge.boost", "Boost", [1, 0.75, 0.15, 1]),
        {"name": "EndFuel", "position": [182, 40], "active": False,
         "components": [{"type": "Image", "sprite": "ui.warning", "color": [1, 0.2, 0.2, 1]},
                        {"type": "Animation", "clips": ["EndFuel2"]}]},
        {"name": "EndBoost", "position": [322, 40], "active": False,
         "components": [{"type": "Image", "sprite": "ui.warning", "color": [1, 0.6, 0.1, 1]}]},
    ]}


def top_bars():
    """Daylight, the stop-watch and the two distance bars, labelled, along the top."""
    return {"name": "TopBars", "components": [anchor(TOP)], "children": [
        {"name": "RemTimeText", "position": [0, 322],
         "components": [{"type": "Text", "text": "61", "fontSize": 36}]},
        {"name": "StopWatch", "position": [200, 322], "active": False, "children": [
            {"name": "RacingTimeText", "components": [{"type": "Text", "text": "00:00.00", "fontSize": 32}]}]},
        {"name": "SliderDistance", "position": [115, 280],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "SliderRecordDistanceMap", "position": [115, 260],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        label("DistanceBarLabel", [-65, 280], "Distance", 16, key="race.bar.distance", color=GAUGE_LABEL),
        label("RecordBarLabel", [-65, 260], "Record", 16, key="race.bar.record", color=GAUGE_LABEL),
    ]}


def race_controls():
    """The buttons a player drives with; hidden while a window is up."""
    return {"name": "RaceControls", "children": [
        button("Gas", [520, -250], [1, 1], ("CarManager", "GasDown"), ("CarManager", "GasUp"), edge=BOTTOM_RIGHT),
        button("Boost", [380, -260], [1, 1], ("CarManager", "GetNitro(true)"), ("CarManager", "GetNitro(false)"),
               edge=BOTTOM_RIGHT),
        button("TiltLeft", [-540, -250], [1, 1], ("CarManager", "TurnLeftDown"), ("CarManager", "TurnLeftUp"),
               edge=BOTTOM_LEFT),
        button("TiltRight", [-400, -250], [1, 1], ("CarManager", "TurnRightDown"), ("CarManager", "TurnRightUp"),
               edge=BOTTOM_LEFT),
        button("Pause", [580, 310], [1, 1], on_click=("RaceManager", "OpenMenu(true)"), edge=TOP_RIGHT),
        button("Rescue", [0, -120], [1, 1], on_click=("CarManager", "RescueCar"), label="Rescue", active=False,
               label_key="race.rescue"),
    ]}


def race_canvas():
    ui = [
        dashboard(),
        {"name": "FuelEnd", "position": [0, 120], "active": False,
         "components": [{"type": "Text", "text": "Out of fuel!", "fontSize": 40, "color": [1, 0.3, 0.2, 1]},
                        {"type": "LocalizeText", "key": "race.fuelEnd"}]},
        {"name": "TooSlow", "position": [0, 60], "active": False,
         "components": [{"type": "Text", "text": "Keep moving!", "fontSize": 40, "color": [1, 0.8, 0.2, 1]},
                        {"type": "LocalizeText", "key": "race.tooSlow"},
                        {"type": "Animation", "clips": ["TooSlow", "TooSlowFalse"]}]},
        top_bars(),
        {"name": "Lives", "position": [460, 250], "components": [anchor(TOP_RIGHT)], "children": [
            {"name": f"Life{i}", "position": [i * 50, 0], "components": [{"type": "Image", "sprite": "ui.life"}]}
            for i in range(3)]},
        # The notice banner: clear until the first notice tints it; its clip slides it
        # in, holds it and fades it out. The countdown line of a box effect sits under
        # the gauges.
        {"name": "NoticeBanner", "position": [150, 190],
         "components": [{"type": "Image", "sprite": "ui.banner", "color": [1, 1, 1, 0]},
                        {"type": "Animation", "clips": ["ShowNotice"]}],
         "children": [label("NoticeText", [0, 0], "", 36),
                      {"name": "NoticeSound", "components": [{"type": "AudioSource", "clip": "boxOpen"}]}]},
        {"name": "EffectText", "position": [-400, 135], "active": False,
         "components": [{"type": "Text", "text": "", "fontSize": 30}, anchor(TOP_LEFT)]},
        race_controls(),
    ]
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": ui}


def achievement_notice():
    # On the window canvas, so a part earned at the finish shows over the result
    # window; at the top, clear of its title, the banner, the gauges and the lives.
    return notice([70, 298], [anchor(TOP)])


def window_canvas():
    windows = [
        {"name": "LockWin", "active": False, "components": [{"type": "Image", "sprite": "ui.lock",
                                                             "color": [0, 0, 0, 0.45]}]},
        {"name": "PauseWin", "active": False, "children": [
            {"name": "PausePanel", "scale": [0.56, 0.72],
             "components": [{"type": "Image", "sprite": "ui.window", "color": [0.1, 0.1, 0.15, 0.94]}]},
            {"name": "PauseTitle", "position": [0, 100],
             "components": [{"type": "Text", "text": "Pause", "fontSize": 56},
                            {"type": "LocalizeText", "key": "race.pause"}]},
            button("Resume", [0, -10], [1, 1], on_click=("RaceManager", "OpenMenu(false)"), label="Resume",
                   label_key="race.resume"),
            button("PauseGarage", [0, -100], [1, 1], on_click=("Managers", "GarageLoad"), label="Garage",
                   label_key="menu.garage"),
            # The sound switches; RaceSettings writes their labels.
            button("SoundGame", [-105, -175], [1, 1], on_click=("RaceSettings", "SoundGame"), label="Sound: On"),
            button("GetMusic", [105, -175], [1, 1], on_click=("RaceSettings", "GetMusic"), label="Music: On"),
        ]},
        result_window(),
        {"name": "ToBeCont", "active": False,
         "components": [{"type": "Image", "sprite": "ui.black", "color": [0, 0, 0, 1]}],
         "children": [label("CreditsText", [0, 0], "To be continued...", 40)]},
        {"name": "EndMusic", "active": False, "components": [{"type": "AudioSource", "clip": "music.end",
                                                              "loop": True, "playOnAwake": True}]},
        {"name": "Transition", "active": False,
         "components": [{"type": "Image", "sprite": "ui.black", "color": [0, 0, 0, 1]},
                        {"type": "Animation", "clips": ["Transaction2"]}]},
        achievement_notice(),
    ]
    return {"name": "WindowCanvas",
            "components": [{"type": "Canvas", "sortingOrder": WINDOW_CANVAS_ORDER},
                           # "WorldScreen" is the map's canvas with the rocket button.
                           {"type": "HideUnderWindows", "windows": ["LockWin", "ToBeCont", "Transition"],
                            "hide": ["RaceControls", "WorldScreen"]}],
            "children": windows}


# ---- the race screen's art and clips ----------------------------------------

def r(v):
    return round(v, 4)


def ring(radius, width, sides=36):
    points = [[r(radius * math.cos(2 * math.pi * i / sides)), r(radius * math.sin(2 * math.pi * i / sides))]
              for i in range(sides + 1)]
    return {"line": points, "width": width, "color": "tint"}


def art():
    dark = [0.1, 0.1, 0.12, 1]
    sprites = {
        # Drawn round a held button's face.
        "ui.pressedRing": {"shapes": [{**ring(0.5, 0.06), "color": [1, 0.95, 0.6, 0.95]}]},
        # The dial's coloured rim: each gauge its own colour.
        "ui.gaugeRim": {"uiSize": [110, 110], "shapes": [ring(0.47, 0.05)]},
        # Speed: a double chevron.
        "ui.icon.speed": {"uiSize": [28, 22], "shapes": [
            {"polygon": [[-0.5, 0.5], [-0.15, 0.5], [0.2, 0], [-0.15, -0.5], [-0.5, -0.5], [-0.15, 0]],
             "color": "tint"},
            {"polygon": [[0.0, 0.5], [0.3, 0.5], [0.65, 0], [0.3, -0.5], [0.0, -0.5], [0.35, 0]],
             "color": "tint"},
        ]},
        # Fuel: a jerrycan with its spout.
        "ui.icon.fuel": {"uiSize": [22, 26], "shapes": [
            {"rect": [-0.42, -0.5, 0.42, 0.3], "color": "tint"},
            {"polygon": [[0.05, 0.3], [0.42, 0.3], [0.42, 0.5], [0.2, 0.5]], "color": "tint"},
            {"line": [[-0.25, -0.3], [0.25, 0.1]], "width": 0.1, "color": dark},
            {"line": [[-0.25, 0.1], [0.25, -0.3]], "width": 0.1, "color": dark},
        ]},
        # Boost: a lightning bolt.
        "ui.icon.boost": {"uiSize": [20, 28], "shapes": [
            {"polygon": [[0.15, 0.5], [-0.45, -0.02], [-0.02, -0.02], [-0.2, -0.5], [0.45, 0.1], [0.05, 0.1]],
             "color": "tint"},
        ]},
    }
    tweens = {
        # The notice banner (box, kill and trick notices): in from the right, three
        # seconds on screen, then gone.
        "ShowNotice": {"keys": [
            {"t": 0, "offset": [900, 0], "alpha": 0},
            {"t": 0.3, "offset": [0, 0], "alpha": 1},
            {"t": 2.6, "alpha": 1},
            {"t": 3.1, "alpha": 0},
        ]},
        # The earned-achievement notice: down from the top edge, held, faded.
        "ShowAchievNotice": {"keys": [
            {"t": 0, "offset": [0, 160], "alpha": 0},
            {"t": 0.35, "offset": [0, 0], "alpha": 1},
            {"t": 3.35, "alpha": 1},
            {"t": 3.85, "alpha": 0},
        ]},
        # The scene camera, in metres. "Shake" (the camera box effect) swells into a
        # shake that lasts until "Steady" settles it; "CamExplosion" (a barrel) is one
        # hard jolt that dies away.
        "Shake": {"frequency": 9, "keys": [{"t": 0, "shake": 0}, {"t": 0.4, "shake": 0.35}]},
        "Steady": {"frequency": 9, "keys": [{"t": 0, "shake": 0.35}, {"t": 0.5, "shake": 0}]},
        "CamExplosion": {"frequency": 16, "keys": [{"t": 0, "shake": 0.7}, {"t": 0.8, "shake": 0}]},
    }
    return {"sprites": sprites, "tweens": tweens}


def race_settings():
    # The sound switches of the pause window, the exit fade of the music, and the
    # race music: tracks drawn at random, one after another, on the map's RaceMusic.
    return {"name": "RaceSettings", "components": [
        {"type": "Settings", "music": "RaceMusic", "soundBut": "SoundGame", "musicBut": "GetMusic"},
        {"type": "Sound", "music": ["music.race1", "music.race2", "music.race3"], "audioSource": "RaceMusic"},
    ]}


def main():
    scene = ROOT / "data" / "scenes" / "RaceScreen.json"
    scene.write_text(json.dumps({"objects": [race_canvas(), window_canvas(), race_settings(), house_ad.house_ad()]}, indent=1,
                                ensure_ascii=False) + "\n")
    art_file = ROOT / "data" / "art" / "ui_race.json"
    art_file.write_text(json.dumps(art(), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
