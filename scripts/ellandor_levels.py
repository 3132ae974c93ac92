#!/usr/bin/env python3
"""Writes Ellandor's three levels: the shared ramp tracks dressed in its own look, with its track objects.

The shutter wall, the pads and the rows of props repeat with small changes, so they are generated here; run it
after a change and check the result in:

    scripts/ellandor_levels.py && git diff content/variants/Ellandor/Levels content/variants/Ellandor/Clips
"""

import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "variants", "Ellandor", "Levels")
CLIPS = os.path.join(os.path.dirname(__file__), "..", "content", "variants", "Ellandor", "Clips", "Slingshot")
M = "Levels/Materials/"


def fmt(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        return ("%.3f" % v).rstrip("0").rstrip(".")
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(fmt(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ", ".join("%s: %s" % (k, fmt(x)) for k, x in v.items()) + "}"
    return str(v)


class Node:
    def __init__(self, name, position=None, rotation=None, scale=None, components=None, children=None, active=True,
                 layer=None, tag=None):
        self.name, self.position, self.rotation, self.scale = name, position, rotation, scale
        self.components = components or []
        self.children = children or []
        self.active, self.layer, self.tag = active, layer, tag

    def lines(self, indent):
        pad = " " * indent
        out = [pad + "- name: " + self.name]
        inner = pad + "  "
        if not self.active:
            out.append(inner + "active: false")
        if self.layer:
            out.append(inner + "layer: " + self.layer)
        if self.tag:
            out.append(inner + "tag: " + self.tag)
        for key in ("position", "rotation", "scale"):
            value = getattr(self, key)
            if value is not None:
                out.append(inner + "%s: %s" % (key, fmt(value)))
        if self.components:
            out.append(inner + "components:")
            for component in self.components:
                out.append(inner + "  - " + component)
        if self.children:
            out.append(inner + "children:")
            for child in self.children:
                out.extend(child.lines(indent + 4))
        return out


def mesh(shape, material, shadows=True):
    extra = "" if shadows else ", castShadows: false"
    return "MeshRenderer: {shape: %s, material: %s%s}" % (fmt(shape), material, extra)


def box(size, trigger=False):
    return "BoxCollider: {size: %s%s}" % (fmt(size), ", trigger: true" if trigger else "")


def ref(path, component=None):
    return "{ref: %s%s}" % (path, ", component: " + component if component else "")


# ---------------------------------------------------------------------------------------------------------------
# Track pieces


def speed_pad(name, z, y, factor):
    """A pad of two rows of glowing chevrons; the rows fill up and empty as the vehicle nears."""
    rows = []
    for side, x in (("L", -1.6), ("R", 1.6)):
        arrows = []
        for i in range(4):
            arrows.append(Node("Arrow %d" % i, [x, 0.06, -2.2 + 1.4 * i], children=[
                Node("Wing L", [-0.38, 0, 0], [0, -40, 0], components=[mesh({"box": [0.22, 0.06, 1.1]}, "Ellandor/PadArrow", False)]),
                Node("Wing R", [0.38, 0, 0], [0, 40, 0], components=[mesh({"box": [0.22, 0.06, 1.1]}, "Ellandor/PadArrow", False)]),
            ]))
        halos = [Node("Halo %d" % i, [x, 0.04, -2.2 + 1.4 * i], active=False,
                      components=[mesh({"box": [1.5, 0.02, 1.2]}, "Ellandor/PadHalo", False)]) for i in range(4)]
        rows.append((side, arrows, halos))
    children = [Node("Base", [0, 0.02, 0], components=[mesh({"box": [7, 0.04, 6.4]}, "Ellandor/PadBase", False)])]
    renderers = {}
    halo_refs = {}
    for side, arrows, halos in rows:
        children.append(Node("Row " + side, children=arrows))
        children.append(Node("Halos " + side, children=halos))
        renderers[side] = ["{ref: %s/Row %s/Arrow %d/Wing %s, component: MeshRenderer}" % (name, side, i, w)
                           for i in range(4) for w in ("L", "R")]
        halo_refs[side] = ["{ref: %s/Halos %s/Halo %d}" % (name, side, i) for i in range(4) for _ in ("L", "R")]
    boost = ("BoostScript: {powerFactor: %s, minVelocityMagnitude: 18, defaultColor: \"#3A6FD8\", "
             "highlightColor: \"#9FF3FF\", animSpeed: 0.35, renderers1: [%s], renderers2: [%s], halos1: [%s], "
             "halos2: [%s]}") % (fmt(factor), ", ".join(renderers["L"]), ", ".join(renderers["R"]),
                                 ", ".join(halo_refs["L"]), ", ".join(halo_refs["R"]))
    return Node(name, [0, y, z], components=[box([7, 2, 6.4], True), boost], children=children)


def slow_strip(name, z, y):
    """A rumble strip that takes a share off the speed, shakes the camera and lowers the launch power."""
    stripes = [Node("Stripe %d" % i, [0, 0.03, -2 + 0.5 * i],
                    components=[mesh({"box": [7.6, 0.06, 0.5]}, "Ellandor/StripRed" if i % 2 else "Ellandor/StripWhite", False)])
               for i in range(9)]
    return Node(name, [0, y, z], components=[
        box([7.6, 2, 4.5], True),
        "SlowDownTrigger: {slowDownPercent: 0.06, useVibrations: true}",
        "ColliderTriggerEvent: {useShake: true, shakeDuration: 0.25}",
    ], children=stripes)


# ---------------------------------------------------------------------------------------------------------------
# The shutter wall


def shutter_wall(name, z, columns, rows, layers, brick, footing, dig_speed):
    """A tall, thick wall of bricks on a stone footing, standing in the flight from the ramp: each brick knocked out
    stays down for good, and neighbours may fall along. The car digs into it as far as its speed carries it (every
    brick it clears costs a tenth of its speed, down to `dig_speed`), so a run leaves a tunnel that the next one
    flies through to dig on, a stronger car hits it higher, and it takes several runs to break through."""
    w, h, d = brick
    gap = 0.1  # Between the bricks' colliders, so that a standing wall is not a heap of touching bodies.
    pieces = []
    refs = []
    materials = ["Ellandor/Brick1", "Ellandor/Brick2", "Ellandor/Brick3"]

    def piece_name(l, r, c):
        return "Brick %d-%d-%d" % (l, r, c)

    for l in range(layers):
        for r in range(rows):
            for c in range(columns):
                offset = (w / 2 if (r + l) % 2 else 0) - (columns - 1) * w / 2
                x = offset + c * w
                neighbours = []
                for dl, dr, dc, chance in ((0, 0, -1, 0.3), (0, 0, 1, 0.3), (0, -1, 0, 0.15), (0, 1, 0, 0.45), (1, 0, 0, 0.2)):
                    ll, rr, cc = l + dl, r + dr, c + dc
                    if 0 <= ll < layers and 0 <= rr < rows and 0 <= cc < columns:
                        neighbours.append("{shutterPart: %s, probabilityFactor: %s}" % (ref("%s/Bricks/%s" % (name, piece_name(ll, rr, cc)), "ShutterPart"), fmt(chance)))
                components = [
                    mesh({"box": [w - 0.06, h - 0.06, d - 0.04]}, materials[(r * 7 + c * 3 + l) % 3]),
                    box([w - gap, h - gap, d - gap]),
                    "Body: {mass: 35, kinematic: true}",
                    "ShutterPart: {isGrounded: %s, showTriggerEnterParticles: true, triggerEnterParticles: destroyParticles, connectedShutterParts: [%s]}" % (fmt(r == 0), ", ".join(neighbours)),
                ]
                pieces.append(Node(piece_name(l, r, c), [x, footing + h / 2 + r * h, l * d], components=components))
                refs.append(ref("%s/Bricks/%s" % (name, piece_name(l, r, c)), "ShutterPart"))
    config = "ShutterPartsConfig: {hardDisableMinSpeed: %s, sceneShutterParts: [%s]}" % (fmt(dig_speed), ", ".join(refs))
    depth = layers * d
    top = footing + rows * h
    middle = depth / 2 - d / 2
    return Node(name, [0, 0, z], components=[config], children=[
        Node("Bricks", children=pieces),
        Node("Footing", [0, footing / 2, middle], components=[mesh({"box": [columns * w + 2.4, footing, depth + 0.4]}, "Ellandor/WallCap"), box([columns * w + 2.4, footing, depth + 0.4])]),
        Node("Cap L", [-(columns * w) / 2 - 0.6, top / 2, middle], components=[mesh({"box": [1.2, top + 0.6, depth + 0.4]}, "Ellandor/WallCap"), box([1.2, top + 0.6, depth + 0.4])]),
        Node("Cap R", [(columns * w) / 2 + 0.6, top / 2, middle], components=[mesh({"box": [1.2, top + 0.6, depth + 0.4]}, "Ellandor/WallCap"), box([1.2, top + 0.6, depth + 0.4])]),
    ])


# ---------------------------------------------------------------------------------------------------------------
# Obstacles and zones on the landing ground


def shatter_pillar(name, x, z, related=None):
    pieces = [Node("Piece %d" % i, [(-0.45 if i % 2 else 0.45), 0.6 + 1.2 * (i // 2), 0], components=[
        mesh({"box": [0.85, 1.15, 1.7]}, "Ellandor/Pillar"), box([0.85, 1.15, 1.7]), "Body: {mass: 30, kinematic: true}"]) for i in range(6)]
    rel = ", relatedShatterObjects: [%s]" % ", ".join(ref(r, "LevelShatterObstacle") for r in related) if related else ""
    return Node(name, [x, 0, z], components=[
        box([1.9, 3.6, 1.9], True),
        "LevelShatterObstacle: {wholeObject: %s, shatterParent: %s, clipsOnTrigger: [woodBreak1, woodBreak2], explosionForce: 2500, explosionRadius: 6%s}" % (ref("%s/Whole" % name), ref("%s/Pieces" % name), rel),
    ], children=[
        Node("Whole", [0, 1.8, 0], components=[mesh({"box": [1.8, 3.6, 1.8]}, "Ellandor/Pillar")], children=[
            Node("Band", [0, 0.9, 0], components=[mesh({"box": [1.86, 0.3, 1.86]}, "Ellandor/StripRed", False)])]),
        Node("Pieces", children=pieces, active=True),
    ])


def barrels_explosion(name, z):
    barrels = [Node("Barrel %d" % i, [-1.6 + 1.1 * i, 0.7, (i % 2) * 0.9], components=[
        mesh({"cylinder": [0.5, 1.4]}, "Ellandor/BarrelRed"), "CapsuleCollider: {radius: 0.5, height: 1.4}", "Body: {mass: 20}"]) for i in range(4)]
    return Node(name, [0, 0, z], components=[
        box([8, 40, 3], True),
        "Explosion: {radius: 9, power: 9000, lift: 1.5, enableOnExplosion: [%s], disableOnExplosion: [%s]}" % (ref("%s/Blast" % name), ref("%s/Warning" % name)),
    ], children=[
        Node("Barrels", children=barrels),
        Node("Warning", [0, 2.6, 1.6], components=[mesh({"box": [2.6, 0.6, 0.1]}, "Ellandor/StripWhite", False)]),
        Node("Blast", [0, 1.2, 0], active=False, components=[
            "ParticleSystem: {playOnAwake: true, looping: false, duration: 0.4, rateOverTime: 260, startLifetime: 0.9, startSpeed: 11, startSize: 0.9, startColor: \"#FFB347\", gravityModifier: -0.2, angle: 180, radius: 1.2, simulationSpace: World}"]),
    ])


def trampoline(name, z):
    return Node(name, [0, 0, z], children=[
        Node("Frame", [0, 0.25, 0], components=[mesh({"box": [7.4, 0.5, 6.4]}, "Ellandor/PadBase")]),
        Node("Mat", [0, 0.52, 0], components=[mesh({"box": [6.6, 0.06, 5.6]}, "Ellandor/Trampoline", False)]),
        Node("Spring", [0, 1.2, 0], components=[box([6.6, 1.4, 5.6], True),
                                                "TrampolineTrigger: {setColliderCollision: true, constantVelocityToAdd: 7, trampolinePower: 0.6, trampolineForwardFactor: 1, clipsOnTrigger: [hitmetal]}"]),
    ])


def teleports(entry, exit, exit_turn):
    """A pair of portals; the exit is turned by `exit_turn` degrees, and the vehicle comes out turned with it."""
    def gate(name, position, turn, other):
        return Node(name, position, [0, turn, 0], children=[
            Node("Ring", [0, 3, 0], [90, 0, 0], components=[mesh({"cylinder": [3.2, 0.35]}, "Ellandor/Portal", False)]),
            Node("Core", [0, 3, 0.05], [90, 0, 0], components=[mesh({"cylinder": [2.6, 0.38]}, "Ellandor/PortalCore", False)]),
            Node("Post L", [-3.4, 1.6, 0], components=[mesh({"box": [0.5, 3.2, 0.5]}, "Ellandor/WallCap")]),
            Node("Post R", [3.4, 1.6, 0], components=[mesh({"box": [0.5, 3.2, 0.5]}, "Ellandor/WallCap")]),
            Node("Gate", [0, 2.5, 0], components=[box([6.2, 5, 1.2], True), "Teleport: {ConnectedTeleport: %s}" % ref("Portals/%s/Gate" % other, "Teleport")]),
        ])
    return Node("Portals", children=[gate("Portal In", entry, 0, "Portal Out"), gate("Portal Out", exit, exit_turn, "Portal In")])


def crates_thrown(name, z):
    crates = [Node("Crate %d" % i, [(-5.5 if i < 3 else 5.5), 0.5 + (i % 3) * 1.0, 0], components=[
        mesh({"box": [1, 1, 1]}, M + "Crate"), box([1, 1, 1]), "Body: {mass: 10, kinematic: true}"]) for i in range(6)]
    refs = ", ".join(ref("%s/Crates/Crate %d" % (name, i), "Body") for i in range(6))
    return Node(name, [0, 0, z], components=[box([10, 60, 2], True), "TriggerAddForce: {forceToAdd: [0, 11, 4], rigidsToAddForce: [%s]}" % refs],
                children=[Node("Crates", children=crates)])


def falling_shelf(name, z):
    items = [Node("Box %d" % i, [-1.2 + 0.8 * (i % 4), 4.4 + 0.45 * (i // 4), 0], components=[
        mesh({"box": [0.7, 0.4, 0.7]}, "Ellandor/Brick%d" % (1 + i % 3)), box([0.7, 0.4, 0.7]), "Body: {mass: 4, kinematic: true}"]) for i in range(8)]
    refs = ", ".join(ref("%s/Shelf/Box %d" % (name, i), "Body") for i in range(8)) + ", " + ref("%s/Shelf/Board" % name, "Body")
    return Node(name, [0, 0, z], components=[box([10, 60, 2], True), "TriggerRigidbody: {enableRigidbodies: [%s]}" % refs], children=[
        Node("Shelf", [4.2, 0, 4], children=[
            Node("Leg L", [-1.8, 2, 0], components=[mesh({"box": [0.25, 4, 0.25]}, M + "Trunk"), box([0.25, 4, 0.25])]),
            Node("Leg R", [1.8, 2, 0], components=[mesh({"box": [0.25, 4, 0.25]}, M + "Trunk")]),
            Node("Board", [0, 4.1, 0], components=[mesh({"box": [3.9, 0.2, 1]}, M + "Trunk"), box([3.9, 0.2, 1]), "Body: {mass: 8, kinematic: true}"]),
        ] + items),
    ])


def roller_crates(name, z):
    return Node(name, [0, 0, z], children=[Node("Crate %d" % i, [-2.4 + 1.6 * i, 0.45, (i % 2) * 1.4], components=[
        mesh({"box": [0.9, 0.9, 0.9]}, M + "Crate"), box([0.9, 0.9, 0.9]), "Body: {mass: 6}"]) for i in range(4)])


def building(name, x, z):
    """A house by the strip whose inside is shown, in slow motion from the side, when the vehicle crashes in."""
    return Node(name, [x, 0, z], components=[], children=[
        Node("Walls", [0, 2.5, 0], components=[mesh({"box": [6, 5, 6]}, "Ellandor/House"), box([6, 5, 6], True), "BuildingFloorsController: {myBuildingType: house}"]),
        Node("Roof", [0, 5.6, 0], [0, 0, 45], components=[mesh({"box": [4.4, 4.4, 6.2]}, M + "Roof")]),
        Node("Door", [0, 1.2, -3.02], components=[mesh({"box": [1.4, 2.4, 0.05]}, M + "Trunk", False)]),
    ])


def interiors(names):
    inside = []
    for i, n in enumerate(names):
        inside.append(Node(n, [0, -50, 0], active=False, children=[
            Node("Floor 1", [0, 0.1, 0], components=[mesh({"box": [5.8, 0.2, 5.8]}, "Ellandor/Floor")]),
            Node("Floor 2", [0, 2.6, 0], components=[mesh({"box": [5.8, 0.2, 5.8]}, "Ellandor/Floor")]),
            Node("Back", [0, 2.5, 2.9], components=[mesh({"box": [5.8, 5, 0.2]}, "Ellandor/HouseInside")]),
            Node("Table", [-1, 0.8, 0.5], components=[mesh({"box": [1.6, 0.1, 0.9]}, M + "Trunk")]),
            Node("Lamp", [1.4, 3.6, 0.5], components=[mesh({"sphere": 0.35}, "VehicleHeadlight", False)]),
        ]))
    return Node("Insides", components=["BuildingsInsideBuffer: {insidesBuffer: [{insideTemplateTrans: []}, {insideTemplateTrans: [%s]}]}" %
                                       ", ".join(ref("Insides/%s" % n, "Transform") for n in names)], children=inside)


def random_props(name, spots):
    out = []
    for i, (x, z) in enumerate(spots):
        out.append(Node("Spot %d" % i, [x, 0, z], components=[
            "EnableObjectsByProbability: {objects: [{targetObject: %s, probability: 0.5}, {targetObject: %s, probability: 1}, {targetObject: %s, probability: 0.3}]}" %
            (ref("%s/Spot %d/Hay" % (name, i)), ref("%s/Spot %d/Rock" % (name, i)), ref("%s/Spot %d/Pumpkins" % (name, i)))], children=[
            Node("Hay", [0, 0.7, 0], [0, 0, 90], components=[mesh({"cylinder": [0.9, 1.6]}, "Ellandor/Hay")]),
            Node("Rock", [0, 0.6, 0], components=[mesh({"sphere": 1.1}, M + "Rock")]),
            Node("Pumpkins", children=[Node("Pumpkin %d" % k, [k * 0.9 - 0.9, 0.4, (k % 2) * 0.5], components=[mesh({"sphere": 0.45}, "Ellandor/Pumpkin")]) for k in range(3)]),
        ]))
    return Node(name, children=out)


def tree(name, x, z, size, material):
    return Node(name, [x, 0, z], children=[
        Node("Trunk", [0, size * 0.5, 0], components=[mesh({"cylinder": [0.3 * size / 2, size]}, M + "Trunk")]),
        Node("Crown", [0, size * 1.25, 0], components=[mesh({"sphere": size * 0.9}, material)]),
    ])


def scenery(z0, z1, seed):
    trees = []
    k = seed
    z = z0
    i = 0
    while z < z1:
        k = (k * 1103515245 + 12345) % 2147483648
        side = -1 if i % 2 else 1
        x = side * (16 + (k % 1700) / 100.0)
        size = 2.2 + (k % 90) / 60.0
        trees.append(tree("Tree %d" % i, round(x, 2), round(z, 2), round(size, 2), ["Ellandor/LeavesGold", M + "Leaves", M + "LeavesDark"][k % 3]))
        z += 9 + (k % 700) / 100.0
        i += 1
    groves = Node("Grove", [0, 0, 0], components=["EnableRandomChild: {runCount: 3, bypassFirstChild: true}"],
                  children=[Node("Keep", [0, 0, 0])] + [tree("Maple %d" % j, 24 + 3 * j, 330 + 6 * (j % 3), 3, "Ellandor/LeavesGold") for j in range(5)])
    return Node("Ellandor Scenery", children=trees + [groves])


def cloud_loop():
    """Cloud banks streaming across the sky for ever, the first one moved to the far end once it has passed."""
    parts = []
    for i in range(4):
        parts.append(Node("Bank %d" % i, [0, 0, -600 + 300 * i], children=[
            Node("Puff A", [-70, 70, 0], components=[mesh({"sphere": 18}, "Ellandor/Cloud", False)]),
            Node("Puff B", [-40, 78, 40], components=[mesh({"sphere": 13}, "Ellandor/Cloud", False)]),
            Node("Puff C", [80, 66, 150], components=[mesh({"sphere": 16}, "Ellandor/Cloud", False)]),
            Node("End", [0, 0, -300]),
        ]))
    refs = ", ".join(ref("Cloud Loop/Sky/Bank %d" % i, "Transform") for i in range(4))
    ends = ", ".join(ref("Cloud Loop/Sky/Bank %d/End" % i, "Transform") for i in range(4))
    return Node("Cloud Loop", components=["LevelLoop: {parent: %s, trainParent: %s, parts: [%s], partEnds: [%s], speed: 6, moveDir: [0, 0, 1], flipPosition: 700}" %
                                          (ref("Cloud Loop/Sky", "Transform"), ref("Cloud Loop/Train", "Transform"), refs, ends)],
                children=[Node("Sky", children=parts), Node("Train")])


def switches(z):
    """The upgrade barrier, a banner kept from the first runs, a golden crate that stays gone, and signs."""
    cones = [Node("Cone %d" % i, [-3 + 1.5 * i, 0.5, 0], components=[mesh({"cylinder": [0.35, 1]}, "Ellandor/StripRed"), box([0.7, 1, 0.7])]) for i in range(5)]
    return Node("Switches", children=[
        Node("Barrier", [0, 0, z], components=["DisableObjectPerUpgrade: {disableFromSumUpgrades: 3, objectsToDisable: [%s], objectsToEnable: [%s]}" %
                                               (ref("Switches/Barrier/Cones"), ref("Switches/Barrier/Open Sign"))], children=[
            Node("Cones", children=cones),
            Node("Open Sign", [9, 2, 0], active=False, components=[mesh({"box": [3, 1, 0.2]}, "Ellandor/PadHalo", False)]),
        ]),
        Node("Banner", [0, 0, z + 20], components=["DisableObjectAtAttempts: {disableAtAttemptsEnd: 2}"], children=[
            Node("Pole L", [-7, 3, 0], components=[mesh({"cylinder": [0.2, 6]}, M + "PostWhite")]),
            Node("Pole R", [7, 3, 0], components=[mesh({"cylinder": [0.2, 6]}, M + "PostWhite")]),
            Node("Cloth", [0, 5.4, 0], components=[mesh({"box": [14, 1.4, 0.1]}, "Ellandor/StripRed", False)]),
        ]),
        Node("Golden Crate", [2.5, 0.6, z + 35], components=[
            mesh({"box": [1.2, 1.2, 1.2]}, "VehicleYellow"), box([1.2, 1.2, 1.2]), "Body: {mass: 15, kinematic: true}",
            "KinematicRigid: {pointsToAdd: {x: 150, y: 250}, useGameElementHelper: true, disableObject: true, disableObjectDelay: 0.6, showTriggerEnterParticles: true, triggerEnterParticles: sparkles}",
            "GameElementHelper: {useAllParentsName: true}"]),
        Node("Far Lanterns", [0, 0, z + 60], components=["ShowChildsAtDistance: {showAtDistanceZ: 70, showSpeed: 1.5}"], children=[
            Node("Lantern %d" % i, [(-8 if i % 2 else 8), 2.2, 6 * i], components=[mesh({"sphere": 0.5}, "Ellandor/Lantern", False)]) for i in range(4)]),
        Node("Start Flags", [0, 0, 0], components=["EnableObjectAtStart: {objects: [%s]}" % ref("Switches/Start Flags/Flag")], children=[
            Node("Flag", [6, 21, 2], active=False, components=[mesh({"box": [0.1, 1.2, 2]}, "Ellandor/StripRed", False)])]),
    ])


def write(name, extends, comment, look, children, extra_overrides=()):
    lines = ["# " + line for line in comment] + ["# Written by scripts/ellandor_levels.py.", "extends: " + extends, "name: World", "overrides:"]
    for key, value in look.items():
        lines.append("  SceneLook.%s: \"%s\"" % (key, value) if isinstance(value, str) else "  SceneLook.%s: %s" % (key, fmt(value)))
    for key, value in extra_overrides:
        lines.append("  %s: %s" % (key, value))
    lines.append("children:")
    for child in children:
        lines.extend(child.lines(2))
    with open(os.path.join(OUT, name + ".yaml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def ember_vale():
    children = [
        speed_pad("Speed Pad", 76, 3.0, 1.2),
        slow_strip("Rumble Strip", 88.5, 3.0),
        Node("Fog Gate", [0, 9.3, 104], components=[box([8, 6, 2], True), "TriggerFog: {fogAnimStartEnd: [45, 230], fogAnimSpeed: 1.5}"]),
        Node("Flight Camera", [0, 20, 190], components=[box([60, 40, 120], True), "CameraRotationTrigger: {changeRotation: false, rotationSpeed: 3}"]),
        Node("Flight Guide", [0, 18, 200], components=[box([40, 36, 140], True),
                                                      "TriggerChangeRigidbody: {layerMask: 512, useTargetVelocity: true, targetVelocity: %s, checkRearWheelDrive: true, checkOnPerFrame: true, changeVelSpeed: 4}" % ref("Target", "Transform")]),
        crates_thrown("Crate Toss", 168),
        trampoline("Trampoline", 182),
        roller_crates("Roller Crates", 191),
        shutter_wall("Shutter Wall", 202, 5, 7, 6, (2.0, 1.4, 1.2), 4.2, 5),
        teleports([0, 0, 214], [-16, 0, 228], -90),
        shatter_pillar("Pillar L", -2.2, 222, ["Pillar R"]),
        shatter_pillar("Pillar R", 2.2, 224),
        falling_shelf("Falling Shelf", 232),
        barrels_explosion("Barrel Blast", 242),
        building("House", 0, 254),
        interiors(["Inside 1", "Inside 2"]),
        Node("Wall Camera", [0, 6, 196], components=[box([30, 12, 8], True), "CameraTrigger: {layerMask: 512}", "HitParticle: {hitParticle: %s, activateSlowMotion: false}" % ref("Level Effects/Dust")]),
        random_props("Random Props", [(-9, 140), (9, 160), (-10, 190), (10, 235), (-9, 270)]),
        switches(120),
        scenery(120, 420, 7),
        cloud_loop(),
        Node("Camera Setting", components=["SetMoveCameraParametersPerLevel: {flyingAndLandingTargetRotationEuler: [-55, 70, 0]}"]),
    ]
    write("EmberVale", "Levels/Level1",
          ["Ellandor's first level: the autumn valley at sunset. A glowing pad and a rumble strip on the road; over the",
           "ramp thrown crates, a trampoline and the brick wall that comes down over several runs, then a pair of portals,",
           "pillars, a shelf, barrels and a house that shows its inside when hit, before the target."],
          {"skyTop": "#4A2A6A", "skyHorizon": "#F6A46E", "skyBottom": "#C56A4C", "fogColor": "#EFA487", "fogStart": 60, "fogEnd": 320, "ambientLight": "#7C5C68"},
          children, [("Props/active", "false")])


def harbour():
    floats = []
    for i in range(6):
        x = -6 + 2.4 * i
        shape = {"box": [1, 1, 1]} if i % 2 else {"cylinder": [0.5, 1.1]}
        collider = box([1, 1, 1]) if i % 2 else "CapsuleCollider: {radius: 0.5, height: 1.1}"
        # Afloat from the start: dropped from above, they would plunge into the deep before they came up.
        floats.append(Node("Float %d" % i, [x, -0.25 + 0.05 * (i % 3), (i % 3) * 3 - 3], components=[
            mesh(shape, M + "Crate" if i % 2 else "Ellandor/BarrelRed"), collider, "Body: {mass: 3, angularDrag: 1}", "Buoyancy: {buoyantForce: 9, depthPower: 0.8}"]))
    river = Node("River", [0, 0, 139], children=[
        Node("Surface", [0, -0.55, 0], components=[mesh({"plane": [120, 34]}, "Ellandor/River", False),
                                                  "WaterUVAnim: {renderers: [%s], speed: [0.05, 0.18], useCurve: true, stopOnGameplay: false}" % ref("River/Surface", "MeshRenderer")]),
        # The water that brakes and floats things reaches 1.5 m down; below it, down to the sea floor, lies the deep
        # water. Whatever sinks into the deep darkens the river with the overlay over its face for the rest of the
        # level. The deep touches no other volume (not the braking water, the floor or the sea's resets beside it),
        # since any entry at all switches the overlay on.
        Node("Volume", [0, -1.25, 0], layer="Water", tag="Water", components=[box([120, 1.5, 34], True), "WaterBody: {}", "WaterSlowDownTrigger: {usePartciles: true}"]),
        Node("Under Water", [0, -2.8, 0], components=[box([88, 1.3, 34], True), "WaterLayerOnCamera: {spriteRenderer: %s}" % ref("River/Under Water/Tint", "SpriteRenderer")],
             children=[Node("Tint", [0, 2.3, 0], [90, 0, 0], components=["SpriteRenderer: {enabled: false, size: [120, 34], color: \"#1F5D7ACC\"}"])]),
        Node("Floats", children=floats),
    ])
    # Cargo on the near quay, thrown into the river as the car comes up the ramp: it plunges through the braking
    # water into the deep, and the river darkens under the car's flight.
    cargo = [Node("Crate %d" % i, [(-6 if i % 2 else 6), 0.5 + (i // 2) * 1.0, 118], components=[
        mesh({"box": [1, 1, 1]}, M + "Crate"), box([1, 1, 1]), "Body: {mass: 10, kinematic: true}"]) for i in range(4)]
    cargo_toss = Node("Cargo Toss", [0, 0, 0], children=[
        Node("Trigger", [0, 0, 70], components=[box([10, 60, 2], True), "TriggerAddForce: {forceToAdd: [0, 6, 9], rigidsToAddForce: [%s]}" %
                                               ", ".join(ref("Cargo Toss/Cargo/Crate %d" % i, "Body") for i in range(4))]),
        Node("Cargo", children=cargo)])
    children = [
        speed_pad("Speed Pad", 88, 3.4, 1.15),
        slow_strip("Rumble Strip", 96.5, 3.4),
        river,
        cargo_toss,
        trampoline("Trampoline", 300),
        teleports([0, 0, 312], [14, 0, 322], 90),
        shatter_pillar("Pillar L", -2.4, 318, ["Pillar R"]),
        shatter_pillar("Pillar R", 2.4, 320),
        switches(260),
        random_props("Random Props", [(-9, 290), (9, 305), (-10, 330)]),
        scenery(250, 440, 11),
    ]
    write("Harbour", "Levels/Level2",
          ["Ellandor's second level: the misty river harbour at dawn. The jump crosses the river, where crates and",
           "barrels float and whatever falls in is braked and splashes; a trampoline and a pair of portals wait on the",
           "far bank before the target."],
          {"skyTop": "#2F6E86", "skyHorizon": "#CFE6E0", "skyBottom": "#7FA8A0", "fogColor": "#BFDCD6", "fogStart": 50, "fogEnd": 300, "ambientLight": "#6A7C80"},
          # The harbour's river brakes and swallows what falls in, in place of the shared level's reset in the water.
          children, [("Props/active", "false"), ("River Reset 1/active", "false")])


# ---------------------------------------------------------------------------------------------------------------
# The band at the summit: two forked posts either side of the track, a thick band from each fork to a pouch behind
# the car. The pouch goes back with the car as the player pulls down; the band's two arms turn and stretch to meet
# it. The arms are pivots at the forks whose x scale is the arm's length.

BAND_HALF_SPAN = 4.4   # metres from the track's middle to a fork
BAND_HEIGHT = 0.95     # of the band above the track's top
BAND_PULL = 3.8        # metres the pouch goes back at a full pull (the controller's deltaMove)


def band_keys(times_and_depths):
    """Curves of the pouch and both arms for the pouch `depth` metres behind its rest point at each time."""
    pouch, angle, length = [], [], []
    for t, depth in times_and_depths:
        pouch.append((t, -depth))
        angle.append((t, math.degrees(math.atan2(depth, BAND_HALF_SPAN))))
        length.append((t, math.hypot(BAND_HALF_SPAN, depth)))

    def curve(keys, scale=1.0):
        return "{keys: [%s]}" % ", ".join("{time: %s, value: %s}" % (fmt(float(t)), fmt(round(v * scale, 3))) for t, v in keys)

    return [
        '{path: Pouch, property: localPosition.z, curve: %s}' % curve(pouch),
        '{path: "Arm L", property: localEulerAngles.y, curve: %s}' % curve(angle),
        '{path: "Arm R", property: localEulerAngles.y, curve: %s}' % curve(angle, -1.0),
        '{path: "Arm L", property: localScale.x, curve: %s}' % curve(length),
        '{path: "Arm R", property: localScale.x, curve: %s}' % curve(length),
    ]


def write_clip(name, comment, wrap, keys):
    os.makedirs(CLIPS, exist_ok=True)
    lines = ["# " + comment, "# Written by scripts/ellandor_levels.py.", "AnimationClip:", "  length: 1", "  wrapMode: " + wrap, "  curves:"]
    lines += ["    - " + k for k in keys]
    with open(os.path.join(CLIPS, name + ".yaml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def band_clips():
    """The pull, whose time the controller sets to the share of the pull, and a release for each quarter of power:
    the pouch snaps forward past its rest point and wobbles back, farther the harder it was pulled."""
    write_clip("Pull", "The band pulled back: the controller holds the clip at the share of the pull.", "Once",
               band_keys([(i / 4.0, BAND_PULL * i / 4.0) for i in range(5)]))
    for power in (25, 50, 75, 100):
        start = BAND_PULL * power / 100.0
        write_clip("Release%d" % power, "The band let go from %d per cent: a snap forward past rest, a wobble, still." % power, "Once",
                   band_keys([(0, start), (0.12, -0.45 * start), (0.3, 0.2 * start), (0.5, -0.08 * start), (0.7, 0.03 * start), (1, 0)]))


def summit_band(z):
    """The slingshot at the top of the summit's track; its pouch rests at `z`, against the car's tail."""
    arms = []
    for side, x, sign in (("L", -BAND_HALF_SPAN, 1), ("R", BAND_HALF_SPAN, -1)):
        arms.append(Node("Arm " + side, [x, BAND_HEIGHT, 0], scale=[BAND_HALF_SPAN, 1, 1], children=[
            Node("Strap", [sign * 0.5, 0, 0], components=[mesh({"box": [1, 0.34, 0.34]}, "Ellandor/Band", False)])]))
    posts = []
    for side, x in (("L", -BAND_HALF_SPAN - 0.35), ("R", BAND_HALF_SPAN + 0.35)):
        posts.append(Node("Post " + side, [x, 0, 0], children=[
            Node("Stem", [0, 0.8, 0], components=[mesh({"cylinder": [0.5, 1.6]}, M + "Trunk")]),
            Node("Fork In", [0.22 if x < 0 else -0.22, 1.55, 0], [0, 0, -14 if x < 0 else 14], components=[mesh({"cylinder": [0.3, 0.9]}, M + "Trunk")]),
            Node("Fork Out", [-0.22 if x < 0 else 0.22, 1.55, 0], [0, 0, 14 if x < 0 else -14], components=[mesh({"cylinder": [0.3, 0.9]}, M + "Trunk")]),
            Node("Wrap", [0, BAND_HEIGHT, 0], components=[mesh({"cylinder": [0.62, 0.4]}, "Ellandor/Band", False)]),
        ]))
    clips = ", ".join("Clips/Slingshot/" + c for c in ("Pull", "Release25", "Release50", "Release75", "Release100"))
    return Node("Slingshot", [0, 30, z], components=[
        "RampSlingshotController: {slingshotHandleTrans: %s, deltaMove: %s}" % (ref("Slingshot/Pouch", "Transform"), fmt(BAND_PULL)),
        "AnimationPlayer: {clip: Clips/Slingshot/Pull, clips: [%s], playAutomatically: false}" % clips,
    ], children=posts + arms + [
        Node("Pouch", [0, BAND_HEIGHT, 0], components=[mesh({"box": [1.8, 0.8, 0.3]}, "Ellandor/BandPouch", False)]),
    ])


def summit():
    children = [
        summit_band(-8.6),
        trampoline("Trampoline", 420),
        shatter_pillar("Pillar L", -2.4, 470, ["Pillar R"]),
        shatter_pillar("Pillar R", 2.4, 472),
        barrels_explosion("Barrel Blast", 520),
        random_props("Random Props", [(-9, 200), (9, 260), (-10, 330), (10, 400), (-9, 500)]),
        scenery(160, 560, 5),
        cloud_loop(),
    ]
    write("Summit", "Levels/Level3",
          ["Ellandor's third level: the snowy summit under an autumn dusk. A slingshot at the top holds the car: the",
           "player pulls it back and lets go, and the car starts its run as fast as it was pulled. Over the town, a",
           "trampoline, pillars and barrels wait on the long landing before the farthest target."],
          {"skyTop": "#3A2C62", "skyHorizon": "#F2A27A", "skyBottom": "#B8786A", "fogColor": "#E6A890", "fogStart": 70, "fogEnd": 360, "ambientLight": "#7A6070"},
          children, [("Props/active", "false")])
    band_clips()


if __name__ == "__main__":
    ember_vale()
    harbour()
    summit()
