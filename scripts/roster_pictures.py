#!/usr/bin/env python3
"""Draws the store card pictures of the vehicles of the games whose garage is not the shared cars, and the store tab
icons of their families.

A card shows its vehicle from the side in the colours of its own materials: the script reads the vehicle's template
in its game's folders (extends, then overrides by path, as the game does), takes the material of each part that the
drawing colours, and looks the material's colour up where the game would. So a vehicle that only repaints another
(the orange rally car, the blue enduro) gets a picture of itself without a drawing of its own.

    scripts/roster_pictures.py     # writes content/variants/<Game>/UI/Pictures/Roster/<vehicle>.svg
                                   # and content/<family>/UI/Pictures/<icon>.svg

Needs python3 and python3-yaml. Run it again after repainting a vehicle or adding one to a garage below.
"""

import os

import yaml

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
OUTLINE = "#2B3A5C"
HELMET = "Characters/Rider/Materials/RiderHelmet"  # The riders' own helmet, where a vehicle keeps it.

# What a bike's drawing colours, on the scrambler's frame that the bike games share.
BIKE_SLOTS = {
    "tank": ("Shell/Tank", "VehicleRed"),
    "fender": ("Shell/Front Fender", "VehicleWhite"),
    "tail": ("Shell/Tail", "VehicleRed"),
    "board": ("Shell/Number Board", "VehicleWhite"),
}

# The games, their vehicles and what each drawing colours: slot -> (part path, fallback material).
ROSTERS = {
    "Corvanth": {
        "kind": "rally",
        "vehicles": ["Rally", "RallySun"],
        "slots": {"paint": ("Shell/Body", "VehicleBlue"), "stripe": ("Shell/Stripe Roof L", "VehicleWhite")},
    },
    "Torvik": {
        "kind": "bike",
        "vehicles": ["Scrambler", "Enduro"],
        "slots": BIKE_SLOTS,
    },
    "Seftavi": {
        "kind": "bike",
        "vehicles": ["Downhill", "Trail"],
        "slots": BIKE_SLOTS,
    },
    "Fennoch": {
        "kind": "sled",
        "vehicles": ["Runner", "Comet"],
        "slots": {"deck": ("Sled/Deck", "VehiclePurple"), "nose": ("Sled/Nose", "VehiclePurple"),
                  "rest": ("Sled/Back Rest", "VehicleTrim"), "runner": ("Sled/Runner L", "VehicleRim")},
    },
    "Lorquin": {
        "kind": "soapbox",
        "vehicles": ["Soapbox", "RocketBox"],
        "slots": {"box": ("Cart/Box", "Lorquin/Wood"), "nose": ("Cart/Nose", "VehicleRed"),
                  "pennant": ("Cart/Pennant", "VehicleYellow"), "whip": ("Cart/Whip", "VehicleRim")},
    },
    "Kaspern": {
        "kind": "bike",
        "vehicles": ["TrailBike", "SummitBike"],
        "slots": BIKE_SLOTS,
    },
    "Sorvane": {
        "kind": "flyer",
        "vehicles": ["Flyer", "FlyerBlue"],
        "slots": {"pad": ("Pad/Rim", "VehicleOrange"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "SorvaneFPV": {
        "kind": "flyer",
        "vehicles": ["Wingsuit", "WingsuitLime"],
        "slots": {"pad": ("Platform/Deck", "VehicleTrim"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Nimbrel": {
        "kind": "flyer",
        "vehicles": ["Leaper", "LeaperGold"],
        "slots": {"pad": ("Block", "VehicleRed"), "helmet": ("Rider/Model/Pelvis/Chest/Chest Skin", HELMET)},
    },
    "Talvessa": {
        "kind": "launcher",
        "vehicles": ["Launcher", "LauncherYellow"],
        "slots": {"plate": ("Plate", "VehicleRed"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Mirobel": {
        "kind": "launcher",
        "vehicles": ["CameraDolly", "CameraDollyGold"],
        "slots": {"plate": ("Plate", "VehicleRed"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Zephon": {
        "kind": "launcher",
        "vehicles": ["DropDeck", "DropDeckTeal"],
        "slots": {"plate": ("Plate", "VehiclePurple"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Durnalt": {
        "kind": "launcher",
        "vehicles": ["Catapult", "CatapultSand"],
        "slots": {"plate": ("Plate", "VehicleGreen"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Olvenna": {
        "kind": "launcher",
        "vehicles": ["KickPad", "KickPadBlue"],
        "slots": {"plate": ("Plate", "VehicleGreen"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Hestrel": {
        "kind": "launcher",
        "vehicles": ["Sled", "SledRed"],
        "slots": {"plate": ("Plate", "VehicleBlue"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Bralvin": {
        "kind": "launcher",
        "vehicles": ["CargoHatch", "CargoHatchOrange"],
        "slots": {"plate": ("Plate", "VehicleBlue"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Gravold": {
        "kind": "launcher",
        "vehicles": ["RoofHatch", "RoofHatchNeon"],
        "slots": {"plate": ("Plate", "VehiclePurple"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
    "Pemvaro": {
        "kind": "launcher",
        "vehicles": ["Gurney", "GurneyGold"],
        "slots": {"plate": ("Plate", "VehicleBlue"), "helmet": ("Rider/Model/Pelvis/Chest/Head/Helmet", HELMET)},
    },
}

# The games whose vehicles are the shared cars in their own paint: the shared car's picture, repainted, with the
# wing that the steered-flight games bolt on top. Slots as above, and the shared picture and paint it starts from
# (one for all the game's vehicles, or one for each).
REPAINTS = {
    "Ostrevin": {"vehicles": ["Soarer", "SoarerTeal"], "base": ("buggy", "VehicleGreen")},
    "Feldrin": {"vehicles": ["Glacier", "GlacierWhite"], "base": ("pickup", "VehicleBlue")},
    "Ulvarin": {"vehicles": ["Jungle", "JungleGold"], "base": ("monster", "VehiclePurple")},
    "Wexlian": {"vehicles": ["Nightwing", "NightwingBlack"], "base": ("sedan", "VehicleRed")},
    "Yarrowen": {"vehicles": ["StuntVan", "StuntPickup"], "base": None},
    "Ruskell": {"vehicles": ["Pickup", "Van"],
                "base": {"Pickup": ("pickup", "VehicleBlue"), "Van": ("van", "VehicleYellow")}},
    "Brennick": {"vehicles": ["Crusher", "Hauler"],
                 "base": {"Crusher": ("monster", "VehiclePurple"), "Hauler": ("van", "VehicleYellow")}},
    "Krosswen": {"vehicles": ["Interceptor"], "base": ("sedan", "VehicleRed")},
    "Cadriel": {"vehicles": ["Buggy", "Sedan"],
                "base": {"Buggy": ("buggy", "VehicleGreen"), "Sedan": ("sedan", "VehicleRed")}},
}
YARROWEN_BASES = {"StuntVan": ("van", "VehicleYellow"), "StuntPickup": ("pickup", "VehicleBlue")}

# The tab icon of each family's store, drawn white and tinted by the tab: the family's folder and the kind drawn. A
# game that is a family of its own keeps its icon in its own folder.
FAMILY_ICONS = {"bikes": "bike", "flyers": "flyer", "throws": "launcher", "variants/Fennoch": "sled",
                "variants/Lorquin": "soapbox"}


def folders(game):
    with open(os.path.join(CONTENT, "variants", game, "variant.yaml"), encoding="utf-8") as f:
        return yaml.safe_load(f)["folders"]


def find(game, path):
    for folder in folders(game):
        candidate = os.path.join(CONTENT, folder, path + ".yaml")
        if os.path.exists(candidate):
            with open(candidate, encoding="utf-8") as f:
                return yaml.safe_load(f)
    raise FileNotFoundError(f"{path} in {game}")


RENDERERS = ("/MeshRenderer.material", "/SkinnedMeshRenderer.material")


def renderer_part(path):
    """The part a material override names, or None where it names no renderer's material."""
    for suffix in RENDERERS:
        if path.endswith(suffix):
            return path[: -len(suffix)]
    return None


def materials(node, prefix=""):
    """Part path -> material name of every mesh in the tree as written."""
    found = {}
    for component in node.get("components") or []:
        for renderer in ("MeshRenderer", "SkinnedMeshRenderer"):
            if isinstance(component, dict) and renderer in component:
                material = (component[renderer] or {}).get("material")
                if material:
                    found[prefix.rstrip("/")] = material
    for child in node.get("children") or []:
        name = child.get("name")
        if name:
            found.update(materials(child, prefix + name + "/"))
            for path, value in (child.get("overrides") or {}).items():
                if renderer_part(path) is not None:
                    found[prefix + name + "/" + renderer_part(path)] = value
    return found


def vehicle_materials(game, name):
    entry = find(game, "Cars/" + name)
    base = entry.get("extends")
    found = vehicle_materials(game, base.split("/")[-1]) if base else {}
    found.update(materials(entry))
    for path, value in (entry.get("overrides") or {}).items():
        if renderer_part(path) is not None:
            found[renderer_part(path)] = value
        elif path == "MeshRenderer.material":
            found[""] = value
    return found


def colour(game, material):
    return colour_in(folders(game), material, game)


def colour_in(search, material, game="common"):
    for folder in search:
        for candidate in (os.path.join(CONTENT, folder, "materials", material + ".yaml"),
                          os.path.join(CONTENT, folder, material + ".yaml")):
            if os.path.exists(candidate):
                with open(candidate, encoding="utf-8") as f:
                    return yaml.safe_load(f)["Material"]["colors"]["_Color"]
    raise FileNotFoundError(f"material {material} in {game}")


def wheel(x, y, r):
    return (f'<circle cx="{x}" cy="{y}" r="{r}" fill="{OUTLINE}"/>'
            f'<circle cx="{x}" cy="{y}" r="{r * 0.42:.1f}" fill="#C9D2E0"/>')


def rally(c):
    return (f'<path d="M16 112 V90 c0 -7 5 -11 12 -12 l44 -8 l34 -24 c5 -3 10 -5 16 -5 h44 c8 0 13 3 18 8 l22 22 '
            f'l34 6 c8 2 12 7 12 14 v11 c0 4 -3 6 -6 6 H22 c-4 0 -6 -2 -6 -6 Z" fill="{c["paint"]}" stroke="{OUTLINE}" '
            f'stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M90 70 l24 -18 c3 -2 6 -3 10 -3 h12 v21 Z M144 49 h14 c5 0 8 1 11 4 l17 17 h-42 Z" fill="#A9D4F5" '
            f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M28 84 H232" stroke="{c["stripe"]}" stroke-width="7"/>'
            f'<circle cx="128" cy="98" r="13" fill="{c["stripe"]}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<path d="M14 72 h30 v-12 h-30 Z" fill="{c["paint"]}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/><path d="M30 72 v10" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<rect x="228" y="90" width="12" height="8" rx="3" fill="#FFE48A"/>'
            + wheel(68, 118, 22) + wheel(192, 118, 22))


def bike(c):
    return (wheel(58, 114, 34) + wheel(200, 114, 34)
            + f'<path d="M58 114 L104 96 L150 104 L200 114" fill="none" stroke="{OUTLINE}" stroke-width="8" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M200 114 L178 40" stroke="#8A96AA" stroke-width="9" stroke-linecap="round"/>'
            f'<rect x="112" y="80" width="44" height="34" rx="6" fill="#8A96AA" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M40 66 L110 62 L112 74 L52 80 Z" fill="{c["tail"]}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M66 62 h52 v-7 h-52 Z" fill="{OUTLINE}"/>'
            f'<path d="M116 56 c6 -12 46 -12 52 2 l-6 22 h-40 Z" fill="{c["tank"]}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M176 40 h18" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M186 56 l28 -6 l6 26 l-28 6 Z" fill="{c["board"]}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M176 78 q24 -8 46 4" fill="none" stroke="{c["fender"]}" stroke-width="9" '
            f'stroke-linecap="round"/>')


def rider(x, y, helmet, scale=1.0):
    """A stuntman standing, arms out, feet at (x, y)."""
    s = scale
    return (f'<path d="M{x - 10 * s} {y} l4 {-34 * s} h{12 * s} l4 {34 * s}" fill="none" stroke="{OUTLINE}" '
            f'stroke-width="{8 * s}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<rect x="{x - 13 * s}" y="{y - 74 * s}" width="{26 * s}" height="{42 * s}" rx="{8 * s}" fill="#F2F4F8" '
            f'stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{x - 12 * s} {y - 68 * s} l{-22 * s} {-14 * s} M{x + 12 * s} {y - 68 * s} l{22 * s} {-14 * s}" '
            f'stroke="{OUTLINE}" stroke-width="{7 * s}" stroke-linecap="round"/>'
            f'<circle cx="{x}" cy="{y - 88 * s}" r="{14 * s}" fill="{helmet}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M{x + 2 * s} {y - 92 * s} h{12 * s}" stroke="#A9D4F5" stroke-width="{6 * s}" '
            f'stroke-linecap="round"/>')


def flyer(c):
    return (f'<ellipse cx="128" cy="130" rx="84" ry="14" fill="#F2F4F8" stroke="{c["pad"]}" stroke-width="8"/>'
            f'<path d="M84 142 v10 M172 142 v10" stroke="{OUTLINE}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M128 40 L30 92 L128 76 L226 92 Z" fill="{c["pad"]}" fill-opacity="0.9" stroke="{OUTLINE}" '
            f'stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="116" y="50" width="24" height="52" rx="8" fill="#F2F4F8" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M120 102 l-4 22 M136 102 l4 22" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
            f'<circle cx="128" cy="34" r="14" fill="{c["helmet"]}" stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="M122 30 h12" stroke="#A9D4F5" stroke-width="6" stroke-linecap="round"/>')


def launcher(c):
    springs = "".join(f'<path d="M{x} 132 l10 -5 l-10 -5 l10 -5 l-10 -5" fill="none" stroke="#8A96AA" '
                      f'stroke-width="5" stroke-linejoin="round"/>' for x in (68, 123, 178))
    return (f'<rect x="40" y="132" width="176" height="14" rx="4" fill="#5A6680" stroke="{OUTLINE}" stroke-width="4"/>'
            + springs
            + f'<rect x="48" y="100" width="160" height="14" rx="5" fill="{c["plate"]}" stroke="{OUTLINE}" '
            f'stroke-width="4"/><path d="M96 107 h64" stroke="#FFFFFF" stroke-width="4"/>'
            + rider(128, 100, c["helmet"], 0.9))


def sled(c):
    return (f'<path d="M24 128 H214 c16 0 24 -10 24 -26" fill="none" stroke="{c["runner"]}" stroke-width="8" '
            f'stroke-linecap="round"/>'
            f'<path d="M24 128 H214 c16 0 24 -10 24 -26" fill="none" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<path d="M72 104 v24 M168 104 v24" stroke="{c["runner"]}" stroke-width="9" stroke-linecap="round"/>'
            f'<rect x="30" y="86" width="176" height="20" rx="6" fill="{c["deck"]}" stroke="{OUTLINE}" '
            f'stroke-width="5"/>'
            f'<path d="M196 88 L232 62 l10 12 L210 104 Z" fill="{c["nose"]}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M38 88 L30 48 l14 -3 L56 88 Z" fill="{c["rest"]}" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>'
            f'<path d="M60 96 H186" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="4" stroke-linecap="round"/>')


def soapbox(c):
    return (f'<path d="M46 70 L30 18" stroke="{c["whip"]}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M30 18 L68 26 L34 40 Z" fill="{c["pennant"]}" stroke="{OUTLINE}" stroke-width="3" '
            f'stroke-linejoin="round"/>'
            f'<rect x="26" y="68" width="160" height="48" rx="6" fill="{c["box"]}" stroke="{OUTLINE}" '
            f'stroke-width="5"/>'
            f'<path d="M184 70 L236 96 V116 H184 Z" fill="{c["nose"]}" stroke="{OUTLINE}" stroke-width="5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M40 70 H172" stroke="#FFFFFF" stroke-width="6"/>'
            f'<circle cx="106" cy="93" r="15" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="4"/>'
            + wheel(66, 124, 24) + wheel(196, 124, 24))


DRAW = {"rally": rally, "bike": bike, "flyer": flyer, "launcher": launcher, "sled": sled, "soapbox": soapbox}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{body}</svg>\n')


def icon(kind):
    """The family's tab icon: the same side view as one white shape."""
    white = {"paint": "#FFFFFF", "stripe": "#FFFFFF", "tank": "#FFFFFF", "fender": "#FFFFFF", "tail": "#FFFFFF",
             "board": "#FFFFFF", "pad": "#FFFFFF", "helmet": "#FFFFFF", "plate": "#FFFFFF", "deck": "#FFFFFF",
             "nose": "#FFFFFF", "rest": "#FFFFFF", "runner": "#FFFFFF", "box": "#FFFFFF", "pennant": "#FFFFFF",
             "whip": "#FFFFFF"}
    body = DRAW[kind](white).replace(OUTLINE, "#FFFFFF").replace("#C9D2E0", "#FFFFFF").replace("#A9D4F5", "#FFFFFF")
    body = body.replace("#8A96AA", "#FFFFFF").replace("#F2F4F8", "#FFFFFF").replace("#5A6680", "#FFFFFF")
    return svg(256, 160, body)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def repaint(game, name, base):
    """The shared car's picture in the vehicle's own paint, with its wing on top where it has one."""
    picture, paint = base
    with open(os.path.join(CONTENT, "common", "UI", "Pictures", "Cars", picture + ".svg"), encoding="utf-8") as f:
        text = f.read()
    found = vehicle_materials(game, name)
    # The picture is drawn in the shared paint, which a game may repaint under the same material's name.
    text = text.replace(colour_in(["common"], paint), colour(game, found.get("Shell/Body", paint)))
    if "Fins/Wing" in found:
        wing = colour(game, found["Fins/Wing"])
        tip = colour(game, found.get("Fins/Wing Tip L", found["Fins/Wing"]))
        text = text.replace("</svg>", f'<path d="M118 30 v-10 M150 30 v-10" stroke="{OUTLINE}" stroke-width="5"/>'
                                      f'<rect x="60" y="8" width="150" height="13" rx="6" fill="{wing}" '
                                      f'stroke="{OUTLINE}" stroke-width="4"/><rect x="196" y="0" width="12" '
                                      f'height="24" rx="4" fill="{tip}" stroke="{OUTLINE}" stroke-width="3"/></svg>')
    return text


def main():
    for game, roster in REPAINTS.items():
        for name in roster["vehicles"]:
            out = os.path.join(CONTENT, "variants", game, "UI", "Pictures", "Roster", name.lower() + ".svg")
            base = roster["base"] or YARROWEN_BASES[name]
            write(out, repaint(game, name, base[name] if isinstance(base, dict) else base))
    for game, roster in ROSTERS.items():
        for name in roster["vehicles"]:
            found = vehicle_materials(game, name)
            colours = {slot: colour(game, found.get(part, fallback))
                       for slot, (part, fallback) in roster["slots"].items()}
            out = os.path.join(CONTENT, "variants", game, "UI", "Pictures", "Roster", name.lower() + ".svg")
            write(out, svg(256, 160, DRAW[roster["kind"]](colours)))
    for family, kind in FAMILY_ICONS.items():
        write(os.path.join(CONTENT, family, "UI", "Pictures", kind + ".svg"), icon(kind))


if __name__ == "__main__":
    main()
