"""The house ad and the ads' managers, shared by the scene generators.

A rewarded ad in this game is the house ad: a full-screen overlay in the game's
own look that shows one tip about the game (a map, a car, a trick) drawn from the
game's art, counts down, then pays and offers its close button `CloseAd`. It sits
on a canvas of its own above every other canvas of the scene (windows, notices).

make_menu.py (the menu and the start scene), make_race_screen.py, make_maps.py and
make_garage.py call these functions; the
texts are the "ads." keys of data/strings/<code>.json.
"""
import json
import pathlib

from scene_text import label, text_components

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Above the race's windows (10) and every menu canvas.
AD_CANVAS_ORDER = 100
# The countdown before the reward, in seconds (the overlay never takes more than 10).
AD_SECONDS = 6

GOLD = [1, 0.85, 0.4, 1]
SOFT = [0.85, 0.85, 0.9, 1]
GREEN = [0.6, 1.0, 0.6, 1]
SLIDE_PICTURE_Y = 50


def _label(name, position, text, size, key=None, color=None, active=True):
    return label(name, list(position), text, size, color, key, active)


def _image(name, sprite, position=(0, 0), scale=None, color=None, children=None):
    component = {"type": "Image", "sprite": sprite}
    if color:
        component["color"] = color
    obj = {"name": name, "position": list(position), "components": [component]}
    if scale:
        obj["scale"] = list(scale)
    if children:
        obj["children"] = children
    return obj


def _car_picture(name, car_id):
    """The garage model of a car as plain pictures: its body, wheels and shadow,
    copied from the car's garage template (no lock, no parts, no components)."""
    template = json.loads((ROOT / "data" / "templates" / f"GarageCar{car_id}.json").read_text())

    def pictures(obj, prefix):
        kept = []
        for child in obj.get("children", []):
            if child.get("active", True) is False or child["name"].endswith("Lock"):
                continue
            images = [c for c in child.get("components", []) if c["type"] == "Image"]
            copy = {"name": prefix + child["name"][len(template["name"]):], "position": child.get("position", [0, 0]),
                    "components": images}
            if "scale" in child:
                copy["scale"] = child["scale"]
            inner = pictures(child, prefix)
            if inner:
                copy["children"] = inner
            kept.append(copy)
        return kept

    return {"name": name, "position": [0, SLIDE_PICTURE_Y], "children": pictures(template, name)}


def _slide(index, picture, title_key, title, tip_key, tip):
    name = f"AdSlide{index}"
    return {"name": name, "active": index == 0, "children": [
        picture,
        _label(f"{name}Title", [0, -125], title, 34, title_key, GOLD),
        _label(f"{name}Tip", [0, -190], tip, 23, tip_key, SOFT),
    ]}


def slides():
    return [
        _slide(0, _image("AdSlide0Picture", "menu.mapView3", [0, SLIDE_PICTURE_Y]),
               "ads.map.title", "Six maps, sixteen stages",
               "ads.map.tip", "Finish a stage to open the next one.\nEvery map has its own road, sky and zombies."),
        _slide(1, _car_picture("AdSlide1Picture", 1),
               "ads.car.title", "Ten cars in the garage",
               "ads.car.tip", "Spend race money on the engine, tires,\narmour and weapons of every car."),
        _slide(2, _image("AdSlide2Picture", "petrol.can", [0, SLIDE_PICTURE_Y], [4, 4]),
               "ads.petrol.title", "Mind the fuel",
               "ads.petrol.tip", "Petrol cans along the road fill the tank.\nAn empty tank ends the run."),
        _slide(3, _image("AdSlide3Picture", "world.randomBox", [0, SLIDE_PICTURE_Y], [4, 4]),
               "ads.box.title", "Random boxes",
               "ads.box.tip", "Smash one for a surprise: a boost,\nlow gravity or giant zombies."),
        _slide(4, _image("AdSlide4Picture", "menu.mapView6", [0, SLIDE_PICTURE_Y]),
               "ads.sun.title", "Beat the sunset",
               "ads.sun.tip", "The run ends when the sun goes down:\nboost to get further before dark."),
    ]


def house_ad():
    """The overlay: inactive screen under an always-active holder that carries the
    HouseAd component (the ad service looks for it in the active scene)."""
    tips = slides()
    screen = {"name": "AdScreen", "active": False, "children": [
        # Covers the whole screen and takes every touch meant for what lies under it.
        {"name": "AdBackdrop", "components": [{"type": "Image", "sprite": "ui.lock", "color": [0.03, 0.02, 0.06, 0.96]},
                                              {"type": "Button"}]},
        _image("AdFrame", "menu.window"),
        _label("AdBadge", [-160, 258], "A tip from Sundown Run", 20, "ads.badge", GOLD),
        *tips,
        # The count sits where the close button comes once it has run out.
        {"name": "AdCountdown", "position": [330, 250], "children": [
            _label("AdCountdownCaption", [-135, 8], "Reward in", 20, "ads.rewardIn", SOFT),
            _image("AdCountdownBadge", "menu.badge", [0, 0], [0.6, 1]),
            _label("AdCountdownText", [0, 0], str(AD_SECONDS), 30, color=GOLD),
        ]},
        _label("AdRewardNote", [160, 258], "Reward earned!", 24, "ads.rewardEarned", GREEN),
        {"name": "CloseAd", "position": [330, 250], "active": False, "components": [
            {"type": "Image", "sprite": "menu.close"},
            {"type": "Button", "onClick": [{"target": "AdOverlay", "method": "CloseAd"}]},
        ]},
        _label("AdHouseNote", [0, -268], "This ad is the game's own: nothing is tracked or sent.", 16,
               "ads.houseNote", [0.7, 0.7, 0.75, 1]),
    ]}
    return {"name": "AdOverlay", "components": [
        {"type": "Canvas", "sortingOrder": AD_CANVAS_ORDER},
        {"type": "HouseAd", "screen": "AdScreen", "slides": [t["name"] for t in tips], "countdown": "AdCountdown",
         "countdownText": "AdCountdownText", "rewardNote": "AdRewardNote", "closeButton": "CloseAd",
         "seconds": AD_SECONDS},
    ], "children": [screen]}


def start_services():
    """The start scene's services: the app core, the ad service's and the analytics' start-up."""
    return {"name": "Services", "components": [{"type": "AppCore"}, {"type": "AdsStartup"},
                                               {"type": "AnalyticsStartup"}]}


def ads_manager():
    """The scene's ads manager and app core."""
    return {"name": "AdsManager", "components": [{"type": "AdsManager"}, {"type": "AppCore"}]}


def watch_button(name, position, caption, key, children=None, sprite="menu.wideButton", calls=("ShowRewardAd",)):
    """A watch-an-ad button: named after its operation, calling the scene's ads manager."""
    obj = {"name": name, "position": list(position), "components": [
        {"type": "Image", "sprite": sprite},
        {"type": "Button", "onClick": [{"target": "AdsManager", "method": m} for m in calls]},
        *text_components(caption, 24, key=key),
    ]}
    if children:
        obj["children"] = children
    return obj
