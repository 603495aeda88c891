#!/usr/bin/env python3
"""Writes the ten car models as templates: data/templates/Car0.json .. Car9.json.

The numbers are the cars' tuning, made to follow the garage's bars (`tuned`): the
speed bar sets the top speed, the power bar the motor torque for the car's weight and
how quickly the motor winds up (`RAMP`), the grip bar the tires' friction; the weight
follows the drive's forward push, so that the push helps every car alike. Run it
again after a change and commit the JSON it writes.
"""
import json
import math
import pathlib

DATA = pathlib.Path(__file__).resolve().parents[2] / "data" / "templates"

# id: body size (w, h), body mass, wheel radius, wheel mass, wheel x positions
# (front first, then back, then third and fourth), motor torque,
# maxSpeed, fuel, boost, consuption, boostCons, boostRec, deltaStrenght.
# The masses and the torque are the proportions within a car; `tuned` scales them to
# the car's weight, and sets maxSpeed from the speed bar.
CARS = [
    dict(size=(3.0, 0.7), mass=380, radius=0.42, wheelMass=22, wheels=[1.15, -1.15], torque=700,
         maxSpeed=-1900, fuel=40, boost=70, consuption=6.0, boostCons=32, boostRec=5, deltaStrenght=12),
    dict(size=(3.2, 0.75), mass=500, radius=0.44, wheelMass=24, wheels=[1.2, -1.2], torque=900,
         maxSpeed=-2000, fuel=41, boost=72, consuption=6.0, boostCons=32, boostRec=5, deltaStrenght=11),
    dict(size=(3.4, 0.8), mass=620, radius=0.45, wheelMass=26, wheels=[1.3, -1.3], torque=1100,
         maxSpeed=-2100, fuel=42, boost=74, consuption=6.2, boostCons=33, boostRec=6, deltaStrenght=10),
    dict(size=(3.6, 0.85), mass=740, radius=0.46, wheelMass=28, wheels=[1.4, -1.4, -0.45], torque=1300,
         maxSpeed=-2200, fuel=42, boost=76, consuption=6.4, boostCons=33, boostRec=6, deltaStrenght=9),
    dict(size=(3.8, 0.9), mass=860, radius=0.47, wheelMass=30, wheels=[1.5, -1.5], torque=1500,
         maxSpeed=-2300, fuel=43, boost=78, consuption=6.6, boostCons=34, boostRec=6, deltaStrenght=8),
    dict(size=(4.0, 0.95), mass=980, radius=0.48, wheelMass=32, wheels=[1.55, -1.55, -0.5], torque=1700,
         maxSpeed=-2400, fuel=43, boost=80, consuption=6.8, boostCons=35, boostRec=7, deltaStrenght=7),
    dict(size=(4.2, 1.0), mass=1100, radius=0.5, wheelMass=34, wheels=[1.65, -1.65, -0.55], torque=1900,
         maxSpeed=-2500, fuel=44, boost=80, consuption=7.0, boostCons=35, boostRec=7, deltaStrenght=6),
    dict(size=(4.4, 1.05), mass=1220, radius=0.5, wheelMass=36, wheels=[1.75, -1.75, -0.6, 0.6], torque=2100,
         maxSpeed=-2600, fuel=44, boost=82, consuption=7.2, boostCons=36, boostRec=7, deltaStrenght=5),
    dict(size=(4.6, 1.1), mass=1340, radius=0.52, wheelMass=38, wheels=[1.85, -1.85, -0.6, 0.6], torque=2300,
         maxSpeed=-2700, fuel=44, boost=84, consuption=7.4, boostCons=36, boostRec=8, deltaStrenght=4),
    dict(size=(4.8, 1.15), mass=1460, radius=0.54, wheelMass=40, wheels=[1.95, -1.95, -0.65, 0.65], torque=2500,
         maxSpeed=-2800, fuel=44, boost=85, consuption=7.6, boostCons=37, boostRec=8, deltaStrenght=3),
]

# The garage's three bars (speed, power, grip; lit cells out of ten) that each car's
# tuning follows: the speed bar sets the top speed, the power bar the motor torque
# for its weight, the grip bar its tires' friction (and so the steepest climb).
BARS = [(3, 2, 4), (3, 3, 3), (4, 4, 5), (8, 3, 5), (7, 6, 7), (4, 8, 5), (5, 8, 4), (6, 9, 7), (5, 10, 7), (9, 8, 8)]


def top_speed(speed_bar):
    """Metres a second at full gas on the flat: the first car's 13.93 with three lit
    cells, 2 more for each further cell."""
    return 13.93 + 2.0 * (speed_bar - 3)


def tire_friction(car_id):
    """The friction of the car's own tire material (the map scenes declare it). It is
    what holds a car on a climb, so it follows the grip bar; the cars whose fourth
    wheel only rolls carry part of their weight on a wheel that does not pull, and get
    stickier tires for it."""
    unpowered = 1.6 if len(CARS[car_id]["wheels"]) > 3 else 1.0
    return round((0.1 + 0.05 * BARS[car_id][2]) * unpowered, 2)


# The drive pushes the body forward with a force of its motor target (degrees a
# second, as newtons; cars 7 and 8 push 1.25 and 1.5 times as hard). Each car's
# weight is set so that this push is the same share of its weight, PUSH_PER_KG
# newtons a kilogram: then the push favours no car on a climb and its grip decides.
PUSH_PER_KG = 2.9
PUSH_FACTOR = {7: 1.25, 8: 1.5}


def tuned(car_id, tuning):
    speed, power, _ = BARS[car_id]
    r = tuning["radius"]
    # The back wheel's motor speed is the car's speed over the wheel's radius (degrees).
    max_speed = -round(top_speed(speed) / (r * math.pi / 180) / 10) * 10
    total = tuning["mass"] + len(tuning["wheels"]) * tuning["wheelMass"]
    weight = -max_speed * PUSH_FACTOR.get(car_id, 1.0) / PUSH_PER_KG
    scale = weight / total
    # The motor torque keeps its share of the weight, so the car accelerates as before.
    torque = round(tuning["torque"] * scale * (0.8 + 0.1 * power) / 10) * 10
    return {**tuning, "maxSpeed": max_speed, "torque": torque, "accel": ramp(car_id), "mass": round(tuning["mass"] * scale),
            "wheelMass": round(tuning["wheelMass"] * scale, 1)}


# How fast each car's motor target rises towards its top speed under gas (`accel`, per
# second; the game's default, 0.6, is car 0's). It is what makes a launch follow the
# power bar: the time to 13 m/s falls from 2.7 s with two cells to 2.1 s with ten
# (`tools/balance/cars.py figures`). A car with a low top speed needs a quicker ramp to
# reach 13 m/s as soon as its power says, one with little grip spins its wheels if the
# ramp runs ahead of them, and a quicker launch carries a car further up the climbs
# (so cars 1, 6, 7 and 8 stay below the next grip bar's climb). Chosen by measuring.
RAMP = [0.6, 0.9, 0.95, 0.55, 0.65, 0.72, 0.9, 0.6, 0.8, 0.43]


def ramp(car_id):
    """The car's `accel`, or None for a car without one (it takes the game's default)."""
    return RAMP[car_id] if car_id < len(RAMP) else None


CAR_LAYER = 6
# The weapons' objects: rockets (layer 14) pass through them, the activation watchers
# (layer 9) and the watched markers (layer 15) do not see them; see make_world_objects.py.
WEAPON_LAYER = 8
FLAME_CAR = 4
BOMB_CAR = 7
ROCKET_CAR = 9
# The weapons' sprites share the body's draw order and come before it, so the body
# hides the foot of their mounts.
WEAPON_ORDER = 3
WHEEL_NAMES = ["FrontWheel", "BackWheel", "ThirdWheel", "FourthWheel"]
# The bought parts, drawn from data/art/garage.json: the tire looks by tire level, and
# the two armour pieces over the body (under the wheels).
TIRE_SPRITES = ["car.wheel", "car.wheel.sport", "car.wheel.offroad"]
ARMOUR_SPRITES = ["car.armour.plates", "car.armour.cage"]
ARMOUR_ORDER = 4
WHEEL_ORDER = 5


def weapons(car_id, name, w, h):
    """The car's weapon (a flamethrower on car 4, a bomb launcher on car 7, a gun on the
    others) and, on car 9, the rocket launcher. Each sits on a static body of its own
    that follows the car, so its trigger area tells only the weapon what it meets."""
    kind = "flame" if car_id == FLAME_CAR else "bomb" if car_id == BOMB_CAR else "gun"
    sounds = {"flame": "flameThrower", "bomb": "bombLaunch", "gun": "gunShot"}
    muzzle = [w / 2 + 0.1, h / 2 + 0.1]
    art = {"flame": "weapon.flamethrower", "bomb": "weapon.bombLauncher", "gun": "weapon.gun"}
    weapon = {
        "name": f"{name}Weapon", "layer": WEAPON_LAYER, "position": muzzle,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "static"},
            # The zombies in front of the car, up to 9 m ahead, set the weapon off.
            {"type": "BoxCollider2D", "isTrigger": True, "size": [9.0, 3.0], "offset": [4.6, 0.4]},
            {"type": "Weapon", "gunShot": f"{name}GunShot", "startPoint": f"{name}WeaponStart",
             "patronCountText": "PatronCount", **({"projectile": "Bomb"} if kind == "bomb" else {})},
            # Tall enough that its mount reaches down into the hood of the biggest body.
            {"type": "SpriteRenderer", "sprite": art[kind], "size": [1.0, 1.2], "sortingOrder": WEAPON_ORDER},
        ],
        "children": [
            {"name": f"{name}GunShot", "layer": WEAPON_LAYER, "components": [
                {"type": "Animation", "clips": ["Shot"]},
                {"type": "AudioSource", "clip": sounds[kind], "loop": kind == "flame"},
                {"type": "ParticleSystem", "rateOverTime": 80 if kind == "flame" else 0,
                 "burstCount": 0 if kind == "flame" else 6, "shapeAngle": 0},
            ]},
            {"name": f"{name}WeaponStart", "layer": WEAPON_LAYER, "position": [0.3, 0.1]},
        ],
    }
    children = [weapon]
    if car_id == ROCKET_CAR:
        children.append({
            # Shown (with the rocket button) only once the weapon is fully upgraded.
            "name": f"{name}RocketGun", "layer": WEAPON_LAYER, "position": [0.0, h / 2 + 0.25], "active": False,
            "components": [{"type": "RocketGun", "rocket": "Rocket", "startPoint": f"{name}RocketStart",
                            "recRocket": "RocketReload"},
                           {"type": "SpriteRenderer", "sprite": "weapon.rocketLauncher", "size": [1.0, 0.5],
                            "sortingOrder": WEAPON_ORDER}],
            "children": [{"name": f"{name}RocketStart", "layer": WEAPON_LAYER, "position": [w / 2 + 0.4, 0.0]}],
        })
    return children


def car(car_id, tuning):
    name = f"Car{car_id}"
    w, h = tuning["size"]
    r = tuning["radius"]
    axle_y = -h / 2 - r * 0.35
    wheels = []
    joints = []
    for i, x in enumerate(tuning["wheels"]):
        wheel_name = f"{name}{WHEEL_NAMES[i]}"
        wheel_components = [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "mass": tuning["wheelMass"], "angularDamping": 0.05},
            {"type": "CircleCollider2D", "radius": r, "material": f"Tire{car_id}"},
            {"type": "SpriteRenderer", "sprite": TIRE_SPRITES[0], "size": [2 * r, 2 * r], "sortingOrder": WHEEL_ORDER},
        ]
        if i == 1:
            # The back wheel tells the car when it is on the ground and how far it jumped.
            wheel_components.append({"type": "BackWheel"})
        wheels.append({"name": wheel_name, "tag": "Car", "layer": CAR_LAYER, "position": [x, axle_y],
                       "components": wheel_components})
        # Joint 0 front, 1 back, 2 third: the back wheels pull hardest.
        torque = tuning["torque"] * (0.6 if i == 0 else 1.0)
        joints.append({
            "type": "WheelJoint2D", "connectedBody": wheel_name, "anchor": [x, axle_y],
            "axis": [0, 1], "frequency": 4.5, "dampingRatio": 0.75,
            "motorSpeed": 0, "maxMotorTorque": torque, "useMotor": False,
        })
    # A body that is lower at the front and higher in the cabin.
    body_shape = [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, h * 0.1], [w * 0.15, h / 2],
                  [-w * 0.35, h / 2], [-w / 2, h * 0.2]]
    return {
        "name": name, "tag": "Car", "layer": CAR_LAYER, "active": False, "position": [0, 1.6 + r],
        "components": [
            {"type": "Rigidbody2D", "bodyType": "dynamic", "mass": tuning["mass"], "angularDamping": 0.1},
            {"type": "PolygonCollider2D", "points": [[round(x, 3), round(y, 3)] for x, y in body_shape],
             "material": "CarBody"},
            *joints,
            {"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True},
            # The boost pusher acts on the body; its force grows with the car's weight.
            {"type": "Boost", "boost": int(tuning["mass"] * 4), "cam": "SceneCamera"},
            {"type": "CarController", "maxSpeed": tuning["maxSpeed"], "fuel": tuning["fuel"], "boost": tuning["boost"],
             "consuption": tuning["consuption"], "boostCons": tuning["boostCons"], "boostRec": tuning["boostRec"],
             "deltaStrenght": tuning["deltaStrenght"],
             **({"accel": tuning["accel"]} if tuning["accel"] is not None else {}),
             "wheelSpeed": f"{name}BackWheel", "balanceGas": name, "dust": f"{name}Dust",
             "boostEffect": f"{name}BoostEffect",
             "resButton": "Rescue", "speedArrow": "SpeedArrow", "fuelArrow": "FuelArrow", "boostArrow": "BoostArrow",
             "endFuel": "EndFuel", "endBoost": "EndBoost", "fuelEnd": "FuelEnd", "tooSlow": "TooSlow",
             "saveLoadManager": "Managers"},
            # Shows the bought tires, armour and weapon on the race car.
            {"type": "CarComponent", "carID": car_id,
             "wheelsPCar": [f"{name}{WHEEL_NAMES[i]}" if i < len(tuning["wheels"]) else "" for i in range(4)],
             "wheelsPCarSprite": TIRE_SPRITES + TIRE_SPRITES,
             "defencePCar": [f"{name}Armour0", f"{name}Armour1"],
             "weaponPCar": [f"{name}Weapon", f"{name}RocketGun" if car_id == ROCKET_CAR else ""],
             **({"boomButton": "Rocket"} if car_id == ROCKET_CAR else {})},
        ],
        "children": wheels + [
            {"name": f"{name}Roof", "tag": "Car", "layer": CAR_LAYER, "position": [-w * 0.1, h / 2 + 0.05],
             "components": [{"type": "BoxCollider2D", "size": [w * 0.45, 0.12], "material": "CarBody"},
                            {"type": "Roof", "car": name}]},
            {"name": f"{name}BoostEffect", "position": [-w / 2 - 0.2, 0],
             "children": [
                 {"name": f"{name}Flame", "active": False,
                  "components": [{"type": "ParticleSystem", "rateOverTime": 60, "shapeAngle": 180,
                                  "playOnAwake": True}]},
                 {"name": f"{name}BoostSound", "components": [{"type": "AudioSource", "clip": "boost", "loop": True}]},
             ]},
            *[{"name": f"{name}Armour{k}", "active": False,
               "components": [{"type": "SpriteRenderer", "sprite": sprite, "size": [w, h],
                               "sortingOrder": ARMOUR_ORDER}]} for k, sprite in enumerate(ARMOUR_SPRITES)],
            {"name": f"{name}Dust", "position": [tuning["wheels"][1], axle_y - r],
             "components": [{"type": "ParticleSystem", "rateOverTime": 0, "shapeAngle": 160, "playOnAwake": True}]},
        ] + weapons(car_id, name, w, h),
    }


def main():
    DATA.mkdir(parents=True, exist_ok=True)
    for car_id, tuning in enumerate(CARS):
        tuning = tuned(car_id, tuning)
        path = DATA / f"Car{car_id}.json"
        path.write_text(json.dumps(car(car_id, tuning), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
