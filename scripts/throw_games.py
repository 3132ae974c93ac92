#!/usr/bin/env python3
"""Writes the content of the thrown-rider games that follow Talvessa: Mirobel, Zephon, Durnalt, Olvenna, Hestrel,
Bralvin and Gravold.

Each of them throws its rider off a start tower with a device of its own, over grounds of its own, into a target
that breaks. What they share is their shape: the tower with the launcher on top, the floor below, the props that
break, the coins in the air, the target and the podium of the win's cutscene. What each one is lies in the tables
below: its sky and colours, its scenery, its props, its launch device, its launchers, its riders, its title and its
camera. The throws' physics stay the tower game's (the heights, distances and launch speeds of Talvessa's quarry and
rooftops), so every game is won by the same upgrades.

    scripts/throw_games.py     # writes content/variants/<Game>/... and the games' texts in
                               # content/common/Core/config.json

Needs python3 and python3-yaml. The written files are checked in; run it again after changing a table, then
scripts/roster_pictures.py and scripts/rider_portraits.py for the store's pictures.
"""

import math
import os
import random

import yaml

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
CONFIG = os.path.join(CONTENT, "common", "Core", "config.json")
GENERATED = "# Written by scripts/throw_games.py: change the script, not this file.\n"

FLOOR_Y = -22  # The top of the floor below the start tower.


# ---------------------------------------------------------------------------------------------------------------------
# Writing YAML in the content's own layout: leaves on one line, objects with children spread out.


def r(v):
    """A number as the content writes it: short, without a trailing zero."""
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
    return v


def vec(*values):
    return Flow(r(float(v)) for v in values)


class Flow(list):
    """A list written on one line."""


class FlowMap(dict):
    """A mapping written on one line."""


def _flow_list(dumper, data):
    return dumper.represent_sequence("tag:yaml.org,2002:seq", data, flow_style=True)


def _flow_map(dumper, data):
    return dumper.represent_mapping("tag:yaml.org,2002:map", data.items(), flow_style=True)


class Dumper(yaml.SafeDumper):
    pass


Dumper.add_representer(Flow, _flow_list)
Dumper.add_representer(FlowMap, _flow_map)
Dumper.add_representer(dict, lambda d, data: d.represent_mapping("tag:yaml.org,2002:map", data.items()))


def flowed(value):
    """Lists and mappings below this point on one line."""
    if isinstance(value, dict):
        return FlowMap({k: flowed(v) for k, v in value.items()})
    if isinstance(value, list):
        return Flow(flowed(v) for v in value)
    return value


def dump(document):
    return yaml.dump(document, Dumper=Dumper, sort_keys=False, width=100000, allow_unicode=True)


def write(game, path, comment, document):
    full = os.path.join(CONTENT, "variants", game, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = "".join(f"# {line}\n" if line else "#\n" for line in comment.split("\n")) + GENERATED
    text += document if isinstance(document, str) else dump(document)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------------------------------
# Level objects.


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    if not children:
        return flowed(o)
    o["components"] = [flowed(c) for c in o.get("components", [])] or None
    if o["components"] is None:
        del o["components"]
    return o


def shape_of(kind, size):
    if kind in ("sphere",):
        return {kind: r(float(size))}
    return {kind: vec(*size)}


def mesh(kind, size, material, shadows=True):
    m = {"shape": shape_of(kind, size), "material": material}
    if not shadows:
        m["castShadows"] = False
    return {"MeshRenderer": m}


def deco(name, pos, kind, size, material, rot=None, shadows=True, scale=None):
    """A part that is only seen."""
    return obj(name, pos, rot, scale, [mesh(kind, size, material, shadows)])


def solid(name, pos, size, material, rot=None):
    """A box that the rider meets."""
    return obj(name, pos, rot, None, [mesh("box", size, material), {"BoxCollider": {"size": vec(*size)}}])


def group(name, children, pos=None, rot=None, scale=None):
    return obj(name, pos, rot, scale, None, children)


class Materials:
    """A game's level colours, written as Levels/Materials/<Game><Name>.yaml."""

    def __init__(self, game, table):
        self.game = game
        self.table = table

    def __getitem__(self, name):
        if name not in self.table:
            raise KeyError(f"{self.game} has no colour {name}")
        return f"Levels/Materials/{self.game}{name}"

    def write(self):
        for name, (colour, what, *glow) in self.table.items():
            body = {"colors": {"_Color": colour}}
            if glow:
                body = {"shader": "Standard", "colors": {"_Color": colour, "_EmissionColor": glow[0]}}
            write(self.game, f"Levels/Materials/{self.game}{name}.yaml", what, dump({"Material": flowed(body)}))


# ---------------------------------------------------------------------------------------------------------------------
# Scenery kits: each returns the objects of one kind of thing, placed on the floor (y = FLOOR_Y).


def building(name, x, z, w, d, h, wall, window, lit=None, seed=0, facing=None):
    """A block with rows of windows on the side that faces the throw; some lit."""
    rnd = random.Random(seed)
    side = facing if facing is not None else (1 if x < 0 else -1)
    parts = [deco("Block", (0, h / 2, 0), "box", (w, h, d), wall)]
    rows = max(1, int((h - 2) // 3.2))
    cols = max(1, int((d - 1) // 2.6))
    for row in range(rows):
        for col in range(cols):
            mat = lit if lit and rnd.random() < 0.45 else window
            zz = -d / 2 + 1.3 + col * ((d - 2.6) / max(1, cols - 1) if cols > 1 else 0) + (0 if cols > 1 else d / 2 - 1.3)
            parts.append(deco(f"Window {row + 1}.{col + 1}", (side * (w / 2 + 0.03), 2.4 + row * 3.2, zz), "box",
                              (0.06, 1.4, 1.3), mat, shadows=False))
    parts.append(deco("Roof", (0, h + 0.15, 0), "box", (w + 0.4, 0.3, d + 0.4), wall))
    return group(name, parts, (x, FLOOR_Y, z))


def floodlight(name, x, z, h, pole, lamp):
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Pole", (0, h / 2, 0), "cylinder", (0.5, h), pole),
        deco("Frame", (0, h + 0.8, 0), "box", (0.4, 2.2, 3.4), pole),
        deco("Lamps", (side * 0.25, h + 0.8, 0), "box", (0.12, 1.8, 3), lamp, shadows=False),
    ], (x, FLOOR_Y, z), (0, 0, side * 12))


def stand(name, x, z, length, concrete, seats, crowd, seed=0):
    """Stepped seating along the side of the ground with a crowd on it, facing the middle."""
    rnd = random.Random(seed)
    side = -1 if x < 0 else 1
    parts = []
    for step in range(6):
        parts.append(deco(f"Step {step + 1}", (side * step * 1.6, 0.8 + step * 1.6, 0), "box", (1.6, 1.6 + step * 3.2, length), concrete))
        parts.append(deco(f"Seats {step + 1}", (side * step * 1.6, 1.65 + step * 1.6 * 2 - step * 1.6, 0), "box", (1.2, 0.1, length - 0.4), seats, shadows=False))
    n = 0
    for step in range(6):
        for i in range(int(length // 3)):
            if rnd.random() < 0.55:
                n += 1
                zz = -length / 2 + 1.5 + i * 3 + rnd.uniform(-0.6, 0.6)
                parts.append(deco(f"Fan {n}", (side * step * 1.6, 2.1 + step * 1.6, zz), "capsule", (0.6, 1.1), rnd.choice(crowd), shadows=False))
    return group(name, parts, (x, FLOOR_Y, z))


def pine(name, x, z, h, trunk, leaves, snow=None):
    parts = [deco("Trunk", (0, h * 0.2, 0), "cylinder", (0.5, h * 0.4), trunk)]
    for i, (y, d) in enumerate(((0.42, 3.2), (0.62, 2.4), (0.8, 1.5))):
        parts.append(deco(f"Needles {i + 1}", (0, h * y, 0), "sphere", d * h / 8, leaves, scale=(1, 1.3, 1)))
    if snow:
        parts.append(deco("Snow", (0, h * 0.9, 0), "sphere", 0.9 * h / 8, snow, scale=(1, 0.6, 1)))
    return group(name, parts, (x, FLOOR_Y, z))


def palm(name, x, z, h, trunk, leaves, lean=8):
    return group(name, [
        deco("Trunk", (0, h / 2, 0), "cylinder", (0.45, h), trunk, rot=(lean, 0, 0)),
        deco("Fronds", (0, h + 0.2, h * math.sin(math.radians(lean)) / 2), "sphere", 4.2, leaves, scale=(1, 0.28, 1)),
        deco("Fronds 2", (0, h - 0.2, h * math.sin(math.radians(lean)) / 2), "sphere", 3.2, leaves, rot=(0, 45, 0), scale=(1.3, 0.22, 0.7)),
    ], (x, FLOOR_Y, z))


def container(name, x, z, rot, paint, rib, high=0):
    parts = [deco("Box", (0, 1.3 + high * 2.6, 0), "box", (2.4, 2.6, 6), paint)]
    for i in range(5):
        parts.append(deco(f"Rib {i + 1}", (1.22, 1.3 + high * 2.6, -2.4 + i * 1.2), "box", (0.04, 2.4, 0.12), rib, shadows=False))
    return group(name, parts, (x, FLOOR_Y, z), (0, rot, 0))


def hangar(name, x, z, length, shell, door, stripe):
    side = -1 if x < 0 else 1
    return group(name, [
        deco("Arch", (0, 0, 0), "cylinder", (14, length), shell, rot=(90, 0, 0)),
        deco("Door", (-side * 0.1, 2.6, -length / 2 - 0.05), "box", (8, 5.2, 0.1), door, shadows=False),
        deco("Stripe", (0, 5.6, -length / 2 - 0.06), "box", (9, 0.4, 0.1), stripe, shadows=False),
    ], (x, FLOOR_Y, z))


def radar(name, x, z, metal, dish):
    return group(name, [
        deco("Mast", (0, 4, 0), "cylinder", (0.5, 8), metal),
        deco("Dish", (0, 8.6, 0), "cylinder", (4.2, 0.4), dish, rot=(60, 30, 0)),
        deco("Horn", (0, 9.4, 0.6), "cylinder", (0.18, 1.6), metal, rot=(60, 30, 0)),
    ], (x, FLOOR_Y, z))


def backdrop(name, x, z, w, h, paint, frame, band=None):
    """A painted flat of a film set on its braces, facing the middle."""
    parts = [
        deco("Flat", (0, h / 2, 0), "box", (0.3, h, w), paint),
        deco("Brace 1", (0.8 if x < 0 else -0.8, h * 0.35, -w / 3), "box", (0.2, h * 0.7, 0.2), frame, rot=(0, 0, 20 if x > 0 else -20)),
        deco("Brace 2", (0.8 if x < 0 else -0.8, h * 0.35, w / 3), "box", (0.2, h * 0.7, 0.2), frame, rot=(0, 0, 20 if x > 0 else -20)),
    ]
    if band:
        parts.append(deco("Band", ((0.17 if x < 0 else -0.17), h * 0.3, 0), "box", (0.04, h * 0.18, w), band, shadows=False))
    return group(name, parts, (x, FLOOR_Y, z))


def spot_stand(name, x, z, h, metal, lamp, aim=0):
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Leg 1", (0, h / 2, 0), "cylinder", (0.12, h), metal),
        deco("Foot", (0, 0.08, 0), "cylinder", (1.4, 0.16), metal),
        deco("Lamp", (0, h + 0.4, 0), "cylinder", (1.1, 1.2), metal, rot=(0, 0, side * 70 + aim)),
        deco("Lens", (side * 0.55, h + 0.55, 0), "cylinder", (0.9, 0.06), lamp, rot=(0, 0, side * 70 + aim), shadows=False),
    ], (x, FLOOR_Y, z))


def film_camera(name, x, z, body, metal, rot):
    return group(name, [
        deco("Dolly", (0, 0.4, 0), "box", (2, 0.5, 3), metal),
        deco("Column", (0, 1.4, 0), "cylinder", (0.3, 1.6), metal),
        deco("Body", (0, 2.5, 0), "box", (0.8, 0.8, 1.3), body),
        deco("Reel 1", (0, 3.2, -0.2), "cylinder", (0.8, 0.2), body, rot=(0, 0, 90)),
        deco("Reel 2", (0, 3.2, 0.4), "cylinder", (0.8, 0.2), body, rot=(0, 0, 90)),
        deco("Lens", (0, 2.5, 0.9), "cylinder", (0.4, 0.6), metal, rot=(90, 0, 0)),
    ], (x, FLOOR_Y, z), (0, rot, 0))


def facade(name, x, z, w, h, wall, trim, sign=None):
    """A false front of a western street, facing the middle."""
    side = 1 if x < 0 else -1
    parts = [
        deco("Front", (0, h / 2, 0), "box", (0.3, h, w), wall),
        deco("Porch Roof", (side * 1.4, 3.2, 0), "box", (2.8, 0.2, w), trim),
        deco("Post 1", (side * 2.7, 1.6, -w / 2 + 0.3), "box", (0.2, 3.2, 0.2), trim),
        deco("Post 2", (side * 2.7, 1.6, w / 2 - 0.3), "box", (0.2, 3.2, 0.2), trim),
        deco("Door", (side * 0.17, 1.2, 0), "box", (0.04, 2.4, 1.4), trim, shadows=False),
    ]
    if sign:
        parts.append(deco("Sign", (side * 0.2, h - 1, 0), "box", (0.1, 1, w * 0.7), sign, shadows=False))
    return group(name, parts, (x, FLOOR_Y, z))


def cactus(name, x, z, h, green):
    return group(name, [
        deco("Stem", (0, h / 2, 0), "capsule", (0.7, h), green),
        deco("Arm 1", (0.6, h * 0.55, 0), "capsule", (0.45, h * 0.4), green),
        deco("Arm 2", (-0.55, h * 0.45, 0), "capsule", (0.45, h * 0.35), green),
    ], (x, FLOOR_Y, z))


def ramp(name, x, z, w, h, d, paint, edge, rot=0):
    return group(name, [
        deco("Slope", (0, h / 2, 0), "wedge", (w, h, d), paint),
        deco("Coping", (0, h, d / 2 - 0.1), "cylinder", (0.2, w), edge, rot=(0, 0, 90)),
    ], (x, FLOOR_Y, z), (0, rot, 0))


def tent(name, x, z, d, canvas, stripe, pole):
    return group(name, [
        deco("Wall", (0, 1.5, 0), "cylinder", (d, 3), canvas),
        deco("Band", (0, 2.8, 0), "cylinder", (d + 0.05, 0.5), stripe, shadows=False),
        deco("Roof", (0, 3, 0), "sphere", d * 1.05, stripe, scale=(1, 0.55, 1)),
        deco("Pole", (0, 5.4, 0), "cylinder", (0.16, 2), pole),
        deco("Pennant", (0.4, 6.1, 0), "box", (0.7, 0.4, 0.04), canvas, shadows=False),
    ], (x, FLOOR_Y, z))


def wheel(name, x, z, d, frame, cabins):
    """A big wheel of a fair, seen edge-on from the throw."""
    parts = [deco("Leg 1", (0, d / 4 + 0.5, -1.5), "box", (0.4, d / 2 + 1, 0.4), frame, rot=(18, 0, 0)),
             deco("Leg 2", (0, d / 4 + 0.5, 1.5), "box", (0.4, d / 2 + 1, 0.4), frame, rot=(-18, 0, 0)),
             deco("Rim", (0, d / 2 + 1, 0), "cylinder", (d, 0.5), frame, rot=(0, 0, 90))]
    for i in range(8):
        a = i * math.pi / 4
        parts.append(deco(f"Cabin {i + 1}", (0.6, d / 2 + 1 + math.sin(a) * d / 2, math.cos(a) * d / 2), "box", (1, 1.2, 1.2), cabins[i % len(cabins)]))
    return group(name, parts, (x, FLOOR_Y, z))


def crane(name, x, z, h, paint, dark):
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Mast", (0, h / 2, 0), "box", (1.4, h, 1.4), paint),
        deco("Jib", (side * 7, h + 0.5, 0), "box", (18, 0.8, 1), paint),
        deco("Counter Jib", (-side * 4, h + 0.5, 0), "box", (6, 0.8, 1), paint),
        deco("Weight", (-side * 6, h - 0.4, 0), "box", (1.8, 1.6, 1.4), dark),
        deco("Cab", (0, h - 1, 0), "box", (1.8, 1.6, 1.8), dark),
        deco("Cable", (side * 13, h - 4, 0), "box", (0.06, 9, 0.06), dark, shadows=False),
        deco("Hook Load", (side * 13, h - 9, 0), "box", (2.4, 1, 1.2), paint),
    ], (x, FLOOR_Y, z))


def rig_tower(name, x, z, h, steel, flare):
    parts = []
    for i in range(int(h // 4)):
        parts.append(deco(f"Deck {i + 1}", (0, 2 + i * 4, 0), "box", (5, 0.3, 5), steel))
    for i, (px, pz) in enumerate(((-2.3, -2.3), (2.3, -2.3), (-2.3, 2.3), (2.3, 2.3))):
        parts.append(deco(f"Leg {i + 1}", (px, h / 2, pz), "box", (0.4, h, 0.4), steel))
    parts.append(deco("Flare", (0, h + 1.5, 0), "sphere", 1.4, flare, shadows=False))
    return group(name, parts, (x, FLOOR_Y, z))


def bollard(name, x, z, iron):
    return group(name, [deco("Post", (0, 0.5, 0), "cylinder", (0.6, 1), iron), deco("Cap", (0, 1.05, 0), "cylinder", (0.8, 0.15), iron)], (x, FLOOR_Y, z))


def ice_ridge(name, x, z, length, snow, ice):
    side = -1 if x < 0 else 1
    return group(name, [
        deco("Bank", (0, 3, 0), "box", (8, 6, length), snow),
        deco("Drift", (-side * 4, 0.8, 0), "wedge", (length, 1.6, 3), snow, rot=(0, 90 * side, 0)),
        deco("Icicles", (-side * 4.05, 4.6, 0), "box", (0.1, 1, length - 2), ice, shadows=False),
    ], (x, FLOOR_Y, z))


def cabin(name, x, z, wood, roof, window):
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Walls", (0, 1.8, 0), "box", (5, 3.6, 6), wood),
        deco("Roof L", (0, 4.3, -1.6), "box", (5.6, 0.3, 3.8), roof, rot=(-32, 0, 0)),
        deco("Roof R", (0, 4.3, 1.6), "box", (5.6, 0.3, 3.8), roof, rot=(32, 0, 0)),
        deco("Window", (side * 2.53, 2, 0), "box", (0.06, 1.2, 1.6), window, shadows=False),
        deco("Chimney", (0, 5, 1.5), "box", (0.7, 2, 0.7), wood),
    ], (x, FLOOR_Y, z))


def sign_tower(name, x, z, h, frame, glow, glow2):
    """A lit board on a tall frame over the street."""
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Frame", (0, h / 2, 0), "box", (0.6, h, 0.6), frame),
        deco("Board", (side * 0.5, h + 2.5, 0), "box", (0.4, 5, 12), frame),
        deco("Glow", (side * 0.72, h + 3.2, 0), "box", (0.06, 2.2, 11), glow, shadows=False),
        deco("Glow 2", (side * 0.72, h + 1.2, 0), "box", (0.06, 1.2, 8), glow2, shadows=False),
    ], (x, FLOOR_Y, z))


def street_lamp(name, x, z, pole, lamp):
    side = 1 if x < 0 else -1
    return group(name, [
        deco("Post", (0, 2.5, 0), "cylinder", (0.2, 5), pole),
        deco("Arm", (side * 0.6, 5, 0), "box", (1.4, 0.14, 0.14), pole),
        deco("Lamp", (side * 1.2, 4.8, 0), "sphere", 0.55, lamp, shadows=False),
    ], (x, FLOOR_Y, z))


def scaffold(name, x, z, h, w, pipe, board):
    parts = []
    for i, (px, pz) in enumerate(((-w / 2, -1), (w / 2, -1), (-w / 2, 1), (w / 2, 1))):
        parts.append(deco(f"Pipe {i + 1}", (px, h / 2, pz), "cylinder", (0.14, h), pipe))
    for level in range(1, int(h // 2.5) + 1):
        parts.append(deco(f"Boards {level}", (0, level * 2.5, 0), "box", (w + 0.4, 0.1, 2.2), board))
    return group(name, parts, (x, FLOOR_Y, z))


# ---------------------------------------------------------------------------------------------------------------------
# What breaks on the way: groups of props on the floor, each one a kinematic body that the rider knocks loose.

PROP_SHAPES = {
    "crate": ("box", (1, 1, 1), (1, 1, 1)),
    "barrel": ("cylinder", (0.9, 1.2), (0.9, 1.2, 0.9)),
    "drum": ("cylinder", (0.8, 1.1), (0.8, 1.1, 0.8)),
    "bale": ("box", (1.3, 0.9, 0.9), (1.3, 0.9, 0.9)),
    "block": ("box", (1.1, 1.1, 1.1), (1.1, 1.1, 1.1)),
    "box": ("box", (1, 0.8, 0.8), (1, 0.8, 0.8)),
    "cone": ("cylinder", (0.6, 1), (0.6, 1, 0.6)),
    "tyre": ("cylinder", (1.1, 0.4), (1.1, 0.4, 1.1)),
    "speaker": ("box", (0.9, 1.4, 0.8), (0.9, 1.4, 0.8)),
}

PROP_GROUPS = [((-3, 16), 3, 2), ((4, 27), 4, 3), ((-2, 38), 3, 3), ((3, 47), 2, 2)]  # Where, how wide, how high.


def props(kind, materials, sounds, seed, groups=PROP_GROUPS):
    rnd = random.Random(seed)
    shape, size, box = PROP_SHAPES[kind]
    result = []
    letter = "ABCD"
    for g, ((gx, gz), width, height) in enumerate(groups):
        items = []
        n = 0
        for row in range(height):
            for col in range(width - row):
                n += 1
                x = (col - (width - row - 1) / 2) * (box[0] + 0.05) + rnd.uniform(-0.05, 0.05)
                y = box[1] / 2 + row * box[1]
                items.append(obj(f"{kind.title()} {n}", (x, y, rnd.uniform(-0.06, 0.06)), (0, rnd.uniform(-6, 6), 0), None, [
                    mesh(shape, size, materials[n % len(materials)]),
                    {"BoxCollider": {"size": vec(*box)}},
                    {"Body": {"mass": 12, "kinematic": True}},
                    {"KinematicRigid": {"pointsToAdd": {"x": 15, "y": 30}, "showTriggerEnterParticles": True,
                                        "triggerEnterParticles": "destroyParticles", "playSoundClips": sounds}},
                ]))
        result.append(group(f"{kind.title()}s {letter[g]}", items, (gx, FLOOR_Y, gz)))
    return group("Props", result)


COIN_SPOTS = [(2.2, 10), (0.5, 18), (-4.5, 27), (-11, 36)]


def pickups(coin, face, sparkle):
    result = []
    for i, (y, z) in enumerate(COIN_SPOTS):
        name = f"Coins {i + 1}"
        result.append(obj(name, (0, y, z), None, None, [
            {"BoxCollider": {"size": [5, 5, 2], "trigger": True}},
            {"CoinsTriggerAdd": {"pointsToAdd": [100, 201], "disableOnCollect": [{"ref": f"Pickups/{name}/Coin"}],
                                 "showOnCollect": [{"ref": f"Pickups/{name}/Sparkle"}]}},
        ], [
            obj("Coin", None, (90, 0, 0), None, [mesh("cylinder", (1.6, 0.24), coin)],
                [deco("Face", (0, 0.13, 0), "cylinder", (1.05, 0.02), face, shadows=False)]),
            obj("Sparkle", None, None, None, [
                {"ParticleSystem": {"playOnAwake": False, "looping": False, "duration": 0.3, "rateOverTime": 120, "startLifetime": 0.6,
                                    "startSpeed": 7, "startSize": 0.3, "startColor": sparkle, "gravityModifier": 0.6, "angle": 180,
                                    "radius": 1, "simulationSpace": "World"}},
                {"ParticlesEnabler": {}}]),
        ]))
    return group("Pickups", result)


def effects(splash, dust):
    def burst(name, colour, speed):
        return obj(name, None, (-90, 0, 0), None, [
            {"ParticleSystem": {"playOnAwake": True, "looping": False, "duration": 0.25, "rateOverTime": 160, "startLifetime": 0.8,
                                "startSpeed": speed, "startSize": 0.45, "startColor": colour, "gravityModifier": 1.4, "angle": 35,
                                "radius": 0.8, "simulationSpace": "World"}},
            {"SelfDestruct": {"selfdestruct_in": 2}}], active=False)
    return obj("Level Effects", None, None, None, [
        {"ParticlesManager": {"hitGroundParticle": {"ref": "Level Effects/Dust"}, "hitWaterParticle": {"ref": "Level Effects/Splash"},
                              "hitLavaParticle": {"ref": "Level Effects/Splash"}}}],
        [burst("Splash", splash, 8), burst("Dust", dust, 4)])


def target(pos, scale, face, ring, rings=True):
    """The wall of blocks that the throw must break; it wins the run."""
    pieces = []
    n = 0
    for row in range(6):
        for col in range(8):
            n += 1
            material = ring if (row + col) % 2 else face
            pieces.append(obj(f"Piece {n}", (-3.5 + col, -2.5 + row, 0), None, None, [
                mesh("box", (0.98, 0.98, 0.8), material), {"BoxCollider": {"size": [1, 1, 0.8]}}, {"Body": {"mass": 6}}]))
    children = []
    if rings:
        for i, (d, m) in enumerate(((2.7, ring), (1.86, face), (1.02, ring))):
            children.append(deco(f"Ring {i}", (0, 0, -0.45 - 0.08 * i), "cylinder", (d, 0.05), m, rot=(90, 0, 0), shadows=False))
    children.append(group("Pieces", pieces))
    return obj("Target", pos, None, scale, [
        mesh("box", (8, 6, 0.8), face), {"BoxCollider": {"size": [8, 6, 0.8]}},
        {"SceneTarget": {"shatterParent": {"ref": "Target/Pieces"}, "clampRigidVelocity": True}}], children)


def cutscene(camera_pos, camera_rot, podium_pos, step, top):
    return obj("Cutscene", None, None, None, [
        {"CutscenesController": {"camera": {"ref": "Cutscene/Camera"}, "wavingAnimation": True, "anchor": {"ref": "Cutscene/Podium/Anchor"},
                                 "duration": 3, "delay": 0.6}}], [
        # Over the follow camera after a won run, mirrored with it when the settings' switch is on.
        obj("Camera", camera_pos, camera_rot, None, [{"Camera": {"fieldOfView": 50, "farClip": 400, "depth": 1}}, {"CameraMirror": {}}]),
        obj("Podium", podium_pos, None, None, None, [
            deco("Step", (0, 0.2, 0), "box", (2.2, 0.4, 2.2), step),
            deco("Top", (0, 0.45, 0), "box", (1.5, 0.1, 1.5), top),
            obj("Anchor", (0, 0.5, 0)),
        ]),
    ])


# The launch devices: what swings in behind the rider at the tap. The body that hits stays the tower game's sphere
# of 0.36 m on its rail; only what is seen of it differs.
def device(kind, a, b, c):
    if kind == "glove":
        parts = [deco("Glove", (0, 0, 0.05), "sphere", 0.72, a), deco("Cuff", (0, 0, -0.36), "cylinder", (0.56, 0.26), b, rot=(90, 0, 0))]
    elif kind == "clapper":
        parts = [deco("Slate", (0, 0, 0.1), "box", (0.9, 0.7, 0.24), a),
                 deco("Stripe 1", (-0.25, 0.42, 0.1), "box", (0.2, 0.14, 0.26), b, rot=(0, 0, 15)),
                 deco("Stripe 2", (0.15, 0.42, 0.1), "box", (0.2, 0.14, 0.26), b, rot=(0, 0, 15)),
                 deco("Stick", (0, 0.42, 0.1), "box", (0.92, 0.14, 0.22), a, rot=(0, 0, 6))]
    elif kind == "boot":
        parts = [deco("Sole", (0, -0.28, 0.1), "box", (0.6, 0.16, 1.1), b), deco("Toe", (0, 0, 0.3), "sphere", 0.66, a, scale=(1, 0.8, 1.1)),
                 deco("Shaft", (0, 0.25, -0.15), "box", (0.56, 0.8, 0.5), a), deco("Laces", (0, 0.1, 0.52), "box", (0.3, 0.2, 0.04), c, shadows=False)]
    elif kind == "ram":
        parts = [deco("Head", (0, 0, 0.1), "cylinder", (0.8, 0.7), a, rot=(90, 0, 0)), deco("Band", (0, 0, -0.2), "cylinder", (0.86, 0.12), b, rot=(90, 0, 0)),
                 deco("Face", (0, 0, 0.46), "cylinder", (0.6, 0.04), c, rot=(90, 0, 0), shadows=False)]
    elif kind == "ball":
        parts = [deco("Ball", (0, 0, 0.05), "sphere", 0.8, a), deco("Panel 1", (0, 0, 0.42), "cylinder", (0.3, 0.04), b, rot=(90, 0, 0), shadows=False),
                 deco("Panel 2", (0, 0.36, 0.2), "cylinder", (0.26, 0.04), b, rot=(30, 0, 0), shadows=False),
                 deco("Panel 3", (0.36, 0, 0.2), "cylinder", (0.26, 0.04), b, rot=(0, 0, 60), shadows=False)]
    elif kind == "snowball":
        parts = [deco("Ball", (0, 0, 0.05), "sphere", 0.86, a), deco("Lump", (0.2, 0.22, 0.2), "sphere", 0.34, a), deco("Frost", (-0.2, -0.15, 0.3), "sphere", 0.26, b)]
    elif kind == "fender":
        parts = [deco("Tyre", (0, 0, 0.05), "cylinder", (0.86, 0.44), a, rot=(90, 0, 0)), deco("Hub", (0, 0, 0.29), "cylinder", (0.4, 0.04), b, rot=(90, 0, 0), shadows=False),
                 deco("Rope", (0, 0.46, 0), "box", (0.1, 0.08, 0.7), c)]
    elif kind == "wrecking":
        parts = [deco("Ball", (0, 0, 0.05), "sphere", 0.84, a), deco("Collar", (0, 0.4, 0.05), "cylinder", (0.3, 0.14), b),
                 deco("Chain", (0, 0.9, 0.05), "box", (0.08, 0.9, 0.08), b)]
    else:
        raise ValueError(kind)
    parts.append(deco("Rod", (0, 0, -1.7), "cylinder", (0.14, 2.4), c, rot=(90, 0, 0)))
    return [
        obj("Punch", (0, 0.75, -2.4), None, None, [
            {"Body": {"mass": 40, "kinematic": True, "useGravity": False, "freeze": "All"}},
            {"SphereCollider": {"radius": 0.36}},
            {"AnimationBeginningGame": {"isRigidVehicle": True, "ZPos": -0.5, "actionTime": 0.45, "velocityMgn": 0, "audioOnTap": True,
                                        "clipType": "slap", "useSlowMotionOnHit": False}},
        ], parts, tag="IgnoreHitCar"),
        group("Punch Housing", [
            deco("Housing", (0, 0, 0), "box", (0.7, 0.7, 1.3), c),
            deco("Spring Box", (0, 0.45, 0), "box", (0.5, 0.2, 1), b),
            deco("Post", (0, -0.55, 0), "box", (0.3, 0.9, 0.3), c),
        ], (0, 0.75, -4.1)),
    ]


def start_tower(kind, m):
    """The tower the rider is thrown from, its top a little below the launcher's plate."""
    top, trim = m["Tower"], m["TowerTrim"]
    parts = [solid("Core", (0, 0, 0), (5, 22, 5), top), solid("Cap", (0, 10.9, 0), (5.6, 0.4, 5.6), trim)]
    if kind == "bands":
        for i, y in enumerate((8.5, 3, -4, -9)):
            parts.append(deco(f"Band {i + 1}", (0, y, 0), "box", (5.3, 1.2, 5.3), trim))
    elif kind == "truss":
        for i in range(7):
            parts.append(deco(f"Truss {i + 1}", (0, -10 + i * 3.2, 0), "box", (5.4, 0.25, 5.4), trim))
        for i, (x, z) in enumerate(((-2.6, -2.6), (2.6, -2.6), (-2.6, 2.6), (2.6, 2.6))):
            parts.append(deco(f"Corner {i + 1}", (x, 0, z), "box", (0.3, 22, 0.3), trim))
    elif kind == "windows":
        for i in range(6):
            for j, x in enumerate((-1.4, 0, 1.4)):
                parts.append(deco(f"Window {i + 1}.{j + 1}", (x, -9 + i * 3.4, -2.53), "box", (0.9, 1.4, 0.06), m["TowerLight"], shadows=False))
    elif kind == "ice":
        parts.append(deco("Snow Cap", (0, 11.2, 0), "box", (5.9, 0.3, 5.9), m["TowerLight"]))
        for i, y in enumerate((6, -2, -8)):
            parts.append(deco(f"Frost {i + 1}", (0, y, 0), "box", (5.2, 0.6, 5.2), trim))
    parts.append(deco("Flag Pole", (2.4, 13, 2.4), "cylinder", (0.12, 4), trim))
    parts.append(deco("Flag", (2.9, 14.5, 2.4), "box", (0.9, 0.55, 0.04), m["Flag"], shadows=False))
    return group("Tower", parts, (0, -11.5, 0))


def level(game, m, desc, comment):
    """One level of a thrown-rider game; `desc` says its look, `layout` its shape."""
    look = desc["sky"]
    raised = desc.get("layout") == "raised"
    objects = [
        obj("Start", (0, 0, 0), None, None, [{"StartingPlayerLocation": {}}]),
        obj("Launch Upgrades", None, None, None, [{"LevelUpgrades": desc["upgrades"]}]),
        *device(desc["device"], m["DeviceA"], m["DeviceB"], m["DeviceC"]),
        start_tower(desc["tower"], m),
        group("Floor", [solid("Ground", (0, 0, 0), (64, 4, 190), m["Ground"])] + desc.get("floor", lambda m: [])(m), (0, FLOOR_Y - 2, 60)),
        group("Side Walls", [solid("Wall L", (-35, 20, 0), (6, 44, 190), m["Wall"]), solid("Wall R", (35, 20, 0), (6, 44, 190), m["Wall"])] +
              desc.get("walls", lambda m: [])(m), (0, FLOOR_Y - 2, 60)),
    ]
    pool = desc.get("pool")
    if pool:
        px, pz, w, d = pool
        objects.append(group("Pool", [deco("Surface", (0, 0, 0), "plane", (w, d), m["Pool"], shadows=False),
                                      deco("Rim", (0, -0.12, 0), "box", (w + 1, 0.2, d + 1), m["PoolRim"])], (px, FLOOR_Y + 0.1, pz)))
        objects.append(obj("Pool Reset", (px, FLOOR_Y + 0.6, pz), None, None, [
            {"BoxCollider": {"size": [w, 1.2, d], "trigger": True}}, {"TriggerReset": {"particleWater": True, "playWaterSound": True}}]))
    objects += [
        obj("Fall Reset", (0, -70, 60), None, None, [{"BoxCollider": {"size": [400, 20, 500], "trigger": True}}, {"TriggerReset": {}}]),
        {"template": "Levels/Bounds", "position": Flow([0, 0, 60])},
        props(desc["props"], [m[p] for p in desc["propColours"]], Flow(desc["propSounds"]), desc["seed"],
              desc.get("propGroups", PROP_GROUPS)),
        pickups("VehicleYellow", "VehicleOrange", "#FFE27A"),
        effects(desc["splash"], desc["dust"]),
    ]
    if raised:
        # The target stands on a stage above the floor: the throw must carry further and higher to break it.
        # The podium of the cutscene stands on the stage too, left of the target and in front of it.
        objects.append(group("Stage", [solid("Deck", (0, 4.5, 0), (26, 9, 12), m["Stage"]),
                                       deco("Edge", (0, 9.05, -6.02), "box", (26, 0.3, 0.06), m["StageTrim"], shadows=False),
                                       solid("Stairs", (14, 2.2, 0), (2, 4.4, 8), m["StageTrim"])], (0, FLOOR_Y, 64)))
        objects.append(target((0, -5.8, 64), (1.8, 2.4, 1), m["TargetA"], m["TargetB"]))
        objects.append(cutscene((-8.6, -10.6, 54.1), (14, -18, 0), (-10, -13, 59.5), m["StageTrim"], "VehicleYellow"))
    else:
        # Taller than the quarry's: the games that throw at full power on their first level carry the rider higher,
        # and at the top of the upgrades he would fly over a target of the quarry's height.
        objects.append(target((0, -9.4, 70), (2.2, 4.2, 1), m["TargetA"], m["TargetB"]))
        objects.append(cutscene((6.9, -19.6, 56.6), (12, 20, 0), (9, -22, 62), m["StageTrim"], "VehicleYellow"))
    objects.append(group("Scenery", desc["scenery"](m)))
    doc = {"name": "World", "components": [flowed({"SceneLook": {"skyTop": look[0], "skyHorizon": look[1], "skyBottom": look[2],
                                                                 "fogColor": look[3], "fogStart": look[4], "fogEnd": look[5],
                                                                 "ambientLight": look[6]}})],
           "children": objects}
    write(game, f"Levels/{desc['name']}.yaml", comment, doc)


def evening(game, base, name, desc, comment):
    """The third slot: the first level again at another hour, asking for more upgrades."""
    look = desc["sky"]
    overrides = {
        "Launch Upgrades/LevelUpgrades.minUpgradeLvl": 10,
        "Launch Upgrades/LevelUpgrades.maxUpgradeLvl": 18,
        "Launch Upgrades/LevelUpgrades.startVelocityMin": Flow([0, 5, 10]),
        "SceneLook.skyTop": look[0], "SceneLook.skyHorizon": look[1], "SceneLook.skyBottom": look[2],
        "SceneLook.fogColor": look[3], "SceneLook.ambientLight": look[6],
    }
    overrides.update(desc.get("overrides", {}))
    write(game, f"Levels/{name}.yaml", comment, {"extends": f"Levels/{base}", "name": "World", "overrides": overrides})


# ---------------------------------------------------------------------------------------------------------------------
# The games.

TALVESSA_UPGRADES_1 = {"minUpgradeLvl": 0, "maxUpgradeLvl": 3.5, "startVelocityMin": [0, 6, 13], "startVelocityMax": [0, 10, 28]}
TALVESSA_UPGRADES_2 = {"minUpgradeLvl": 4, "maxUpgradeLvl": 12, "startVelocityMin": [0, 5, 11], "startVelocityMax": [0, 10, 28]}
# The clinic throws its patient whatever the launch meter says, so its raised level tops out a little lower than the
# meter's usual stop would throw in the other games.
PEMVARO_UPGRADES_2 = dict(TALVESSA_UPGRADES_2, startVelocityMax=[0, 9.5, 25])
WOOD = ["woodBreak1", "woodBreak2"]


def rows(kit, xs, zs, *args, **kw):
    """The same kit down both sides of the ground, one a place."""
    out = []
    for i, z in enumerate(zs):
        for x in xs:
            side = "L" if x < 0 else "R"
            out.append(kit(f"{kit.__name__.replace('_', ' ').title()} {side}{i + 1}", x, z, *args, **kw))
    return out


def mirobel_backlot(m):
    out = []
    for i, (z, w, h) in enumerate(((0, 24, 16), (30, 30, 20), (66, 26, 18), (100, 30, 14))):
        out.append(backdrop(f"Flat L{i + 1}", -29, z, w, h, m["Flat"] if i % 2 else m["FlatSky"], m["Frame"], m["FlatBand"]))
        out.append(backdrop(f"Flat R{i + 1}", 29, z + 12, w, h, m["FlatSky"] if i % 2 else m["Flat"], m["Frame"], m["FlatBand"]))
    out += rows(spot_stand, (-18, 18), (6, 28, 50, 80), 5, m["Frame"], m["Lamp"])
    out.append(film_camera("Camera A", -13, 20, m["CameraBody"], m["Frame"], 50))
    out.append(film_camera("Camera B", 14, 58, m["CameraBody"], m["Frame"], -140))
    out.append(group("Director's Chair", [deco("Seat", (0, 1, 0), "box", (0.8, 0.1, 0.7), m["Canvas"]), deco("Back", (0, 1.5, -0.35), "box", (0.8, 0.6, 0.06), m["Canvas"]),
                                          deco("Legs", (0, 0.5, 0), "box", (0.7, 1, 0.6), m["Frame"])], (-9, FLOOR_Y, 30), (0, 40, 0)))
    return out


def mirobel_western(m):
    out = []
    for i, z in enumerate((4, 16, 28, 40, 52, 64, 76)):
        out.append(facade(f"Front L{i + 1}", -22, z, 10, 7 + (i * 3) % 5, m["Plank"] if i % 2 else m["PlankDark"], m["Trim"], m["Sign"] if i % 3 == 0 else None))
        out.append(facade(f"Front R{i + 1}", 22, z + 6, 10, 6 + (i * 2) % 5, m["PlankDark"] if i % 2 else m["Plank"], m["Trim"], m["Sign"] if i % 3 == 1 else None))
    out += [cactus(f"Cactus {i + 1}", x, z, h, m["Cactus"]) for i, (x, z, h) in enumerate(((-12, 12, 3), (11, 24, 4), (-9, 50, 2.6), (13, 84, 3.4)))]
    out += rows(spot_stand, (-16, 16), (20, 60), 6, m["Frame"], m["Lamp"])
    out.append(film_camera("Camera A", 10, 36, m["CameraBody"], m["Frame"], -60))
    out.append(obj("Water Tower", (-14, FLOOR_Y, 90), None, None, None, [deco("Tank", (0, 9, 0), "cylinder", (5, 4), m["PlankDark"]),
                                                                      deco("Legs", (0, 3.5, 0), "box", (3, 7, 3), m["Trim"])]))
    return out


def zephon_park(m):
    out = []
    out += [ramp(f"Ramp {i + 1}", x, z, 8, h, 5, m["Ramp"], m["Coping"], rot) for i, (x, z, h, rot) in
            enumerate(((-16, 10, 2.5, 90), (16, 24, 3, -90), (-15, 44, 2, 90), (15, 60, 2.5, -90), (-10, 82, 3, 180)))]
    for i, z in enumerate((0, 32, 64, 96)):
        out.append(group(f"Mural L{i + 1}", [deco("Wall", (0, 3, 0), "box", (0.5, 6, 26), m["Concrete"]),
                                             deco("Paint 1", (0.27, 3.4, -5), "box", (0.04, 3, 8), m["Paint1"], shadows=False),
                                             deco("Paint 2", (0.27, 2.2, 6), "box", (0.04, 2.4, 9), m["Paint2"], shadows=False)], (-28, FLOOR_Y, z)))
        out.append(group(f"Mural R{i + 1}", [deco("Wall", (0, 3, 0), "box", (0.5, 6, 26), m["Concrete"]),
                                             deco("Paint 1", (-0.27, 2.8, 4), "box", (0.04, 3.4, 10), m["Paint3"], shadows=False),
                                             deco("Paint 2", (-0.27, 3.6, -7), "box", (0.04, 2, 7), m["Paint1"], shadows=False)], (28, FLOOR_Y, z + 16)))
    out += rows(floodlight, (-24, 24), (14, 54, 94), 12, m["Coping"], m["Lamp"])
    return out


def zephon_beach(m):
    out = [palm(f"Palm {i + 1}", x, z, h, m["Trunk"], m["Frond"], lean) for i, (x, z, h, lean) in
           enumerate(((-18, 6, 9, 10), (-22, 22, 11, -6), (19, 14, 10, -8), (23, 36, 8, 12), (-17, 48, 10, 6), (18, 62, 11, -10), (-21, 80, 9, 8), (20, 94, 10, 6)))]
    for i, (x, z, c) in enumerate(((-10, 14, "Umbrella1"), (11, 30, "Umbrella2"), (-12, 56, "Umbrella2"), (9, 76, "Umbrella1"))):
        out.append(group(f"Umbrella {i + 1}", [deco("Pole", (0, 1.3, 0), "cylinder", (0.1, 2.6), m["Coping"]),
                                               deco("Shade", (0, 2.6, 0), "sphere", 3, m[c], scale=(1, 0.3, 1)),
                                               deco("Towel", (1.2, 0.03, 0.5), "box", (1, 0.04, 2), m[c], shadows=False)], (x, FLOOR_Y, z)))
    out.append(group("Lifeguard Hut", [deco("Hut", (0, 4.4, 0), "box", (3, 2.4, 3), m["Umbrella1"]), deco("Stilts", (0, 1.6, 0), "box", (2.4, 3.2, 2.4), m["Trunk"]),
                                       deco("Roof", (0, 5.8, 0), "box", (3.6, 0.3, 3.6), m["Coping"])], (14, FLOOR_Y, 46)))
    return out


def durnalt_base(m):
    out = [hangar(f"Hangar {s}{i + 1}", x, z, 18, m["Shell"], m["Door"], m["Stripe"]) for i, z in enumerate((8, 40, 76)) for s, x in (("L", -24), ("R", 24))]
    out += [radar("Radar 1", -14, 60, m["Steel"], m["Dish"]), radar("Radar 2", 15, 24, m["Steel"], m["Dish"])]
    for i, (x, z) in enumerate(((-12, 18), (12, 50), (-11, 88))):
        out.append(group(f"Sandbags {i + 1}", [deco(f"Bag {k + 1}", (-1.5 + k % 4, 0.3 + (k // 4) * 0.5, 0), "capsule", (0.5, 0.9), m["Sandbag"], rot=(0, 0, 90))
                                               for k in range(8)], (x, FLOOR_Y, z)))
    out += rows(floodlight, (-17, 17), (30, 70), 10, m["Steel"], m["Lamp"])
    return out


def durnalt_canyon(m):
    out = []
    for i, z in enumerate((0, 24, 48, 72, 96)):
        out.append(deco(f"Mesa L{i + 1}", (-26, FLOOR_Y + 6 + (i % 2) * 3, z), "box", (10, 12 + (i % 2) * 6, 20), m["Rock"], rot=(0, 8 * (i % 3), 0)))
        out.append(deco(f"Mesa R{i + 1}", (26, FLOOR_Y + 7 + ((i + 1) % 2) * 3, z + 10), "box", (10, 14 + ((i + 1) % 2) * 6, 20), m["Rock"], rot=(0, -6 * (i % 3), 0)))
    out += [container(f"Container {i + 1}", x, z, rot, m[p], m["Steel"], hi) for i, (x, z, rot, p, hi) in
            enumerate(((-14, 12, 10, "Door", 0), (-14, 12, 14, "Shell", 1), (13, 36, -8, "Shell", 0), (-19, 66, 80, "Door", 0), (14, 84, 4, "Door", 0)))]
    out.append(radar("Radar 1", 12, 60, m["Steel"], m["Dish"]))
    out.append(group("Tent", [deco("Canvas", (0, 1.4, 0), "box", (4, 2.8, 5), m["Sandbag"]), deco("Ridge", (0, 3, 0), "wedge", (4, 0.6, 5), m["Shell"])], (-10, FLOOR_Y, 34)))
    return out


def olvenna_stadium(m):
    out = [stand("Stand L", -26, 60, 150, m["Concrete"], m["Seat"], [m["Fan1"], m["Fan2"], m["Fan3"], m["Fan4"]], seed=28),
           stand("Stand R", 26, 60, 150, m["Concrete"], m["Seat"], [m["Fan2"], m["Fan3"], m["Fan1"], m["Fan4"]], seed=29)]
    out += rows(floodlight, (-32, 32), (0, 60, 120), 26, m["Steel"], m["Lamp"])
    out += [deco(f"Line {i + 1}", (0, FLOOR_Y + 0.01, z), "box", (40, 0.02, 0.3), m["Line"], shadows=False) for i, z in enumerate((10, 40, 70, 100))]
    out.append(deco("Centre Circle", (0, FLOOR_Y + 0.01, 40), "cylinder", (16, 0.02), m["Line"], shadows=False))
    out.append(deco("Centre Spot", (0, FLOOR_Y + 0.02, 40), "cylinder", (15.4, 0.02), m["Ground"], shadows=False))
    out.append(group("Goal", [deco("Post L", (-3.6, 1.2, 0), "box", (0.15, 2.4, 0.15), m["Line"]), deco("Post R", (3.6, 1.2, 0), "box", (0.15, 2.4, 0.15), m["Line"]),
                              deco("Bar", (0, 2.4, 0), "box", (7.35, 0.15, 0.15), m["Line"])], (0, FLOOR_Y, 96)))
    return out


def olvenna_fair(m):
    out = [tent(f"Tent {i + 1}", x, z, d, m["Canvas"], m[s], m["Steel"]) for i, (x, z, d, s) in
           enumerate(((-18, 8, 7, "Stripe1"), (19, 22, 6, "Stripe2"), (-20, 40, 8, "Stripe2"), (19, 50, 7, "Stripe1"), (-17, 84, 6, "Stripe1")))]
    out.append(wheel("Big Wheel", 24, 88, 22, m["Steel"], [m["Stripe1"], m["Stripe2"], m["Lamp"]]))
    for i, z in enumerate((4, 30, 56, 82)):
        out.append(group(f"Bunting {i + 1}", [deco(f"Flag {k + 1}", (-20 + k * 2.5, 7 - abs(k - 8) * 0.12, 0), "box", (0.8, 0.9, 0.04), m["Stripe1"] if k % 2 else m["Stripe2"], rot=(0, 0, 45), shadows=False)
                                              for k in range(17)], (0, FLOOR_Y, z)))
    out += rows(street_lamp, (-12, 12), (16, 46, 76), m["Steel"], m["Lamp"])
    return out


def hestrel_lake(m):
    out = rows(pine, (-24, 24), (0, 14, 28, 42, 56, 70, 84, 98), 10, m["Trunk"], m["Fir"], m["Snow"])
    out += rows(pine, (-30, 30), (7, 35, 63, 91), 13, m["Trunk"], m["FirDark"], m["Snow"])
    out.append(ice_ridge("Bank L", -16, 100, 30, m["Snow"], m["IceLight"]))
    out += [deco(f"Crack {i + 1}", (x, FLOOR_Y + 0.01, z), "box", (0.12, 0.02, l), m["Crack"], rot=(0, a, 0), shadows=False)
            for i, (x, z, l, a) in enumerate(((-6, 20, 9, 30), (5, 34, 12, -20), (-3, 60, 10, 50), (8, 82, 14, -35), (-11, 46, 7, 10)))]
    out.append(group("Fishing Hut", [deco("Hut", (0, 1.4, 0), "box", (2.6, 2.8, 2.6), m["Hut"]), deco("Roof", (0, 3, 0), "wedge", (2.8, 0.8, 3), m["Snow"], rot=(0, 90, 0))], (13, FLOOR_Y, 24)))
    return out


def hestrel_village(m):
    out = [cabin(f"Cabin {s}{i + 1}", x, z, m["Hut"], m["Snow"], m["Window"]) for i, z in enumerate((6, 34, 62, 90)) for s, x in (("L", -20), ("R", 21))]
    out += rows(pine, (-28, 28), (20, 48, 76, 104), 12, m["Trunk"], m["FirDark"], m["Snow"])
    out += [group(f"Snowman {i + 1}", [deco("Base", (0, 0.7, 0), "sphere", 1.4, m["Snow"]), deco("Middle", (0, 1.7, 0), "sphere", 1, m["Snow"]),
                                       deco("Head", (0, 2.45, 0), "sphere", 0.65, m["Snow"]), deco("Nose", (0, 2.45, -0.35), "cylinder", (0.1, 0.3), m["Carrot"], rot=(90, 0, 0))], (x, FLOOR_Y, z))
            for i, (x, z) in enumerate(((-11, 18), (12, 44), (-10, 74)))]
    out += rows(street_lamp, (-13, 13), (12, 52, 92), m["Trunk"], m["Window"])
    return out


def bralvin_docks(m):
    out = []
    for i, z in enumerate((0, 14, 28, 42, 56, 70, 84, 98)):
        out.append(container(f"Container L{i + 1}", -23, z, 0, m["Box" + str(1 + i % 3)], m["Rib"], 0))
        if i % 2 == 0:
            out.append(container(f"Container L{i + 1} Top", -23, z, 3, m["Box" + str(1 + (i + 1) % 3)], m["Rib"], 1))
        out.append(container(f"Container R{i + 1}", 23, z + 7, 0, m["Box" + str(1 + (i + 2) % 3)], m["Rib"], 0))
    out += [crane("Crane L", -15, 30, 20, m["Crane"], m["Steel"]), crane("Crane R", 16, 76, 18, m["Crane"], m["Steel"])]
    out += rows(bollard, (-11, 11), (8, 24, 40, 56, 72, 88), m["Steel"])
    return out


def bralvin_rig(m):
    out = [rig_tower(f"Rig {s}{i + 1}", x, z, h, m["Steel"], m["Flare"]) for i, (z, h) in enumerate(((10, 16), (48, 24), (86, 20))) for s, x in (("L", -22), ("R", 22))]
    for i, z in enumerate((20, 60, 100)):
        out.append(deco(f"Pipe L{i + 1}", (-14, FLOOR_Y + 0.6, z), "cylinder", (1.2, 24), m["Crane"], rot=(90, 0, 0)))
        out.append(deco(f"Pipe R{i + 1}", (16.5, FLOOR_Y + 0.6, z + 10), "cylinder", (1.2, 24), m["Box2"], rot=(90, 0, 0)))
    out += [deco(f"Tank {i + 1}", (x, FLOOR_Y + 4, z), "cylinder", (7, 8), m["Box1"]) for i, (x, z) in enumerate(((-28, 30), (28, 66)))]
    out += rows(floodlight, (-18, 18), (30, 70), 14, m["Steel"], m["Flare"])
    return out


def gravold_city(m):
    out = []
    for i, z in enumerate((0, 16, 32, 48, 64, 80, 96, 112)):
        out.append(building(f"Tower L{i + 1}", -27, z, 10, 12, 18 + (i * 7) % 16, m["Block"] if i % 2 else m["BlockDark"], m["Window"], m["WindowLit"], seed=i))
        out.append(building(f"Tower R{i + 1}", 27, z + 8, 10, 12, 16 + (i * 5) % 18, m["BlockDark"] if i % 2 else m["Block"], m["Window"], m["WindowLit"], seed=50 + i))
    out += [sign_tower("Sign L", -18, 40, 8, m["BlockDark"], m["Neon1"], m["Neon2"]), sign_tower("Sign R", 19, 84, 10, m["BlockDark"], m["Neon2"], m["Neon1"])]
    out += rows(street_lamp, (-13, 13), (6, 30, 54, 78, 102), m["BlockDark"], m["Lamp"])
    out += [deco(f"Lane {i + 1}", (0, FLOOR_Y + 0.01, 6 + i * 10), "box", (0.3, 0.02, 4), m["Lamp"], shadows=False) for i in range(10)]
    return out


def gravold_site(m):
    out = [scaffold(f"Scaffold {s}{i + 1}", x, z, 12 + (i % 2) * 5, 8, m["Pipe"], m["Board"]) for i, z in enumerate((6, 40, 74)) for s, x in (("L", -22), ("R", 22))]
    out += [crane("Crane L", -14, 56, 26, m["Crane"], m["BlockDark"]), crane("Crane R", 15, 20, 22, m["Crane"], m["BlockDark"])]
    out += [building(f"Shell {i + 1}", x, z, 12, 14, h, m["Block"], m["Window"], None, seed=90 + i) for i, (x, z, h) in enumerate(((-28, 100, 22), (28, 110, 26)))]
    out += [deco(f"Gravel {i + 1}", (x, FLOOR_Y + 0.8, z), "sphere", 3, m["Board"], scale=(1.6, 0.5, 1.2)) for i, (x, z) in enumerate(((-10, 28), (11, 62), (-8, 90)))]
    out += rows(street_lamp, (-12, 12), (12, 48, 84), m["Pipe"], m["Lamp"])
    return out


def pemvaro_grounds(m):
    out = []
    for i, z in enumerate((0, 22, 44, 66, 88, 110)):
        out.append(building(f"Ward L{i + 1}", -27, z, 10, 16, 14 + (i * 5) % 9, m["Block"] if i % 2 else m["BlockDark"], m["Window"], m["WindowLit"], seed=120 + i))
        out.append(building(f"Ward R{i + 1}", 27, z + 10, 10, 16, 12 + (i * 7) % 10, m["BlockDark"] if i % 2 else m["Block"], m["Window"], m["WindowLit"], seed=140 + i))
    for i, (x, z) in enumerate(((-19, 14), (18, 40), (-18, 72), (19, 98))):
        out.append(group(f"Red Cross {i + 1}", [deco("Bar", (0, 0, 0), "box", (0.4, 3, 0.4), m["Cross"]), deco("Beam", (0, 0, 0), "box", (0.4, 1, 3), m["Cross"])],
                         (x, FLOOR_Y + 6, z)))
    out += rows(street_lamp, (-12, 12), (8, 36, 64, 92), m["BlockDark"], m["Lamp"])
    out += [deco(f"Path {i + 1}", (0, FLOOR_Y + 0.01, 6 + i * 10), "box", (0.3, 0.02, 4), m["Lamp"], shadows=False) for i in range(10)]
    return out


def pemvaro_garden(m):
    out = [pine(f"Tree {s}{i + 1}", x, z, 6 + (i % 3) * 2, m["Trunk"], m["Leaves"]) for i, z in enumerate((4, 26, 48, 70, 92)) for s, x in (("L", -17), ("R", 18))]
    out += [building(f"Wing {i + 1}", x, z, 12, 20, h, m["Block"], m["Window"], m["WindowLit"], seed=160 + i) for i, (x, z, h) in enumerate(((-30, 30, 16), (30, 60, 18), (-30, 96, 14)))]
    out += rows(street_lamp, (-11, 11), (14, 50, 86), m["BlockDark"], m["Lamp"])
    return out


# Each game: its number, its title and texts, its level colours, its levels, its launchers, its riders and its camera.
GAMES = {
    "Mirobel": {
        "ownRider": ("StuntDouble", "double", "stunt double", "#1E1E24", "#3A3A44", "#FFD86B", [1, 1, 1]),
        "rider": "stunt double", "ground": "the backlot",
        "what": "film scenes",
        "title": ("MIROBEL", "#FFD86B", "#2A1204EE", "#1B1B22E6"),
        "tagline": ("Lights, camera, throw!", "¡Luces, cámara, lanzamiento!", "Свет, камера, бросок!", "أضواء، كاميرا، ارمِ!", "灯光、摄影、扔！"),
        "colours": {
            "Tower": ("#6B6F78", "The grey scaffold tower of the studio."), "TowerTrim": ("#2E3038", "Its black steel."),
            "TowerLight": ("#FFF3C2", "A lit window.", "#FFE9A0"), "Flag": ("#D63A3A", "The studio's red flag."),
            "Ground": ("#8A8478", "The concrete floor of the backlot."), "Wall": ("#3A3A44", "The sound stage walls."),
            "Flat": ("#B9825A", "A painted flat of a canyon."), "FlatSky": ("#7FB2E0", "A painted sky."), "FlatBand": ("#E8D2A8", "The horizon painted on a flat."),
            "Frame": ("#26262C", "Stands, braces and rigs."), "Lamp": ("#FFF6D8", "A lit studio lamp.", "#FFF0C0"),
            "CameraBody": ("#4A4D57", "The film camera."), "Canvas": ("#B8302C", "The director's chair."),
            "Plank": ("#B07A4A", "Boards of the western street."), "PlankDark": ("#7E5232", "Weathered boards."),
            "Trim": ("#4E3420", "Porches and posts."), "Sign": ("#E8C26A", "Painted shop signs."), "Cactus": ("#5E8C4A", "Prop cactus."),
            "Sand": ("#D8B57E", "The western set's sand."),
            "Pool": ("#3E7FB8", "The water tank of the stunt scenes."), "PoolRim": ("#2E3038", "Its black rim."),
            "Stage": ("#2E3038", "The stage's deck."), "StageTrim": ("#FFD86B", "Its taped edge."),
            "TargetA": ("#F2F2F2", "The target's white."), "TargetB": ("#1E1E22", "The clapperboard black of the target."),
            "DeviceA": ("#1E1E22", "The giant clapperboard."), "DeviceB": ("#F2F2F2", "Its white stripes."), "DeviceC": ("#5A5D66", "The rail it runs on."),
            "Crate": ("#B98A52", "Prop crates."), "CrateDark": ("#8C6238", "Darker prop crates."),
        },
        "levels": [
            {"name": "Backlot", "layout": "tower", "device": "clapper", "tower": "truss", "seed": 21,
             "sky": ("#5C8FD6", "#F4E9D4", "#B7A58A", "#E6DCC8", 80, 360, "#706C66"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "crate", "propColours": ["Crate", "CrateDark"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             # The last stack stands right of the line of flight: the landing view looked through it at the rider.
             "propGroups": PROP_GROUPS[:3] + [((7, 47), 2, 2)],
             "splash": "#DDEFFF", "dust": "#D6CCBA", "scenery": mirobel_backlot,
             "comment": "Mirobel's first scene, the backlot of a film studio: the stunt double is thrown off the scaffold tower by\n"
                        "a giant clapperboard, flies past the painted flats and the studio lamps, crashes through the prop crates and\n"
                        "wins the scene when he breaks the black-and-white target at the far end. The water tank ends a take."},
            {"name": "WesternSet", "layout": "raised", "device": "clapper", "tower": "bands", "seed": 22,
             "sky": ("#3E7CD0", "#FFE0A8", "#E0A868", "#F3D2A0", 70, 340, "#7A6450"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "bale", "propColours": ["Sand", "Plank"], "propSounds": WOOD,
             "floor": lambda m: [deco("Street", (0, 2.01, 40), "box", (14, 0.02, 120), m["Sand"], shadows=False)],
             "splash": "#DDEFFF", "dust": "#E8C896", "scenery": mirobel_western,
             "comment": "Mirobel's second scene, the western street of the backlot at high noon: false fronts, cacti and hay bales,\n"
                        "and the target on the stage at the end of the street, higher than the first."},
        ],
        "third": ("BacklotNight", "Backlot", {"sky": ("#0E1430", "#3A4A7A", "#1A1C28", "#2A3050", 0, 0, "#50546A")},
                  "Mirobel's third scene: the backlot again for a night shoot, under a dark blue sky."),
        "launchers": [("CameraDolly", "MIROBEL_DOLLY", ("Camera dolly", "Dolly de cámara", "Операторская тележка", "عربة الكاميرا", "摄影推车"), "VehicleRed"),
                      ("CameraDollyGold", "MIROBEL_DOLLY_GOLD", ("Gold dolly", "Dolly dorado", "Золотая тележка", "العربة الذهبية", "金色推车"), "VehicleYellow")],
        "launcherKind": ("dolly", "VehicleWhite"),
        "launcherComment": "Mirobel's launcher: a camera dolly parked on top of the scaffold tower, with the stunt double standing on\nits plate. At the tap the giant clapperboard snaps shut behind him and throws him off the tower.",
        "camera": {"yaw": -45, "pitch": -35, "side": "from the left and a little ahead"},
    },
    "Zephon": {
        "ownRider": ("Vlogger", "vlogger", "vlogger", "#E0338C", "#34D1C9", "#FFFFFF", [0.97, 1.02, 0.97]),
        "rider": "rider", "ground": "the skatepark",
        "what": "videos",
        "title": ("ZEPHON", "#FFFFFF", "#6A0F5AEE", "#E0338CE6"),
        "tagline": ("Throw it, film it, post it!", "¡Lánzalo, grábalo, súbelo!", "Брось, сними, выложи!", "ارمِ، صوّر، انشر!", "扔出去，拍下来，发出去！"),
        "colours": {
            "Tower": ("#C9C3BA", "The concrete of the skatepark's drop-in tower."), "TowerTrim": ("#E0338C", "Its pink railings."),
            "TowerLight": ("#FFFFFF", "White paint."), "Flag": ("#34D1C9", "The park's teal flag."),
            "Ground": ("#B5B0A8", "The park's smooth concrete."), "Wall": ("#8E8A84", "The park's outer walls."),
            "Concrete": ("#A7A29A", "Mural walls."), "Paint1": ("#E0338C", "Pink spray paint."), "Paint2": ("#34D1C9", "Teal spray paint."), "Paint3": ("#FFC93D", "Yellow spray paint."),
            "Ramp": ("#D9C8A6", "Plywood ramps."), "Coping": ("#5E6068", "Steel coping and poles."), "Lamp": ("#FFF6D8", "Lit lamps.", "#FFF0C0"),
            "Sand": ("#F1DDA8", "Beach sand."), "Trunk": ("#8A6A48", "Palm trunks."), "Frond": ("#4FA34A", "Palm fronds."),
            "Umbrella1": ("#FF6F59", "A coral parasol."), "Umbrella2": ("#3FB8E0", "A sky-blue parasol."),
            "Sea": ("#2F9BD0", "The sea."), "Pool": ("#3FB7E8", "The pool of the park."), "PoolRim": ("#E8E4DC", "Its white tiles."),
            "Stage": ("#5E6068", "The deck of the half-pipe."), "StageTrim": ("#34D1C9", "Its teal edge."),
            "TargetA": ("#FFFFFF", "The target's white."), "TargetB": ("#E0338C", "The target's pink."),
            "DeviceA": ("#34D1C9", "The giant sneaker."), "DeviceB": ("#FFFFFF", "Its sole."), "DeviceC": ("#5E6068", "The rail it runs on."),
            "Box1": ("#C9A46A", "Cardboard boxes."), "Box2": ("#A98150", "Darker cardboard."),
            "Cone": ("#FF7A2E", "Traffic cones."),
        },
        "levels": [
            {"name": "Skatepark", "layout": "tower", "device": "boot", "tower": "bands", "seed": 23,
             "sky": ("#3FA0F0", "#DDF2FF", "#B2C8D8", "#D8EAF4", 90, 380, "#6E747C"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "box", "propColours": ["Box1", "Box2"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#DDF6FF", "dust": "#D0CCC4", "scenery": zephon_park,
             "comment": "Zephon's first video, the skatepark: the rider is kicked off the drop-in tower by a giant sneaker, flies\n"
                        "over the ramps and the painted walls, ploughs through the stacked boxes and makes the video when he breaks\n"
                        "the pink target. The pool ends a take."},
            {"name": "Beach", "layout": "raised", "device": "boot", "tower": "truss", "seed": 24,
             "sky": ("#2E8BE8", "#FFF1C8", "#F1DDA8", "#FBEACB", 80, 380, "#7A7260"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "cone", "propColours": ["Cone", "Umbrella1"], "propSounds": WOOD,
             "floor": lambda m: [deco("Shore", (-26, 2.02, 40), "box", (10, 0.02, 190), m["Sea"], shadows=False)],
             "splash": "#DDF6FF", "dust": "#F1DDA8", "scenery": zephon_beach,
             "comment": "Zephon's second video, the beach: palms, parasols and a lifeguard hut, with the target on the deck of\n"
                        "a half-pipe at the end of the sand."},
        ],
        "third": ("SkateparkSunset", "Skatepark", {"sky": ("#5A3C8E", "#FF9E6A", "#C7846A", "#F2A884", 0, 0, "#6E5A66")},
                  "Zephon's third video: the skatepark again at sunset."),
        "launchers": [("DropDeck", "ZEPHON_DECK", ("Drop-in deck", "Tabla de salida", "Стартовая доска", "لوح الانطلاق", "起跳板"), "VehiclePurple"),
                      ("DropDeckTeal", "ZEPHON_DECK_TEAL", ("Teal deck", "Tabla turquesa", "Бирюзовая доска", "اللوح الفيروزي", "青色滑板"), "VehicleGreen")],
        "launcherKind": ("deck", "VehicleWhite"),
        "launcherComment": "Zephon's launcher: a giant skateboard deck on top of the drop-in tower, with the rider standing on it. At\nthe tap the giant sneaker kicks him off the tower, for the video.",
        "camera": {"yaw": 50, "pitch": -32, "side": "from the right and a little ahead"},
    },
    "Durnalt": {
        "ownRider": ("Agent", "agent", "agent", "#1E1E22", "#34343A", "#1E1E22", [1.02, 1.03, 1.02]),
        "rider": "agent", "ground": "the outpost",
        "what": "missions",
        "title": ("DURNALT", "#D8E86A", "#1A2410EE", "#3A4A2AE6"),
        "tagline": ("Mission: throw the agent!", "Misión: ¡lanza al agente!", "Задание: забрось агента!", "المهمة: ارمِ العميل!", "任务：扔出特工！"),
        "colours": {
            "Tower": ("#6E7458", "The olive concrete of the watchtower."), "TowerTrim": ("#3A3E2E", "Its dark steel."),
            "TowerLight": ("#FFE9A0", "Lit slits.", "#FFD870"), "Flag": ("#C83A2A", "The base's red flag."),
            "Ground": ("#8C8466", "The packed earth of the base."), "Wall": ("#6A6450", "The base's earth walls."),
            "Shell": ("#7C8264", "Hangar shells."), "Door": ("#4E5440", "Hangar doors and containers."), "Stripe": ("#E0C040", "Warning stripes."),
            "Steel": ("#4A4E52", "Masts and frames."), "Dish": ("#D8DAD4", "Radar dishes."), "Lamp": ("#FFF6D8", "Floodlights.", "#FFF0C0"),
            "Sandbag": ("#B8A47A", "Sandbags and tents."), "Rock": ("#B06A44", "The red canyon rock."), "Dirt": ("#C08A5A", "The canyon's dirt."),
            "Pool": ("#4A6A58", "A muddy water pit."), "PoolRim": ("#5A5440", "Its edge."),
            "Stage": ("#4E5440", "The helipad's deck."), "StageTrim": ("#E0C040", "Its marks."),
            "TargetA": ("#E8E4D0", "The target's white."), "TargetB": ("#4E6A34", "The target's olive."),
            "DeviceA": ("#5A6046", "The battering ram."), "DeviceB": ("#E0C040", "Its yellow band."), "DeviceC": ("#3A3E2E", "Its rail and face."),
            "Ammo": ("#6E7A4A", "Ammunition crates."), "AmmoDark": ("#56603A", "Darker crates."), "Drum": ("#8A3A2A", "Fuel drums."),
        },
        "levels": [
            {"name": "Outpost", "layout": "tower", "device": "ram", "tower": "windows", "seed": 25,
             "sky": ("#6FA0C8", "#E8E2C8", "#A89A78", "#D8D2B8", 80, 360, "#6C6A5C"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "crate", "propColours": ["Ammo", "AmmoDark"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#C8D8C8", "dust": "#C8BC98", "scenery": durnalt_base,
             "comment": "Durnalt's first mission, the outpost: the agent is rammed off the watchtower, flies over the hangars and\n"
                        "the sandbags, smashes through the ammunition crates and completes the mission when he breaks the olive\n"
                        "target. The water pit ends an attempt."},
            {"name": "Canyon", "layout": "raised", "device": "ram", "tower": "bands", "seed": 26,
             "sky": ("#4A88D8", "#FFD8A8", "#C87A4A", "#E8B890", 70, 340, "#7A5E4C"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "drum", "propColours": ["Drum", "AmmoDark"], "propSounds": WOOD,
             "floor": lambda m: [deco("Track", (0, 2.01, 40), "box", (8, 0.02, 150), m["Dirt"], shadows=False)],
             "splash": "#C8D8C8", "dust": "#D8A070", "scenery": durnalt_canyon,
             "comment": "Durnalt's second mission, the canyon camp: red mesas, containers and a radar, with the target on the\n"
                        "helipad at the end of the track."},
        ],
        "third": ("OutpostNight", "Outpost", {"sky": ("#0A1420", "#2A4A3A", "#182018", "#203028", 0, 0, "#4A5A4A")},
                  "Durnalt's third mission: the outpost again, at night, under a green-black sky."),
        "launchers": [("Catapult", "DURNALT_CATAPULT", ("Field catapult", "Catapulta de campo", "Полевая катапульта", "المنجنيق الميداني", "野战弹射器"), "VehicleGreen"),
                      ("CatapultSand", "DURNALT_CATAPULT_SAND", ("Desert catapult", "Catapulta del desierto", "Пустынная катапульта", "منجنيق الصحراء", "沙漠弹射器"), "VehicleOrange")],
        "launcherKind": ("pallet", "VehicleYellow"),
        "launcherComment": "Durnalt's launcher: a field catapult's pallet on top of the watchtower, with the agent standing on it. At\nthe tap the battering ram drives in behind him and throws him off the tower.",
        "camera": {"yaw": 40, "pitch": -38, "side": "from the right and a little ahead"},
    },
    "Olvenna": {
        "ownRider": ("Striker", "striker", "striker", "#E03A3A", "#F4F4F0", "#FFD23D", [0.96, 1.04, 0.96]),
        "rider": "rider", "ground": "the pitch",
        "what": "videos",
        "title": ("OLVENNA", "#FFFFFF", "#0A3A14EE", "#1E8A3AE6"),
        "tagline": ("Kick him into the net!", "¡Chútalo a la red!", "Забей его в сетку!", "اركله إلى الشبكة!", "把他踢进网！"),
        "bones": True,
        "colours": {
            "Tower": ("#D8D8D0", "The white tower of the stadium's gantry."), "TowerTrim": ("#1E8A3A", "Its green trim."),
            "TowerLight": ("#FFFFFF", "White paint."), "Flag": ("#FFD23D", "The club's yellow flag."),
            "Ground": ("#3E9A44", "The pitch."), "Wall": ("#6A6E78", "The stadium's outer walls."),
            "Concrete": ("#8A8E96", "The stands' concrete."), "Seat": ("#2A6AC8", "Blue seats."),
            "Fan1": ("#E03A3A", "Fans in red."), "Fan2": ("#FFD23D", "Fans in yellow."), "Fan3": ("#F2F2F2", "Fans in white."), "Fan4": ("#2A6AC8", "Fans in blue."),
            "Steel": ("#5A5E66", "Floodlight masts."), "Lamp": ("#FFFBE8", "Floodlights.", "#FFF6C8"), "Line": ("#F4F4F0", "The pitch's lines."),
            "Canvas": ("#F4F0E4", "Tent canvas."), "Stripe1": ("#E03A3A", "Red stripes."), "Stripe2": ("#2A6AC8", "Blue stripes."),
            "Grass": ("#5AAA4A", "The fairground's grass."),
            "Pool": ("#4AA8E0", "A water jump."), "PoolRim": ("#F4F4F0", "Its white edge."),
            "Stage": ("#F4F4F0", "The stage's deck."), "StageTrim": ("#E03A3A", "Its red edge."),
            "TargetA": ("#F4F4F0", "The target's white."), "TargetB": ("#1E8A3A", "The target's green."),
            "DeviceA": ("#F4F4F0", "The giant ball."), "DeviceB": ("#1E1E22", "Its panels."), "DeviceC": ("#5A5E66", "The rail it runs on."),
            "Speaker": ("#2A2A30", "Speaker stacks."), "SpeakerFace": ("#4A4A52", "Their grilles."),
        },
        "levels": [
            {"name": "Stadium", "layout": "tower", "device": "ball", "tower": "truss", "seed": 28,
             "sky": ("#3C78D8", "#E8F0FF", "#A8B8C8", "#D8E4F0", 90, 380, "#6E7680"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "speaker", "propColours": ["Speaker", "SpeakerFace"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#DDF6FF", "dust": "#7AB86A", "scenery": olvenna_stadium,
             "comment": "Olvenna's first video, the stadium: the rider is kicked off the gantry by a giant ball, flies over the pitch\n"
                        "between the full stands, knocks over the speaker stacks and makes the video when he breaks the green target\n"
                        "at the goal end. The water jump ends a take."},
            {"name": "Fairground", "layout": "raised", "device": "ball", "tower": "bands", "seed": 29,
             "sky": ("#4A8AE0", "#FFE8D0", "#C8B098", "#F0DCC8", 80, 360, "#786C64"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "bale", "propColours": ["Canvas", "Stripe1"], "propSounds": WOOD,
             "splash": "#DDF6FF", "dust": "#A8C878", "scenery": olvenna_fair,
             "comment": "Olvenna's second video, the fairground: striped tents, bunting and the big wheel, with the target on the\n"
                        "show stage at the end of the green."},
        ],
        "third": ("StadiumFloodlit", "Stadium", {"sky": ("#0C1428", "#34466E", "#1C2230", "#2A3448", 0, 0, "#5A6070")},
                  "Olvenna's third video: the stadium again for an evening match under the floodlights."),
        "launchers": [("KickPad", "OLVENNA_PAD", ("Kick pad", "Plataforma de chut", "Площадка для удара", "منصة الركل", "踢球台"), "VehicleGreen"),
                      ("KickPadBlue", "OLVENNA_PAD_BLUE", ("Blue kick pad", "Plataforma azul", "Синяя площадка", "المنصة الزرقاء", "蓝色踢球台"), "VehicleBlue")],
        "launcherKind": ("springs", "VehicleWhite"),
        "launcherComment": "Olvenna's launcher: a sprung kick pad on top of the gantry, with the rider standing on it. At the tap the\ngiant ball slams into his back and throws him off the tower, as hard as the first level's full power allows.",
        "camera": {"yaw": -40, "pitch": -36, "side": "from the left and a little ahead"},
    },
    "Hestrel": {
        "ownRider": ("Skater", "skater", "skater", "#3A7AB8", "#1E2A4A", "#E8F6FF", [1, 1, 1]),
        "rider": "rider", "ground": "the frozen lake",
        "what": "videos",
        "title": ("HESTREL", "#E8F6FF", "#0A2A4AEE", "#3A7AB8E6"),
        "tagline": ("Slide him across the ice!", "¡Deslízalo sobre el hielo!", "Прокати его по льду!", "زحلقه على الجليد!", "让他滑过冰面！"),
        "bones": True,
        "colours": {
            "Tower": ("#C8D8E4", "The ice-blue tower of the lake's ski jump."), "TowerTrim": ("#6A8AA8", "Its steel."),
            "TowerLight": ("#F8FCFF", "Snow on top."), "Flag": ("#E03A3A", "The red flag of the jump."),
            "Ground": ("#BFE0EE", "The frozen lake."), "Wall": ("#E8F0F4", "The snowbanks round the lake."),
            "Snow": ("#F4F8FA", "Snow."), "IceLight": ("#D8F0FA", "Icicles."), "Crack": ("#8AB8D0", "Cracks in the ice."),
            "Trunk": ("#5A4432", "Pine trunks."), "Fir": ("#2E6A4A", "Fir needles."), "FirDark": ("#1E4A36", "Dark fir needles."),
            "Hut": ("#8A4A2E", "Wooden huts."), "Window": ("#FFD870", "Lit windows.", "#FFC850"), "Carrot": ("#FF7A2E", "A snowman's nose."),
            "Pool": ("#1E5A80", "An ice hole."), "PoolRim": ("#E8F0F4", "Snow round it."),
            "Stage": ("#6A8AA8", "The stage's deck."), "StageTrim": ("#E03A3A", "Its red edge."),
            "TargetA": ("#F4F8FA", "The target's white."), "TargetB": ("#3A7AB8", "The target's blue."),
            "DeviceA": ("#F4F8FA", "The giant snowball."), "DeviceB": ("#D8F0FA", "Its frost."), "DeviceC": ("#6A8AA8", "The rail it runs on."),
            "Block": ("#A8DCF0", "Ice blocks."), "BlockDark": ("#88C4E0", "Darker ice blocks."),
        },
        "levels": [
            {"name": "FrozenLake", "layout": "tower", "device": "snowball", "tower": "ice", "seed": 36,
             "sky": ("#7AA8D8", "#EEF6FA", "#C8D8E0", "#E4EEF4", 60, 300, "#7C8894"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "block", "propColours": ["Block", "BlockDark"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#E8F8FF", "dust": "#F4F8FA", "scenery": hestrel_lake,
             "comment": "Hestrel's first video, the frozen lake: the rider is bowled off the ski-jump tower by a giant snowball,\n"
                        "flies over the ice between the firs, breaks through the ice blocks and makes the video when he breaks the\n"
                        "blue target. The ice hole ends a take."},
            {"name": "SnowVillage", "layout": "raised", "device": "snowball", "tower": "bands", "seed": 37,
             "sky": ("#5A88C8", "#F4E8E0", "#C8C0C8", "#E8E0E4", 60, 300, "#7A7884"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "crate", "propColours": ["Hut", "Block"], "propSounds": WOOD,
             "floor": lambda m: [deco("Path", (0, 2.01, 40), "box", (6, 0.02, 150), m["Crack"], shadows=False)],
             "splash": "#E8F8FF", "dust": "#F4F8FA", "scenery": hestrel_village,
             "comment": "Hestrel's second video, the snow village: log cabins with lit windows, snowmen and firs, with the target\n"
                        "on the stage in the village square."},
        ],
        "third": ("FrozenLakeDusk", "FrozenLake", {"sky": ("#2A2E5E", "#E8A8B8", "#8A8CA8", "#C8A8B8", 0, 0, "#6A6478")},
                  "Hestrel's third video: the frozen lake again at dusk, the sky turning pink."),
        "launchers": [("Sled", "HESTREL_SLED", ("Sled", "Trineo", "Санки", "الزلاجة", "雪橇"), "VehicleBlue"),
                      ("SledRed", "HESTREL_SLED_RED", ("Red sled", "Trineo rojo", "Красные санки", "الزلاجة الحمراء", "红色雪橇"), "VehicleRed")],
        "launcherKind": ("sled", "VehicleWhite"),
        "launcherComment": "Hestrel's launcher: a sled on top of the ski-jump tower, with the rider standing on it. At the tap the\ngiant snowball rolls into his back and throws him off the tower without a spin.",
        "camera": {"yaw": 45, "pitch": -33, "side": "from the right and a little ahead"},
    },
    "Bralvin": {
        "ownRider": ("Diver", "diver", "diver", "#FFB23D", "#1E3A5A", "#FF8A3D", [1.03, 1, 1.03]),
        "rider": "diver", "ground": "the docks",
        "what": "missions",
        "title": ("BRALVIN", "#FFB23D", "#2A1404EE", "#1E3A5AE6"),
        "tagline": ("Mission: clear the docks!", "Misión: ¡despeja el muelle!", "Задание: очистить порт!", "المهمة: أخلِ الرصيف!", "任务：清理码头！"),
        "colours": {
            "Tower": ("#4A6A8A", "The blue steel of the harbour's crane tower."), "TowerTrim": ("#FFB23D", "Its orange rails."),
            "TowerLight": ("#FFE9A0", "Lit cabin windows.", "#FFD870"), "Flag": ("#1E3A5A", "The port's navy flag."),
            "Ground": ("#6A6A66", "The quay's concrete."), "Wall": ("#4A4E54", "The quay walls."),
            "Box1": ("#C8442E", "Red containers."), "Box2": ("#2E6AB0", "Blue containers."), "Box3": ("#3A9A5A", "Green containers."),
            "Rib": ("#2A2E34", "Container ribs."), "Crane": ("#FFB23D", "Harbour cranes."), "Steel": ("#3A3E44", "Dark steel."),
            "Flare": ("#FF8A3D", "Flares and warning lamps.", "#FF6A1E"),
            "Pool": ("#2A5A7A", "The harbour water."), "PoolRim": ("#3A3E44", "The quay edge."),
            "Stage": ("#3A3E44", "The barge's deck."), "StageTrim": ("#FFB23D", "Its orange edge."),
            "TargetA": ("#F0EEE8", "The target's white."), "TargetB": ("#1E3A5A", "The target's navy."),
            "DeviceA": ("#1E1E22", "The ship's fender."), "DeviceB": ("#FFB23D", "Its hub."), "DeviceC": ("#3A3E44", "The rail and rope."),
            "Crate": ("#B98A52", "Cargo crates."), "Barrel": ("#2E6AB0", "Oil barrels."),
        },
        "levels": [
            {"name": "Docks", "layout": "tower", "device": "fender", "tower": "truss", "seed": 31,
             "sky": ("#5A8AB8", "#E0E8EC", "#98A4AC", "#CCD6DC", 70, 340, "#6A7078"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "barrel", "propColours": ["Barrel", "Box1"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#C8E0F0", "dust": "#A8A8A0", "scenery": bralvin_docks,
             "comment": "Bralvin's first mission, the docks: the diver is knocked off the crane tower by a ship's fender, flies\n"
                        "between the container stacks and the cranes, bowls over the oil barrels and completes the mission when he\n"
                        "breaks the navy target. The harbour basin ends an attempt."},
            {"name": "Refinery", "layout": "raised", "device": "fender", "tower": "windows", "seed": 32,
             "sky": ("#6A7A98", "#F0C8A0", "#8A7A70", "#C8B0A0", 60, 320, "#6A6460"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "crate", "propColours": ["Crate", "Box3"], "propSounds": WOOD,
             "splash": "#C8E0F0", "dust": "#A8A090", "scenery": bralvin_rig,
             "comment": "Bralvin's second mission, the refinery: rig towers with their flares, pipelines and tanks, with the target\n"
                        "on a barge deck at the end of the yard."},
        ],
        "third": ("DocksStorm", "Docks", {"sky": ("#2A3440", "#6A7A88", "#3A424A", "#4A5662", 0, 0, "#50585E")},
                  "Bralvin's third mission: the docks again under a storm sky."),
        "launchers": [("CargoHatch", "BRALVIN_HATCH", ("Cargo hatch", "Escotilla de carga", "Грузовой люк", "فتحة الشحن", "货舱口"), "VehicleBlue"),
                      ("CargoHatchOrange", "BRALVIN_HATCH_ORANGE", ("Orange hatch", "Escotilla naranja", "Оранжевый люк", "الفتحة البرتقالية", "橙色舱口"), "VehicleOrange")],
        "launcherKind": ("hatch", "VehicleYellow"),
        "launcherComment": "Bralvin's launcher: a cargo hatch on top of the crane tower, with the diver standing on it. At the tap the\nship's fender swings into his back and throws him off the tower.",
        "camera": {"yaw": -50, "pitch": -37, "side": "from the left and a little ahead"},
    },
    "Gravold": {
        "ownRider": ("Runner", "runner", "runner", "#FFD23D", "#8A3AE0", "#7CF7FF", [0.96, 1.05, 0.96]),
        "rider": "rider", "ground": "the avenue",
        "what": "videos",
        "title": ("GRAVOLD", "#7CF7FF", "#2A0A4AEE", "#3A1A6AE6"),
        "tagline": ("Drop him on the city!", "¡Suéltalo sobre la ciudad!", "Сбрось его на город!", "أسقطه على المدينة!", "把他扔向城市！"),
        "bones": True,
        "colours": {
            "Tower": ("#3A3450", "The dark tower block the throw starts from."), "TowerTrim": ("#7CF7FF", "Its neon edges.", "#4CE0F0"),
            "TowerLight": ("#FFE08A", "Lit windows.", "#FFD060"), "Flag": ("#FF4DA8", "A pink banner.", "#FF2A90"),
            "Ground": ("#2E2E38", "Wet asphalt."), "Wall": ("#22202C", "The city's walls."),
            "Block": ("#4A4458", "Tower blocks."), "BlockDark": ("#302C3C", "Dark tower blocks."),
            "Window": ("#1E2A3A", "Dark windows."), "WindowLit": ("#FFD870", "Lit windows.", "#FFC850"),
            "Neon1": ("#FF4DA8", "Pink neon.", "#FF2A90"), "Neon2": ("#7CF7FF", "Cyan neon.", "#4CE0F0"),
            "Lamp": ("#FFE8B0", "Street lamps and lane marks.", "#FFD890"),
            "Pipe": ("#8A8E96", "Scaffold pipes."), "Board": ("#A88A5A", "Scaffold boards and gravel."), "Crane": ("#FFC83D", "Tower cranes."),
            "Pool": ("#1A2A4A", "A flooded underpass."), "PoolRim": ("#22202C", "Its kerb."),
            "Stage": ("#302C3C", "The rooftop deck."), "StageTrim": ("#FF4DA8", "Its neon edge.", "#FF2A90"),
            "TargetA": ("#F0F0F4", "The target's white."), "TargetB": ("#8A3AE0", "The target's violet."),
            "DeviceA": ("#2A2A30", "The wrecking ball."), "DeviceB": ("#8A8E96", "Its chain."), "DeviceC": ("#3A3E44", "The rail it runs on."),
            "Bin": ("#3A7A4A", "Wheelie bins."), "Tyre": ("#1E1E22", "Old tyres."),
        },
        "levels": [
            {"name": "NightCity", "layout": "tower", "device": "wrecking", "tower": "windows", "seed": 38,
             "sky": ("#0A0A24", "#4A2A6A", "#14101E", "#2A1E40", 60, 300, "#5A5270"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "drum", "propColours": ["Bin", "Tyre"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#A8C8FF", "dust": "#5A5660", "scenery": gravold_city,
             "comment": "Gravold's first video, the city at night: the rider is knocked off a tower block by a wrecking ball, flies\n"
                        "down the avenue between the lit towers and the neon signs, scatters the bins and makes the video when he\n"
                        "breaks the violet target. The flooded underpass ends a take."},
            {"name": "BuildingSite", "layout": "raised", "device": "wrecking", "tower": "truss", "seed": 39,
             "sky": ("#E09A5A", "#FFE0B0", "#B89070", "#F0C8A0", 70, 340, "#7A6A5E"), "upgrades": TALVESSA_UPGRADES_2,
             "props": "tyre", "propColours": ["Tyre", "Crane"], "propSounds": WOOD,
             "splash": "#A8C8FF", "dust": "#C8A880", "scenery": gravold_site,
             "comment": "Gravold's second video, the building site at sunrise: scaffolds, tower cranes and concrete shells, with\n"
                        "the target on the deck of the site's first floor."},
        ],
        "third": ("NightCityRain", "NightCity", {"sky": ("#10142A", "#2A4A6A", "#121620", "#24344A", 0, 0, "#4A5668")},
                  "Gravold's third video: the city again, at night in the rain, under a blue-grey sky."),
        "launchers": [("RoofHatch", "GRAVOLD_HATCH", ("Roof hatch", "Trampilla", "Люк на крыше", "فتحة السطح", "屋顶天窗"), "VehiclePurple"),
                      ("RoofHatchNeon", "GRAVOLD_HATCH_NEON", ("Neon hatch", "Trampilla neón", "Неоновый люк", "الفتحة النيون", "霓虹天窗"), "VehicleBlue")],
        "launcherKind": ("hatch", "VehicleWhite"),
        "launcherComment": "Gravold's launcher: a roof hatch on top of the tower block, with the rider standing on it. At the tap the\nwrecking ball swings into his back and throws him off the roof without a spin.",
        "camera": {"yaw": 42, "pitch": -34, "side": "from the right and a little ahead"},
    },
    "Pemvaro": {
        "ownRider": ("Patient", "patient", "patient", "#4FA3D1", "#2E4A6A", "#F2D2B8", [1, 1, 1]),
        "noMeter": True,
        "rider": "patient", "ground": "the hospital grounds",
        "what": "treatments",
        "title": ("PEMVARO", "#E8F8FF", "#0A4A5AEE", "#0E6A7AE6"),
        "tagline": ("Throw the patient, then heal him!", "¡Lanza al paciente y luego cúralo!", "Брось пациента, потом вылечи!", "ارمِ المريض ثم عالجه!", "扔出病人，再治好他！"),
        "colours": {
            "Tower": ("#E8EEF2", "The white hospital tower the throw starts from."), "TowerTrim": ("#2AA7B8", "Its teal bands."),
            "TowerLight": ("#BFEFFF", "Lit ward windows.", "#A0E4FF"), "Flag": ("#E03A3A", "The red-cross flag."),
            "Ground": ("#5E6C6A", "The grey paving of the hospital yard."), "Wall": ("#DDE6EA", "The hospital walls."),
            "Block": ("#E4ECEF", "Hospital wings."), "BlockDark": ("#B8C8D0", "Grey-blue wings."),
            "Window": ("#3A6A80", "Ward windows."), "WindowLit": ("#CFF4FF", "Lit ward windows.", "#A8ECFF"),
            "Cross": ("#E03A3A", "Red crosses.", "#FF3030"), "Lamp": ("#FFF4D8", "Yard lamps and path marks.", "#FFECC0"),
            "Trunk": ("#6A4A30", "Tree trunks."), "Leaves": ("#5AA05A", "The garden's trees."),
            "Pool": ("#4AA8C8", "The fountain pool."), "PoolRim": ("#DDE6EA", "Its white rim."),
            "Stage": ("#2AA7B8", "The helipad deck."), "StageTrim": ("#FFFFFF", "Its white edge."),
            "TargetA": ("#FFFFFF", "The target's white."), "TargetB": ("#E03A3A", "The target's red cross."),
            "DeviceA": ("#2AA7B8", "The hospital bed that rams the patient."), "DeviceB": ("#E8EEF2", "Its white frame."), "DeviceC": ("#5A6A70", "The rail it runs on."),
            "Cart": ("#C8D8E0", "Supply carts."), "Box": ("#E8D8B0", "Boxes of bandages."),
        },
        "levels": [
            {"name": "HospitalYard", "layout": "tower", "device": "ram", "tower": "windows", "seed": 40,
             "sky": ("#6AB0E8", "#EAF6FF", "#A8B8C0", "#DCE8EE", 80, 360, "#7A8A90"), "upgrades": TALVESSA_UPGRADES_1,
             "props": "crate", "propColours": ["Cart", "Box"], "propSounds": WOOD, "pool": (-20, 44, 9, 14),
             "splash": "#DDF4FF", "dust": "#D0D8DA", "scenery": pemvaro_grounds,
             "comment": "Pemvaro's first treatment, the hospital yard: the patient is rammed off the hospital tower by a bed, flies\n"
                        "between the wards and the red crosses, scatters the supply boxes and is cured when he breaks the red-cross\n"
                        "target. The fountain pool ends a try."},
            {"name": "HospitalGarden", "layout": "raised", "device": "ram", "tower": "bands", "seed": 41,
             "sky": ("#F0A870", "#FFF0D8", "#B8A890", "#F4DCC0", 70, 340, "#8A7A6E"), "upgrades": PEMVARO_UPGRADES_2,
             "props": "crate", "propColours": ["Box", "Cart"], "propSounds": WOOD,
             "splash": "#DDF4FF", "dust": "#C8C0A8", "scenery": pemvaro_garden,
             "comment": "Pemvaro's second treatment, the hospital garden at sunset: trees and the wings of the hospital, with the\n"
                        "target on the helipad deck, higher than the first."},
        ],
        "third": ("HospitalYardNight", "HospitalYard", {"sky": ("#0E1A30", "#2A4A6A", "#141A24", "#243448", 0, 0, "#4A5668")},
                  "Pemvaro's third treatment: the hospital yard again, at night, under a dark blue sky."),
        "launchers": [("Gurney", "PEMVARO_GURNEY", ("Gurney", "Camilla", "Каталка", "نقالة", "担架车"), "VehicleBlue"),
                      ("GurneyGold", "PEMVARO_GURNEY_GOLD", ("Gold gurney", "Camilla dorada", "Золотая каталка", "النقالة الذهبية", "金色担架车"), "VehicleYellow")],
        "launcherKind": ("dolly", "VehicleWhite"),
        "launcherComment": "Pemvaro's launcher: a gurney on top of the hospital tower, with the patient in his gown standing on it. At the\ntap the hospital bed rams into his back and throws him off the tower.",
        "camera": {"yaw": -40, "pitch": -34, "side": "from the left and a little ahead"},
    },
}


# The launchers: the plate on top of the tower that carries the rider to the start and waits for the tap, in the
# look of each game. The second one of a game repaints the first and throws a little further.
def launcher(kind, plate, trim):
    extras = {
        "dolly": [deco("Wheel 1", (-0.75, -0.3, -0.7), "cylinder", (0.4, 0.16), "VehicleTrim", rot=(0, 0, 90)),
                  deco("Wheel 2", (0.75, -0.3, -0.7), "cylinder", (0.4, 0.16), "VehicleTrim", rot=(0, 0, 90)),
                  deco("Wheel 3", (-0.75, -0.3, 0.7), "cylinder", (0.4, 0.16), "VehicleTrim", rot=(0, 0, 90)),
                  deco("Wheel 4", (0.75, -0.3, 0.7), "cylinder", (0.4, 0.16), "VehicleTrim", rot=(0, 0, 90)),
                  deco("Track", (0, -0.42, 0), "box", (1.9, 0.06, 2.2), "VehicleRim")],
        "deck": [deco("Tail", (0, 0.05, -0.95), "box", (1.2, 0.1, 0.3), plate, rot=(-12, 0, 0)),
                 deco("Nose", (0, 0.05, 0.95), "box", (1.2, 0.1, 0.3), plate, rot=(12, 0, 0)),
                 deco("Truck 1", (0, -0.2, -0.55), "box", (1.1, 0.12, 0.16), "VehicleRim"),
                 deco("Truck 2", (0, -0.2, 0.55), "box", (1.1, 0.12, 0.16), "VehicleRim"),
                 deco("Base", (0, -0.38, 0), "box", (2, 0.1, 2), "VehicleTrim")],
        "pallet": [deco(f"Slat {i + 1}", (0, -0.22, -0.7 + i * 0.7), "box", (1.9, 0.14, 0.3), trim) for i in range(3)] +
                  [deco("Chevron", (0, 0.085, 0.3), "box", (0.6, 0.01, 0.6), trim, rot=(0, 45, 0), shadows=False),
                   deco("Base", (0, -0.38, 0), "box", (2, 0.1, 2), "VehicleTrim")],
        "springs": [deco(f"Spring {i + 1}", (x, -0.2, z), "cylinder", (0.14, 0.28), "VehicleRim") for i, (x, z) in
                    enumerate(((-0.6, -0.6), (0.6, -0.6), (-0.6, 0.6), (0.6, 0.6)))] +
                   [deco("Stripe", (0, 0.085, 0.55), "box", (1.4, 0.01, 0.14), trim, shadows=False),
                    deco("Base", (0, -0.38, 0), "box", (2, 0.1, 2), "VehicleTrim")],
        "sled": [deco("Runner L", (-0.7, -0.3, 0), "box", (0.1, 0.1, 2.1), "VehicleRim"), deco("Runner R", (0.7, -0.3, 0), "box", (0.1, 0.1, 2.1), "VehicleRim"),
                 deco("Curl L", (-0.7, -0.12, 1.05), "cylinder", (0.3, 0.1), "VehicleRim", rot=(0, 0, 90)),
                 deco("Curl R", (0.7, -0.12, 1.05), "cylinder", (0.3, 0.1), "VehicleRim", rot=(0, 0, 90)),
                 deco("Stripe", (0, 0.085, 0), "box", (0.16, 0.01, 1.6), trim, shadows=False)],
        "hatch": [deco("Frame", (0, -0.05, 0), "box", (2, 0.1, 2), "VehicleTrim"), deco("Hazard 1", (0, 0.085, 0.8), "box", (1.7, 0.01, 0.14), trim, shadows=False),
                  deco("Hazard 2", (0, 0.085, -0.8), "box", (1.7, 0.01, 0.14), trim, shadows=False),
                  deco("Base", (0, -0.38, 0), "box", (2, 0.1, 2), "VehicleTrim")],
    }[kind]
    return group("Plate", extras, (0, -0.12, 0)) | {"components": [flowed(mesh("box", (1.8, 0.16, 1.8), plate))]}


def waving_look(game):
    """The waving figure of the run's end and the cutscene in the game's own rider's colours, so that the rider who
    gets up is the one who was thrown."""
    base = f"Characters/Roster/Materials/{game}"
    looks = {f"{path[len('Pelvis/'):]}/MeshRenderer.material": f"{base}{material}"
             for kind, material in (("suit", "Suit"), ("pants", "Pants")) for path in SKIN_PARTS[kind]}
    looks["Chest/Head/Helmet/MeshRenderer.material"] = f"{base}Helmet"
    return looks


def write_launchers(game, desc):
    (first, _, _, plate), (second, _, _, plate2) = desc["launchers"]
    kind, trim = desc["launcherKind"]
    doc = {
        "name": first, "layer": "Car",
        "components": [flowed({"Body": {"mass": 500, "freeze": "All", "useGravity": False}}),
                       {"RearWheelDrive": {"ragdollController": FlowMap({"ref": "Rider"}), "happyEndingObject": FlowMap({"ref": "Happy Ending"}), "endDelay": 0.5}}],
        "children": [
            launcher(kind, plate, trim) | {"layer": "Car"},
            {"template": "Characters/Rider", "name": "Rider", "position": Flow([0, 0.92, 0]),
             "components": [flowed({"Game.Character.CharacterLoader": {"animationContaigner": {"ref": "Rider/Model"}, "ragdollController": {"ref": "Rider"}}})],
             "overrides": {"RagdollController.useCharacterManager": True}},
            {"name": "Happy Ending", "active": False,
             "components": [flowed({"AnimationPlayer": {"playAutomatically": False, "clips": ["Characters/Waving/Start", "Characters/Waving/Anim"]}})],
             "children": [{"template": "Characters/Waving/Figure", "scale": Flow(desc["ownRider"][6]), "overrides": waving_look(game)}]},
        ],
    }
    # The plate's own fields first, as the other templates write them.
    plate_obj = doc["children"][0]
    doc["children"][0] = {"name": "Plate", "layer": "Car", "position": plate_obj["position"], "components": plate_obj["components"], "children": plate_obj["children"]}
    write(game, f"Cars/{first}.yaml", desc["launcherComment"] + "\nThe rider wears the character chosen in the store; after a win the cutscene copies him, in one piece, onto the\npodium.", doc)
    write(game, f"Cars/{second}.yaml", f"{game}'s second launcher: the same plate repainted, with a stiffer spring that throws a little further.",
          {"extends": f"Cars/{first}", "name": second, "overrides": {
              "Plate/MeshRenderer.material": plate2,
              "Rider/Model/Pelvis/Chest/Head/Helmet/MeshRenderer.material": plate2,
              "Rider/Ragdoll/Pelvis/Chest/Head/Helmet/MeshRenderer.material": plate2}})
    roster = {"name": "Garage", "components": [{"NewCarCounterManager": {
        "selectCarAfterUnlocked": True, "_timeIntervalForNewCar": 43200,
        "carParameters": [FlowMap({"name": first, "displayNameKey": desc["launchers"][0][1], "picture": f"UI/Pictures/Roster/{first.lower()}",
                                   "speedMultiplier": 1.0, "weight": 500}),
                          FlowMap({"name": second, "displayNameKey": desc["launchers"][1][1], "picture": f"UI/Pictures/Roster/{second.lower()}",
                                   "speedMultiplier": 1.1, "addMoreBoostFactor": 1.25, "weight": 500})]}}],
        "children": [{"template": desc.get("roster", "Characters/CharacterRoster")}]}
    write(game, "Vehicles/Roster.yaml", f"{game}'s launchers: the first free, the second freed by the countdown after twelve hours (or a rewarded\nvideo at once); and the riders the store offers.", roster)


def write_screens(game, desc):
    name, colour, outline, ribbon = desc["title"]
    write(game, "UI/Screens/Title.yaml", f"{game}'s name on the menu, with the launch meter in the emblem's place above it.", {
        "extends": "UI/Screens/TitleLayout", "overrides": {
            "Emblem/active": False, "Name/RectTransform.anchoredPosition": Flow([0, -6]), "Name/RectTransform.sizeDelta": Flow([270, 80]),
            "Name/Text.text": name, "Name/Text.color": colour, "Name/Outline.effectColor": outline, "Ribbon/Image.color": ribbon,
            "Tagline/Vantorel.UI.Label.labelController.localizedStringKey": f"tagline_{game.lower()}"}})
    c = desc["camera"]
    yaw = c["yaw"]
    lean = 1 if yaw > 0 else -1
    write(game, "Cameras/FollowCamera.yaml", f"{game}'s follow camera: over the rider's shoulder on the tower, then {c['side']} while he flies and tumbles,\n"
          "steep enough over the landing that what he breaks flies below the lens.", {
        "extends": "Cameras/FollowRig", "rotation": Flow([-62, 8 * lean, 0]), "overrides": {
            "CameraMove.deltaVector0": Flow([0, 6, 0]), "CameraMove.deltaVector1": Flow([0, 8, 0]), "CameraMove.deltaVector2": Flow([0, 8, 0]),
            "CameraMove.rotationEuler0": Flow([-62, 8 * lean, 0]), "CameraMove.rotationEuler1": Flow([-58, 10 * lean, 0]),
            "CameraMove.flyingAndLandingTargetRotationEuler": Flow([c["pitch"], yaw, 0]),
            "CameraMove.flyingAndLandingTargetDelta": Flow([0, c.get("height", 12), 0]),
            "CameraMove.finishTargetRotationEuler": Flow([-55, 35 * lean, 0]),
            "CameraMove.additionalDeltaVectorCloseToTarget": Flow([0, 2, 0]),
            "CameraMove.rotationEulerCloseToTarget": Flow([-55, 30 * lean, 0])}})
    if desc.get("bones"):
        write(game, "UI/Boards/GamePlay.yaml", f"{game}'s run: the distance bar and the bone panel, shown while the skeleton may be.",
              {"extends": "UI/Boards/GamePlayBones", "name": "GamePlay"})


# The riders: each game's own figure, free from the start, then the shared racer and astronaut the store sells.
SKIN_PARTS = {
    "suit": ["Pelvis/Chest/Chest Skin", "Pelvis/Chest/LeftUpperArm/LeftUpperArm Skin", "Pelvis/Chest/LeftUpperArm/LeftForeArm/LeftForeArm Skin",
             "Pelvis/Chest/RightUpperArm/RightUpperArm Skin", "Pelvis/Chest/RightUpperArm/RightForeArm/RightForeArm Skin"],
    "pants": ["Pelvis/Pelvis Skin", "Pelvis/LeftThigh/LeftThigh Skin", "Pelvis/LeftThigh/LeftShin/LeftShin Skin",
              "Pelvis/RightThigh/RightThigh Skin", "Pelvis/RightThigh/RightShin/RightShin Skin"],
}


def write_riders(game, desc):
    rider = desc["ownRider"]
    name, prefs, what, suit, pants, helmet, scale = rider
    base = f"Characters/Roster/Materials/{game}"
    for part, colour in (("Suit", suit), ("Pants", pants), ("Helmet", helmet)):
        write(game, f"Characters/Roster/Materials/{game}{part}.yaml", f"The {what}'s {part.lower()}.",
              dump({"Material": flowed({"shader": "Standard", "colors": {"_Color": colour}, "floats": {"_Glossiness": 0.4}})}))
        if part != "Helmet":
            write(game, f"Characters/Roster/Materials/{game}{part}XRay.yaml", f"The {what}'s {part.lower()} seen through while a bone flashes.",
                  dump({"Material": flowed({"shader": "Unlit/Transparent", "colors": {"_Color": colour + "50"}})}))
    overrides = {}
    for body in ("Model", "Ragdoll"):
        overrides[f"{body}/scale"] = Flow(scale)
        for kind, material in (("suit", "Suit"), ("pants", "Pants")):
            for path in SKIN_PARTS[kind]:
                overrides[f"{body}/{path}/MeshRenderer.material"] = f"{base}{material}"
        overrides[f"{body}/Pelvis/Chest/Head/Helmet/MeshRenderer.material"] = f"{base}Helmet"
    overrides.update({"RagdollSkeleton.bodyStandardMaterial": f"{base}Suit", "RagdollSkeleton.bodyTransparentMaterial": f"{base}SuitXRay",
                      "RagdollSkeleton.bodyStandardMaterial2": f"{base}Pants", "RagdollSkeleton.bodyTransparentMateria2": f"{base}PantsXRay"})
    write(game, f"Characters/{name}.yaml", f"{game}'s own rider, the {what}: the stuntman's figure in the game's colours.",
          {"extends": "Characters/Stuntman", "name": name, "overrides": overrides})
    write(game, f"Characters/{game}Roster.yaml", f"The riders of {game}'s store: its own {what} rides from the start; the racer is bought with coins\n"
          "and the astronaut with gems, and the outfits are the shared ones.", {
        "extends": "Characters/CharacterRoster", "name": "Character Roster", "overrides": {
            "CharacterManager.characters": [
                FlowMap({"name": name, "prefsName": prefs, "isDefaultUnlocked": True, "picture": f"UI/Pictures/Riders/{prefs}"}),
                FlowMap({"name": "Racer", "prefsName": "racer", "currency": "coins", "price": 1000, "picture": "UI/Pictures/Riders/racer"}),
                FlowMap({"name": "Astronaut", "prefsName": "astronaut", "currency": "gems", "price": 25, "picture": "UI/Pictures/Riders/astronaut"})]}})


def write_game(game, desc):
    write(game, "variant.yaml", f"Where {game} looks its resources up: its own grounds, launchers and riders, then what the throwing\n"
          "games share (the launch meter, the run's board, the store's words), then the shared content.",
          {"folders": Flow([f"variants/{game}", "throws", "common"])})
    write(game, "MultiProjectTypeConfig.yaml", "The game this content builds.", {"MultiProjectTypeConfig": FlowMap({"projectType": game})})
    m = Materials(game, desc["colours"])
    m.write()
    names = []
    for lv in desc["levels"]:
        level(game, m, lv, lv["comment"])
        names.append((lv["name"], lv["comment"].split(",")[0].split(":")[0]))
    third, base, look, comment = desc["third"]
    evening(game, base, third, look, comment)
    names.append((third, comment.split(":")[0]))
    for i, (name, what) in enumerate(names):
        write(game, f"scenes/Level{i + 1}.yaml", f"{what}, loaded into the scene \"Main\" when it is chosen.", {"objects": [{"template": f"Levels/{name}"}]})
    write_riders(game, desc)
    write_launchers(game, desc | {"roster": f"Characters/{game}Roster"})
    write_screens(game, desc)


# The games' texts, one block a language after the throwing games' own tagline.
LANGUAGES = ["English", "Spanish", "Russian", "Arabic", "ChineseSimplified"]
SHARED_TEXTS = {
    # Mirobel's result titles.
    "scene_completed": ("SCENE COMPLETED", "ESCENA COMPLETADA", "СЦЕНА СНЯТА", "اكتمل المشهد", "场景完成"),
    "new_scene_unlocked": ("NEW SCENE UNLOCKED", "NUEVA ESCENA DESBLOQUEADA", "НОВАЯ СЦЕНА ОТКРЫТА", "تم فتح مشهد جديد", "新场景已解锁"),
    "award_for_scene": ("AWARD FOR THE SCENE", "PREMIO A LA ESCENA", "НАГРАДА ЗА СЦЕНУ", "جائزة المشهد", "场景奖励"),
    "scene_is_almost_completed": ("ALMOST A WRAP", "CASI TERMINADA", "ПОЧТИ СНЯТО", "المشهد شبه مكتمل", "场景即将完成"),
    "complete_The_scene": ("FINISH THE SCENE", "TERMINA LA ESCENA", "ДОСНИМИ СЦЕНУ", "أكمل المشهد", "完成这个场景"),
    "cut": ("CUT!", "¡CORTEN!", "СТОП, СНЯТО!", "اقطع!", "卡！"),
}


def texts():
    entries = {}
    for game, desc in GAMES.items():
        entries[f"tagline_{game.lower()}"] = desc["tagline"]
        for _, key, *names in desc["launchers"]:
            entries[key] = names[0]
    entries.update(SHARED_TEXTS)
    with open(CONFIG, encoding="utf-8") as f:
        lines = f.read().split("\n")
    keys = set(entries)
    lines = [line for line in lines if not any(line.strip().startswith(f'"{k}":') for k in keys)]
    out, language = [], -1
    for line in lines:
        out.append(line)
        if line.strip().startswith('"tagline_throws":'):
            language += 1
            indent = line[: len(line) - len(line.lstrip())]
            for key, value in entries.items():
                text = value[language] if isinstance(value, tuple) else value[language]
                out.append(f"{indent}{json_string(key)}: {json_string(text)},")
    assert language == len(LANGUAGES) - 1, "one tagline_throws a language"
    with open(CONFIG, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def json_string(text):
    import json
    return json.dumps(text, ensure_ascii=False)


# The playthroughs: a first run and a level won, by pointer alone from a fresh install, as Talvessa's.
FIRST_RUN = """# A first run of {game} from a fresh install, by pointer alone: consent, {menu},
# the tap to play, the tap that throws the {rider} off the tower, his flight over {ground}, the landing in which he
# tumbles as a body, the result page, a rewarded video that multiplies the reward, and the next menu.
# Written by scripts/throw_games.py: change the script, not this file.
until ConsentAccept 5
tap ConsentAccept
# A first run may open with the choice of the first rider; the first one stays.
wait 2
tap? CharacterFirstChoose/Panel/Play
wait 1
until TapToPlay 10
wait 1.2
shot menu.png
tap TapToPlay
wait 0.6
press 0.5 0.5
release
wait 0.3
shot drive.png
wait 1.1
shot flight.png
wait 1.7
shot crash.png
until ResultPage/Video 40
wait 4
shot result.png
tap ResultPage/Video
until TestAdClose 10
# The stand-in's card pays once its countdown is over.
wait 6
tap TestAdClose
until ResultPage/Continue 10
wait 1
tap ResultPage/Continue
# An interstitial may come between the runs.
wait 6
tap? TestAdClose
until Play 20
expect coinsValueString > 0
expect attemptsEndCounter == 1
"""

UPGRADE_AND_THROW = """until {mark} 20
# A free spin of the fortune wheel may be due after a run; it is left for later.
wait 4
tap? FortuneWheel/Panel/Buttons/Close
wait 1
repeat 2
tap? Upgrades/Engine
wait 0.5
tap? TestAdClose
wait 0.5
tap? MessageBox/Panel/Ok
tap? Upgrades/Boost
wait 0.5
tap? TestAdClose
wait 0.5
tap? MessageBox/Panel/Ok
end
tap? CoinsStore/TopBar/Close
wait 0.6
tap? Play
wait 0.5
tap? TapToPlay
wait 0.6
press 0.5 0.5
release
until ResultPage/Card/Title 40
wait 5
tap? ResultPage/NextLevel
tap? ResultPage/Get
wait 6
tap? TestAdClose
wait 1
# A won page's button to the next level may still be coming in at the first look.
tap? ResultPage/NextLevel
tap? ResultPage/Continue
wait 6
tap? TestAdClose
"""

WIN_LEVEL = """# {game} from a fresh install through its first level and into the second, by pointer alone: a first throw, a
# rewarded video that multiplies its reward, then throws with engine and boost upgrades bought from the coins, each
# one further, until the {rider} breaks the target at the end of {ground} and waves from the podium in the cutscene;
# the next level's menu and throw follow.
# Written by scripts/throw_games.py: change the script, not this file.
until ConsentAccept 5
tap ConsentAccept
wait 2
tap? CharacterFirstChoose/Panel/Play
wait 1
until TapToPlay 10
wait 1.2
tap TapToPlay
wait 0.6
press 0.5 0.5
release
until ResultPage/Video 40
wait 4
tap ResultPage/Video
until TestAdClose 10
wait 6
tap TestAdClose
until ResultPage/Continue 10
wait 1.5
tap ResultPage/Continue
wait 6
tap? TestAdClose
# Runs 2 to {runs}: two engine and two boost levels where the coins reach (a level offered for a video is declined,
# and the coin store that a short purse opens is closed again), then the throw; a won page goes on to the next level,
# a lost one collects. Where the meter stands at the tap sets the power, so the throw that wins varies.
repeat {repeats}
{block}end
# The first level has fallen and a later one is the one played.
expect lu1 == 1
expect currentSelectedLevelPrefsID > 0
until {mark} 20
wait 4
tap? FortuneWheel/Panel/Buttons/Close
wait 1.2
shot win_level2_menu.png
tap? Play
wait 0.5
tap? TapToPlay
wait 0.6
press 0.5 0.5
release
wait 1.4
shot win_level2_flight.png
until ResultPage/Card/Title 40
wait 4
shot win_level2_result.png
"""


def write_playthroughs(game, desc):
    folder = os.path.join(ROOT, "tests", "play", game)
    os.makedirs(folder, exist_ok=True)
    # The clinic shows no launch meter: its menu is there once its play button is.
    mark = "Play" if desc.get("noMeter") else "LaunchMeter"
    words = {"game": game, "rider": desc["rider"], "ground": desc["ground"], "repeats": desc.get("winRuns", 4),
             "runs": desc.get("winRuns", 4) + 1, "block": UPGRADE_AND_THROW.format(mark=mark), "mark": mark,
             "menu": "the menu" if desc.get("noMeter") else "the menu with the launch meter swinging"}
    for name, text in (("first_run.play", FIRST_RUN), ("win_level.play", WIN_LEVEL)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text.format(**words))


def main():
    for game, desc in GAMES.items():
        write_game(game, desc)
        write_playthroughs(game, desc)
    texts()


if __name__ == "__main__":
    main()
