"""The maps as the menu's stage window shows them (a card per map and the larger
picture of the selected one), drawn from the same recipes and art that draw the
maps themselves: the sky's tint and its sunset glow, the backdrop layers'
silhouettes (or, for a map on the shared backdrops, world.json's sprites), the
ground and grass colours, and the road furniture. A map that changes its look in
map_recipes.py changes its card with the next run of make_menu_art.py.

Shapes are in the sprite's unit box (-0.5..0.5, y up), as art_shapes writes them.
"""
import json
import math
import pathlib

import map_art
import map_recipes
from art_shapes import poly, rect

ROOT = pathlib.Path(__file__).resolve().parents[2]
WORLD_ART = json.loads((ROOT / "data" / "art" / "world.json").read_text())

# How many metres of the road a picture spans from top to bottom; its width follows
# its aspect. The backdrop layers are cut from their tiles by the same measure.
METRES_TALL = 15.0
# Where each backdrop layer's tile sits in the picture (bottom, top), by depth: far,
# middle, near. Far layers stand higher, as they do behind the road in a race.
LAYER_BANDS = [(-0.35, 0.45), (-0.4, 0.25), (-0.42, 0.05)]
# Which stretch of each layer's tile shows (0 its left end .. 1 its right end).
LAYER_SHIFT = [0.35, 0.6, 0.2]
GROUND_LEVEL = -0.3
CIRCLE_SIDES = 20


def _mix(a, b, t):
    return [round(a[i] + (b[i] - a[i]) * t, 4) for i in range(3)] + [1]


def _depth(layer):
    # The recipes' layer orders: -20 far, -15 middle, -10 near.
    return {-20: 0, -15: 1}.get(layer["order"], 2)


def _clip_x(points, lo, hi):
    """A polygon cut to the band lo <= x <= hi (each side in turn)."""
    def cut(points, inside, at):
        out = []
        for i, a in enumerate(points):
            b = points[(i + 1) % len(points)]
            if inside(a):
                out.append(a)
            if inside(a) != inside(b):
                t = (at - a[0]) / (b[0] - a[0])
                out.append((at, a[1] + (b[1] - a[1]) * t))
        return out
    points = cut(points, lambda p: p[0] >= lo, lo)
    return cut(points, lambda p: p[0] <= hi, hi) if points else []


def _outlines(shape):
    """A shape of the art files as polygons in its own unit box, as the renderer
    outlines it (circles as rings, lines as quads)."""
    if "polygon" in shape:
        return [[tuple(p) for p in shape["polygon"]]]
    if "rect" in shape:
        x0, y0, x1, y1 = shape["rect"]
        return [[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]]
    if "circle" in shape:
        cx, cy = shape["circle"]
        radius = shape["radius"]
        return [[(cx + radius * math.cos(2 * math.pi * i / CIRCLE_SIDES),
                  cy + radius * math.sin(2 * math.pi * i / CIRCLE_SIDES)) for i in range(CIRCLE_SIDES)]]
    half = shape["width"] / 2
    quads = []
    for (ax, ay), (bx, by) in zip(shape["line"], shape["line"][1:]):
        length = math.hypot(bx - ax, by - ay)
        if length == 0:
            continue
        ux, uy = (bx - ax) / length * half, (by - ay) / length * half
        quads.append([(ax - ux - uy, ay - uy + ux), (bx + ux - uy, by + uy + ux),
                      (bx + ux + uy, by + uy - ux), (ax - ux + uy, ay - uy - ux)])
    return quads


def _placed(shapes, place, lo=-0.5, hi=0.5):
    """Shapes of another unit box moved into this picture by `place` (a point
    mapping), cut to the picture's sides."""
    out = []
    for shape in shapes:
        color = shape["color"]
        for outline in _outlines(shape):
            points = _clip_x([place(x, y) for x, y in outline], lo, hi)
            if len(points) >= 3:
                out.append(poly(points, color))
    return out


def _sky(recipe):
    """The sky's own tint at the top; at the horizon the shared sky's lower colour
    under the map's sunset glow."""
    sky = next(layer for layer in recipe["theme"]["layers"] if layer["sprite"] == "background.sky")
    tint = sky["color"]
    horizon = next(s["bottom"] for s in WORLD_ART["sprites"]["background.sky"]["shapes"] if "bottom" in s)
    for glow in sky.get("overlays", []):
        horizon = _mix(horizon, glow["bottom"], glow["bottom"][3])
    return rect(-0.5, -0.5, 0.5, 0.5, list(tint[:3]) + [1], list(horizon[:3]) + [1])


def _layer_shapes(layer):
    if "silhouette" in layer:
        return map_art.layer_sprite(layer["silhouette"])["shapes"]
    return WORLD_ART["sprites"][layer["sprite"]]["shapes"]


def _backdrops(recipe, aspect):
    shapes = []
    metres_wide = METRES_TALL * aspect
    layers = [layer for layer in recipe["theme"]["layers"] if layer["sprite"] != "background.sky"]
    for layer in sorted(layers, key=_depth):
        depth = _depth(layer)
        bottom, top = LAYER_BANDS[depth]
        span = min(1.0, metres_wide / layer["width"])
        start = -0.5 + (1.0 - span) * LAYER_SHIFT[depth]

        def place(x, y, start=start, span=span, bottom=bottom, top=top):
            return ((x - start) / span - 0.5, bottom + (y + 0.5) * (top - bottom))
        shapes += _placed(_layer_shapes(layer), place)
    return shapes


def _surface(x):
    return GROUND_LEVEL + 0.035 * math.sin(2 * math.pi * (0.8 * x + 0.15))


def _ground(recipe):
    """The road's ground: the map's soil darkening with depth under its grass, sand,
    snow or asphalt line. Maps without a skin of their own use the shared one."""
    skin = recipe["theme"].get("skin") or WORLD_ART["chains"]["Ground"]
    steps = 24
    top = [(-0.5 + i / steps, _surface(-0.5 + i / steps)) for i in range(steps + 1)]
    lowest = min(y for _, y in top)
    line = 0.9 * skin["topWidth"] / METRES_TALL
    return [poly(top + [(0.5, -0.5), (-0.5, -0.5)], skin["fill"]),
            rect(-0.5, -0.5, 0.5, round(lowest - 0.01, 4), skin["fill"], skin["deepFill"]),
            poly(top + [(x, y - line) for x, y in reversed(top)], skin["topLine"])]


def _furniture(recipe, aspect, slots):
    """One of each kind of the map's road furniture, in turn, standing on the road."""
    kinds = []
    for _, sprite, width, height in recipe["theme"].get("furniture", []):
        if sprite not in [k[0] for k in kinds]:
            kinds.append((sprite, width, height))
    shapes = []
    if not kinds:
        return shapes
    for i, x in enumerate(slots):
        sprite, width, height = kinds[i % len(kinds)]
        w = width / (METRES_TALL * aspect)
        h = height / METRES_TALL
        base = _surface(x) - 0.012

        def place(u, v, x=x, w=w, h=h, base=base):
            return (x + u * w, base + (v + 0.5) * h)
        shapes += _placed(map_art.FURNITURE[sprite], place)
    return shapes


def look(map_number, aspect):
    """Map `map_number`'s picture for a sprite `aspect` times as wide as it is tall."""
    recipe = map_recipes.MAPS[map_number - 1]
    slots = [-0.32, 0.06, 0.34] if aspect < 1.6 else [-0.38, -0.16, 0.1, 0.3]
    # The furniture stands on the road in front of the backdrops; its feet sink into
    # the grass line.
    return [_sky(recipe)] + _backdrops(recipe, aspect) + _furniture(recipe, aspect, slots) + _ground(recipe)
