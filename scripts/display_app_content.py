#!/usr/bin/env python3
"""Makes the table of promoted apps and the pictures and clips that promote each of our games inside the others.

Every game is promoted with a shot of its own first run, cut from the sheet of the games (docs/shots/games.jpg,
drawn by scripts/games_sheet.sh, eight tiles of 150x267 a row in the order of the variant folders):

    content/common/UI/DisplayApps/<game>_icon.png          the shot's middle, rounded, 256x256
    content/common/UI/DisplayApps/<game>_interstitial.jpg  title, the shot in a frame, the accent button; 360x640
    content/common/UI/DisplayApps/<game>_endcard.jpg       the icon, title and button on the game's colours
    content/common/videos/display_apps/<game>_reward.ffmpeg    a slow move over the interstitial, 5 s
    content/common/videos/display_apps/<game>_endcard.ffmpeg   the end card breathing, 2 s, played in a loop
    content/common/DisplayAppCrossPromoConfig.yaml         the table, one entry a promoted app
    content/common/DisplayAppTypeIDs.yaml                  the app type ids the tools offer
    content/variants/<game>/Android/AndroidConfiguration.plist   the game's own store package id

    scripts/display_app_content.py     # needs python3 and ImageMagick; run it again after a new sheet

The table keeps one entry for each promoted app value. An app whose title is one of our games promotes it; the
games whose title no app carries take the apps that name none of ours, in order; the three left over have no game
behind them and no icon, so they are never offered.
"""

import os
import subprocess
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")
SHEET = os.path.join(ROOT, "docs", "shots", "games.jpg")
PICTURES = os.path.join(CONTENT, "common", "UI", "DisplayApps")
VIDEOS = os.path.join(CONTENT, "common", "videos", "display_apps")
FONT = subprocess.run(["fc-match", "-f", "%{file}", "Noto Sans:bold"], capture_output=True, text=True).stdout
PANEL = "#2B3A5C"
NIGHT = "#1B2236"
ACCENT = "#FF7A3D"

TILE_W, TILE_H, PITCH_X, PITCH_Y, MARGIN, COLUMNS = 150, 267, 156, 297, 3, 8

# The promoted apps in the order of their values, each with the game that it promotes (None: not one of ours).
APPS = [
    ("TLN_Tolvaine", "Sorvane"), ("MVH_Marvesh", "Marvesh"), ("VSM_Vossmer", "SorvaneFPV"), ("TVK_Torvik", "Torvik"),
    ("ELD_Ellandor", "Ellandor"), ("QLN_Quillon", "Quillon"), ("PLT_Pellith", "Gravold"), ("DRV_Dravello", "Dravello"),
    ("OBX_Ombrix", "Ombrix"), ("KSP_Kaspern", "Kaspern"), ("LNV_Lunaveth", "Lunaveth"),
    ("VRL_Virelleschool", "Virelle"), ("OSV_Ostrevin", "Ostrevin"), ("BRK_Brennick", "Brennick"),
    ("FDR_Feldrin", "Feldrin"), ("YRW_Yarrowen", "Yarrowen"), ("GST_Gastellan", "Gastellan"),
    ("NMB_Nimbrel", "Nimbrel"), ("CVT_Corvanth", "Corvanth"), ("RSK_Ruskell", "Ruskell"),
    ("TLV_Talvessa", "Talvessa"), ("MRB_Mirobel", "Mirobel"), ("ULV_Ulvarin", "Ulvarin"),
    ("Zephon_Zephonbro", "Zephon"), ("DRN_Durnalt", "Durnalt"), ("PMV_Pemvaroclinic", "Pemvaro"),
    ("WXL_Wexlianramp", "Wexlian"), ("IST_Istrand", "Istrand"), ("OLV_Olvenna", "Olvenna"),
    ("HST_Hestrel", "Hestrel"), ("EDW_Eldwick", "Quarlin"), ("CDR_Cadriel", "Cadriel"), ("BLV_Bralvin", "Bralvin"),
    ("KSW_Krosswenracing", "Krosswen"), ("LRQ_Lorquin", "Lorquin"), ("NRQ_norquay", "TorvikChinese"),
    ("TRV_Trevanne", None), ("AMB_Amberlo", "Amberlo"), ("SFV_Seftavi", "Seftavi"), ("PLD_Pallidor", None),
    ("AMS_Amsvik", None), ("MRW_Marrowin", "Marrowin"), ("FNC_Fennoch", "Fennoch"),
]
IDS_FOR_TOOLS = 30  # "NONE" and the values 0 to 29.

# Shown titles where the folder's name is not the game's title.
TITLES = {"SorvaneFPV": "Sorvane FPV", "TorvikChinese": "Torvik", "Pemvaro": "Pemvaro Clinic"}


def games():
    return sorted(name for name in os.listdir(os.path.join(CONTENT, "variants"))
                  if os.path.isdir(os.path.join(CONTENT, "variants", name)))


def package(game):
    return "com.vantorel." + game.lower()


def magick(*args):
    # Without the dates and profiles a picture comes out the same on every run.
    *inputs, out = args
    subprocess.run(["convert", *inputs, "-strip", "-define", "png:exclude-chunks=date,time", out], check=True)


def shot_of(game, order, into):
    index = order.index(game)
    x = MARGIN + (index % COLUMNS) * PITCH_X
    y = MARGIN + (index // COLUMNS) * PITCH_Y
    magick(SHEET, "-crop", f"{TILE_W}x{TILE_H}+{x}+{y}", "+repage", into)


def rounded(source, size, radius, into):
    w, h = size
    magick(source, "-resize", f"{w}x{h}^", "-gravity", "center", "-extent", f"{w}x{h}", "-alpha", "set",
           "(", "-size", f"{w}x{h}", "xc:none", "-fill", "white", "-draw",
           f"roundrectangle 0,0,{w - 1},{h - 1},{radius},{radius}", ")",
           "-compose", "DstIn", "-composite", into)


def button(into, label, width=240, height=64):
    magick("-size", f"{width}x{height}", "xc:none", "-fill", ACCENT, "-draw",
           f"roundrectangle 0,0,{width - 1},{height - 1},{height // 2},{height // 2}",
           "-font", FONT, "-pointsize", "30", "-fill", "white", "-gravity", "center", "-annotate", "+0+0", label, into)


def pictures(game, order, work):
    title = TITLES.get(game, game)
    shot = os.path.join(work, "shot.png")
    shot_of(game, order, shot)
    # The icon: the shot's middle, where the vehicle or rider is, without the bars of the top.
    middle = os.path.join(work, "middle.png")
    magick(shot, "-crop", "112x112+8+76", "+repage", middle)
    icon = os.path.join(PICTURES, f"{game.lower()}_icon.png")
    rounded(middle, (256, 256), 44, icon)
    framed = os.path.join(work, "framed.png")
    rounded(shot, (270, 456), 22, framed)
    play = os.path.join(work, "play.png")
    button(play, "PLAY NOW")
    magick("-size", "360x640", f"gradient:{PANEL}-{NIGHT}",
           "-font", FONT, "-pointsize", "40", "-fill", "white", "-gravity", "north", "-annotate", "+0+22",
           title.upper(),
           framed, "-gravity", "north", "-geometry", "+0+84", "-composite",
           play, "-gravity", "south", "-geometry", "+0+26", "-composite",
           "-quality", "86", os.path.join(PICTURES, f"{game.lower()}_interstitial.jpg"))
    big_icon = os.path.join(work, "big_icon.png")
    rounded(middle, (220, 220), 40, big_icon)
    magick("-size", "360x640", f"radial-gradient:{PANEL}-{NIGHT}",
           big_icon, "-gravity", "north", "-geometry", "+0+150", "-composite",
           "-font", FONT, "-pointsize", "42", "-fill", "white", "-gravity", "north", "-annotate", "+0+396",
           title.upper(),
           "-pointsize", "22", "-fill", "#C9D3EA", "-annotate", "+0+452", "Free on the store",
           play, "-gravity", "south", "-geometry", "+0+64", "-composite",
           "-quality", "86", os.path.join(PICTURES, f"{game.lower()}_endcard.jpg"))


def clips(game):
    name = game.lower()
    picture = f"@CONTENT@/common/UI/DisplayApps/{name}"
    # A slow push into the shot; 24 pictures a second at the pictures' own size.
    reward = (f"-loop 1 -r 24 -i {picture}_interstitial.jpg "
              "-vf scale=720:1280,zoompan=z=1+0.0009*on:x=iw/2-(iw/zoom/2):y=ih/2-(ih/zoom/2):d=1:s=360x640:fps=24 "
              "-t 5 -r 24 -c:v libx264 -preset veryfast -crf 28 -pix_fmt yuv420p")
    # The end card breathes in and out once in its two seconds, so that its loop has no seam.
    endcard = (f"-loop 1 -r 24 -i {picture}_endcard.jpg "
               "-vf scale=720:1280,zoompan=z=1.03+0.03*sin(on*PI/24):x=iw/2-(iw/zoom/2):y=ih/2-(ih/zoom/2)"
               ":d=1:s=360x640:fps=24 "
               "-t 2 -r 24 -c:v libx264 -preset veryfast -crf 28 -pix_fmt yuv420p")
    with open(os.path.join(VIDEOS, f"{name}_reward.ffmpeg"), "w") as out:
        out.write(reward + "\n")
    with open(os.path.join(VIDEOS, f"{name}_endcard.ffmpeg"), "w") as out:
        out.write(endcard + "\n")


def table():
    lines = ["# The promoted apps: one entry a value, in the order of the values; written by "
             "scripts/display_app_content.py.",
             "DisplayAppCrossPromoConfig:",
             "  crossPromoSettings:"]
    for app, game in APPS:
        code = app.split("_")[0]
        lines.append(f"    - AdsetName: {code}")
        lines.append(f"      AppTypeID: {app}")
        if game is None:
            lines.append(f"      AppName: {app.split('_', 1)[1]}")
            continue
        name = game.lower()
        lines.append(f"      AppID_GP: {package(game)}")
        lines.append(f"      AppID_iOS: \"{1600000000 + APPS.index((app, game))}\"")
        lines.append(f"      AppName: {TITLES.get(game, game)}")
        lines.append(f"      appIconPicture: UI/DisplayApps/{name}_icon")
        lines.append(f"      endCard: display_apps/{name}_endcard")
        lines.append(f"      interstitialPictures: [UI/DisplayApps/{name}_interstitial]")
        lines.append(f"      rewardVideoClips: [display_apps/{name}_reward]")
    with open(os.path.join(CONTENT, "common", "DisplayAppCrossPromoConfig.yaml"), "w") as out:
        out.write("\n".join(lines) + "\n")
    ids = ", ".join(["NONE"] + [app for app, _ in APPS[:IDS_FOR_TOOLS]])
    with open(os.path.join(CONTENT, "common", "DisplayAppTypeIDs.yaml"), "w") as out:
        out.write("# The app type ids the tools offer; written by scripts/display_app_content.py.\n")
        out.write(f"DisplayAppTypeIDs: {{appTypeIDs: [{ids}]}}\n")


def configurations():
    with open(os.path.join(CONTENT, "common", "Android", "AndroidConfiguration.plist")) as source:
        common = source.read()
    for game in games():
        folder = os.path.join(CONTENT, "variants", game, "Android")
        os.makedirs(folder, exist_ok=True)
        own = common.replace("<string>com.vantorel.game</string>", f"<string>{package(game)}</string>")
        with open(os.path.join(folder, "AndroidConfiguration.plist"), "w") as out:
            out.write(own)


def main():
    order = games()
    promoted = [game for _, game in APPS if game]
    assert sorted(promoted) == order, "every game is promoted once"
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(VIDEOS, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for game in order:
            pictures(game, order, work)
            clips(game)
    table()
    configurations()


if __name__ == "__main__":
    main()
