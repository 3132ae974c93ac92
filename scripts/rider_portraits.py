#!/usr/bin/env python3
"""Draws the store card pictures of the riders and outfit items of the roster from the riders' own figure.

Each rider of content/common/Characters/CharacterRoster.yaml is a template (Characters/<Name>) that extends the
shared figure and swaps its materials and proportions. This reads the template as the game does (extends, then
overrides by path), stands the animated model in its rest pose, and draws it from the front, head to knees, as
flat shaded boxes and balls in the colours of its own materials. Outfit parts are left off: the card shows the rider.
An outfit item's card shows the item in its colours on the first rider's figure, which is drawn faded around it.

    scripts/rider_portraits.py        # writes content/common/UI/Pictures/Riders/<prefsName>.svg
                                      # and content/common/UI/Pictures/Outfits/<itemType>.svg

A game with riders of its own (content/variants/<Game>/Characters/<Game>Roster.yaml) gets their cards in its own
content/variants/<Game>/UI/Pictures/Riders/, its figures and materials looked up in its folder first; the shared
riders it sells keep the shared cards.

Needs python3 and python3-yaml. Run it again after changing a figure or its materials.
"""

import os
import sys

import yaml

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ROOT = os.path.join(CONTENT, "common")
ROOTS = [ROOT]  # Where names are looked up, most specific first.
OUT = os.path.join(ROOT, "UI", "Pictures", "Riders")
OUTFITS_OUT = os.path.join(ROOT, "UI", "Pictures", "Outfits")
SIZE = 256          # The picture's side, in pixels.
FRAME = (-0.74, -0.5, 0.74, 0.98)  # The part of the figure shown (left, bottom, right, top), in metres.
OUTLINE = "#2B3A5C"
FADED_OUTLINE = "#7FA6CC"


def load(path):
    for root in ROOTS:
        full = os.path.join(root, path + ".yaml")
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                return yaml.safe_load(f)
    raise FileNotFoundError(path)


def child(node, name):
    for c in node.get("children") or []:
        if c.get("name") == name:
            return c
    raise KeyError(name)


def resolve(entry):
    """The template's tree with its base and its overrides applied."""
    base = entry.get("extends") or entry.get("template")
    node = resolve(load(base)) if base else {}
    node = dict(node)
    for key, value in entry.items():
        if key in ("extends", "template", "overrides"):
            continue
        if key == "components":
            node["components"] = list(node.get("components") or []) + list(value or [])
        elif key == "children":
            node["children"] = list(node.get("children") or []) + [resolve(c) for c in value or []]
        else:
            node[key] = value
    for path, value in (entry.get("overrides") or {}).items():
        override(node, path, value)
    return node


def override(node, path, value):
    parts = path.split("/")
    for name in parts[:-1]:
        node = child(node, name)
    last = parts[-1]
    if "." not in last:
        node[last] = value
        return
    type_name, field = last.split(".", 1)
    for component in node.get("components") or []:
        if type_name in component:
            fields = component[type_name] = dict(component[type_name] or {})
            fields[field] = value
            return


def component(node, type_name):
    for c in node.get("components") or []:
        if isinstance(c, dict) and type_name in c:
            return c[type_name] or {}
    return None


def outfit_of(node):
    """The item type of an outfit part, else None."""
    for c in node.get("components") or []:
        if isinstance(c, dict):
            for key, fields in c.items():
                if key.endswith("OutfitItem"):
                    return (fields or {}).get("itemType")
    return None


def colour(material):
    colors = (load(material).get("Material") or {}).get("colors") or {}
    return colors.get("_Color", "#CCCCCC")


def parts(node, origin=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0), outfit=None):
    """Every mesh of the figure in its rest pose: (shape, centre, scale, material, outfit item or None). A part
    switched off (a visor taken off) is not drawn."""
    if node.get("active") is False:
        return
    outfit = outfit_of(node) or outfit
    p = node.get("position") or [0, 0, 0]
    at = tuple(origin[i] + scale[i] * p[i] for i in range(3))
    s = node.get("scale") or [1, 1, 1]
    scaled = tuple(scale[i] * s[i] for i in range(3))
    mesh = component(node, "MeshRenderer")
    if mesh and mesh.get("shape"):
        yield mesh["shape"], at, scaled, mesh.get("material"), outfit
    for c in node.get("children") or []:
        yield from parts(c, at, scaled, outfit)


def shade(hex_colour, factor):
    h = hex_colour.lstrip("#")[:6]
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join(f"{max(0, min(255, round(v * factor))):02X}" for v in rgb)


def fade(hex_colour):
    """A colour washed towards the picture's sky, for the figure around an outfit item."""
    h = hex_colour.lstrip("#")[:6]
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    sky = (0xA6, 0xCF, 0xF5)
    return "#" + "".join(f"{round(v * 0.15 + s * 0.85):02X}" for v, s in zip(rgb, sky))


def draw(figure, frame=FRAME, item=None, behind=False):
    """The figure from the front (or `behind`) within `frame`; with `item`, only that outfit item in full colour."""
    left, bottom, right, top = frame
    facing = -1 if behind else 1

    def to_px(x, y):
        return (x * facing - left) / (right - left) * SIZE, (top - y) / (top - bottom) * SIZE

    shapes = []
    for shape, at, scale, material, outfit in parts(figure):
        if outfit is not None and outfit != item:
            continue
        fill = colour(material) if material else "#CCCCCC"
        line = OUTLINE
        if item is not None and outfit != item:
            fill, line = fade(fill), FADED_OUTLINE
        if "box" in shape:
            w, h, d = (shape["box"][i] * scale[i] for i in range(3))
            shapes.append((at[2] * facing + d / 2, "box", at, (w, h), fill, line))
        elif "sphere" in shape:
            r = shape["sphere"] * scale[0] / 2
            shapes.append((at[2] * facing + r, "ball", at, (r, r), fill, line))
        elif "cylinder" in shape:
            dia, h = shape["cylinder"]
            shapes.append((at[2] * facing + dia * scale[2] / 2, "box", at, (dia * scale[0], h * scale[1]), fill, line))
    shapes.sort(key=lambda s: s[0])  # Far parts first; the figure faces the viewer along +z (-z from behind).
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
           '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#BFE3FF"/><stop offset="1" stop-color="#7FB6E8"/></linearGradient></defs>',
           f'<rect x="4" y="4" width="{SIZE - 8}" height="{SIZE - 8}" rx="36" fill="url(#sky)"/>']
    for _, kind, at, size, fill, line in shapes:
        if kind == "box":
            x0, y0 = to_px(at[0] - facing * size[0] / 2, at[1] + size[1] / 2)
            x1, y1 = to_px(at[0] + facing * size[0] / 2, at[1] - size[1] / 2)
            w, h = x1 - x0, y1 - y0
            r = min(w, h) * 0.22
            out.append(f'<rect x="{x0:.1f}" y="{y0:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{r:.1f}" '
                       f'fill="{fill}" stroke="{line}" stroke-width="3" stroke-linejoin="round"/>')
            if h > 12:  # A lit top edge gives the box some depth.
                out.append(f'<rect x="{x0 + 3:.1f}" y="{y0 + 3:.1f}" width="{max(w - 6, 1):.1f}" '
                           f'height="{min(h * 0.22, 10):.1f}" rx="{min(r, 4):.1f}" fill="{shade(fill, 1.18)}"/>')
        else:
            cx, cy = to_px(at[0], at[1])
            r = size[0] / (right - left) * SIZE
            out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}" stroke="{line}" '
                       f'stroke-width="3"/>')
            out.append(f'<circle cx="{cx - r * 0.3:.1f}" cy="{cy - r * 0.3:.1f}" r="{r * 0.3:.1f}" '
                       f'fill="{shade(fill, 1.15)}"/>')
    # Whatever spills over the rounded corners is covered in the card's own white.
    r, e = 36, SIZE - 4
    out.append(f'<path fill-rule="evenodd" fill="#FFFFFF" d="M0 0H{SIZE}V{SIZE}H0Z M{4 + r} 4H{e - r}A{r} {r} 0 0 1 {e} {4 + r}'
               f'V{e - r}A{r} {r} 0 0 1 {e - r} {e}H{4 + r}A{r} {r} 0 0 1 4 {e - r}V{4 + r}A{r} {r} 0 0 1 {4 + r} 4Z"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def item_frame(figure, item, behind):
    """A square around the item's parts with some of the body beside them, in metres across the picture."""
    xs, ys = [], []
    for shape, at, scale, _, outfit in parts(figure):
        if outfit != item:
            continue
        w, h = shape["box"][:2] if "box" in shape else (shape.get("sphere") or shape["cylinder"][0],) * 2
        x = -at[0] if behind else at[0]
        xs += [x - w * scale[0] / 2, x + w * scale[0] / 2]
        ys += [at[1] - h * scale[1] / 2, at[1] + h * scale[1] / 2]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    half = max(max(xs) - min(xs), max(ys) - min(ys)) / 2 + 0.14
    return cx - half, cy - half, cx + half, cy + half


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(os.path.relpath(path))


def main():
    roster = load("Characters/CharacterRoster")
    riders = component(roster, "CharacterManager")["characters"]
    os.makedirs(OUT, exist_ok=True)
    for rider in riders:
        figure = child(resolve(load("Characters/" + rider["name"])), "Model")
        write(os.path.join(OUT, rider["prefsName"] + ".svg"), draw(figure))
    os.makedirs(OUTFITS_OUT, exist_ok=True)
    first = child(resolve(load("Characters/" + riders[0]["name"])), "Model")
    for item in component(roster, "Game.Character.Outfit.OutfitManager")["items"]:
        kind = item["itemType"]
        behind = item["groupType"] == "back"  # A cape is seen from behind.
        write(os.path.join(OUTFITS_OUT, kind + ".svg"), draw(first, item_frame(first, kind, behind), kind, behind))
    for game in sorted(os.listdir(os.path.join(CONTENT, "variants"))):
        own = os.path.join(CONTENT, "variants", game)
        if not os.path.exists(os.path.join(own, "Characters", game + "Roster.yaml")):
            continue
        ROOTS[:] = [own, ROOT]
        out = os.path.join(own, "UI", "Pictures", "Riders")
        os.makedirs(out, exist_ok=True)
        for rider in component(resolve(load(f"Characters/{game}Roster")), "CharacterManager")["characters"]:
            if os.path.exists(os.path.join(own, "Characters", rider["name"] + ".yaml")):
                figure = child(resolve(load("Characters/" + rider["name"])), "Model")
                write(os.path.join(out, rider["prefsName"] + ".svg"), draw(figure))
        ROOTS[:] = [ROOT]


if __name__ == "__main__":
    sys.exit(main())
