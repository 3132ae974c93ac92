#!/usr/bin/env python3
"""Writes the levels of the flying games built on Sorvane's bay and peaks: SorvaneFPV's lagoon at noon and red mesa
in the afternoon, with rings of coins to fly through and balloons to knock out of the sky, and Nimbrel's cliffs,
with the run-up on foot to the edge from which it leaps. Run it after a change and check the result in:

    scripts/flyer_levels.py && git diff content/variants/SorvaneFPV/Levels content/variants/Nimbrel/Levels
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ellandor_levels import Node, box, fmt, mesh  # noqa: E402

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content", "variants")


def ring(name, centre, radius, material, points):
    """A hoop of eight bars across the flight, with a coin trigger filling it."""
    bars = []
    for i in range(8):
        a = i * 45
        x, y = radius * math.sin(math.radians(a)), radius * math.cos(math.radians(a))
        bars.append(Node("Bar %d" % i, [round(x, 2), round(y, 2), 0], rotation=[0, 0, -a],
                         components=[mesh({"box": [round(radius * 0.8, 2), 0.35, 0.35]}, material, False)]))
    return Node(name, centre, components=[
        box([radius * 1.6, radius * 1.6, 2], True),
        "CoinsTriggerAdd: {pointsToAdd: [%d, %d], disableOnCollect: [{ref: %s/Hoop}], showOnCollect: [{ref: %s/Sparkle}]}"
        % (points, points * 2 + 1, "Rings/" + name, "Rings/" + name)],
        children=[Node("Hoop", children=bars),
                  Node("Sparkle", components=[
                      "ParticleSystem: {playOnAwake: false, looping: false, duration: 0.3, rateOverTime: 120, startLifetime: 0.6, startSpeed: 7, startSize: 0.3, startColor: \"#FFE27A\", gravityModifier: 0.6, angle: 180, radius: 1, simulationSpace: World}",
                      "ParticlesEnabler: {}"])])


def balloon(name, at, envelope, stripe):
    """A hot-air balloon hanging still until the flyer flies into it; then it tumbles and pays."""
    return Node(name, at, components=[
        box([4.4, 7.5, 4.4], True), "Body: {mass: 40, kinematic: true}",
        "KinematicRigid: {pointsToAdd: {x: 40, y: 80}, showTriggerEnterParticles: true, triggerEnterParticles: destroyParticles, playSoundClips: [woodBreak1, woodBreak2]}"],
        children=[Node("Envelope", [0, 1.2, 0], components=[mesh({"sphere": 4.2}, envelope)]),
                  Node("Band", [0, 1.2, 0], components=[mesh({"cylinder": [4.25, 0.6]}, stripe, False)]),
                  Node("Basket", [0, -2.6, 0], components=[mesh({"box": [1.2, 0.9, 1.2]}, "Levels/Materials/Crate")]),
                  Node("Rope L", [-0.5, -1.6, 0], components=[mesh({"box": [0.05, 1.4, 0.05]}, "VehicleTrim", False)]),
                  Node("Rope R", [0.5, -1.6, 0], components=[mesh({"box": [0.05, 1.4, 0.05]}, "VehicleTrim", False)])])


def write(game, name, extends, comment, look, children, overrides=None):
    lines = ["# " + line for line in comment] + ["# Written by scripts/flyer_levels.py.", "extends: " + extends, "name: World", "overrides:"]
    for key, value in look.items():
        lines.append("  SceneLook.%s: %s" % (key, ('"%s"' % value) if isinstance(value, str) else fmt(value)))
    for key, value in (overrides or {}).items():
        lines.append("  %s: %s" % (key, fmt(value)))
    lines.append("children:")
    for child in children:
        lines.extend(child.lines(2))
    with open(os.path.join(CONTENT, game, "Levels", name + ".yaml"), "w") as f:
        f.write("\n".join(lines) + "\n")


def fpv_level(name, extends, comment, look, rings, points, balloons, band):
    """A level of SorvaneFPV: a level of Sorvane's with its own sky, rings of coins down the way and balloons."""
    hoops = [ring("Ring %d" % i, p, 5, "SorvaneFPV/Ring", points) for i, p in enumerate(rings)]
    hung = [balloon("Balloon %d" % i, p, "SorvaneFPV/Balloon" + colour, band) for i, (p, colour) in enumerate(balloons)]
    write("SorvaneFPV", name, extends, comment, look, [Node("Rings", children=hoops), Node("Balloons", children=hung)])


def sorvane_fpv():
    fpv_level("Lagoon", "Levels/Bay",
              ["SorvaneFPV's first level: Sorvane's bay as a lagoon at noon, turquoise over white sand. Four rings of",
               "coins lead down from the platform to the target on the far island, and balloons hang beside the way."],
              {"skyTop": "#1C8FE0", "skyHorizon": "#E6FBFF", "skyBottom": "#7FE0E8", "fogColor": "#DDF7FA",
               "fogStart": 100, "fogEnd": 460, "ambientLight": "#7A8088"},
              [[0, 34, 45], [-4, 28, 85], [3, 23, 125], [0, 17, 165]], 60,
              [([14, 30, 70], "Red"), ([-16, 24, 115], "Blue"), ([9, 20, 150], "Red"), ([-7, 15, 190], "Blue")],
              "VehicleWhite")
    fpv_level("Mesa", "Levels/Peaks",
              ["SorvaneFPV's second level: Sorvane's peaks as a red mesa under a hot afternoon sky, the spires of",
               "sandstone, five rings of coins down the valley and balloons drifting between the spires."],
              {"skyTop": "#3A78C8", "skyHorizon": "#FFD9A0", "skyBottom": "#E89A5A", "fogColor": "#F2C890",
               "fogStart": 110, "fogEnd": 460, "ambientLight": "#80685A"},
              [[0, 50, 60], [5, 44, 110], [-5, 38, 160], [0, 32, 210], [0, 27, 245]], 80,
              [([-14, 48, 90], "Blue"), ([15, 42, 140], "Red"), ([-12, 36, 200], "Blue")],
              "VehicleYellow")


def run_up(top, z_from, z_edge, width, rock, turf):
    """Nimbrel's run-up: a strip of ground from the start to the edge, with the zone at the edge that ends the run
    on foot and sends the runner off into the air, and a line of pennants along the last metres."""
    length = z_edge - z_from
    flags = [Node("Pennant %d%s" % (i, side), [x, top + 1.1, z_edge - 2 - 4 * i], components=[
        mesh({"cylinder": [0.06, 2.2]}, "VehicleTrim")], children=[
        Node("Cloth", [0, 0.75, -0.35], components=[mesh({"box": [0.03, 0.5, 0.7]}, "Nimbrel/Pennant", False)])])
        for i in range(4) for side, x in (("L", -width / 2 + 0.4), ("R", width / 2 - 0.4))]
    return [
        Node("Run Up", [0, top - 1, z_from + length / 2], components=[
            mesh({"box": [width, 2, length]}, rock), box([width, 2, length])], children=[
            Node("Turf", [0, 1.01, 0], components=[mesh({"box": [width - 0.6, 0.02, length]}, turf, False)]),
            Node("Lane", [0, 1.03, 0], components=[mesh({"box": [1.4, 0.02, length]}, "Nimbrel/Lane", False)]),
            Node("Take-off Line", [0, 1.05, length / 2 - 0.3], components=[mesh({"box": [width - 0.6, 0.02, 0.4]}, "VehicleWhite", False)])]),
        Node("Take-off", [0, top + 1.5, z_edge + 0.2], components=[box([width, 4, 0.6], True), "RunningStartEndTrigger: {}"]),
        Node("Pennants", children=flags),
    ]


def kites(at_list, colours):
    """Kites on their lines in the wind over the sea; a leaper flying into one knocks it down and is paid."""
    out = []
    for i, (at, colour) in enumerate(zip(at_list, colours)):
        out.append(Node("Kite %d" % i, at, rotation=[0, 0, 45], components=[
            box([2.6, 2.6, 0.6], True), "Body: {mass: 4, kinematic: true}",
            "KinematicRigid: {pointsToAdd: {x: 30, y: 60}, showTriggerEnterParticles: true, triggerEnterParticles: destroyParticles}"],
            children=[Node("Sail", components=[mesh({"box": [2.2, 2.2, 0.06]}, colour)]),
                      Node("Spar", components=[mesh({"box": [0.08, 3.1, 0.1]}, "Levels/Materials/Trunk", False)]),
                      Node("Tail", [1.4, -1.4, 0], rotation=[0, 0, 45], components=[mesh({"box": [0.12, 2.2, 0.04]}, "VehicleWhite", False)])]))
    return out


def cutscene(podium_at):
    """The winner's podium beside the target and the cutscene's camera before it: after a won run the leaper's
    figure waves from the top step."""
    x, y, z = podium_at
    return Node("Cutscene", components=[
        "CutscenesController: {camera: {ref: Cutscene/Camera}, wavingAnimation: true, anchor: {ref: Cutscene/Podium/Anchor}, duration: 3, delay: 0.6}"],
        children=[Node("Podium", podium_at, children=[
            Node("Step", [0, 0.3, 0], components=[mesh({"box": [2.4, 0.6, 2.4]}, "Nimbrel/Podium")]),
            Node("Top", [0, 0.65, 0], components=[mesh({"box": [1.6, 0.1, 1.6]}, "VehicleYellow")]),
            Node("Left Step", [-2.2, 0.2, 0], components=[mesh({"box": [2, 0.4, 2]}, "Nimbrel/Podium")]),
            Node("Right Step", [2.2, 0.12, 0], components=[mesh({"box": [2, 0.24, 2]}, "Nimbrel/Podium")]),
            Node("Anchor", [0, 0.7, 0])]),
            # Over the follow camera after a won run, mirrored with it when the settings' switch is on.
            Node("Camera", [x, y + 2.6, z - 7.5], rotation=[12, 0, 0],
                 components=["Camera: {fieldOfView: 50, farClip: 400, depth: 1}", "CameraMirror: {}"])])


def upgrades(start_min, start_max, fly_min, fly_max):
    """How hard the leap throws the runner off the edge and how strongly holding carries it, from no upgrades to
    the level-3.5 average of engine and boost."""
    return Node("Leap Upgrades", components=[
        "LevelUpgrades: {minUpgradeLvl: 0, maxUpgradeLvl: 3.5, startVelocityMin: %s, startVelocityMax: %s, flyingVelocityMin: %s, flyingVelocityMax: %s}"
        % (fmt(start_min), fmt(start_max), fmt(fly_min), fmt(fly_max))])


# Nimbrel's levels: name, the level it is built on, comment, sky, the leap's upgrades, the run-up (top, from, edge,
# ground, turf), the kites and their sails, the podium, and where the start moves.
NIMBREL_LEVELS = [
    ("Headland", "Levels/Bay",
     ["Nimbrel's first level: Sorvane's bay in autumn, a chalk headland in place of the lighthouse. The leaper runs",
      "along the turf to the edge while the player holds, leaps over the sea past the kites and glides to the",
      "target on the far island; the podium stands beside it."],
     {"skyTop": "#5E86B8", "skyHorizon": "#F4E2C0", "skyBottom": "#B8C4B0", "fogColor": "#EDE0C6", "fogStart": 90,
      "fogEnd": 420, "ambientLight": "#78746A"},
     ([0, 5, 12], [0, 8, 20], [0, 320, 220], [0, 575, 460]),
     (40, -26, 3, "Nimbrel/Chalk", "Levels/Materials/Hill"),
     [([10, 33, 60], "VehicleRed"), ([-12, 27, 105], "VehicleBlue"), ([8, 21, 150], "VehicleYellow")],
     [12, 0.5, 236],
     {"Start/position": [0, 40, -22], "Lighthouse/active": False}),
    ("Aurora", "Levels/Peaks",
     ["Nimbrel's second level: Sorvane's peaks by night under a green aurora. The run-up leads along a ridge to",
      "the summit's edge, the leaper glides down the moonlit valley between the spires, and the podium waits",
      "on the plateau beside the target."],
     {"skyTop": "#0C1A3A", "skyHorizon": "#3FD7A0", "skyBottom": "#1A3550", "fogColor": "#24485A", "fogStart": 90,
      "fogEnd": 420, "ambientLight": "#5A6A88"},
     ([0, 5, 13], [0, 8, 22], [0, 330, 240], [0, 585, 460]),
     (54.2, -30, 7, "Levels/Materials/Rock", "Levels/Materials/Snow"),
     [([-12, 46, 80], "Nimbrel/Pennant"), ([12, 40, 140], "VehicleBlue"), ([-8, 33, 210], "VehicleYellow")],
     [12, 12.3, 292],
     {"Start/position": [0, 54.2, -26]}),
]


def nimbrel():
    for name, extends, comment, look, leap, (top, z_from, z_edge, ground, turf), flown, podium_at, moved in NIMBREL_LEVELS:
        children = [upgrades(*leap)]
        if name == "Headland":
            # The chalk headland that stands in the lighthouse's place and carries the run-up.
            children.append(Node("Headland", [0, 19.5, -12], components=[mesh({"box": [16, 39, 30]}, "Nimbrel/Chalk"), box([16, 39, 30])],
                                 children=[Node("Cap", [0, 19.6, 0], components=[mesh({"box": [16.4, 0.4, 30.4]}, "Levels/Materials/Hill")]),
                                           Node("Scree", [0, -14, 14], rotation=[-20, 0, 0], components=[mesh({"box": [15, 14, 6]}, "Nimbrel/Chalk")])]))
        children += run_up(top, z_from, z_edge, 8, ground, turf)
        children += [Node("Kites", children=kites([at for at, _ in flown], [sail for _, sail in flown])), cutscene(podium_at)]
        write("Nimbrel", name, extends, comment, look, children, overrides=moved)

if __name__ == "__main__":
    sorvane_fpv()
    nimbrel()
