#!/usr/bin/env python3
"""Writes the content of four ramp games over the shared ramp levels: Ruskell, Kaspern, Brennick and Cadriel.

Each game is a folder under content/variants/ of small files: where it looks its resources up, its game type, its
garage and vehicles, its palette (the shared level materials recoloured), its props' colours, its title and follow
camera, and three levels that extend the shared ramp levels with a sky of their own and the objects its tracks
carry. What repeats between the games (the palettes, the scenery rows, the breakable stacks, the level files) is
written here; run it again after changing a plan below:

    scripts/ramp_games.py && git diff content/variants/{Ruskell,Kaspern,Brennick,Cadriel}

Needs python3 only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ellandor_levels import Node, box, fmt, mesh, ref  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "variants")
M = "Levels/Materials/"


def write(variant, path, lines):
    full = os.path.join(ROOT, variant, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write("\n".join(lines) + "\n")


def material(colour, gloss=None):
    floats = ", floats: {_Glossiness: %s}" % fmt(gloss) if gloss is not None else ""
    shader = "shader: Standard, " if gloss is not None else ""
    return ["Material: {%scolors: {_Color: \"%s\"}%s}" % (shader, colour, floats)]


# ---------------------------------------------------------------------------------------------------------------
# Level objects


def breakable(name, position, size, mat, mass=12, points=(15, 30), shape="box", clips=("woodBreak1", "woodBreak2")):
    """A prop that stands still until the vehicle (or a broken prop) touches it, then flies and pays its points."""
    shape_node = {"box": size} if shape == "box" else {"cylinder": [size[0], size[1]]}
    collider = box(size) if shape == "box" else "CapsuleCollider: {radius: %s, height: %s}" % (fmt(size[0] / 2),
                                                                                            fmt(size[1]))
    return Node(name, position, components=[
        mesh(shape_node, mat), collider, "Body: {mass: %s, kinematic: true}" % fmt(mass),
        "KinematicRigid: {pointsToAdd: {x: %d, y: %d}, showTriggerEnterParticles: true, triggerEnterParticles: "
        "destroyParticles, playSoundClips: [%s]}" % (points[0], points[1], ", ".join(clips))])


def stack(name, x, z, columns, rows, size, mats, **kw):
    """A wall of breakable blocks, `columns` wide and `rows` high, in alternating colours."""
    w, h, d = size
    pieces = []
    for r in range(rows):
        for c in range(columns):
            px = (c - (columns - 1) / 2) * (w + 0.04)
            pieces.append(breakable("Block %d-%d" % (r, c), [round(px, 3), round(h / 2 + r * h, 3), 0], size,
                                    mats[(r + c) % len(mats)], **kw))
    return Node(name, [x, 0, z], children=pieces)


def car_pile(name, x, z, mats):
    """Scrapped car shells piled two high, each a breakable prop."""
    shells = []
    for i in range(3):
        shells.append(breakable("Shell %d" % i, [(-1.2 + 2.4 * i) if i < 2 else 0, 0.6 if i < 2 else 1.8,
                                                  0], [2.0, 1.2, 4.0], mats[i % len(mats)], mass=60,
                                points=(30, 60), clips=("hitmetal",)))
    return Node(name, [x, 0, z], children=shells)


def speed_pad(name, z, y, factor, base, arrow):
    """A glowing pad on the downhill that launches the vehicle along the track at a multiple of its speed."""
    arrows = [Node("Arrow %d" % i, [0, 0.06, -2 + 1.3 * i], components=[mesh({"box": [3.6, 0.05, 0.5]}, arrow, False)])
              for i in range(4)]
    return Node(name, [0, y, z], components=[
        box([7, 2, 6], True),
        "SpeedArrowsTrigger: {powerFactor: %s, minVelocityMagnitude: 18, animStepInterval: 0.12, defaultColor: \"#8A6A1A\", highlightColor: \"#FFE66A\"}" % fmt(factor)],
        children=[Node("Base", [0, 0.02, 0], components=[mesh({"box": [7, 0.04, 6]}, base, False)]),
                  Node("Arrows", children=arrows)])


def wrecking_ball(name, x, z, height, chain, ball):
    """A ball on a chain hung from a gantry, swinging across the landing."""
    return Node(name, [x, 0, z], children=[
        Node("Post L", [-9, height / 2, 0], components=[mesh({"box": [0.8, height, 0.8]}, chain)]),
        Node("Post R", [9, height / 2, 0], components=[mesh({"box": [0.8, height, 0.8]}, chain)]),
        Node("Beam", [0, height, 0], components=[mesh({"box": [18.8, 0.8, 0.8]}, chain)]),
        Node("Pivot", [0, height, 0], components=["Obstacle: {moveType: swing, swingAngle: 55}"],
             children=[
                 Node("Chain", [0, -height * 0.35, 0], components=[mesh({"box": [0.25, height * 0.7, 0.25]}, chain)]),
                 Node("Ball", [0, -height * 0.72, 0], components=[
                     mesh({"sphere": 2.2}, ball), "SphereCollider: {radius: 1.1}", "Body: {mass: 400, kinematic: true}"]),
             ]),
    ])


def shield_gate(name, z, y, width, frame, glow):
    """An arch over the track: while the vehicle is inside its zone, hits do not wreck it."""
    return Node(name, [0, y, z], children=[
        Node("Post L", [-width / 2, 3, 0], components=[mesh({"box": [0.6, 6, 0.6]}, frame)]),
        Node("Post R", [width / 2, 3, 0], components=[mesh({"box": [0.6, 6, 0.6]}, frame)]),
        Node("Lintel", [0, 6.2, 0], components=[mesh({"box": [width + 0.6, 0.5, 0.6]}, frame)]),
        Node("Glow", [0, 6.2, 0], components=[mesh({"box": [width - 0.4, 0.2, 0.7]}, glow, False)]),
        Node("Zone", [0, 3, 6], components=[box([width, 8, 14], True), "UndestroyTrigger: {}"]),
    ])


def floats(name, z, mats):
    items = []
    for i in range(5):
        shape = {"box": [1.2, 1.2, 1.2]} if i % 2 else {"cylinder": [0.6, 1.3]}
        collider = box([1.2, 1.2, 1.2]) if i % 2 else "CapsuleCollider: {radius: 0.6, height: 1.3}"
        items.append(Node("Float %d" % i, [-8 + 4 * i, 0.2, (i % 3) * 4 - 4], components=[
            mesh(shape, mats[i % len(mats)]), collider, "Body: {mass: 3, angularDrag: 1}",
            "Buoyancy: {buoyantForce: 9, depthPower: 0.8}"]))
    return Node(name, [0, 0, z], children=[
        Node("Volume", [0, -3, 0], layer="Water", tag="Water", components=[box([90, 5, 24], True), "WaterBody: {}",
                                                                          "WaterSlowDownTrigger: {usePartciles: true}"]),
        Node("Items", children=items)])


# ---------------------------------------------------------------------------------------------------------------
# Scenery


def rng(seed):
    k = seed
    while True:
        k = (k * 1103515245 + 12345) % 2147483648
        yield k


def gate_row(name, z, y, tilt, glass, label_colour="#FFFFFF"):
    """A row of two math gates across the track: the vehicle steers into one, whose operation changes the value.

    `y` is the height of the gates' middle, 1.6 m over the track; their zones keep clear of the track and its rails,
    which would otherwise spend them before the vehicle comes."""
    gates = []
    for i, x in enumerate((-1.95, 1.95)):
        gates.append(Node("Gate %d" % i, [x, 0, 0], components=[
            mesh({"box": [3.7, 2.8, 0.12]}, glass, False), box([3.7, 2.4, 0.8], True), "MathWall: {}"],
            children=[Node("Sign", [0, 0, -0.1], components=[
                'TextMesh: {text: "+0", fontSize: 64, fontStyle: Bold, characterSize: 0.2, color: "%s"}'
                % label_colour])]))
    return Node(name, [0, y, z], [tilt, 0, 0], components=["MathWallRow: {}"], children=gates)


def math_gates(name, rows, plus, minus):
    """The level's gate rows under their controller, and the running value at the top of the screen while driving."""
    # In the mirrored picture the gates' signs turn round with it, so that their values still read.
    signs = ", ".join("{ref: %s/Row %d/Gate %d/Sign}" % (name, i + 1, gate) for i in range(len(rows)) for gate in (0, 1))
    return [
        Node(name, components=["MathMultiplierController: {matPositive: %s, matNegative: %s, minMaxPosDiffX: 2.5}"
                               % (plus, minus), "CameraMirrorObjectScaler: {mirrorVerticallyObjects: [%s]}" % signs],
             children=[gate_row("Row %d" % (i + 1), z, y, tilt, plus) for i, (z, y, tilt) in enumerate(rows)]),
        Node("Gate Value Canvas", components=[
            "RectTransform: {}", "Canvas: {}",
            "CanvasScaler: {uiScaleMode: ScaleWithScreenSize, referenceResolution: [540, 960], screenMatchMode: Expand}"],
            children=[Node("GatePanel", components=[
                "RectTransform: {anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0]}",
                "GuiRectAnim: {myDirection: up, speed: 2}", "CommonBoardElement: {showOnBoards: [gamePlay]}"],
                children=[Node("GateValue", components=[
                    "RectTransform: {anchorMin: [0.5, 1], anchorMax: [0.5, 1], anchoredPosition: [0, -190], "
                    "sizeDelta: [320, 90]}",
                    'Text: {text: "0", fontSize: 72, fontStyle: Bold, alignment: MiddleCenter, color: "#FFFFFF", '
                    'raycastTarget: false}',
                    'Outline: {effectColor: "#2A1A0ACC", effectDistance: [3, -3]}',
                    "MathMultiplierIndicator: {useMph: false}"])])]),
    ]


def scenery(kind, z0, z1, seed, mats, near=16):
    """Rows of scenery on both sides of the landing, every 9 to 16 m, in the game's own shapes."""
    out = []
    r = rng(seed)
    z, i = z0, 0
    while z < z1:
        k = next(r)
        x = (-1 if i % 2 else 1) * (near + (k % 1600) / 100.0)
        s = 2.0 + (k % 90) / 60.0
        pos = [round(x, 2), 0, round(z, 2)]
        if kind == "pine":
            parts = [Node("Trunk", [0, s * 0.4, 0], components=[mesh({"cylinder": [0.3, s * 0.8]}, mats[0])])]
            for t in range(3):
                w = s * (1.6 - 0.4 * t)
                parts.append(Node("Tier %d" % t, [0, s * (0.9 + 0.55 * t), 0],
                                  components=[mesh({"box": [w, s * 0.5, w]}, mats[1 + (k + t) % (len(mats) - 1)])]))
            out.append(Node("Pine %d" % i, pos, [0, k % 90, 0], children=parts))
        elif kind == "scrap":
            parts = [Node("Tyre %d" % t, [0, 0.3 + 0.55 * t, 0], components=[mesh({"cylinder": [1.1, 0.5]}, mats[0])])
                     for t in range(1 + k % 4)]
            parts.append(Node("Sheet", [1.6, s * 0.35, 0.6], [0, 0, 10 + k % 30],
                              components=[mesh({"box": [0.2, s * 0.7, 2.4]}, mats[1 + k % (len(mats) - 1)])]))
            out.append(Node("Scrap %d" % i, pos, [0, k % 180, 0], children=parts))
        elif kind == "floodlight":
            out.append(Node("Floodlight %d" % i, pos, children=[
                Node("Mast", [0, 5, 0], components=[mesh({"box": [0.4, 10, 0.4]}, mats[0])]),
                Node("Lamp", [0, 10.2, 0], components=[mesh({"box": [2.4, 1.0, 0.5]}, mats[1], False)]),
                Node("Stand", [0, 1.2, 0], components=[mesh({"box": [3.2, 2.4, 1.2]}, mats[2])]),
            ]))
        elif kind == "crystal":
            parts = []
            for t in range(3):
                h = s * (1.6 - 0.35 * t)
                parts.append(Node("Shard %d" % t, [0.8 * t - 0.8, h / 2, 0.4 * (t % 2)], [0, 20 * t, 12 * (t - 1)],
                                  components=[mesh({"box": [0.7, h, 0.7]}, mats[(k + t) % len(mats)])]))
            out.append(Node("Crystals %d" % i, pos, children=parts))
        elif kind == "mesa":
            out.append(Node("Butte %d" % i, [pos[0] * 1.6, 0, pos[2]], children=[
                Node("Base", [0, s * 2, 0], components=[mesh({"box": [s * 4, s * 4, s * 3]}, mats[k % len(mats)])]),
                Node("Cap", [0, s * 4.2, 0], components=[mesh({"box": [s * 3, s * 0.5, s * 2.4]}, mats[(k + 1) % len(mats)])]),
            ]))
        z += 9 + (k % 700) / 100.0
        i += 1
    return Node("%s Scenery" % kind.title(), children=out)


def banner(name, z, y, width, pole, cloth, height=6):
    """A cloth between two poles `height` high, hung from their tops: high enough that the follow camera passes
    under it and never looks through it at the vehicle."""
    return Node(name, [0, y, z], children=[
        Node("Pole L", [-width / 2, height / 2, 0], components=[mesh({"cylinder": [0.2, height]}, pole)]),
        Node("Pole R", [width / 2, height / 2, 0], components=[mesh({"cylinder": [0.2, height]}, pole)]),
        Node("Cloth", [0, height - 0.6, 0], components=[mesh({"box": [width, 1.3, 0.1]}, cloth, False)]),
    ])


# ---------------------------------------------------------------------------------------------------------------
# The games

# Where the target of Brennick's mud pit stands: the stadium's light trucks fly and roll shorter than the
# neighbours' cars, and the shared level's far target stayed out of their reach run after run with the first
# upgrades bought. Here they reach it within a few runs, and a fully upgraded truck still lands short of it rather
# than flying over it.
MUD_TARGET = 300

# Where the target of Kaspern's third level stands, at the far end of the shared third hill's long island. The level
# was the pine trail's first hill under the rain, with the first level's target, nearer than the gorge's: from the
# upgrades the first two levels pay for (engine 9, boost 8) on, a run held to its end flew the bike over it into the
# sea, and only letting go within a second of the right moment won it. From the high start a run held to its end
# reaches this target with engine 13 to 17, comes down short of it with less, and flies over the island with 19 or
# more; a player who never watches a video comes to it with 12 and buys on.
RIDGE_TARGET = 636

# Where the target of Ruskell's third level, over the oily creek, stands. At the shared second level's far end (455 m)
# the scrapyard cars, which come to it with engine 1 to 4, did not reach it in twenty runs of a player who never
# watches a video: with engine 17 the best came down 11 m short. Here a run held to its end comes to rest short of it
# up to engine 9 and rolls into it from 12 to 14, six or seven runs after the gate yard's last; with 15 or more the
# car flies over it.
CREEK_TARGET = 375

# Where the target of Brennick's third level, the stadium at dawn, stands on the first level's long landing. With the
# first level's target, nearer than the mud pit's, the trucks the mud pit leaves with (engine 6 to 8) won it at once
# or rolled past it: from engine 8 on every run held to its end came to rest 100 m or more past it. Here they come to
# rest short of it up to engine 13 and roll into it from 12 to 16, three to seven runs after the mud pit's last; with
# 17 or more they run off the island's end.
DAWN_TARGET = 372

# Where the target of Cadriel's third level, the slate canyon at night from the shared third hill's high start,
# stands. Under the stars on the first hill, with the first level's target, nearer than the gulch's, the buggies the
# gulch leaves with (engine 7 to 8) flew over it and off the island's end into the sea. Here a run held to its end
# drives into it with engine 8 or 9 on, one or two levels past what the gulch took, and still with 16; farther out,
# the runs of the engines after 9 end short of it or fly over the island as often as not.
NIGHT_TARGET = 600


GAMES = {
    "Ruskell": {
        "about": "Ruskell: the scrapyard ramp car. Pickups and vans, rusted and patched, down the junk ramp into piles "
                 "of scrap.",
        "folders": ["variants/Ruskell", "common"],
        "title": ("RUSKELL", "#FFE1B0", "#4A2410EE", "#B5522BE6", "tagline_scrapyard", "UI/Pictures/Roster/pickup",
                  "rust orange on a patched-iron ribbon, under its pickup"),
        "camera": None,
        "roster": [("Pickup", "CAR_PICKUP", "UI/Pictures/Roster/pickup", 1.0, 1400, False),
                   ("Van", "CAR_VAN", "UI/Pictures/Roster/van", 1.08, 1700, False)],
        "roster_about": "the rusted pickup, free, and the patched van",
        "vehicle_paint": {"VehicleBlue": ("#B5522B", 0.25), "VehicleYellow": ("#7E8A3A", 0.25)},
        "palette": {"Hill": "#8C7A5E", "Dark": "#4B4640", "Rail": "#C7662E", "Sand": "#A3896A", "Mesa": "#7D6A55",
                    "Water": "#4F5E4A", "Leaves": "#6F7A3A", "LeavesDark": "#4E5A2C", "Trunk": "#4A3A2C",
                    "Crate": "#9A6A3A", "Rock": "#7A6F66"},
        "props": {"Rust": "#9C4A24", "Iron": "#5E6268", "Tyre": "#26262A", "Hazard": "#E8C23A", "Oil": "#2C3A40"},
        "levels": [
            ("Scrapyard", "Levels/Level1", "the junk ramp over the scrapyard under a dusty noon sky",
             {"skyTop": "#A7B4B8", "skyHorizon": "#EAD9B0", "skyBottom": "#A08A68", "fogColor": "#E0CFA6",
              "fogStart": 60, "fogEnd": 300, "ambientLight": "#7A7064"}, "yard", 232),
            ("GateYard", "Levels/Level1", "the junk ramp through rows of math gates under a hazy morning sky",
             {"skyTop": "#7FA6C8", "skyHorizon": "#F2E2C2", "skyBottom": "#9A8A6E", "fogColor": "#E6D8BA",
              "fogStart": 60, "fogEnd": 300, "ambientLight": "#7C766A"}, "gates", 232),
            ("OilCreek", "Levels/Level2", "over the oily creek at dusk onto the far yard, barrels afloat below",
             {"skyTop": "#3E3552", "skyHorizon": "#E38A4A", "skyBottom": "#5E4A3E", "fogColor": "#C78A5E",
              "fogStart": 50, "fogEnd": 280, "ambientLight": "#6E5A50"}, "creek", CREEK_TARGET),
        ],
        # The gates' glass: green for adding and multiplying, red for taking away and dividing.
        "glass": {"GatePlus": "#3AD06A88", "GateMinus": "#E0403A88"},
    },
    "Kaspern": {
        "about": "Kaspern: the trail bike with its simple rider, who flies off at the landing and wins at the target.",
        "folders": ["variants/Kaspern", "variants/Torvik", "bikes", "common"],
        "title": ("KASPERN", "#EFFFF0", "#1E4A2AEE", "#2F9E5AE6", "tagline_trail", "UI/Pictures/Roster/trailbike",
                  "white on a pine-green ribbon, under its bike"),
        "camera": {"CameraMove.deltaVector0": "[0, 7.5, 0]", "CameraMove.deltaVector1": "[0, 10, 0]",
                   "CameraMove.deltaVector2": "[0, 10, 0]", "CameraMove.flyingAndLandingTargetDelta": "[0, 14, 0]",
                   "CameraMove.flyingAndLandingTargetRotationEuler": "[-40, 60, 0]",
                   "Main Camera/position": "[0, 7.5, 0]"},
        "camera_about": "near the bike, as Torvik's, a little higher and turned more to the side, so that the rider "
                        "who stays in the picture after he has come loose is seen flying toward the target",
        "roster": [("TrailBike", "BIKE_TRAIL", "UI/Pictures/Roster/trailbike", 1.0, 780, False),
                   ("SummitBike", "BIKE_SUMMIT", "UI/Pictures/Roster/summitbike", 1.1, 720, False)],
        "roster_about": "the green trail bike, free, and the white summit bike",
        "vehicle_paint": {},
        "palette": {"Hill": "#5E9E4A", "Dark": "#3E4A3A", "Rail": "#8E6A3A", "Sand": "#B59A6A", "Mesa": "#8A7A5A",
                    "Water": "#3A8FA8", "Leaves": "#2F7A3E", "LeavesDark": "#1F5A30", "Trunk": "#5A3E26",
                    "Crate": "#A07840", "Rock": "#7E8480"},
        "props": {"Log": "#7A5432", "LogEnd": "#C8A06A", "Moss": "#4F8A3A", "Flag": "#F2F2E8", "Suit": "#2F9E5A",
                  "Helmet": "#F5F1E0", "Skin": "#E0B08A", "Boot": "#2A2A2A", "Pine": "#2A6A3A", "PineDark": "#1C4E2C",
                  "Stone": "#8A8E88"},
        "levels": [
            ("PineTrail", "Levels/Level1", "the pine trail at a spring morning: log piles on the landing, a spring "
                                           "board before the target",
             {"skyTop": "#6FB6E8", "skyHorizon": "#E6F4E0", "skyBottom": "#8EBE8A", "fogColor": "#D8ECD8",
              "fogStart": 60, "fogEnd": 320, "ambientLight": "#6E7A70"}, "trail", 250),
            ("Gorge", "Levels/Level2", "over the mountain gorge at golden hour onto the far meadow",
             {"skyTop": "#5A6EA8", "skyHorizon": "#F6CC7A", "skyBottom": "#8A9A6A", "fogColor": "#EED6A0",
              "fogStart": 50, "fogEnd": 300, "ambientLight": "#7A7060"}, "gorge", None),
            # The third level asks more than the gorge: the pine trail from the high start, down the long meadow.
            ("PineTrailRain", "Levels/Level3", "the pine trail from the high start under a grey rain sky, down the "
                                               "long meadow to the far target",
             {"skyTop": "#5E6A72", "skyHorizon": "#A8B4B0", "skyBottom": "#5E6E5E", "fogColor": "#9AA6A2",
              "fogStart": 40, "fogEnd": 240, "ambientLight": "#5E6662"}, "ridge", RIDGE_TARGET),
        ],
    },
    "Brennick": {
        "about": "Brennick: the monster trucks of the night stadium, crushing car stacks under a wide view, the "
                 "camera orbiting the win.",
        "folders": ["variants/Brennick", "common"],
        "title": ("BRENNICK", "#FFD21E", "#0A1440EE", "#2A4AD8E6", "tagline_crush", "UI/Pictures/Roster/crusher",
                  "stadium yellow on an electric-blue ribbon, under its monster truck"),
        "camera": {"CameraMove.deltaVector0": "[0, 10, 0]", "CameraMove.deltaVector1": "[0, 15, 0]",
                   "CameraMove.deltaVector2": "[0, 15, 0]", "CameraMove.flyingAndLandingTargetDelta": "[0, 24, 0]",
                   "Main Camera/position": "[0, 10, 0]"},
        "camera_about": "farther from the vehicle than the shared camera, for the wide trucks and the stacks they "
                        "crush",
        "roster": [("Crusher", "CAR_MONSTER", "UI/Pictures/Roster/crusher", 1.0, 1300, True),
                   ("Hauler", "CAR_VAN", "UI/Pictures/Roster/hauler", 1.1, 1200, True)],
        # The stadium's trucks are stripped for the show: lighter than the shared monster truck and van, so that
        # they are quick off the start and still wide.
        "cars": [("Crusher", "Cars/Monster", "the monster truck in electric blue and stadium yellow, stripped to 1,300 kg", {"Body.mass": 1300}),
                 ("Hauler", "Cars/Van", "the van in stadium yellow, stripped to 1,200 kg", {"Body.mass": 1200})],
        "roster_about": "the blue and yellow crusher, free, and the yellow hauler van, both wide",
        "vehicle_paint": {"VehiclePurple": ("#2A5AFF", 0.7), "VehicleOrange": ("#FFD21E", 0.6),
                          "VehicleYellow": ("#FFD21E", 0.7)},
        "palette": {"Hill": "#3E4E3A", "Dark": "#30343E", "Rail": "#FFD21E", "Sand": "#6A5A48", "Mesa": "#5A4E42",
                    "Water": "#5A4632", "Leaves": "#2E6A4E", "LeavesDark": "#1E4A3A", "Trunk": "#5A4632",
                    "Crate": "#7A6A52", "Rock": "#5A5E66"},
        "props": {"Wreck1": "#B83A3A", "Wreck2": "#3A6AB8", "Wreck3": "#D8B83A", "Mast": "#3A3E48",
                  "Light": "#FFF6C8", "Stand": "#2A2E38", "Tyre": "#1E1E22", "Banner": "#FFD21E"},
        "levels": [
            ("Stadium", "Levels/Level1", "the stadium at night under its floodlights: stacks of wrecks to crush on "
                                         "the landing",
             {"skyTop": "#0E1024", "skyHorizon": "#3A3E6A", "skyBottom": "#1E2030", "fogColor": "#2A2E4A",
              "fogStart": 60, "fogEnd": 300, "ambientLight": "#6A6C88"}, "stadium", 196),
            ("MudBowl", "Levels/Level2", "over the mud pit at a stormy dusk onto the far paddock, tyres afloat in the "
                                        "mud",
             {"skyTop": "#2E2A3E", "skyHorizon": "#B0789A", "skyBottom": "#4A3E3A", "fogColor": "#8A6E7A",
              "fogStart": 50, "fogEnd": 280, "ambientLight": "#6E6270"}, "mud", MUD_TARGET),
        ],
        # The third slot: the first level under another sky, its target at the far end of the landing.
        "again": ("StadiumDawn", "the stadium at dawn, the floodlights still on, the target at the far end of the "
                                 "landing",
                  {"skyTop": "#3A4A8A", "skyHorizon": "#F2A6B0", "skyBottom": "#5A4E6A", "fogColor": "#D69AA8",
                   "fogStart": 60, "fogEnd": 300, "ambientLight": "#7A6E80"}, DAWN_TARGET),
    },
    "Cadriel": {
        "about": "Cadriel: the slate canyon buggies, wide-view, through shield gates that keep them whole; no flag, "
                 "the camera turned to the finish.",
        "folders": ["variants/Cadriel", "common"],
        "title": ("CADRIEL", "#FFE8D0", "#1A1A3AEE", "#5A6AA8E6", "tagline_canyon", "UI/Pictures/Roster/buggy",
                  "peach on a slate-blue ribbon, under its buggy"),
        "camera": {"CameraMove.deltaVector0": "[0, 9.5, 0]", "CameraMove.deltaVector1": "[0, 14, 0]",
                   "CameraMove.deltaVector2": "[0, 14, 0]", "CameraMove.flyingAndLandingTargetDelta": "[0, 22, 0]",
                   "CameraMove.flyingAndLandingTargetRotationEuler": "[-45, 55, 0]",
                   "Main Camera/position": "[0, 9.5, 0]"},
        "camera_about": "a little farther than the shared camera and turned less far round in the air, so that the "
                        "canyon's far side stays in the wide flight view",
        "roster": [("Buggy", "CAR_BUGGY", "UI/Pictures/Roster/buggy", 1.0, 750, True),
                   ("Sedan", "CAR_SEDAN", "UI/Pictures/Roster/sedan", 1.1, 1000, True)],
        "roster_about": "the blaze-orange buggy, free, and the sand sedan, both wide",
        "vehicle_paint": {"VehicleGreen": ("#FF7A1E", 0.7), "VehicleRed": ("#E8C07A", 0.6)},
        "palette": {"Hill": "#5A6A8A", "Dark": "#2A2E44", "Rail": "#E8F0FF", "Sand": "#9AA8C8", "Mesa": "#4A5A7A",
                    "Water": "#7AE8F2", "Leaves": "#5A8A7A", "LeavesDark": "#3A5E5A", "Trunk": "#3A3A4A",
                    "Crate": "#8A8AA8", "Rock": "#4A4E6A"},
        "props": {"Frame": "#1E2030", "Shield": "#6AF2FF", "Butte1": "#4A4E7A", "Butte2": "#6A6EA0",
                  "Butte3": "#3A3A5E", "Crystal1": "#B86AF2", "Crystal2": "#6AD8F2", "Crystal3": "#F26AC8",
                  "Stone": "#C8C8DA"},
        "levels": [
            ("SlateCanyon", "Levels/Level1", "the slate canyon under a rose dawn: shield gates on the way down and "
                                             "over the landing, buttes all round",
             {"skyTop": "#4A5AA8", "skyHorizon": "#FFC8B8", "skyBottom": "#7A7AA0", "fogColor": "#E8B8C0",
              "fogStart": 60, "fogEnd": 320, "ambientLight": "#6E6E88"}, "canyon", None),
            ("CrystalGulch", "Levels/Level2", "over the blue gulch at violet dusk onto a field of crystals",
             {"skyTop": "#2A1E5A", "skyHorizon": "#D87AA8", "skyBottom": "#5A3A6A", "fogColor": "#B87AA8",
              "fogStart": 50, "fogEnd": 290, "ambientLight": "#6E5E80"}, "gulch", None),
            # The third level asks more than the gulch: the canyon from the high start, down the long landing.
            ("SlateCanyonNight", "Levels/Level3", "the slate canyon from the high start under the stars, down the "
                                                  "long landing to the far target",
             {"skyTop": "#0A0E22", "skyHorizon": "#4A3A5E", "skyBottom": "#2E1E26", "fogColor": "#3A2E4A",
              "fogStart": 50, "fogEnd": 260, "ambientLight": "#5E5068"}, "night canyon", NIGHT_TARGET),
        ],
    },
}


def P(variant, name):
    return "%s/%s" % (variant, name)


def level_children(variant, kind):
    """The objects a game's level carries beyond the shared ramp level, by its kind."""
    p = lambda n: P(variant, n)  # noqa: E731
    if kind == "yard":
        return [
            speed_pad("Junk Pad", 76, 3.0, 1.15, p("Oil"), p("Hazard")),
            car_pile("Car Pile L", -4, 166, [p("Rust"), p("Iron")]),
            car_pile("Car Pile R", 4, 186, [p("Iron"), p("Rust")]),
            stack("Drum Stack", 0, 202, 4, 2, [1.1, 1.2, 1.1], [p("Hazard"), p("Rust")], mass=20, shape="cylinder",
                  clips=("hitmetal",)),
            wrecking_ball("Wrecking Ball", 0, 216, 12, p("Iron"), p("Rust")),
            scenery("scrap", 120, 420, 19, [p("Tyre"), p("Rust"), p("Iron")]),
        ]
    if kind == "gates":
        # Two rows down the junk ramp and one on the flat before the kicker, then the yard's scrap to break.
        return math_gates("Math Gates", [(30, 14.15, 16.04), (46, 9.55, 16.04), (84, 4.6, 0)], p("GatePlus"),
                          p("GateMinus")) + [
            car_pile("Car Pile L", -4, 166, [p("Rust"), p("Iron")]),
            stack("Drum Stack", 0, 202, 4, 2, [1.1, 1.2, 1.1], [p("Hazard"), p("Rust")], mass=20, shape="cylinder",
                  clips=("hitmetal",)),
            scenery("scrap", 120, 420, 29, [p("Tyre"), p("Rust"), p("Iron")]),
        ]
    if kind == "creek":
        return [
            floats("Oil Slick", 139, [p("Hazard"), p("Rust")]),
            car_pile("Car Pile", 3, 206, [p("Rust"), p("Iron")]),
            stack("Drum Stack", 0, 300, 5, 2, [1.1, 1.2, 1.1], [p("Hazard"), p("Rust")], mass=20, shape="cylinder",
                  clips=("hitmetal",)),
            wrecking_ball("Wrecking Ball", 0, 380, 12, p("Iron"), p("Rust")),
            scenery("scrap", 160, 480, 23, [p("Tyre"), p("Rust"), p("Iron")]),
        ]
    if kind == "trail":
        return [
            banner("Start Banner", 4, 18.6, 9, p("Log"), p("Suit"), height=9.5),
            stack("Log Pile L", -3.5, 170, 1, 3, [3.0, 0.7, 0.7], [p("Log"), p("LogEnd")], mass=25),
            stack("Log Pile R", 3.5, 196, 1, 3, [3.0, 0.7, 0.7], [p("Log"), p("LogEnd")], mass=25),
            stack("Stone Cairn", 0, 222, 3, 2, [0.9, 0.9, 0.9], [p("Stone"), p("Moss")], mass=18),
            scenery("pine", 120, 420, 9, [p("Log"), p("Pine"), p("PineDark")]),
        ]
    if kind == "ridge":
        # The trail's log piles and cairn stand before the target as on the first level, pines along the long
        # meadow.
        return [
            banner("Start Banner", 4, 30.6, 9, p("Log"), p("Suit"), height=9.5),
            stack("Log Pile L", -3.5, RIDGE_TARGET - 80, 1, 3, [3.0, 0.7, 0.7], [p("Log"), p("LogEnd")], mass=25),
            stack("Log Pile R", 3.5, RIDGE_TARGET - 54, 1, 3, [3.0, 0.7, 0.7], [p("Log"), p("LogEnd")], mass=25),
            stack("Stone Cairn", 0, RIDGE_TARGET - 28, 3, 2, [0.9, 0.9, 0.9], [p("Stone"), p("Moss")], mass=18),
            scenery("pine", 150, 640, 17, [p("Log"), p("Pine"), p("PineDark")]),
        ]
    if kind == "gorge":
        return [
            banner("Start Banner", 4, 24.6, 9, p("Log"), p("Suit"), height=9.5),
            stack("Log Pile", 0, 200, 1, 3, [3.0, 0.7, 0.7], [p("Log"), p("LogEnd")], mass=25),
            stack("Stone Cairn", -3, 260, 3, 2, [0.9, 0.9, 0.9], [p("Stone"), p("Moss")], mass=18),
            stack("Log Gate", 0, 410, 1, 3, [3.0, 0.7, 0.7], [p("LogEnd"), p("Log")], mass=25),
            scenery("pine", 160, 480, 13, [p("Log"), p("Pine"), p("PineDark")]),
        ]
    if kind == "stadium":
        return [
            stack("Wreck Stack A", 0, 165, 3, 2, [2.0, 1.2, 4.0], [p("Wreck1"), p("Wreck2"), p("Wreck3")], mass=60,
                  points=(30, 60), clips=("hitmetal",)),
            stack("Wreck Stack B", -6, 182, 2, 2, [2.0, 1.2, 4.0], [p("Wreck2"), p("Wreck3"), p("Wreck1")], mass=60,
                  points=(30, 60), clips=("hitmetal",)),
            # Flown over before the landing: at the finish the camera stops where it would look through it.
            banner("Landing Banner", 150, 0, 16, p("Mast"), p("Banner")),
            scenery("floodlight", 120, 420, 5, [p("Mast"), p("Light"), p("Stand")], near=18),
        ]
    if kind == "mud":
        # The second stack and the banner stand before the target, which the trucks reach over the far paddock.
        return [
            floats("Mud Floats", 139, [p("Tyre"), p("Wreck3")]),
            stack("Wreck Stack A", 0, 220, 3, 2, [2.0, 1.2, 4.0], [p("Wreck1"), p("Wreck2"), p("Wreck3")], mass=60,
                  points=(30, 60), clips=("hitmetal",)),
            stack("Wreck Stack B", 0, MUD_TARGET - 30, 4, 2, [2.0, 1.2, 4.0], [p("Wreck2"), p("Wreck3"), p("Wreck1")],
                  mass=60, points=(30, 60), clips=("hitmetal",)),
            banner("Finish Banner", MUD_TARGET - 15, 0, 16, p("Mast"), p("Banner")),
            scenery("floodlight", 160, 480, 29, [p("Mast"), p("Light"), p("Stand")], near=18),
            scenery("scrap", 170, 470, 41, [p("Tyre"), p("Wreck1"), p("Wreck2")], near=30),
        ]
    if kind == "canyon":
        return [
            shield_gate("Shield Gate Ramp", 92, 3.2, 8.4, p("Frame"), p("Shield")),
            shield_gate("Shield Gate Landing", 200, 0, 12, p("Frame"), p("Shield")),
            stack("Boulder Row", 0, 226, 4, 1, [1.4, 1.4, 1.4], [p("Stone"), p("Butte2")], mass=30,
                  clips=("woodBreak1",)),
            scenery("mesa", 120, 420, 31, [p("Butte1"), p("Butte2"), p("Butte3")], near=26),
        ]
    if kind == "night canyon":
        # The canyon's landing gate and boulders stand before the far target, buttes along the long landing.
        return [
            shield_gate("Shield Gate Landing", NIGHT_TARGET - 110, 0, 12, p("Frame"), p("Shield")),
            stack("Boulder Row", 0, NIGHT_TARGET - 60, 4, 1, [1.4, 1.4, 1.4], [p("Stone"), p("Butte2")], mass=30,
                  clips=("woodBreak1",)),
            scenery("mesa", 150, 640, 43, [p("Butte1"), p("Butte2"), p("Butte3")], near=26),
        ]
    if kind == "gulch":
        return [
            shield_gate("Shield Gate Landing", 240, 0, 12, p("Frame"), p("Shield")),
            stack("Crystal Row", 0, 300, 4, 2, [1.2, 1.6, 1.2], [p("Crystal1"), p("Crystal2"), p("Crystal3")],
                  mass=15, clips=("glassBreak1", "glassBreak2")),
            scenery("crystal", 160, 480, 37, [p("Crystal1"), p("Crystal2"), p("Crystal3")]),
        ]
    raise ValueError(kind)


# The ground of a level whose shared hill is dressed otherwise: the third hill's snow and ice become the trail's
# meadow and its sandy landing strip, or the canyon's slate and its pale strip.
GROUND = {
    "ridge": {"Island 1/MeshRenderer.material": "Levels/Materials/Hill",
              "Landing Strip/MeshRenderer.material": "Levels/Materials/Sand"},
    "night canyon": {"Island 1/MeshRenderer.material": "Levels/Materials/Hill",
                     "Landing Strip/MeshRenderer.material": "Levels/Materials/Sand"},
}


def write_level(variant, name, extends, about, look, kind, target):
    lines = ["# %s's level %s: %s." % (variant, name, about), "# Written by scripts/ramp_games.py.",
             "extends: " + extends, "name: World", "overrides:"]
    for key, value in look.items():
        lines.append("  SceneLook.%s: %s" % (key, '"%s"' % value if isinstance(value, str) else fmt(value)))
    # The shared meadow props make way for the game's own.
    lines.append("  Props/active: false")
    lines.append("  Scenery/active: false")
    for key, value in GROUND.get(kind, {}).items():
        lines.append("  %s: %s" % (key, value))
    if target:
        # The target stands where this game's vehicles reach it after a few upgrades.
        lines += ["  Target/position: [0, 9.2, %s]" % fmt(target), "  Target Approach/position: [0, 7, %s]" % fmt(target - 10)]
    lines.append("children:")
    for child in level_children(variant, kind):
        lines.extend(child.lines(2))
    write(variant, "Levels/%s.yaml" % name, lines)


def kaspern_rider():
    """The simple rider: a figure of seven frozen bodies on the bike, the pelvis carrying the rest, that come loose
    at the first touch after the take-off, carry the bike's motion and tumble on; he stands for the player at the
    target, and the camera follows his pelvis."""
    suit, helmet, skin, boot = "Kaspern/Suit", "Kaspern/Helmet", "Kaspern/Skin", "Kaspern/Boot"
    body = "Body: {mass: %s, kinematic: true, angularDrag: 0.5, maxAngularSpeed: 20}"
    joint = ("CharacterJoint: {connectedBody: %s, axis: [1, 0, 0], swingAxis: [0, 0, 1], twistMin: -30, "
             "twistMax: 30, swingLimit: 25, swingLimitAcross: 25, projection: true, projectionDistance: 0.05}")

    def part(name, position, size, mat, mass, joint_to, children=None, shape="box"):
        if shape == "sphere":
            look = [mesh({"sphere": size}, mat), "SphereCollider: {radius: %s}" % fmt(size / 2)]
        else:
            look = [mesh({"box": size}, mat), box(size)]
        return Node(name, position, layer="Ragdoll0", children=children or [],
                    components=[body % fmt(mass)] + look + [joint % ref(joint_to, "Body")])

    r = "Simple Rider"
    chest = r + "/Chest"
    return Node(r, [0, 1.05, -0.3], layer="Ragdoll0", components=[
        body % 11, mesh({"box": [0.34, 0.2, 0.24]}, boot), box([0.34, 0.2, 0.24]),
        "RagdollSimpleController: {myVehicleRigid: {ref: .}, mainRigid: %s, canTriggerWin: true}" % ref(r, "Body")],
        children=[
            part("Chest", [0, 0.34, 0.06], [0.38, 0.46, 0.24], suit, 16, r, children=[
                part("Head", [0, 0.38, 0.04], 0.3, helmet, 5, chest, shape="sphere", children=[
                    Node("Visor", [0, 0, 0.15], layer="Ragdoll0",
                         components=[mesh({"box": [0.2, 0.08, 0.02]}, skin, False)])]),
                part("Arm L", [-0.26, 0.02, 0.22], [0.11, 0.11, 0.5], suit, 3, chest),
                part("Arm R", [0.26, 0.02, 0.22], [0.11, 0.11, 0.5], suit, 3, chest),
            ]),
            part("Leg L", [-0.14, -0.12, 0.28], [0.14, 0.14, 0.56], boot, 6, r),
            part("Leg R", [0.14, -0.12, 0.28], [0.14, 0.14, 0.56], boot, 6, r),
        ])


def write_kaspern_bikes():
    rider = kaspern_rider()
    lines = ["# Kaspern's first bike: the scrambler's frame in green and cream, carrying the simple rider in place of",
             "# the stuntman. The rider comes loose at the first touch after the take-off and flies on by himself;",
             "# he, not the bike, wins at the target.", "# Written by scripts/ramp_games.py.",
             "extends: Cars/Scrambler", "name: TrailBike", "overrides:",
             "  Body.mass: 780",
             "  RearWheelDrive.ragdollController: null",
             "  Rider/active: false"]
    for part, mat in (("Tank", "Kaspern/Suit"), ("Headlight Shell", "Kaspern/Suit"), ("Tail", "Kaspern/Suit"),
                      ("Front Fender", "Kaspern/Helmet"), ("Number Board", "Kaspern/Helmet"),
                      ("Tank Stripe", "Kaspern/Helmet")):
        lines.append("  Shell/%s/MeshRenderer.material: %s" % (part, mat))
    lines.append("children:")
    lines.extend(rider.lines(2))
    write("Kaspern", "Cars/TrailBike.yaml", lines)
    lines = ["# Kaspern's second bike: the trail bike in white and violet, lighter and quicker.",
             "# Written by scripts/ramp_games.py.", "extends: Cars/TrailBike", "name: SummitBike", "overrides:",
             "  Body.mass: 720"]
    for part, mat in (("Tank", "VehicleWhite"), ("Headlight Shell", "VehicleWhite"), ("Tail", "VehicleWhite"),
                      ("Front Fender", "VehiclePurple"), ("Number Board", "VehiclePurple"),
                      ("Tank Stripe", "VehiclePurple")):
        lines.append("  Shell/%s/MeshRenderer.material: %s" % (part, mat))
    lines.append("  Simple Rider/Chest/MeshRenderer.material: VehiclePurple")
    write("Kaspern", "Cars/SummitBike.yaml", lines)


def write_game(variant, plan):
    gen = "# Written by scripts/ramp_games.py."
    write(variant, "variant.yaml", ["# Where %s looks its resources up, most specific first." % variant, gen,
                                    "folders: [%s]" % ", ".join(plan["folders"])])
    write(variant, "MultiProjectTypeConfig.yaml", ["# " + plan["about"], gen,
                                                   "MultiProjectTypeConfig: {projectType: %s}" % variant])
    text, colour, outline, ribbon, tagline, emblem, about = plan["title"]
    write(variant, "UI/Screens/Title.yaml", [
        "# %s's name on the menu: %s." % (variant, about), gen, "extends: UI/Screens/TitleLayout", "overrides:",
        "  Emblem/UiPicture.picture: " + emblem, '  Name/Text.text: "%s"' % text, '  Name/Text.color: "%s"' % colour,
        '  Name/Outline.effectColor: "%s"' % outline, '  Ribbon/Image.color: "%s"' % ribbon,
        "  Tagline/Vantorel.UI.Label.labelController.localizedStringKey: " + tagline])
    if plan["camera"]:
        lines = ["# %s's follow camera: %s." % (variant, plan["camera_about"]), gen, "extends: Cameras/FollowRig",
                 "overrides:"]
        lines += ["  %s: %s" % (k, v) for k, v in plan["camera"].items()]
        write(variant, "Cameras/FollowCamera.yaml", lines)
    lines = ["# %s's garage: %s, which the countdown frees after twelve hours (or a rewarded video at once)."
             % (variant, plan["roster_about"]), gen, "name: Garage", "components:", "  - NewCarCounterManager:",
             "      selectCarAfterUnlocked: true", "      _timeIntervalForNewCar: 43200", "      carParameters:"]
    for name, key, picture, speed, weight, wide in plan["roster"]:
        lines.append("        - {name: %s, displayNameKey: %s, picture: %s, speedMultiplier: %s, weight: %d%s}"
                     % (name, key, picture, fmt(speed), weight, ", itsWideVehicle: true" if wide else ""))
    write(variant, "Vehicles/Roster.yaml", lines)
    for name, extends, about, overrides in plan.get("cars", []):
        write(variant, "Cars/%s.yaml" % name, ["# %s's %s: %s." % (variant, name.lower(), about), gen, "extends: " + extends,
                                               "name: " + name, "overrides:"]
              + ["  %s: %s" % (k, fmt(v)) for k, v in overrides.items()])
    for name, (colour, gloss) in plan["vehicle_paint"].items():
        write(variant, "materials/%s.yaml" % name, ["# %s's paint in place of the shared %s." % (variant, name), gen]
              + material(colour, gloss))
    for name, colour in plan["palette"].items():
        write(variant, "Levels/Materials/%s.yaml" % name, ["# %s's %s." % (variant, name.lower()), gen]
              + material(colour))
    for name, colour in plan["props"].items():
        write(variant, "materials/%s/%s.yaml" % (variant, name), ["# %s's %s." % (variant, name.lower()), gen]
              + material(colour))
    for name, colour in plan.get("glass", {}).items():
        write(variant, "materials/%s/%s.yaml" % (variant, name), ["# %s's %s." % (variant, name.lower()), gen,
                                                                  'Material: {shader: Unlit/Transparent, colors: '
                                                                  '{_Color: "%s"}}' % colour])
    first = plan["levels"][0]
    levels = list(plan["levels"])
    if "again" in plan:
        # The third slot: the first level under another sky, with a target of its own where it is given one.
        name, about, look, *target = plan["again"]
        levels.append((name, first[1], about, look, first[4], target[0] if target else first[5]))
    for slot, (name, extends, about, look, kind, target) in enumerate(levels, start=1):
        write_level(variant, name, extends, about, look, kind, target)
        write(variant, "scenes/Level%d.yaml" % slot, ["# %s's level %d, %s, loaded into the scene \"Main\" when it is "
                                                      "chosen." % (variant, slot, about), gen, "objects:",
                                                      "  - template: Levels/" + name])


def main():
    for variant, plan in GAMES.items():
        write_game(variant, plan)
    write_kaspern_bikes()


if __name__ == "__main__":
    main()
