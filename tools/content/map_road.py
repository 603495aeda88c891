"""The road of a map, computed from its recipe: the height of the ground at any x,
the chain points the road collider is made of, and the bridges over its ravines.

A road profile is flat for its first `flat` metres, then rolling hills (a sum of
sine terms that grow in over `grow` metres), then the recipe's features added on
top in order:
  ("ramp", x0, length, slope, drop, top)   a climb of `length` at `slope` that ends
                                           in a drop of `drop` metres back down from `top`
  ("rise", x0, length, height)             the road climbs (or falls) by `height`
                                           over `length` and stays there
  ("ravine", a, b, depth)                  a gap from a to b, `depth` deep, with
                                           banks 4 m wide on either side
`max_climb` (optional) caps the road's climb, in metres of rise per metre.
Heights are metres, positive up; x runs along the road.
"""
import math

RAVINE_MARGIN = 4.0
RAVINE_WALL = 2.5
# A bridge deck is this thick below its top: a car landing on it from a long jump
# presses its wheels into the deck, and through a thin one.
DECK_THICKNESS = 0.6


class Road:
    def __init__(self, recipe):
        profile = recipe["road"]
        self.flat = profile["flat"]
        self.grow = profile["grow"]
        self.hills = profile["hills"]
        self.features = profile.get("features", [])
        self.start = profile.get("start", -40.0)
        self.end = recipe["road_end"]
        self.ravines = [f for f in self.features if f[0] == "ravine"]
        # A recipe may cap how steep the road climbs (rise per metre): a hill's crest
        # is then cut flat where the climb would be steeper. Ravines keep their banks.
        self.table = None
        if "max_climb" in profile:
            self.table = self._capped(profile["max_climb"])

    TABLE_STEP = 0.25

    def _capped(self, max_climb):
        heights, x, last = [], self.start, None
        while x <= self.end + 1.0:
            y = self._raw(x)
            near_ravine = any(f[1] - RAVINE_MARGIN - 1 <= x <= f[2] + RAVINE_MARGIN + 1 for f in self.ravines)
            if last is not None and not near_ravine:
                y = min(y, last + max_climb * self.TABLE_STEP)
            heights.append(y)
            last = y
            x += self.TABLE_STEP
        return heights

    def height(self, x):
        if self.table is None:
            return self._raw(x)
        at = (x - self.start) / self.TABLE_STEP
        i = max(0, min(len(self.table) - 2, int(at)))
        frac = min(1.0, max(0.0, at - i))
        return self.table[i] + (self.table[i + 1] - self.table[i]) * frac

    def _raw(self, x):
        if x < self.flat:
            return 0.0
        t = x - self.flat
        grow = min(1.0, t / self.grow)
        waves = 0.0
        for amplitude, period, phase, scale in self.hills:
            waves += amplitude * math.sin(t / period + phase) * scale
        y = grow * waves
        for feature in self.features:
            y = self._apply(feature, x, y)
        return y

    @staticmethod
    def _apply(feature, x, y):
        kind = feature[0]
        if kind == "ramp":
            _, x0, length, slope, drop, top = feature
            if x0 <= x < x0 + length:
                y += (x - x0) * slope
            elif x0 + length <= x < x0 + length + drop:
                y += top * (1 - (x - (x0 + length)) / drop)
        elif kind == "rise":
            _, x0, length, height = feature
            if x >= x0 + length:
                y += height
            elif x > x0:
                y += height * (1 - math.cos(math.pi * (x - x0) / length)) / 2
        elif kind == "ravine":
            _, a, b, depth = feature[:4]
            if a - RAVINE_MARGIN <= x <= b + RAVINE_MARGIN:
                edge = min(x - (a - RAVINE_MARGIN), (b + RAVINE_MARGIN) - x)
                y -= min(depth, max(0.0, edge) * RAVINE_WALL)
        return y

    def points(self):
        points = []
        x = self.start
        while x <= self.end:
            points.append([round(x, 2), round(self.height(x), 3)])
            x += 1.0
        # Walls at both ends keep cars on the road.
        return [[self.start, 20.0]] + points + [[self.end, 20.0]]

    def bridge(self, index, ravine):
        """The planks over a ravine. A recipe may leave planks out (`gap`: plank
        indices): a car too slow to jump the hole falls into the ravine."""
        a, b = ravine[1], ravine[2]
        options = ravine[4] if len(ravine) > 4 else {}
        count = options.get("planks", 10)
        gap = sorted(options.get("gap", ()))
        # Past the hole the deck sits lower and climbs back to the far bank, so a fast
        # car lands on it instead of hitting the next plank's edge.
        drop = options.get("drop", 0.0)
        x_left, x_right = a - RAVINE_MARGIN, b + RAVINE_MARGIN
        left, right = self.height(x_left), self.height(x_right)
        span = x_right - x_left

        def lowered(i):
            if not gap or i <= gap[-1]:
                return 0.0
            return drop * (count - i) / (count - gap[-1] - 1)

        planks = []
        for i in range(count):
            if i in gap:
                continue
            x0 = x_left + span * i / count
            x1 = x_left + span * (i + 1) / count
            y0 = left + (right - left) * i / count - lowered(i)
            y1 = left + (right - left) * (i + 1) / count - lowered(i + 1)
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2 - DECK_THICKNESS / 2
            angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
            planks.append({
                "name": f"BridgePlank{i}", "tag": "Overpass", "position": [round(cx, 3), round(cy, 3)],
                "rotation": round(angle, 3),
                "components": [{"type": "BoxCollider2D", "size": [round(span / count + 0.05, 3), DECK_THICKNESS],
                                "material": "Road"}],
            })
        name = "Bridge" if index == 0 else f"Bridge{index + 1}"
        return {"name": name, "children": planks}

    def bridge_fall(self, index, ravine):
        """The trigger at the bottom of a ravine: falling in starts a new run."""
        a, b = ravine[1], ravine[2]
        name = "BridgeFall" if index == 0 else f"BridgeFall{index + 1}"
        middle = (a + b) / 2
        return {"name": name, "tag": "BridgeFall", "position": [round(middle, 3), round(self.height(middle) + 1.0, 3)],
                "components": [{"type": "BoxCollider2D", "size": [b - a - 2, 1.5], "isTrigger": True}]}
