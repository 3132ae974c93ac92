#!/usr/bin/env python3
"""Writes the side-view tracks of the 2D car games: each track's ground line (collider and the swept ground under
it), the start and the kicker ramp, the pit, the landing with its props, the finish zone and the flag pole, and the
scenery behind it (hills in two rows for parallax, trees, clouds). Run from the repository root; the files it writes
are checked in beside it."""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".") if isinstance(v, float) else str(v)


def vec(*vs):
    return "[" + ", ".join(fmt(float(v)) for v in vs) + "]"


def points(ps):
    return "[" + ", ".join(vec(x, y) for x, y in ps) + "]"


def curve(p0, p1, steps, ease):
    """Points from p0 to p1 (p0 left out) whose height follows an ease in and out."""
    out = []
    for i in range(1, steps + 1):
        t = i / steps
        k = (1 - math.cos(math.pi * t)) / 2 if ease else t
        out.append((p0[0] + (p1[0] - p0[0]) * t, p0[1] + (p1[1] - p0[1]) * k))
    return out


def ground(name, line, material, edge_material, tag=None, depth=7.0, fill=60.0):
    """A piece of ground: its top line collides on "ground2D", and a deep swept slab under it is what is seen."""
    lines = [f"  - name: {name}", "    layer: ground2D"]
    if tag:
        lines.append(f"    tag: {tag}")
    lines += [
        "    components:",
        f"      - EdgeCollider2D: {{points: {points(line)}, material: {{friction: 0.9, bounciness: 0}}}}",
        "    children:",
        f"      - {{name: Fill, components: [MeshRenderer: {{shape: {{sweep: {{profile: [[-{fmt(depth)}, 0], [{fmt(depth)}, 0], [{fmt(depth)}, -{fmt(fill)}], [-{fmt(depth)}, -{fmt(fill)}]], path: {path3(line)}}}}}, material: {material}}}]}}",
        f"      - {{name: Top, position: [0, 0.02, 0], components: [MeshRenderer: {{shape: {{sweep: {{profile: [[-{fmt(depth + 0.1)}, 0.12], [{fmt(depth + 0.1)}, 0.12], [{fmt(depth + 0.1)}, -0.5], [-{fmt(depth + 0.1)}, -0.5]], path: {path3(line)}}}}}, material: {edge_material}}}]}}",
    ]
    return lines


def path3(line):
    return "[" + ", ".join(vec(x, y, 0) for x, y in line) + "]"


def box(name, pos, size, material, rotation=0.0, extra=None, layer=None):
    lines = [f"  - name: {name}"]
    if layer:
        lines.append(f"    layer: {layer}")
    lines.append(f"    position: {vec(*pos)}")
    if rotation:
        lines.append(f"    rotation: {vec(0, 0, rotation)}")
    lines.append("    components:")
    lines.append(f"      - MeshRenderer: {{shape: {{box: {vec(*size)}}}, material: {material}}}")
    for e in extra or []:
        lines.append(f"      - {e}")
    return lines


def crate(name, x, y, size, material, mass):
    return box(name, (x, y + size / 2, 0), (size, size, size), material,
               extra=[f"BoxCollider2D: {{size: {vec(size, size)}}}", f"Body2D: {{mass: {fmt(float(mass))}}}"])


# The lowest height the flag scores a hit at: a car lower down, rolling along the ground, counts as this high.
FLAG_FLOOR = 1.2


def flag_pole(x, y, stars, colors):
    """The finish pole: a trigger along its height scores the car's hit, and its flag rides with the car.

    The first star stands at the flag's floor, so that every hit earns one and a won run is never starless; the
    other two ask for a car still flying as it passes."""
    assert stars[0] <= FLAG_FLOOR < stars[1] < stars[2], stars
    height = stars[2] + 2.5
    pole = [
        "  - name: Finish Pole",
        f"    position: {vec(x, y, 1.5)}",
        "    components:",
        "      - FinishFlag2D: {flagParent: {ref: Finish Pole/Flag}, flagMoveSpeed: 4, "
        f"minLocalFlagY: {fmt(FLAG_FLOOR)}, maxLocalFlagY: {fmt(height - 0.6)}, positionStar1: {{ref: Finish Pole/Star 1}}, positionStar2: {{ref: Finish Pole/Star 2}}, "
        "positionStar3: {ref: Finish Pole/Star 3}}",
        "    children:",
        f"      - {{name: Pole, position: {vec(0, height / 2, 0)}, components: [MeshRenderer: {{shape: {{cylinder: {vec(0.3, height)}}}, material: Levels/Materials/PostWhite}}]}}",
        f"      - {{name: Base, position: [0, 0.2, 0], components: [MeshRenderer: {{shape: {{box: [1.4, 0.4, 1.4]}}, material: Levels/Materials/Dark}}]}}",
        f"      - {{name: Flag, position: [0.9, 1.5, 0], children: [{{name: Cloth, components: [MeshRenderer: {{shape: {{box: [1.6, 1.0, 0.06]}}, material: {colors['flag']}}}]}}]}}",
        "      - name: Hit Zone",
        "        position: [0, 0, -1.5]",
        "        components:",
        f"          - BoxCollider2D: {{size: [1.6, {fmt(height + 6)}], offset: [0, {fmt((height + 6) / 2)}], trigger: true}}",
        "          - FinishFlagTrigger2D: {}",
    ]
    for i, h in enumerate(stars, start=1):
        pole += [
            f"      - name: Star {i}",
            f"        position: {vec(-0.7, h, -0.2)}",
            "        children:",
            f"          - {{name: Mark, rotation: [90, 0, 0], components: [MeshRenderer: {{shape: {{cylinder: [0.9, 0.12]}}, material: Levels/Materials/CoinGold}}]}}",
            f"          - {{name: Rim, position: [0, 0, 0.08], rotation: [90, 0, 0], components: [MeshRenderer: {{shape: {{cylinder: [1.1, 0.08]}}, material: Levels/Materials/Dark}}]}}",
        ]
    return pole


def scenery(x0, x1, seed, colors):
    """Two rows of hills behind the track (the far row moves slower across the view), trees and clouds."""
    out = ["  - name: Scenery", "    children:"]
    rnd = seed
    def nxt():
        nonlocal rnd
        rnd = (rnd * 1103515245 + 12345) % 2**31
        return rnd / 2**31
    x = x0
    i = 0
    while x < x1:
        d = 70 + 40 * nxt()
        out.append(f"      - {{name: Far Hill {i}, position: {vec(x, -d * 0.55, 170)}, scale: [1, 0.55, 1], components: [MeshRenderer: {{shape: {{sphere: {fmt(d * 1.6)}}}, material: {colors['farHill']}}}]}}")
        x += d * 1.1
        i += 1
    x = x0 - 10
    i = 0
    while x < x1:
        d = 40 + 25 * nxt()
        out.append(f"      - {{name: Hill {i}, position: {vec(x, -d * 0.42 - 6, 70)}, scale: [1, 0.45, 1], components: [MeshRenderer: {{shape: {{sphere: {fmt(d)}}}, material: {colors['nearHill']}}}]}}")
        x += d * 0.8
        i += 1
    i = 0
    x = x0
    while x < x1:
        h = 20 + 12 * nxt()
        out.append(f"      - {{name: Cloud {i}, position: {vec(x, h + 14, 110)}, scale: [2.2, 0.8, 1], components: [MeshRenderer: {{shape: {{sphere: 8}}, material: Levels/Materials/Snow}}]}}")
        x += 45 + 40 * nxt()
        i += 1
    return out


def trees(spots, colors):
    out = ["  - name: Trees", "    children:"]
    for i, (x, y) in enumerate(spots):
        out.append(f"      - {{name: Tree {i}, position: {vec(x, y, 9)}, children: [{{name: Trunk, position: [0, 1.5, 0], components: [MeshRenderer: {{shape: {{cylinder: [0.5, 3]}}, material: Levels/Materials/Trunk}}]}}, {{name: Crown, position: [0, 4.2, 0], components: [MeshRenderer: {{shape: {{sphere: 3.6}}, material: {colors['leaves']}}}]}}]}}")
    return out


def out_of_bounds(x0, x1, low_y):
    """Reset zones round the track: a floor under the deepest ground and a wall beyond each end. A car that clears
    the far end, or falls through or off the track, would otherwise fly or fall on for ever, too fast for the run
    ever to end; in a zone its run ends there."""
    floor_y = low_y - 40
    top_y = floor_y + 600
    left_x, right_x = x0 - 100, x1 + 60
    zones = [("Floor", ((left_x + right_x) / 2, floor_y), (right_x - left_x + 40, 20)),
             ("Far End", (right_x, (floor_y + top_y) / 2), (20, top_y - floor_y)),
             ("Near End", (left_x, (floor_y + top_y) / 2), (20, top_y - floor_y))]
    lines = ["  - name: Out Of Bounds", "    children:"]
    for name, (x, y), (w, h) in zones:
        lines += [f"      - name: {name}", f"        position: {vec(x, y, 0)}", "        components:",
                  f"          - BoxCollider2D: {{size: {vec(w, h)}, trigger: true}}",
                  "          - TriggerReset: {}"]
    return lines


def track(desc):
    """One track: start at the origin, down to the kicker's lip, the pit, the landing and the finish."""
    c = desc["colors"]
    start_y = desc["startHeight"]
    lip_x, lip_y = desc["lip"]
    low_x, low_y = desc["low"]
    ramp = [(-30.0, start_y), (6.0, start_y)]
    ramp += curve((6.0, start_y), (low_x, low_y), 14, True)
    ramp += curve((low_x, low_y), (lip_x, lip_y), 8, False)
    pit_y = desc["pitDepth"]
    land_x0, land_y0 = desc["landing"]
    finish_x = desc["finishX"]
    end_x = finish_x + 60
    landing = [(land_x0 - 6, pit_y), (land_x0, land_y0)]
    landing += curve((land_x0, land_y0), (land_x0 + 30, land_y0 - 4), 8, True)
    landing += [(end_x, land_y0 - 4), (end_x + 4, land_y0 + 12)]
    pit = [(lip_x - 1, pit_y), (land_x0 - 6, pit_y)]
    ground_y = land_y0 - 4

    lines = [f"# {desc['title']} (generated by scripts/cars2d_tracks.py)", "name: World", "components:",
             f"  - SceneLook: {{skyTop: \"{c['skyTop']}\", skyHorizon: \"{c['skyHorizon']}\", skyBottom: \"{c['skyBottom']}\", fogColor: \"{c['skyHorizon']}\", fogStart: 220, fogEnd: 700, ambientLight: \"#7A7F8C\"}}",
             "children:",
             f"  - template: Cars2D/{desc['car']}", f"    position: {vec(0, start_y + 1.0, 0)}"]
    lines += ground("Ramp", ramp, c["ground"], c["top"], tag="Ramp2D")
    lines += ground("Pit", pit, c["pit"], c["pit"])
    lines += ground("Landing", landing, c["ground"], c["top"])
    # The lip of the kicker fires the take-off.
    lines += ["  - name: Take-off", f"    position: {vec(lip_x - 0.6, lip_y + 1.5, 0)}", "    components:",
              "      - BoxCollider2D: {size: [1.2, 5], trigger: true}", "      - JumpTrigger: {}"]
    lines += box("Kicker Stripe", (lip_x - 1.4, lip_y + 0.05, -0.5), (2.4, 0.25, 7.4), "Levels/Materials/TargetRed",
                 rotation=math.degrees(math.atan2(lip_y - low_y, lip_x - low_x)))
    for i, (x, s) in enumerate(desc["pitCrates"]):
        lines += crate(f"Pit Crate {i}", x, pit_y, s, "Levels/Materials/Crate", 20)
    for i, (x, s) in enumerate(desc["landingCrates"]):
        lines += crate(f"Crate {i}", x, ground_y, s, "Levels/Materials/Crate", 15)
    for i, x in enumerate(desc.get("barrels", [])):
        lines += box(f"Barrel {i}", (x, ground_y + 0.7, 0), (1.0, 1.4, 1.0), "Levels/Materials/Barrel",
                     extra=["BoxCollider2D: {size: [1, 1.4]}", "Body2D: {mass: 8}"])
    if desc.get("wall"):
        wx, rows = desc["wall"]
        for r in range(rows):
            for k in range(2):
                lines += box(f"Brick {r} {k}", (wx + k * 1.05, ground_y + 0.45 + r * 0.9, 0), (1.0, 0.85, 2.0),
                             "Levels/Materials/WallA" if (r + k) % 2 else "Levels/Materials/WallB",
                             extra=["BoxCollider2D: {size: [1, 0.85]}", "Body2D: {mass: 4}", "WallBrick2D: {}"])
    # The finish: once the car rests inside, the run is won.
    zone_from = land_x0 + 12
    zone = end_x - zone_from
    lines += ["  - name: Finish", f"    position: {vec(finish_x, ground_y, 0)}", "    components:",
              f"      - BoxCollider2D: {{size: [{fmt(float(zone))}, 40], offset: [{fmt(zone_from + zone / 2 - finish_x)}, 15], trigger: true}}",
              "      - FinishTrigger: {}"]
    lines += flag_pole(finish_x + 2, ground_y, desc["stars"], c)
    if desc.get("hint"):
        hx, hy = desc["hint"]
        lines += ["  - name: AirHint", f"    position: {vec(hx, hy, 0)}", "    components:",
                  "      - BoxCollider2D: {size: [2, 30], trigger: true}",
                  "      - MiniTouchTutorial: {showUntilGameAttempts: 2, tutorialContent: {ref: AirHint/Sign}, tutorialTimeScale: 0.25}",
                  # In the mirrored picture the sign's words turn round with it, so that they still read.
                  "      - CameraMirrorObjectScaler: {mirrorVerticallyObjects: [{ref: AirHint/Sign/Text}]}",
                  "    children:",
                  "      - {name: Sign, position: [8, 7, -2], children: [{name: Board, components: [MeshRenderer: {shape: {box: [9, 2.2, 0.1]}, material: Levels/Materials/Dark}]}, {name: Text, position: [0, 0, -0.1], components: [TextMesh: {text: \"HOLD: NOSE UP\", fontSize: 64, fontStyle: Bold, characterSize: 0.09, anchor: MiddleCenter, color: \"#FFE27A\"}, Vantorel.Localization.LocalizedMeshLabel: {maximumWidth: 8.4, maximumHeight: 1.8, labelController: {localizedStringKey: sign_hold_nose_up}}]}]}"]
    lines += out_of_bounds(-30.0, end_x + 4, pit_y)
    lines += trees(desc["trees"], c)
    lines += scenery(-80, end_x + 120, desc["seed"], c)
    return "\n".join(lines) + "\n"


MEADOW = {"skyTop": "#3E8FE0", "skyHorizon": "#CFEAF7", "skyBottom": "#9ED07A", "ground": "Levels/Materials/Hill",
          "top": "Grass", "pit": "Levels/Materials/Rock", "farHill": "DravelloFarHill",
          "nearHill": "DravelloNearHill", "leaves": "Levels/Materials/Leaves", "flag": "Accent"}
CANYON = dict(MEADOW, skyTop="#E07B3E", skyHorizon="#F8D9A8", skyBottom="#C98A4B", ground="Levels/Materials/Mesa",
              top="Levels/Materials/Sand", farHill="DravelloFarMesa", nearHill="Levels/Materials/Mesa",
              leaves="Levels/Materials/Cactus", flag="VehicleBlue")
SNOW = dict(MEADOW, skyTop="#5A78C8", skyHorizon="#E4ECF7", skyBottom="#C8D6EA", ground="Levels/Materials/Ice",
            top="Levels/Materials/Snow", farHill="DravelloFarPeak", nearHill="Levels/Materials/Ice",
            leaves="Levels/Materials/LeavesDark", flag="VehicleRed")

TRACKS = [
    ("Dravello", "Meadow", {"title": "Dravello's first track: green hills, a short kicker over a rocky pit, crates on the landing.",
                            "car": "Hatchback", "colors": MEADOW, "startHeight": 18, "low": (56, 1), "lip": (70, 7.5),
                            "pitDepth": -8, "landing": (92, 4), "finishX": 128, "stars": [FLAG_FLOOR, 4.5, 7.0],
                            "pitCrates": [(78, 2), (84, 2.5)], "landingCrates": [(112, 1.2), (113.3, 1.2), (112.6, 2.4)],
                            "hint": (76, 12), "trees": [(-12, 18), (-22, 18), (40, 7), (150, -1), (170, -1)], "seed": 7}),
    ("Dravello", "Canyon", {"title": "Dravello's second track: a red canyon, a steeper kicker and a wider gap, barrels and a brick wall.",
                            "car": "Hatchback", "colors": CANYON, "startHeight": 24, "low": (62, 0), "lip": (82, 6.5),
                            "pitDepth": -12, "landing": (122, 4), "finishX": 146, "stars": [FLAG_FLOOR, 3.4, 5.2],
                            "pitCrates": [(95, 3)], "landingCrates": [(136, 1.4)], "barrels": [150, 151.2],
                            "wall": (160, 4), "trees": [(-15, 24), (30, 12), (170, 0), (190, 0)], "seed": 21}),
    ("Dravello", "Glacier", {"title": "Dravello's third track: a frozen pass, the longest drop and a gap over the ice.",
                             "car": "Hatchback", "colors": SNOW, "startHeight": 30, "low": (70, 0), "lip": (90, 7),
                             "pitDepth": -14, "landing": (136, 4), "finishX": 162, "stars": [FLAG_FLOOR, 3.6, 5.6],
                             "pitCrates": [(104, 2), (112, 2.5)], "landingCrates": [(172, 1.3), (173.4, 1.3)],
                             "wall": (185, 3), "trees": [(-12, 30), (-25, 30), (180, 0), (200, 0)], "seed": 33}),
]


def target_car(name, x, y, paint, trigger_speed=6):
    """A target car of a slingshot scene: kinematic panels on a trigger that wrecks it when hit hard enough."""
    return [
        f"          - name: {name}",
        f"            position: {vec(x, y, 0)}",
        "            components:",
        "              - BoxCollider2D: {size: [4.6, 2.6], offset: [0, 1.1], trigger: true}",
        f"              - SceneCar2D: {{triggerVelocity: {trigger_speed}}}",
        "            children:",
        f"              - {{name: Body, position: [0, 0.75, 0], components: [MeshRenderer: {{shape: {{box: [3.6, 0.8, 1.6]}}, material: {paint}}}, BoxCollider2D: {{size: [3.6, 0.8]}}, Body2D: {{kinematic: true, mass: 20}}]}}",
        f"              - {{name: Cabin, position: [-0.2, 1.45, 0], components: [MeshRenderer: {{shape: {{box: [1.9, 0.65, 1.4]}}, material: {paint}}}, BoxCollider2D: {{size: [1.9, 0.65]}}, Body2D: {{kinematic: true, mass: 8}}]}}",
        "              - {name: Window, position: [-0.2, 1.47, -0.72], components: [MeshRenderer: {shape: {box: [1.5, 0.42, 0.04]}, material: VehicleGlass}, BoxCollider2D: {size: [1.5, 0.4]}, Body2D: {kinematic: true, mass: 1}]}",
        "              - {name: Wheel B, position: [-1.2, 0.4, 0], children: [{name: Tyre, rotation: [90, 0, 0], components: [MeshRenderer: {shape: {cylinder: [0.8, 0.4]}, material: Levels/Materials/Tyre}]}], components: [CircleCollider2D: {radius: 0.4}, Body2D: {kinematic: true, mass: 4}]}",
        "              - {name: Wheel F, position: [1.2, 0.4, 0], children: [{name: Tyre, rotation: [90, 0, 0], components: [MeshRenderer: {shape: {cylinder: [0.8, 0.4]}, material: Levels/Materials/Tyre}]}], components: [CircleCollider2D: {radius: 0.4}, Body2D: {kinematic: true, mass: 4}]}",
    ]


def scaffold(name, x, height, width=4.4):
    """A wooden stand of two posts and a deck; it falls when the car or a falling plank hits it hard."""
    out = []
    for i, px in enumerate((-width / 2 + 0.3, width / 2 - 0.3)):
        out.append(f"          - {{name: {name} Post {i}, position: {vec(x + px, height / 2, 0)}, components: [MeshRenderer: {{shape: {{box: {vec(0.4, height, 1.2)}}}, material: Levels/Materials/Trunk}}, BoxCollider2D: {{size: {vec(0.4, height)}}}, Body2D: {{kinematic: true, mass: 6}}, WoodenContsruction2D: {{carVelocityTrigger: 5, woodVelocityTrigger: 3}}]}}")
    out.append(f"          - {{name: {name} Deck, position: {vec(x, height + 0.2, 0)}, components: [MeshRenderer: {{shape: {{box: {vec(width, 0.4, 1.6)}}}, material: Levels/Materials/Crate}}, BoxCollider2D: {{size: {vec(width, 0.4)}}}, Body2D: {{kinematic: true, mass: 8}}, WoodenContsruction2D: {{carVelocityTrigger: 5, woodVelocityTrigger: 3}}]}}")
    return out


def slingshot_yard(desc):
    """A slingshot scene: the band and its row of cars at the left, the target cars of each mission to the right,
    in two layouts (the scene variants) of three missions each."""
    c = desc["colors"]
    lines = [f"# {desc['title']} (generated by scripts/cars2d_tracks.py)", "name: World", "components:",
             f"  - SceneLook: {{skyTop: \"{c['skyTop']}\", skyHorizon: \"{c['skyHorizon']}\", skyBottom: \"{c['skyBottom']}\", fogColor: \"{c['skyHorizon']}\", fogStart: 220, fogEnd: 700, ambientLight: \"#7A7F8C\"}}",
             "  - LiveOpsSceneManager: {variantParent: {ref: Variants}, cameraMaxX: [55, 60]}",
             "children:"]
    lines += ground("Yard", [(-70.0, 0.0), (200.0, 0.0), (204.0, 20.0)], c["ground"], c["top"])
    fork = 5.0
    # The camera frames the band a little ahead of the slingshot's own point, which therefore stands behind it.
    lead = 11.0
    lines += ["  - name: Slingshot", f"    position: {vec(-lead, 0, 0)}", "    components:",
              "      - SlingshotController:",
              "          line: {ref: Slingshot/Band, component: LineRenderer}",
              "          slingshotHandle: {ref: Slingshot/Pouch}",
              "          maxSlingshotLength: 16",
              "          carParent: {ref: Slingshot/Seat}",
              f"          slingshotForce: {desc['force']}",
              "          cars: [" + ", ".join("{ref: Cars/Car %d/Chassis, component: CarSlingshotController}" % i for i in (1, 2, 3)) + "]",
              "    children:",
              f"      - {{name: Post Back, position: {vec(lead - 0.6, fork / 2, 1.2)}, rotation: [0, 0, 8], components: [MeshRenderer: {{shape: {{cylinder: {vec(0.5, fork)}}}, material: Levels/Materials/Trunk}}]}}",
              f"      - {{name: Post Front, position: {vec(lead + 0.6, fork / 2, -1.2)}, rotation: [0, 0, -8], components: [MeshRenderer: {{shape: {{cylinder: {vec(0.5, fork)}}}, material: Levels/Materials/Trunk}}]}}",
              f"      - {{name: Base, position: {vec(lead, 0.3, 0)}, components: [MeshRenderer: {{shape: {{box: [2.6, 0.6, 3]}}, material: Levels/Materials/Dark}}]}}",
              f"      - {{name: Band, components: [LineRenderer: {{positions: [{vec(-0.9, fork, 1.2)}, {vec(0, fork + 0.6, 0)}, {vec(0.9, fork, -1.2)}], useWorldSpace: true, startWidth: 0.8, endWidth: 0.8, startColor: \"#9A2E1C\", endColor: \"#9A2E1C\"}}]}}",
              f"      - {{name: Pouch, position: {vec(lead, fork + 0.6, 0)}, components: [MeshRenderer: {{shape: {{box: [0.8, 1.3, 1.6]}}, material: Levels/Materials/Dark}}]}}",
              f"      - {{name: Seat, position: {vec(lead, fork + 0.9, 0)}, rotation: [0, 0, {desc['angle']}]}}",
              # Any press in the world grabs the band.
              "      - name: Grab Zone",
              f"        position: {vec(lead, 8, 6)}",
              "        components:",
              "          - BoxCollider: {size: [400, 120, 1]}",
              "          - EventTrigger: {pointerDown: {calls: [{target: {ref: Slingshot, component: SlingshotController}, method: OnSlingshotDown}]}, pointerUp: {calls: [{target: {ref: Slingshot, component: SlingshotController}, method: OnSlingshotUp}]}}",
              "  - name: Cars", "    children:"]
    for i in (1, 2, 3):
        lines += [f"      - template: Cars2D/SlingshotHatchback", f"        name: Car {i}", "        active: false",
                  f"        position: {vec(-6.0 - 5.0 * i, 1.0, 0)}"]
    lines += ["  - name: Variants", "    children:"]
    for v, variant in enumerate(desc["variants"]):
        lines += [f"      - name: Variant {'AB'[v]}", "        children:"]
        for m, mission in enumerate(variant):
            lines += [f"          - name: Mission {m + 1}", "            children:"]
            sub = []
            for k, (kind, x, h) in enumerate(mission):
                paint = ("VehicleBlue", "VehicleGreen", "VehiclePurple")[k % 3]
                if kind == "stand":
                    sub += scaffold(f"Stand {k}", x, h)
                    sub += target_car(f"Target {k}", x, h + 0.4, paint)
                else:
                    sub += target_car(f"Target {k}", x, 0, paint)
            lines += ["  " * 2 + l for l in sub]
    lines += trees(desc["trees"], c)
    lines += scenery(-80, 240, desc["seed"], c)
    return "\n".join(lines) + "\n"


def result_page():
    """The result page of the 2D games: the shared layout with the run's stars above its card."""
    refs = ", ".join("{ref: Stars/Star %d}" % i for i in range(1, 4))
    lines = ["# The result page of the 2D games: the shared layout with the run's stars above its card.",
             "# (Generated by scripts/cars2d_tracks.py.)",
             "extends: UI/Boards/ResultPageLayout",
             "overrides:",
             "  BoardAnim.gameObjects: [{ref: Stars}]",
             "  ResultScreenManager.starsReachedObjects: [" + refs + "]",
             "children:"]
    stars = ["  - name: Stars", "    components:",
             "      - RectTransform: {anchorMin: [0.5, 1], anchorMax: [0.5, 1], anchoredPosition: [0, -34], sizeDelta: [240, 60]}",
             "    children:"]
    for i in range(1, 4):
        x = (i - 2) * 72
        stars += [f"      - name: Slot {i}", "        components:",
                  f"          - RectTransform: {{anchorMin: [0.5, 0.5], anchorMax: [0.5, 0.5], anchoredPosition: [{x}, 0], sizeDelta: [60, 60]}}",
                  "          - Image: {color: \"#0B143066\", raycastTarget: false, preserveAspect: true}",
                  "          - UiPicture: {picture: UI/Pictures/star, pixelWidth: 128}",
                  f"      - name: Star {i}", "        active: false", "        components:",
                  f"          - RectTransform: {{anchorMin: [0.5, 0.5], anchorMax: [0.5, 0.5], anchoredPosition: [{x}, 0], sizeDelta: [64, 64]}}",
                  "          - Image: {color: \"#FFD23F\", raycastTarget: false, preserveAspect: true}",
                  "          - UiPicture: {picture: UI/Pictures/star, pixelWidth: 128}"]
    return "\n".join(lines + stars) + "\n"


def live_ops_result_page(generator="scripts/cars2d_tracks.py", what="a slingshot mission", title="screens_bonus_done"):
    """The result board of a bonus-level mission: the shared bonus-level board driven by the mission's own
    controller, its one row telling the next mission's reward or that the scene's missions are all done, under the
    won mission's `title` (a lost one's comes from the controller). Quillon's drawn-ramp missions use it too
    (scripts/quillon_content.py)."""
    with open(os.path.join(ROOT, "common", "UI", "Boards", "LiveOpsResultPage.yaml")) as f:
        text = f.read()
    start = text.index("  - BonusLevelResultPage: {")
    end = text.index("\n", start)
    controller = ("  - LiveOpsResultScreenController: {getButtonAnim: {ref: Get}, videoButtonAnim: {ref: Video}, "
                  "videoAdRewardAnim: {ref: Earned}, continueButtonAnim: {ref: Continue}, boardAnim: {ref: Page}, "
                  "getButtonTxt: [{ref: Get/Amount, component: Text}], videoRewardTxt: {ref: Video/Amount, component: Text}, "
                  "videoMultiplierTxt: {ref: Video/Multiplier, component: Text}, "
                  "earnedVideoRewardTxt: {ref: Earned/Label, component: Vantorel.UI.Label}, "
                  "congratulationsText: {ref: Page/Title, component: Vantorel.UI.Label}, "
                  "nextRewardObject: {ref: Page/Reward}, nextRewardTxt: {ref: Page/Reward/Value, component: Text}, "
                  "missionsCompletedObject: {ref: Page/Coins}}")
    text = text[:start] + controller + text[end:]
    text = text.replace("component: BonusLevelResultPage", "component: LiveOpsResultScreenController")
    text = text.replace("localizedStringKey: screens_collected", "localizedStringKey: liveops_missions_done")
    coins = text.index("      - name: Coins")
    value = text.index('text: "0"', coins)
    text = text[:value] + 'text: "3/3"' + text[value + len('text: "0"'):]
    text = text.replace("localizedStringKey: result_reward", "localizedStringKey: liveops_next_reward")
    head = text.index("name: LiveOpsResultPage")
    text = (f"# (Generated by {generator} from the shared bonus-level result page.)\n"
            f"# The result of {what}: what it pays, the video that multiplies it, and what comes next: the\n"
            "# next mission's reward, or the word that the scene's missions are done.\n") + text[head:]
    # The bonus row has no part here.
    bonus = text.index("      - name: Bonus\n")
    after = text.index("\n  - name:", bonus)
    text = text[:bonus] + text[after + 1:]
    # Only one of the two rows shows, so the next reward takes the done row's place, and the page is cut down to the
    # title and that row, its bottom edge where it was, above the buttons.
    reward = text.index("      - name: Reward\n")
    row = "anchoredPosition: [0, -210], sizeDelta: [400, 56]}"
    assert text.index(row, reward) < text.index("children:", reward), "the shared page's reward row moved"
    text = text[:reward] + text[reward:].replace(row, "anchoredPosition: [0, -140], sizeDelta: [400, 56]}", 1)
    page = "anchoredPosition: [0, 150], sizeDelta: [460, 420]}"
    assert text.count(page) == 1, "the shared page moved"
    text = text.replace(page, "anchoredPosition: [0, 55], sizeDelta: [460, 230]}")
    won = "localizedStringKey: screens_bonus_done}"
    assert text.count(won) == 1, "the shared page's title moved"
    return text.replace(won, f"localizedStringKey: {title}}}")


def play_menu():
    """The play menu of the 2D games: the shared one, with the countdown to the next slingshot scene under its top
    bar while one is cooling down."""
    with open(os.path.join(ROOT, "common", "UI", "Boards", "PlayMenu.yaml")) as f:
        text = f.read()
    text = text.replace("  - BoardAnim: {", "  - LiveOpsTimer: {}\n  - BoardAnim: {", 1)
    # A run starts with the first touch anywhere on the menu: the play button would sit under that.
    assert "{ref: Upgrades}, {ref: Play}" in text
    text = text.replace("{ref: Upgrades}, {ref: Play}", "{ref: Upgrades}", 1)
    text = text.replace("\n  - name: Play\n", "\n  - name: Play\n    active: false\n", 1)
    text = "# (Generated by scripts/cars2d_tracks.py from the shared play menu, with the slingshot scenes' cool-down.)\n" + text
    cooldown = ["  - name: Cool-down",
                "    components:",
                "      - RectTransform: {anchorMin: [0.5, 0], anchorMax: [0.5, 0], anchoredPosition: [0, 96], sizeDelta: [340, 60]}",
                "      - LiveOpsTimerText: {timerText: {ref: Cool-down/Panel/Time, component: Text}, timerContent: [{ref: Cool-down/Panel}]}",
                "    children:",
                "      - name: Panel",
                "        active: false",
                "        components:",
                "          - RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], anchoredPosition: [0, 0], sizeDelta: [0, 0]}",
                "          - Image: {color: \"#2B3A5CCC\", raycastTarget: false}",
                "          - UiPicture: {picture: UI/Pictures/panel, border: [28, 28, 28, 28], pixelWidth: 128}",
                "        children:",
                "          - name: Name",
                "            components:",
                "              - RectTransform: {anchorMin: [0, 0], anchorMax: [0.62, 1], anchoredPosition: [10, 0], sizeDelta: [-10, 0]}",
                "              - Vantorel.UI.Label: {fontSize: 26, defaultFontSize: 26, fontStyle: Bold, alignment: MiddleCenter, color: \"#FFFFFF\", raycastTarget: false, resizeTextForBestFit: true, resizeTextMinSize: 13, resizeTextMaxSize: 26, labelController: {localizedStringKey: liveops_next_scene}}",
                "          - name: Time",
                "            components:",
                "              - RectTransform: {anchorMin: [0.62, 0], anchorMax: [1, 1], anchoredPosition: [-10, 0], sizeDelta: [-10, 0]}",
                "              - Text: {text: \"05:00\", fontSize: 32, fontStyle: Bold, alignment: MiddleCenter, color: \"#FFC83D\", raycastTarget: false}"]
    marker = "\n  - name: Play\n"
    at = text.index(marker) + 1
    text = text[:at] + "\n".join(cooldown) + "\n" + text[at:]
    # That first touch is a button over the whole menu: the upgrade row comes after it, so that a touch on an upgrade
    # buys it (the third run's upgrade hint waits for one) and a touch anywhere else starts the run.
    start = text.index("\n  - name: Upgrades\n") + 1
    end = text.index("\n  - ", start) + 1
    while text.rfind("\n", 0, start - 1) >= 0 and text[text.rfind("\n", 0, start - 1) + 1:].startswith("  #"):
        start = text.rfind("\n", 0, start - 1) + 1  # with the comment above it
    while text[:end].endswith("\n") and text[text.rfind("\n", 0, end - 1) + 1:end].startswith("  #"):
        end = text.rfind("\n", 0, end - 1) + 1  # but not the next one's
    upgrades = text[start:end]
    text = text[:start] + text[end:]
    at = text.index("\n  # The launch meter of the games that have one") + 1
    return text[:at] + upgrades + text[at:]


YARDS = [
    ("Ombrix", "Yard", {"title": "Ombrix's slingshot yard: a row of three cars against target cars on the grass and on wooden stands.",
                        "colors": dict(MEADOW, skyTop="#2E6FD0", skyHorizon="#F4D9B8", skyBottom="#D7A56B", ground="Levels/Materials/Sand",
                                       top="Levels/Materials/Mesa", farHill="OmbrixFarDune", nearHill="Levels/Materials/Mesa",
                                       leaves="Levels/Materials/Cactus"),
                        "force": 52000, "angle": 32,
                        "variants": [[[("car", 30, 0)], [("car", 28, 0), ("car", 36, 0)], [("car", 28, 0), ("stand", 36, 1.2)]],
                                     [[("stand", 31, 2.5)], [("car", 27, 0), ("stand", 35, 3)], [("car", 27, 0), ("car", 33, 0), ("stand", 40, 3.5)]]],
                        "trees": [(-30, 0), (-45, 0), (70, 0), (90, 0)], "seed": 5}),
    ("Dravello", "BonusYard", {"title": "Dravello's bonus level: its slingshot on the meadow, three cars against parked ones.",
                               "colors": MEADOW, "force": 52000, "angle": 32,
                               "variants": [[[("car", 30, 0)], [("car", 28, 0), ("car", 35, 0)], [("stand", 30, 3)]],
                                            [[("car", 32, 0)], [("stand", 30, 2.5)], [("car", 27, 0), ("car", 34, 0)]]],
                               "trees": [(-30, 0), (-50, 0), (80, 0)], "seed": 9}),
]


def main():
    for variant, name, desc in YARDS:
        folder = os.path.join(ROOT, "variants", variant)
        os.makedirs(os.path.join(folder, "Levels"), exist_ok=True)
        os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
        with open(os.path.join(folder, "Levels", f"{name}.yaml"), "w") as f:
            f.write(slingshot_yard(desc))
    # Ombrix plays its yard whatever level slot is chosen; Dravello's bonus level is its own yard.
    for number in (1, 2, 3):
        with open(os.path.join(ROOT, "variants", "Ombrix", "scenes", f"Level{number}.yaml"), "w") as f:
            f.write("# Ombrix's slingshot yard, whose scene variants and missions follow the stored progress "
                    "(generated by scripts/cars2d_tracks.py).\nobjects:\n  - template: Levels/Yard\n")
    with open(os.path.join(ROOT, "variants", "Dravello", "scenes", "BonusLevel.yaml"), "w") as f:
        f.write("# Dravello's bonus level, the slingshot yard (generated by scripts/cars2d_tracks.py).\n"
                "objects:\n  - template: Levels/BonusYard\n")
    with open(os.path.join(ROOT, "cars2d", "UI", "Boards", "PlayMenu.yaml"), "w") as f:
        f.write(play_menu())
    with open(os.path.join(ROOT, "cars2d", "UI", "Boards", "LiveOpsResultPage.yaml"), "w") as f:
        f.write(live_ops_result_page())
    # Ombrix's missions are the game itself, not a bonus level: a won one says so.
    os.makedirs(os.path.join(ROOT, "variants", "Ombrix", "UI", "Boards"), exist_ok=True)
    with open(os.path.join(ROOT, "variants", "Ombrix", "UI", "Boards", "LiveOpsResultPage.yaml"), "w") as f:
        f.write(live_ops_result_page(what="an Ombrix mission", title="liveops_mission_done"))
    with open(os.path.join(ROOT, "cars2d", "UI", "Boards", "ResultPage.yaml"), "w") as f:
        f.write(result_page())
    for number, (variant, name, desc) in enumerate(TRACKS, start=1):
        folder = os.path.join(ROOT, "variants", variant)
        os.makedirs(os.path.join(folder, "Levels"), exist_ok=True)
        os.makedirs(os.path.join(folder, "scenes"), exist_ok=True)
        with open(os.path.join(folder, "Levels", f"{name}.yaml"), "w") as f:
            f.write(track(desc))
        with open(os.path.join(folder, "scenes", f"Level{number}.yaml"), "w") as f:
            f.write(f"# {variant}'s track {number}, {name}, loaded into the scene \"Main\" when it is chosen "
                    "(generated by scripts/cars2d_tracks.py).\nobjects:\n"
                    f"  - template: Levels/{name}\n")


if __name__ == "__main__":
    main()
