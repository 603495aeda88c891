"""The look of a map, drawn from its recipe's theme: the sky's sunset glow, the
backdrop layers (silhouettes that tile seamlessly), the ground drawn along the
road's own profile, and the road furniture. Everything is a sprite of shapes in
unit coordinates (see data/art/world.json); the renderer tints, shades for the
daylight and places them.
"""
import math

SAMPLES = 64
SKIN_CHUNK = 40  # metres of road per ground sprite
SKIN_BOTTOM = 40.0  # how far below the road the ground reaches


def r(value):
    return round(value, 4)


def periodic(u):
    """u in [-0.5, 0.5] as an angle, so every outline meets itself at the tile's edges."""
    return 2 * math.pi * (u + 0.5)


# ---------------------------------------------------------------- silhouettes
def dunes(u, p):
    a = periodic(u)
    return p["base"] + p["height"] * (0.6 * math.sin(2 * a + p.get("phase", 0)) + 0.4 * math.sin(3 * a + 1.3))


def mesas(u, p):
    a = periodic(u)
    shaped = max(-1.0, min(1.0, 3.0 * math.sin(2 * a + p.get("phase", 0)) + 0.8 * math.sin(5 * a)))
    return p["base"] + p["height"] * shaped * 0.5


def teeth(u, p):
    """Pines or spires: a row of points, each its own height."""
    count = p["count"]
    k = (u + 0.5) * count
    i = int(k) % count
    frac = k - int(k)
    heights = p["heights"]
    peak = heights[i % len(heights)]
    shape = 1 - abs(frac * 2 - 1)
    return p["base"] + p["height"] * peak * shape ** p.get("sharpness", 1.0)


def skyline(u, p):
    """Blocks of a town: widths and heights repeat along the tile."""
    widths, heights = p["widths"], p["heights"]
    total = sum(widths)
    at = (u + 0.5) * total
    for w, h in zip(widths, heights):
        if at < w:
            return p["base"] + p["height"] * h
        at -= w
    return p["base"] + p["height"] * heights[-1]


def peaks(u, p):
    best = p["base"]
    for centre, height, half in p["peaks"]:
        d = abs(u - centre)
        d = min(d, 1 - d)
        best = max(best, p["base"] + height * max(0.0, 1 - d / half))
    return best


SILHOUETTES = {"dunes": dunes, "mesas": mesas, "teeth": teeth, "skyline": skyline, "peaks": peaks}


def outline(layer, samples=SAMPLES):
    shape = SILHOUETTES[layer["shape"]]
    if layer["shape"] == "skyline":
        # Straight walls: sample each block's two corners.
        points, at = [], -0.5
        total = sum(layer["widths"])
        for w, h in zip(layer["widths"], layer["heights"]):
            y = layer["base"] + layer["height"] * h
            points += [[r(at), r(y)], [r(at + w / total), r(y)]]
            at += w / total
        return points
    return [[r(-0.5 + i / samples), r(shape(-0.5 + i / samples, layer))] for i in range(samples + 1)]


def layer_sprite(layer):
    """A backdrop layer: the silhouette filled down to the tile's bottom edge."""
    top = outline(layer)
    shapes = [{"polygon": top + [[0.5, -0.5], [-0.5, -0.5]], "color": layer["color"]}]
    if "shade" in layer:
        # A lower, darker band gives the layer depth.
        lower = [[x, r(y - layer.get("shadeDrop", 0.12))] for x, y in top]
        shapes.append({"polygon": lower + [[0.5, -0.5], [-0.5, -0.5]], "color": layer["shade"]})
    if layer["shape"] == "peaks" and "snow" in layer:
        for centre, height, half in layer["peaks"]:
            apex = layer["base"] + height
            cap = 0.28
            shapes.append({"polygon": [[r(centre - half * cap), r(apex - height * cap)], [r(centre), r(apex)],
                                       [r(centre + half * cap), r(apex - height * cap)]],
                           "color": layer["snow"]})
    if layer["shape"] == "skyline" and "windows" in layer:
        total = sum(layer["widths"])
        at = -0.5
        for i, (w, h) in enumerate(zip(layer["widths"], layer["heights"])):
            y = layer["base"] + layer["height"] * h
            if i % 2 == 0 and y > layer["base"] + 0.05:
                x0 = at + w / total * 0.3
                shapes.append({"rect": [r(x0), r(y - 0.08), r(x0 + w / total * 0.15), r(y - 0.04)],
                               "color": layer["windows"]})
            at += w / total
    return {"shapes": shapes}


# ---------------------------------------------------------------- furniture
FURNITURE = {
    "furniture.cactus": [
        {"rect": [-0.12, -0.5, 0.12, 0.45], "color": [0.24, 0.5, 0.25, 1]},
        {"rect": [-0.42, -0.05, -0.3, 0.3], "color": [0.24, 0.5, 0.25, 1]},
        {"rect": [-0.42, -0.1, -0.1, 0.02], "color": [0.24, 0.5, 0.25, 1]},
        {"rect": [0.3, 0.05, 0.42, 0.35], "color": [0.24, 0.5, 0.25, 1]},
        {"rect": [0.1, 0.0, 0.42, 0.12], "color": [0.24, 0.5, 0.25, 1]},
        {"line": [[0.0, -0.45], [0.0, 0.4]], "width": 0.03, "color": [0.16, 0.38, 0.18, 1]},
    ],
    "furniture.sign": [
        {"rect": [-0.05, -0.5, 0.05, 0.2], "color": [0.4, 0.3, 0.2, 1]},
        {"polygon": [[-0.45, 0.05], [0.3, 0.05], [0.45, 0.25], [0.3, 0.45], [-0.45, 0.45]], "color": [0.85, 0.7, 0.35, 1]},
        {"line": [[-0.35, 0.25], [0.2, 0.25]], "width": 0.05, "color": [0.35, 0.2, 0.1, 1]},
    ],
    "furniture.pine": [
        {"rect": [-0.06, -0.5, 0.06, -0.25], "color": [0.35, 0.24, 0.15, 1]},
        {"polygon": [[-0.45, -0.3], [0.45, -0.3], [0.0, 0.15]], "color": [0.12, 0.36, 0.2, 1]},
        {"polygon": [[-0.36, -0.05], [0.36, -0.05], [0.0, 0.35]], "color": [0.14, 0.42, 0.22, 1]},
        {"polygon": [[-0.26, 0.18], [0.26, 0.18], [0.0, 0.5]], "color": [0.16, 0.48, 0.24, 1]},
    ],
    "furniture.snowpine": [
        {"rect": [-0.06, -0.5, 0.06, -0.25], "color": [0.35, 0.24, 0.15, 1]},
        {"polygon": [[-0.45, -0.3], [0.45, -0.3], [0.0, 0.15]], "color": [0.16, 0.32, 0.28, 1]},
        {"polygon": [[-0.36, -0.05], [0.36, -0.05], [0.0, 0.35]], "color": [0.18, 0.36, 0.3, 1]},
        {"polygon": [[-0.26, 0.18], [0.26, 0.18], [0.0, 0.5]], "color": [0.2, 0.4, 0.33, 1]},
        {"polygon": [[-0.45, -0.3], [0.45, -0.3], [0.3, -0.2], [-0.3, -0.2]], "color": [0.95, 0.97, 1, 1]},
        {"polygon": [[-0.36, -0.05], [0.36, -0.05], [0.22, 0.04], [-0.22, 0.04]], "color": [0.95, 0.97, 1, 1]},
        {"polygon": [[-0.08, 0.42], [0.08, 0.42], [0.0, 0.5]], "color": [0.95, 0.97, 1, 1]},
    ],
    "furniture.fence": [
        {"rect": [-0.45, -0.5, -0.35, 0.4], "color": [0.55, 0.4, 0.25, 1]},
        {"rect": [-0.05, -0.5, 0.05, 0.4], "color": [0.55, 0.4, 0.25, 1]},
        {"rect": [0.35, -0.5, 0.45, 0.4], "color": [0.55, 0.4, 0.25, 1]},
        {"rect": [-0.5, 0.1, 0.5, 0.22], "color": [0.62, 0.46, 0.3, 1]},
        {"rect": [-0.5, -0.2, 0.5, -0.08], "color": [0.62, 0.46, 0.3, 1]},
    ],
    "furniture.lamp": [
        {"rect": [-0.04, -0.5, 0.04, 0.42], "color": [0.3, 0.32, 0.35, 1]},
        {"rect": [-0.04, 0.38, 0.35, 0.44], "color": [0.3, 0.32, 0.35, 1]},
        {"polygon": [[0.22, 0.38], [0.42, 0.38], [0.36, 0.32], [0.28, 0.32]], "color": [0.98, 0.9, 0.55, 1]},
    ],
    "furniture.barrier": [
        {"rect": [-0.45, -0.5, -0.35, 0.1], "color": [0.35, 0.35, 0.38, 1]},
        {"rect": [0.35, -0.5, 0.45, 0.1], "color": [0.35, 0.35, 0.38, 1]},
        {"rect": [-0.5, 0.1, 0.5, 0.5], "color": [0.92, 0.92, 0.9, 1]},
        {"polygon": [[-0.4, 0.1], [-0.2, 0.1], [-0.35, 0.5], [-0.5, 0.5], [-0.5, 0.35]], "color": [0.85, 0.15, 0.12, 1]},
        {"polygon": [[0.0, 0.1], [0.2, 0.1], [0.05, 0.5], [-0.15, 0.5]], "color": [0.85, 0.15, 0.12, 1]},
        {"polygon": [[0.4, 0.1], [0.5, 0.1], [0.5, 0.3], [0.45, 0.5], [0.25, 0.5]], "color": [0.85, 0.15, 0.12, 1]},
    ],
    "furniture.wreck": [
        {"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.0], [0.2, 0.05], [0.05, 0.45], [-0.35, 0.45], [-0.5, 0.05]],
         "color": [0.45, 0.3, 0.25, 1]},
        {"polygon": [[-0.3, 0.05], [0.0, 0.05], [-0.05, 0.35], [-0.28, 0.35]], "color": [0.2, 0.22, 0.26, 1]},
        {"circle": [-0.28, -0.45], "radius": 0.14, "color": [0.12, 0.12, 0.12, 1]},
        {"circle": [0.3, -0.45], "radius": 0.14, "color": [0.12, 0.12, 0.12, 1]},
    ],
    "furniture.rock": [
        {"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.4, 0.1], [0.1, 0.45], [-0.25, 0.35], [-0.45, 0.0]],
         "color": [0.55, 0.3, 0.22, 1]},
        {"polygon": [[-0.1, -0.5], [0.5, -0.5], [0.4, 0.1], [0.1, 0.45]], "color": [0.45, 0.24, 0.18, 1]},
    ],
    "furniture.skull": [
        {"circle": [0.0, 0.1], "radius": 0.38, "color": [0.92, 0.9, 0.82, 1]},
        {"rect": [-0.22, -0.5, 0.22, -0.1], "color": [0.92, 0.9, 0.82, 1]},
        {"circle": [-0.14, 0.08], "radius": 0.1, "color": [0.15, 0.1, 0.1, 1]},
        {"circle": [0.14, 0.08], "radius": 0.1, "color": [0.15, 0.1, 0.1, 1]},
        {"line": [[-0.1, -0.35], [0.1, -0.35]], "width": 0.04, "color": [0.15, 0.1, 0.1, 1]},
    ],
    "furniture.snowman": [
        {"circle": [0.0, -0.22], "radius": 0.28, "color": [0.96, 0.97, 1, 1]},
        {"circle": [0.0, 0.22], "radius": 0.2, "color": [0.96, 0.97, 1, 1]},
        {"polygon": [[0.0, 0.2], [0.22, 0.17], [0.0, 0.15]], "color": [0.95, 0.5, 0.1, 1]},
        {"circle": [-0.06, 0.28], "radius": 0.03, "color": [0.1, 0.1, 0.1, 1]},
        {"circle": [0.06, 0.28], "radius": 0.03, "color": [0.1, 0.1, 0.1, 1]},
        {"rect": [-0.16, 0.38, 0.16, 0.5], "color": [0.15, 0.15, 0.18, 1]},
    ],
}


# ---------------------------------------------------------------- the ground
def road_skin(recipe, road):
    """The ground as sprites of 40 m each: per metre of road a band of soil that
    darkens with depth, the deep ground below it, the grass (or sand, or snow) line
    on top, and a few stones. The sprites follow the road's chain points exactly."""
    skin = recipe["theme"]["skin"]
    scene = recipe["scene"].lower()
    depth, top_width = skin["depth"], skin["topWidth"]
    chunks, sprites = [], {}
    points = road.points()[1:-1]
    index = 0
    for first in range(0, len(points) - 1, SKIN_CHUNK):
        part = points[first:first + SKIN_CHUNK + 1]
        if len(part) < 2:
            break
        x0, x1 = part[0][0], part[-1][0]
        y_top = max(p[1] for p in part) + 0.1
        y_bottom = min(p[1] for p in part) - depth - SKIN_BOTTOM
        cx, cy = (x0 + x1) / 2, (y_top + y_bottom) / 2
        w, h = x1 - x0, y_top - y_bottom

        def unit(x, y):
            return [r((x - cx) / w), r((y - cy) / h)]

        shapes = []
        for (ax, ay), (bx, by) in zip(part, part[1:]):
            shapes.append({"polygon": [unit(ax, ay), unit(bx, by), unit(bx, by - depth), unit(ax, ay - depth)],
                           "color": skin["fill"], "bottom": skin["deepFill"]})
            shapes.append({"polygon": [unit(ax, ay - depth), unit(bx, by - depth), unit(bx, y_bottom),
                                       unit(ax, y_bottom)], "color": skin["deepFill"]})
        for (ax, ay), (bx, by) in zip(part, part[1:]):
            shapes.append({"polygon": [unit(ax, ay), unit(bx, by), unit(bx, by - top_width),
                                       unit(ax, ay - top_width)], "color": skin["topLine"]})
        for k, (sx, sy) in enumerate(part[3::9]):
            # Stones in the soil, at a depth that varies from stone to stone.
            dip = depth * (0.35 + 0.4 * ((k * 7 + index * 3) % 5) / 5)
            shapes.append({"circle": unit(sx, sy - dip), "radius": r(0.22 / w), "color": skin["stone"]})
        name = f"{scene}.ground.{index}"
        sprites[name] = {"shapes": shapes}
        chunks.append({"sprite": name, "position": (cx, cy), "size": (w, h)})
        index += 1
    return {"chunks": chunks, "sprites": sprites}


def theme_art(recipe, road):
    """The art file of a map: its backdrop layers, its sky glow and its ground. Map
    themes that reuse the shared sprites of world.json need none."""
    theme = recipe["theme"]
    sprites = {}
    for layer in theme["layers"]:
        if "silhouette" in layer:
            sprites[layer["sprite"]] = layer_sprite(layer["silhouette"])
        for overlay in layer.get("overlays", []):
            top, bottom = overlay["top"], overlay["bottom"]
            sprites[overlay["sprite"]] = {"shapes": [
                {"rect": [-0.5, -0.5, 0.5, overlay["reach"]], "color": top, "bottom": bottom}]}
    if theme.get("skin"):
        sprites.update(road_skin(recipe, road)["sprites"])
        sprites["map.hidden"] = {"shapes": []}
    for _, sprite, _, _ in theme.get("furniture", []):
        sprites[sprite] = {"shapes": FURNITURE[sprite]}
    return {"sprites": sprites} if sprites else None
