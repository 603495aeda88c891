#!/usr/bin/env python3
"""Writes the garage: data/scenes/MenuGarage.json (the car carousel with its arrows,
lock texts, buy button and characteristic bars, and the upgrade window with its eight
rows), data/templates/GarageCar0.json .. GarageCar9.json (the ten garage models) and
data/art/garage.json (everything the garage is drawn with, and the race wheels' and
armour's looks).

The models are drawn from the same numbers as the race cars (tools/content/make_cars.py):
body size, wheel places and radius, the weapon and its mount, each car's paint from
data/art/vehicles.json; only larger, at PX_PER_METRE reference pixels a metre.

Layout: the 1280 x 720 reference canvas, origin at the centre, y up. The menu's own
buttons keep the left column, the top row and the bottom centre; the garage uses the
middle and the right edge. Run it again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

import house_ad
import make_cars
from art_shapes import circle, line, poly, rect
from scene_text import text_components as text

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "data" / "scenes"
TEMPLATES = ROOT / "data" / "templates"
ART = ROOT / "data" / "art"

PX_PER_METRE = 112
# One model per car in make_cars.py (the game's count is RecordSizes::kCars).
CAR_COUNT = len(make_cars.CARS)
# The carousel: each model's box is CAR_WIDTH wide and CAR_GAP apart, so one arrow move
# (13 steps of 120 pixels) brings exactly the next car to the centre.
CAR_WIDTH = 1200
CAR_GAP = 300
# Where the models stand (their centre), and the carousel's per-car vertical offsets,
# which the models take back so that every car stands on the same floor.
MODEL_Y = 62
VERTICAL_OFFSET = [0, 40, 50, 60, 90, 50, 130, 60, 10, 60]
# The price of the car bought with the buy button. A first-stage run with the
# autopilot pays about 90 (see the issue note); 25000 is a long saving goal, about as
# much as buying every upgrade of car 3.
CAR9_PRICE = 25000

WEAPON_SPRITES = {"flame": "weapon.flamethrower", "bomb": "weapon.bombLauncher", "gun": "weapon.gun"}
TIRE_SPRITES = ["car.wheel", "car.wheel.sport", "car.wheel.offroad"]
UPGRADE_CLIPS = ["ShowTire", "ShowWeapon", "ShowDefence"]
COMPONENTS = ["speed", "suspension", "tire", "boost", "tank", "recovery", "defence", "weapon"]
CELLS = [7, 3, 3, 6, 8, 3, 2, 7]

GOLD = [1.0, 0.82, 0.35, 1]
WHITE = [1, 1, 1, 1]
SOFT = [0.85, 0.88, 0.95, 1]

# ---------------------------------------------------------------- texts (nine languages)
LANGS = ["en", "fr", "de", "it", "ja", "pl", "pt", "ru", "es"]
STRINGS = {
    "garage.ready": ["Ready to race", "Prête à rouler", "Startklar", "Pronta a correre", "出発準備OK",
                     "Gotowy do jazdy", "Pronto para correr", "Готова к гонке", "Listo para correr"],
    "garage.watchAd": ["Watch a video to unlock this car", "Regarde une vidéo pour débloquer cette voiture",
                       "Sieh ein Video, um dieses Auto freizuschalten", "Guarda un video per sbloccare quest'auto",
                       "動画を見てこの車を解放", "Obejrzyj film, aby odblokować to auto",
                       "Assista a um vídeo para liberar este carro", "Посмотри видео, чтобы открыть эту машину",
                       "Mira un vídeo para desbloquear este coche"],
    "garage.buyCar": ["Buy this car", "Acheter cette voiture", "Dieses Auto kaufen", "Compra quest'auto",
                      "この車を買う", "Kup to auto", "Comprar este carro", "Купить эту машину", "Comprar este coche"],
    "garage.specs": ["Specs", "Fiche", "Daten", "Scheda", "性能", "Dane", "Ficha", "Данные", "Ficha"],
    "garage.barSpeed": ["Speed", "Vitesse", "Tempo", "Velocità", "スピード", "Prędkość", "Velocidade", "Скорость",
                        "Velocidad"],
    "garage.barPower": ["Power", "Puissance", "Kraft", "Potenza", "パワー", "Moc", "Potência", "Мощность", "Potencia"],
    "garage.barGrip": ["Grip", "Adhérence", "Grip", "Aderenza", "グリップ", "Przyczepność", "Aderência", "Сцепление",
                       "Agarre"],
    "garage.title": ["Upgrades", "Améliorations", "Tuning", "Potenziamenti", "アップグレード", "Ulepszenia",
                     "Melhorias", "Улучшения", "Mejoras"],
    "garage.noMoney": ["Not enough money!", "Pas assez d'argent !", "Nicht genug Geld!", "Soldi insufficienti!",
                       "お金が足りません！", "Za mało pieniędzy!", "Dinheiro insuficiente!", "Не хватает денег!",
                       "¡No hay suficiente dinero!"],
    "garage.hideInfo": ["Tap ? again to buy", "Touche ? pour revenir aux achats", "Tippe ? zum Kaufen",
                        "Tocca ? per tornare agli acquisti", "？をもう一度押して購入へ", "Dotknij ?, aby kupować",
                        "Toque em ? para comprar", "Нажми ?, чтобы покупать", "Toca ? para comprar"],
    "garage.parts": ["On your car", "Sur ta voiture", "An deinem Auto", "Sulla tua auto", "装備中",
                     "Na twoim aucie", "No seu carro", "На машине", "En tu coche"],
    "garage.upWin": ["Upgrade", "Amélioration", "Tuning", "Potenziamento", "アップグレード", "Ulepszenie",
                     "Melhoria", "Улучшение", "Mejora"],
    "garage.close": ["Close", "Fermer", "Schließen", "Chiudi", "閉じる", "Zamknij", "Fechar", "Закрыть", "Cerrar"],
    "garage.speed": ["Engine", "Moteur", "Motor", "Motore", "エンジン", "Silnik", "Motor", "Двигатель", "Motor"],
    "garage.suspension": ["Suspension", "Suspension", "Fahrwerk", "Sospensioni", "サスペンション", "Zawieszenie",
                          "Suspensão", "Подвеска", "Suspensión"],
    "garage.tire": ["Tires", "Pneus", "Reifen", "Gomme", "タイヤ", "Opony", "Pneus", "Шины", "Neumáticos"],
    "garage.boost": ["Boost", "Turbo", "Boost", "Turbo", "ブースト", "Dopalacz", "Turbo", "Ускорение", "Turbo"],
    "garage.tank": ["Fuel tank", "Réservoir", "Tank", "Serbatoio", "燃料タンク", "Bak", "Tanque", "Бак", "Depósito"],
    "garage.recovery": ["Recovery", "Récupération", "Erholung", "Recupero", "回復", "Regeneracja", "Recuperação",
                        "Восстановление", "Recuperación"],
    "garage.defence": ["Armour", "Blindage", "Panzerung", "Corazza", "装甲", "Pancerz", "Blindagem", "Броня",
                       "Blindaje"],
    "garage.weapon": ["Weapon", "Arme", "Waffe", "Arma", "武器", "Broń", "Arma", "Оружие", "Arma"],
    "garage.speed.info": ["Higher top speed.", "Vitesse max plus haute.", "Höhere Spitze.", "Velocità massima più alta.", "最高速度アップ", "Wyższa prędkość maks.", "Velocidade máxima maior.", "Выше макс. скорость.", "Más velocidad máxima."],
    "garage.suspension.info": ["Quicker pick-up, less fuel.", "Meilleure reprise, moins d'essence.", "Schneller los, weniger Sprit.", "Più ripresa, meno consumo.", "加速アップ・燃費アップ", "Szybszy start, mniej paliwa.", "Mais arranque, menos gasto.", "Быстрее разгон, меньше расход.", "Mejor arranque, menos gasto."],
    "garage.tire.info": ["More grip on the road.", "Plus d'adhérence.", "Mehr Grip auf der Straße.", "Più aderenza.", "グリップアップ", "Lepsza przyczepność.", "Mais aderência.", "Лучше сцепление.", "Más agarre."],
    "garage.boost.info": ["A bigger boost tank.", "Un turbo plus grand.", "Größerer Boost-Tank.", "Turbo più capiente.", "ブースト量アップ", "Większy zapas dopalacza.", "Turbo maior.", "Больше ускорения.", "Turbo más grande."],
    "garage.tank.info": ["More fuel, longer runs.", "Plus d'essence, plus loin.", "Mehr Sprit, weitere Fahrten.", "Più carburante, più strada.", "燃料タンク拡大", "Więcej paliwa, dłuższa jazda.", "Mais combustível, mais longe.", "Больше топлива, дальше.", "Más combustible, más lejos."],
    "garage.recovery.info": ["Faster boost refill, cheap lives.", "Recharge rapide, vies moins chères.", "Schneller Boost, billigere Leben.", "Turbo più rapido, vite meno care.", "ブースト回復・ミスの損失減", "Szybszy dopalacz, tańsze życia.", "Turbo mais rápido, vidas baratas.", "Быстрее ускорение, жизни дешевле.", "Turbo más rápido, vidas baratas."],
    "garage.defence.info": ["Zombie hits hurt less.", "Les zombies font moins mal.", "Zombies schaden weniger.", "Gli zombi fanno meno male.", "ゾンビのダメージ減", "Zombie ranią słabiej.", "Zumbis machucam menos.", "Зомби бьют слабее.", "Los zombis dañan menos."],
    "garage.weapon.info": ["Ammunition for your weapon.", "Munitions pour ton arme.", "Munition für deine Waffe.", "Munizioni per la tua arma.", "武器の弾薬アップ", "Amunicja do twojej broni.", "Munição para sua arma.", "Патроны для оружия.", "Munición para tu arma."],
}
# The lock reasons, built around the number: "Finish map" + " 1, " + "to unlock".
CAR_LEVEL_TEXT1 = ["Finish map", "Termine la carte", "Beende Karte", "Completa la mappa", "マップ",
                   "Ukończ mapę", "Termine o mapa", "Пройди карту", "Termina el mapa"]
CAR_LEVEL_TEXT2 = ["to unlock this car", "pour débloquer cette voiture", "um dieses Auto freizuschalten",
                   "per sbloccare quest'auto", "をクリアして解放", "aby odblokować to auto",
                   "para liberar este carro", "чтобы открыть эту машину", "para desbloquear este coche"]
CAR_ACHIV_TEXT1 = ["Collect", "Gagne", "Sammle", "Raccogli", "実績ポイントを", "Zdobądź", "Junte", "Набери",
                   "Consigue"]
CAR_ACHIV_TEXT2 = ["award points to unlock", "points de trophées pour la débloquer", "Erfolgspunkte zum Freischalten",
                   "punti trofeo per sbloccarla", "集めて解放", "punktów nagród, aby odblokować",
                   "pontos de prêmios para liberar", "очков наград, чтобы открыть", "puntos de logros para desbloquearlo"]


def paints():
    return json.loads((ART / "vehicles.json").read_text())["cars"]


# ---------------------------------------------------------------- scene helpers
def obj(name, position=(0, 0), components=None, children=None, active=True, scale=None):
    o = {"name": name, "position": [round(position[0], 2), round(position[1], 2)]}
    if not active:
        o["active"] = False
    if scale:
        o["scale"] = [round(scale[0], 4), round(scale[1], 4)]
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def image(name, sprite, position=(0, 0), color=None, children=None, active=True, scale=None, enabled=True, extra=None):
    component = {"type": "Image", "sprite": sprite}
    if color:
        component["color"] = color
    if not enabled:
        component["enabled"] = False
    return obj(name, position, [component] + (extra or []), children, active, scale)


def label(name, position, value, size, color=None, key=None, active=True):
    return obj(name, position, text(value, size, color, key), active=active)


def button(name, position, sprite, target, method, caption=None, size=26, color=None, key=None, children=None,
           active=True):
    components = [{"type": "Image", "sprite": sprite},
                  {"type": "Button", "onClick": [{"target": target, "method": method}]}]
    if caption is not None:
        components += text(caption, size, color, key)
    return obj(name, position, components, children, active)


def cells(prefix, count, spacing, lit_sprite, dark_sprite):
    """Indicator cells: a CellSlot each, its first child the fill image (dark at first)."""
    start = -spacing * (count - 1) / 2
    return [obj(f"{prefix}Cell{k}", (start + k * spacing, 0), [{"type": "Image", "sprite": dark_sprite},
                                                                {"type": "CellSlot"}],
                [image(f"{prefix}Fill{k}", lit_sprite, enabled=False)]) for k in range(count)]


# ---------------------------------------------------------------- garage models
def model(car_id, tuning, paint):
    """One garage model: weapon, body, armour pieces, the three tire sets, the lock."""
    name = f"GarageCar{car_id}"
    w, h = tuning["size"]
    r = tuning["radius"]
    s = PX_PER_METRE
    axle_y = (-h / 2 - r * 0.35) * s
    body_scale = (w * s / 100, h * s / 100)
    kind = ("flame" if car_id == make_cars.FLAME_CAR else "bomb" if car_id == make_cars.BOMB_CAR else "gun")
    weapons = [image(f"{name}Weapon", WEAPON_SPRITES[kind], ((w / 2 + 0.1) * s, (h / 2 + 0.1) * s),
                     active=False, scale=(1.0 * s / 40, 1.2 * s / 40))]
    weapon_names = [f"{name}Weapon", ""]
    if car_id == make_cars.ROCKET_CAR:
        weapons.append(image(f"{name}Rocket", "weapon.rocketLauncher", (0, (h / 2 + 0.25) * s), active=False,
                             scale=(1.0 * s / 40, 0.5 * s / 40)))
        weapon_names[1] = f"{name}Rocket"
    tires = []
    for k, sprite in enumerate(TIRE_SPRITES):
        tires.append(obj(f"{name}Tires{k}", active=(k == 0), children=[
            image(f"{name}Tires{k}Wheel{i}", sprite, (x * s, axle_y),
                  scale=(2 * r * s / 40, 2 * r * s / 40)) for i, x in enumerate(tuning["wheels"])]))
    # Over the whole model, but inside the showroom.
    lock_size = (min(max(w * s * 1.2, 420), 660), min((h + 2 * r) * s * 1.4, 330))
    children = [
        image(f"{name}Shadow", "garage.shadow", (0, axle_y - r * s * 0.95), scale=((w + 0.6) * s / 100, 0.3)),
        *weapons,
        image(f"{name}Body", "garage.body", (0, 0), color=paint + [1], scale=body_scale),
        image(f"{name}Armour0", "car.armour.plates", (0, 0), active=False, scale=body_scale),
        image(f"{name}Armour1", "car.armour.cage", (0, 0), active=False, scale=body_scale),
        *tires,
        # Over everything: the model under its lock while the car is locked. The bought
        # car starts locked; the others show their lock once the carousel finds them locked.
        image(f"{name}Lock", "garage.lock", (0, axle_y * 0.2), scale=(lock_size[0] / 100, lock_size[1] / 100),
              enabled=(car_id == 9)),
    ]
    return {
        "name": name,
        "components": [
            {"type": "CarComponent", "carID": car_id, "lockCar": f"{name}Lock",
             "defence": ["garage.part.armour0", "garage.part.armour1"],
             "weapons": ["garage.part." + kind],
             "wheels": ["garage.part.tire0", "garage.part.tire1", "garage.part.tire2"],
             "wheelsCar": [f"{name}Tires{k}" for k in range(3)],
             "defenceCar": [f"{name}Armour0", f"{name}Armour1"],
             "weaponCar": weapon_names},
            # The menu plays the clip of the part just bought.
            {"type": "Animation", "clips": UPGRADE_CLIPS},
        ],
        # The carousel raises each car by its vertical offset; the stand takes it back,
        # so that every car stands on the same floor.
        "children": [obj(f"{name}Stand", (0, MODEL_Y - VERTICAL_OFFSET[car_id]), children=children)],
    }


# ---------------------------------------------------------------- the carousel
def second_car_ad_button():
    """The second car's watch-an-ad button: the next reward unlocks it, then the ad shows."""
    return house_ad.watch_button("GetSecCar", (330, 0), "Watch", "ads.watch", sprite="menu.okButton",
                                 calls=("GetSecCar", "ShowRewardAd"))


def carousel():
    bars = []
    for b, (key, caption) in enumerate([("garage.barSpeed", "Speed"), ("garage.barPower", "Power"),
                                         ("garage.barGrip", "Grip")]):
        y = 55 - b * 62
        bars.append(label(f"CharBar{b + 1}Name", (0, y + 18), caption, 20, SOFT, key))
        bars.append(obj(f"Indicator{b + 1}", (0, y - 8),
                        children=cells(f"Indicator{b + 1}", 10, 15, "garage.barFill", "garage.barCell")))
    lock_texts = {"carLevelText1": CAR_LEVEL_TEXT1, "carLevelText2": CAR_LEVEL_TEXT2,
                  "carAchivText1": CAR_ACHIV_TEXT1, "carAchivText2": CAR_ACHIV_TEXT2}
    return [
        image("GarageStage", "garage.stage", (0, 50)),
        # An invisible image gives the scroll view the showroom as the area a finger drags.
        obj("Carousel", (0, 0), [{"type": "Image", "sprite": "garage.dragArea"},
                                 {"type": "ScrollView", "horizontal": True}], children=[
            obj("UpgradeContent", (0, 0), [
                {"type": "SnapScrolling", "carCount": CAR_COUNT, "carOffset": CAR_GAP, "snapSpeed": 10,
                 "carTemplates": [f"GarageCar{i}" for i in range(CAR_COUNT)],
                 "carWidths": [CAR_WIDTH] * CAR_COUNT, "curCost": CAR9_PRICE, "acceptCar": True,
                 "buyCarSound": ["coin", "thud"], "audioSource": "GarageSound",
                 "acceptPanel": "AcceptPanel", "secondCarPanel": "SecondCarPanel", "buyBut": "UnLockCar",
                 "carLockText": "CarLockText", "leftBut": "SwipeRight", "rightBut": "SwipeLeft",
                 "indicator1": "Indicator1", "indicator2": "Indicator2", "indicator3": "Indicator3",
                 "saveLoadManager": "Managers", **lock_texts},
            ]),
        ]),
        obj("GarageSound", components=[{"type": "AudioSource", "clip": "coin"}]),
        # The arrows: the right one brings the next car in from the right (SwipeLeft).
        button("SwipeRight", (-395, MODEL_Y), "garage.arrowLeft", "UpgradeContent", "SwipeRight", active=False),
        button("SwipeLeft", (395, MODEL_Y), "garage.arrowRight", "UpgradeContent", "SwipeLeft"),
        label("CarLockText", (0, -108), "", 24, GOLD),
        obj("AcceptPanel", (0, -108), children=[
            image("AcceptCheck", "garage.check", (-120, 0)),
            label("AcceptText", (18, 0), "Ready to race", 26, [0.6, 1.0, 0.6, 1], "garage.ready"),
        ]),
        obj("SecondCarPanel", (0, -108), active=False, children=[
            image("SecondCarIcon", "garage.video", (-250, 0)),
            label("SecondCarText", (20, 0), "Watch a video to unlock this car", 24, SOFT, "garage.watchAd"),
            second_car_ad_button(),
        ]),
        obj("UnLockCar", (0, -108), [
            {"type": "Image", "sprite": "garage.buyCar"},
            {"type": "Button", "onClick": [{"target": "UpgradeContent", "method": "UnLockCar"}]},
            {"type": "Text", "text": f"$ {CAR9_PRICE}", "fontSize": 28},
        ], active=False, children=[
            label("UnLockCarCaption", (0, 48), "Buy this car", 20, GOLD, "garage.buyCar"),
        ]),
        button("OpenCharCarWin", (540, 196), "garage.specsButton", "Menu", "OpenCharCarWin", "Specs", 20,
               key="garage.specs"),
        image("CharCarWin", "garage.specsPanel", (540, 40), children=bars),
    ]


# ---------------------------------------------------------------- the upgrade window
ROW_X = [-170, 290]
ROW_Y = [168, 56, -56, -168]


def row(i):
    comp = COMPONENTS[i]
    x, y = ROW_X[i // 4], ROW_Y[i % 4]
    return image(f"Row{i}", "garage.row", (x, y), children=[
        # 0: the normal view: icon, name, the level cells.
        obj(f"Row{i}Info", children=[
            image(f"Row{i}Icon", f"garage.icon.{comp}", (-170, 0)),
            label(f"Row{i}Name", (-40, 22), comp, 24, WHITE, f"garage.{comp}"),
            obj(f"Progress{i}", (-40, -16), children=cells(f"Progress{i}", CELLS[i], 24, "garage.cellFill",
                                                              "garage.cell")),
        ]),
        # 1: the buy button with the price.
        button(f"UpgradeDone{i}", (150, 0), "garage.buy", "UpgradeWin", f"UpgradeDone{i}",
               children=[label(f"CostText{i}", (0, 0), "", 24, WHITE)]),
        # 2, 3: the accent strip and the icon's glow.
        image(f"Row{i}Accent", "garage.accent", (-206, 0)),
        image(f"Row{i}Glow", "garage.glow", (-170, 0)),
        # 4: the description, shown instead of the normal view.
        label(f"Row{i}Description", (-70, 0), "", 15, SOFT, f"garage.{comp}.info", active=False),
        # 5: pops when a level is bought.
        image(f"Row{i}Bought", "garage.levelUp", (86, 30),
              extra=[{"type": "Animation", "clips": ["Bought"]}]),
    ])


def upgrade_window():
    rows = [row(i) for i in range(8)]
    component = {
        "type": "Upgrade",
        "progress": [f"Progress{i}" for i in range(8)],
        "upgrades": "Upgrades", "hideInfo": "HideInfo",
        "wheel": "PartWheel", "defence": "PartDefence", "weapon": "PartWeapon",
        "defenceShadow": "PartDefenceShadow", "weaponShadow": "PartWeaponShadow",
        "saveLoadManager": "Managers", "content": "UpgradeContent",
        "playerMoney": "PlayerMoney", "noMoney": "NoMoney", "startClosed": True,
    }
    for i, key in enumerate(["costSpeedText", "costSuspText", "costTireText", "costBoostText", "costTankText",
                             "costRecText", "costDefText", "costGunText"]):
        component[key] = f"CostText{i}"
    shadow = [0, 0, 0, 0.45]
    parts = image("Parts", "garage.partsPanel", (-470, -10), children=[
        label("PartsTitle", (0, 200), "On your car", 22, GOLD, "garage.parts"),
        image("PartWheel", "garage.part.tire0", (0, 110)),
        image("PartDefenceShadow", "garage.part.armour0", (6, -16), color=shadow),
        image("PartDefence", "garage.part.armour0", (0, -10)),
        image("PartWeaponShadow", "garage.part.gun", (6, -136), color=shadow),
        image("PartWeapon", "garage.part.gun", (0, -130)),
    ])
    return obj("UpgradeWin", (0, 0), [
        component,
        {"type": "Animation", "clips": ["ShowWin", "HideWin"]},
        {"type": "AudioSource", "clip": "coin"},
    ], children=[
        # Over the whole screen: touches behind the open window go nowhere.
        image("UpgradeDim", "garage.dim", extra=[{"type": "Button"}]),
        image("UpgradePanel", "garage.window", (0, -10)),
        label("UpgradeTitle", (0, 272), "Upgrades", 40, GOLD, "garage.title"),
        image("PlayerMoneyBox", "garage.moneyBox", (-420, 272), children=[
            image("PlayerMoneyCoin", "garage.coin", (-80, 0)),
            label("PlayerMoney", (14, 0), "$ 0", 28, GOLD)]),
        button("CloseUpgrade", (540, 272), "garage.close", "Menu", "CloseUpgrade"),
        button("ShowDescription", (440, 272), "garage.info", "UpgradeWin", "ShowDescription", "?", 34),
        obj("Upgrades", (70, -20), children=rows),
        parts,
        obj("HideInfo", (0, 0), active=False, children=[
            button("HideDescription", (440, 272), "garage.infoOn", "UpgradeWin", "HideDescription", "?", 34),
            label("HideInfoText", (70, -280), "Tap ? again to buy", 22, SOFT, "garage.hideInfo"),
        ]),
        # Shown for a moment by a purchase without the money.
        obj("NoMoney", (70, -282), text("Not enough money!", 30, [1, 0.45, 0.35, 1], "garage.noMoney") +
            [{"type": "Animation", "clips": ["NoMoney"]}], active=False),
        # The upgrade detail window (the menu closes it with the upgrade window).
        image("UpWin", "garage.smallWindow", (0, 0), active=False, children=[
            label("UpWinTitle", (0, 60), "Upgrade", 32, GOLD, "garage.upWin"),
            button("CloseUpWin", (0, -60), "garage.buy", "Menu", "CloseUpWin", "Close", 24, key="garage.close"),
        ]),
    ])


def scene():
    return {"objects": [obj("GarageCanvas", components=[{"type": "Canvas"}],
                            children=carousel() + [upgrade_window()])]}


# ---------------------------------------------------------------- art
def rgba(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


def rounded(w, h, radius, steps=5):
    """A rounded rectangle in a unit box, as one polygon."""
    rx, ry = radius / w, radius / h
    pts = []
    for cx, cy, start in [(0.5 - rx, 0.5 - ry, 0), (-0.5 + rx, 0.5 - ry, 90), (-0.5 + rx, -0.5 + ry, 180),
                          (0.5 - rx, -0.5 + ry, 270)]:
        for k in range(steps + 1):
            a = math.radians(start + 90 * k / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def body_sprite(vehicles):
    """The race body's outline (the collider polygon of make_cars.py, which has the same
    proportions on every car) in the car's paint, with the race body's windows and lights."""
    outline = [(-0.5, -0.5), (0.5, -0.5), (0.5, 0.1), (0.15, 0.5), (-0.35, 0.5), (-0.5, 0.2)]
    shapes = [
        poly(outline, "tint"),
        # A light top and a darker skirt give the paint some body.
        poly([(-0.5, 0.05), (0.5, 0.05), (0.5, 0.1), (0.15, 0.5), (-0.35, 0.5), (-0.5, 0.2)], [1, 1, 1, 0.16]),
        rect(-0.5, -0.5, 0.5, -0.28, [0, 0, 0, 0.22]),
        line(outline + [outline[0]], 0.025, [0, 0, 0, 0.5]),
    ]
    shapes += vehicles["sprites"]["car.body"]["shapes"]
    # A chrome strip and door line.
    shapes.append(line([(-0.47, -0.12), (0.46, -0.12)], 0.03, [0.92, 0.93, 0.96, 0.7]))
    shapes.append(line([(0.08, 0.42), (0.08, -0.45)], 0.015, [0, 0, 0, 0.35]))
    return {"uiSize": [100, 100], "shapes": shapes}


def wheel_variant(base, kind):
    shapes = [dict(s) for s in base["shapes"]]
    if kind == "sport":
        # Low-profile tire, a bright red rim and thin spokes.
        shapes = [circle(0, 0, 0.5, [0.08, 0.08, 0.09, 1]), circle(0, 0, 0.4, [0.85, 0.12, 0.1, 1]),
                  circle(0, 0, 0.34, [0.16, 0.16, 0.18, 1])]
        for k in range(10):
            a = math.radians(k * 36)
            shapes.append(line([(0, 0), (0.33 * math.cos(a), 0.33 * math.sin(a))], 0.045, [0.9, 0.9, 0.93, 1]))
        shapes += [circle(0, 0, 0.09, [0.85, 0.12, 0.1, 1]), circle(0, 0, 0.04, [0.95, 0.95, 0.97, 1])]
    elif kind == "offroad":
        # A fat knobbly tire on a gold beadlock rim.
        shapes = []
        for k in range(16):
            a = math.radians(k * 22.5)
            c, s = math.cos(a), math.sin(a)
            shapes.append(poly([(0.4 * c - 0.07 * s, 0.4 * s + 0.07 * c), (0.52 * c - 0.06 * s, 0.52 * s + 0.06 * c),
                                (0.52 * c + 0.06 * s, 0.52 * s - 0.06 * c), (0.4 * c + 0.07 * s, 0.4 * s - 0.07 * c)],
                               [0.1, 0.1, 0.1, 1]))
        shapes += [circle(0, 0, 0.45, [0.12, 0.12, 0.13, 1]), circle(0, 0, 0.3, [0.85, 0.65, 0.2, 1]),
                   circle(0, 0, 0.24, [0.3, 0.28, 0.25, 1])]
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            shapes.append(circle(0.27 * math.cos(a), 0.27 * math.sin(a), 0.025, [0.95, 0.9, 0.7, 1]))
        for k in range(5):
            a = math.radians(k * 72)
            shapes.append(line([(0, 0), (0.23 * math.cos(a), 0.23 * math.sin(a))], 0.07, [0.55, 0.5, 0.42, 1]))
        shapes.append(circle(0, 0, 0.08, [0.85, 0.65, 0.2, 1]))
    return {"shapes": shapes}


def armour_plates():
    """Armour level 1: riveted steel plates along the skirt and a ram at the nose."""
    steel, dark = [0.62, 0.64, 0.68, 1], [0.4, 0.42, 0.46, 1]
    shapes = [rect(-0.49, -0.5, 0.49, -0.1, steel, bottom=dark),
              line([(-0.49, -0.1), (0.49, -0.1)], 0.03, [0.85, 0.86, 0.9, 1]),
              poly([(0.44, -0.55), (0.58, -0.45), (0.58, 0.02), (0.44, 0.08)], [0.5, 0.52, 0.56, 1], bottom=dark)]
    for x in [-0.42, -0.22, -0.02, 0.18, 0.38]:
        shapes.append(line([(x + 0.08, -0.12), (x + 0.08, -0.48)], 0.012, [0.3, 0.31, 0.34, 1]))
        for y in (-0.18, -0.42):
            shapes.append(circle(x, y, 0.022, [0.85, 0.86, 0.9, 1]))
    for y in (-0.38, -0.2, -0.02):
        shapes.append(line([(0.58, y), (0.7, y - 0.05)], 0.05, [0.75, 0.76, 0.8, 1]))
    return {"uiSize": [100, 100], "shapes": shapes}


def armour_cage():
    """Armour level 2: a roll cage over the cabin, window bars and a spiked roof rail."""
    bar = [0.25, 0.26, 0.28, 1]
    shapes = [line([(-0.44, 0.18), (-0.36, 0.58), (0.16, 0.58), (0.46, 0.12)], 0.05, bar),
              line([(-0.1, 0.58), (-0.1, 0.08)], 0.04, bar),
              line([(0.12, 0.5), (0.3, 0.1)], 0.03, bar),
              line([(-0.3, 0.45), (0.05, 0.45)], 0.025, bar)]
    for x in [-0.3, -0.16, -0.02, 0.12]:
        shapes.append(poly([(x - 0.035, 0.6), (x + 0.035, 0.6), (x, 0.78)], [0.8, 0.8, 0.84, 1]))
    for x in [-0.28, -0.18, 0.16, 0.26]:
        shapes.append(line([(x, 0.42), (x + 0.02, 0.08)], 0.018, [0.2, 0.2, 0.22, 0.9]))
    return {"uiSize": [100, 100], "shapes": shapes}


def lock_sprite():
    """A dark veil over the model with a padlock in the middle."""
    veil = poly(rounded(1.0, 1.0, 0.12), [0.03, 0.03, 0.07, 0.72])
    body = rect(-0.09, -0.16, 0.09, 0.05, [0.95, 0.75, 0.25, 1], bottom=[0.75, 0.5, 0.12, 1])
    shackle = line([(-0.06, 0.05), (-0.06, 0.15), (-0.03, 0.2), (0.03, 0.2), (0.06, 0.15), (0.06, 0.05)], 0.03,
                   [0.85, 0.86, 0.9, 1])
    hole = [circle(0, -0.04, 0.02, [0.2, 0.12, 0.05, 1]), rect(-0.008, -0.11, 0.008, -0.04, [0.2, 0.12, 0.05, 1])]
    return {"uiSize": [100, 100], "shapes": [veil, shackle, body] + hole}


def icon(kind):
    """The eight row icons, drawn in a 64-pixel box."""
    g = {"uiSize": [64, 64], "shapes": [circle(0, 0, 0.5, [0.16, 0.18, 0.24, 1]),
                                        circle(0, 0, 0.44, [0.24, 0.27, 0.36, 1])]}
    hot, light = [1.0, 0.62, 0.2, 1], [0.92, 0.93, 0.97, 1]
    s = g["shapes"]
    if kind == "speed":
        s += [line([(-0.3 + 0.3 * math.cos(math.radians(a)) + 0.3, 0.3 * math.sin(math.radians(a)) - 0.05)
                    for a in range(180, -1, -15)], 0.06, light),
              line([(0, -0.05), (0.2, 0.16)], 0.07, hot), circle(0, -0.05, 0.06, hot)]
    elif kind == "suspension":
        pts = [(0, 0.3)] + [(0.16 if k % 2 else -0.16, 0.26 - k * 0.08) for k in range(8)] + [(0, -0.34)]
        s += [line(pts, 0.05, light), rect(-0.2, 0.3, 0.2, 0.36, hot), rect(-0.2, -0.36, 0.2, -0.3, hot)]
    elif kind == "tire":
        s += [circle(0, 0, 0.33, [0.08, 0.08, 0.09, 1]), circle(0, 0, 0.2, light), circle(0, 0, 0.07, hot)]
    elif kind == "boost":
        s += [poly([(-0.1, -0.3), (0.1, -0.3), (0.12, 0.2), (0, 0.32), (-0.12, 0.2)], light),
              poly([(-0.08, -0.3), (0.08, -0.3), (0, -0.45)], hot)]
    elif kind == "tank":
        s += [poly([(-0.22, -0.3), (0.22, -0.3), (0.22, 0.2), (0.1, 0.3), (-0.22, 0.3)], [0.85, 0.2, 0.15, 1]),
              rect(-0.12, 0.3, 0.02, 0.38, light), line([(-0.12, -0.15), (0.12, 0.12)], 0.05, light)]
    elif kind == "recovery":
        s += [poly([(0, -0.3), (-0.3, 0.02), (-0.22, 0.22), (-0.08, 0.24), (0, 0.12), (0.08, 0.24), (0.22, 0.22),
                    (0.3, 0.02)], [0.3, 0.85, 0.45, 1]), rect(-0.04, -0.12, 0.04, 0.1, light),
              rect(-0.11, -0.05, 0.11, 0.03, light)]
    elif kind == "defence":
        s += [poly([(-0.26, 0.28), (0.26, 0.28), (0.24, -0.05), (0, -0.34), (-0.24, -0.05)], light,
                   bottom=[0.6, 0.62, 0.68, 1]), line([(0, 0.24), (0, -0.26)], 0.04, hot)]
    elif kind == "weapon":
        s += [rect(-0.3, -0.02, 0.3, 0.1, light), rect(-0.3, -0.2, -0.16, 0.0, light), rect(0.3, 0.0, 0.38, 0.08, hot)]
    return g


def part_picture(kind):
    """The upgrade window's pictures of the bought parts, 120-pixel boxes: a silhouette
    in the image's colour (black until bought, white after, translucent black for the
    shadow) with darker details that show on the white."""
    detail = [0, 0, 0, 0.35]
    shapes = []
    if kind.startswith("tire"):
        style = int(kind[-1])
        shapes = [circle(0, 0, 0.48, "tint"), circle(0, 0, 0.4 if style else 0.36, detail),
                  circle(0, 0, 0.28 if style != 2 else 0.22, "tint")]
        spokes = [5, 10, 5][style]
        for k in range(spokes):
            a = math.radians(k * 360 / spokes)
            shapes.append(line([(0.06 * math.cos(a), 0.06 * math.sin(a)), (0.26 * math.cos(a), 0.26 * math.sin(a))],
                               0.05, detail))
        if style == 2:
            for k in range(16):
                a = math.radians(k * 22.5)
                shapes.append(circle(0.44 * math.cos(a), 0.44 * math.sin(a), 0.05, detail))
    elif kind == "armour0":
        shapes = [poly([(-0.4, 0.3), (0.4, 0.3), (0.36, -0.1), (0, -0.45), (-0.36, -0.1)], "tint"),
                  line([(-0.3, 0.18), (0.3, 0.18)], 0.04, detail),
                  circle(-0.25, 0.05, 0.035, detail), circle(0.25, 0.05, 0.035, detail)]
    elif kind == "armour1":
        shapes = [poly([(-0.42, 0.34), (0.42, 0.34), (0.38, -0.1), (0, -0.48), (-0.38, -0.1)], "tint"),
                  line([(-0.28, 0.2), (0.28, -0.22)], 0.06, detail), line([(0.28, 0.2), (-0.28, -0.22)], 0.06, detail)]
        for x in (-0.3, 0, 0.3):
            shapes.append(poly([(x - 0.07, 0.33), (x + 0.07, 0.33), (x, 0.5)], "tint"))
    else:
        sprites = json.loads((ART / "objects.json").read_text())["sprites"]
        for shape in sprites[WEAPON_SPRITES[kind]]["shapes"]:
            silhouette = dict(shape, color="tint")
            silhouette.pop("bottom", None)
            shapes.append(silhouette)
    return {"uiSize": [120, 120], "shapes": shapes}


def art():
    vehicles = json.loads((ART / "vehicles.json").read_text())
    wheel = vehicles["sprites"]["car.wheel"]
    warm_top, warm_bottom = [0.2, 0.16, 0.16, 0.96], [0.08, 0.07, 0.1, 0.96]
    sprites = {
        "garage.body": body_sprite(vehicles),
        "car.wheel.sport": wheel_variant(wheel, "sport"),
        "car.wheel.offroad": wheel_variant(wheel, "offroad"),
        "car.armour.plates": armour_plates(),
        "car.armour.cage": armour_cage(),
        "garage.lock": lock_sprite(),
        "garage.shadow": {"uiSize": [100, 100], "shapes": [
            {"circle": [0, 0], "radius": 0.5, "color": [0, 0, 0, 0.35]}]},
        # The showroom behind the carousel: a dark wall, a lit floor, a spotlight.
        "garage.stage": {"uiSize": [900, 360], "shapes": [
            poly(rounded(900, 360, 26), warm_top, bottom=warm_bottom),
            rect(-0.48, -0.47, 0.48, -0.12, [0.28, 0.22, 0.2, 1], bottom=[0.12, 0.1, 0.12, 1]),
            line([(-0.48, -0.12), (0.48, -0.12)], 0.012, [1.0, 0.7, 0.35, 0.8]),
            poly([(-0.12, 0.5), (0.12, 0.5), (0.34, -0.3), (-0.34, -0.3)], [1.0, 0.85, 0.55, 0.1]),
            {"circle": [0, -0.28], "radius": 0.24, "color": [1.0, 0.78, 0.45, 0.12]},
            *[line([(-0.46, y), (0.46, y)], 0.006, [1, 1, 1, 0.05]) for y in (0.38, 0.28, 0.18, 0.08)],
            rect(-0.06, 0.46, 0.06, 0.5, [1.0, 0.9, 0.6, 0.9]),
        ]},
        "garage.arrowLeft": {"uiSize": [96, 96], "button": "round", "shapes": [
            poly([(0.18, 0.3), (-0.22, 0), (0.18, -0.3)], [1.0, 0.82, 0.35, 1])]},
        "garage.arrowRight": {"uiSize": [96, 96], "button": "round", "shapes": [
            poly([(-0.18, 0.3), (0.22, 0), (-0.18, -0.3)], [1.0, 0.82, 0.35, 1])]},
        "garage.check": {"uiSize": [40, 40], "shapes": [
            circle(0, 0, 0.5, [0.2, 0.65, 0.3, 1]), line([(-0.24, 0.0), (-0.06, -0.2), (0.26, 0.2)], 0.12, [1, 1, 1, 1])]},
        "garage.video": {"uiSize": [48, 40], "shapes": [
            poly(rounded(48, 40, 8), [0.85, 0.2, 0.2, 1]), poly([(-0.12, 0.2), (0.2, 0), (-0.12, -0.2)], [1, 1, 1, 1])]},
        "garage.buyCar": {"uiSize": [260, 64], "button": "", "shapes": [
            poly(rounded(260, 64, 18), [0.35, 0.75, 0.3, 1], bottom=[0.18, 0.48, 0.18, 1]),
            line([(-0.45, 0.3), (0.45, 0.3)], 0.05, [1, 1, 1, 0.25])]},
        "garage.specsButton": {"uiSize": [110, 44], "button": "", "shapes": [
            poly(rounded(110, 44, 14), [0.3, 0.34, 0.46, 1], bottom=[0.18, 0.2, 0.3, 1])]},
        "garage.specsPanel": {"uiSize": [180, 200], "shapes": [
            poly(rounded(180, 200, 18), [0.12, 0.13, 0.2, 0.9], bottom=[0.06, 0.06, 0.1, 0.9])]},
        "garage.barCell": {"uiSize": [12, 18], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [0.22, 0.24, 0.3, 1])]},
        "garage.barFill": {"uiSize": [12, 18], "shapes": [
            rect(-0.5, -0.5, 0.5, 0.5, [1.0, 0.78, 0.3, 1], bottom=[0.95, 0.45, 0.15, 1])]},
        "garage.cell": {"uiSize": [20, 20], "shapes": [
            poly(rounded(20, 20, 4), [0.14, 0.15, 0.2, 1]), line([(-0.4, 0.38), (0.4, 0.38)], 0.08, [0, 0, 0, 0.3])]},
        "garage.cellFill": {"uiSize": [20, 20], "shapes": [
            poly(rounded(20, 20, 4), [0.55, 0.95, 0.45, 1], bottom=[0.2, 0.7, 0.3, 1]),
            line([(-0.3, 0.3), (0.3, 0.3)], 0.1, [1, 1, 1, 0.45])]},
        "garage.dragArea": {"uiSize": [900, 330], "shapes": []},
        "garage.dim": {"uiSize": [1280, 720], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [0.01, 0.01, 0.03, 0.6])]},
        "garage.window": {"uiSize": [1200, 640], "shapes": [
            poly(rounded(1200, 640, 30), [0.17, 0.15, 0.2, 0.98], bottom=[0.08, 0.08, 0.12, 0.98]),
            line([(-0.48, 0.41), (0.48, 0.41)], 0.004, [1.0, 0.75, 0.35, 0.6])]},
        "garage.row": {"uiSize": [440, 100], "shapes": [
            poly(rounded(440, 100, 16), [0.25, 0.25, 0.33, 1], bottom=[0.16, 0.16, 0.22, 1])]},
        "garage.accent": {"uiSize": [8, 80], "shapes": [rect(-0.5, -0.5, 0.5, 0.5, [1.0, 0.62, 0.2, 1])]},
        "garage.glow": {"uiSize": [80, 80], "shapes": [circle(0, 0, 0.5, [1.0, 0.7, 0.3, 0.08])]},
        "garage.levelUp": {"uiSize": [26, 26], "shapes": [
            circle(0, 0, 0.5, [0.2, 0.7, 0.3, 1]), poly([(0, 0.32), (0.26, 0.0), (-0.26, 0.0)], [1, 1, 1, 1]),
            rect(-0.1, -0.3, 0.1, 0.02, [1, 1, 1, 1])]},
        "garage.buy": {"uiSize": [130, 56], "button": "", "shapes": [
            poly(rounded(130, 56, 16), [0.98, 0.66, 0.2, 1], bottom=[0.82, 0.38, 0.1, 1]),
            line([(-0.42, 0.3), (0.42, 0.3)], 0.06, [1, 1, 1, 0.3])]},
        "garage.close": {"uiSize": [72, 72], "button": "round", "shapes": [
            line([(-0.18, -0.18), (0.18, 0.18)], 0.1, [1, 1, 1, 1]), line([(-0.18, 0.18), (0.18, -0.18)], 0.1, [1, 1, 1, 1])]},
        "garage.info": {"uiSize": [72, 72], "button": "round", "shapes": []},
        "garage.infoOn": {"uiSize": [72, 72], "button": "round", "shapes": [circle(0, 0, 0.4, [1.0, 0.62, 0.2, 0.6])]},
        "garage.moneyBox": {"uiSize": [220, 56], "shapes": [
            poly(rounded(220, 56, 20), [0.08, 0.08, 0.12, 1])]},
        "garage.coin": {"uiSize": [36, 36], "shapes": [
            circle(0, 0, 0.5, [0.8, 0.55, 0.15, 1]), circle(0, 0, 0.42, [1.0, 0.82, 0.3, 1]),
            rect(-0.07, -0.25, 0.07, 0.25, [0.75, 0.5, 0.12, 1])]},
        "garage.partsPanel": {"uiSize": [200, 460], "shapes": [
            poly(rounded(200, 460, 20), [0.22, 0.2, 0.28, 1], bottom=[0.12, 0.11, 0.16, 1])]},
        "garage.smallWindow": {"uiSize": [520, 260], "shapes": [
            poly(rounded(520, 260, 24), [0.2, 0.18, 0.26, 0.98], bottom=[0.1, 0.1, 0.14, 0.98])]},
    }
    for kind in ["speed", "suspension", "tire", "boost", "tank", "recovery", "defence", "weapon"]:
        sprites["garage.icon." + kind] = icon(kind)
    for kind in ["tire0", "tire1", "tire2", "armour0", "armour1", "gun", "flame", "bomb"]:
        sprites["garage.part." + kind] = part_picture(kind)
    tweens = {
        "Bought": {"seconds": 0.4, "scale": [1.0, 1.8], "alpha": [1, 1], "pulse": True, "cycles": 1},
        "NoMoney": {"seconds": 0.4, "scale": [1.0, 1.12], "alpha": [1, 1], "pulse": True, "cycles": 1},
    }
    # A car shows its new part with a little bounce.
    for clip in UPGRADE_CLIPS:
        tweens[clip] = {"seconds": 0.5, "scale": [1.0, 1.08], "alpha": [1, 1], "pulse": True, "cycles": 1}
    return {"sprites": sprites, "tweens": tweens}


def add_strings():
    """Puts the garage's texts into data/strings/<code>.json as one block under
    "garage.", before the menu's keys (never at the end, where additions collide)."""
    for index, code in enumerate(LANGS):
        path = ROOT / "data" / "strings" / f"{code}.json"
        table = json.loads(path.read_text())
        others = [(k, v) for k, v in table.items() if not k.startswith("garage.")]
        at = next((n for n, (k, _) in enumerate(others) if k.startswith("menu.")), 0)
        block = [(key, texts[index]) for key, texts in STRINGS.items()]
        path.write_text(json.dumps(dict(others[:at] + block + others[at:]), indent=2, ensure_ascii=False) + "\n")


def write(path, value):
    path.write_text(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    colours = paints()
    for car_id, tuning in enumerate(make_cars.CARS):
        write(TEMPLATES / f"GarageCar{car_id}.json", model(car_id, tuning, colours[f"Car{car_id}"]))
    write(SCENES / "MenuGarage.json", scene())
    write(ART / "garage.json", art())
    add_strings()


if __name__ == "__main__":
    main()
