"""Texts on a scene's canvas, shared by the scene generators: a Text component and,
with a key, the LocalizeText that puts the key's string of data/strings/<code>.json
in its place in the player's language.
"""


def text_components(value, size, color=None, key=None):
    text = {"type": "Text", "text": value, "fontSize": size}
    if color:
        text["color"] = color
    components = [text]
    if key:
        components.append({"type": "LocalizeText", "key": key})
    return components


def label(name, position, value="", size=30, color=None, key=None, active=True):
    return {"name": name, "position": position, "active": active, "components": text_components(value, size, color, key)}
