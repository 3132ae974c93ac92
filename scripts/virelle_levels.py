#!/usr/bin/env python3
"""Writes Virelle's two levels: Sorvane's bay and peaks by night and at dawn, with the villain at the target, the
hostage beside him, the pull toward the target, the shrinking finish marker and the target's placements per loop.

    scripts/virelle_levels.py && git diff content/variants/Virelle/Levels
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from ellandor_levels import Node, box, fmt, mesh, ref  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "variants", "Virelle", "Levels")


def lair(target, ground):
    """The villain, his hostage and what leads the hero in, around a target at `target` over ground at `ground`."""
    tx, ty, tz = target
    spot = [tx, ground, tz - 3.5]
    placements = [target, [tx - 10, ty, tz + 6], [tx + 10, ty + 2, tz + 10]]
    place_nodes = [Node("Placement %d" % i, p, scale=[3, 3, 1]) for i, p in enumerate(placements)]
    villain_places = [Node("Villain Placement %d" % i, [p[0], ground, p[2] - 3.5]) for i, p in enumerate(placements)]
    return [
        Node("Dais", [spot[0], ground - 0.5, spot[2]], components=[mesh({"cylinder": [7, 1]}, "Virelle/Cage"), box([7, 1, 7])]),
        Node("Villain Spot", spot, components=[
            "VillainContainer: {st: %s, hitTarget: %s, hitParticles: [%s], scale: 1.6, particleScale: 2}" %
            (ref("Target", "SceneTarget"), ref("Villain Spot", "Transform"), ref("Villain FX/Burst"))]),
        Node("Villain FX", children=[Node("Burst", [0, 3, 0], active=False, components=[
            "ParticleSystem: {playOnAwake: true, looping: false, duration: 0.4, rateOverTime: 200, startLifetime: 1.0, startSpeed: 9, startSize: 0.8, startColor: \"#FF5FA2\", gravityModifier: 0.3, angle: 180, radius: 1, simulationSpace: World}",
            "SelfDestruct: {selfdestruct_in: 3}"])]),
        Node("Placements", components=["TargetController: {target: %s, targetSettings: [%s]}" %
                                       (ref("Target", "Transform"), ", ".join(ref("Placements/Placement %d" % i, "Transform") for i in range(3)))],
             children=place_nodes),
        Node("Villain Placements", components=["TargetController: {target: %s, targetSettings: [%s]}" %
                                               (ref("Villain Spot", "Transform"), ", ".join(ref("Villain Placements/Villain Placement %d" % i, "Transform") for i in range(3)))],
             children=villain_places),
        Node("Cage", [spot[0] + 7, ground, spot[2] + 1], children=[
            Node("Bar %d" % i, [(-1.2 if i < 2 else 1.2), 1.4, (-1.2 if i % 2 else 1.2)], components=[mesh({"cylinder": [0.16, 2.8]}, "Virelle/Cage")]) for i in range(4)] + [
            Node("Roof", [0, 2.9, 0], components=[mesh({"box": [2.8, 0.2, 2.8]}, "Virelle/Cage")]),
            Node("Hostage", [0, 0, 0], components=[
                "HostageObject: {targetRotation: [0, 150, 0], targetDeltaPosition: [5, 0, -7], lerpSpeed: 0.25}"], children=[
                Node("Body", [0, 0.9, 0], components=[mesh({"capsule": [0.35, 1.4]}, "Virelle/Hostage")]),
                Node("Head", [0, 1.9, 0], components=[mesh({"sphere": 0.5}, "Virelle/Skin")]),
                Node("Rope", [0, 1.0, 0], components=[mesh({"cylinder": [0.75, 0.12]}, "Virelle/Rope")]),
            ]),
        ]),
        Node("Pull", [tx, ty, tz - 6], components=[box([26, 22, 10], True), "TargetTriggerForce: {force: 0.12}"]),
        Node("Finish Marker", [tx, ty + 16, tz], components=["ArrowFinish: {minScale: 1, maxScale: 5, lookAtPlayer: true}"], children=[
            Node("Shaft", [0, 1.4, 0], components=[mesh({"box": [0.6, 2, 0.6]}, "Virelle/Arrow", False)]),
            Node("Head", [0, 0, 0], rotation=[180, 0, 0], components=[mesh({"wedge": [1.8, 1, 0.6]}, "Virelle/Arrow", False)]),
        ]),
        Node("Night Lanterns", [0, 0, tz - 60], components=["ShowChildsAtDistance: {showAtDistanceZ: 90, showSpeed: 1}"], children=[
            Node("Lantern %d" % i, [(-10 if i % 2 else 10), ground + 6, 10 * i], components=[mesh({"sphere": 0.6}, "Virelle/Eye", False)]) for i in range(4)]),
        Node("Warning Banner", [0, ground, tz - 30], components=["DisableObjectAtAttempts: {disableAtAttemptsEnd: 1}"], children=[
            Node("Cloth", [0, 7, 0], components=[mesh({"box": [12, 1.2, 0.1]}, "Virelle/Cloak", False)])]),
        Node("Golden Orb", [6, ty - 4, tz - 40], components=[
            mesh({"sphere": 1.2}, "VehicleYellow"), "SphereCollider: {radius: 0.6}", "Body: {mass: 5, kinematic: true}",
            "KinematicRigid: {pointsToAdd: {x: 100, y: 200}, useGameElementHelper: true, disableObject: true, showTriggerEnterParticles: true, triggerEnterParticles: sparkles}",
            "GameElementHelper: {useAllParentsName: true}"]),
        Node("Storm Cloud", [-8, ty + 6, tz - 70], components=["DisableObjectPerUpgrade: {disableFromSumUpgrades: 4, objectsToDisable: [%s]}" % ref("Storm Cloud/Puff")], children=[
            Node("Puff", components=[mesh({"sphere": 5}, "Virelle/Cloak", False)])]),
    ]


def write(name, extends, comment, look, children):
    lines = ["# " + line for line in comment] + ["# Written by scripts/virelle_levels.py.", "extends: " + extends, "name: World", "overrides:"]
    for key, value in look.items():
        lines.append("  SceneLook.%s: %s" % (key, ('"%s"' % value) if isinstance(value, str) else fmt(value)))
    # The hero's dive into the target, and the villain's fall, in slow motion seen close up.
    lines.append("  Target/components: [SlowMotionTimerTrigger: {}]")
    lines.append("children:")
    for child in children:
        lines.extend(child.lines(2))
    with open(os.path.join(OUT, name + ".yaml"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    write("NightBay", "Levels/Bay",
          ["Virelle's first level: the bay by night. The villain waits before the target on the far island with his",
           "hostage caged beside him; a pink marker hangs over the target and a pull draws the hero in."],
          {"skyTop": "#120E2E", "skyHorizon": "#5B3A7A", "skyBottom": "#2A1F4A", "fogColor": "#3E2E5E", "fogStart": 80, "fogEnd": 380, "ambientLight": "#6A5E8A"},
          lair([0, 9.5, 214], 0.5))
    write("DawnPeaks", "Levels/Peaks",
          ["Virelle's second level: the peaks at a green dawn, the villain's lair on the summit before the target."],
          {"skyTop": "#1E5A5A", "skyHorizon": "#E8C7A0", "skyBottom": "#6A9A80", "fogColor": "#D6C9A8", "fogStart": 70, "fogEnd": 360, "ambientLight": "#6E7A70"},
          lair([0, 21.2, 278], 12.2))
