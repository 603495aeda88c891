#!/usr/bin/env python3
"""Writes the templates of the world objects: the zombies, boxes, planks, barrels,
debris, saws, bombs, rockets and explosions (data/templates/). Where they stand on
each map is the map generator's (make_maps.py).

Physics layers (the car ignores the pairs (6,7) (9,0) (9,7) (9,8) (0,10) (8,15)
(7,15) (6,6) (6,15); the zombies add (13,13), the rockets (14,8)):
   0  default: the road ("Ground"), bridge and ledges, boxes, planks, barrels and
      their blast areas
   6  the car's bodies, wheels and roof (their parts never collide with each other)
   7  debris of broken boxes and planks: lands on the road, the car drives through it
   8  the car's weapons: their trigger areas, the muzzle objects, the rocket launcher,
      bombs; rockets fly through them
   9  the activation area (ZombieDetect, CarDetect): it sees neither the road, nor
      debris, nor the car's weapons, only what it watches
  10  saws: triggers that sit in the road without touching it
  13  zombie bodies, their ragdoll parts and walking wheels: they touch the road, the
      car and the hazards but never each other
  14  rockets
  15  watched markers (a zombie's parent, a road segment "Pattern"): only the
      activation area sees them; car, debris and weapons do not

Run it again after a change and commit the JSON it writes.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "data" / "templates"

DEFAULT_LAYER = 0
DEBRIS_LAYER = 7
WEAPON_LAYER = 8
SAW_LAYER = 10
ZOMBIE_LAYER = 13
ROCKET_LAYER = 14
MARKER_LAYER = 15

# Enough slots for every car-tagged object of the driven car (body, up to four
# wheels, roof) with room to spare.
CAR_COLLIDER_SLOTS = 8

KILL_TEXT = ["Combo kill!", "Massacre en série!", "Kombo-Kill!", "Uccisione combo!", "コンボキル！",
             "Seria zabójstw!", "Matança em combo!", "Комбо-убийство!", "¡Combo de muertes!"]


def r(value):
    return round(value, 4)


def vec(x, y):
    return [r(x), r(y)]


# ---------------------------------------------------------------- zombies
# Sorting orders of the zombie parts' sprites: over the road (0), under the particles
# (2, blood and fire) and the car (3).
ZOMBIE_BACK_ORDER = 0
ZOMBIE_ORDER = 1
# Each kind is drawn at its own scale: the spine bone's rest position in the body's
# local units is fixed per kind (Ragdoll puts it back there at death), so the scale
# makes the same skeleton of a size k in metres. Part masses are kilograms.
KINDS = {
    1: dict(scale=0.25, spine=(0.0713172, 3.657591), size=1.0, walk=140, mass=1.0),
    2: dict(scale=1.0, spine=(0.01, 0.01), size=0.95, walk=170, mass=0.9),
    3: dict(scale=0.1, spine=(-0.2615232, 9.02), size=1.05, walk=120, mass=1.1),
    4: dict(scale=0.35, spine=(-0.014, 3.066), size=1.4, walk=90, mass=2.2),
}


def walk_clip(k):
    """A shamble: arms swing, strides swing the feet targets under the hips, the
    torso rocks and the head nods. Angles in degrees, one second per step cycle."""
    def track(bone, keys):
        return {"bone": bone, "keys": [[t, a] for t, a in keys]}
    return {"name": "Walk", "length": 1.0, "loop": True, "tracks": [
        track("ArmL", [(0, -70), (0.5, -100), (1.0, -70)]),
        track("ArmR", [(0, -100), (0.5, -70), (1.0, -100)]),
        track("StrideL", [(0, 18), (0.5, -18), (1.0, 18)]),
        track("StrideR", [(0, -18), (0.5, 18), (1.0, -18)]),
        track("Torso", [(0, 4), (0.25, 7), (0.5, 4), (0.75, 7), (1.0, 4)]),
        track("Head", [(0, -6), (0.5, 6), (1.0, -6)]),
    ]}


def zombie(kind):
    kind_tuning = KINDS[kind]
    s, k, m = kind_tuning["scale"], kind_tuning["size"], kind_tuning["mass"]
    sx, sy = kind_tuning["spine"]

    def L(metres):
        return metres / s

    torso_height = 1.25 * k  # torso centre above the feet, metres
    body_y = torso_height - sy * s  # the body's origin above the feet
    wheel_r = 0.2 * k

    def part(name, position, collider, mass, joint_to, joint_anchor, limits, children=(), active=True, sprite=None):
        return {"name": name, "layer": ZOMBIE_LAYER, "position": position, "components": [
            {"type": "Rigidbody2D", "mass": r(mass), "simulated": False, "angularDamping": 0.5},
            {**collider, "enabled": False},
            {"type": "HingeJoint2D", "connectedBody": joint_to, "anchor": joint_anchor, "useLimits": True,
             "lowerAngle": limits[0], "upperAngle": limits[1], "enabled": False},
            *([sprite] if sprite else []),
        ], "children": list(children)}

    def look(sprite, size, back=False):
        """The part's art over its collider's box (the sprite's pivot places it against
        the collider's offset), so a torn-off part flies off looking like itself. The
        far limbs sit behind the body, the near ones in front."""
        return {"type": "SpriteRenderer", "sprite": f"zombie{kind}.{sprite}{'Back' if back else ''}",
                "size": size, "sortingOrder": ZOMBIE_BACK_ORDER if back else ZOMBIE_ORDER}

    def leg(side, x):
        return part(f"Leg{side}", vec(L(x * k), L(-0.04 * k)),
                    {"type": "BoxCollider2D", "size": vec(L(0.14 * k), L(0.8 * k)), "offset": vec(0, L(-0.4 * k))},
                    8 * m, "Pelvis", [0, 0], (-60, 90),
                    sprite=look("leg", vec(L(0.14 * k), L(0.8 * k)), back=side == "R"), children=[
                        {"name": f"Shin{side}", "position": vec(0, L(-0.4 * k)), "children": [
                            {"name": f"Foot{side}", "position": vec(0, L(-0.38 * k))}]}])

    def arm(side):
        return part(f"Arm{side}", vec(0, L(0.25 * k)),
                    {"type": "BoxCollider2D", "size": vec(L(0.12 * k), L(0.55 * k)), "offset": vec(0, L(-0.27 * k))},
                    4 * m, "Torso", [0, 0], (-160, 160),
                    sprite=look("arm", vec(L(0.12 * k), L(0.55 * k)), back=side == "R"))

    torso = {"name": "Torso", "layer": ZOMBIE_LAYER, "position": vec(sx, sy), "components": [
        {"type": "Rigidbody2D", "mass": r(20 * m), "simulated": False, "angularDamping": 0.5},
        {"type": "BoxCollider2D", "size": vec(L(0.4 * k), L(0.6 * k)), "enabled": False},
        {"type": "SpriteRenderer", "sprite": f"zombie{kind}.torso", "size": vec(L(0.4 * k), L(0.6 * k)),
         "sortingOrder": ZOMBIE_ORDER},
    ], "children": [
        part("Head", vec(0, L(0.45 * k)), {"type": "CircleCollider2D", "radius": r(L(0.15 * k))}, 5 * m,
             "Torso", vec(0, L(-0.15 * k)), (-35, 35), sprite=look("head", vec(L(0.3 * k), L(0.3 * k)))),
        arm("L"),
        arm("R"),
        part("Pelvis", vec(0, L(-0.38 * k)),
             {"type": "BoxCollider2D", "size": vec(L(0.36 * k), L(0.2 * k))}, 10 * m,
             "Torso", vec(0, L(0.08 * k)), (-25, 25), sprite=look("pelvis", vec(L(0.36 * k), L(0.2 * k))),
             children=[leg("L", -0.08), leg("R", 0.08)]),
        {"name": "Blood", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "burstCount": 40,
                                          "shapeAngle": 45}]},
        {"name": "Fire", "components": [{"type": "ParticleSystem", "rateOverTime": 50, "shapeAngle": 90}]},
        {"name": "FireAdd", "components": [{"type": "ParticleSystem", "rateOverTime": 25, "shapeAngle": 90}]},
    ]}

    def stride(side, x):
        hip = (sx + L(x * k), sy + L(-0.42 * k))
        return {"name": f"Stride{side}", "position": vec(*hip), "children": [
            {"name": f"FootTarget{side}", "position": vec(0, L(-0.78 * k))}]}

    wheel = {"name": "Wheel", "layer": ZOMBIE_LAYER, "position": vec(0, L(wheel_r - body_y)), "components": [
        {"type": "Rigidbody2D", "mass": r(5 * m)},
        {"type": "CircleCollider2D", "radius": r(L(wheel_r))},
        # The wheel rolls the zombie toward the car (-x) at about half a metre a second.
        {"type": "HingeJoint2D", "connectedBody": "Body", "anchor": [0, 0], "useMotor": True,
         "motorSpeed": kind_tuning["walk"], "maxMotorTorque": r(60 * m)},
        # Drawn as nothing: the legs are what a player sees walking.
        {"type": "SpriteRenderer", "sprite": "zombie.wheel", "size": vec(L(2 * wheel_r), L(2 * wheel_r))},
    ]}

    bodies = ["Torso", "Head", "ArmL", "ArmR", "Pelvis", "LegL", "LegR"]
    ragdoll = {
        "type": "Ragdoll", "id": kind, "animator": "Body", "colliders": bodies,
        "joints": ["Head", "ArmL", "ArmR", "Pelvis", "LegL", "LegR"], "rbs": bodies, "solvers": ["Body"],
        "parts": ["Head", "ArmL", "ArmR", "LegL", "LegR"], "carColliderSlots": CAR_COLLIDER_SLOTS,
        "bodyRb": "Body", "mainSpine": "Torso", "blood": "Blood", "fire": "Fire", "fire_add": "FireAdd",
        "audioSource": "Body", "laugh": "zombieLaugh", "shit": "zombieHeadLine", "bloodStrip": "ui.bloodStrip",
        "killText1": KILL_TEXT, "wheel": "Wheel", "spine1": "Torso",
    }
    if kind != 1:
        ragdoll["spine2"] = "Pelvis"
    body = {
        "name": "Body", "tag": "Monster", "layer": ZOMBIE_LAYER, "active": False,
        "position": vec(0, body_y), "scale": [s, s],
        "components": [
            {"type": "Rigidbody2D", "mass": r(40 * m), "fixedRotation": True},
            # Wider than the wheel, so a car reaches the trigger before it can bump the wheel.
            {"type": "BoxCollider2D", "isTrigger": True, "size": vec(L(1.0 * k), L(1.9 * k)),
             "offset": vec(0, L(0.95 * k - body_y))},
            {"type": "AudioSource", "clip": f"zombieVoice{kind}", "spatial": True},
            {"type": "PoseAnimator", "defaultClip": "Walk", "clips": [walk_clip(k)]},
            {"type": "LimbSolver2D", "upper": "LegL", "lower": "ShinL", "effector": "FootL",
             "target": "FootTargetL", "bendPositive": True},
            {"type": "LimbSolver2D", "upper": "LegR", "lower": "ShinR", "effector": "FootR",
             "target": "FootTargetR", "bendPositive": True},
            ragdoll,
        ],
        "children": [torso, stride("L", -0.08), stride("R", 0.08), wheel],
    }
    return {"name": f"Zombie{kind}", "tag": "Zombie", "layer": MARKER_LAYER, "components": [
        {"type": "BoxCollider2D", "isTrigger": True, "size": vec(1.4 * k, 2.4 * k), "offset": vec(0, 1.2 * k)},
    ], "children": [body]}


# ---------------------------------------------------------------- debris and boxes
def pieces(name, sprite, size, count_x, count_y, push):
    """A broken object: count_x × count_y pieces that fly apart from the middle."""
    children = []
    w, h = size
    pw, ph = w / count_x, h / count_y
    for i in range(count_x):
        for j in range(count_y):
            x = -w / 2 + pw * (i + 0.5)
            y = -h / 2 + ph * (j + 0.5)
            side = -1 if x < 0 else 1
            children.append({"name": f"{name}{i}{j}", "layer": DEBRIS_LAYER, "position": vec(x, y), "components": [
                {"type": "Rigidbody2D", "mass": 1},
                {"type": "BoxCollider2D", "size": vec(pw * 0.9, ph * 0.9)},
                {"type": "SpriteRenderer", "sprite": sprite, "size": vec(pw, ph)},
                {"type": "BoxPiece", "forceDir": vec(side * push * (0.6 + 0.2 * j), push * (1.2 + 0.3 * j)),
                 "spin": side * -15},
            ]})
    return {"name": name, "children": children}


def box(name, tag, sprite, pieces_template, mass, clip="boxBreak"):
    return {"name": name, "tag": tag, "layer": DEFAULT_LAYER, "components": [
        {"type": "Rigidbody2D", "mass": mass},
        {"type": "BoxCollider2D", "size": [1.0, 1.0]},
        {"type": "SpriteRenderer", "sprite": sprite},
        {"type": "DestroyObj", "destractable": pieces_template, "audioSource": "WorldSounds", "clip": clip},
    ]}


def plank():
    return {"name": "Plank", "layer": DEFAULT_LAYER, "components": [
        {"type": "Rigidbody2D", "mass": 15},
        {"type": "BoxCollider2D", "size": [0.25, 2.4]},
        {"type": "SpriteRenderer", "sprite": "world.plank", "size": [0.25, 2.4]},
        {"type": "DestroyPlank", "destractable": "PlankPieces", "audioSource": "WorldSounds", "clip": "plankBreak"},
    ]}


# The thirteen effects a random box draws from, in the order the banner reads them:
# 3 (DeSpeedEffect) and 9 (WheelDeEffect) are the negative ones, the two that a player
# feels as bad luck. The specific boxes name their one effect. The assets themselves
# (names in nine languages, colours, voice lines, durations) are data/effects/*.json.
EFFECTS = [
    "BoostEffect", "SpeedEffect", "FuelEffect", "DeSpeedEffect", "LittleZombieEffect", "HugeZombieEffect",
    "FatZombieEffect", "MoonEffect", "WheelBuffEffect", "WheelDeEffect", "WeaponEffect", "AccelEffect", "ResEffect",
]
# The later maps' random boxes draw from a wilder list: the camera shake, the slow
# acceleration (3, negative) and the wrong pedals among them.
WILD_EFFECTS = [
    "BoostEffect", "CameraEffect", "FuelEffect", "DeAccelEffect", "LittleZombieEffect", "PedalsEffect",
    "FatZombieEffect", "JupiterEffect", "WheelBuffEffect", "WheelDeEffect", "WeaponEffect", "SpeedEffect",
    "ResEffect",
]
SPECIFIC_EFFECT = "JupiterEffect"
# Specific boxes of their own effect, named SpecificBox<effect without "Effect">.
OTHER_SPECIFIC_EFFECTS = ["CameraEffect", "DeAccelEffect", "PedalsEffect"]


def open_sound():
    # The opened box stays in the scene, so its sound can live with it.
    return {"name": "OpenSound", "components": [{"type": "AudioSource", "clip": "boxOpen", "spatial": True}]}


def random_box(name="RandomBox", effects=EFFECTS):
    return {"name": name, "layer": DEFAULT_LAYER, "components": [
        {"type": "Rigidbody2D", "mass": 8},
        {"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]},
        {"type": "SpriteRenderer", "sprite": "world.randomBox"},
        {"type": "DestroyEffectObj", "destractable": "BoxPieces", "effectable": "BoxOpenEffect",
         "audioSource": "OpenSound", "clip": "boxBreak",
         "boxEffects": list(effects)},
    ], "children": [open_sound()]}


def specific_box(name="SpecificBox", effect=SPECIFIC_EFFECT):
    return {"name": name, "layer": DEFAULT_LAYER, "components": [
        {"type": "Rigidbody2D", "mass": 8},
        {"type": "PolygonCollider2D", "points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]},
        {"type": "SpriteRenderer", "sprite": "world.specificBox"},
        {"type": "DestroySpecificObj", "destractable": "BoxPieces", "effectable": "BoxOpenEffect",
         "audioSource": "OpenSound", "clip": "boxBreak",
         "boxEffect": effect},
    ], "children": [open_sound()]}


def barrel():
    return {"name": "Barrel", "tag": "Barrel", "layer": DEFAULT_LAYER, "components": [
        {"type": "Rigidbody2D", "mass": 40},
        {"type": "BoxCollider2D", "size": [0.8, 1.1]},
        # The blast area, switched on by the blast.
        {"type": "CircleCollider2D", "radius": 3.5, "isTrigger": True, "enabled": False},
        {"type": "SpriteRenderer", "sprite": "world.barrel", "size": [0.8, 1.1]},
        {"type": "BarrelDestroy", "ps": "BarrelExplosion", "explosion": "BarrelExplosion", "aus": "BarrelExplosion"},
    ], "children": [
        {"name": "BarrelExplosion", "components": [
            {"type": "ParticleSystem", "rateOverTime": 0, "burstCount": 120},
            {"type": "AudioSource", "clip": "barrelBlast", "spatial": True},
        ]},
    ]}


def saw():
    return {"name": "Saw", "tag": "Saw", "layer": SAW_LAYER, "components": [
        # A kinematic body only to spin the blade; nothing pushes it.
        {"type": "Rigidbody2D", "bodyType": "kinematic", "angularVelocity": -900},
        {"type": "CircleCollider2D", "radius": 0.8, "isTrigger": True},
        {"type": "SpriteRenderer", "sprite": "world.saw", "size": [1.6, 1.6]},
        {"type": "AudioSource", "clip": "saw", "loop": True, "playOnAwake": True, "spatial": True},
        {"type": "Saw", "step": 0.0},
    ]}


def blast(name, clip, burst):
    return {"name": name, "components": [
        {"type": "ParticleSystem", "rateOverTime": 0, "burstCount": burst, "playOnAwake": True},
        {"type": "AudioSource", "clip": clip, "spatial": True},
    ]}


def bomb():
    return {"name": "Bomb", "layer": WEAPON_LAYER, "components": [
        {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
        {"type": "SpriteRenderer", "sprite": "world.bomb", "size": [0.5, 0.5]},
        {"type": "Projectile", "explosionGL": "BombExplosion"},
    ]}


def rocket():
    return {"name": "Rocket", "layer": ROCKET_LAYER, "components": [
        {"type": "BoxCollider2D", "size": [0.7, 0.25], "isTrigger": True},
        {"type": "SpriteRenderer", "sprite": "world.rocket", "size": [0.7, 0.25]},
        {"type": "Rocket", "speed": 0.6, "dir": [1, 0], "explosionR": "RocketExplosion"},
        {"type": "ParticleSystem", "rateOverTime": 40, "shapeAngle": 180, "playOnAwake": True},
    ]}


def templates():
    made = {f"Zombie{k}": zombie(k) for k in KINDS}
    made.update({
        "Box": box("Box", "Untagged", "world.box", "BoxPieces", 10),
        "BrickBox": box("BrickBox", "BrickBox", "world.brickBox", "BrickPieces", 30, clip="brickBreak"),
        "Plank": plank(),
        "RandomBox": random_box(),
        "SpecificBox": specific_box(),
        "RandomBoxWild": random_box("RandomBoxWild", WILD_EFFECTS),
        **{f"SpecificBox{e.removesuffix('Effect')}": specific_box(f"SpecificBox{e.removesuffix('Effect')}", e)
           for e in OTHER_SPECIFIC_EFFECTS},
        "Barrel": barrel(),
        "BoxPieces": pieces("BoxPieces", "world.boxPiece", (1.0, 1.0), 2, 2, 260),
        "BrickPieces": pieces("BrickPieces", "world.brickPiece", (1.0, 1.0), 3, 2, 200),
        "PlankPieces": pieces("PlankPieces", "world.plankPiece", (0.25, 2.4), 1, 3, 220),
        "BoxOpenEffect": blast("BoxOpenEffect", "boxOpen", 60),
        "Saw": saw(),
        "Bomb": bomb(),
        "BombExplosion": blast("BombExplosion", "bombBlast", 80),
        "Rocket": rocket(),
        "RocketExplosion": blast("RocketExplosion", "rocketBlast", 100),
    })
    return made


def write(path, value):
    path.write_text(json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def main():
    TEMPLATES.mkdir(parents=True, exist_ok=True)
    for name, description in templates().items():
        write(TEMPLATES / f"{name}.json", description)


if __name__ == "__main__":
    main()
