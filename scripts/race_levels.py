#!/usr/bin/env python3
"""Writes the downhill race levels of Seftavi, Fennoch and Lorquin: the route of each level, baked from its way points
into the clip "Scene" that the racers play, the road laid along it, the scenery beside it, the pack of named
opponents and the finish (with Lorquin's podium, where the winner waves in the cutscene after a won race). It also
writes Fennoch's sled riders: the store's roster and each rider's figure, the stuntman's in its own colours and
headgear (their card pictures are then drawn by scripts/rider_portraits.py). Run from the repository's root; it
rewrites the files it owns and nothing else.

    scripts/race_levels.py
"""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

METRES_A_SECOND = 10.0  # Route metres a second of clip at playback speed 1.
KEY_EVERY = 0.5  # Clip seconds between keys.
ROAD_STEP = 5.0  # Metres a road slab.


def catmull(points, steps=24):
    """A smooth line through the way points."""
    out = []
    pts = [points[0]] + points + [points[-1]]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(3)))
    out.append(points[-1])
    return out


def resample(line, step):
    """Points `step` metres apart along the line, with the distance of each."""
    dist = [0.0]
    for a, b in zip(line, line[1:]):
        dist.append(dist[-1] + math.dist(a, b))
    total = dist[-1]
    out = []
    d = 0.0
    j = 0
    while d <= total + 1e-6:
        while j < len(dist) - 2 and dist[j + 1] < d:
            j += 1
        span = dist[j + 1] - dist[j]
        t = 0 if span <= 0 else (d - dist[j]) / span
        a, b = line[j], line[j + 1]
        out.append((tuple(a[k] + (b[k] - a[k]) * t for k in range(3)), d))
        d += step
    return out, total


def heading(a, b):
    dx, dy, dz = (b[k] - a[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return yaw, pitch


def unwrap(angles):
    out = [angles[0]]
    for a in angles[1:]:
        while a - out[-1] > 180:
            a -= 360
        while a - out[-1] < -180:
            a += 360
        out.append(a)
    return out


def keys(times, values):
    """Hermite keys whose tangents follow the neighbours, so that the route runs on at an even pace."""
    out = []
    n = len(values)
    for i in range(n):
        lo, hi = max(i - 1, 0), min(i + 1, n - 1)
        slope = (values[hi] - values[lo]) / (times[hi] - times[lo]) if hi > lo else 0.0
        out.append("{time: %.2f, value: %.3f, inTangent: %.4f, outTangent: %.4f}" % (times[i], values[i], slope, slope))
    return "[" + ", ".join(out) + "]"


def bake(line):
    """The route clip: position and heading of the racer's object over clip time."""
    samples, total = resample(line, METRES_A_SECOND * KEY_EVERY)
    pts = [p for p, _ in samples]
    times = [d / METRES_A_SECOND for _, d in samples]
    yaws, pitches = [], []
    for i in range(len(pts)):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        yaw, pitch = heading(a, b)
        yaws.append(yaw)
        pitches.append(pitch)
    yaws = unwrap(yaws)
    curves = []
    for axis, k in (("x", 0), ("y", 1), ("z", 2)):
        curves.append('    - {path: "", property: localPosition.%s, curve: {keys: %s}}' % (axis, keys(times, [p[k] for p in pts])))
    curves.append('    - {path: "", property: localEulerAngles.x, curve: {keys: %s}}' % keys(times, pitches))
    curves.append('    - {path: "", property: localEulerAngles.y, curve: {keys: %s}}' % keys(times, yaws))
    return "AnimationClip:\n  length: %.2f\n  wrapMode: Once\n  curves:\n%s\n" % (times[-1], "\n".join(curves)), total


def frames(line, step):
    """Position, yaw and pitch every `step` metres."""
    samples, total = resample(line, step)
    out = []
    for i, (p, d) in enumerate(samples):
        a = samples[max(i - 1, 0)][0]
        b = samples[min(i + 1, len(samples) - 1)][0]
        yaw, pitch = heading(a, b)
        out.append((p, yaw, pitch, d))
    return out, total


def v(p):
    return "[%.2f, %.2f, %.2f]" % p


def side(p, yaw, offset, up=0.0):
    r = math.radians(yaw)
    return (p[0] + math.cos(r) * offset, p[1] + up, p[2] - math.sin(r) * offset)


# The games. Each level: its way points (x, y, z), look and scenery kind; the opponents' tuning.

NAMES = ["Marek", "Ilona", "Tobiasz", "Runa", "Kasper", "Ottilie", "Baltazar", "Yuki", "Soren", "Edda", "Lucan",
         "Maja", "Ferran", "Nadia", "Osric", "Talia", "Jarek", "Wren", "Emil", "Sabine", "Hugo", "Linnea", "Dario",
         "Freya", "Anton", "Ines", "Viggo", "Leona", "Caspian", "Mira"]
# (name, first name index, end, flag pictures, may borrow the default names)
COUNTRIES = [("Default", 0, 10, ["UI/Pictures/Flags/Blue"], False),
             ("North", 10, 18, ["UI/Pictures/Flags/White", "UI/Pictures/Flags/Red"], True),
             ("South", 18, 24, ["UI/Pictures/Flags/Green"], True),
             ("East", 24, 30, ["UI/Pictures/Flags/Gold"], False)]
FLAG_COLOURS = {"Blue": ("#1F5FBF", "#FFFFFF"), "White": ("#F2F2F2", "#C8102E"), "Red": ("#C8102E", "#FFD200"),
                "Green": ("#138A36", "#FFFFFF"), "Gold": ("#F2B705", "#1B1B1B")}

GAMES = {
    "Seftavi": {
        "vehicle": "bike",
        "levels": [
            ("MountainRoad", "mountain", [(0, 60, 0), (0, 57, 40), (14, 50, 90), (-10, 42, 140), (-24, 34, 190),
                                          (2, 26, 240), (22, 18, 290), (10, 12, 330), (0, 8, 370)]),
            ("Canyon", "canyon", [(0, 70, 0), (0, 66, 40), (-18, 58, 85), (6, 48, 130), (26, 40, 170), (8, 30, 215),
                                  (-16, 22, 260), (-6, 14, 305), (0, 10, 350)]),
            ("CityHill", "city", [(0, 40, 0), (0, 38, 40), (0, 32, 100), (24, 28, 140), (40, 22, 190), (40, 16, 240),
                                  (18, 12, 280), (0, 8, 330)]),
        ],
        "looks": {
            "mountain": ("#5F9BE0", "#DDEBF7", "#9FB7C9", "#DDEBF7", "#7A8090", "SeftaviAsphalt", "SeftaviRock", "SeftaviPine"),
            "canyon": ("#E08A4F", "#F6D2A2", "#B9653A", "#F6D2A2", "#8A6A58", "SeftaviDust", "SeftaviSandstone", "SeftaviScrub"),
            "city": ("#3A4E8C", "#F0B98A", "#5A5470", "#E7B08C", "#6E6878", "SeftaviAsphalt", "SeftaviConcrete", "SeftaviGlass"),
        },
        # speed against the player's first target, start shift in clip seconds, weave amplitude, suit colour
        "opponents": [(0.93, 0.6, 3.2, "#D33A2C"), (0.97, 0.3, -3.6, "#2C7BD3"), (0.9, 0.9, 1.8, "#F2B705"),
                      (0.95, 0.0, -2.2, "#3BAA5C")],
    },
    "Fennoch": {
        "vehicle": "sled",
        "levels": [
            ("GlacierRun", "snow", [(0, 80, 0), (0, 77, 40), (-16, 68, 90), (12, 58, 140), (28, 48, 185),
                                     (6, 38, 230), (-20, 28, 280), (-8, 20, 325), (0, 14, 365)]),
            ("FrozenGorge", "gorge", [(0, 75, 0), (0, 72, 40), (20, 64, 85), (-4, 54, 130), (-26, 45, 175),
                                      (-8, 35, 220), (16, 26, 265), (6, 18, 310), (0, 12, 350)]),
            ("AlpineVillage", "village", [(0, 50, 0), (0, 48, 40), (-10, 42, 90), (-30, 36, 130), (-30, 28, 180),
                                          (-8, 22, 225), (12, 16, 270), (0, 10, 320)]),
        ],
        "looks": {
            "snow": ("#8FC3F2", "#F4F9FF", "#DCE8F2", "#EEF5FC", "#8E9AAE", "FennochIce", "FennochSnowbank", "FennochFir"),
            "gorge": ("#6C7FB8", "#D9E4F5", "#A9B8CE", "#D9E4F5", "#7D879E", "FennochIce", "FennochBlueRock", "FennochFir"),
            "village": ("#F08F7A", "#FCE3C8", "#C9B3C4", "#FCE3C8", "#8C7B86", "FennochIce", "FennochTimber", "FennochFir"),
        },
        "opponents": [(0.94, 0.5, 2.8, "#7B2CD3"), (0.96, 0.2, -3.4, "#D32C8E"), (0.91, 0.8, 1.6, "#E0662C"),
                      (0.95, 0.0, -2.0, "#2CB5D3")],
    },
    "Lorquin": {
        "vehicle": "cart",
        "podium": True,
        "levels": [
            ("OldTown", "town", [(0, 55, 0), (0, 52, 40), (12, 46, 85), (26, 39, 130), (8, 31, 175), (-18, 24, 220),
                                 (-10, 17, 265), (4, 11, 305), (0, 7, 340)]),
            ("Orchard", "orchard", [(0, 62, 0), (0, 59, 40), (-14, 52, 85), (-26, 44, 130), (-6, 35, 175),
                                    (18, 27, 220), (12, 19, 265), (-4, 12, 310), (0, 8, 350)]),
            ("SeaCliffs", "cliffs", [(0, 66, 0), (0, 63, 40), (16, 55, 85), (28, 46, 130), (6, 37, 175),
                                     (-20, 28, 220), (-12, 19, 265), (2, 12, 310), (0, 8, 350)]),
        ],
        "looks": {
            "town": ("#E07A3A", "#FBD9A8", "#B97A5A", "#F5CFA0", "#8A6A5A", "LorquinCobble", "LorquinTerracotta", "LorquinShutter"),
            "orchard": ("#5AA8E8", "#EAF6E0", "#A8C890", "#E6F2DA", "#7A8A70", "LorquinTarmac", "LorquinHedge", "LorquinBlossom"),
            "cliffs": ("#2F8FD8", "#DDF2FA", "#8CC4D8", "#DDF2FA", "#708A96", "LorquinTarmac", "LorquinChalk", "LorquinGorse"),
        },
        "opponents": [(0.93, 0.5, 3.0, "#E0662C"), (0.96, 0.2, -3.2, "#2C9BD3"), (0.9, 0.8, 1.8, "#D3C12C"),
                      (0.95, 0.0, -2.4, "#C22C5A")],
    },
}

MATERIALS = {
    "SeftaviAsphalt": "#4A4D55", "SeftaviRock": "#8C8A8F", "SeftaviPine": "#2E6B3E", "SeftaviDust": "#C98D5A",
    "SeftaviSandstone": "#C46A3E", "SeftaviScrub": "#7A8A3A", "SeftaviConcrete": "#B8B2AA", "SeftaviGlass": "#F2C27A",
    "SeftaviLine": "#F5F1E6", "SeftaviGate": "#D33A2C", "SeftaviKicker": "#E0A04A", "SeftaviKickerStripe": "#1B1B1B",
    "FennochIce": "#D6ECF7", "FennochSnowbank": "#FFFFFF", "FennochFir": "#1F5A48", "FennochBlueRock": "#7C8FB0",
    "FennochTimber": "#8A5A3C", "FennochLine": "#3A7BD5", "FennochGate": "#7B2CD3",
    "LorquinCobble": "#9A8C80", "LorquinTerracotta": "#C8643C", "LorquinShutter": "#3C7A6A", "LorquinTarmac": "#55585E",
    "LorquinHedge": "#3E7A34", "LorquinBlossom": "#F4B8CC", "LorquinChalk": "#EDEBE2", "LorquinGorse": "#D8B82A",
    "LorquinLine": "#FFFFFF", "LorquinGate": "#E0662C", "LorquinHay": "#E2C46A", "LorquinPodium": "#F2F2F2",
}


# Kicker ramps on one side of a route: (share of the route, metres right of the middle; negative is left). A rider who
# steers onto one is thrown off the bike: the race's crash, after which the revive is offered.
KICKERS = {
    "MountainRoad": [(0.30, 4.2)],
}


def kickers(name, pts, total, game):
    """The kicker ramps of a level: a tilted board on the road and the take-off box over its lip."""
    out = []
    for k, (share, offset) in enumerate(KICKERS.get(name, [])):
        p, yaw, pitch, _ = min(pts, key=lambda f: abs(f[3] - share * total))
        q = side(p, yaw, offset)
        out.append("      - name: Kicker%s\n"
                   "        position: %s\n"
                   "        rotation: [%.2f, %.2f, 0]\n"
                   "        children:\n"
                   "          - {name: Ramp, position: [0, 0.45, 0], rotation: [-18, 0, 0], components: [MeshRenderer: {shape: {box: [2.2, 0.2, 3]}, material: Levels/Materials/%sKicker}]}\n"
                   "          - {name: Stripe, position: [0, 0.92, 1.36], rotation: [-18, 0, 0], components: [MeshRenderer: {shape: {box: [2.22, 0.06, 0.3]}, material: Levels/Materials/%sKickerStripe, castShadows: false}]}\n"
                   "          - {name: Riser, position: [0, 0.48, 1.45], components: [MeshRenderer: {shape: {box: [2.2, 0.96, 0.12]}, material: Levels/Materials/%sKickerStripe}]}\n"
                   "          - {name: Lip, position: [0, 1.2, 1.3], components: [BoxCollider: {size: [2.2, 2, 1]}, JumpTrigger: {}]}"
                   % ("" if k == 0 else " %d" % (k + 1), v(q), pitch, yaw, game, game, game))
    return out


def scenery(kind, pts, look, rng):
    """Things beside the road that give speed and height a scale."""
    out = []
    wall, plant = look[6], look[7]
    for i, (p, yaw, pitch, d) in enumerate(pts):
        if i % 2:
            continue
        for s in (-1, 1):
            off = s * (11 + (rng() * 10))
            q = side(p, yaw, off)
            name = "Prop %d%s" % (i, "L" if s < 0 else "R")
            if kind in ("mountain", "snow", "orchard"):
                h = 4 + rng() * 5
                out.append("      - name: %s\n        position: %s\n        children:\n"
                           "          - {name: Trunk, position: [0, %.2f, 0], components: [MeshRenderer: {shape: {cylinder: [0.5, %.2f]}, material: Levels/Materials/Trunk}]}\n"
                           "          - {name: Crown, position: [0, %.2f, 0], components: [MeshRenderer: {shape: {capsule: [%.2f, %.2f]}, material: Levels/Materials/%s}]}"
                           % (name, v((q[0], q[1] - 1, q[2])), h * 0.25, h * 0.5, h * 0.75, 1.4 + rng(), h, plant))
                if i % 6 == 0:
                    r = side(p, yaw, s * (24 + rng() * 8))
                    out.append("      - {name: %s Rock, position: %s, rotation: [0, %.0f, 0], components: [MeshRenderer: {shape: {box: [%.1f, %.1f, %.1f]}, material: Levels/Materials/%s}]}"
                               % (name, v((r[0], r[1] + 2, r[2])), rng() * 90, 6 + rng() * 6, 6 + rng() * 10, 6 + rng() * 6, wall))
            elif kind in ("canyon", "gorge", "cliffs"):
                h = 14 + rng() * 16
                r = side(p, yaw, s * (13 + rng() * 3))
                out.append("      - {name: %s, position: %s, rotation: [0, %.1f, 0], components: [MeshRenderer: {shape: {box: [5, %.1f, 11]}, material: Levels/Materials/%s}]}"
                           % (name, v((r[0], r[1] + h / 2 - 2, r[2])), yaw + rng() * 20 - 10, h, wall))
                if i % 4 == 0:
                    out.append("      - {name: %s Bush, position: %s, components: [MeshRenderer: {shape: {sphere: %.1f}, material: Levels/Materials/%s}]}"
                               % (name, v(side(p, yaw, s * 9.5, 0.3)), 0.8 + rng() * 0.6, plant))
            else:
                h = 8 + rng() * 14
                r = side(p, yaw, s * (14 + rng() * 2))
                out.append("      - name: %s\n        position: %s\n        rotation: [0, %.1f, 0]\n        children:\n"
                           "          - {name: Block, position: [0, %.2f, 0], components: [MeshRenderer: {shape: {box: [7, %.1f, 8]}, material: Levels/Materials/%s}]}\n"
                           "          - {name: Windows, position: [%.2f, %.2f, 0], components: [MeshRenderer: {shape: {box: [0.1, %.1f, 6]}, material: Levels/Materials/%s, castShadows: false}]}"
                           % (name, v((r[0], r[1] - 1, r[2])), yaw, h / 2, h, wall, -3.52 * s, h / 2 + 0.5, h - 2, plant))
    return out


def road(pts, game, material):
    out = []
    line = game + "Line"
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        mid = tuple((a[0][k] + b[0][k]) / 2 for k in range(3))
        yaw, pitch = heading(a[0], b[0])
        length = math.dist(a[0], b[0]) + 0.8
        r = math.radians(pitch)
        centre = (mid[0], mid[1] - 0.5 * math.cos(r), mid[2] - 0.5 * math.sin(r) * 0)
        out.append("      - {name: Slab %d, position: %s, rotation: [%.2f, %.2f, 0], components: [MeshRenderer: {shape: {box: [14, 1, %.2f]}, material: Levels/Materials/%s}, BoxCollider: {size: [14, 1, %.2f]}]}"
                   % (i, v(centre), pitch, yaw, length, material, length))
        if i % 2 == 0:
            out.append("      - {name: Line %d, position: %s, rotation: [%.2f, %.2f, 0], components: [MeshRenderer: {shape: {box: [0.3, 0.04, 2.4]}, material: Levels/Materials/%s, castShadows: false}]}"
                       % (i, v((mid[0], mid[1] + 0.02, mid[2])), pitch, yaw, line))
    return out


# Fennoch's sled riders, in the store's order: (template, id, what, suit, pants, headgear colour, headgear, goggles,
# currency, price). The first rides from the start. Headgear: the helmet's shape and place on the head, or None for
# the figure's own crash helmet; goggles: the visor's colour and shape, or None to take the visor off.
RIDERS = [
    ("Sledder", "sledder", "sledder", "#2456C8", "#1B2440", "#F4F4F4", None, ("#1B1B24", None), None, 0),
    ("Musher", "musher", "musher", "#C8312E", "#4A3222", "#8A6440", ({"cylinder": [0.32, 0.15]}, [0, 0.28, 0]), None,
     "coins", 150),
    ("Bobsledder", "bobsledder", "bobsledder", "#F2C230", "#1B1B1B", "#1B1B1B",
     ({"box": [0.29, 0.16, 0.29]}, [0, 0.24, -0.01]), ("#FF7A1A", {"box": [0.27, 0.08, 0.03]}), "coins", 600),
    ("Explorer", "explorer", "polar explorer", "#2E8B57", "#5A6470", "#F7F3EA",
     ({"cylinder": [0.28, 0.17]}, [0, 0.29, 0]), ("#7CC8FF", {"box": [0.22, 0.06, 0.02]}), "gems", 20),
]
SUIT_PARTS = ["Pelvis/Chest/Chest Skin", "Pelvis/Chest/LeftUpperArm/LeftUpperArm Skin",
              "Pelvis/Chest/LeftUpperArm/LeftForeArm/LeftForeArm Skin", "Pelvis/Chest/RightUpperArm/RightUpperArm Skin",
              "Pelvis/Chest/RightUpperArm/RightForeArm/RightForeArm Skin"]
PANTS_PARTS = ["Pelvis/Pelvis Skin", "Pelvis/LeftThigh/LeftThigh Skin", "Pelvis/LeftThigh/LeftShin/LeftShin Skin",
               "Pelvis/RightThigh/RightThigh Skin", "Pelvis/RightThigh/RightShin/RightShin Skin"]


def opponent_yaml(game, index, tuning, route, length):
    factor, shift, weave, colour = tuning
    weave_keys = "[{time: 0, value: 0}, {time: 0.12, value: %.2f}, {time: 0.35, value: %.2f}, {time: 0.6, value: %.2f}, {time: 0.85, value: %.2f}, {time: 1, value: %.2f}]" % (
        weave, -weave * 0.6, weave * 0.8, -weave * 0.4, weave * 0.5)
    model = "Racers/%sOpponent%d" % (game, index + 1)
    return ("      - name: Opponent %d\n"
            "        components:\n"
            "          - AnimationPlayer: {playAutomatically: false, clip: %s, clips: [%s]}\n"
            "          - OpponentGameplayAnimController: {gameAnim: {ref: Opponents/Opponent %d}, startTime: %.2f, speedUpgradeLevel: 0, speedMultiplierFactor: %.3f, localPosX: {keys: %s}}\n"
            "        children:\n"
            "          - {template: %s, name: Racer}\n"
            % (index + 1, route, route, index + 1, 1.0 + shift, factor, weave_keys, model))


def racer_template(game, index, tuning):
    colour = tuning[3]
    suit = "%sSuit%d" % (game, index + 1)
    if GAMES[game]["vehicle"] == "bike":
        ride = ("      - {name: Frame, position: [0, 0.75, 0], components: [MeshRenderer: {shape: {box: [0.3, 0.35, 1.5]}, material: Racers/Materials/%s}]}\n"
                "      - {name: Seat, position: [0, 0.95, -0.3], components: [MeshRenderer: {shape: {box: [0.28, 0.1, 0.6]}, material: VehicleTrim}]}\n"
                "      - {name: Bars, position: [0, 1.15, 0.5], components: [MeshRenderer: {shape: {box: [0.7, 0.05, 0.05]}, material: VehicleTrim}]}\n"
                "      - {name: Wheel F, position: [0, 0.42, 0.72], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.84, 0.18]}, material: VehicleTyre}]}\n"
                "      - {name: Wheel R, position: [0, 0.42, -0.72], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.84, 0.2]}, material: VehicleTyre}]}\n"
                % suit)
        seat = 0.98
    elif GAMES[game]["vehicle"] == "cart":
        ride = ("      - {name: Box, position: [0, 0.45, 0], components: [MeshRenderer: {shape: {box: [0.9, 0.35, 1.6]}, material: Racers/Materials/%s}]}\n"
                "      - {name: Wheel FL, position: [-0.5, 0.22, 0.6], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.44, 0.1]}, material: VehicleTyre}]}\n"
                "      - {name: Wheel FR, position: [0.5, 0.22, 0.6], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.44, 0.1]}, material: VehicleTyre}]}\n"
                "      - {name: Wheel RL, position: [-0.5, 0.22, -0.6], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.44, 0.1]}, material: VehicleTyre}]}\n"
                "      - {name: Wheel RR, position: [0.5, 0.22, -0.6], rotation: [0, 0, 90], components: [MeshRenderer: {shape: {cylinder: [0.44, 0.1]}, material: VehicleTyre}]}\n"
                % suit)
        seat = 0.7
    else:
        ride = ("      - {name: Deck, position: [0, 0.35, 0], components: [MeshRenderer: {shape: {box: [0.8, 0.12, 1.7]}, material: Racers/Materials/%s}]}\n"
                "      - {name: Nose, position: [0, 0.5, 0.9], rotation: [-35, 0, 0], components: [MeshRenderer: {shape: {box: [0.8, 0.1, 0.45]}, material: Racers/Materials/%s}]}\n"
                "      - {name: Runner L, position: [-0.38, 0.1, 0], components: [MeshRenderer: {shape: {box: [0.06, 0.08, 1.9]}, material: VehicleRim}]}\n"
                "      - {name: Runner R, position: [0.38, 0.1, 0], components: [MeshRenderer: {shape: {box: [0.06, 0.08, 1.9]}, material: VehicleRim}]}\n"
                % (suit, suit))
        seat = 0.55
    return ("# Opponent %d of %s's pack: its %s in its own colour and the rider of the roster's figure, who rides, idles and\n"
            "# dances at the finish; the label over it names it and shows its place. Written by scripts/race_levels.py.\n"
            "name: Racer\n"
            "children:\n"
            "  - name: Rider\n"
            "    layer: Ragdoll0\n"
            "    components:\n"
            "      - Body: {mass: 70, kinematic: true}\n"
            "      - BoxCollider: {size: [0.9, 1.6, 1.8], center: [0, 0.9, 0], trigger: true}\n"
            "      - OpponentAnimController: {playerAnim: {ref: Rider/Model}, addVelocityMultiplier: 0.625, addVelocityOnCollision: [{ref: Rider}], addLocalVelocityRand: [{minRange: [-2, 4, 2], maxRange: [2, 7, 6]}]}\n"
            "    children:\n"
            "%s"
            "      - name: Model\n"
            "        position: [0, %.2f, -0.25]\n"
            "        components:\n"
            "          - AnimationPlayer: {playAutomatically: false, clips: [Characters/Rider/Clips/RideLoop, Characters/Rider/Clips/Idle, Racers/Clips/Dance1, Racers/Clips/Dance2]}\n"
            "        children:\n"
            "          - template: Characters/Waving/Figure\n"
            "            position: [0, 0, 0]\n"
            "            overrides:\n"
            "              Chest/Chest Skin/MeshRenderer.material: Racers/Materials/%s\n"
            "              Chest/LeftUpperArm/LeftUpperArm Skin/MeshRenderer.material: Racers/Materials/%s\n"
            "              Chest/RightUpperArm/RightUpperArm Skin/MeshRenderer.material: Racers/Materials/%s\n"
            "              Chest/Head/Helmet/MeshRenderer.material: Racers/Materials/%s\n"
            "  - name: Label\n"
            "    position: [0, 2.9, 0]\n"
            "    components:\n"
            "      - PlaceListIndicatorGame: {startScaleDist: 8, endScaleDist: 30, minMaxScaleFactor: [0.55, 1], placeIndexTitle: {ref: Label/Scale/Place}, nameTitle: {ref: Label/Scale/Nick}, icon: {ref: Label/Scale/Flag}}\n"
            # In the mirrored picture the label turns round with it, so that the place and the name still read.
            "      - CameraMirrorObjectScaler: {mirrorVerticallyObjects: [{ref: Label}]}\n"
            "    children:\n"
            "      - name: Scale\n"
            "        children:\n"
            "          - {name: Place, position: [-0.75, 0, 0], components: [TextMesh: {text: \"\", fontSize: 64, fontStyle: Bold, characterSize: 0.05, color: \"#FFE27A\"}, Vantorel.Localization.LocalizedMeshLabel: {}]}\n"
            "          - {name: Flag, position: [-0.2, 0, 0], components: [SpriteRenderer: {size: [0.42, 0.28]}]}\n"
            "          - {name: Nick, position: [0.55, 0, 0], components: [TextMesh: {text: \"\", fontSize: 48, characterSize: 0.04, color: \"#FFFFFF\"}, Vantorel.Localization.LocalizedMeshLabel: {}]}\n"
            % (index + 1, game, GAMES[game]["vehicle"], ride, seat, suit, suit, suit, suit))


def level_yaml(game, name, kind, way):
    look = GAMES[game]["looks"][kind]
    line = catmull(way)
    clip, total = bake(line)
    route = "Levels/Routes/%s/Scene" % name
    pts, _ = frames(line, ROAD_STEP)
    seed = [sum(map(ord, name))]

    def rng():
        seed[0] = (seed[0] * 1103515245 + 12345) % (1 << 31)
        return seed[0] / float(1 << 31)

    slabs = road(pts, game, look[5])
    props = scenery(kind, pts, look, rng) + kickers(name, pts, total, game)
    end, end_yaw, _, _ = pts[-1]
    gate_at = pts[max(0, int(len(pts) * 0.97) - 1)]
    start = pts[0][0]
    opponents = "".join(opponent_yaml(game, i, t, route, total) for i, t in enumerate(GAMES[game]["opponents"]))
    countries = ", ".join("{name: %s, nameStartID: %d, nameEndID: %d, flags: [%s], canOverrideNameByUSA: %s}"
                          % (c[0], c[1], c[2], ", ".join(c[3]), "true" if c[4] else "false") for c in COUNTRIES)
    plaza = (end[0] + math.sin(math.radians(end_yaw)) * 30, end[1] - 0.5, end[2] + math.cos(math.radians(end_yaw)) * 30)
    ends = []
    for k in range(6):
        off = (k - 2.5) * 2.6
        p = side((end[0] + math.sin(math.radians(end_yaw)) * 14, end[1], end[2] + math.cos(math.radians(end_yaw)) * 14), end_yaw, off)
        ends.append("      - {name: Point %d, position: %s}" % (k, v(p)))
    return ("# %s: a downhill race of %d metres, %s. Written by scripts/race_levels.py from its way points: the route is\n"
            "# baked into the clip %s, which every racer plays on its own object.\n"
            "name: World\n"
            "components:\n"
            "  - SceneLook: {skyTop: \"%s\", skyHorizon: \"%s\", skyBottom: \"%s\", fogColor: \"%s\", fogStart: 80, fogEnd: 380, ambientLight: \"%s\"}\n"
            "children:\n"
            "  - name: Road\n"
            "    children:\n%s\n"
            "  - name: Finish Plaza\n"
            "    position: %s\n"
            "    rotation: [0, %.1f, 0]\n"
            "    components:\n"
            "      - MeshRenderer: {shape: {box: [60, 1, 80]}, material: Levels/Materials/%s}\n"
            "      - BoxCollider: {size: [60, 1, 80]}\n"
            "  - name: Scenery\n"
            "    children:\n%s\n"
            "  - name: Route Sampler\n"
            "  - name: Race\n"
            "    components:\n"
            "      - AnimationPlayer: {playAutomatically: false, clip: %s, clips: [%s]}\n"
            "      - GameplayAnimController: {gameAnimSampler: {ref: Route Sampler}, startTime: 1, cameraGamePosShiftSecondsForRot: 1.5}\n"
            "  - name: Opponents\n"
            "    components:\n"
            "      - OpponentIndicatorController: {}\n"
            "    children:\n%s"
            "  - name: Opponent Names\n"
            "    components:\n"
            "      - OpponentNames: {namesFile: Racers/opponent_names.txt, flagParams: [%s]}\n"
            "  - name: End Points\n"
            "    components:\n"
            "      - GameplayEndPositions: {positionPoints: [%s]}\n"
            "    children:\n%s\n"
            "  - name: Finish Gate\n"
            "    position: %s\n"
            "    rotation: [0, %.1f, 0]\n"
            "    components:\n"
            "      - BoxCollider: {size: [14, 6, 1], center: [0, 3, 0], trigger: true}\n"
            "      - SceneTarget: {}\n"
            "    children:\n"
            "      - {name: Post L, position: [-7.5, 3.5, 0], components: [MeshRenderer: {shape: {box: [0.6, 7, 0.6]}, material: Levels/Materials/%sGate}]}\n"
            "      - {name: Post R, position: [7.5, 3.5, 0], components: [MeshRenderer: {shape: {box: [0.6, 7, 0.6]}, material: Levels/Materials/%sGate}]}\n"
            "      - {name: Banner, position: [0, 7, 0], components: [MeshRenderer: {shape: {box: [15.6, 1.2, 0.3]}, material: Levels/Materials/%sGate}]}\n"
            "  - name: Jump Trigger\n"
            "    position: %s\n"
            "    components:\n"
            "      - BoxCollider: {size: [1, 1, 1], trigger: true}\n"
            "      - JumpTrigger: {}\n"
            % (name, total, kind, route, look[0], look[1], look[2], look[3], look[4], "\n".join(slabs),
               v(plaza), end_yaw, look[5], "\n".join(props), route, route, opponents, countries,
               ", ".join("{ref: End Points/Point %d}" % k for k in range(6)), "\n".join(ends),
               v(gate_at[0]), gate_at[1], game, game, game, v((end[0], end[1] - 30, end[2])))
            + (podium(game, pts, plaza, end_yaw) if GAMES[game].get("podium") else "")), clip


def podium(game, pts, plaza, yaw):
    """Lorquin's straw bales at the road's edges, which a cart steered too wide knocks aside, and the winner's podium
    on the finish plaza with the cutscene's camera before it: after a won race the rider's figure waves from it."""
    bales = []
    for n, i in enumerate(range(6, len(pts) - 6, 7)):
        p, road_yaw, pitch, _ = pts[i]
        q = side(p, road_yaw, 6.3 if n % 2 else -6.3, 0.55)
        bales.append("      - {name: Bale %d, position: %s, rotation: [%.1f, %.1f, 0], components: [MeshRenderer: {shape: {box: [1.2, 1.1, 2.2]}, material: Levels/Materials/%sHay}, "
                     "BoxCollider: {size: [1.2, 1.1, 2.2], trigger: true}, Body: {mass: 30, kinematic: true}, "
                     "KinematicRigid: {pointsToAdd: {x: 10, y: 20}, showTriggerEnterParticles: true, triggerEnterParticles: destroyParticles}]}"
                     % (n, v(q), pitch, road_yaw, game))
    r = math.radians(yaw)
    at = (plaza[0] + math.cos(r) * 8, plaza[1] + 0.5, plaza[2] - math.sin(r) * 8)
    return ("  - name: Bales\n"
            "    children:\n%s\n"
            "  - name: Cutscene\n"
            "    components:\n"
            "      - CutscenesController: {camera: {ref: Cutscene/Camera}, wavingAnimation: true, anchor: {ref: Cutscene/Podium/Anchor}, duration: 3, delay: 0.6}\n"
            "    children:\n"
            "      - name: Podium\n"
            "        position: %s\n"
            "        children:\n"
            "          - {name: Step, position: [0, 0.3, 0], components: [MeshRenderer: {shape: {box: [2.4, 0.6, 2.4]}, material: Levels/Materials/%sPodium}]}\n"
            "          - {name: Top, position: [0, 0.65, 0], components: [MeshRenderer: {shape: {box: [1.6, 0.1, 1.6]}, material: Levels/Materials/%sGate}]}\n"
            "          - {name: Left Step, position: [-2.2, 0.2, 0], components: [MeshRenderer: {shape: {box: [2, 0.4, 2]}, material: Levels/Materials/%sPodium}]}\n"
            "          - {name: Right Step, position: [2.2, 0.12, 0], components: [MeshRenderer: {shape: {box: [2, 0.24, 2]}, material: Levels/Materials/%sPodium}]}\n"
            "          - {name: Anchor, position: [0, 0.7, 0]}\n"
            "      - name: Camera\n"
            "        position: %s\n"
            "        rotation: [12, 0, 0]\n"
            "        components:\n"
            "          - Camera: {fieldOfView: 50, farClip: 400, depth: 1}\n"
            # Over the follow camera after a won race, mirrored with it when the settings' switch is on.
            "          - CameraMirror: {}\n"
            % ("\n".join(bales), v(at), game, game, game, game, v((at[0], at[1] + 3.0, at[2] - 9.5))))


def flag_svg(main, stripe):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40" viewBox="0 0 60 40">'
            '<rect width="60" height="40" rx="4" fill="%s"/><rect y="15" width="60" height="10" fill="%s"/>'
            '<rect width="60" height="40" rx="4" fill="none" stroke="#1B1B1B" stroke-opacity="0.35" stroke-width="2"/></svg>\n'
            % (main, stripe))


def flow(value):
    """A value in YAML's flow style: lists, maps, numbers and the texts of these files."""
    if isinstance(value, dict):
        return "{" + ", ".join("%s: %s" % (k, flow(x)) for k, x in value.items()) + "}"
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(flow(x) for x in value) + "]"
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


def rider_files(game):
    """The files of a game's sled riders: their materials, their figures and the store's roster."""
    files = {}
    head = "Pelvis/Chest/Head"
    for name, prefs, what, suit, pants, hat, headgear, goggles, _, _ in RIDERS:
        base = "Characters/Roster/Materials/%s%s" % (game, name)
        looks = [("Suit", suit, "suit"), ("Pants", pants, "trousers"), ("Hat", hat, "headgear")]
        if goggles:
            looks.append(("Goggles", goggles[0], "goggles"))
        for part, colour, noun in looks:
            files["variants/%s/%s%s.yaml" % (game, base, part)] = (
                "# The %s's %s. Written by scripts/race_levels.py.\n"
                "Material: {shader: Standard, colors: {_Color: '%s'}, floats: {_Glossiness: 0.4}}\n" % (what, noun, colour))
            if part in ("Suit", "Pants"):
                files["variants/%s/%s%sXRay.yaml" % (game, base, part)] = (
                    "# The %s's %s seen through while a bone flashes. Written by scripts/race_levels.py.\n"
                    "Material: {shader: Unlit/Transparent, colors: {_Color: '%s50'}}\n" % (what, noun, colour))
        lines = []
        for body in ("Model", "Ragdoll"):
            for path in SUIT_PARTS:
                lines.append("  %s/%s/MeshRenderer.material: %sSuit" % (body, path, base))
            for path in PANTS_PARTS:
                lines.append("  %s/%s/MeshRenderer.material: %sPants" % (body, path, base))
            lines.append("  %s/%s/Helmet/MeshRenderer.material: %sHat" % (body, head, base))
            if headgear:
                lines.append("  %s/%s/Helmet/MeshRenderer.shape: %s" % (body, head, flow(headgear[0])))
                lines.append("  %s/%s/Helmet/position: %s" % (body, head, flow(headgear[1])))
            if goggles is None:
                lines.append("  %s/%s/Visor/active: false" % (body, head))
            else:
                lines.append("  %s/%s/Visor/MeshRenderer.material: %sGoggles" % (body, head, base))
                if goggles[1]:
                    lines.append("  %s/%s/Visor/MeshRenderer.shape: %s" % (body, head, flow(goggles[1])))
        lines += ["  RagdollSkeleton.bodyStandardMaterial: %sSuit" % base,
                  "  RagdollSkeleton.bodyTransparentMaterial: %sSuitXRay" % base,
                  "  RagdollSkeleton.bodyStandardMaterial2: %sPants" % base,
                  "  RagdollSkeleton.bodyTransparentMateria2: %sPantsXRay" % base]
        files["variants/%s/Characters/%s.yaml" % (game, name)] = (
            "# %s's %s: the stuntman's figure in its own colours and headgear, which the sled's loader puts on the\n"
            "# rider. Written by scripts/race_levels.py.\n"
            "extends: Characters/Stuntman\nname: %s\noverrides:\n%s\n" % (game, what, name, "\n".join(lines)))
    entries = []
    for name, prefs, _, _, _, _, _, _, currency, price in RIDERS:
        entry = {"name": name, "prefsName": prefs}
        if currency is None:
            entry["isDefaultUnlocked"] = True
        else:
            entry.update({"currency": currency, "price": price})
        entry["picture"] = "UI/Pictures/Riders/%s" % prefs
        entries.append("  - %s" % flow(entry))
    first, cheap, dear, gems = (r[2] for r in RIDERS)
    files["variants/%s/Characters/%sRoster.yaml" % (game, game)] = (
        "# The sled riders of %s's store: the %s rides from the start; the %s and the %s are bought with the\n"
        "# races' coins and the %s with gems. The outfits are the shared ones. Written by scripts/race_levels.py.\n"
        "extends: Characters/CharacterRoster\nname: Character Roster\noverrides:\n  CharacterManager.characters:\n%s\n"
        % (game, first, cheap, dear, gems, "\n".join(entries)))
    return files


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    write("common/Racers/opponent_names.txt", "\n".join(NAMES))
    for flag, (main_colour, stripe) in FLAG_COLOURS.items():
        write("common/UI/Pictures/Flags/%s.svg" % flag, flag_svg(main_colour, stripe))
    for material, colour in MATERIALS.items():
        write("common/Levels/Materials/%s.yaml" % material, 'Material: {colors: {_Color: "%s"}}\n' % colour)
    for path, text in rider_files("Fennoch").items():
        write(path, text)
    for game, plan in GAMES.items():
        for i, tuning in enumerate(plan["opponents"]):
            write("common/Racers/Materials/%sSuit%d.yaml" % (game, i + 1), 'Material: {colors: {_Color: "%s"}}\n' % tuning[3])
            write("common/Racers/%sOpponent%d.yaml" % (game, i + 1), racer_template(game, i, tuning))
        for slot, (name, kind, way) in enumerate(plan["levels"]):
            level, clip = level_yaml(game, name, kind, way)
            write("variants/%s/Levels/%s.yaml" % (game, name), level)
            write("variants/%s/Levels/Routes/%s/Scene.yaml" % (game, name), "# The route of %s, baked by scripts/race_levels.py.\n%s" % (name, clip))
            write("variants/%s/scenes/Level%d.yaml" % (game, slot + 1),
                  "# %s's race %d, %s, loaded into the scene \"Main\" when it is chosen.\nobjects:\n  - template: Levels/%s\n"
                  % (game, slot + 1, name, name))


if __name__ == "__main__":
    main()
