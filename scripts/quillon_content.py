#!/usr/bin/env python3
"""Writes Quillon's generated content: the drawing panel of the play menu with its prepared line, the three
levels, each a shared island whose downhill gives way to a showroom tower and a ramp of hinged pieces that the
drawn line tilts, and the bonus level: the same tower over the meadow, with a block target to drive into in each of
its missions, the bonus level's menu and its result page.

Run from the repository root: scripts/quillon_content.py
"""

import math
import pathlib
import sys

import yaml

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from cars2d_tracks import live_ops_result_page  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
COMMON = ROOT / "content" / "common"
OUT = ROOT / "content" / "variants" / "Quillon"

PIECE_LENGTH = 4.0  # Metres of ramp per drawn part.
PIECE_COUNT = 30  # One piece for every part the panel hands the ramp, drawn or not: with fewer, the ramp stops
# short of the list and leaves the take-off where it was.
MOST_PARTS = 20  # The most parts a player can own.
PART_LENGTH = 55  # Canvas units of a finished part on the panel.
LINE_START = (-185, 62)  # Where the pen rests on the panel, from its centre.

# The prepared line: (degrees below the horizontal, parts); negative climbs. Four steep parts down, two easing off,
# one that climbs into the take-off.
PREPARED = [(30, 4), (10, 2), (-15, 1)]

LEVELS = [
    # (slot, shared level, template name, comment, sky and fog, ramp and tower colours)
    {
        "slot": 1, "base": "Levels/Level1", "target": 45, "name": "Showroom",
        "comment": "Quillon's first level: the showroom tower over the meadow island at noon.",
        "look": {"skyTop": "#2F7FE0", "skyHorizon": "#FBE7C6", "skyBottom": "#9CCB8E", "fogColor": "#F6E5CC",
                 "ambientLight": "#6E7480"},
        "deck": "QuillonDeck", "rail": "QuillonRail", "tower": "QuillonTower",
    },
    {
        "slot": 2, "base": "Levels/Level2", "target": 55, "name": "Riverside",
        "comment": "Quillon's second level: the tower over the river islands in the late afternoon.",
        "look": {"skyTop": "#5A62C8", "skyHorizon": "#FFC78A", "skyBottom": "#7FB08A", "fogColor": "#F4C9A0",
                 "ambientLight": "#7A6A70"},
        "deck": "QuillonDeckTeal", "rail": "QuillonRail", "tower": "QuillonTowerDark",
    },
    {
        "slot": 3, "base": "Levels/Level3", "target": 65, "name": "Nightfall",
        "comment": "Quillon's third level: the tallest tower, over the long island at dusk.",
        "look": {"skyTop": "#1D2B6B", "skyHorizon": "#E77B7B", "skyBottom": "#3E5A6E", "fogColor": "#B77A8C",
                 "ambientLight": "#6A6C8C"},
        "deck": "QuillonDeckViolet", "rail": "QuillonRail", "tower": "QuillonTowerDark",
    },
]

# The bonus level: the meadow island at sunset, a tower of its own colours, and two scene variants of three
# missions each. A mission is a wall of blocks on the landing strip to drive into: (distance along the island in
# metres, height of its foot above the ground, columns, rows). Each mission stands farther out than the one before,
# and is driven with more upgrades; a car off the prepared line with none takes off at about 113 m and comes to rest
# some fifty metres on. The farther walls stand taller, since a fast car skims the strip a few metres up.
BONUS = {
    "base": "Levels/Level1", "name": "BonusTower",
    "comment": "Quillon's bonus level: the showroom tower over the meadow island at sunset, a block wall to hit.",
    "look": {"skyTop": "#3A3F9E", "skyHorizon": "#FFB37A", "skyBottom": "#8FBF7A", "fogColor": "#F7C29A",
             "ambientLight": "#7A6C7A"},
    "deck": "QuillonDeckGold", "rail": "QuillonRail", "tower": "QuillonTowerDark",
    "variants": [
        [(140, 0, 5, 5), (156, 0, 4, 6), (172, 0, 5, 7)],
        [(142, 0, 5, 5), (158, 0, 5, 6), (174, 0, 4, 7)],
    ],
    # Engine and boost levels the missions are driven with, and their reward before multipliers.
    "missions": [(0, 0, 150), (1, 1, 250), (2, 2, 400)],
}
BLOCK = 1.6  # Metres of a block's side in a target wall.

MATERIALS = {
    "QuillonDeck": "#FF5A36",
    "QuillonDeckGold": "#FFB020",
    "QuillonBlockWhite": "#F4F1E8",
    "QuillonBlockGold": "#FFC83D",
    "QuillonBlockRed": "#E8443A",
    "QuillonDeckTeal": "#1FB8A6",
    "QuillonDeckViolet": "#9A5CFF",
    "QuillonRail": "#FFFFFF",
    "QuillonTower": "#3B4A6B",
    "QuillonTowerDark": "#2A2F45",
}


def prepared_parts():
    """The prepared line's parts on the panel, as "x;y;length;rotation" with the editor's rotation rule."""
    x, y = LINE_START
    parts = []
    for down, count in PREPARED:
        direction = (math.cos(math.radians(down)), -math.sin(math.radians(down)))
        # A part turned by r carries its up direction (0, 1) to (-sin r, cos r).
        rotation = math.degrees(math.atan2(-direction[0], direction[1])) % 360
        for _ in range(count):
            parts.append((round(x, 2), round(y, 2), PART_LENGTH, round(rotation, 3)))
            x += direction[0] * PART_LENGTH
            y += direction[1] * PART_LENGTH
    return parts


def prepared_drop():
    """Forward run and drop of the ramp the prepared line makes, in metres."""
    run = drop = 0.0
    for down, count in PREPARED:
        run += count * PIECE_LENGTH * math.cos(math.radians(down))
        drop += count * PIECE_LENGTH * math.sin(math.radians(down))
    return run, drop


def flow(value):
    return yaml.safe_dump(value, default_flow_style=True, sort_keys=False, width=100000).strip()


def ramp_piece(index, level):
    """One hinged piece: its deck and rails run from its own origin along +z, the next piece hangs at its end."""
    # The deck's profile is convex: a swept face looks away from the profile's middle.
    deck = {"shape": {"sweep": {"profile": [[4.2, -0.5], [4.2, 0.0], [-4.2, 0.0], [-4.2, -0.5]],
                                "path": [[0, 0, -0.05], [0, 0, PIECE_LENGTH + 0.05]]}},
            "material": f"Levels/Materials/{level['deck']}"}
    piece = {
        "name": f"Piece {index}",
        "position": [0, 0, 0 if index == 0 else PIECE_LENGTH],
        "components": [],
    }
    if index == 0:
        piece["components"].append({"DrawedRampController": {"angleDiff": 90, "partsCount": PIECE_COUNT}})
        piece["components"].append({"MeshRenderer": deck})
    else:
        piece["components"].append({"MeshRenderer": deck})
    piece["components"] += [
        {"BoxCollider": {"size": [8, 0.5, PIECE_LENGTH], "center": [0, -0.25, PIECE_LENGTH / 2]}},
        {"BoxCollider": {"size": [0.4, 1.0, PIECE_LENGTH], "center": [-4.2, 0, PIECE_LENGTH / 2]}},
        {"BoxCollider": {"size": [0.4, 1.0, PIECE_LENGTH], "center": [4.2, 0, PIECE_LENGTH / 2]}},
    ]
    # A white stripe down the middle gives the tilt of each piece a line to read by.
    rails = [{"name": f"Rail {side}", "position": [x, 0.3, PIECE_LENGTH / 2],
              "components": [{"MeshRenderer": {"shape": {"box": [0.3, 0.6, PIECE_LENGTH]},
                                               "material": f"Levels/Materials/{level['rail']}"}}]}
             for side, x in (("L", -4.2), ("R", 4.2))] if index > 0 else []
    piece["children"] = rails + ([] if index == 0 else [{"name": "Stripe", "position": [0, 0.02, PIECE_LENGTH / 2],
                          "components": [{"MeshRenderer": {"shape": {"box": [0.5, 0.02, PIECE_LENGTH - 0.6]},
                                                           "material": f"Levels/Materials/{level['rail']}",
                                                           "castShadows": False}}]}])
    return piece


def chain(level):
    """The ramp's pieces, each the first child of the one before."""
    root = None
    for index in reversed(range(PIECE_COUNT)):
        piece = ramp_piece(index, level)
        if root is not None:
            piece["children"].insert(0, root)
        root = piece
    return root


def level_file(level, extra_overrides=(), extra_children=()):
    base = yaml.safe_load((COMMON / (level["base"] + ".yaml")).read_text())
    children = {child.get("name"): child for child in base["children"] if "name" in child}
    jump = children["Jump Trigger"]["position"]
    run, drop = prepared_drop()
    end_height = jump[1] - 1.5
    ramp_z = jump[2] - run - 3
    top = end_height + drop
    pad_length = 12
    lines = [
        f"# {level['comment']} Generated by scripts/quillon_content.py.",
        "# The shared downhill is gone: the car waits on the tower's pad and rolls down the ramp the player drew,",
        "# whose pieces tilt to the drawn parts; the take-off, the landing field and the target are the island's own.",
        f"extends: {level['base']}",
        "name: World",
        "overrides:",
    ]
    for key, value in level["look"].items():
        lines.append(f"  SceneLook.{key}: \"{value}\"")
    for group in ("Track", "Rails", "Pillars"):
        lines.append(f"  {group}/active: false")
    lines.append("  Ramp Edge/active: false")
    lines.append(f"  Start/position: {flow([0, round(top + 1.1, 2), round(ramp_z - pad_length / 2, 2)])}")
    lines.append(f"  Downhill Trigger/position: {flow([0, round(top + 2, 2), round(ramp_z + 1, 2)])}")
    # The take-off follows the drawn ramp's far end along the island but keeps its height: it stands from the ground
    # to above the highest end a line of the most parts can reach, so that the car takes off wherever the line ends.
    trigger_top = top + MOST_PARTS * PIECE_LENGTH
    lines.append(f"  Jump Trigger/position: {flow([0, round((trigger_top - 1) / 2, 2), jump[2]])}")
    lines.append(f"  Jump Trigger/BoxCollider.size: {flow([8, round(trigger_top + 1, 2), 1.5])}")
    if "target" in level:
        # The car comes to rest some fifty metres past the take-off once it has landed and braked: the target stands
        # within that reach, farther out on each level, with the slow-motion approach before it and the island's
        # props cleared from the way.
        for name in ("Target", "Target Approach"):
            at = children[name]["position"]
            offset = at[2] - children["Target"]["position"][2]
            lines.append(f"  {name}/position: {flow([at[0], at[1], round(jump[2] + level['target'] + offset, 2)])}")
        lines.append("  Props/active: false")
    lines += [f"  {line}" for line in extra_overrides]
    pad = {
        "name": "Showroom",
        "position": [0, round(top, 2), round(ramp_z, 2)],
        "children": [
            {"name": "Pad", "position": [0, -0.5, -pad_length / 2],
             "components": [{"MeshRenderer": {"shape": {"box": [9, 1, pad_length]},
                                              "material": f"Levels/Materials/{level['tower']}"}},
                            {"BoxCollider": {"size": [9, 1, pad_length]}}]},
            {"name": "Pad Lip", "position": [0, 0.01, -pad_length / 2],
             "components": [{"MeshRenderer": {"shape": {"box": [8, 0.02, pad_length - 1]},
                                              "material": f"Levels/Materials/{level['deck']}",
                                              "castShadows": False}}]},
            {"name": "Tower", "position": [0, -round(top, 2) / 2 - 0.5, -pad_length / 2],
             "components": [{"MeshRenderer": {"shape": {"box": [6, round(top, 2), 6]},
                                              "material": f"Levels/Materials/{level['tower']}"}},
                            {"BoxCollider": {"size": [6, round(top, 2), 6]}}]},
            {"name": "Back Wall", "position": [0, 1.5, -pad_length + 0.3],
             "components": [{"MeshRenderer": {"shape": {"box": [9, 3, 0.6]},
                                              "material": f"Levels/Materials/{level['tower']}"}},
                            {"BoxCollider": {"size": [9, 3, 0.6]}}]},
            chain(level),
        ],
    }
    lines.append("children:")
    body = yaml.safe_dump([pad, *extra_children], sort_keys=False, width=120, default_flow_style=None)
    lines += ["  " + line if line else line for line in body.splitlines()]
    return "\n".join(lines) + "\n"


def box_mesh(size):
    """The vertices and triangles of a box of `size` metres about its centre, for a convex mesh collider."""
    hx, hy, hz = (v / 2 for v in size)
    vertices = [[x, y, z] for x in (-hx, hx) for y in (-hy, hy) for z in (-hz, hz)]
    faces = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    triangles = []
    for a, b, c, d in faces:
        triangles += [a, b, c, a, c, d]
    return vertices, triangles


def block_wall(path, name, z, foot, columns, rows):
    """A mission's target: a wall of blocks across the island, a bull's-eye in red at its middle. The blocks are
    still until the car strikes the wall; then they fly apart."""
    width, height = columns * BLOCK, rows * BLOCK
    vertices, triangles = box_mesh([BLOCK * 0.98, BLOCK * 0.98, BLOCK * 0.98])
    pieces = []
    for row in range(rows):
        for column in range(columns):
            middle = abs(column - (columns - 1) / 2) <= 0.5 and abs(row - (rows - 1) / 2) <= 0.5
            colour = "QuillonBlockRed" if middle else ("QuillonBlockWhite", "QuillonBlockGold")[(row + column) % 2]
            pieces.append({
                "name": f"Block {row}-{column}",
                "position": [round(-width / 2 + BLOCK * (column + 0.5), 3), round(BLOCK * (row + 0.5), 3), 0],
                "components": [
                    {"MeshRenderer": {"shape": {"box": [BLOCK * 0.98] * 3}, "material": f"Levels/Materials/{colour}"}},
                    {"MeshCollider": {"convex": True, "trigger": True, "vertices": vertices, "triangles": triangles}},
                    {"Body": {"mass": 12, "kinematic": True}},
                ],
            })
    return {
        "name": name,
        "position": [0, foot, z],
        "children": [
            # Time slows while the car closes in, the camera close behind it.
            {"name": "Approach", "position": [0, 8, -14],
             "components": [{"BoxCollider": {"size": [40, 22, 20], "trigger": True}}, {"LiveOpsSlowMotionTrigger": {}}]},
            {"name": "Target", "position": [0, 0, 0],
             "components": [
                 {"BoxCollider": {"size": [width + 1, height + 1, BLOCK + 1], "center": [0, height / 2, 0], "trigger": True}},
                 {"LiveOpsTarget": {"shatterParent": {"ref": f"{path}/{name}/Target/Pieces"}}}],
             "children": [{"name": "Pieces", "children": pieces}]},
        ],
    }


def bonus_level_file():
    missions = []
    for v, variant in enumerate(BONUS["variants"]):
        variant_name = f"Variant {'AB'[v]}"
        missions.append({"name": variant_name, "children": [
            block_wall(f"Bonus Targets/Variants/{variant_name}", f"Mission {m + 1}", z, foot, columns, rows)
            for m, (z, foot, columns, rows) in enumerate(variant)]})
    targets = {
        "name": "Bonus Targets",
        "components": [{"LiveOpsSceneManager": {"variantParent": {"ref": "Bonus Targets/Variants"}}}],
        "children": [{"name": "Variants", "children": missions}],
    }
    # The island's props and the level's own target make way for the mission's wall.
    text = level_file(BONUS, ("Target/active: false", "Target Approach/active: false", "Props/active: false"),
                      (targets,))
    return text.replace("Generated by scripts/quillon_content.py.\n# The shared downhill is gone",
                        "Generated by scripts/quillon_content.py.\n# The shared downhill and target are gone")


def bonus_menu_file():
    missions = ", ".join(f"{{engineUpgrade: {e}, boostUpgrade: {b}, rewardValue: {r}}}" for e, b, r in BONUS["missions"])
    return (ROOT / "scripts" / "quillon_bonus_menu.yaml.in").read_text().replace("@MISSIONS@", missions)


def tablet_file():
    parts = prepared_parts()
    prepared = []
    for index, (x, y, length, rotation) in enumerate(parts):
        prepared.append(
            f"          - {{name: Prepared {index + 1}, rotation: [0, 0, {rotation}], components: [RectTransform: {{anchorMin: [0.5, 0.5], "
            f"anchorMax: [0.5, 0.5], pivot: [0.5, 0], anchoredPosition: [{x}, {y}], sizeDelta: [12, {length}]}}, "
            f"LinePart: {{}}]}}")
    template = (ROOT / "scripts" / "quillon_tablet.yaml.in").read_text()
    return template.replace("@PREPARED@", "\n".join(prepared)).replace(
        "@HAND@", f"[{LINE_START[0]}, {LINE_START[1]}]")


def play_menu_file():
    """The shared play menu whose pre-run board has no tap to play: a run starts from the panel's GO alone, once a
    part is drawn, and a tap beside the panel must not start one with the line unconfirmed."""
    text = (COMMON / "UI" / "Boards" / "PlayMenu.yaml").read_text()
    board = "      - PreGameplayBoard: {tapToPlayAnim: {ref: PreRun/TapToPlay}, showOnStartPreGameplay: {ref: PreRun/TapToPlay}}\n"
    assert board in text, "the shared pre-run board moved"
    text = text.replace(board, "      - PreGameplayBoard: {}\n", 1)
    start = text.index("    children:\n      - name: TapToPlay\n")
    meter = "  # The launch meter of the games that have one, visible through the pre-run tap-to-play.\n"
    end = text.index(meter)
    text = text[:start] + "  # The drawing panel, in the launch meter's place.\n" + text[end + len(meter):]
    shortcuts = "  # Above the pre-run tap-to-play, which covers the rest of the menu.\n"
    assert shortcuts in text
    text = text.replace(shortcuts, "", 1)
    # The panel's GO is the one way into a run: the shared play button would start one with the line unconfirmed
    # (or with none), and its place below the upgrades goes to the wheel, the double-coins offer and the box.
    text = text.replace("controllsAnims: [{ref: Upgrades}, {ref: Play}, {ref: InteractiveIcons}]",
                        "controllsAnims: [{ref: Upgrades}, {ref: InteractiveIcons}]", 1)
    assert "{ref: Play}" not in text, "the shared menu's controls changed"
    start = text.index("  - name: Play\n")
    end = text.index("  # Promoted games' icons beside the play button")
    text = text[:start] + text[end:]
    # The upgrades a little lower, so that their row starts below the panel's bottom edge.
    upgrades = "  - name: Upgrades\n    components:\n      - RectTransform: {anchorMin: [0.5, 0], anchorMax: [0.5, 0], anchoredPosition: [0, 350]"
    assert upgrades in text, "the shared upgrades moved"
    text = text.replace(upgrades, upgrades.replace("[0, 350]", f"[0, {UPGRADES_Y}]"), 1)
    body = text.split("\n", 1)[1]  # The shared menu's first comment line makes way for ours.
    return ("# Quillon's play menu: the shared one, with the drawing panel in the launch meter's place and a pre-run board\n"
            "# that offers nothing of its own and no play button, since the panel's GO starts the run. Generated by\n"
            "# scripts/quillon_content.py from the shared play menu.\n" + body)


# Where the menu's wheel, double-coins offer and mystery box sit: in a row along the bottom, between the banner and
# the upgrades, the play button's place, so that none of them covers the drawing panel on any screen height.
# (anchor, anchored position) in canvas units of the 540-wide canvas.
MENU_ROW_Y = 176
UPGRADES_Y = 338  # The upgrade row's centre above the bottom edge: 105 units to its top, under the panel's 448.
MENU_ROW = {
    "UI/Store/MenuButtons": {"Wheel": ([0, 0], [58, MENU_ROW_Y]), "Box": ([1, 0], [-58, MENU_ROW_Y])},
    "UI/Bindings/DoubleEarnings": {"Offer": ([0.5, 0], [0, MENU_ROW_Y])},
}


def main_canvas_file():
    """The shared canvas with the menu's wheel, double-coins offer and mystery box moved into the row of MENU_ROW."""
    text = (COMMON / "UI" / "MainCanvas.yaml").read_text()
    for template, items in MENU_ROW.items():
        line = f"  - template: {template}\n"
        assert text.count(line) == 1, template
        overrides = "".join(f"      {name}/RectTransform.anchorMin: {anchor}\n      {name}/RectTransform.anchorMax: {anchor}\n"
                            f"      {name}/RectTransform.anchoredPosition: {position}\n"
                            for name, (anchor, position) in items.items())
        text = text.replace(line, line + "    overrides:\n" + overrides, 1)
    body = text.split("\n", 1)[1]
    return ("# Quillon's canvas: the shared one, with the menu's wheel, double-coins offer and mystery box in a row below\n"
            "# the upgrades, clear of the drawing panel. Generated by scripts/quillon_content.py.\n" + body)


def material_file(name, colour):
    return (f"# A colour of Quillon's towers and ramps. Generated by scripts/quillon_content.py.\n"
            f"Material: {{colors: {{_Color: \"{colour}\"}}}}\n")


def main():
    (OUT / "UI" / "Screens").mkdir(parents=True, exist_ok=True)
    (OUT / "UI" / "Screens" / "LaunchMeter.yaml").write_text(tablet_file())
    (OUT / "Levels" / "Materials").mkdir(parents=True, exist_ok=True)
    (OUT / "scenes").mkdir(parents=True, exist_ok=True)
    for name, colour in MATERIALS.items():
        (OUT / "Levels" / "Materials" / f"{name}.yaml").write_text(material_file(name, colour))
    (OUT / "UI" / "Boards").mkdir(parents=True, exist_ok=True)
    (OUT / "UI" / "Boards" / "LiveOpsPlayMenu.yaml").write_text(bonus_menu_file())
    (OUT / "UI" / "Boards" / "PlayMenu.yaml").write_text(play_menu_file())
    (OUT / "UI" / "MainCanvas.yaml").write_text(main_canvas_file())
    (OUT / "UI" / "Boards" / "LiveOpsResultPage.yaml").write_text(
        live_ops_result_page("scripts/quillon_content.py", "a drawn-ramp mission"))
    (OUT / "Levels" / f"{BONUS['name']}.yaml").write_text(bonus_level_file())
    (OUT / "scenes" / "BonusLevel.yaml").write_text(
        "# Quillon's bonus level, loaded into the scene \"Main\" in place of the chosen level.\n"
        f"objects:\n  - template: Levels/{BONUS['name']}\n")
    for level in LEVELS:
        (OUT / "Levels" / f"{level['name']}.yaml").write_text(level_file(level))
        (OUT / "scenes" / f"Level{level['slot']}.yaml").write_text(
            f"# Quillon's level {level['slot']}, loaded into the scene \"Main\" when it is chosen.\n"
            f"objects:\n  - template: Levels/{level['name']}\n")


if __name__ == "__main__":
    main()
