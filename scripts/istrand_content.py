#!/usr/bin/env python3
"""Writes Istrand's generated content: its play menu, whose pre-run board offers the weapons, the weapons' clips,
its two levels, Talvessa's quarry and rooftops in Istrand's colours with the weapons behind the stuntman in
place of the punch glove, its third, the fight in a ring on the quarry floor (scripts/istrand_fight.py), and its
fourth, a ball kicked off the pillar (scripts/istrand_ball.py), with the scene "Main" that lists the four.

Run from the repository root: scripts/istrand_content.py
"""

import copy
import pathlib

import yaml

import istrand_ball
import istrand_fight

ROOT = pathlib.Path(__file__).resolve().parent.parent
COMMON = ROOT / "content" / "common"
OUT = ROOT / "content" / "variants" / "Istrand"

# (name, label key, colour of the board button, barrel colour material, what it is)
WEAPONS = [
    ("Cannon", "weapon_cannon", "#FF7A3D", "IstrandCannon"),
    ("Blaster", "weapon_blaster", "#3DB8FF", "IstrandBlaster"),
]

LEVELS = [
    {"slot": 1, "base": "Levels/Quarry", "name": "Range",
     "comment": "Istrand's first level: the quarry at a cold green dawn, the weapons on the pillar behind the stuntman.",
     "look": {"skyTop": "#2E8C7A", "skyHorizon": "#E9F4D0", "skyBottom": "#8DB07A", "fogColor": "#DDEBC8",
              "ambientLight": "#5E7468"},
     # A shot carries less far than the glove's punch: the target and its podium stand ten metres nearer.
     "moves": {"Target": [0, -12.4, 60], "Cutscene/Camera": [6.9, -19.6, 46.6], "Cutscene/Podium": [9, -22, 52]}},
    {"slot": 2, "base": "Levels/Rooftops", "name": "Skyline",
     "comment": "Istrand's second level: the rooftops under a violet night, shot off the crane's jib.",
     "look": {"skyTop": "#1A1240", "skyHorizon": "#C25BD6", "skyBottom": "#3A2A5E", "fogColor": "#8C5AA8",
              "ambientLight": "#6A5C8C"}},
]

MATERIALS = {"IstrandCannon": "#2E3440", "IstrandBlaster": "#E8F1FF", "IstrandTrim": "#FFC83D"}


def clip(path, curves, length):
    return yaml.safe_dump({"AnimationClip": {"length": length, "curves": curves}}, sort_keys=False,
                          default_flow_style=None, width=110)


def key(time, value):
    return {"time": time, "value": value}


def clips():
    """Rest, come up, go down, fire: the weapon's model rises from its housing and kicks back when it fires."""
    rise = [key(0, -1.6), key(0.35, 0.1), key(0.45, 0)]
    return {
        "Rest": [{"path": "Model", "property": "localPosition.y", "curve": {"keys": [key(0, -1.6), key(0.1, -1.6)]}}],
        "Show": [{"path": "Model", "property": "localPosition.y", "curve": {"keys": rise}}],
        "Hide": [{"path": "Model", "property": "localPosition.y", "curve": {"keys": [key(0, 0), key(0.4, -1.6)]}}],
        "Shoot": [{"path": "Model", "property": "localPosition.z",
                   "curve": {"keys": [key(0, 0), key(0.06, -0.6), key(0.4, 0)]}},
                  {"path": "Model", "property": "localPosition.y",
                   "curve": {"keys": [key(0, 0), key(0.4, 0)]}}],
    }


def weapon(index, name, material):
    barrel = {"Cannon": {"cylinder": [0.9, 2.4]}, "Blaster": {"cylinder": [0.55, 2.0]}}[name]
    body = {"Cannon": {"box": [1.3, 0.9, 1.4]}, "Blaster": {"box": [0.9, 0.7, 1.6]}}[name]
    return {
        "name": name,
        # Behind the stuntman's right shoulder, aimed at his back.
        "position": [1.3, 0.9, -2.4],
        "rotation": [0, -28, 0],
        "components": [
            {"AnimationPlayer": {"playAutomatically": False,
                                 "clips": [f"Weapons/Clips/{c}" for c in ("Rest", "Show", "Hide", "Shoot")]}},
            {"AudioSource": {}},
            {"WeaponAnimationController": {
                "myIndex": index, "hitDelay": 0.25, "startGameplayAdditionalDelay": 0.35, "awakeAnimLastFrame": 0,
                "showAnimInfo": {"animSequence": [1]},
                "hideAnimInfo": {"animSequence": [2]},
                "shootAnimInfo": {"animSequence": [3],
                                  "particle": {"ref": f"Weapons/{name}/Model/Muzzle", "component": "ParticleSystem"}}}},
        ],
        "children": [{
            "name": "Model",
            "position": [0, -1.6, 0],
            "children": [
                {"name": "Body", "components": [{"MeshRenderer": {"shape": body,
                                                                  "material": f"Levels/Materials/{material}"}}]},
                {"name": "Barrel", "position": [0, 0.25, 0.9], "rotation": [90, 0, 0],
                 "components": [{"MeshRenderer": {"shape": barrel, "material": f"Levels/Materials/{material}"}}]},
                {"name": "Band", "position": [0, 0.25, 1.7], "rotation": [90, 0, 0],
                 "components": [{"MeshRenderer": {"shape": {"cylinder": [barrel["cylinder"][0] + 0.12, 0.2]},
                                                  "material": "Levels/Materials/IstrandTrim"}}]},
                {"name": "Muzzle", "position": [0, 0.25, 2.2],
                 "components": [{"ParticleSystem": {"playOnAwake": False, "looping": False, "duration": 0.25,
                                                    "rateOverTime": 160, "startLifetime": 0.45, "startSpeed": 6,
                                                    "startSize": 0.5, "startColor": "#FFD23D", "angle": 25,
                                                    "simulationSpace": "World"}}]},
            ],
        }],
    }


def level_file(level):
    lines = [
        f"# {level['comment']} Generated by scripts/istrand_content.py.",
        "# The weapon chosen on the pre-run board comes up behind him and fires as the run starts; its shot throws him.",
        f"extends: {level['base']}",
        "name: World",
        "overrides:",
    ]
    for name, value in level["look"].items():
        lines.append(f"  SceneLook.{name}: \"{value}\"")
    lines += ["  Punch/active: false", "  Punch Housing/active: false"]
    for path, position in level.get("moves", {}).items():
        lines.append(f"  {path}/position: {position}")
    lines.append("children:")
    weapons = {"name": "Weapons", "children": [weapon(i, w[0], w[3]) for i, w in enumerate(WEAPONS)]}
    body = yaml.safe_dump([weapons], sort_keys=False, width=120, default_flow_style=None)
    lines += ["  " + line if line else line for line in body.splitlines()]
    return "\n".join(lines) + "\n"


def menu_level_switch():
    """What the menu shows by level: the weapon levels the launch meter, the weapons and their tagline; the fight
    none of it; the ball level the meter and the buttons, named for the balls."""
    def refs(*paths):
        return [{"ref": path} for path in paths]

    buttons = [f"PreRun/{w[0]}" for w in WEAPONS]
    weapon_labels = [f"{b}/Label" for b in buttons]
    ball_labels = [f"{b}/BallLabel" for b in buttons]
    weapons = {"enableObjs": refs("LaunchMeter", "Title/Ribbon", "Title/Tagline", *buttons, *weapon_labels),
               "disableObjs": refs(*ball_labels)}
    fight = {"enableObjs": [], "disableObjs": refs("LaunchMeter", "Title/Ribbon", "Title/Tagline", *buttons)}
    ball = {"enableObjs": refs("LaunchMeter", *buttons, *ball_labels),
            "disableObjs": refs("Title/Ribbon", "Title/Tagline", *weapon_labels)}
    return {"LevelObjectsController": {"levelObjects": [weapons, copy.deepcopy(weapons), fight, ball]}}


def play_menu():
    """The shared play menu with the weapons on its pre-run board, which runs by itself; a tap shoots."""
    menu = yaml.safe_load((COMMON / "UI" / "Boards" / "PlayMenu.yaml").read_text())
    children = {child.get("name"): child for child in menu["children"] if "name" in child}
    # The shot starts the run and puts the weapon buttons away.
    board = {"ref": "PreRun", "component": "PreGameplayBoard"}
    shoot = {"onClick": {"calls": [{"target": board, "method": "StartPreGameplayIstrandKerbol"},
                                   {"target": board, "method": "HideButtons"}]}}
    # The tap-to-shoot over the whole menu is the way into a run: the play button would only lie under it.
    menu["children"].remove(children["Play"])
    for component in menu["components"]:
        if "BoardAnim" in component:
            component["BoardAnim"]["controllsAnims"] = [ref for ref in component["BoardAnim"]["controllsAnims"]
                                                        if ref.get("ref") != "Play"]
    pre_run = children["PreRun"]
    for child in pre_run["children"]:
        if child["name"] == "TapToPlay":
            for component in child["components"]:
                if "Button" in component:
                    component["Button"] = shoot
    buttons = []
    for index, (name, label, colour, _) in enumerate(WEAPONS):
        # Side by side between the store's wheel and mystery-box buttons, which share their row.
        x = -72 + 144 * index
        buttons.append({
            "name": name,
            "components": [
                {"RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [x, 545],
                                   "sizeDelta": [136, 96]}},
                {"Image": {"color": colour}},
                {"UiPicture": {"picture": "UI/Pictures/button", "border": [34, 34, 34, 34], "pixelWidth": 128}},
                {"Button": {"onClick": {"calls": [{"target": {"ref": "PreRun", "component": "PreGameplayBoard"},
                                                   "method": "PreButtonAction", "argument": str(index)}]}}},
                {"ButtonState": {"useScale": True, "upScale": [1, 1, 1], "downScale": [0.92, 0.92, 1]}},
                {"GuiRectAnim": {"myDirection": "down", "speed": 1.6, "disableObjectOnHide": True,
                                 "hideImmediatelyOnCreate": True}},
            ],
            "children": [{
                "name": "Label",
                "components": [
                    {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}},
                    {"Vantorel.UI.Label": {"fontSize": 38, "defaultFontSize": 38, "fontStyle": "Bold",
                                           "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False,
                                           "resizeTextForBestFit": True, "resizeTextMinSize": 18, "resizeTextMaxSize": 38,
                                           "labelController": {"localizedStringKey": label}}}],
            }],
        })
    for button, (_, _, _, _) in zip(buttons, WEAPONS):
        label = button["children"][0]
        ball_label = istrand_ball.button_label(label)
        ball_label["components"][1]["Vantorel.UI.Label"]["labelController"]["localizedStringKey"] = \
            istrand_ball.BALLS[buttons.index(button)][1]
        button["children"].append(ball_label)
    pre_run["children"] = pre_run.get("children", []) + buttons
    # The upgrades stay above the tap-to-shoot that covers the rest of the menu, so that they can still be bought.
    upgrades = children["Upgrades"]
    menu["children"].remove(upgrades)
    menu["children"].insert(menu["children"].index(pre_run) + 1, upgrades)
    for component in pre_run["components"]:
        if "PreGameplayBoard" in component:
            board = component["PreGameplayBoard"]
            # The board runs by itself: the needle swings, the first weapon comes up, and a tap shoots.
            board["bypassPreGameplayBoard"] = True
            board["powerIndicator"] = {"ref": "LaunchMeter", "component": "PowerIndicator"}
            board["tapToShootGuiAnim"] = {"ref": "PreRun/TapToPlay", "component": "GuiRectAnim"}
            board["useWeaponAnimationControllers"] = True
            board["startLevelOnButtonDown"] = False
            board["preGameplayButtonsGuiAnims"] = [{"ref": f"PreRun/{w[0]}", "component": "GuiRectAnim"}
                                                   for w in WEAPONS]
            board.pop("showOnStartPreGameplay", None)
    menu["components"].append(menu_level_switch())
    header = ("# Istrand's play menu: the shared one, whose pre-run board runs by itself: the launch needle swings, the\n"
              "# weapons are offered and the first comes up behind the stuntman, and a tap shoots. Generated by\n"
              "# scripts/istrand_content.py from the shared play menu.\n")
    return header + yaml.safe_dump(menu, sort_keys=False, width=120, default_flow_style=None, allow_unicode=True)


def main():
    for folder in ("Levels/Materials", "scenes", "Weapons/Clips", "UI/Boards"):
        (OUT / folder).mkdir(parents=True, exist_ok=True)
    for name, colour in MATERIALS.items():
        (OUT / "Levels" / "Materials" / f"{name}.yaml").write_text(
            "# A colour of Istrand's weapons. Generated by scripts/istrand_content.py.\n"
            f"Material: {{colors: {{_Color: \"{colour}\"}}}}\n")
    for name, curves in clips().items():
        length = max(k["time"] for c in curves for k in c["curve"]["keys"])
        (OUT / "Weapons" / "Clips" / f"{name}.yaml").write_text(
            f"# The weapons' clip '{name}'. Generated by scripts/istrand_content.py.\n" + clip(name, curves, length))
    for level in LEVELS:
        (OUT / "Levels" / f"{level['name']}.yaml").write_text(level_file(level))
        (OUT / "scenes" / f"Level{level['slot']}.yaml").write_text(
            f"# Istrand's level {level['slot']}, loaded into the scene \"Main\" when it is chosen.\n"
            f"objects:\n  - template: Levels/{level['name']}\n")
    (OUT / "UI" / "Boards" / "PlayMenu.yaml").write_text(play_menu())
    write_fight()
    write_ball()


def write_ball():
    """The ball level, its colours, and the scene "Main" with its fourth level."""
    (OUT / "Ball" / "Materials").mkdir(parents=True, exist_ok=True)
    for name, colour in istrand_ball.MATERIALS.items():
        (OUT / "Ball" / "Materials" / f"{name}.yaml").write_text(
            "# A colour of Istrand's balls. Generated by scripts/istrand_content.py.\n"
            f"Material: {{colors: {{_Color: \"{colour}\"}}}}\n")
    (OUT / "Levels" / "Kickoff.yaml").write_text(istrand_ball.level_file())
    (OUT / "scenes" / "Level4.yaml").write_text(
        "# Istrand's level 4, the ball, loaded into the scene \"Main\" when it is chosen.\n"
        "objects:\n  - template: Levels/Kickoff\n")
    (OUT / "scenes" / "Main.yaml").write_text(
        istrand_ball.main_scene((ROOT / "content" / "common" / "scenes" / "Main.yaml").read_text()))


def write_fight():
    """The fight level: its ring, fighters, clips and colours, and the gameplay board with the fight's buttons."""
    for folder in ("Fight/Clips", "Fight/Materials"):
        (OUT / folder).mkdir(parents=True, exist_ok=True)
    for name in istrand_fight.CLIPS:
        (OUT / "Fight" / "Clips" / f"{name}.yaml").write_text(istrand_fight.clip_file(name))
    for name, colour in istrand_fight.MATERIALS.items():
        (OUT / "Fight" / "Materials" / f"{name}.yaml").write_text(
            "# A colour of Istrand's ring and fighters. Generated by scripts/istrand_content.py.\n"
            f"Material: {{colors: {{_Color: \"{colour}\"}}}}\n")
    (OUT / "Fight" / "Fighter.yaml").write_text(istrand_fight.fighter_template())
    (OUT / "Levels" / "Arena.yaml").write_text(istrand_fight.level_file())
    (OUT / "scenes" / "Level3.yaml").write_text(
        "# Istrand's level 3, the fight, loaded into the scene \"Main\" when it is chosen.\n"
        "objects:\n  - template: Levels/Arena\n")
    board = yaml.safe_load((ROOT / "content" / "throws" / "UI" / "Boards" / "GamePlay.yaml").read_text())
    (OUT / "UI" / "Boards" / "GamePlay.yaml").write_text(istrand_fight.hud(board))


if __name__ == "__main__":
    main()
