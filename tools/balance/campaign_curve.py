#!/usr/bin/env python3
"""Turns the "campaign" events of the headless driver into the game's progress curve.

    build/sundown --headless --seed 1 --script campaign.txt --store /tmp/s1 > seed1.jsonl
    tools/balance/campaign_curve.py seed1.jsonl seed2.jsonl ... [--png docs/balance.png]

For each file (one campaign, usually one seed) it prints a table of the runs (map-stage,
car, title, feet, kills, money earned and held, upgrades bought) and the milestones:
the run on which stage 1-1 was first finished, each map first finished, the credits,
the most tries any stage needed once the one before it was done, and the run after which
the achievement points unlock cars 4 and 7. With --png it
draws the stage reached after each run, one line per campaign, and the target band
of the credits. Only the standard library: the PNG is drawn here.
"""
import argparse
import json
import struct
import sys
import zlib

STAGES_OF_MAP = [3, 3, 3, 3, 1, 3]
FIRST_OF_MAP = [0, 3, 6, 9, 12, 13]
CREDITS_TARGET = (60, 150)
# The cars the garage unlocks by achievement points (earned parts plus time points).
POINT_CARS = [(4, 15000), (7, 18000)]


def linear(map_number, stage):
    return FIRST_OF_MAP[map_number - 1] + stage - 1


def read(path):
    runs, done = [], None
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("event") == "campaign":
                runs.append(event)
            elif event.get("event") == "campaignDone":
                done = event["runs"]
    return runs, done


def milestones(runs):
    """First finishes per stage, the runs each stage took, and the credits."""
    first_finish = {}
    tries = {}
    for event in runs:
        index = linear(event["map"], event["stage"])
        if index in first_finish:
            continue
        tries[index] = tries.get(index, 0) + 1
        if event["finished"]:
            first_finish[index] = event["run"]
    maps = {}
    for m in range(1, 7):
        last = linear(m, STAGES_OF_MAP[m - 1])
        if last in first_finish:
            maps[m] = first_finish[last]
    return first_finish, tries, maps


def table(path, runs, done):
    out = [f"# {path}", "", "| run | stage | car | title | ft | kills | earned | money | bought |",
           "|---:|---|---:|---|---:|---:|---:|---:|---|"]
    for e in runs:
        bought = ",".join(str(b) for b in e["bought"]) or "-"
        mark = " ✓" if e["finished"] else ""
        out.append(f"| {e['run']} | {e['map']}-{e['stage']}{mark} | {e['car']} | {e['title']} | {e['distance']} "
                   f"| {e['kills']} | {e['earned']} | {e['money']} | {bought} |")
    first_finish, tries, maps = milestones(runs)
    out.append("")
    out.append(f"- stage 1-1 first finished on run {first_finish.get(0, '-')}")
    for m in range(1, 7):
        out.append(f"- map {m} first finished on run {maps.get(m, '-')}")
    out.append(f"- credits on run {done if done else '-'}")
    if tries:
        worst = max(tries.items(), key=lambda item: item[1])
        stage_name = next(f"{m}-{s}" for m in range(1, 7) for s in range(1, STAGES_OF_MAP[m - 1] + 1)
                          if linear(m, s) == worst[0])
        out.append(f"- most tries for one stage: {worst[1]} (stage {stage_name})")
    for car, points in POINT_CARS:
        # The garage weighs the points when the menu starts: after the run that reached them.
        reached = next((e["run"] for e in runs if e.get("points", 0) >= points), None)
        before = reached is not None and (done is None or reached < done)
        out.append(f"- car {car} ({points} points): points reached after run {reached or '-'}"
                   f"{', before the credits' if before else ''}")
    return "\n".join(out)


# ---------------------------------------------------------------- a small PNG plot
FONT = {  # 3x5 digits and a few letters, rows top to bottom
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "-": "000000111000000", " ": "000000000000000",
    "R": "110101110101101", "U": "101101101101111", "N": "101111111111101", "S": "111100111001111",
    "T": "111010010010010", "A": "010101111101101", "G": "111100101101111", "E": "111100111100111",
    "C": "111100100100111", "D": "110101101101110", "I": "111010010010111", "M": "101111111101101",
    "P": "111101111100100", "O": "111101101101111", "L": "100100100100111", "F": "111100111100100",
}
COLOURS = [(200, 60, 50), (50, 110, 200), (60, 160, 70), (220, 150, 30), (140, 70, 170), (30, 160, 170)]


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray([255] * width * height * 3)

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.pixels[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=2):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            x = round(x0 + (x1 - x0) * k / steps)
            y = round(y0 + (y1 - y0) * k / steps)
            self.rect(x - width // 2, y - width // 2, x + (width + 1) // 2, y + (width + 1) // 2, colour)

    def text(self, x, y, words, colour=(40, 40, 40), scale=2):
        for ch in words.upper():
            glyph = FONT.get(ch, FONT[" "])
            for row in range(5):
                for col in range(3):
                    if glyph[row * 3 + col] == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale,
                                  colour)
            x += 4 * scale

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            out.write(chunk(b"IEND", b""))


def plot(campaigns, path):
    """Stages finished (0..16) after each run, one line per campaign."""
    width, height, left, bottom, top, right = 960, 540, 70, 60, 30, 30
    canvas = Canvas(width, height)
    most_runs = max([len(runs) for runs, _ in campaigns] + [CREDITS_TARGET[1]])
    sx = (width - left - right) / most_runs
    sy = (height - top - bottom) / 16

    def at(run, stages):
        return round(left + run * sx), round(height - bottom - stages * sy)

    # The target band of the credits.
    x0, _ = at(CREDITS_TARGET[0], 0)
    x1, _ = at(CREDITS_TARGET[1], 0)
    canvas.rect(x0, top, x1, height - bottom, (232, 244, 232))
    for stages in range(0, 17, 2):
        _, y = at(0, stages)
        canvas.line(left, y, width - right, y, (225, 225, 225), 1)
        canvas.text(left - 30, y - 5, str(stages))
    for run in range(0, most_runs + 1, 10):
        x, _ = at(run, 0)
        canvas.line(x, height - bottom, x, height - bottom + 6, (80, 80, 80), 1)
        canvas.text(x - 8, height - bottom + 12, str(run))
    canvas.line(left, height - bottom, width - right, height - bottom, (60, 60, 60), 2)
    canvas.line(left, top, left, height - bottom, (60, 60, 60), 2)
    canvas.text(width // 2 - 20, height - 22, "RUNS")
    canvas.text(left + 10, 8, "STAGES DONE")
    for k, (runs, _) in enumerate(campaigns):
        colour = COLOURS[k % len(COLOURS)]
        done, last = set(), at(0, 0)
        for e in runs:
            if e["finished"]:
                done.add(linear(e["map"], e["stage"]))
            point = at(e["run"], len(done))
            canvas.line(*last, *point, colour)
            last = point
        canvas.text(width - right - 120, top + 14 * k, f"SEED {k + 1}", colour)
    canvas.png(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+", help="driver output with campaign events, one campaign each")
    parser.add_argument("--png", help="write the plot to this PNG file")
    args = parser.parse_args()
    campaigns = [read(path) for path in args.files]
    for path, (runs, done) in zip(args.files, campaigns):
        if not runs:
            print(f"{path}: no campaign events", file=sys.stderr)
            return 1
        print(table(path, runs, done))
        print()
    if args.png:
        plot(campaigns, args.png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
