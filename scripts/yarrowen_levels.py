#!/usr/bin/env python3
"""Writes Yarrowen's roads: the shared mega-ramp levels turned into a coast road at noon and a forest road in autumn.

Yarrowen's car lands on its wheels and drives on, as Krosswen's does, so its roads are laid by Krosswen's road
writer (the markings, street lamps, road works, race path, traffic lanes and guide line) in Yarrowen's own
materials; only the plans below are Yarrowen's.

    scripts/yarrowen_levels.py    # writes content/variants/Yarrowen/Levels/{Coast,Autumn}.yaml
                                  # and content/variants/Yarrowen/Traffic/*.yaml

Needs python3 only. Run it again after changing a plan below.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import krosswen_levels  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "variants", "Yarrowen")
SCRIPT = "yarrowen_levels.py"

LEVELS = {
    "Coast": {
        "extends": "Levels/Level1",
        "about": "Yarrowen's first road: the meadow ramp's landing ground paved as a coast road at noon, by the\n"
                 "# turquoise sea. The van lands on its wheels, swerves round the road works and drives on into the\n"
                 "# target while the holiday traffic runs along the lanes beside it.",
        "look": {"skyTop": "#2A8AF0", "skyHorizon": "#DDF6FF", "skyBottom": "#7AD8E0", "fogColor": "#D8F2F8",
                 "ambientLight": "#7A8490"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "road": (118, 410),
        "path": [(0, 122), (0, 150), (0, 168), (-2, 186), (-4.5, 202), (-5, 220), (-3, 238), (0, 254), (0, 292),
                 (0, 320)],
        "works": (4.2, 212),
        "lanes": [(20, 40, 410, 5, ["Traffic/Camper", "Traffic/Hatchback"]),
                  (26, 410, 40, 5, ["Traffic/Hatchback", "Traffic/Camper"])],
        "guide": (118, 262),
        # The target stands near the landing: a van that lands well drives on into it.
        "target": 240,
        "clear": ["Props/Barrels A", "Props/Tyres A", "Props/Tyres B", "Props/Crates C"],
    },
    "Autumn": {
        "extends": "Levels/Level3",
        "about": "Yarrowen's second road: the long ramp over the town onto the forest road in autumn, at the golden\n"
                 "# hour. The van comes down beyond the houses, weaves round the road works and runs on into the\n"
                 "# target; campers and cars come the other way.",
        "look": {"skyTop": "#5A4A9A", "skyHorizon": "#FFC87A", "skyBottom": "#C8884A", "fogColor": "#F2C890",
                 "ambientLight": "#806A5A"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "road": (150, 600),
        "path": [(0, 156), (0, 200), (0, 240), (2.5, 262), (6, 280), (6.5, 298), (3.5, 316), (0, 332), (0, 360),
                 (0, 400)],
        "works": (-4.2, 289),
        "lanes": [(-20, 160, 560, 5, ["Traffic/Camper", "Traffic/HatchbackTeal"]),
                  (22, 560, 160, 5, ["Traffic/Hatchback", "Traffic/Camper"])],
        "guide": (150, 360),
        "target": 350,
        "clear": ["Props/Barrels A", "Props/Tyres A", "Props/Tyres B", "Props/Crates B", "Props/Fence B",
                  "Props/Barrels B", "Props/Crates C"],
    },
}

# Traffic vehicles: name, body colour, length, height, whether it is a box van (a camper here).
VEHICLES = [("Hatchback", "VehicleRed", 3.8, 1.0, False), ("HatchbackTeal", "YarrowenTeal", 3.8, 1.0, False),
            ("Camper", "VehicleWhite", 6.0, 2.2, True)]


def main():
    os.makedirs(os.path.join(ROOT, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "Traffic"), exist_ok=True)
    for name, plan in LEVELS.items():
        with open(os.path.join(ROOT, "Levels", name + ".yaml"), "w") as out:
            out.write(krosswen_levels.level(name, plan, "Yarrowen", SCRIPT))
    for plan in VEHICLES:
        with open(os.path.join(ROOT, "Traffic", plan[0] + ".yaml"), "w") as out:
            out.write(krosswen_levels.vehicle(*plan, game="Yarrowen", script=SCRIPT))


if __name__ == "__main__":
    main()
