#!/usr/bin/env python3
"""Writes Krosswen's race roads: the shared mega-ramp levels turned into highways at dusk.

Each level extends a shared ramp level, paves its landing ground as road, and adds what repeats along the road:
the lane markings, the street lamps, the way points of the race path (a swerve round the road works), the
traffic lanes beside it with their way points, and the guide line down the middle. The game drops the way points
onto the road and lays the splines when the level loads, so only the points a person would place are written.

    scripts/krosswen_levels.py    # writes content/variants/Krosswen/Levels/{Highway,Canyon}.yaml
                                  # and content/variants/Krosswen/Traffic/*.yaml
                                  # and content/variants/Krosswen/Clips/Dragon/*.yaml

Needs python3 only. Run it again after changing a layout below.
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "variants", "Krosswen")

# Each level: the shared level it extends, its look, and where its road runs (z from, z to), the race path's way
# points (x, z), the road works it swerves round, and the traffic lanes (x, z from, z to, vehicles, templates).
LEVELS = {
    "Highway": {
        "extends": "Levels/Level1",
        "about": "Krosswen's first road: the meadow ramp's landing ground paved as a highway at dusk. The car lands\n"
                 "# on its wheels, swerves round the road works and drives on into the target while the traffic runs\n"
                 "# up and down the lanes beside it.",
        "look": {"skyTop": "#3B2A6E", "skyHorizon": "#FF9E6B", "skyBottom": "#6E4A6E", "fogColor": "#F29A7A",
                 "ambientLight": "#6E5A78"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "road": (118, 410),
        "path": [(0, 122), (0, 150), (0, 170), (2, 188), (4.5, 204), (5, 222), (3, 240), (0, 256), (0, 292),
                 (0, 320)],
        "works": (-4.2, 214),
        "lanes": [(-20, 40, 410, 6, ["Traffic/Hatchback", "Traffic/HatchbackTeal", "Traffic/BoxTruck"]),
                  (-26, 410, 40, 5, ["Traffic/Hatchback", "Traffic/BoxTruck"])],
        "guide": (118, 262),
        # The shared target stands nearer the landing: a car that lands well drives on into it.
        "target": 250,
        # The props a highway keeps clear: the lanes past the first crates and fence stay open.
        "clear": ["Props/Barrels A", "Props/Tyres A", "Props/Tyres B", "Props/Crates C"],
    },
    "Canyon": {
        "extends": "Levels/Level2",
        "about": "Krosswen's second road: over the river onto the desert highway at night. The car clears the river,\n"
                 "# lands on the far bank, weaves round the road works and runs on into the target; trucks and cars\n"
                 "# stream along the lanes on both sides.",
        "look": {"skyTop": "#101A3F", "skyHorizon": "#5A6FB0", "skyBottom": "#2B2A45", "fogColor": "#46528A",
                 "ambientLight": "#5A6488"},
        "ground": "Island 2",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "road": (154, 436),
        "path": [(0, 158), (0, 190), (0, 220), (-2.5, 240), (-6, 258), (-6.5, 276), (-3.5, 294), (0, 310), (0, 332),
                 (0, 360)],
        "works": (4.2, 267),
        "lanes": [(20, 160, 430, 5, ["Traffic/BoxTruck", "Traffic/HatchbackTeal"]),
                  (-22, 430, 160, 5, ["Traffic/Hatchback", "Traffic/BoxTruck", "Traffic/HatchbackTeal"])],
        "guide": (154, 332),
        # A castle on the far bank with its dragon, which breathes fire at the car as it lands and drives past; the
        # interceptor carries its gun on this road (Cars/Interceptor).
        "dragon": (27, 300),
    },
}

# Traffic vehicles: name, body colour, length, height, whether it is a box truck.
VEHICLES = [("Hatchback", "VehicleYellow", 3.8, 1.0, False), ("HatchbackTeal", "KrosswenTeal", 3.8, 1.0, False),
            ("BoxTruck", "VehicleWhite", 6.5, 2.4, True)]


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def box(name, pos, size, material, extra=""):
    return ("{name: %s, position: [%s], components: [MeshRenderer: {shape: {box: [%s]}, material: %s%s}]}"
            % (name, ", ".join(f(p) for p in pos), ", ".join(f(s) for s in size), material, extra))


def named(text, game, script):
    """The road's text for another game of the family: its own materials, named after it, and its own script."""
    return text.replace("scripts/krosswen_levels.py", "scripts/" + script).replace("Krosswen", game)


def level(name, plan, game="Krosswen", script="krosswen_levels.py"):
    z0, z1 = plan["road"]
    mid = (z0 + z1) / 2
    out = ["# " + plan["about"],
           "# Written by scripts/krosswen_levels.py: change the layout there.",
           "extends: " + plan["extends"], "name: World", "overrides:"]
    for key, value in plan["look"].items():
        out.append('  SceneLook.%s: "%s"' % (key, value))
    out += ["  %s/layer: Road" % plan["ground"],
            "  %s/MeshRenderer.material: KrosswenVerge" % plan["ground"],
            "  %s/MeshRenderer.material: KrosswenAsphalt" % plan["strip"],
            # The car drives on after its landing: the ground does not brake it to a stand.
            "  %s/active: false" % plan["brake"]]
    if "target" in plan:
        out += ["  Target/position: [0, 9.2, %s]" % f(plan["target"]),
                "  Target Approach/position: [0, 7, %s]" % f(plan["target"] - 10)]
    for prop in plan.get("clear", []):
        out.append("  %s/active: false" % prop)
    out += ["children:"]
    out += ["  - name: Road Markings", "    children:"]
    for i, z in enumerate(range(int(z0) + 4, int(z1), 12)):
        out.append("      - " + box("Dash %d" % i, (0, 0.03, z), (0.3, 0.02, 5), "KrosswenMarking",
                                      ", castShadows: false"))
    for side in (-1, 1):
        out.append("      - " + box("Edge %s" % ("L" if side < 0 else "R"), (side * 5.6, 0.03, mid), (0.25, 0.02, z1 - z0),
                                      "KrosswenMarking", ", castShadows: false"))
    out += ["  - name: Street Lamps", "    children:"]
    for i, z in enumerate(range(int(z0) + 10, int(z1), 28)):
        for side in (-1, 1):
            x = side * 8.5
            out += ["      - name: Lamp %d%s" % (i, "L" if side < 0 else "R"),
                    "        position: [%s, 0, %d]" % (f(x), z),
                    "        children:",
                    "          - " + box("Post", (0, 3, 0), (0.22, 6, 0.22), "KrosswenLampPost"),
                    "          - " + box("Arm", (-side * 0.9, 5.9, 0), (1.9, 0.16, 0.2), "KrosswenLampPost"),
                    "          - " + box("Light", (-side * 1.7, 5.75, 0), (0.7, 0.14, 0.4), "KrosswenLamp",
                                         ", castShadows: false")]
    wx, wz = plan["works"]
    out += ["  - name: Road Works", "    position: [%s, 0, %s]" % (f(wx), f(wz)), "    children:",
            "      - " + box("Barrier", (0, 0.6, 0), (3.2, 1.2, 0.4), "KrosswenWorks"),
            "      - " + box("Stripe", (0, 0.75, -0.21), (3.0, 0.3, 0.02), "VehicleWhite", ", castShadows: false"),
            "      - " + box("Sign", (0, 2.2, 0.1), (1.4, 1.2, 0.1), "KrosswenWorks")]
    for i, (cx, cz) in enumerate([(-2, -6), (-1, -3), (1, -3), (2, -6), (0, 4)]):
        out.append("      - {name: Cone %d, position: [%s, 0.4, %s], components: [MeshRenderer: {shape: {cylinder: "
                   "[0.45, 0.8]}, material: KrosswenWorks}]}" % (i, f(cx), f(cz)))
    out += ["  - name: Race Marks", "    children:"]
    for i, (x, z) in enumerate(plan["path"]):
        out.append("      - {name: \"%d\", position: [%s, 3, %s]}" % (i, f(x), f(z)))
    out += ["  - name: Race Path", "    components:",
            "      - RacePath: {wayPointsParent: {ref: Race Marks}, lanes: 2, laneWidth: 5}"]
    for li, (x, a, b, count, templates) in enumerate(plan["lanes"]):
        lane = "Lane %d" % (li + 1)
        out += ["  - name: %s Road" % lane, "    position: [%s, 0.02, %s]" % (f(x), f((a + b) / 2)),
                "    components:",
                "      - MeshRenderer: {shape: {box: [5, 0.02, %s]}, material: KrosswenAsphalt, castShadows: false}"
                % f(abs(b - a) + 10),
                "  - name: %s Marks" % lane, "    children:"]
        steps = 6
        for k in range(steps + 1):
            z = a + (b - a) * k / steps
            out.append("      - {name: \"%d\", position: [%s, 3, %s]}" % (k, f(x), f(z)))
        out += ["  - name: %s Traffic" % lane, "    components:",
                "      - Traffic: {wayPointsParent: {ref: %s Marks}, maxVehicles: %d, speedMultiplier: 0.32, "
                "repositioningOnStart: true, forceVectorUp: true, carTemplates: [%s]}"
                % (lane, count, ", ".join(templates))]
    if "dragon" in plan:
        out += castle(*plan["dragon"])
    g0, g1 = plan["guide"]
    out += ["  - name: Guide Start", "    position: [0, 0.08, %s]" % f(g0),
            "  - name: Guide End", "    position: [0, 0.08, %s]" % f(g1),
            "  - name: Guide Line", "    components:",
            "      - LineRenderer: {material: KrosswenGuide, startWidth: 0.5, endWidth: 0.5, castShadows: false}",
            "      - LineRendererDrawer:",
            "          startTransPos: {ref: Guide Start}",
            "          endTransPos: {ref: Guide End}",
            "          linePoints: 40",
            "          correctTolerance: 1.5",
            "          lineHeightCurve: {keys: [{time: 0, value: 0}, {time: 1, value: 0}]}"]
    return named("\n".join(out) + "\n", game, script)


def castle(x, z):
    """A castle tower beside the road with a dragon hanging on its wall, facing the road."""
    side = 1 if x > 0 else -1
    out = ["  - name: Castle", "    position: [%s, 0, %s]" % (f(x), f(z)), "    children:",
           "      - " + box("Keep", (0, 4, 0), (8, 8, 8), "KrosswenStone"),
           "      - " + box("Battlement", (0, 8.6, 0), (9, 1.2, 9), "KrosswenStone")]
    for i, (cx, cz) in enumerate([(-3.8, -3.8), (3.8, -3.8), (-3.8, 3.8), (3.8, 3.8)]):
        out.append("      - " + box("Merlon %d" % i, (cx, 9.8, cz), (1.2, 1.2, 1.2), "KrosswenStone"))
    out += ["      - " + box("Gate", (-side * 4.02, 2, 0), (0.1, 4, 3), "VehicleTrim", ", castShadows: false"),
            # The dragon hangs low on the wall toward the road and watches the car; its zone covers the road. From the
            # run start it flies out over the verge, low enough that the follow camera sees it whole as it breathes.
            "  - name: Dragon", "    position: [%s, 2.5, %s]" % (f(x - side * 5), f(z)),
            "    rotation: [0, %d, 0]" % (-90 * side),
            "    components:",
            "      - AnimationPlayer: {clip: Clips/Dragon/Hang, clips: [Clips/Dragon/Hang, Clips/Dragon/Breathe]}",
            "      - BoxCollider: {size: [50, 20, 30], center: [0, 0, %s], trigger: true}" % f(abs(x) - 5),
            "      - CastleDragon: {jawFireParticle: {ref: Dragon/Head/Fire}, idleAnimName: Hang, "
            "fireAnimName: Breathe, gameplayTargetPos: [%s, 2, %s], startLookingDelay: 3, fireParticlesDelay: 0.4}"
            % (f(x - side * 15), f(z)),
            "    children:",
            "      - " + box("Body", (0, 0, -0.5), (2.2, 2.0, 4.5), "KrosswenDragon"),
            "      - " + box("Belly", (0, -0.6, -0.3), (1.8, 0.9, 3.6), "KrosswenDragonBelly"),
            "      - " + box("Tail", (0, -1.2, -4.2), (0.7, 0.7, 4), "KrosswenDragon"),
            "      - name: Wings", "        children:",
            "          - " + box("Wing L", (-3.2, 0.8, -0.5), (4.5, 0.2, 2.6), "KrosswenDragonWing"),
            "          - " + box("Wing R", (3.2, 0.8, -0.5), (4.5, 0.2, 2.6), "KrosswenDragonWing"),
            "      - name: Head", "        position: [0, 1.2, 2.8]", "        children:",
            "          - " + box("Skull", (0, 0, 0), (1.4, 1.2, 1.8), "KrosswenDragon"),
            "          - " + box("Jaw", (0, -0.6, 0.4), (1.2, 0.35, 1.4), "KrosswenDragonBelly"),
            "          - " + box("Eye L", (-0.5, 0.3, 0.7), (0.2, 0.2, 0.2), "KrosswenLamp", ", castShadows: false"),
            "          - " + box("Eye R", (0.5, 0.3, 0.7), (0.2, 0.2, 0.2), "KrosswenLamp", ", castShadows: false"),
            "          - name: Fire", "            position: [0, -0.4, 1.2]", "            active: false",
            "            components:",
            "              - ParticleSystem: {looping: true, duration: 2, rateOverTime: 90, startLifetime: 0.9, "
            "startSpeed: 16, startSize: 1.4, startColor: \"#FF8A1E\", gravityModifier: -0.2, "
            "angle: 14, radius: 0.3, simulationSpace: World}"]
    return out


def dragon_clip(name, about, length, flap, head):
    return "\n".join(["# " + about, "# Written by scripts/krosswen_levels.py.", "AnimationClip:",
                      "  length: %s" % f(length), "  wrapMode: Loop", "  curves:",
                      '    - {path: "Wings", property: localPosition.y, curve: {keys: [{time: 0, value: 0}, '
                      '{time: %s, value: %s}, {time: %s, value: 0}]}}' % (f(length / 2), f(flap), f(length)),
                      '    - {path: "Head", property: localPosition.y, curve: {keys: [{time: 0, value: 1.2}, '
                      '{time: %s, value: %s}, {time: %s, value: 1.2}]}}' % (f(length / 2), f(head), f(length))]) + "\n"


DRAGON_CLIPS = [("Hang", "The dragon hangs on its castle, wings beating slowly, two seconds.", 2, 0.6, 1.35),
                ("Breathe", "The dragon's fire: head thrust down and wings wide, one second, held while it burns.", 1,
                 1.1, 0.7)]


def vehicle(name, colour, length, height, truck, game="Krosswen", script="krosswen_levels.py"):
    half = length / 2
    out = ["# A traffic %s of Krosswen's highways, driven along its lane by the traffic." % ("truck" if truck else "car"),
           "# Written by scripts/krosswen_levels.py.",
           "name: " + name, "components:", "  - TrafficVehicle: {}", "children:"]
    if truck:
        out += ["  - " + box("Cab", (0, 1.1, half - 0.8), (2.2, 1.7, 1.6), "KrosswenTeal"),
                "  - " + box("Windscreen", (0, 1.5, half + 0.02), (1.9, 0.6, 0.04), "VehicleGlass"),
                "  - " + box("Box", (0, 1.6, -0.9), (2.4, height, length - 1.8), colour),
                "  - " + box("Chassis", (0, 0.5, 0), (2.0, 0.3, length), "VehicleTrim")]
    else:
        out += ["  - " + box("Body", (0, 0.6, 0), (1.8, 0.6, length), colour),
                "  - " + box("Cabin", (0, 1.15, -0.3), (1.6, 0.55, 2.0), colour),
                "  - " + box("Glass", (0, 1.15, -0.3), (1.64, 0.4, 2.04), "VehicleGlass"),
                "  - " + box("Bumper", (0, 0.4, half), (1.84, 0.2, 0.1), "VehicleTrim")]
    for side in (-1, 1):
        out += ["  - " + box("Headlight %s" % ("L" if side < 0 else "R"), (side * 0.6, 0.7 if not truck else 0.8,
                                                                          half + 0.03), (0.35, 0.14, 0.04),
                             "VehicleHeadlight"),
                "  - " + box("Taillight %s" % ("L" if side < 0 else "R"), (side * 0.65, 0.7, -half - 0.03),
                             (0.35, 0.14, 0.04), "VehicleTaillight")]
        for zi, z in enumerate((half - 0.8, -half + 0.8)):
            out.append("  - {name: Wheel %s%d, position: [%s, 0.36, %s], rotation: [0, 0, 90], components: "
                       "[MeshRenderer: {shape: {cylinder: [0.72, 0.3]}, material: VehicleTyre}]}"
                       % ("L" if side < 0 else "R", zi, f(side * (1.0 if truck else 0.85)), f(z)))
    return named("\n".join(out) + "\n", game, script)


def main():
    os.makedirs(os.path.join(ROOT, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "Traffic"), exist_ok=True)
    for name, plan in LEVELS.items():
        with open(os.path.join(ROOT, "Levels", name + ".yaml"), "w") as out:
            out.write(level(name, plan))
    os.makedirs(os.path.join(ROOT, "Clips", "Dragon"), exist_ok=True)
    for name, about, length, flap, head in DRAGON_CLIPS:
        with open(os.path.join(ROOT, "Clips", "Dragon", name + ".yaml"), "w") as out:
            out.write(dragon_clip(name, about, length, flap, head))
    for plan in VEHICLES:
        with open(os.path.join(ROOT, "Traffic", plan[0] + ".yaml"), "w") as out:
            out.write(vehicle(*plan))


if __name__ == "__main__":
    main()
