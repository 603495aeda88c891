"""The shapes of the game's art descriptions (data/art/*.json), as the menu's and the
garage's art generators write them: points rounded to 4 places, an optional bottom
colour for a vertical gradient, the colour "tint" taking the drawing image's colour."""


def rect(x0, y0, x1, y1, color, bottom=None):
    shape = {"rect": [x0, y0, x1, y1], "color": color}
    if bottom:
        shape["bottom"] = bottom
    return shape


def poly(points, color, bottom=None):
    shape = {"polygon": [[round(x, 4), round(y, 4)] for x, y in points], "color": color}
    if bottom:
        shape["bottom"] = bottom
    return shape


def circle(x, y, radius, color):
    return {"circle": [x, y], "radius": radius, "color": color}


def line(points, width, color):
    return {"line": [[round(x, 4), round(y, 4)] for x, y in points], "width": width, "color": color}
