"""Istrand's fight level, written by scripts/istrand_content.py: the boxing ring on the quarry floor, the two
fighters made from the rider's figure (the animated model and its jointed ragdoll), their clips, the sparring pair of
the tutorial mat, the fight camera and the fight's buttons and life bars on the gameplay board.
"""

import copy

import yaml

# Bones of the rider's figure below its model, and the neutral pose every clip starts from: (x, y, z) degrees.
BONES = ["Pelvis", "Pelvis/Chest", "Pelvis/Chest/Head",
         "Pelvis/Chest/LeftUpperArm", "Pelvis/Chest/LeftUpperArm/LeftForeArm",
         "Pelvis/Chest/RightUpperArm", "Pelvis/Chest/RightUpperArm/RightForeArm",
         "Pelvis/LeftThigh", "Pelvis/LeftThigh/LeftShin", "Pelvis/RightThigh", "Pelvis/RightThigh/RightShin"]
SHORT = {"pelvis": 0, "chest": 1, "head": 2, "lua": 3, "lfa": 4, "rua": 5, "rfa": 6,
         "lth": 7, "lsh": 8, "rth": 9, "rsh": 10}

# The guard: fists up before the chin, elbows in, knees a little bent.
GUARD = {"chest": (6, 0, 0), "head": (-6, 0, 0), "lua": (-32, 0, -14), "lfa": (-118, 0, 0),
         "rua": (-28, 0, 14), "rfa": (-122, 0, 0), "lth": (-18, 0, -4), "lsh": (26, 0, 0),
         "rth": (-8, 0, 4), "rsh": (16, 0, 0)}


def pose(**changes):
    """The guard with some bones turned: chest=(x, y, z); lift and lean move the pelvis (metres)."""
    made = dict(GUARD)
    made["pelvis"] = (0, 0, 0)
    lift = changes.pop("lift", 0)
    lean = changes.pop("lean", 0)
    made.update(changes)
    made["_lift"] = lift
    made["_lean"] = lean
    return made


# Each clip: its length and its keys (time, pose). They play once: an idle that looped would hold off the win.
CLIPS = {
    "Idle": (0.8, [(0, pose()), (0.4, pose(lift=-0.04, lth=(-24, 0, -4), lsh=(36, 0, 0), rth=(-14, 0, 4),
                                            rsh=(26, 0, 0))), (0.8, pose())]),
    "Walk": (0.6, [(0, pose()), (0.3, pose(lth=(-30, 0, -4), rth=(6, 0, 4))), (0.6, pose())]),
    "JabLeft": (0.45, [(0, pose()), (0.15, pose(lua=(-88, 0, -4), lfa=(-6, 0, 0), chest=(8, 18, 0))), (0.45, pose())]),
    "CrossRight": (0.45, [(0, pose()), (0.16, pose(rua=(-88, 0, 4), rfa=(-6, 0, 0), chest=(10, -24, 0),
                                                   pelvis=(0, -10, 0))), (0.45, pose())]),
    "HookLeft": (0.5, [(0, pose()), (0.1, pose(lua=(-60, 0, -70), lfa=(-90, 0, 0), chest=(6, -20, 0))),
                       (0.2, pose(lua=(-85, 0, -35), lfa=(-85, 0, 0), chest=(6, 26, 0))), (0.5, pose())]),
    "HookRight": (0.5, [(0, pose()), (0.1, pose(rua=(-60, 0, 70), rfa=(-90, 0, 0), chest=(6, 20, 0))),
                        (0.2, pose(rua=(-85, 0, 35), rfa=(-85, 0, 0), chest=(6, -26, 0))), (0.5, pose())]),
    "Uppercut": (0.5, [(0, pose()), (0.1, pose(lift=-0.08, rua=(-10, 0, 10), rfa=(-110, 0, 0), lth=(-30, 0, -4),
                                               lsh=(50, 0, 0), rth=(-25, 0, 4), rsh=(45, 0, 0))),
                       (0.22, pose(lift=0.03, rua=(-150, 0, 6), rfa=(-60, 0, 0), chest=(-6, -12, 0))), (0.5, pose())]),
    "Kick": (0.55, [(0, pose()), (0.12, pose(rth=(-60, 0, 4), rsh=(90, 0, 0), chest=(14, 0, 0))),
                    (0.24, pose(rth=(-95, 0, 4), rsh=(8, 0, 0), chest=(22, 0, 0), lth=(-4, 0, -4), lsh=(8, 0, 0))),
                    (0.55, pose())]),
    "Haymaker": (0.7, [(0, pose()), (0.2, pose(rua=(-40, 0, 95), rfa=(-40, 0, 0), chest=(4, 40, 0), pelvis=(0, 20, 0))),
                       (0.36, pose(rua=(-95, 0, 10), rfa=(-10, 0, 0), chest=(14, -40, 0), pelvis=(0, -20, 0), lean=0.12)),
                       (0.7, pose())]),
    "SlipBack": (0.45, [(0, pose()), (0.15, pose(lean=-0.2, chest=(-22, 0, 0), head=(-12, 0, 0))), (0.45, pose())]),
    "SlipSide": (0.45, [(0, pose()), (0.15, pose(chest=(8, 0, 24), pelvis=(0, 0, 6))), (0.45, pose())]),
    "Duck": (0.5, [(0, pose()), (0.18, pose(lift=-0.22, chest=(30, 0, 0), lth=(-60, 0, -4), lsh=(100, 0, 0),
                                            rth=(-50, 0, 4), rsh=(90, 0, 0))), (0.5, pose())]),
    "HitHead": (0.45, [(0, pose()), (0.08, pose(head=(-34, 0, 10), chest=(-16, 0, 6), lean=-0.08,
                                                lua=(-10, 0, -30), rua=(-10, 0, 30), lfa=(-60, 0, 0),
                                                rfa=(-60, 0, 0))), (0.45, pose())]),
    "HitBody": (0.45, [(0, pose()), (0.08, pose(chest=(34, 0, 0), head=(14, 0, 0), lift=-0.05, lua=(-5, 0, -10),
                                                rua=(-5, 0, 10), lfa=(-40, 0, 0), rfa=(-40, 0, 0))), (0.45, pose())]),
    "ShakeLow": (0.25, [(0, pose()), (0.06, pose(chest=(18, 0, 4))), (0.25, pose())]),
    "ShakeHigh": (0.25, [(0, pose()), (0.06, pose(head=(-26, 0, 0), chest=(-8, 0, 0))), (0.25, pose())]),
    "BlockOn": (0.2, [(0, pose()), (0.2, pose(lua=(-70, 0, -18), lfa=(-140, 0, 0), rua=(-70, 0, 18),
                                              rfa=(-140, 0, 0), chest=(14, 0, 0), head=(10, 0, 0)))]),
    "BlockOff": (0.2, [(0, pose(lua=(-70, 0, -18), lfa=(-140, 0, 0), rua=(-70, 0, 18), rfa=(-140, 0, 0),
                                chest=(14, 0, 0))), (0.2, pose())]),
    "Win": (1.2, [(0, pose()), (0.3, pose(lift=0.12, lua=(-170, 0, -20), lfa=(-20, 0, 0), rua=(-170, 0, 20),
                                          rfa=(-20, 0, 0), chest=(-8, 0, 0), head=(-14, 0, 0), lth=(-4, 0, -4),
                                          lsh=(4, 0, 0), rth=(-4, 0, 4), rsh=(4, 0, 0))),
                  (0.6, pose(lift=0.02, lua=(-160, 0, -30), lfa=(-40, 0, 0), rua=(-160, 0, 30), rfa=(-40, 0, 0),
                             chest=(-8, 0, 0))),
                  (1.2, pose(lift=0.1, lua=(-170, 0, -20), lfa=(-20, 0, 0), rua=(-170, 0, 20), rfa=(-20, 0, 0),
                             chest=(-8, 0, 0), head=(-14, 0, 0)))]),
}

HAND_L = "Model/Pelvis/Chest/LeftUpperArm/LeftForeArm/LeftHand"
HAND_R = "Model/Pelvis/Chest/RightUpperArm/RightForeArm/RightHand"
BOOT_R = "Model/Pelvis/RightThigh/RightShin/RightBoot"
# The hits in the order of the buttons' turns: even entries with the lead hand, odd ones with the rear hand or leg.
HITS = [("JabLeft", HAND_L, 0.15), ("CrossRight", HAND_R, 0.16), ("HookLeft", HAND_L, 0.2),
        ("HookRight", HAND_R, 0.2), ("Uppercut", HAND_R, 0.22), ("Kick", BOOT_R, 0.24)]
RING_Y = -21.4  # The top of the ring's canvas.
FLOOR_Y = -22  # The quarry floor around the ring.
RING_Z = 30


def clip_file(name):
    length, keys = CLIPS[name]
    curves = []
    for bone, path in zip(SHORT, BONES):
        for axis, channel in enumerate("xyz"):
            curves.append({"path": path, "property": f"localEulerAngles.{channel}",
                           "curve": {"keys": [{"time": t, "value": p[bone][axis]} for t, p in keys]}})
    curves.append({"path": "Pelvis", "property": "localPosition.y",
                   "curve": {"keys": [{"time": t, "value": p["_lift"]} for t, p in keys]}})
    curves.append({"path": "Pelvis", "property": "localPosition.z",
                   "curve": {"keys": [{"time": t, "value": p["_lean"]} for t, p in keys]}})
    body = {"AnimationClip": {"wrapMode": "Once", "length": length, "curves": curves}}
    return (f"# The fighters' clip '{name}', played once. Generated by scripts/istrand_content.py.\n"
            + yaml.safe_dump(body, sort_keys=False, default_flow_style=None, width=120))


def info(clip, node=None, delay=0.0, hit=False, sound=None):
    made = {"animClip": f"Fight/Clips/{clip}"}
    if sound:
        made["sfxClip"] = f"sounds/{sound}"
    if node:
        made["actionPosition"] = {"ref": node}
    if delay:
        made["actionDelay"] = delay
    if hit:
        made["isAHit"] = True
    return made


def particle(colour, size):
    return {"ParticleSystem": {"playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 260,
                               "startLifetime": 0.35, "startSpeed": 4, "startSize": size, "startColor": colour,
                               "angle": 60, "radius": 0.05, "simulationSpace": "World"}}


def fighter_template():
    """The fighter: the rider's figure standing in its guard, with its hits, dodges, flinches and effects."""
    controller = {
        "anim": {"ref": "Model", "component": "AnimationPlayer"},
        "ragdollObject": {"ref": "Ragdoll"},
        "ragdollMainRigid": {"ref": "Ragdoll/Pelvis", "component": "Body"},
        "particlesContainer": [{"ref": "Effects/Sparks"}, {"ref": "Effects/Stars"}],
        "blockParticleTrans": {"ref": "Effects/Block", "component": "Transform"},
        "hitAnimInfo": [info(name, node, delay, True, "slap") for name, node, delay in HITS],
        "dodgeAnimInfo": [info("SlipBack"), info("SlipSide"), info("Duck")],
        "damageAnimInfo": [info("HitHead", sound="ragdollHitUgh"), info("HitBody", sound="universalHit1")],
        "specialHitAnimInfo": info("Haymaker", HAND_R, 0.36, False, "universalHit2"),
        "blockClips": ["sounds/hitmetal"],
        "idleAnimInfo": info("Idle"),
        "idleWalkAnimInfo": info("Walk"),
        "winAnimInfo": info("Win"),
        "blockEnableAnimInfo": info("BlockOn"),
        "blockDisableAnimInfo": info("BlockOff"),
        "hitShake1AnimClip": "Fight/Clips/ShakeLow",
        "hitShake2AnimClip": "Fight/Clips/ShakeHigh",
        # Head-high hits land above it on the ring: a little over a metre and a half above the canvas.
        "hitShakeSeparationPositionY": RING_Y + 1.45,
    }
    effects = {"name": "Effects", "children": [
        {"name": "Sparks", "components": [particle("#FFE37A", 0.22)]},
        {"name": "Stars", "components": [particle("#FFFFFF", 0.16)]},
        {"name": "Block", "components": [particle("#7FD4FF", 0.3)]},
    ]}
    body = {
        "extends": "Characters/Rider/Figure",
        "name": "Fighter",
        "overrides": {"Model/position": [0, 0.97, 0], "Ragdoll/position": [0, 0.97, 0]},
        "components": [{"FighterController": controller},
                       {"FighterLifeController": {}}],
        "children": [effects],
    }
    for hand in ("LeftHand", "RightHand"):
        for root in ("Model", "Ragdoll"):
            arm = "LeftUpperArm/LeftForeArm" if hand == "LeftHand" else "RightUpperArm/RightForeArm"
            body["overrides"][f"{root}/Pelvis/Chest/{arm}/{hand}/MeshRenderer.shape"] = {"box": [0.17, 0.17, 0.19]}
            body["overrides"][f"{root}/Pelvis/Chest/{arm}/{hand}/MeshRenderer.material"] = "Fight/Materials/Glove"
    return ("# A fighter of Istrand's ring: the rider's figure standing in its guard, its hits, dodges and flinches as\n"
            "# clips of its model, and its jointed ragdoll for the knock-out. Generated by scripts/istrand_content.py.\n"
            + yaml.safe_dump(body, sort_keys=False, default_flow_style=None, width=120))


SUIT_PARTS = ["Pelvis/Chest/Chest Skin", "Pelvis/Chest/LeftUpperArm/LeftUpperArm Skin",
              "Pelvis/Chest/LeftUpperArm/LeftForeArm/LeftForeArm Skin", "Pelvis/Chest/RightUpperArm/RightUpperArm Skin",
              "Pelvis/Chest/RightUpperArm/RightForeArm/RightForeArm Skin"]
PANTS_PARTS = ["Pelvis/Pelvis Skin", "Pelvis/LeftThigh/LeftThigh Skin", "Pelvis/LeftThigh/LeftShin/LeftShin Skin",
               "Pelvis/RightThigh/RightThigh Skin", "Pelvis/RightThigh/RightShin/RightShin Skin"]


def dressed(suit, pants, helmet):
    overrides = {}
    for root in ("Model", "Ragdoll"):
        for part in SUIT_PARTS:
            overrides[f"{root}/{part}/MeshRenderer.material"] = suit
        for part in PANTS_PARTS:
            overrides[f"{root}/{part}/MeshRenderer.material"] = pants
        overrides[f"{root}/Pelvis/Chest/Head/Helmet/MeshRenderer.material"] = helmet
    return overrides


def fighter_entry(name, z, yaw, player):
    overrides = {"FighterLifeController.healthBarName": "PlayerLifeFill" if player else "OpponentLifeFill"}
    if player:
        overrides["FighterController.fighterSkin"] = "bright"
    else:
        overrides.update(dressed("Fight/Materials/OpponentSuit", "Fight/Materials/OpponentPants",
                                 "Fight/Materials/OpponentHelmet"))
        overrides["FighterController.fighterSkin"] = "dark"
        overrides["FighterController.autoPlay"] = True
    entry = {"template": "Fight/Fighter", "name": name, "position": [0, RING_Y, z], "rotation": [0, yaw, 0],
             "overrides": overrides}
    if player:
        entry["components"] = [{"FighterParameters": {"minHeightScale": 0.94, "maxHeightScale": 1.08,
                                                      "transToScale": {"ref": f"Fight/{name}", "component": "Transform"}}}]
    return entry


def sparring_entry(name, x, z, yaw, partner):
    controller = {
        "anim": {"ref": f"Fight/Sparring/{name}/Model", "component": "AnimationPlayer"},
        "targetOpponent": {"ref": f"Fight/Sparring/{partner}", "component": "OpponentController"},
        "autoPlay": True,
        "hitAnimInfo": [{"animClip": f"Fight/Clips/{hit}", "actionDelay": delay} for hit, _, delay in HITS],
        "dodgeAnimInfo": [{"animClip": "Fight/Clips/SlipBack"}, {"animClip": "Fight/Clips/SlipSide"},
                          {"animClip": "Fight/Clips/Duck"}],
        "damageAnimInfo": [{"animClip": "Fight/Clips/HitHead"}, {"animClip": "Fight/Clips/HitBody"}],
        "specialHitAnimInfo": {"animClip": "Fight/Clips/Haymaker"},
        "idleAnimInfo": {"animClip": "Fight/Clips/Idle"},
        "idleWalkAnimInfo": {"animClip": "Fight/Clips/Walk"},
    }
    overrides = {"Model/position": [0, 0.97, 0], "Ragdoll/active": False}
    overrides.update(dressed("Fight/Materials/SparSuit", "Fight/Materials/OpponentPants", "Fight/Materials/SparHelmet"))
    return {"template": "Characters/Rider/Figure", "name": name, "position": [x, FLOOR_Y + 0.04, z],
            "rotation": [0, yaw, 0], "scale": [0.85, 0.85, 0.85], "overrides": overrides,
            "components": [{"OpponentController": controller}]}


def curve(*points):
    return {"keys": [{"time": t, "value": v} for t, v in points]}


def ring():
    """The ring: a raised canvas with corner posts and three ropes a side, and a tutorial mat beside it."""
    parts = [
        {"name": "Apron", "position": [0, RING_Y - 0.35, RING_Z],
         "components": [{"MeshRenderer": {"shape": {"box": [7.4, 0.7, 7.4]}, "material": "Fight/Materials/Apron"}},
                        {"BoxCollider": {"size": [7.4, 0.7, 7.4]}}]},
        {"name": "Canvas", "position": [0, RING_Y + 0.005, RING_Z],
         "components": [{"MeshRenderer": {"shape": {"box": [6.8, 0.02, 6.8]}, "material": "Fight/Materials/Canvas"}}]},
        {"name": "Centre", "position": [0, RING_Y + 0.02, RING_Z],
         "components": [{"MeshRenderer": {"shape": {"cylinder": [1.6, 0.01]}, "material": "Fight/Materials/Centre",
                                          "castShadows": False}}]},
    ]
    for i, (x, z) in enumerate([(-3.2, -3.2), (3.2, -3.2), (3.2, 3.2), (-3.2, 3.2)]):
        material = "Fight/Materials/PostRed" if i % 2 == 0 else "Fight/Materials/PostBlue"
        parts.append({"name": f"Post {i + 1}", "position": [x, RING_Y + 0.7, RING_Z + z],
                      "components": [{"MeshRenderer": {"shape": {"cylinder": [0.18, 1.4]}, "material": material}},
                                     {"BoxCollider": {"size": [0.3, 1.4, 0.3]}}]})
    for side, (x, z, length, yaw) in enumerate([(0, -3.2, 6.4, 0), (3.2, 0, 6.4, 90), (0, 3.2, 6.4, 0),
                                                 (-3.2, 0, 6.4, 90)]):
        for level, height in enumerate((0.45, 0.85, 1.25)):
            parts.append({"name": f"Rope {side + 1}.{level + 1}", "position": [x, RING_Y + height, RING_Z + z],
                          "rotation": [0, yaw, 0],
                          "components": [{"MeshRenderer": {"shape": {"box": [length, 0.05, 0.05]},
                                                           "material": "Fight/Materials/Rope", "castShadows": False}}]})
    parts.append({"name": "Mat", "position": [6.4, FLOOR_Y + 0.02, RING_Z + 1.5],
                  "components": [{"MeshRenderer": {"shape": {"box": [3, 0.04, 3.6]}, "material": "Fight/Materials/Mat"}}]})
    for i, (x, z) in enumerate([(5.5, 25), (-5.5, 35), (8.5, 35), (-6.5, 24)]):
        parts.append({"name": f"Lamp {i + 1}", "position": [x, FLOOR_Y, z], "children": [
            {"name": "Pole", "position": [0, 2.5, 0],
             "components": [{"MeshRenderer": {"shape": {"cylinder": [0.08, 5]}, "material": "Fight/Materials/Rope"}}]},
            {"name": "Head", "position": [0, 5.1, 0],
             "components": [{"MeshRenderer": {"shape": {"box": [0.7, 0.3, 0.7]}, "material": "Fight/Materials/Centre"}}]},
        ]})
    return {"name": "Ring", "children": parts}


def camera_rig():
    """The fight camera: a wide look from the side as the level opens, closer at the bell, circling at the end."""
    fight_camera = {
        "speed": 3,
        "startSceneTranslationX": curve((0, -12), (1, -6.6)),
        "startSceneTranslationY": curve((0, 7), (1, 3.6)),
        "startSceneTranslationZ": curve((0, -8), (1, -2.6)),
        "startSceneTranslationSpeed": 4,
        "startGameplayTranslationX": curve((0, -6.6), (1, -5.4)),
        "startGameplayTranslationY": curve((0, 3.6), (1, 3.1)),
        "startGameplayTranslationZ": curve((0, -2.6), (1, -2.0)),
        "startGameplayTranslationSpeed": 4,
        "deltaLookAt": [0, 0.9, 0],
        "freezeAnimation": False,
    }
    # Turned a quarter round, so that the final view looks across the ring as the loser is thrown along it.
    return {"name": "Fight Camera Rig", "position": [0, RING_Y, RING_Z], "rotation": [0, 90, 0],
            "components": [{"Rotate": {"rotateSpeed": [0, 24, 0], "local": False, "enabled": False}}],
            "children": [{"name": "Fight Camera", "position": [-6.6, 3.6, -2.6],
                          # Mirrored with the follow camera under it when the settings' switch is on.
                          "components": [{"Camera": {"fieldOfView": 55, "farClip": 400, "depth": 2}}, {"CameraMirror": {}},
                                         {"CameraMoveFightMode": fight_camera}]}]}


def fight_group():
    tuning = {"GlobalPlayerFighterParameters": {
        # A short fight: four hits from a fighter without upgrades, two or three with them all; the player
        # stands twelve to eighteen of the opponent's unblocked hits.
        "minHP": 6, "maxHP": 9, "minHitPower": 0.3, "maxHitPower": 0.5,
        # Up and back from the winner, on the pelvis: the whole body of some 50 kg leaves at about 5 m/s.
        "playerRagdollForce": [0, 140, -240], "bossRagdollForce": [0, 140, -240]}}
    return {"name": "Fight", "components": [tuning], "children": [
        ring(), camera_rig(),
        fighter_entry("Player Fighter", RING_Z - 0.95, 0, True),
        fighter_entry("Opponent Fighter", RING_Z + 0.95, 180, False),
        # Beyond the ring as the camera sees it, so that the pair spar in the picture's background.
        {"name": "Sparring", "children": [sparring_entry("Sparring A", 6.4, RING_Z + 0.6, 0, "Sparring B"),
                                          sparring_entry("Sparring B", 6.4, RING_Z + 2.45, 180, "Sparring A")]},
    ]}


def level_file():
    lines = [
        "# Istrand's fight: a boxing ring on the floor of Talvessa's quarry at dusk. The stuntman's orange suit meets",
        "# a fighter in navy; the fight buttons hit and block, the first life to run out ends the run, and the loser",
        "# falls as his ragdoll. Two sparring partners trade blows on the mat beside the ring. Generated by",
        "# scripts/istrand_content.py.",
        "extends: Levels/Quarry",
        "name: World",
        "overrides:",
        "  SceneLook.skyTop: \"#2A3C7A\"",
        "  SceneLook.skyHorizon: \"#F2A65A\"",
        "  SceneLook.skyBottom: \"#6B4A3A\"",
        "  SceneLook.fogColor: \"#D9926A\"",
        "  SceneLook.ambientLight: \"#7A6A6A\"",
        "  Punch/active: false",
        "  Punch Housing/active: false",
        "  Target/active: false",
        "children:",
    ]
    body = yaml.safe_dump([fight_group()], sort_keys=False, width=120, default_flow_style=None)
    lines += ["  " + line if line else line for line in body.splitlines()]
    return "\n".join(lines) + "\n"


MATERIALS = {"Glove": "#D8262E", "OpponentSuit": "#23304F", "OpponentPants": "#151A2A", "OpponentHelmet": "#C9D2E0",
             "SparSuit": "#3E7D4F", "SparHelmet": "#F2E6C9", "Apron": "#1F3D7A", "Canvas": "#ECE6D8",
             "Centre": "#D8262E", "PostRed": "#D8262E", "PostBlue": "#2556C8", "Rope": "#F4F4F4", "Mat": "#3B6D9A"}


def hud(board):
    """The throws' gameplay board with the fight's life bars and buttons, shown only on the fight level."""
    made = copy.deepcopy(board)

    def rect(anchor_min, anchor_max, position, size):
        return {"RectTransform": {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": position,
                                  "sizeDelta": size}}

    def bar(name, x, colour, origin):
        return {"name": name, "components": [rect([0.5, 1], [0.5, 1], [x, -84], [236, 34]),
                                             {"Image": {"color": "#1B2233D9", "raycastTarget": False}},
                                             {"UiPicture": {"picture": "UI/Pictures/button", "border": [20, 20, 20, 20],
                                                            "pixelWidth": 96}}],
                "children": [
                    {"name": f"{name}Trail", "components": [
                        rect([0, 0], [1, 1], [0, 0], [-10, -10]),
                        {"Image": {"color": "#FFF1C2", "type": "Filled", "fillMethod": "Horizontal",
                                   "fillOrigin": origin, "raycastTarget": False}},
                        {"BarFollow": {"followBar": {"ref": f"HUD/Fight/{name}/{name}Fill", "component": "Image"}}}]},
                    {"name": f"{name}Fill", "components": [
                        rect([0, 0], [1, 1], [0, 0], [-10, -10]),
                        {"Image": {"color": colour, "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": origin,
                                   "raycastTarget": False}}]},
                ]}

    def button(name, action, x, label, colour):
        return {"name": name, "components": [
            rect([0.5, 0], [0.5, 0], [x, 130], [140, 140]),
            {"Image": {"color": colour}},
            {"UiPicture": {"picture": "UI/Pictures/disc", "pixelWidth": 128}},
            {"FighterButton": {"action": action, "fillImage": {"ref": f"HUD/Fight/{name}/Fill", "component": "Image"},
                               "highlights": [{"ref": f"HUD/Fight/{name}/Glow"}],
                               "coolDownColor0": "#FFFFFF55", "coolDownColor05": "#FFFFFF99",
                               "coolDownColor1": "#FFFFFF00"}},
            {"ButtonState": {"useScale": True, "upScale": [1, 1, 1], "downScale": [0.9, 0.9, 1]}}],
            "children": [
                {"name": "Glow", "active": False, "components": [
                    rect([0, 0], [1, 1], [0, 0], [36, 36]),
                    {"Image": {"color": "#FFFFFFAA", "raycastTarget": False}},
                    {"UiPicture": {"picture": "UI/Pictures/glow", "pixelWidth": 128}}]},
                {"name": "Fill", "components": [
                    rect([0, 0], [1, 1], [0, 0], [0, 0]),
                    {"Image": {"color": "#FFFFFF00", "type": "Filled", "fillMethod": "Radial360", "raycastTarget": False}},
                    {"UiPicture": {"picture": "UI/Pictures/disc", "pixelWidth": 128}}]},
                {"name": "Label", "components": [
                    rect([0, 0], [1, 1], [0, 0], [-24, -24]),
                    {"Vantorel.UI.Label": {"fontSize": 30, "defaultFontSize": 30, "fontStyle": "Bold",
                                           "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False,
                                           "resizeTextForBestFit": True, "resizeTextMinSize": 14, "resizeTextMaxSize": 30,
                                           "labelController": {"localizedStringKey": label}}}]},
            ]}

    fight = {"name": "Fight", "active": False, "components": [rect([0, 0], [1, 1], [0, 0], [0, 0])], "children": [
        bar("PlayerLife", -128, "#FF7A3D", 0),
        bar("OpponentLife", 128, "#4D7CFF", 1),
        button("Block", "block", -165, "fight_block", "#2E6BD9E6"),
        button("Special", "specialHit", 0, "fight_special", "#8C3DD9E6"),
        button("Punch", "hit", 165, "fight_punch", "#E0452BE6"),
    ]}
    holder = next(child for child in made["children"] if child["name"] == "HUD")
    holder["children"].append(fight)
    made["components"].append({"ObjectsPerLevel": {"objectsPerLevel": [{
        "activeOnLevel": "Level3",
        "enableObjects": [{"ref": "HUD/Fight"}],
        "disableObjects": [{"ref": "HUD/DistanceBar"}, {"ref": "HUD/SkipButton"}]}]}})
    return ("# Istrand's gameplay board: the throws' distance bar and skip button, and in the fight level the two life\n"
            "# bars and the block, special and punch buttons instead. Generated by scripts/istrand_content.py from the\n"
            "# throws' board.\n" + yaml.safe_dump(made, sort_keys=False, width=120, default_flow_style=None,
                                                   allow_unicode=True))

