#!/usr/bin/env python3
"""Writes the four ramp games whose vehicles are steered in flight: Ostrevin, Feldrin, Ulvarin and Wexlian.

They share one shape: a garage of two winged vehicles made from the shared cars (repainted, with fins that a
sideways drag in the air leans or turns), levels made from the shared ramp tracks in a palette of the game's own
(its `Levels/Materials` recolour the shared level materials), its own sky and the level objects of its world,
the menu title and the follow camera. What differs between them is the table below; the rest is written here.

    scripts/steered_flight_games.py && git status content/variants

Needs python3 only. Run it again after changing a table below.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ellandor_levels import Node, box, fmt, mesh, ref  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "variants")
PLAYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "play")
M = "Levels/Materials/"

# The parts of each shared car that carry its paint, which a game's own paint replaces.
PAINTED = {
    "Cars/Buggy": ["Shell/Body/SkinnedMeshRenderer"],
    "Cars/Pickup": ["Shell/Body/SkinnedMeshRenderer", "Shell/Cab Roof/MeshRenderer", "Shell/Cab Back/MeshRenderer",
                    "Shell/Bed Side L/MeshRenderer", "Shell/Bed Side R/MeshRenderer", "Parts/Tailgate/MeshRenderer",
                    "Parts/Bonnet/MeshRenderer", "Parts/Door L/MeshRenderer", "Parts/Door R/MeshRenderer"],
    "Cars/Monster": ["Shell/Body/SkinnedMeshRenderer", "Shell/Cab Roof/MeshRenderer", "Parts/Door L/MeshRenderer",
                     "Parts/Door R/MeshRenderer"],
    "Cars/Sedan": ["Shell/Body/SkinnedMeshRenderer", "Shell/Roof/MeshRenderer", "Shell/Pillar L/MeshRenderer",
                   "Shell/Pillar R/MeshRenderer", "Parts/Bonnet/MeshRenderer", "Parts/Boot Lid/MeshRenderer",
                   "Parts/Door L/MeshRenderer", "Parts/Door R/MeshRenderer"],
}

# ---------------------------------------------------------------------------------------------------------------
# The games

GAMES = {
    "Ostrevin": {
        "about": "the red-rock desert, flown in winged dune buggies",
        "vehicle": "winged buggy",
        # The playthroughs' timing: seconds from the drive shot to the drag in the air, from the drag's end to the
        # landing shot, and from the press to the flight shot of the second level.
        "play": (7.9, 1.8),
        "flight2": 14,
        "title": {"text": "OSTREVIN", "color": "#FFB23F", "outline": "#5A1E0AEE", "ribbon": "#B4471FE6",
                  "emblem": "UI/Pictures/Roster/soarer", "tagline": "tagline_ostrevin"},
        # Low behind the buggy: a small car under wide wings.
        "camera": {"near": 7, "far": 10, "landing": 14},
        "palette": {"Hill": "#D98A4E", "Sand": "#F0C58A", "Dark": "#6B4A3A", "Rail": "#2FB5B0", "Water": "#3E9FB8",
                    "Leaves": "#7FA04A", "LeavesDark": "#5E7E36", "Trunk": "#7A4E2E", "TargetWhite": "#FFF4DE",
                    "TargetRed": "#2FB5B0", "PostRed": "#2FB5B0", "PostWhite": "#FFF4DE", "Crate": "#C98A4A"},
        "materials": {"Wing": "#FFF4DE", "WingTip": "#2FB5B0", "Ring": "#FFE27A", "Cactus": "#5E9A4A",
                      "Mesa": "#B8562E", "MesaTop": "#D9824A", "PaintA": "#F06A28", "PaintB": "#2FB5B0"},
        "wing": {"span": 5.2, "chord": 1.2, "y": 2.1, "z": -0.3, "fin": True},
        "cars": [("Soarer", "Cars/Buggy", "CAR_SOARER", 1.0, 900, "PaintA"),
                 ("SoarerTeal", "Cars/Buggy", "CAR_SOARER_TEAL", 1.1, 850, "PaintB")],
        # The buggies turn in the air: a drag yaws them and pushes them sideways.
        "steer": {"useInputRotationFromFirstGame": "true", "inputRotationMinMax": 14, "inputRotationSpeed": 3},
        "levels": [
            {"name": "Mesas", "extends": "Levels/Level1",
             "about": ["Ostrevin's first level: the red-rock desert at noon. Over the ramp rings of coins hang to either",
                       "side of the flight, for the buggy that is steered through them; cacti and mesas stand around",
                       "the landing ground."],
             "look": {"skyTop": "#2F7FD8", "skyHorizon": "#FFE2B0", "skyBottom": "#E8A86A", "fogColor": "#F6D2A0",
                      "fogStart": 80, "fogEnd": 380, "ambientLight": "#7A6A5A"},
             "target": 214,
             "objects": [("rings", [(-5, 11, 140), (5, 12, 160), (-4, 11, 182), (0, 10, 204)]),
                         ("pad", 76, 3.0, 1.15),
                         ("mesas", 120, 420, 3), ("cacti", 120, 400, 5)]},
            {"name": "SaltFlat", "extends": "Levels/Level3",
             "about": ["Ostrevin's second level: the salt flat at sunset. Rings of coins mark the way over the long",
                       "flight, a dust devil turns beside it, and a trampoline on the flat throws a buggy that comes",
                       "down short back into the air."],
             "look": {"skyTop": "#4A2F7A", "skyHorizon": "#FF9E5A", "skyBottom": "#F2D2B0", "fogColor": "#F6B888",
                      "fogStart": 70, "fogEnd": 360, "ambientLight": "#806070"},
             "target": 420,
             "objects": [("rings", [(4, 13, 160), (-5, 13, 185), (4, 12, 210), (0, 11, 236)]),
                         ("spinner", 18, 200, "Ring"), ("trampoline", 262, "WingTip", "Wing"),
                         ("mesas", 140, 600, 9), ("cacti", 140, 560, 13)]},
        ],
        # The third slot plays the salt flat again, its target farther out than the second level's. It was the mesas
        # again with a target at 300 m, nearer than the salt flat's: the buggies the salt flat leaves with (engine 12)
        # flew every run held straight past it and off the mesas' island into the sea. At 500 m the runs come down
        # short of it with engine 13 and 14 and on it with 14 to 16, three to five runs after the salt flat's last.
        "slot3": {"level": "SaltFlat", "about": "Ostrevin's third level: the salt flat again in the red of the evening.",
                  "look": {"skyTop": "#3A2A6A", "skyHorizon": "#FF8A4A", "skyBottom": "#C8603A",
                           "fogColor": "#E88A5A", "ambientLight": "#7A5060"},
                  "target": 500},
    },
    "Feldrin": {
        "about": "the glacier, jumped in pickups with ski fins",
        "vehicle": "pickup",
        # The playthroughs' timing: seconds from the drive shot to the drag in the air, and from the drag's end to
        # the landing shot.
        "play": (7.9, 1.8),
        "title": {"text": "FELDRIN", "color": "#E8F6FF", "outline": "#0F3A66EE", "ribbon": "#2E7FC4E6",
                  "emblem": "UI/Pictures/Roster/glacier", "tagline": "tagline_feldrin"},
        "camera": {"near": 8, "far": 12, "landing": 16},
        "palette": {"Hill": "#E8F0F6", "Sand": "#CFE3EE", "Dark": "#4A5A70", "Rail": "#E8383D", "Water": "#2E6E9E",
                    "Leaves": "#2F6E5A", "LeavesDark": "#245848", "Trunk": "#5A4030", "TargetWhite": "#FFFFFF",
                    "TargetRed": "#2E7FC4", "PostRed": "#E8383D", "PostWhite": "#FFFFFF", "Crate": "#8A6A4A",
                    "Rock": "#7A8494"},
        "materials": {"Wing": "#E8383D", "WingTip": "#FFFFFF", "Ring": "#8FE0FF", "Fir": "#2A5E4E",
                      "Snow": "#F8FBFF", "Floe": "#DDF2FB", "PaintA": "#D8282E", "PaintB": "#F2F4F6",
                      "Flag": "#FFC83D"},
        "wing": {"span": 3.6, "chord": 0.9, "y": 2.15, "z": -1.9, "fin": False},
        "cars": [("Glacier", "Cars/Pickup", "CAR_GLACIER", 1.0, 1100, "PaintA"),
                 ("GlacierWhite", "Cars/Pickup", "CAR_GLACIER_WHITE", 1.1, 1050,
                  "PaintB")],
        # The pickups lean in the air: a drag rolls them, and their down-force carries them to that side.
        "steer": {"useInputRotation": "true", "inputRotationMinMax": 22, "inputRotationSpeed": 4},
        "levels": [
            {"name": "Glacier", "extends": "Levels/Level1",
             "about": ["Feldrin's first level: the glacier on a clear morning. Coins of ice hang to the sides of the",
                       "flight; snowmen stand on the snowfield, firs and flags line it, and floes drift in the sea."],
             "look": {"skyTop": "#3F8EE8", "skyHorizon": "#E8F4FF", "skyBottom": "#BFD8EC", "fogColor": "#E4F0FA",
                      "fogStart": 60, "fogEnd": 330, "ambientLight": "#7A8494"},
             "target": 212,
             "objects": [("rings", [(5, 11, 142), (-5, 11, 166), (3, 10, 190)]),
                         ("snowmen", [(-6, 215), (6, 228), (-3, 300), (4, 320)]),
                         ("floes", 0, -1.0, 440, 8),
                         ("firs", 120, 420, 4), ("flags", 130, 330)]},
            {"name": "FrozenRiver", "extends": "Levels/Level2",
             "about": ["Feldrin's second level: over the thawing river under the northern evening. Floes of ice",
                       "drift in the river that the pickup must clear; a spinning snow plough's blade guards the",
                       "left of the far bank, and snowmen wait before the target."],
             "look": {"skyTop": "#1A2A5E", "skyHorizon": "#7FE0C8", "skyBottom": "#4A6A8A", "fogColor": "#6A9AB0",
                      "fogStart": 60, "fogEnd": 340, "ambientLight": "#6A7890"},
             "target": 330,
             "objects": [("rings", [(-4, 13, 138), (4, 13, 160)]),
                         ("floes", 0, -0.8, 139, 10),
                         ("spinner", -16, 230, "Flag"),
                         ("snowmen", [(-5, 290), (5, 300)]),
                         ("firs", 160, 470, 8), ("flags", 170, 320)]},
        ],
        # The third slot plays the frozen river again, its target farther out than the second level's. It was the
        # glacier again with a target at 300 m, nearer than the river's: with the river's upgrades (engine 12 and 13)
        # the runs held straight flew past it to the glacier's far end, and only one that came down short won it.
        # At 410 m they come down short of it up to engine 12 and on it with 13 to 15, two to seven runs after the
        # river's last.
        "slot3": {"level": "FrozenRiver", "about": "Feldrin's third level: the frozen river at night under the green lights.",
                  "look": {"skyTop": "#0E1A40", "skyHorizon": "#4ACB9A", "skyBottom": "#2A3A5E",
                           "fogColor": "#3A5A7A", "ambientLight": "#5A6A88"},
                  "target": 410},
    },
    "Ulvarin": {
        "about": "the jungle islands, flown in monster trucks with wings",
        "vehicle": "monster truck",
        # The playthroughs' timing: seconds from the drive shot to the drag in the air, from the drag's end to the
        # landing shot, and from the press to the flight shot of the second level; the heavy truck takes longer
        # down the ramp.
        "play": (10.6, 1.6),
        "flight2": 16,
        "title": {"text": "ULVARIN", "color": "#B8FF5A", "outline": "#0E3A1EEE", "ribbon": "#1E8A4AE6",
                  "emblem": "UI/Pictures/Roster/jungle", "tagline": "tagline_ulvarin"},
        # Further back than the cars' camera: the truck stands tall on its giant wheels.
        "camera": {"near": 10, "far": 14, "landing": 18},
        "palette": {"Hill": "#4E9A3E", "Sand": "#F2E2A8", "Dark": "#5A4A3A", "Rail": "#FF7A2E", "Water": "#1FB8B0",
                    "Leaves": "#2E9A4A", "LeavesDark": "#1E7A3A", "Trunk": "#6A4A2A", "TargetWhite": "#FFF8E0",
                    "TargetRed": "#FF7A2E", "PostRed": "#FF7A2E", "PostWhite": "#FFF8E0", "Crate": "#9A6A3A",
                    "Roof": "#8A3A2A", "WallA": "#C8B088", "WallB": "#A89068", "WallC": "#D8C8A0"},
        "materials": {"Wing": "#FFD23F", "WingTip": "#1E1E1E", "Ring": "#FFD23F", "Palm": "#2EA85A",
                      "PalmTrunk": "#8A6A3A", "Barrel": "#E8383D", "PaintA": "#3AA83A", "PaintB": "#FFB21F",
                      "Log": "#6A4A2A"},
        "wing": {"span": 5.6, "chord": 1.4, "y": 3.0, "z": -0.6, "fin": True},
        "cars": [("Jungle", "Cars/Monster", "CAR_JUNGLE", 1.0, 1400, "PaintA"),
                 ("JungleGold", "Cars/Monster", "CAR_JUNGLE_GOLD", 1.1, 1350, "PaintB")],
        "steer": {"useInputRotationFromFirstGame": "true", "inputRotationMinMax": 12, "inputRotationSpeed": 3},
        "levels": [
            {"name": "Lagoon", "extends": "Levels/Level2",
             "about": ["Ulvarin's first level: the lagoon between two jungle islands at sunrise. Barrels float in the",
                       "turquoise water under the flight, coins hang to its sides, a log swings beside the landing",
                       "and palms line the beach before the target."],
             "look": {"skyTop": "#3A7FE0", "skyHorizon": "#FFE6A8", "skyBottom": "#8AD8C8", "fogColor": "#D8F0E0",
                      "fogStart": 70, "fogEnd": 360, "ambientLight": "#6A8070"},
             "target": 216,
             "objects": [("rings", [(-5, 14, 138), (5, 14, 158), (0, 12, 180)]),
                         ("floats", 139), ("swinger", 14, 214),
                         ("palms", 150, 470, 6)]},
            {"name": "Volcano", "extends": "Levels/Level3",
             "about": ["Ulvarin's second level: the volcano island at night. Over the ramp the flight passes coins",
                       "in the glow of the crater; barrels of fuel wait on the landing ground and blow the props",
                       "apart when the truck comes down among them."],
             "look": {"skyTop": "#140A2A", "skyHorizon": "#E8502E", "skyBottom": "#3A1A2A", "fogColor": "#6A2A2A",
                      "fogStart": 60, "fogEnd": 330, "ambientLight": "#6A4A50"},
             "target": 420,
             "objects": [("rings", [(4, 14, 160), (-4, 14, 184), (0, 13, 208)]),
                         ("blast", 262), ("crater", 60, 520),
                         ("palms", 160, 600, 10)]},
        ],
        # The third slot plays the volcano again, its target farther out than the second level's. It was the lagoon
        # again with a target at 360 m, nearer than the volcano's, which the trucks the volcano leaves with (engine
        # 12) won on the first run. At 490 m they come down short of it up to engine 14 and on it with 15 and 16,
        # four to six runs after the volcano's last.
        "slot3": {"level": "Volcano", "about": "Ulvarin's third level: the volcano island again in the gold of the evening.",
                  "look": {"skyTop": "#3A3A8A", "skyHorizon": "#FFB25A", "skyBottom": "#E08A5A",
                           "fogColor": "#F2B888", "ambientLight": "#7A6060"},
                  "target": 490},
    },
    "Wexlian": {
        "about": "the harbour city by night, jumped in winged saloons",
        "vehicle": "winged saloon",
        # The playthroughs' timing: seconds from the drive shot to the drag in the air, and from the drag's end to
        # the landing shot.
        "play": (7.9, 1.8),
        "title": {"text": "WEXLIAN", "color": "#FF5AD8", "outline": "#1A0A3AEE", "ribbon": "#2A1A6AE6",
                  "emblem": "UI/Pictures/Roster/nightwing", "tagline": "tagline_wexlian"},
        "camera": {"near": 8, "far": 11, "landing": 15},
        "palette": {"Hill": "#3A3F52", "Sand": "#2A2E3E", "Dark": "#2A2E3E", "Rail": "#FF5AD8", "Water": "#1A3A6A",
                    "Leaves": "#3A6A5A", "LeavesDark": "#2A4A4A", "Trunk": "#3A2E2A", "TargetWhite": "#F2F2FF",
                    "TargetRed": "#FF5AD8", "PostRed": "#FF5AD8", "PostWhite": "#5AE8FF", "Crate": "#5A6A8A",
                    "Roof": "#2A2A3A", "WallA": "#4A4A6A", "WallB": "#3A3A5A", "WallC": "#5A5A7A",
                    "Window": "#FFE08A"},
        "materials": {"Wing": "#1A1A2A", "WingTip": "#5AE8FF", "Ring": "#5AE8FF", "Neon": "#FF5AD8",
                      "NeonBlue": "#5AE8FF", "Tower": "#22263A", "Container": "#E8503A", "ContainerB": "#3A8AE8",
                      "PaintA": "#7A3AE8", "PaintB": "#1E1E2A"},
        "wing": {"span": 3.2, "chord": 0.7, "y": 1.5, "z": -1.9, "fin": True},
        "cars": [("Nightwing", "Cars/Sedan", "CAR_NIGHTWING", 1.0, 1000, "PaintA"),
                 ("NightwingBlack", "Cars/Sedan", "CAR_NIGHTWING_BLACK", 1.1, 950,
                  "PaintB")],
        "steer": {"useInputRotation": "true", "inputRotationMinMax": 18, "inputRotationSpeed": 5},
        "levels": [
            {"name": "Docks", "extends": "Levels/Level1",
             "about": ["Wexlian's first level: the container docks at dusk. Neon coins hang over the quay to the",
                       "sides of the flight, stacks of containers scatter when the car lands among them, and a",
                       "crane's jib turns over the water."],
             "look": {"skyTop": "#1A1A4A", "skyHorizon": "#E85A8A", "skyBottom": "#2A2A4A", "fogColor": "#6A3A6A",
                      "fogStart": 60, "fogEnd": 330, "ambientLight": "#6A6080"},
             "target": 214,
             "objects": [("rings", [(5, 11, 140), (-5, 11, 162), (4, 10, 186)]),
                         ("containers", [(-7, 210), (7, 222), (-6, 300), (6, 316)]),
                         ("crane", 26, 200), ("towers", 120, 420, 2)]},
            {"name": "Neon", "extends": "Levels/Level3",
             "about": ["Wexlian's second level: the neon city at night. Fans turn on poles beside the flight, a speed",
                       "pad on the downhill sends the car off faster, and neon towers line the boulevard."],
             "look": {"skyTop": "#0A0A24", "skyHorizon": "#5A2A8A", "skyBottom": "#1A1030", "fogColor": "#2A1A4A",
                      "fogStart": 50, "fogEnd": 320, "ambientLight": "#5A5078"},
             "target": 420,
             "objects": [("rings", [(-4, 14, 162), (4, 14, 186), (0, 13, 210)]),
                         ("pad", 107, 3.8, 1.12), ("spinner", -16, 190, "NeonBlue"), ("spinner", 16, 230, "Neon"),
                         ("towers", 140, 600, 6)]},
        ],
        # The third slot plays the neon city again, its target farther out than the second level's. It was the docks
        # again with a target at 300 m, nearer than the city's, which the saloons the city leaves with (engine 7)
        # won on the first run. At 500 m they come down short of it with engine 8 and 9 and on it with 12, two or
        # three runs after the city's last.
        "slot3": {"level": "Neon", "about": "Wexlian's third level: the neon city again before dawn.",
                  "look": {"skyTop": "#0E1A3A", "skyHorizon": "#5AA8C8", "skyBottom": "#1A2A3A",
                           "fogColor": "#3A5A7A", "ambientLight": "#5A6880"},
                  "target": 500},
    },
}


# ---------------------------------------------------------------------------------------------------------------
# Level objects


def rings(game, spots):
    """Coins in frames hung in the air beside the line of flight: a steered flight collects them."""
    out = []
    for i, (x, y, z) in enumerate(spots):
        name = "Coin Rings/Ring %d" % i
        frame = [Node("Top", [0, 2.6, 0], components=[mesh({"box": [5.6, 0.4, 0.4]}, game + "Ring", False)]),
                 Node("Bottom", [0, -2.6, 0], components=[mesh({"box": [5.6, 0.4, 0.4]}, game + "Ring", False)]),
                 Node("Left", [-2.6, 0, 0], components=[mesh({"box": [0.4, 5.6, 0.4]}, game + "Ring", False)]),
                 Node("Right", [2.6, 0, 0], components=[mesh({"box": [0.4, 5.6, 0.4]}, game + "Ring", False)])]
        coin = Node("Coin", [0, 0, 0], [90, 0, 0], components=[mesh({"cylinder": [1.8, 0.25]}, "VehicleYellow")],
                    children=[Node("Face", [0, 0.14, 0], components=[mesh({"cylinder": [1.2, 0.02]}, "VehicleOrange",
                                                                          False)])])
        sparkle = Node("Sparkle", components=[
            "ParticleSystem: {playOnAwake: false, looping: false, duration: 0.3, rateOverTime: 120, startLifetime: 0.6, "
            "startSpeed: 7, startSize: 0.3, startColor: \"#FFE27A\", gravityModifier: 0.6, angle: 180, radius: 1, "
            "simulationSpace: World}", "ParticlesEnabler: {}"])
        out.append(Node("Ring %d" % i, [x, y, z], components=[
            box([5, 5, 2], True),
            "CoinsTriggerAdd: {pointsToAdd: [120, 241], disableOnCollect: [%s], showOnCollect: [%s]}"
            % (ref(name + "/Coin"), ref(name + "/Sparkle"))], children=[Node("Frame", children=frame), coin, sparkle]))
    return [Node("Coin Rings", children=out)]


def pad(game, z, y, factor):
    """A speed pad across the downhill: glowing bars that launch the car along the track at a multiple of its speed."""
    bars = [Node("Bar %d" % i, [0, 0.06, -2.4 + 1.2 * i], components=[mesh({"box": [6.4, 0.06, 0.5]},
                                                                            game + ("WingTip" if i % 2 else "Ring"),
                                                                            False)])
            for i in range(5)]
    renderers = ", ".join("{ref: Speed Pad/Bar %d, component: MeshRenderer}" % i for i in range(5))
    return [Node("Speed Pad", [0, y, z], components=[
        box([7, 2, 6], True),
        "BoostScript: {powerFactor: %s, minVelocityMagnitude: 16, defaultColor: \"#808080\", highlightColor: "
        "\"#FFFFFF\", animSpeed: 0.35, renderers1: [%s], renderers2: []}" % (fmt(factor), renderers)],
        children=bars)]


def trampoline(game, z, frame, mat):
    return [Node("Trampoline", [0, 0, z], children=[
        Node("Frame", [0, 0.25, 0], components=[mesh({"box": [7.4, 0.5, 6.4]}, game + frame)]),
        Node("Mat", [0, 0.52, 0], components=[mesh({"box": [6.6, 0.06, 5.6]}, game + mat, False)]),
        Node("Spring", [0, 1.2, 0], components=[
            box([6.6, 1.4, 5.6], True),
            "TrampolineTrigger: {setColliderCollision: true, constantVelocityToAdd: 6, trampolinePower: 0.5, "
            "trampolineForwardFactor: 1, clipsOnTrigger: [hitmetal]}"]),
    ])]


def spinner(game, x, z, material):
    """A fan of four blades on a pole beside the flight, turning all the time."""
    blades = [Node("Blade %d" % i, [0, 0, 0], [0, 0, 90 * i], children=[
        Node("Vane", [0, 3, 0], components=[mesh({"box": [0.9, 5.6, 0.2]}, game + material)])]) for i in range(4)]
    return [Node("Spinner %d" % int(z), [x, 0, z], children=[
        Node("Pole", [0, 6, 0], components=[mesh({"cylinder": [0.6, 12]}, M + "Dark"), box([0.6, 12, 0.6])]),
        Node("Hub", [0, 12, -0.5], components=["Obstacle: {moveType: rotate, moveSpeed: [0, 0, 70]}"],
             children=blades),
    ])]


def swinger(game, x, z):
    """A log hung from a gantry beside the landing, swinging to and fro."""
    return [Node("Log Swing", [x, 0, z], children=[
        Node("Post L", [-4, 5, 0], components=[mesh({"box": [0.6, 10, 0.6]}, game + "PalmTrunk"), box([0.6, 10, 0.6])]),
        Node("Post R", [4, 5, 0], components=[mesh({"box": [0.6, 10, 0.6]}, game + "PalmTrunk"), box([0.6, 10, 0.6])]),
        Node("Beam", [0, 10, 0], components=[mesh({"box": [8.6, 0.6, 0.6]}, game + "PalmTrunk")]),
        Node("Pivot", [0, 10, 0], components=["Obstacle: {moveType: swing, swingAngle: 40}"], children=[
            Node("Rope", [0, -2.5, 0], components=[mesh({"box": [0.12, 5, 0.12]}, M + "Trunk", False)]),
            Node("Log", [0, -5.4, 0], [0, 0, 90], components=[mesh({"cylinder": [1.2, 6]}, game + "Log"),
                                                           box([1.2, 6, 1.2])]),
        ]),
    ])]


def crate_prop(game, name, x, z, material, size, stack):
    """A stack of kinematic blocks that pay and fly apart when the vehicle lands among them."""
    w, h, d = size
    pieces = []
    for i in range(stack):
        pieces.append(Node("%s %d" % (name, i), [x + (0.15 if i % 2 else -0.15), h / 2 + h * i, z], components=[
            mesh({"box": [w, h, d]}, material), box([w, h, d], True), "Body: {mass: 60, kinematic: true}",
            "KinematicRigid: {pointsToAdd: {x: 40, y: 80}, showTriggerEnterParticles: true, "
            "triggerEnterParticles: destroyParticles}"]))
    return pieces


def snowmen(game, spots):
    out = []
    for i, (x, z) in enumerate(spots):
        out.append(Node("Snowman %d" % i, [x, 0, z], components=[
            box([2, 4, 2], True), "Body: {mass: 40, kinematic: true}",
            "KinematicRigid: {pointsToAdd: {x: 60, y: 110}, showTriggerEnterParticles: true, "
            "triggerEnterParticles: destroyParticles}"], children=[
            Node("Base", [0, 0.9, 0], components=[mesh({"sphere": 1.8}, game + "Snow")]),
            Node("Middle", [0, 2.3, 0], components=[mesh({"sphere": 1.3}, game + "Snow")]),
            Node("Head", [0, 3.35, 0], components=[mesh({"sphere": 0.9}, game + "Snow")]),
            Node("Nose", [0, 3.4, -0.5], [90, 0, 0], components=[mesh({"cylinder": [0.16, 0.5]}, "VehicleOrange",
                                                                     False)]),
            Node("Scarf", [0, 2.9, 0], components=[mesh({"cylinder": [1.0, 0.25]}, game + "Wing", False)]),
        ]))
    return [Node("Snowmen", children=out)]


def containers(game, spots):
    out = []
    for i, (x, z) in enumerate(spots):
        out += crate_prop(game, "Container %d" % i, x, z, game + ("Container" if i % 2 else "ContainerB"),
                          (2.4, 2.4, 5.6), 2)
    return [Node("Containers", children=out)]


def floes(game, x, y, z, count):
    """Floes of ice, or floats, on the water: bodies that the water keeps afloat and that a landing scatters."""
    out = []
    for i in range(count):
        fx = x - 12 + 24 * ((i * 7) % count) / max(1, count - 1)
        fz = z - 8 + 16 * ((i * 3) % count) / max(1, count - 1)
        size = 2.2 + (i % 3) * 0.6
        out.append(Node("Floe %d" % i, [round(fx, 2), y, round(fz, 2)], [0, 23 * i, 0], components=[
            mesh({"box": [size, 0.5, size * 0.8]}, game + "Floe"), box([size, 0.5, size * 0.8]),
            "Body: {mass: 4, angularDrag: 1}", "Buoyancy: {buoyantForce: 9, depthPower: 0.8}"]))
    return [water_body(z, 36), Node("Floes", children=out)]


def water_body(z, depth):
    return Node("Water Body", [0, -3, z], layer="Water", tag="Water", components=[
        box([90, 5, depth], True), "WaterBody: {}", "WaterSlowDownTrigger: {usePartciles: true}"])


def floats(game, z):
    out = []
    for i in range(7):
        shape = {"cylinder": [0.6, 1.2]}
        out.append(Node("Barrel %d" % i, [-9 + 3 * i, -0.4, z - 6 + (i % 3) * 5], [90 if i % 2 else 0, 0, 0],
                        components=[mesh(shape, game + "Barrel"), "CapsuleCollider: {radius: 0.6, height: 1.2}",
                                    "Body: {mass: 3, angularDrag: 1}", "Buoyancy: {buoyantForce: 9, depthPower: 0.8}"]))
    return [water_body(z, 26), Node("Floats", children=out)]


def blast(game, z):
    """Fuel barrels on the landing ground: the vehicle's arrival blows everything around them apart."""
    barrels = [Node("Barrel %d" % i, [-3 + 2 * i, 0.7, (i % 2) * 1.2], components=[
        mesh({"cylinder": [0.6, 1.4]}, game + "Barrel"), "CapsuleCollider: {radius: 0.6, height: 1.4}",
        "Body: {mass: 20}"]) for i in range(4)]
    return [Node("Fuel Blast", [0, 0, z], components=[
        box([10, 40, 3], True),
        "Explosion: {radius: 10, power: 9000, lift: 1.5, enableOnExplosion: [%s]}" % ref("Fuel Blast/Fire")],
        children=[Node("Barrels", children=barrels), Node("Fire", [0, 1.2, 0], active=False, components=[
            "ParticleSystem: {playOnAwake: true, looping: false, duration: 0.4, rateOverTime: 260, startLifetime: 0.9, "
            "startSpeed: 11, startSize: 0.9, startColor: \"#FF8A2E\", gravityModifier: -0.2, angle: 180, radius: 1.2, "
            "simulationSpace: World}"])])]


def crater(game, x, z):
    return [Node("Volcano", [x, 0, z], children=[
        Node("Cone", [0, 20, 0], components=[mesh({"cylinder": [60, 40]}, M + "Rock")]),
        Node("Crater", [0, 40.2, 0], components=[mesh({"cylinder": [22, 0.4]}, game + "Barrel", False)]),
        Node("Glow", [0, 41, 0], components=[
            "ParticleSystem: {playOnAwake: true, looping: true, duration: 1, rateOverTime: 30, startLifetime: 3, "
            "startSpeed: 6, startSize: 3, startColor: \"#FF6A2E\", gravityModifier: -0.1, angle: 25, radius: 10, "
            "simulationSpace: World}"]),
    ])]


def crane(game, x, z):
    return [Node("Crane", [x, 0, z], children=[
        Node("Tower", [0, 12, 0], components=[mesh({"box": [1.6, 24, 1.6]}, game + "Container"), box([1.6, 24, 1.6])]),
        Node("Jib", [0, 24.5, 0], components=["Obstacle: {moveType: rotate, moveSpeed: [0, 12, 0]}"], children=[
            Node("Arm", [0, 0, 6], components=[mesh({"box": [1.0, 1.0, 26]}, game + "Container")]),
            Node("Counterweight", [0, -0.4, -6], components=[mesh({"box": [2.4, 1.8, 2.4]}, M + "Dark")]),
            Node("Hook", [0, -6, 16], components=[mesh({"box": [0.1, 12, 0.1]}, M + "Dark", False)]),
            Node("Load", [0, -12.5, 16], components=[mesh({"box": [2.4, 2.4, 5.6]}, game + "ContainerB")]),
        ]),
    ])]


def spread(z0, z1, seed, step):
    """Places along the sides of the way, by a fixed sequence: (index, side, x, z, size)."""
    k, z, i = seed, z0, 0
    while z < z1:
        k = (k * 1103515245 + 12345) % 2147483648
        side = -1 if i % 2 else 1
        yield i, side, side * (16 + (k % 1700) / 100.0), round(z, 2), 0.8 + (k % 90) / 100.0
        z += step + (k % 700) / 100.0
        i += 1


def mesas(game, z0, z1, seed):
    out = []
    for i, side, x, z, s in spread(z0, z1, seed, 40):
        h = round(10 * s, 2)
        out.append(Node("Mesa %d" % i, [round(x + side * 14, 2), 0, z], children=[
            Node("Rock", [0, h / 2, 0], components=[mesh({"box": [10 * s, h, 12 * s]}, game + "Mesa")]),
            Node("Top", [0, h + 0.3, 0], components=[mesh({"box": [10.4 * s, 0.6, 12.4 * s]}, game + "MesaTop")]),
        ]))
    return [Node("Mesas", children=out)]


def cacti(game, z0, z1, seed):
    out = []
    for i, side, x, z, s in spread(z0, z1, seed, 14):
        h = round(3.2 * s, 2)
        out.append(Node("Cactus %d" % i, [round(x, 2), 0, z], children=[
            Node("Stem", [0, h / 2, 0], components=[mesh({"cylinder": [0.5, h]}, game + "Cactus")]),
            Node("Arm", [0.7, h * 0.6, 0], components=[mesh({"cylinder": [0.3, h * 0.4]}, game + "Cactus")]),
        ]))
    return [Node("Cacti", children=out)]


def firs(game, z0, z1, seed):
    out = []
    for i, side, x, z, s in spread(z0, z1, seed, 11):
        h = round(4 * s, 2)
        out.append(Node("Fir %d" % i, [round(x, 2), 0, z], children=[
            Node("Trunk", [0, 0.6, 0], components=[mesh({"cylinder": [0.35, 1.2]}, M + "Trunk")]),
            Node("Lower", [0, 1.2 + h * 0.25, 0], components=[mesh({"capsule": [1.6 * s, h * 0.7]}, game + "Fir")]),
            Node("Cap", [0, 1.2 + h * 0.75, 0], components=[mesh({"sphere": 0.9 * s}, game + "Snow")]),
        ]))
    return [Node("Firs", children=out)]


def flags(game, z0, z1):
    out = []
    for i, z in enumerate(range(int(z0), int(z1), 20)):
        x = 7.5 if i % 2 else -7.5
        out.append(Node("Flag %d" % i, [x, 0, z], children=[
            Node("Pole", [0, 1.5, 0], components=[mesh({"cylinder": [0.12, 3]}, game + "WingTip")]),
            Node("Cloth", [-0.6 if x > 0 else 0.6, 2.6, 0], components=[mesh({"box": [1.2, 0.7, 0.05]}, game + "Flag",
                                                                             False)]),
        ]))
    return [Node("Slalom Flags", children=out)]


def palms(game, z0, z1, seed):
    out = []
    for i, side, x, z, s in spread(z0, z1, seed, 12):
        h = round(7 * s, 2)
        leaves = [Node("Frond %d" % k, [0, h, 0], [0, 72 * k, 35], children=[
            Node("Leaf", [1.4, 0, 0], components=[mesh({"box": [3, 0.12, 0.8]}, game + "Palm")])]) for k in range(5)]
        out.append(Node("Palm %d" % i, [round(x, 2), 0, z], children=[
            Node("Trunk", [0, h / 2, 0], [0, 0, 4 * side], components=[mesh({"cylinder": [0.4, h]}, game + "PalmTrunk")]),
        ] + leaves))
    return [Node("Palms", children=out)]


def towers(game, z0, z1, seed):
    out = []
    for i, side, x, z, s in spread(z0, z1, seed, 22):
        h = round(24 * s, 2)
        out.append(Node("Tower %d" % i, [round(x + side * 6, 2), 0, z], children=[
            Node("Block", [0, h / 2, 0], components=[mesh({"box": [8, h, 8]}, game + "Tower")]),
            Node("Neon Band", [0, h * 0.7, 0], components=[mesh({"box": [8.2, 0.4, 8.2]},
                                                                game + ("Neon" if i % 2 else "NeonBlue"), False)]),
            Node("Neon Top", [0, h + 0.2, 0], components=[mesh({"box": [8.2, 0.4, 8.2]},
                                                               game + ("NeonBlue" if i % 2 else "Neon"), False)]),
        ]))
    return [Node("Towers", children=out)]


OBJECTS = {"rings": rings, "pad": pad, "trampoline": trampoline, "spinner": spinner, "swinger": swinger,
           "snowmen": snowmen, "containers": containers, "floes": floes, "floats": floats, "blast": blast,
           "crater": crater, "crane": crane, "mesas": mesas, "cacti": cacti, "firs": firs, "flags": flags,
           "palms": palms, "towers": towers}


# ---------------------------------------------------------------------------------------------------------------
# Files


def write(game, path, lines):
    full = os.path.join(CONTENT, game, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write("\n".join(lines) + "\n")


HEADER = "# Written by scripts/steered_flight_games.py: change it there."


def look_overrides(look):
    return ["  SceneLook.%s: %s" % (k, ('"%s"' % v) if isinstance(v, str) else fmt(v)) for k, v in look.items()]


def target_overrides(z):
    return ["  Target/position: [0, 9.2, %s]" % fmt(z), "  Target Approach/position: [0, 7, %s]" % fmt(z - 10)]


def level(game, plan):
    lines = ["# " + line for line in plan["about"]] + [HEADER, "extends: " + plan["extends"], "name: World",
                                                       "overrides:"]
    lines += look_overrides(plan["look"]) + target_overrides(plan["target"]) + ["children:"]
    for entry in plan["objects"]:
        for node in OBJECTS[entry[0]](game, *entry[1:]):
            lines += node.lines(2)
    write(game, "Levels/%s.yaml" % plan["name"], lines)


def car(game, desc, plan):
    name, base, key, speed, weight, paint = plan
    wing = desc["wing"]
    span, chord, y, z = wing["span"], wing["chord"], wing["y"], wing["z"]
    lines = ["# %s's %s: the shared %s in its own paint, with fins that a sideways drag in the air steers by."
             % (game, "first vehicle" if name == desc["cars"][0][0] else "second vehicle", base.split("/")[1].lower()),
             HEADER, "extends: " + base, "name: " + name, "overrides:"]
    lines += ["  %s.material: %s%s" % (path, game, paint) for path in PAINTED[base]]
    lines += ["  RearWheelDrive.%s: %s" % (k, v) for k, v in desc["steer"].items()]
    parts = [Node("Wing", [0, y, z], layer="Car", components=[mesh({"box": [span, 0.08, chord]}, game + "Wing")]),
             Node("Wing Tip L", [-span / 2, y + 0.2, z], layer="Car",
                  components=[mesh({"box": [0.08, 0.5, chord]}, game + "WingTip")]),
             Node("Wing Tip R", [span / 2, y + 0.2, z], layer="Car",
                  components=[mesh({"box": [0.08, 0.5, chord]}, game + "WingTip")])]
    if wing["fin"]:
        parts.append(Node("Fin", [0, y + 0.45, z - chord / 2], layer="Car",
                          components=[mesh({"box": [0.08, 0.8, chord * 0.8]}, game + "WingTip")]))
    lines.append("children:")
    lines += Node("Fins", layer="Car", children=parts).lines(2)
    write(game, "Cars/%s.yaml" % name, lines)


def game_files(game, desc):
    write(game, "variant.yaml", ["# Where %s looks its resources up, most specific first: its own vehicles, levels and"
                                 % game, "# colours, then the shared content.", HEADER,
                                 "folders: [variants/%s, common]" % game])
    write(game, "MultiProjectTypeConfig.yaml", ["# The game this content builds.", HEADER,
                                                "MultiProjectTypeConfig: {projectType: %s}" % game])
    for key, colour in desc["palette"].items():
        write(game, "Levels/Materials/%s.yaml" % key, ["# %s's %s, in the palette of %s." % (game, key, desc["about"]),
                                                       HEADER, 'Material: {colors: {_Color: "%s"}}' % colour])
    for key, colour in desc["materials"].items():
        glow = key in ("Ring", "Neon", "NeonBlue", "WingTip") and game == "Wexlian" or key == "Ring"
        extra = ', _EmissionColor: "%s"' % colour if glow else ""
        write(game, "materials/%s%s.yaml" % (game, key),
              ["# %s's colour %s." % (game, key), HEADER,
               'Material: {shader: Standard, colors: {_Color: "%s"%s}}' % (colour, extra)])
    for plan in desc["cars"]:
        car(game, desc, plan)
    roster = ["# %s's garage: the first vehicle, free, and the second, which the countdown frees after twelve hours"
              % game, "# (or a rewarded video at once).", HEADER, "name: Garage", "components:",
              "  - NewCarCounterManager:", "      selectCarAfterUnlocked: true", "      _timeIntervalForNewCar: 43200",
              "      carParameters:"]
    # The store cards are drawn by scripts/roster_pictures.py.
    for name, base, key, speed, weight, paint in desc["cars"]:
        roster.append("        - {name: %s, displayNameKey: %s, picture: UI/Pictures/Roster/%s, speedMultiplier: %s, "
                      "weight: %d}" % (name, key, name.lower(), fmt(speed), weight))
    write(game, "Vehicles/Roster.yaml", roster)
    for plan in desc["levels"]:
        level(game, plan)
    for slot, plan in enumerate(desc["levels"], 1):
        write(game, "scenes/Level%d.yaml" % slot, ["# %s's level %d, loaded into the scene \"Main\" when it is chosen."
                                                   % (game, slot), HEADER, "objects:",
                                                   "  - template: Levels/%s" % plan["name"]])
    slot3 = desc["slot3"]
    scene = ["# " + slot3["about"], HEADER, "objects:", "  - template: Levels/%s" % slot3["level"], "    overrides:"]
    scene += ["    " + line for line in look_overrides(slot3["look"]) + target_overrides(slot3["target"])]
    write(game, "scenes/Level3.yaml", scene)
    t = desc["title"]
    write(game, "UI/Screens/Title.yaml", ["# %s's name on the menu, over its vehicle, for %s." % (game, desc["about"]),
                                          HEADER, "extends: UI/Screens/TitleLayout", "overrides:",
                                          "  Emblem/UiPicture.picture: %s" % t["emblem"],
                                          '  Name/Text.text: "%s"' % t["text"],
                                          '  Name/Text.color: "%s"' % t["color"],
                                          '  Name/Outline.effectColor: "%s"' % t["outline"],
                                          '  Ribbon/Image.color: "%s"' % t["ribbon"],
                                          "  Tagline/Vantorel.UI.Label.labelController.localizedStringKey: %s"
                                          % t["tagline"]])
    c = desc["camera"]
    write(game, "Cameras/FollowCamera.yaml", [
        "# %s's follow camera: behind and above the vehicle, near enough that its fins read in the air." % game,
        HEADER, "extends: Cameras/FollowRig", "overrides:",
        "  CameraMove.deltaVector0: [0, %s, 0]" % fmt(c["near"]),
        "  CameraMove.deltaVector1: [0, %s, 0]" % fmt(c["far"]),
        "  CameraMove.deltaVector2: [0, %s, 0]" % fmt(c["far"]),
        "  CameraMove.flyingAndLandingTargetDelta: [0, %s, 0]" % fmt(c["landing"]),
        "  Main Camera/position: [0, %s, 0]" % fmt(c["near"])])


START = ["until ConsentAccept 5", "tap ConsentAccept",
         "# A first run opens with the choice of the first vehicle; the first one stays.", "wait 2",
         "tap? CharacterFirstChoose/Panel/Play", "wait 1", "until TapToPlay 10", "wait 1"]


def playthroughs(game, desc):
    """The first run's five shots, and a won level with the next one's first flight."""
    drag, landing = desc["play"]
    first, second = desc["levels"][0]["name"], desc["levels"][1]["name"]
    steer = ["wait %s" % fmt(drag), "# A drag to the right steers the %s in the air, and as long a drag to the left" %
             desc["vehicle"], "# brings it back on its line (a turn back toward the middle only stops the steering).",
             "move 0.56 0.4", "wait 0.4", "move 0.5 0.4", "wait 0.3", "shot flight.png", "move 0.44 0.4", "wait 0.4",
             "move 0.5 0.4"]
    # The first runs teach to hold: letting go stops the time until the run is over.
    run = ["press 0.5 0.4", "wait 3", "shot drive.png"] + steer + ["wait %s" % fmt(landing), "shot landing.png"]
    lines = ["# A first run of %s from a fresh install, by pointer alone: consent, the menu, a hold that drives the"
             % game, "# %s down the ramp and off the edge, a drag that steers it in the air, its landing on %s"
             % (desc["vehicle"], first), "# and its run on into the target, and the won run's result page.",
             HEADER] + START + ["shot menu.png", "tap TapToPlay"] + run + [
        "# A run steered off its line may fall short of the target: won or not, it ends on its result page.",
        "until ResultPage/Card/Title 40", "release", "wait 4", "shot result.png", "expect attemptsEndCounter == 1"]
    write_play(game, "first_run.play", lines)
    # Held straight, the first run lands on the first level's target.
    run2 = ["press 0.5 0.4"]
    lines = ["# From a fresh install through %s and into %s, by pointer alone: the first run, held straight,"
             % (first, second), "# wins the first level, the won page goes on to the next, and its first flight "
             "starts.", HEADER] + START + ["tap TapToPlay"] + run2 + [
        "until ResultPage/NextLevel 40", "release", "wait 4", "shot win_result.png", "tap ResultPage/NextLevel",
        "# An interstitial may come between the runs.", "wait 6", "tap? TestAdClose", "expect lu1 == 1",
        "expect currentSelectedLevelPrefsID == 1", "until TapToPlay 20",
        "# A free spin of the fortune wheel may be due after a run; it is left for later.", "wait 3",
        "tap? FortuneWheel/Panel/Buttons/Close", "wait 1", "shot win_level2_menu.png", "tap? Play", "wait 0.5",
        "tap? TapToPlay", "press 0.5 0.4", "wait %s" % fmt(desc.get("flight2", 3 + drag + 0.7)), "shot win_level2_flight.png",
        "release", "wait 1"]
    write_play(game, "win_level.play", lines)


def write_play(game, name, lines):
    os.makedirs(os.path.join(PLAYS, game), exist_ok=True)
    with open(os.path.join(PLAYS, game, name), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    for game, desc in GAMES.items():
        game_files(game, desc)
        playthroughs(game, desc)


if __name__ == "__main__":
    main()
