#!/usr/bin/python3
"""Writes the fonts the browser build packs, cut down to the characters the game
can show: every character of the texts under data/, printable ASCII, the Latin,
Cyrillic and Japanese kana blocks a player may type into a name. The Japanese
fallback font alone is 6 MB whole; cut, the first screen comes much sooner.

    subset_fonts.py DATA_DIR OUT_DIR

OUT_DIR mirrors Debian's font folders (truetype/dejavu, opentype/ipafont-gothic),
so the game finds the fonts where it looks on a desktop.
"""
import json
import pathlib
import sys

from fontTools import subset

PRIMARY = pathlib.Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
FALLBACK = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")
TYPED = [range(0x20, 0x7F), range(0xA0, 0x180), range(0x400, 0x460), range(0x3040, 0x3100),
         # The kanji the game checks a Japanese font by.
         [0x5B57]]


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from texts(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from texts(item)


def characters(data_dir):
    found = set()
    for path in sorted(pathlib.Path(data_dir).rglob("*.json")):
        for text in texts(json.loads(path.read_text(encoding="utf-8"))):
            found.update(ord(c) for c in text)
    for block in TYPED:
        found.update(block)
    return sorted(c for c in found if c >= 0x20)


def cut(source, target, unicodes):
    options = subset.Options()
    options.layout_features = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    target.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(target), options)


def main():
    data_dir, out_dir = sys.argv[1], pathlib.Path(sys.argv[2])
    unicodes = characters(data_dir)
    cut(PRIMARY, out_dir / "truetype" / "dejavu" / PRIMARY.name, unicodes)
    cut(FALLBACK, out_dir / "opentype" / "ipafont-gothic" / FALLBACK.name, unicodes)
    for path in sorted(out_dir.rglob("*.tt*")):
        print(f"subset_fonts: {path.relative_to(out_dir)} {path.stat().st_size} bytes")


if __name__ == "__main__":
    main()
