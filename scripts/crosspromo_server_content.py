#!/usr/bin/env python3
"""Writes what the cross-promotion server stand-in promotes: the catalogue of our games
(content/common/CrossPromo/server/games.json) and, for each, its picture cut from the README's sheet of the games
(docs/shots/games.jpg, drawn by scripts/games_sheet.sh) into pictures/, a square of its middle into squares/ (the
square in the scene and the icons) and a banner with its name and line into banners/.

    scripts/crosspromo_server_content.py        # needs ImageMagick

Run it again after the sheet is drawn again or a game is added; do not edit what it wrote.
"""
import json
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content/common/CrossPromo/server"
SHEET = ROOT / "docs/shots/games.jpg"

# The sheet's layout (scripts/games_sheet.sh): 8 tiles a row, each a 150x267 shot with 3 px around it and the
# game's name below.
COLUMNS, TILE_W, TILE_H, MARGIN, LABEL_H = 8, 150, 267, 3, 24

# What the promotion says of each game, in a line.
TAGLINES = {
    "Amberlo": "Run the railway: load, haul, deliver.",
    "Bralvin": "Launch the stuntman across the docks.",
    "Brennick": "Stadium trucks off the big ramp.",
    "Cadriel": "Canyon buggies and a spinning finish.",
    "Corvanth": "Drive the canyon from the cockpit.",
    "Dravello": "Hold, fly, land on the pole.",
    "Durnalt": "Missions for a fearless ragdoll.",
    "Ellandor": "Pads, portals, trampolines, water.",
    "Feldrin": "Winged cars over snowy hills.",
    "Fennoch": "Sled race down the mountain.",
    "Gastellan": "Tow the trailer, hit the wall.",
    "Gravold": "Fly through the city at night.",
    "Hestrel": "Skid the stuntman over the frozen lake.",
    "Istrand": "Pick a weapon, fire the stuntman.",
    "Kaspern": "Bike jumps with a daring rider.",
    "Krosswen": "Mega ramp to the highway.",
    "Lorquin": "Soapbox carts, one steep street.",
    "Lunaveth": "Pick the right car for every stretch.",
    "Marrowin": "Trucks, orders and a looping route.",
    "Marvesh": "Off the ramp and into the target.",
    "Mirobel": "Stunts on the film set.",
    "Nimbrel": "Run, leap and fly.",
    "Olvenna": "Throw the stuntman in the stadium.",
    "Ombrix": "Slingshot cars at the targets.",
    "Ostrevin": "Steer your winged car in flight.",
    "Pemvaro": "The clinic's wildest patient.",
    "Quarlin": "Buses, stops and happy riders.",
    "Quillon": "Draw the ramp, then ride it.",
    "Ruskell": "Scrap car, math gates, big jumps.",
    "Seftavi": "Downhill bike race.",
    "Sorvane": "Take off, dive, roll, land.",
    "SorvaneFPV": "Fly it from the helmet.",
    "Talvessa": "Launch the ragdoll, break records.",
    "Torvik": "Motorbike, ramp, tumble.",
    "TorvikChinese": "Motorbike, ramp, tumble.",
    "Ulvarin": "Wings over the island.",
    "Virelle": "Fly in, save the hostage.",
    "Wexlian": "Neon wings over the city.",
    "Yarrowen": "Coast road and forest road.",
    "Zephon": "Stunts for the video shoot.",
}


BANNER_W, BANNER_H, SQUARE = 720, 100, 150


def font():
    return subprocess.run(["fc-match", "-f", "%{file}", "Noto Sans:bold"], check=True, capture_output=True,
                          text=True).stdout


def square(picture, out):
    """The middle of a shot, where the car or the rider is."""
    top = (TILE_H - SQUARE) // 2
    subprocess.run(["convert", str(picture), "-crop", f"{SQUARE}x{SQUARE}+0+{top}", "+repage", "-strip",
                    "-quality", "85", str(out)], check=True)


def banner(game, tagline, squared, out, bold):
    """The game's square at the left of a dark strip, its name and line beside it, and a play button."""
    subprocess.run([
        "convert", "-size", f"{BANNER_W}x{BANNER_H}", "xc:#1B2236",
        "(", str(squared), "-resize", f"{BANNER_H - 12}x{BANNER_H - 12}", ")", "-geometry", "+6+6", "-composite",
        "-font", bold, "-fill", "white", "-pointsize", "34", "-annotate", f"+{BANNER_H + 8}+46", game,
        "-fill", "#C9D3EA", "-pointsize", "20", "-annotate", f"+{BANNER_H + 8}+80", tagline,
        "-fill", "#FF8A1F", "-draw", f"roundrectangle {BANNER_W - 150},25 {BANNER_W - 16},75 24,24",
        "-fill", "white", "-pointsize", "24", "-annotate", f"+{BANNER_W - 122}+59", "PLAY",
        "-strip", "-quality", "88", str(out)], check=True)


def games_on_sheet():
    """The games in the sheet's order: every variant with a first run, by folder name."""
    variants = sorted(p.name for p in (ROOT / "content/variants").iterdir() if p.is_dir())
    return [g for g in variants if (ROOT / "tests/play" / g / "first_run.play").exists()]


def main():
    games = games_on_sheet()
    pictures = OUT / "pictures"
    pictures.mkdir(parents=True, exist_ok=True)
    for index, game in enumerate(games):
        column, row = index % COLUMNS, index // COLUMNS
        x = column * (TILE_W + 2 * MARGIN) + MARGIN
        y = row * (TILE_H + LABEL_H + 2 * MARGIN) + MARGIN
        subprocess.run(["convert", str(SHEET), "-crop", f"{TILE_W}x{TILE_H}+{x}+{y}", "+repage", "-strip",
                        "-quality", "85", str(pictures / f"{game}.jpg")], check=True)
    bold = font()
    for folder in ("squares", "banners"):
        (OUT / folder).mkdir(parents=True, exist_ok=True)
    for game in games:
        square(pictures / f"{game}.jpg", OUT / "squares" / f"{game}.jpg")
        banner(game, TAGLINES[game], OUT / "squares" / f"{game}.jpg", OUT / "banners" / f"{game}.jpg", bold)
    catalogue = [{"name": g, "bundleId": f"com.vantorel.{g}", "tagline": TAGLINES[g]} for g in games]
    (OUT / "games.json").write_text(json.dumps(catalogue, indent=2) + "\n")
    print(f"{OUT}: {len(games)} games")


if __name__ == "__main__":
    main()
