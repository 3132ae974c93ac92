#!/usr/bin/env python3
"""Writes Gastellan's farm levels: the shared mega-ramp levels turned into country roads ending in a brick wall.

Each level extends a shared ramp level, gives it the farm's late-summer look, swaps the target for a brick wall
across the landing road (touching it wins), and adds the living scenery: a shuttle gate and spinning turnstiles on
the road that the hauler knocks loose, a parked lorry whose trailer comes off when hit, a windmill, a train that
crosses the fields, a plane over every third run, lanes of tractors on the farm tracks, a crop-duster that dives
over the landing and pulls up, and sheep grazing beside the road.

    scripts/gastellan_levels.py    # writes content/variants/Gastellan/Levels/{Pastures,Quarry,QuarryDusk}.yaml,
                                   # content/variants/Gastellan/scenes/Level3.yaml
                                   # and content/variants/Gastellan/Clips/*/*.yaml

Needs python3 only. Run it again after changing a layout below.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from krosswen_levels import box, f  # noqa: E402  The road writer's number and box helpers.

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "variants", "Gastellan")

# The quarry's wall and its dusk's, where a hauler held from the start to its end comes rolling into them with the
# upgrades a player who never watches a video has by then: the quarry's with engine 7, four or five runs after the
# meadow's, the dusk's with engine 12 to 16, six to twelve runs on. At 302 m the quarry's wall stood under the
# flight of the haulers from engine 7 on, which came down past it; at 400 or 410 m the dusk's is flown over by
# some of the stronger haulers, which then take more runs than at 430 m.
WALL2 = 318
WALL3 = 430

# Each level: the shared level it extends, its look, the landing ground, where the wall stands (z), the road
# objects' places (z), and the scenery's sides (x).
LEVELS = {
    "Pastures": {
        "extends": "Levels/Level1",
        "about": "Gastellan's first farm: the meadow ramp over the bay onto a country road that ends in a brick wall.\n"
                 "# The hauler lands, its trailer long gone, and rolls on through the gate and the turnstiles into\n"
                 "# the wall while the train crosses the fields and the tractors work the tracks.",
        "look": {"skyTop": "#4F8FD6", "skyHorizon": "#FFE6A8", "skyBottom": "#B8C98A", "fogColor": "#F3E2B0",
                 "ambientLight": "#8A8466"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "wall": 203,
        "gate": 188,
        "turnstiles": 196,
        "lorry": (-9, 190),
        "sheep": [(11, 186), (13.5, 193), (-12, 205)],
        "windmill": (-30, 185),
        "train": 300,
        "lanes": (34, 140, 250),
        # The crop-duster's start: behind the ramp and high, so that its long dive crosses the landing low as the
        # hauler comes down, and it pulls up there.
        "duster": (8, 34, -50),
        # The road past the landing is the hauler's: the shared crates, barrels and tyres go; the fences stay.
        "clear": ["Props/Crates A", "Props/Crates B", "Props/Crates C", "Props/Barrels A", "Props/Tyres A",
                  "Props/Tyres B"],
    },
    "Quarry": {
        "extends": "Levels/Level3",
        "about": "Gastellan's second farm: from the mountain top over the sound onto the quarry road, walled at its\n"
                 "# end with bricks. A longer flight, the same living farm around the landing.",
        "look": {"skyTop": "#6E7FC9", "skyHorizon": "#FFD3A0", "skyBottom": "#C2A77A", "fogColor": "#EBCDA0",
                 "ambientLight": "#8A7A66"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "wall": WALL2,
        "gate": 284,
        "turnstiles": 292,
        "lorry": (9, 276),
        "sheep": [(-11, 268), (-13, 274), (12, 290)],
        "windmill": (32, 290),
        "train": 410,
        "lanes": (-36, 260, 370),
        "duster": (-8, 40, 40),
        "clear": ["Props/Crates A", "Props/Crates B", "Props/Crates C", "Props/Barrels A", "Props/Barrels B",
                  "Props/Tyres A", "Props/Tyres B"],
    },
    "QuarryDusk": {
        "extends": "Levels/Level3",
        "about": "Gastellan's third farm: the quarry road again at dusk, walled farther out, where only a hauler some\n"
                 "# engine levels past the quarry's comes rolling.",
        "look": {"skyTop": "#3E3F86", "skyHorizon": "#FF9A6A", "skyBottom": "#B07A66", "fogColor": "#E89A7E",
                 "ambientLight": "#6E5E66"},
        "ground": "Island 1",
        "strip": "Landing Strip",
        "brake": "Landing Brake",
        "wall": WALL3,
        "gate": WALL3 - 18,
        "turnstiles": WALL3 - 10,
        "lorry": (9, WALL3 - 26),
        "sheep": [(-11, WALL3 - 34), (-13, WALL3 - 28), (12, WALL3 - 12)],
        "windmill": (32, WALL3 - 12),
        "train": WALL3 + 108,
        "lanes": (-36, WALL3 - 42, WALL3 + 68),
        "duster": (-8, 40, 40),
        "clear": ["Props/Crates A", "Props/Crates B", "Props/Crates C", "Props/Barrels A", "Props/Barrels B",
                  "Props/Tyres A", "Props/Tyres B"],
    },
}


def vec(v):
    return "[" + ", ".join(f(x) for x in v) + "]"


def brick_wall(z):
    # The wall is the level's target in place of the shared one switched off below: the result page tells the way
    # left to it and fills its bar toward it, and the teleport to the end puts the hauler before it. Touching a brick
    # wins; the wall itself has no collider, so nothing hits the target as such.
    out = ["  - name: Brick Wall", "    position: [0, 0, %s]" % f(z), "    components:", "      - SceneTarget: {}",
           "    children:"]
    for row in range(3):
        for col in range(9):
            x = -8 + col * 2 + (1 if row % 2 else 0) - (0.5 if row % 2 else 0)
            material = "GastellanBrick" if (row + col) % 3 else "GastellanBrickDark"
            out.append("      - {name: Brick %d-%d, layer: sceneTargetBricks, position: %s, components: "
                       "[MeshRenderer: {shape: {box: [1.94, 0.94, 0.9]}, material: %s}, "
                       "BoxCollider: {size: [2, 1, 0.9], trigger: true}, Body: {mass: 30, kinematic: true}, "
                       "FinishBrick: {}]}" % (row, col, vec((x, 0.5 + row, 0)), material))
    return out


def road_objects(plan):
    out = ["  - name: Gate", "    position: [-4, 0, %s]" % f(plan["gate"]),
           "    components:", "      - ObstacleMove: {endPosTrans: {ref: Gate End}, animationTime: 2.2, intervalTime: 0.6}",
           "    children:",
           "      - " + box("Bar", (0, 1.1, 0), (5, 0.3, 0.3), "GastellanWhite"),
           "      - " + box("Post", (-2.5, 0.6, 0), (0.3, 1.2, 0.3), "GastellanRed"),
           "  - name: Gate End", "    position: [4, 0, %s]" % f(plan["gate"])]
    z = plan["turnstiles"]
    out += ["  - name: Turnstiles", "    children:"]
    for i, x in enumerate((-4.4, 4.4)):
        other = "Turnstiles/Turnstile %d" % (1 - i)
        out += ["      - name: Turnstile %d" % i, "        position: [%s, 1, %s]" % (f(x), f(z)),
                "        components:",
                "          - BoxCollider: {size: [3.4, 0.3, 0.3]}",
                "          - Body: {mass: 25, kinematic: true, useGravity: false}",
                "          - Rotate: {rotateSpeed: [0, %d, 0], useScaledTime: true, disableOnCollision: true, "
                "disableRigidKinematicOnCollision: true, vehicleVelocityFactorOnCollision: 0.6, "
                "disableWithCollision: [{ref: %s}], pointsToAdd: [40, 61]}" % (90 if i == 0 else -90, other),
                "        children:",
                "          - " + box("Arm", (0, 0, 0), (3.4, 0.3, 0.3), "GastellanRed"),
                "          - " + box("Hub", (0, 0, 0), (0.5, 0.5, 0.5), "GastellanWhite")]
    lx, lz = plan["lorry"]
    out += ["  - name: Parked Lorry", "    position: [%s, 0, %s]" % (f(lx), f(lz)), "    children:",
            "      - name: Cab", "        position: [0, 1.2, 3]", "        components:",
            "          - MeshRenderer: {shape: {box: [2.4, 2.2, 2.2]}, material: GastellanGreen}",
            "          - BoxCollider: {size: [2.4, 2.2, 2.2]}",
            "          - Body: {mass: 3000, kinematic: true}",
            "        children:"]
    for side in (-1, 1):
        out.append("          - {name: Wheel %s, position: [%s, -0.75, 0.2], rotation: [0, 0, 90], components: "
                   "[MeshRenderer: {shape: {cylinder: [0.9, 0.3]}, material: VehicleTyre}]}" % ("L" if side < 0 else "R", f(1.1 * side)))
    # The trailer stands on two axles of its own wheels, which roll once it is knocked off the cab.
    wheels = []
    for axle, z in enumerate((-1.6, -2.6)):
        for side in (-1, 1):
            wheels.append("          - {template: Cars/Parts/TrailerWheel, name: Wheel %d%s, position: [%s, -0.9, %s], "
                          "overrides: {WheelCollider.suspensionSpring.spring: 40000, WheelCollider.suspensionSpring.damper: 4000}}"
                          % (axle, "L" if side < 0 else "R", f(1.05 * side), f(z)))
    out += [
            "      - name: Trailer", "        position: [0, 1.4, -1.6]", "        components:",
            "          - MeshRenderer: {shape: {box: [2.4, 2.0, 6.4]}, material: GastellanHay}",
            "          - BoxCollider: {size: [2.4, 2.0, 6.4]}",
            "          - Body: {mass: 800, kinematic: true}",
            "          - FixedJoint: {connectedBody: {ref: Parked Lorry/Cab}}",
            "          - TrailerPhysics: {joint: {ref: Parked Lorry/Trailer}, relatedKinematics: []}",
            "          - Trailer: {wheelToCopyRotation: {ref: Parked Lorry/Trailer/Wheel 0L}}",
            "        children:",
            "          - " + box("Bale A", (0, 1.35, 1.5), (2.0, 0.7, 1.2), "GastellanHayLight"),
            "          - " + box("Bale B", (0, 1.35, -1.2), (2.0, 0.7, 1.2), "GastellanHayLight")] + wheels
    return out


def scenery(plan):
    out = []
    wx, wz = plan["windmill"]
    out += ["  - name: Windmill", "    position: [%s, 0, %s]" % (f(wx), f(wz)), "    children:",
            "      - " + box("Tower", (0, 6, 0), (3, 12, 3), "GastellanWhite"),
            "      - " + box("Roof", (0, 12.6, 0), (3.6, 1.2, 3.6), "GastellanRed"),
            "      - name: Sails", "        position: [0, 11, -1.8]", "        components:",
            "          - RotateConstant: {angleSpeed: -1.2, axis1: [0, 0, 1], randStartPos: true}",
            "        children:",
            "          - " + box("Sail A", (0, 0, 0), (0.8, 14, 0.1), "GastellanSail"),
            "          - " + box("Sail B", (0, 0, 0), (14, 0.8, 0.1), "GastellanSail")]
    tz = plan["train"]
    out += ["  - name: Train", "    position: [0, 0, %s]" % f(tz), "    components:",
            "      - AnimationPlayer: {clip: Clips/Train/Anim, playAutomatically: false}",
            "      - TrainAnim: {}", "    children:",
            "      - " + box("Rails", (0, 0.1, 0), (400, 0.2, 2.6), "GastellanRail"),
            "      - name: Wagons", "        position: [-220, 0, 0]", "        children:",
            "          - " + box("Engine", (0, 2, 0), (9, 3.4, 3), "GastellanGreen"),
            "          - " + box("Funnel", (3, 4.2, 0), (0.9, 1.4, 0.9), "GastellanRail")]
    for i in range(4):
        out.append("          - " + box("Wagon %d" % i, (-10 - 10 * i, 1.8, 0), (9, 2.8, 2.8),
                                         "GastellanRed" if i % 2 else "GastellanHay"))
    # The plane's pass crosses above the landing low enough to be seen from the follow camera as the hauler comes
    # down, on a new heading each time.
    out += ["  - name: Plane", "    position: [0, 26, %s]" % f(plan["gate"] - 20), "    components:",
            "      - AnimationPlayer: {clip: Clips/Plane/Anim, playAutomatically: false}",
            "      - PlaneAnim: {}", "    children:",
            "      - name: Craft", "        position: [0, 0, -2500]", "        children:",
            "          - " + box("Fuselage", (0, 0, 0), (1.6, 1.6, 11), "GastellanWhite"),
            "          - " + box("Wings", (0, 0, 1), (16, 0.25, 2.2), "GastellanRed"),
            "          - " + box("Tail", (0, 1.2, -4.8), (0.25, 2.4, 1.6), "GastellanRed")]
    lx, l0, l1 = plan["lanes"]
    out += ["  - name: Farm Tracks", "    position: [%s, 0, %s]" % (f(lx), f(l0)), "    components:", "      - LanesAnim: {}",
            "    children:"]
    for i in range(3):
        out += ["      - name: Tractor %d" % i, "        position: [%s, 0, 0]" % f(i * 6 - 6),
                "        components:",
                "          - AnimationPlayer: {clip: Clips/%s/Anim, playAutomatically: false}" % ("Tractor" if i % 2 == 0 else "TractorBack"),
                "          - Body: {mass: 500, kinematic: true}",
                "          - BoxCollider: {size: [2.2, 2.2, 3.6], trigger: true}",
                "          - LaneAnim: {waveID: %d}" % (i * 2),
                "        children:",
                "          - " + box("Body", (0, 1.1, 0), (1.8, 1.2, 3), "GastellanRed"),
                "          - " + box("Cab", (0, 2.1, -0.6), (1.4, 1.0, 1.2), "GastellanGlass"),
                "          - {name: Big Wheel L, position: [-1, 0.8, -0.8], rotation: [0, 0, 90], components: "
                "[MeshRenderer: {shape: {cylinder: [1.6, 0.5]}, material: VehicleTyre}]}",
                "          - {name: Big Wheel R, position: [1, 0.8, -0.8], rotation: [0, 0, 90], components: "
                "[MeshRenderer: {shape: {cylinder: [1.6, 0.5]}, material: VehicleTyre}]}"]
    dx, dy, dz = plan["duster"]
    # It flies along its own -y, so it starts turned nose forward and level, noses down into a shallow dive and
    # pulls up 12.5 s after the run start; its tail is at +y.
    out += ["  - name: Crop Duster", "    position: [%s, %s, %s]" % (f(dx), f(dy), f(dz)), "    rotation: [-90, 0, 0]",
            "    components:",
            "      - Body: {mass: 900, useGravity: false}",
            "      - Airplane: {fixedVelocity: 18, lerpSpeedSpeed: 6, lerpRotationSpeed: 12, "
            "targetRotationEuler: [-83, 0, 0], flyUpDelay: 12.5, flyUpRotation: [-130, 0, 0]}",
            "    children:",
            "      - " + box("Fuselage", (0, -0.2, 0), (1.2, 5.5, 1.2), "GastellanYellow"),
            "      - " + box("Wings", (0, -0.8, 0), (9, 1.3, 0.2), "GastellanYellow"),
            "      - " + box("Tail", (0, 2.4, 0.6), (2.8, 0.8, 0.15), "GastellanRed"),
            "      - " + box("Fin", (0, 2.4, 1.1), (0.15, 0.9, 1.0), "GastellanRed")]
    for i, (sx, sz) in enumerate(plan["sheep"]):
        out += ["  - name: Sheep %d" % i, "    position: [%s, 0, %s]" % (f(sx), f(sz)),
                "    rotation: [0, %d, 0]" % (40 + 70 * i), "    components:",
                "      - AnimationPlayer: {clip: Clips/Sheep/Graze, clips: [Clips/Sheep/Graze, Clips/Sheep/Look], playAutomatically: false}",
                "      - Body: {mass: 60}",
                "      - BoxCollider: {size: [1.1, 1.1, 1.6]}",
                "      - Sheep: {animationsNames: [Graze, Look]}",
                "    children:",
                "      - " + box("Wool", (0, 0.8, 0), (1.1, 0.8, 1.5), "GastellanWool"),
                "      - name: Head", "        position: [0, 0.95, 0.85]", "        children:",
                "          - " + box("Face", (0, 0, 0), (0.45, 0.45, 0.5), "GastellanFace")]
        for j, (lx2, lz2) in enumerate([(-0.35, 0.5), (0.35, 0.5), (-0.35, -0.5), (0.35, -0.5)]):
            out.append("      - " + box("Leg %d" % j, (lx2, 0.25, lz2), (0.18, 0.5, 0.18), "GastellanFace"))
    return out


def level(name, plan):
    out = ["# " + plan["about"],
           "# Written by scripts/gastellan_levels.py: change the layout there.",
           "extends: " + plan["extends"], "name: World", "overrides:"]
    for key, value in plan["look"].items():
        out.append('  SceneLook.%s: "%s"' % (key, value))
    out += ["  %s/MeshRenderer.material: GastellanGrass" % plan["ground"],
            "  %s/MeshRenderer.material: GastellanGravel" % plan["strip"],
            # The hauler rolls on after its landing into the wall: the ground does not brake it to a stand.
            "  %s/active: false" % plan["brake"],
            # The brick wall is the target.
            "  Target/active: false"]
    for prop in plan.get("clear", []):
        out.append("  %s/active: false" % prop)
    out += ["children:"]
    out += brick_wall(plan["wall"])
    out += road_objects(plan)
    out += scenery(plan)
    return "\n".join(out) + "\n"


def curve(keys):
    return "{keys: [%s]}" % ", ".join("{time: %s, value: %s}" % (f(t), f(v)) for t, v in keys)


CLIPS = {
    "Train/Anim": ("The train's pass over the fields, from one edge of the farm to the other in twelve seconds.", 12,
                  "Once", [("Wagons", "localPosition.x", [(0, -220), (12, 260)])]),
    # The plane hides only its first part (the fuselage) when a pass is over, 7 s of game time after it began, at
    # 0.66 of the clip's pace: the craft crosses until then and leaves beyond the fog at that moment, wings and all,
    # and waits there (and before its first pass) out of sight.
    "Plane/Anim": ("A plane's pass over the farm, gone beyond the fog once it has crossed.", 7, "Once",
                  [("Craft", "localPosition.z", [(0, -220), (4.6, 75), (4.61, 2500)])]),
    "Tractor/Anim": ("A tractor's run up its farm track in eighteen seconds.", 18, "Once",
                   [("", "localPosition.z", [(0, 0), (18, 120)])]),
    "TractorBack/Anim": ("A tractor's run down its farm track in eighteen seconds.", 18, "Once",
                       [("", "localPosition.z", [(0, 120), (18, 0)])]),
    "Sheep/Graze": ("A sheep's head down to the grass and up again, two seconds.", 2, "Once",
              [("Head", "localPosition.y", [(0, 0.95), (0.8, 0.45), (1.4, 0.45), (2, 0.95)])]),
    "Sheep/Look": ("A sheep's look round, one and a half seconds.", 1.5, "Once",
             [("Head", "localPosition.x", [(0, 0), (0.5, 0.2), (1, -0.2), (1.5, 0)])]),
}


def clip(about, length, wrap, curves):
    out = ["# " + about, "# Written by scripts/gastellan_levels.py.", "AnimationClip:", "  length: %s" % f(length),
           "  wrapMode: " + wrap, "  curves:"]
    for path, prop, keys in curves:
        out.append('    - {path: "%s", property: %s, curve: %s}' % (path, prop, curve(keys)))
    return "\n".join(out) + "\n"


def main():
    os.makedirs(os.path.join(ROOT, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "Clips"), exist_ok=True)
    for name, plan in LEVELS.items():
        with open(os.path.join(ROOT, "Levels", name + ".yaml"), "w") as out:
            out.write(level(name, plan))
    # The third slot plays the quarry road again at dusk; the first two take the shared scenes' places by their own.
    with open(os.path.join(ROOT, "scenes", "Level3.yaml"), "w") as out:
        out.write("# Gastellan's third farm, the quarry road at dusk with its wall farther out.\n"
                  "# Written by scripts/gastellan_levels.py.\nobjects:\n  - template: Levels/QuarryDusk\n")
    for name, desc in CLIPS.items():
        os.makedirs(os.path.dirname(os.path.join(ROOT, "Clips", name)), exist_ok=True)
        with open(os.path.join(ROOT, "Clips", name + ".yaml"), "w") as out:
            out.write(clip(*desc))


if __name__ == "__main__":
    main()
