#!/usr/bin/env python3
"""Writes the start scene (data/scenes/StartScene.json) and the menu scene: data/scenes/Menu.json (managers, the main screen, its side
buttons and blockers) and data/scenes/MenuOverlay.json (the windows that open over
everything, the garage's included objects too: the stage window, shop, settings,
exit, privacy policy, rate prompt, roulette and the small notices).

Other parts of the game add their own include files (MenuGarage, MenuAchievements,
MenuChampionship) to Menu.json's "include" list; this tool keeps every entry it finds
there and puts MenuOverlay last, so the overlay draws and takes touches above them.

Layout: the 1280 x 720 reference canvas, origin at the centre, y up, for a phone held
sideways. Touch targets are at least 96 reference pixels; the lower corners, where
the thumbs rest, hold nothing but space.
Run it again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

import house_ad
import map_recipes
import scene_text
from scene_text import label

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "data" / "scenes"

# One map card per recipe of map_recipes.py (the game's table is MapRoster.h). Linear
# stage index of each map's first stage, and how many stages it has.
MAPS = len(map_recipes.MAPS)
STAGES_IN_MAP = [len(recipe["stages"]) for recipe in map_recipes.MAPS]
FIRST_STAGE = [sum(STAGES_IN_MAP[:m]) for m in range(MAPS)]
# The map cards' spacing in the stage window: six fill it at 200 pixels.
CARD_STEP = 1000 / max(MAPS - 1, 1)
# The clips a carousel car plays when a part bought shows on it: tyres, the first
# weapon, defence. Every car has the same three.
UPGRADE_CLIPS = ["ShowTire", "ShowWeapon", "ShowDefence"]

DIM = [0.02, 0.02, 0.05, 0.6]
# The lucky wheel's prizes, one per segment, all equally likely.
RULET_PRIZES = [50, 100, 150, 200, 300, 500]
# Each language named in itself, in language-index order.
LANGUAGE_NAMES = ["English", "Français", "Deutsch", "Italiano", "日本語", "Polski", "Português", "Русский", "Español"]


def text(value, size=30, color=None, key=None):
    return scene_text.text_components(value, size, color, key)


def image(name, sprite, position=(0, 0), color=None, active=True, children=None, extra=None):
    component = {"type": "Image", "sprite": sprite}
    if color:
        component["color"] = color
    obj = {"name": name, "position": list(position), "active": active, "components": [component] + (extra or [])}
    if children:
        obj["children"] = children
    return obj


def button(name, position, sprite, target, method, caption=None, key=None, size=28, color=None, active=True,
           children=None, clips=None, tint=None):
    """A button named after the operation it calls, with an optional caption."""
    image_component = {"type": "Image", "sprite": sprite}
    if tint:
        image_component["color"] = tint
    components = [image_component, {"type": "Button", "onClick": [{"target": target, "method": method}]}]
    if caption is not None:
        components += text(caption, size, color, key)
    if clips:
        components.append({"type": "Animation", "clips": clips})
    obj = {"name": name, "position": list(position), "active": active, "components": components}
    if children:
        obj["children"] = children
    return obj


def blocker(name, color=DIM, active=False, clips=None):
    """A full-screen cover that takes every touch meant for what lies under it."""
    components = [{"type": "Image", "sprite": "ui.lock", "color": color}, {"type": "Button"}]
    if clips:
        components.append({"type": "Animation", "clips": clips})
    return {"name": name, "active": active, "components": components}


def window(name, sprite, clips, children, active=False, backdrop=True):
    """A window: its own backdrop (which blocks the screen under it) and a panel."""
    kids = ([blocker(name + "Backdrop", active=True)] if backdrop else []) + [image(name + "Panel", sprite)] + children
    return {"name": name, "active": active, "components": [{"type": "Animation", "clips": clips}], "children": kids}


# --- Menu.json: the main screen ---------------------------------------------------

def managers():
    return {"name": "Managers", "components": [
        {"type": "SaveLoadManager", "upgrade": "UpgradeWin", "achCollection": "Achievements"},
        {"type": "Localization"},
        {"type": "LoadScene"},
        {"type": "Resources", "playerMoney": "MenuMoney"},
    ]}


def menu_component():
    return {"name": "Menu", "components": [{
        "type": "Menu",
        "maps": "Maps", "mapsInfo": "MapsInfo", "mapsLock": "MapsLock", "stagesLock": "StagesLock",
        "stageLighters": "StageLighters", "stars": "Stars", "curMapStage": "CurMapStage",
        "startMapStage": "StartMapStage", "stageWin": "StageWin", "lockStageWin": "LockStageWin",
        "mainPanel": "MainPanel", "garageBut": "CloseStageWin", "topBut": "TopBut", "rewardBut": "RewardBut",
        "startLock": "StartLock", "loadingIcon": "LoadingIcon", "startBut": "LoadGame",
        "lockWin": "LockWin", "lockButtons": "LockButtons", "shopWin": "ShopWin", "upgrade": "UpgradeWin",
        "upWin": "UpWin", "achievementsWin": "AchievementsWin", "achievements": "Achievements",
        "settingsWin": "SettingsWin", "settings": "Settings", "exitWin": "ExitWin", "pp": "PrivacyWin",
        "orderWin": "OrderWin", "star": [f"GetStar{k}" for k in range(1, 6)], "orderButtons": "OrderButtons",
        "ruletWin": "RuletWin", "thanksWin": "ThanksWin", "noMoneyWin": "NoMoneyWin",
        "maxUpgradeWin": "MaxUpgradeWin", "charCarWin": "CharCarWin",
        "playerMoney": "MenuMoney", "rewMoney": "RewMoney", "x2mon": "X2Money",
        "ac": [clip for car in range(10) for clip in UPGRADE_CLIPS],
        "saveLoadManager": "Managers", "clearWin": "ClearWin",
        "champWin": "ChampWin", "profileWin": "ProfileWin", "flagCountry": "FlagCountry",
        "championship": "Championship",
    }]}


def menu_music():
    # The menu's own track once the sound data has one; a race track until then.
    clips = json.loads((ROOT / "data" / "audio" / "clips.json").read_text())
    names = json.dumps(clips)
    return "music.menu" if '"music.menu"' in names else "music.race1"


def settings_component():
    return {"name": "Settings", "components": [{
        "type": "Settings", "sound": "MenuSound", "music": "MenuMusic", "soundBut": "GetSound",
        "musicBut": "GetMusic", "ghostBut": "GetGhost", "creditsWin": "CreditsWin", "attributions": "AttributionsWin",
        "pp": "SettingsPrivacyWin", "menu": "Menu", "languages": "Languages",
    }], "children": [
        {"name": "MenuMusic", "components": [{"type": "AudioSource", "clip": menu_music(), "loop": True,
                                              "volume": 0.8, "playOnAwake": True}]},
        {"name": "MenuSound", "components": [{"type": "AudioSource", "clip": "click"}]},
    ]}


def side_button(name, position, method, caption, key):
    # The icon is the button; its caption sits under it, clear of the finger.
    return button(name, position, "menu.side." + name, "Menu", method,
                  children=[label(name + "Caption", [0, -55], caption, 19, key=key)])


def main_canvas():
    top = {"name": "TopBut", "position": [0, 0], "active": False,
           "components": [{"type": "Animation", "clips": ["ShowBut", "HideBut"]}],
           "children": [
               side_button("OpenSettings", [-560, 296], "OpenSettings", "Settings", "menu.settings"),
               side_button("OpenAchievements", [-440, 296], "OpenAchievements", "Awards", "menu.achievements"),
               side_button("OpenChamp", [-320, 296], "OpenChamp", "Rating", "menu.champ"),
               side_button("OpenExitWin", [560, 296], "OpenExitWin", "Exit", "menu.exit"),
           ]}
    reward = {"name": "RewardBut", "position": [0, 0], "active": False,
              "components": [{"type": "Animation", "clips": ["ShowBut", "HideBut"]}],
              "children": [
                  side_button("OpenUpgrade", [-560, 125], "OpenUpgrade", "Upgrade", "menu.upgrade"),
                  side_button("OpenShop", [-560, -20], "OpenShop", "Shop", "menu.shop"),
                  # The money doubling of a rewarded ad: white while it is not earned.
                  label("X2Money", [-478, 20], "x2", 26),
                  side_button("OpenRulet", [-560, -165], "OpenRulet", "Wheel", "menu.rulet"),
              ]}
    main_panel = {"name": "MainPanel", "children": [
        image("StartMapStage", "menu.badge", [0, -170], children=[label("StartMapStageText", [0, 0], "1-1", 34)]),
        button("OpenStageWin", [0, -270], "menu.play", "Menu", "OpenStageWin", "Play", "menu.play", size=40),
    ]}
    money = image("MoneyBox", "menu.moneyBox", [330, 296], children=[
        image("MoneyCoin", "menu.coin", [-82, 0]),
        label("MenuMoney", [16, 0], "$ 0", 32, [1, 0.9, 0.4, 1]),
    ])
    title = label("MenuTitle", [-40, 296], "Sundown Run", 44, [1, 0.86, 0.55, 1], "menu.title")
    return {"name": "MenuCanvas", "components": [{"type": "Canvas"}], "children": [
        image("Background", "menu.background"),
        title,
        main_panel,
        money,
        top,
        reward,
        blocker("LockButtons", color=[0, 0, 0, 0]),
        blocker("LockWin", clips=["Lock", "UnLock"]),
    ]}


# --- MenuOverlay.json: the windows -----------------------------------------------

def map_card(map_number):
    """A map button in the stage window: its look, its name, and its lock icon (child 2)."""
    return button(f"SelectMap{map_number}", [round(-500 + (map_number - 1) * CARD_STEP), 170], f"menu.mapCard{map_number}",
                  "Menu", f"SelectMap{map_number}", children=[
                      image(f"MapCardShade{map_number}", "menu.cardShade", [0, -20]),
                      label(f"MapCardName{map_number}", [0, -20], f"Map {map_number}", 22, key=f"menu.map{map_number}"),
                      image(f"MapLockIcon{map_number}", "menu.lockIcon", [0, 28]),
                  ])


STAR_WIDTH = 28  # menu.starEmpty's width in the art
STAR_GAP = 2


def star_slots():
    """Sixteen stars, child L for stage L, laid out on the map cards they belong to, over a
    row of empty star slots that a StageScroll on each card lays out."""
    stars = []
    holders = []
    step = STAR_WIDTH + STAR_GAP
    for m in range(MAPS):
        count = STAGES_IN_MAP[m]
        first_x = -500 + m * CARD_STEP - (count - 1) / 2 * step
        holders.append({"name": f"StarSlots{m + 1}", "position": [first_x, 118], "components": [
            {"type": "StageScroll", "stageCount": count, "stageOffset": STAR_GAP, "stageTemplate": "MenuStarSlot"}]})
        for s in range(count):
            stars.append({"name": f"Star{FIRST_STAGE[m] + s}", "position": [first_x + s * step, 118], "active": False,
                          "components": [{"type": "Image", "sprite": "menu.star"},
                                         {"type": "Animation", "clips": ["StarPop"]}]})
    return holders, stars


def stage_window():
    holders, stars = star_slots()
    # The pictures, info panels and highlights start hidden: the window shows the
    # stored selection's when it opens.
    maps = {"name": "Maps", "position": [-270, -30], "children": [
        image(f"MapPicture{m}", f"menu.mapView{m}", active=False) for m in range(1, MAPS + 1)]}
    infos = {"name": "MapsInfo", "position": [-270, -30], "children": [
        {"name": f"MapInfo{m}", "active": False, "children": [
            label(f"RecordTime{m}", [-40, -170], "Time: --/--/--", 26),
            image(f"ClockIcon{m}", "menu.clock", [-210, -170]),
            image(f"PointsIcon{m}", "menu.points", [150, -170]),
            label(f"TimePoints{m}", [200, -170], "0", 26, [1, 0.85, 0.3, 1]),
        ]} for m in range(1, MAPS + 1)]}
    slots = {"name": "StagesLock", "position": [230, -75], "children": [
        button(f"SelectStage{s}", [0, 110 - (s - 1) * 100], "menu.stageSlot", "Menu", f"SelectStage{s}",
               children=[label(f"StageNumber{s}", [0, 0], f"Stage {s}", 28, key=f"menu.stage{s}")])
        for s in range(1, 4)]}
    lighters = {"name": "StageLighters", "position": [230, -75], "children": [
        image(f"StageLighter{s}", "menu.stageLight", [0, 110 - (s - 1) * 100], active=False) for s in range(1, 4)]}
    return {"name": "StageWin", "active": False,
            "components": [{"type": "Animation", "clips": ["SelectStage", "HideStage"]}],
            "children": [
                image("StageWinPanel", "menu.stageWindow"),
                label("StageWinTitle", [0, 290], "Choose a stage", 34, key="menu.chooseStage"),
                *[map_card(m) for m in range(1, MAPS + 1)],
                {"name": "MapsLock", "children": []},  # replaced below
                {"name": "StarSlots", "children": holders},
                {"name": "Stars", "children": stars},
                maps, infos, lighters, slots,
                image("CurMapStage", "menu.badge", [230, -250], active=False,
                      children=[label("CurMapStageText", [0, 0], "1-1", 34)]),
                button("LoadGame", [460, -250], "menu.go", "Menu", "LoadGame", "Race!", "menu.race", size=34),
                button("CloseStageWin", [-560, 290], "menu.back", "Menu", "CloseStageWin", active=False),
            ]}


def fix_maps_lock(stage_win):
    # The map cards are the entries of MapsLock: each card's third child is its lock.
    kids = stage_win["children"]
    cards = [k for k in kids if k["name"].startswith("SelectMap")]
    holder = next(k for k in kids if k["name"] == "MapsLock")
    holder["children"] = cards
    stage_win["children"] = [k for k in kids if not k["name"].startswith("SelectMap")]


def small_window(name, title_key, title, body_key, body, buttons, active=False):
    return window(name, "menu.smallWindow", [], [
        label(name + "Title", [0, 110], title, 36, [1, 0.85, 0.4, 1], title_key),
        label(name + "Text", [0, 30], body, 26, key=body_key),
        *buttons,
    ], active=active)


def overlay_canvas():
    stage_win = stage_window()
    fix_maps_lock(stage_win)
    shop = window("ShopWin", "menu.window", ["ShowWin", "HideWin"], [
        label("ShopTitle", [0, 250], "Shop", 44, [1, 0.85, 0.4, 1], "menu.shop"),
        label("ShopText", [0, 180], "Watch a short video for free money.", 26, key="menu.shopText"),
        # The rewarded ad's button joins the offer with the ads (its manager is not in
        # the scene yet, and a button may only name objects that are).
        image("ShopOffer", "menu.offer", [0, 40], children=[
            label("RewMoney", [0, 20], "64", 48, [1, 0.9, 0.4, 1]),
            label("RewMoneyCaption", [0, -40], "free money", 24, key="menu.freeMoney"),
        ]),
        label("ShopNoPurchase", [0, -150], "Nothing here costs real money.", 22, [0.8, 0.8, 0.8, 1],
              "menu.noRealMoney"),
        button("CloseShop", [330, 250], "menu.close", "Menu", "CloseShop"),
    ])
    settings = window("SettingsWin", "menu.window", ["ShowWin", "HideWin"], [
        label("SettingsTitle", [0, 250], "Settings", 44, [1, 0.85, 0.4, 1], "menu.settings"),
        button("GetSound", [-250, 155], "menu.wideButton", "Settings", "GetSound", "Sound: On", size=26),
        button("GetMusic", [0, 155], "menu.wideButton", "Settings", "GetMusic", "Music: On", size=26),
        button("GetGhost", [250, 155], "menu.wideButton", "Settings", "GetGhost", "Ghost: On", size=26),
        label("LanguageTitle", [0, 78], "Language", 26, key="menu.language"),
        {"name": "Languages", "position": [0, -10], "children": [
            button(f"SelectLanguage{i}", [-320 + (i % 5) * 160, 30 - (i // 5) * 80], "menu.languageButton",
                   "Settings", f"SelectLanguage{i}", name, size=22)
            for i, name in enumerate(LANGUAGE_NAMES)]},
        button("OpenCredits", [-250, -172], "menu.wideButton", "Settings", "OpenCredits", "Credits",
               "menu.credits", size=24),
        button("OpenAttributions", [0, -172], "menu.wideButton", "Settings", "OpenAttributions", "Attributions",
               "menu.attributions", size=24),
        button("ShowPP", [250, -172], "menu.wideButton", "Settings", "ShowPP", "Privacy", "menu.privacy", size=24),
        button("OpenClearWin", [0, -258], "menu.dangerButton", "Menu", "OpenClearWin", "Reset progress",
               "menu.resetProgress", size=20),
        button("CloseSettings", [330, 250], "menu.close", "Menu", "CloseSettings"),
        small_window("CreditsWin", "menu.credits", "Credits", "menu.creditsText",
                     "Sundown Run\nmade by its own small team", [
                         button("CloseCredits", [0, -110], "menu.okButton", "Settings", "CloseCredits", "OK", size=28)]),
        small_window("AttributionsWin", "menu.attributions", "Attributions", "menu.attributionsText",
                     "Art and sound are drawn and made by the game.", [
                         button("CloseAttributions", [0, -110], "menu.okButton", "Settings", "CloseAttributions",
                                "OK", size=28)]),
        small_window("ClearWin", "menu.resetProgress", "Reset progress", "menu.resetQuestion",
                     "Delete all money, cars, stages and awards?", [
                         button("ClearProgress", [-130, -110], "menu.dangerButton", "Menu", "ClearProgress",
                                "Delete", "menu.delete", size=26),
                         button("CloseClearWin", [130, -110], "menu.okButton", "Menu", "CloseClearWin", "No",
                                "menu.no", size=28)]),
        small_window("SettingsPrivacyWin", "menu.privacy", "Privacy", "menu.ppText",
                     "Read how the game treats your data.", [
                         button("ReadPrivatePolicy", [-120, -110], "menu.wideButton", "Settings",
                                "OpenPrivatePolicy", "Read", "menu.read", size=26),
                         button("ClosePP", [140, -110], "menu.okButton", "Settings", "ClosePP", "OK", size=28)]),
    ])
    exit_win = window("ExitWin", "menu.smallWindow", ["ShowExitWin", "HideExitWin"], [
        label("ExitTitle", [0, 80], "Leave the game?", 36, key="menu.exitQuestion"),
        button("Exit", [-130, -80], "menu.okButton", "Menu", "Exit", "Yes", "menu.yes", size=30),
        button("CloseExitWin", [130, -80], "menu.okButton", "Menu", "CloseExitWin", "No", "menu.no", size=30),
    ])
    privacy = window("PrivacyWin", "menu.smallWindow", ["HideExitWin"], [
        label("PrivacyTitle", [0, 110], "Privacy policy", 36, [1, 0.85, 0.4, 1], "menu.ppTitle"),
        label("PrivacyText", [0, 30], "Please read and accept our privacy policy.", 24, key="menu.ppAsk"),
        button("OpenPrivatePolicy", [-130, -100], "menu.wideButton", "Settings", "OpenPrivatePolicy", "Read",
               "menu.read", size=26),
        button("AcceptPP", [140, -100], "menu.wideButton", "Menu", "AcceptPP", "Accept", "menu.accept", size=26),
    ])
    order = window("OrderWin", "menu.smallWindow", [], [
        label("OrderTitle", [0, 110], "Enjoying the game?", 34, key="menu.orderTitle"),
        *[button(f"GetStar{k}", [-160 + (k - 1) * 80, 20], "menu.starEmptyBig", "Menu", f"GetStar{k}")
          for k in range(1, 6)],
        {"name": "OrderButtons", "active": False, "children": [
            button("OpenMarket", [-120, -110], "menu.wideButton", "Menu", "OpenMarket", "Rate", "menu.rate", size=26),
            button("CloseOrder", [140, -110], "menu.okButton", "Menu", "CloseOrder", "Later", "menu.later", size=24),
        ]},
    ])
    # The prompt's stars are the GetStar buttons; each has its filled look as child 0.
    for child in order["children"]:
        if child["name"].startswith("GetStar"):
            k = child["name"][-1]
            child["children"] = [image(f"OrderStarFill{k}", "menu.starBig", active=False)]
    segments = len(RULET_PRIZES)
    prize_labels = []
    for i, prize in enumerate(RULET_PRIZES):
        angle = math.radians((i + 0.5) * 360 / segments)
        prize_labels.append(label(f"RuletPrize{i}", [round(100 * math.cos(angle), 1), round(100 * math.sin(angle), 1)],
                                  f"${prize}", 24, [0.08, 0.06, 0.1, 1]))
    rulet = window("RuletWin", "menu.window", [], [
        label("RuletTitle", [0, 250], "Lucky wheel", 44, [1, 0.85, 0.4, 1], "menu.ruletTitle"),
        {"name": "RuletWheel", "position": [-170, 10],
         "components": [{"type": "Image", "sprite": "menu.wheel"}], "children": prize_labels},
        image("RuletPointer", "menu.wheelPointer", [-170, 172]),
        label("RuletSpins", [190, 110], "Free spins: 0", 28),
        label("RuletResult", [190, 40], "", 40, [1, 0.9, 0.4, 1]),
        button("Spin", [190, -50], "menu.okButton", "RuletWin", "Spin", "Spin", "menu.spin", size=30),
        label("RuletRules", [0, -220], "Every stage you finish for the first time earns a free spin.\n"
              "All six prizes are equally likely. A spin never costs anything.", 20, [0.85, 0.85, 0.9, 1],
              "menu.ruletRules"),
        button("CloseRulet", [330, 250], "menu.close", "Menu", "CloseRulet"),
    ])
    rulet["components"].append({"type": "Rulet", "prizes": RULET_PRIZES, "spinsText": "RuletSpins",
                                "resultText": "RuletResult", "spinButton": "Spin", "wheel": "RuletWheel"})
    thanks = small_window("ThanksWin", "menu.thanks", "Thank you!", "menu.thanksText", "The reward is yours.", [
        button("CloseThanksWin", [0, -110], "menu.okButton", "Menu", "CloseThanksWin", "OK", size=28)])
    no_money = small_window("NoMoneyWin", "menu.noMoney", "Not enough money", "menu.noMoneyText",
                            "Race again to earn more.", [
                                button("CloseNoMoney", [0, -110], "menu.okButton", "Menu", "CloseNoMoney", "OK",
                                       size=28)])
    max_upgrade = small_window("MaxUpgradeWin", "menu.maxUpgrade", "Fully upgraded", "menu.maxUpgradeText",
                               "This part cannot get any better.", [
                                   button("CloseMaxUpgrade", [0, -110], "menu.okButton", "Menu", "CloseMaxUpgrade",
                                          "OK", size=28)])
    return {"name": "MenuOverlay", "components": [{"type": "Canvas"}], "children": [
        blocker("LockStageWin"),
        stage_win,
        shop, settings, rulet, exit_win, order, thanks, no_money, max_upgrade, privacy,
        blocker("StartLock", color=[0, 0, 0, 0.35], clips=["Lock"]),
        image("LoadingIcon", "menu.loading", [0, 0], active=False,
              children=[label("LoadingText", [0, -80], "Loading…", 30, key="start.loading")]),
    ]}


def back_key():
    # The device's back key (Escape on a desktop): no canvas, so it is never drawn
    # or touched; the keyboard and the driver press it by name.
    return {"name": "Back", "components": [{"type": "Button", "onPress": [{"target": "Menu", "method": "Back"}]}]}


def start_scene():
    # The first picture a player sees: the menu's dusk, the title and a loading line,
    # for the 1.5 s before the menu takes over.
    return {"objects": [
        {"name": "Managers", "components": [{"type": "SaveLoadManager"}, {"type": "Localization"},
                                            {"type": "LoadScene"}]},
        {"name": "StartCanvas", "components": [{"type": "Canvas"}], "children": [
            image("StartBackground", "menu.background"),
            label("StartTitle", [0, 120], "Sundown Run", 84, [1, 0.86, 0.55, 1], "menu.title"),
            image("StartLoading", "menu.loading", [0, -150]),
            label("LoadingLabel", [0, -230], "Loading…", 36, key="start.loading"),
        ]},
    ]}


def add_ads(main, overlay):
    """The rewarded ads: the doubling's watch button among the side buttons, the
    shop's under its offer, the ads manager and the house ad's overlay."""
    reward = next(child for child in main["children"] if child["name"] == "RewardBut")
    reward["children"].append(house_ad.watch_button("ShowRewardAd", [505, -130], "x2 money", "ads.x2", children=[
        image("ShowRewardAdIcon", "garage.video", [-85, 0])]))
    shop = next(child for child in overlay["children"] if child["name"] == "ShopWin")
    shop["children"].append(house_ad.watch_button("ShowRewardAd", [0, -225], "Watch", "ads.watch", children=[
        image("ShopAdIcon", "garage.video", [-80, 0])]))
    return [house_ad.ads_manager(), house_ad.house_ad()]


def main():
    start = start_scene()
    start["objects"].append(house_ad.start_services())
    (SCENES / "StartScene.json").write_text(json.dumps(start, indent=1, ensure_ascii=False) + "\n")
    menu_path = SCENES / "Menu.json"
    includes = []
    if menu_path.exists():
        includes = [name for name in json.loads(menu_path.read_text()).get("include", []) if name != "MenuOverlay"]
    includes.append("MenuOverlay")
    main_screen, overlay = main_canvas(), overlay_canvas()
    ads = add_ads(main_screen, overlay)
    menu = {"include": includes,
            "objects": [managers(), menu_component(), settings_component(), main_screen, back_key(), *ads]}
    menu_path.write_text(json.dumps(menu, indent=1, ensure_ascii=False) + "\n")
    template_path = ROOT / "data" / "templates" / "MenuStarSlot.json"
    template_path.write_text(json.dumps({"name": "MenuStarSlot", "components": [
        {"type": "Image", "sprite": "menu.starEmpty"}]}, indent=1) + "\n")
    overlay_path = SCENES / "MenuOverlay.json"
    overlay_path.write_text(json.dumps({"objects": [overlay]}, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
