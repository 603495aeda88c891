#!/usr/bin/env python3
"""Writes the race screen, data/scenes/RaceScreen.json: the canvas every map scene
includes, with the race controls, the gauges, the lives, the pause, result and
to-be-continued windows, the transition overlay and the notice banner.
Run it again after a change and commit the JSON it writes.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]


def button(name, position, size, on_press=None, on_release=None, on_click=None, label=None, active=True,
           label_key=None):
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
    return {"name": name, "position": position, "scale": size, "active": active, "components": components}


def label(name, position, text="", size=30, active=True):
    return {"name": name, "position": position, "active": active,
            "components": [{"type": "Text", "text": text, "fontSize": size}]}


def result_window():
    # Children by index: 0 the title, 13 the buttons shown once the count-up ends.
    rows = ["Distance", "Zombie", "Destoies"]
    children = [label("ResultTitle", [0, 230], "", 48)]
    for i, row in enumerate(rows):
        y = 140 - i * 60
        plus = {"Distance": "DistPlusText", "Zombie": "ZombiePlusText", "Destoies": "DestrPlusText"}[row]
        money = {"Distance": "DistanceTextDol", "Zombie": "ZombieTextDol", "Destoies": "DestroiesTextDol"}[row]
        children += [label(f"{row}Text", [-120, y]), label(money, [200, y]), label(plus, [40, y])]
    children += [label("AvSpeedText", [-120, -40]), label("AvSpeedTextDol", [200, -40]),
                 label("TotalMoneyText", [200, -110], "0", 40)]
    children.append({"name": "ResultButtons", "position": [0, -230], "active": False, "children": [
        button("Restart", [-150, 0], [1, 1], on_click=("Managers", "NewStartLoad"), label="Restart",
               label_key="race.restart"),
        button("Garage", [150, 0], [1, 1], on_click=("Managers", "GarageLoad"), label="Garage",
               label_key="menu.garage"),
    ]})
    children += [
        {"name": "SliderResultDistance", "position": [0, 190],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "SliderRecordDistance", "position": [0, 175],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "BonusWin", "position": [420, -110], "children": [
            label("BonusText", [0, 40], "$ 0", 36),
            button("Bonus", [0, -20], [1, 1], on_click=("RaceManager", "GetBonus"), label="x2.5",
                   label_key="race.bonus"),
            button("CloseBonus", [80, 60], [0.5, 0.5], on_click=("RaceManager", "CloseBonus"), label="x"),
        ]},
    ]
    return {"name": "ResultWin", "active": False,
            "components": [{"type": "Image", "sprite": "ui.window", "color": [0.1, 0.1, 0.15, 0.9]}],
            "children": children}


def canvas():
    ui = [
        button("Gas", [520, -250], [1, 1], ("CarManager", "GasDown"), ("CarManager", "GasUp")),
        button("Boost", [380, -260], [1, 1], ("CarManager", "GetNitro(true)"), ("CarManager", "GetNitro(false)")),
        button("TiltLeft", [-540, -250], [1, 1], ("CarManager", "TurnLeftDown"), ("CarManager", "TurnLeftUp")),
        button("TiltRight", [-400, -250], [1, 1], ("CarManager", "TurnRightDown"), ("CarManager", "TurnRightUp")),
        button("Pause", [580, 310], [1, 1], on_click=("RaceManager", "OpenMenu(true)")),
        button("Rescue", [0, -120], [1, 1], on_click=("CarManager", "RescueCar"), label="Rescue", active=False,
               label_key="race.rescue"),
        {"name": "Dashboard", "position": [-470, 250], "children": [
            {"name": "SpeedGauge", "position": [0, 0], "components": [{"type": "Image", "sprite": "ui.gauge"}],
             "children": [{"name": "SpeedArrow", "rotation": 130, "components": [{"type": "Image", "sprite": "ui.needle"}]}]},
            {"name": "FuelGauge", "position": [140, 0], "components": [{"type": "Image", "sprite": "ui.gauge"}],
             "children": [{"name": "FuelArrow", "rotation": 30, "components": [{"type": "Image", "sprite": "ui.needle"}]}]},
            {"name": "BoostGauge", "position": [280, 0], "components": [{"type": "Image", "sprite": "ui.gauge"}],
             "children": [{"name": "BoostArrow", "rotation": 120, "components": [{"type": "Image", "sprite": "ui.needle"}]}]},
            {"name": "EndFuel", "position": [140, -60], "active": False,
             "components": [{"type": "Image", "sprite": "ui.warning", "color": [1, 0.2, 0.2, 1]},
                            {"type": "Animation", "clips": ["EndFuel2"]}]},
            {"name": "EndBoost", "position": [280, -60], "active": False,
             "components": [{"type": "Image", "sprite": "ui.warning", "color": [1, 0.6, 0.1, 1]}]},
        ]},
        {"name": "FuelEnd", "position": [0, 120], "active": False,
         "components": [{"type": "Text", "text": "Out of fuel!", "fontSize": 40, "color": [1, 0.3, 0.2, 1]},
                        {"type": "LocalizeText", "key": "race.fuelEnd"}]},
        {"name": "TooSlow", "position": [0, 60], "active": False,
         "components": [{"type": "Text", "text": "Keep moving!", "fontSize": 40, "color": [1, 0.8, 0.2, 1]},
                        {"type": "LocalizeText", "key": "race.tooSlow"},
                        {"type": "Animation", "clips": ["TooSlow", "TooSlowFalse"]}]},
        {"name": "RemTimeText", "position": [0, 320],
         "components": [{"type": "Text", "text": "61", "fontSize": 36}]},
        {"name": "StopWatch", "position": [200, 320], "active": False, "children": [
            {"name": "RacingTimeText", "components": [{"type": "Text", "text": "00:00.00", "fontSize": 32}]}]},
        {"name": "SliderDistance", "position": [0, 270],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "SliderRecordDistanceMap", "position": [0, 255],
         "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0}]},
        {"name": "Lives", "position": [460, 250], "children": [
            {"name": f"Life{i}", "position": [i * 50, 0], "components": [{"type": "Image", "sprite": "ui.life"}]}
            for i in range(3)]},
        {"name": "LockWin", "active": False, "components": [{"type": "Image", "sprite": "ui.lock",
                                                             "color": [0, 0, 0, 0.4]}]},
        {"name": "PauseWin", "active": False, "children": [
            {"name": "PauseTitle", "position": [0, 80],
             "components": [{"type": "Text", "text": "Pause", "fontSize": 56},
                            {"type": "LocalizeText", "key": "race.pause"}]},
            button("Resume", [0, -40], [1, 1], on_click=("RaceManager", "OpenMenu(false)"), label="Resume",
                   label_key="race.resume"),
            button("PauseGarage", [0, -130], [1, 1], on_click=("Managers", "GarageLoad"), label="Garage",
                   label_key="menu.garage"),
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
        # The notice banner: clear until the first notice tints it; its animation shows
        # and fades it. The countdown line of a box effect sits under the gauges.
        {"name": "NoticeBanner", "position": [150, 190],
         "components": [{"type": "Image", "sprite": "ui.banner", "color": [1, 1, 1, 0]},
                        {"type": "Animation", "clips": ["ShowNotice"]}],
         "children": [label("NoticeText", [0, 0], "", 36),
                      {"name": "NoticeSound", "components": [{"type": "AudioSource", "clip": "boxOpen"}]}]},
        {"name": "EffectText", "position": [-420, 160], "active": False,
         "components": [{"type": "Text", "text": "", "fontSize": 30}]},
    ]
    return {"name": "Canvas", "components": [{"type": "Canvas"}], "children": ui}


def main():
    path = ROOT / "data" / "scenes" / "RaceScreen.json"
    path.write_text(json.dumps({"objects": [canvas()]}, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
