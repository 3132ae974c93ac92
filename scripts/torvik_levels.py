#!/usr/bin/env python3
"""Writes the hills of Torvik's first two levels: a motocross hill with a table top, and a town's stepped streets.

The shared ramp levels run one drop into one kicker. Torvik's hills keep the shared level's take-off lip (so the
landing ground, the distance posts and the target stay where the shared level has them) and lay their own profile
of the eleven track pieces back up the hill from it, with the rails, the trestle pillars under them, the start
and the downhill trigger moved to match. The dressing of each level (its look, props and scenery) is in its own
file, which extends the hill written here:

    scripts/torvik_levels.py    # writes content/variants/Torvik/Levels/{MotocrossHill,TownHill}.yaml

Needs python3 and its yaml module. Run it again after changing a profile below.
"""

import math
import os

import yaml

HERE = os.path.dirname(os.path.abspath(__file__))
SHARED = os.path.join(HERE, "..", "content", "common", "Levels")
OUT = os.path.join(HERE, "..", "content", "variants", "Torvik", "Levels")

# Each hill: the shared level it reshapes, and its eleven pieces from the start to the lip as (slope in degrees,
# positive downhill; length in metres). The first piece is the flat start; the last ends at the shared lip. The
# drop is about the shared one's, so the bike reaches the lip at much the same speed and the economy holds. The
# flat piece named by "stretch" takes the length that puts the start where the shared level has it.
HILLS = {
    "MotocrossHill": {
        "extends": "Levels/Level1",
        "about": "Torvik's motocross hill: a steep first drop, a table top to hop, a dip and a steep kicker.",
        "pieces": [(0, 18.15), (9, 6.2), (21, 6.3), (25, 27.0), (12, 6.2), (0, 12.0), (-7, 8.0), (0, 10.0),
                   (7, 8.0), (-12, 10.0), (-24, 6.2)],
        "stretch": 5,
    },
    "TownHill": {
        "extends": "Levels/Level3",
        "about": "Torvik's town hill: the road drops down two steep streets with a gentler one between, then climbs\n"
                 "# the long kicker out over the roofs.",
        "pieces": [(0, 18.15), (7.5, 6.2), (18, 6.5), (24, 30.0), (10, 7.0), (16, 22.0), (8, 6.5), (0, 14.0),
                   (-8, 6.5), (-18, 6.5), (-28, 6.0)],
        "stretch": 7,
    },
}

RAIL_X = 4.15
RAIL_RISE = 0.85
PILLAR_X = 3.4
THICKNESS = 1.0  # Of every track piece; its centre lies half of it under the surface.
TRACK_DIGITS = 4


def fmt(v, digits=2):
    if isinstance(v, float):
        return ("%.*f" % (digits, v)).rstrip("0").rstrip(".")
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(fmt(x, digits) for x in v) + "]"
    return str(v)


def shared_level(name):
    with open(os.path.join(SHARED, name.split("/")[-1] + ".yaml")) as f:
        return yaml.safe_load(f)


def child(level, name):
    return next(c for c in level["children"] if c.get("name") == name)


def lip_end(level):
    """Where the top of the shared level's last track piece ends, as (y, z)."""
    last = child(level, "Track")["children"][-1]
    _, y, z = last["position"]
    angle = math.radians(last.get("rotation", [0])[0])
    length = last["components"][0]["MeshRenderer"]["shape"]["box"][2]
    return (y - length / 2 * math.sin(angle) + THICKNESS / 2 * math.cos(angle),
            z + length / 2 * math.cos(angle) + THICKNESS / 2 * math.sin(angle))


def lay(pieces, end):
    """The pieces' centres (y, z), laid back up the hill from the end of the last one's top.

    Each piece starts where the top of the one before it ends. Were they joined at their centres instead, the tops
    would part at every crest by half the thickness times the bend (8 cm at 9 degrees), and a wheel's cast into that
    notch meets the next piece's end face, nearly upright, which throws the bike off the track at speed.
    """
    centres = []
    y, z = end
    for angle, length in reversed(pieces):
        a = math.radians(angle)
        top_y, top_z = y + length / 2 * math.sin(a), z - length / 2 * math.cos(a)
        centres.append((top_y - THICKNESS / 2 * math.cos(a), top_z - THICKNESS / 2 * math.sin(a)))
        y, z = y + length * math.sin(a), z - length * math.cos(a)
    return list(reversed(centres))


def surface_under(pieces, centres, z):
    """The height of the track's underside at z (the pillars stand up to it)."""
    for (angle, length), (cy, cz) in zip(pieces, centres):
        a = math.radians(angle)
        half = length / 2 * math.cos(a)
        if cz - half <= z <= cz + half:
            return cy - (z - cz) * math.tan(a) - THICKNESS / 2
    return None


def write(name, hill):
    level = shared_level(hill["extends"])
    pieces = list(hill["pieces"])
    centres = lay(pieces, lip_end(level))
    shared_first = child(level, "Track")["children"][0]["position"]
    angle, length = pieces[hill["stretch"]]
    assert angle == 0, "only a flat piece stretches"
    pieces[hill["stretch"]] = (0, length + centres[0][1] - shared_first[2])
    centres = lay(pieces, lip_end(level))
    lines = ["# " + hill["about"], "# Written by scripts/torvik_levels.py: change the profile there.",
             "extends: " + hill["extends"], "name: World", "overrides:"]

    def put(path, value, digits=2):
        lines.append("  %s: %s" % (path, fmt(value, digits)))

    for index, ((angle, length), (y, z)) in enumerate(zip(pieces, centres), start=1):
        # The track's pieces to the tenth of a millimetre, so that their tops meet where they are laid to.
        track = "Track/Track %d" % index
        put(track + "/position", [0, y, z], TRACK_DIGITS)
        put(track + "/rotation", [angle, 0, 0])
        put(track + "/MeshRenderer.shape", "{box: [8, 1, %s]}" % fmt(length, TRACK_DIGITS))
        put(track + "/BoxCollider.size", [8, 1, length], TRACK_DIGITS)
        for side, x in (("L", -RAIL_X), ("R", RAIL_X)):
            rail = "Rails/Rail %s%d" % (side, index)
            put(rail + "/position", [x, y + RAIL_RISE, z])
            put(rail + "/rotation", [angle, 0, 0])
            put(rail + "/MeshRenderer.shape", "{box: [0.3, 0.7, %s]}" % fmt(length))
            put(rail + "/BoxCollider.size", [0.3, 0.7, length])

    # The trestle: a pair of pillars under the start's far end, then evenly down to the lip.
    start_y, start_z = centres[0]
    first_z = start_z - pieces[0][1] / 2 + 3
    lip_z = centres[-1][1]
    pillars = [p for p in child(level, "Pillars")["children"] if p["name"].endswith("L")]
    count = len(pillars)
    for k in range(count):
        z = first_z + (lip_z - first_z) * k / (count - 1)
        top = surface_under(pieces, centres, z)
        for side, x in (("L", -PILLAR_X), ("R", PILLAR_X)):
            pillar = "Pillars/Pillar %d%s" % (k, side)
            if top is None or top < 0.2:
                put(pillar + "/active", "false")
                continue
            put(pillar + "/position", [x, top / 2, z])
            put(pillar + "/MeshRenderer.shape", "{box: [0.9, %s, 0.9]}" % fmt(top))
            put(pillar + "/BoxCollider.size", [0.9, top, 0.9])

    shared_start = child(level, "Start")["position"]
    put("Start/position", [0, start_y + (shared_start[1] - shared_first[1]), shared_start[2]])
    # The downhill trigger sits where the first drop begins, as high over the track as the shared one.
    trigger = child(level, "Downhill Trigger")["position"]
    second_y, second_z = centres[1]
    put("Downhill Trigger/position", [0, second_y + (trigger[1] - shared_first[1]), second_z])

    with open(os.path.join(OUT, name + ".yaml"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("%s: start at y %.1f (the shared %.1f), %d pieces" % (name, start_y, shared_first[1], len(pieces)))


def main():
    for name, hill in HILLS.items():
        write(name, hill)


if __name__ == "__main__":
    main()
