#!/usr/bin/env python3
"""Writes the clinic's doctor mini-games for Pemvaro: the bonus level with one mini-game a level, the mini-game HUD,
the play menu's mini-game button and the tools of the pre-run board, and the playthrough that plays them.

Every level of the clinic has a doctor mini-game as its bonus level, unlocked by a video: the patient of the throws
lies on a bed under the mini-game's own camera, and the player drags a tool over the marked spots before his patience
runs out. The three kinds:

- the ointment (a hover treatment): hold the tube over the rash until every spot has its plaster; the patient's
  eyes follow the tube and blink;
- surgery: the forceps take the swallowed things out of the opened belly one after another and drop them on the
  tray, and every thing taken out leaves a stitch;
- the defibrillator: drag each paddle onto its place on the chest and hold it there until it fires; the heart
  monitor on the device shows a beat for every shock and a steady heartbeat once he is back.

    scripts/clinic_content.py     # writes content/variants/Pemvaro/..., tests/play/Pemvaro/minigames.play and the
                                  # mini-games' texts in content/common/Core/config.json

Needs python3 and python3-yaml; run after scripts/throw_games.py, whose helpers it shares. The written files are
checked in.
"""

import json
import os

import throw_games as tg
from throw_games import Flow, FlowMap, dump, flowed, obj

ROOT = tg.ROOT
GAME = "Pemvaro"
CONTENT = os.path.join(ROOT, "content")
VARIANT = os.path.join(CONTENT, "variants", GAME)
GENERATED = "# Written by scripts/clinic_content.py: change the script, not this file.\n"

# The mini-games' stage: the camera looks along +z at the patient lying on his bed, ten metres of him from top to
# bottom of a 9:16 screen. The tool works in the plane z = 0 (distances drop z): the spots lie just in front of the
# body, the tool in front of them and the electrodes in front of the tool.
ORTHO = 5.0                     # Half the camera's height, metres.
ASPECT = 540 / 960
CAMERA_Z = -20
TOOL_Z = -3
SPOT_Z = -1
FINGER = (0, 1.5, 0)            # The tool stands this far above the finger, so that the finger does not hide it.
PATIENT = (0, -8, 0)            # The patient's feet; he is drawn six times his size.
PATIENT_SCALE = 6


def v(*values):
    return tg.vec(*values)


def write(path, comment, document):
    full = os.path.join(VARIANT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = "".join(f"# {line}\n" if line else "#\n" for line in comment.split("\n")) + GENERATED
    text += document if isinstance(document, str) else dump(document)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def write_svg(name, body, w=128, h=128):
    full = os.path.join(VARIANT, "MiniGames", "Pictures", name + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def pic(name):
    return f"MiniGames/Pictures/{name}"


SCOPE = [""]  # The path of the object being written, from the root of its file: references start from there.


def ref(path, component=None):
    r = {"ref": SCOPE[0] + path if path != "." else path}
    if component:
        r["component"] = component
    return FlowMap(r)


def curve(*keys):
    """A curve over the average upgrade level: (level, value) keys."""
    return FlowMap({"keys": Flow(FlowMap({"time": t, "value": value}) for t, value in keys)})


def sprite(name, pos, picture, size, colour="#FFFFFF", order=0, active=None, components=(), children=None, scale=None,
           material=None, pixels=256):
    s = {"picture": picture, "size": v(*size), "pixelWidth": pixels}
    if colour != "#FFFFFF":
        s["color"] = colour
    if order:
        s["sortingOrder"] = order
    if material:
        s["material"] = material
    return obj(name, pos, None, scale, [{"SpriteRenderer": s}, *components], children, active=active)


# ---------------------------------------------------------------------------------------------------------------------
# Pictures.

def pictures():
    write_svg("plaster", '<g transform="rotate(-30 64 64)"><rect x="8" y="44" width="112" height="40" rx="20" fill="#F2C79A" '
              'stroke="#C8925E" stroke-width="4"/><rect x="46" y="48" width="36" height="32" rx="6" fill="#FBE6CF"/>'
              '<g fill="#C8925E"><circle cx="24" cy="58" r="3"/><circle cx="24" cy="70" r="3"/><circle cx="104" cy="58" r="3"/>'
              '<circle cx="104" cy="70" r="3"/></g></g>')
    write_svg("rash", '<g fill="#D8504A"><circle cx="64" cy="64" r="44" opacity="0.55"/><circle cx="50" cy="56" r="14"/>'
              '<circle cx="78" cy="52" r="11"/><circle cx="70" cy="80" r="13"/><circle cx="44" cy="82" r="8"/></g>'
              '<g fill="#FFE0D8"><circle cx="46" cy="52" r="4"/><circle cx="75" cy="48" r="3"/><circle cx="66" cy="76" r="4"/></g>')
    write_svg("marker", '<circle cx="64" cy="64" r="56" fill="none" stroke="#FFD23F" stroke-width="8" stroke-dasharray="22 12"/>')
    # The ointment tube, its nozzle's tip at the picture's middle.
    write_svg("tube", '<g transform="rotate(-40 64 64)"><rect x="56" y="64" width="16" height="14" fill="#FFFFFF" stroke="#2B3A5C" stroke-width="4"/>'
              '<path d="M60 64 L64 56 L68 64 Z" fill="#FFFFFF" stroke="#2B3A5C" stroke-width="3"/>'
              '<path d="M46 78 H82 L88 124 H40 Z" fill="#2AA7B8" stroke="#2B3A5C" stroke-width="4" stroke-linejoin="round"/>'
              '<rect x="48" y="92" width="32" height="10" fill="#FFFFFF"/><path d="M60 97 h8 M64 93 v8" stroke="#E03A3A" stroke-width="3"/></g>')
    # The forceps: two broad steel blades with finger rings, their jaws' tip at the picture's top left corner and
    # the rings at its bottom right, drawn bold enough to read over the belly.
    write_svg("forceps", '<g transform="translate(10 10) rotate(45)" stroke="#1B2540" stroke-width="5" stroke-linejoin="round">'
              '<path d="M0 -1 L104 -17 L106 -5 L4 3 Z" fill="#E6EEF4"/><path d="M0 1 L104 17 L106 5 L4 -3 Z" fill="#A8BCCB"/>'
              '<circle cx="118" cy="-15" r="10" fill="none" stroke-width="7"/><circle cx="118" cy="15" r="10" fill="none" stroke-width="7"/>'
              '<circle cx="66" cy="0" r="6" fill="#1B2540"/></g>')
    write_svg("key", '<g stroke="#7A5A10" stroke-width="5" fill="#FFC83D"><circle cx="40" cy="64" r="22"/>'
              '<path d="M60 58 H116 V70 H104 V82 H94 V70 H60 Z"/></g><circle cx="40" cy="64" r="8" fill="#7A1E22"/>')
    write_svg("bolt", '<g stroke="#3A4A5A" stroke-width="5" fill="#B8C8D4"><path d="M34 34 h60 l10 18 h-80 Z"/>'
              '<rect x="52" y="52" width="24" height="62"/></g><path d="M52 64 h24 M52 78 h24 M52 92 h24" stroke="#3A4A5A" stroke-width="4"/>')
    write_svg("duck", '<g stroke="#8A5A00" stroke-width="4"><ellipse cx="60" cy="84" rx="40" ry="26" fill="#FFD23F"/>'
              '<circle cx="84" cy="46" r="20" fill="#FFD23F"/><path d="M100 44 L120 50 L100 56 Z" fill="#FF7A3D"/></g>'
              '<circle cx="88" cy="42" r="4" fill="#2B3A5C"/>')
    write_svg("opening", '<ellipse cx="64" cy="64" rx="62" ry="44" fill="#E89090"/><ellipse cx="64" cy="64" rx="52" ry="34" fill="#8A2A30"/>'
              '<ellipse cx="60" cy="58" rx="30" ry="14" fill="#A8383E"/>')
    write_svg("stitch", '<path d="M8 64 H120" stroke="#2B3A5C" stroke-width="7" stroke-linecap="round"/>'
              '<path d="M28 48 V80 M52 48 V80 M76 48 V80 M100 48 V80" stroke="#2B3A5C" stroke-width="6" stroke-linecap="round"/>', 128, 128)
    write_svg("tray", '<rect x="4" y="10" width="120" height="76" rx="16" fill="#8EA2B0"/><rect x="14" y="18" width="100" height="60" rx="10" fill="#C8D6E0"/>', 128, 96)
    write_svg("paddle", '<rect x="24" y="34" width="80" height="60" rx="18" fill="#3A4A5A" stroke="#1B2540" stroke-width="4"/>'
              '<rect x="32" y="42" width="64" height="44" rx="12" fill="#C8D6E0"/><rect x="54" y="94" width="20" height="30" rx="6" fill="#E03A3A"/>'
              '<path d="M58 52 L70 52 L62 64 L72 64 L56 80 L60 66 L52 66 Z" fill="#FFC83D"/>')
    write_svg("spark", '<path d="M64 4 L76 48 L122 40 L84 70 L108 116 L64 88 L20 116 L44 70 L6 40 L52 48 Z" fill="#FFE27A" '
              'stroke="#FF9A1E" stroke-width="5" stroke-linejoin="round"/>')
    # The monitor's strip: one segment of the trace, flat or with a beat, 2.2 by 1.2 of the strip.
    write_svg("ekg_flat", '<path d="M0 60 H220" stroke="#3DFF7A" stroke-width="7" fill="none"/>', 220, 120)
    write_svg("ekg_beat", '<path d="M0 60 H70 L84 48 L96 60 L106 60 L118 8 L132 112 L144 60 L160 60 L176 44 L192 60 H220" '
              'stroke="#3DFF7A" stroke-width="7" fill="none" stroke-linejoin="round"/>', 220, 120)
    # The patience bar's three looks and the HUD's icons.
    for name, colour in (("patience_green", "#4CD07A"), ("patience_orange", "#FFA53D"), ("patience_red", "#F0483E")):
        write_svg(name, f'<rect width="256" height="32" rx="16" fill="{colour}"/><rect x="10" y="5" width="236" height="8" rx="4" fill="#FFFFFF" opacity="0.45"/>', 256, 32)
    write_svg("patience", '<path d="M64 116 C20 84 6 60 6 38 A28 28 0 0 1 64 26 A28 28 0 0 1 122 38 C122 60 108 84 64 116 Z" '
              'fill="#F0483E" stroke="#FFFFFF" stroke-width="6"/><path d="M22 62 H46 L56 42 L70 84 L80 62 H106" stroke="#FFFFFF" stroke-width="8" fill="none" stroke-linejoin="round"/>')
    write_svg("bruise", '<g fill="#6A4A9A"><ellipse cx="64" cy="64" rx="48" ry="40" opacity="0.45"/><ellipse cx="60" cy="62" rx="30" ry="24" opacity="0.8"/></g>'
              '<ellipse cx="70" cy="70" rx="18" ry="13" fill="#3E2A6A"/><ellipse cx="50" cy="52" rx="9" ry="7" fill="#8A6AC0"/>')
    write_svg("frost", '<circle cx="64" cy="64" r="50" fill="#DDF4FF" stroke="#3A8FD0" stroke-width="6"/>'
              '<g stroke="#3A8FD0" stroke-width="7" stroke-linecap="round"><path d="M64 26 V102 M31 45 L97 83 M31 83 L97 45"/>'
              '<path d="M54 30 L64 40 L74 30 M54 98 L64 88 L74 98"/></g>')
    # The cold pack, the middle of its cold face at the picture's middle.
    write_svg("icepack", '<g transform="rotate(-25 64 64)"><rect x="30" y="40" width="68" height="56" rx="20" fill="#7ACBFF" stroke="#1B4A7A" stroke-width="6"/>'
              '<rect x="40" y="48" width="22" height="12" rx="6" fill="#FFFFFF" opacity="0.7"/>'
              '<path d="M56 96 L60 118 H68 L72 96" fill="#E8F6FF" stroke="#1B4A7A" stroke-width="5" stroke-linejoin="round"/>'
              '<g stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"><path d="M64 60 V80 M55 65 L73 75 M55 75 L73 65"/></g></g>')
    write_svg("cured", '<g fill="#FFD23F" stroke="#C88A00" stroke-width="3" stroke-linejoin="round">'
              '<path d="M18 30 l5 10 11 2 -8 8 2 11 -10 -5 -10 5 2 -11 -8 -8 11 -2 Z"/>'
              '<path d="M110 30 l5 10 11 2 -8 8 2 11 -10 -5 -10 5 2 -11 -8 -8 11 -2 Z" transform="translate(-10 0)"/></g>'
              '<circle cx="64" cy="72" r="46" fill="#4CD07A" stroke="#FFFFFF" stroke-width="7"/>'
              '<path d="M56 44 H72 V64 H92 V80 H72 V100 H56 V80 H36 V64 H56 Z" fill="#FFFFFF"/>'
              '<path d="M76 96 L88 108 L112 80" stroke="#2B3A5C" stroke-width="9" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    write_svg("clinic", '<rect x="8" y="8" width="112" height="112" rx="28" fill="#FFFFFF"/><path d="M52 24 H76 V52 H104 V76 H76 V104 H52 V76 H24 V52 H52 Z" fill="#E03A3A"/>')


# ---------------------------------------------------------------------------------------------------------------------
# Sounds: sox recipes, one line of effects each, that the build turns into the clinic's sounds.

SOUNDS = {
    "clinicTake": ("The forceps pull a thing out of the belly: a wet pop and a clink.",
                   "synth 0.25 sine 900:300 sine 1800:2600 remix - fade 0 0.25 0.2 gain -8"),
    "defibCharge": ("The defibrillator switches on and charges: a rising whine.",
                    "synth 0.9 sine 300:2400 tremolo 30 40 fade 0.05 0.9 0.2 gain -14"),
    "defibShock": ("A paddle fires: a buzzing zap.",
                   "synth 0.35 whitenoise lowpass 3000 synth 0.35 square amod 70 fade 0 0.35 0.3 gain -6"),
    "ekgBeep": ("The heart monitor's beep for a heartbeat.", "synth 0.12 sine 1000 fade 0 0.12 0.03 gain -10"),
    "electrodePick": ("A paddle taken up or pressed on: a short click.",
                      "synth 0.08 square 220 lowpass 1200 fade 0 0.08 0.07 gain -10"),
    "patientSigh": ("The patient gives up waiting: a long low groan.",
                    "synth 0.6 sawtooth 220:140 lowpass 900 tremolo 6 40 fade 0.05 0.6 0.3 gain -9"),
}


def sounds():
    folder = os.path.join(VARIANT, "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, (what, recipe) in SOUNDS.items():
        with open(os.path.join(folder, name + ".sox"), "w", encoding="utf-8") as f:
            f.write(recipe + "\n")


def audio(name, sound):
    """An object of its own that plays one of the clinic's sounds when the mini-game asks."""
    assert sound in SOUNDS, sound
    return obj(name, None, None, None, [{"AudioClipPlayer": {"audioClips": Flow([FlowMap({"clip": f"sounds/{sound}"})])}}])


# ---------------------------------------------------------------------------------------------------------------------
# Materials and clips.

MATERIALS = {
    "Wall": ("#CFE8E2", "The treatment room's mint wall."),
    "Sheet": ("#F4F8FB", "The bed's white sheet."),
    "Pillow": ("#FFFFFF", "The pillow."),
    "Frame": ("#8EA2B0", "The bed's steel frame."),
    "Device": ("#E8EEF2", "The defibrillator's white case."),
    "DeviceDark": ("#2B3A5C", "Its dark trim and the monitor's bezel."),
    "Screen": ("#0E1A24", "The monitor's screen."),
    "Lamp": ("#FFF4D8", "The operating lamp.", "#FFE8B0"),
}


def materials():
    for name, (colour, what, *glow) in MATERIALS.items():
        body = {"colors": {"_Color": colour}}
        if glow:
            body = {"shader": "Standard", "colors": {"_Color": colour, "_EmissionColor": glow[0]}}
        write(f"MiniGames/Materials/Clinic{name}.yaml", what, dump({"Material": flowed(body)}))
    for game in ("Ointment", "Surgery", "Defibrillator", "Bruises"):
        write(f"MiniGames/Materials/{game}Ring.yaml", f"The progress ring of the {game.lower()} game's tool: its \"_Arc2\" is the arc left, in degrees.",
              dump({"Material": flowed({"shader": "Sprites/Arc", "colors": {"_Color": "#FFFFFFE0"}, "floats": {"_Arc2": 360}})}))


def mat(name):
    return f"MiniGames/Materials/Clinic{name}"


def clip(folder, what, path, keys):
    """A finish clip, named "Anim" as the spots play it: the scale of one child over time."""
    curves = [flowed({"path": path, "property": f"localScale.{axis}", "curve": {"keys": [{"time": t, "value": s} for t, s in keys]}})
              for axis in "xy"]
    write(f"MiniGames/Clips/{folder}/Anim.yaml", what, {"AnimationClip": {"wrapMode": "Once", "curves": curves}})
    return f"MiniGames/Clips/{folder}/Anim"


# ---------------------------------------------------------------------------------------------------------------------
# The stage every mini-game shares: camera, room, bed and the patient.

def patient(extra=()):
    """The patient of the throws, the rider's figure in his hospital gown, on his back with his face to the camera."""
    look = tg.waving_look(GAME)
    look["Chest/Head/Visor/active"] = False
    look["Chest/Number/active"] = False
    return obj("Patient", PATIENT, (0, 180, 0), (PATIENT_SCALE,) * 3, None,
               [{"template": "Characters/Waving/Figure", "overrides": look}, *extra])


def stage(camera_y=0):
    return [
        # Mirrored like the game's other cameras when the settings' switch is on; the tool follows the finger
        # through it to the point of the picture under it.
        obj("Camera", (0, camera_y, CAMERA_Z), None, None, [{"Camera": {"orthographic": True, "orthographicSize": ORTHO, "nearClip": 1, "farClip": 60}}, {"CameraMirror": {}}]),
        obj("Cursor Depth", (0, 0, TOOL_Z - CAMERA_Z)),
        tg.deco("Wall", (0, 0, 6), "box", (40, 40, 1), mat("Wall"), shadows=False),
        tg.group("Bed", [tg.deco("Sheet", (0, 0, 0), "box", (7, 15, 0.8), mat("Sheet")),
                         tg.deco("Pillow", (0, 3.6, -0.5), "box", (3.4, 1.6, 0.5), mat("Pillow")),
                         tg.deco("Rail L", (-3.7, 0, 0.2), "box", (0.3, 15, 1.0), mat("Frame")),
                         tg.deco("Rail R", (3.7, 0, 0.2), "box", (0.3, 15, 1.0), mat("Frame"))], (0, -0.5, 1.4)),
    ]


def world_to_pointer(x, y, camera_y=0):
    """The pointer (fractions of the screen from the bottom left) that puts the tool on (x, y): the tool stands
    the finger's offset above the pointer and goes one and a half times as far sideways."""
    half_width = ORTHO * ASPECT
    px = x / 1.5
    py = y - FINGER[1]
    return round(0.5 + px / (2 * half_width), 4), round(0.5 + (py - camera_y) / (2 * ORTHO), 4)


def frame_fields(targets, tool, ring, patience, action, radius=None):
    fields = {
        "tool": ref(tool), "fingerOffset": v(*FINGER), "allMiniGameTargets": Flow(ref(t, "DoctorMiniGameTarget") for t in targets),
        "patienceCurve": curve(*patience), "actionTime": curve(*action),
        "toolProgressBar": ref(ring, "SpriteRenderer"), "camera": ref("Camera", "Camera"), "cursorDepth": ref("Cursor Depth"),
    }
    if radius:
        fields["radiusCurve"] = curve(*radius)
    return fields


# ---------------------------------------------------------------------------------------------------------------------
# The ointment: a hover treatment with eyes that follow the tube.

RASH = [(-0.52, 1.62), (0.55, 1.66), (-0.6, -0.1), (0.7, -0.85), (1.45, -0.4), (-1.5, -1.9)]


def ointment():
    plaster = clip("Plaster", "A plaster pressed on a treated spot: it pops up a little larger and settles.", "Plaster",
                   [(0, 0), (0.18, 1.25), (0.32, 1)])
    spots = []
    for i, (x, y) in enumerate(RASH):
        name = f"Spot {i + 1}"
        spots.append(obj(name, (x, y, SPOT_Z), None, None, [
            flowed({"DoctorMiniGameTarget": {"anims": [ref(name, "AnimationPlayer")], "marker": ref(f"{name}/Marker"),
                                             "objectsToEnable": [ref(f"{name}/Plaster")], "Use2DProgressAnim": True,
                                             "anim": ref(name, "Animatrix"), "neigborTargets": [ref(name, "DoctorMiniGameTarget")]}}),
            flowed({"AnimationPlayer": {"playAutomatically": False, "clips": [plaster]}}),
            # The rash pales and shrinks while the ointment works.
            flowed({"Animatrix": {"animatedObjects": [{"animatedObject": ref(f"{name}/Rash"), "useScale": True, "useAlpha": True,
                                                       "startScale": v(1, 1, 1), "endScale": v(0.45, 0.45, 1), "startAlpha": 1, "endAlpha": 0.15}]}}),
        ], [
            sprite("Rash", (0, 0, 0), pic("rash"), (0.62, 0.62), order=2),
            sprite("Marker", (0, 0, -0.02), pic("marker"), (0.86, 0.86), order=3,
                   components=[flowed({"AnimatedObject": {"loop": True, "animDuration": 1.2, "useScale": True,
                                                          "scaleCurve": {"keys": [[0, 1, 0, 0], [0.6, 1.15, 0, 0], [1.2, 1, 0, 0]]}}})]),
            sprite("Plaster", (0, 0, -0.04), pic("plaster"), (0.9, 0.9), order=4, active=False),
        ]))
    # His face, on the front of his head, whose eyes follow the tube.
    face = obj("Face", (0, 1.9, -0.95), None, None, None, [
        sprite("White L", (-0.26, 0, 0), "UI/Pictures/disc", (0.36, 0.36), order=1),
        sprite("White R", (0.26, 0, 0), "UI/Pictures/disc", (0.36, 0.36), order=1),
        obj("Eyes", (0, 0, -0.01), None, None, None, [
            sprite("Pupil L", (-0.26, 0, 0), "UI/Pictures/disc", (0.17, 0.17), "#2B3A5C", order=2),
            sprite("Pupil R", (0.26, 0, 0), "UI/Pictures/disc", (0.17, 0.17), "#2B3A5C", order=2)]),
        obj("Eyelids", (0, 0, -0.02), None, None, None, [
            sprite("Lid L", (-0.26, 0, 0), "UI/Pictures/disc", (0.4, 0.4), "#E6BFA2", order=3),
            sprite("Lid R", (0.26, 0, 0), "UI/Pictures/disc", (0.4, 0.4), "#E6BFA2", order=3)], active=False),
        sprite("Mouth", (0, -0.5, 0), "UI/Pictures/disc", (0.34, 0.12), "#9A4A48", order=1),
    ])
    tool = obj("Tool", (1.9, -3.4, TOOL_Z), None, None, [
        # The tube squeezes while it works on the spots under it.
        flowed({"DoctorToolAnimation": {"animatedObjects": [{"animatedObject": ref("Tool/Picture"), "useScale": True, "useAnimCurve": True,
                                                            "startScale": v(1, 1, 1), "endScale": v(0.9, 1.12, 1),
                                                            "animCurve": {"keys": [[0, 0, 0, 0], [0.25, 1, 0, 0], [0.5, 0, 0, 0], [0.75, 1, 0, 0], [1, 0, 0, 0]]}}]}}),
    ], [
        sprite("Picture", (0.45, -0.45, 0), pic("tube"), (1.5, 1.5), order=22),
        sprite("Ring", (0, 0, -0.05), "UI/Pictures/disc", (1.3, 1.3), order=23, material="MiniGames/Materials/OintmentRing"),
    ])
    targets = [f"Spot {i + 1}" for i in range(len(RASH))]
    fields = frame_fields(targets, "Tool", "Tool/Ring", patience=[(0, 14), (20, 20)], action=[(0, 0.7), (20, 0.45)],
                          radius=[(0, 0.95), (20, 1.2)])
    fields.update({"eyes": ref("Face/Eyes"), "eyelids": ref("Face/Eyelids"), "eyeMovementFactor": 0.07})
    return {"name": "Ointment", "active": False, "components": [{"DoctorMGPicking": fields}],
            "children": [*stage(), patient(), face, *spots, tool]}


# ---------------------------------------------------------------------------------------------------------------------
# Surgery: the swallowed things out of the belly and onto the tray.

FORCEPS = 2.8  # The forceps' picture, metres square; their tip is the tool's point.
THINGS = [("Key", "key", (-0.55, -1.35)), ("Duck", "duck", (0.55, -1.2)), ("Bolt", "bolt", (-0.25, -2.15)), ("Coin", "UI/Pictures/coin", (0.5, -2.05))]
TRAY = (-1.8, -3.7)


def surgery():
    pop = clip("Thing", "A thing taken out of the belly jumps in the forceps.", "Thing", [(0, 1), (0.15, 1.35), (0.3, 1)])
    items = []
    for i, (name, picture, (x, y)) in enumerate(THINGS):
        p = picture if "/" in picture else pic(picture)
        items.append(obj(name, (0, 0, SPOT_Z), None, None, [
            flowed({"DoctorMiniGameTarget": {"anims": [ref(name, "AnimationPlayer")], "target": ref(f"{name}/Point"), "marker": ref(f"{name}/Point"),
                                             "movableElement": ref(f"{name}/Thing"), "movableSprite": ref(f"{name}/Thing", "SpriteRenderer"),
                                             "objectsToEnable": [ref(f"{name}/Stitch")]}}),
            flowed({"AnimationPlayer": {"playAutomatically": False, "clips": [pop]}}),
        ], [
            sprite("Thing", (x, y, 0), p, (0.62, 0.62), order=5),
            sprite("Point", (x, y, -0.05), pic("marker"), (0.95, 0.95), order=6,
                   components=[flowed({"AnimatedObject": {"loop": True, "animDuration": 1.0, "showOnActivation": True, "useScale": True,
                                                          "scaleCurve": {"keys": [[0, 1, 0, 0], [0.5, 1.2, 0, 0], [1, 1, 0, 0]]}}})]),
            # A stitch across the opening for every thing taken out: the belly closes as they go.
            sprite("Stitch", (0, -1.7 + 0.3 * (i - 1.5), -0.03), pic("stitch"), (1.9, 0.5), order=4, active=False),
        ]))
    tx, ty = TRAY
    tray = [sprite("Tray", (tx, ty, -0.5), pic("tray"), (1.9, 1.4), order=1),
            obj("Tray Min", (tx - 0.6, ty - 0.3, 0)), obj("Tray Max", (tx + 0.6, ty + 0.3, 0))]
    opening = sprite("Opening", (0, -1.7, -0.8), pic("opening"), (2.4, 1.9), order=1)
    lamp = tg.deco("Lamp", (2.6, 4.3, -1.5), "cylinder", (1.6, 0.3), mat("Lamp"), rot=(90, 0, 0), shadows=False)
    tool = obj("Tool", (1.9, -3.4, TOOL_Z), None, None, [
        # The forceps close as the work goes on.
        flowed({"DoctorToolAnimation": {"animatedObjects": [{"animatedObject": ref("Tool/Picture"), "useLocRotation": True,
                                                            "startLocRotation": v(0, 0, 0), "endLocRotation": v(0, 0, 14)}]}}),
    ], [sprite("Picture", (FORCEPS * 0.42, -FORCEPS * 0.42, 0), pic("forceps"), (FORCEPS, FORCEPS), order=22)])
    ring = sprite("Ring", (0, 0, TOOL_Z - 0.1), "UI/Pictures/disc", (1.25, 1.25), order=23, active=False, material="MiniGames/Materials/SurgeryRing")
    targets = [name for name, _, _ in THINGS]
    fields = frame_fields(targets, "Tool", "Ring", patience=[(0, 16), (20, 24)], action=[(0, 0.9), (20, 0.6)])
    fields.update({"minPosStuff": ref("Tray Min"), "maxPosStuff": ref("Tray Max"), "toolDefaultSortingLayer": 22,
                   "takeThingsAudio": ref("Take Sound", "AudioClipPlayer")})
    return {"name": "Surgery", "active": False, "components": [{"DoctorMGSurgery": fields}],
            "children": [*stage(), patient(), opening, *items, *tray, lamp, tool, ring, audio("Take Sound", "clinicTake")]}


# ---------------------------------------------------------------------------------------------------------------------
# The defibrillator and its heart monitor.

PADS = [(-0.6, 0.05), (0.75, -1.25)]
DEVICE_VIEW = (0, -3.75, -1.5)  # Where the device stands once it has come up into view.
DEVICE_LOCAL = (0, -11.3, 22.91998)  # Its local place then, which the mini-game moves it to.
SEGMENTS = 5  # Five segments 2.2 apart that wrap past 4 keep one left of -3.4 at every moment.


def defibrillator():
    flash = clip("Spark", "The shock of a paddle: a spark that flares and settles.", "Spark", [(0, 0), (0.12, 1.6), (0.35, 1)])
    pads = []
    for i, (x, y) in enumerate(PADS):
        name = f"Pad {i + 1}"
        pads.append(obj(name, (0, 0, SPOT_Z), None, None, [
            flowed({"DoctorMiniGameTarget": {"anims": [ref(name, "AnimationPlayer")], "target": ref(f"{name}/Place"), "marker": ref(f"{name}/Place"),
                                             "movableElement": ref(f"{name}/Paddle"), "objectsToEnable": [ref(f"{name}/Spark")],
                                             "animationWhenActive": [ref(f"{name}/Place", "AnimatedObject")]}}),
            flowed({"AnimationPlayer": {"playAutomatically": False, "clips": [flash]}}),
        ], [
            sprite("Place", (x, y, 0), pic("marker"), (1.2, 1.2), order=3,
                   components=[flowed({"AnimatedObject": {"loop": True, "animDuration": 0.8, "useScale": True,
                                                          "scaleCurve": {"keys": [[0, 1, 0, 0], [0.4, 1.2, 0, 0], [0.8, 1, 0, 0]]}}})]),
            sprite("Spark", (x, y, -0.5), pic("spark"), (1.0, 1.0), order=21, active=False),
            sprite("Paddle", (0, -2.6, TOOL_Z - 2), pic("paddle"), (1.2, 1.2), order=20),
        ]))
    # The strip runs right at 5 a second; a segment past 4 jumps 2.2 behind the next one of the chain, so the trace
    # is whole from -5.9 to 2.9 of the strip: that is the screen's window, and the bezels hide the rest.
    strip_x = 1.5 * 0.35
    segments = [sprite(f"Segment {i + 1}", (-6.8 + 2.2 * i, 0, 0), pic("ekg_flat"), (2.2, 1.2), order=8, pixels=220) for i in range(SEGMENTS)]
    monitor = tg.group("Monitor", [
        tg.deco("Screen", (0, 0, 0), "box", (3.3, 1.2, 0.05), mat("Screen"), shadows=False),
        obj("Strip", (strip_x, 0, -0.06), None, (0.35, 0.35, 1), None, segments),
        tg.deco("Bezel L", (-1.98, 0, -0.1), "box", (0.9, 1.4, 0.06), mat("DeviceDark"), shadows=False),
        tg.deco("Bezel R", (1.98, 0, -0.1), "box", (0.9, 1.4, 0.06), mat("DeviceDark"), shadows=False),
        tg.deco("Bezel T", (0, 0.68, -0.1), "box", (4.8, 0.16, 0.06), mat("DeviceDark"), shadows=False),
        tg.deco("Bezel B", (0, -0.68, -0.1), "box", (4.8, 0.16, 0.06), mat("DeviceDark"), shadows=False),
    ], (0, 0.15, -0.32))
    device = tg.group("Device", [
        tg.deco("Case", (0, 0, 0), "box", (4.9, 1.9, 0.6), mat("Device")),
        monitor,
        sprite("Heart", (-2.05, 0.15, -0.45), pic("patience"), (0.55, 0.55), order=9),
        tg.deco("Button", (2.05, 0.15, -0.35), "cylinder", (0.45, 0.12), "Levels/Materials/PemvaroCross", rot=(90, 0, 0), shadows=False),
    ], (DEVICE_LOCAL[0], DEVICE_LOCAL[1] - 9, DEVICE_LOCAL[2]))
    anchor = tuple(a - b for a, b in zip(DEVICE_VIEW, DEVICE_LOCAL))
    segments_refs = [ref(f"Device Anchor/Device/Monitor/Strip/Segment {i + 1}", "SpriteRenderer") for i in range(SEGMENTS)]
    tool = obj("Tool", (0, -2.2, TOOL_Z))
    ring = sprite("Ring", (0, 0, TOOL_Z - 2.1), "UI/Pictures/disc", (1.55, 1.55), order=23, material="MiniGames/Materials/DefibrillatorRing")
    targets = [f"Pad {i + 1}" for i in range(len(PADS))]
    fields = frame_fields(targets, "Tool", "Ring", patience=[(0, 12), (20, 18)], action=[(0, 1.1), (20, 0.8)])
    fields["monitor"] = {"defLines": Flow(segments_refs), "defLifeSignal": pic("ekg_beat"), "defNoLifeSignal": pic("ekg_flat"),
                         "defibrilattoStartPos": ref("Paddle Rest"), "defibrilator": ref("Device Anchor/Device"),
                         "defibrilatorActiveAudio": ref("Charge Sound", "AudioClipPlayer"),
                         "defibrilatorUseAudio": ref("Shock Sound", "AudioClipPlayer"),
                         "ekgAliveAudio": ref("Beep Sound", "AudioClipPlayer"),
                         "electrodeActiveAudio": ref("Pick Sound", "AudioClipPlayer")}
    sounds = [audio("Charge Sound", "defibCharge"), audio("Shock Sound", "defibShock"), audio("Beep Sound", "ekgBeep"),
              audio("Pick Sound", "electrodePick")]
    return {"name": "Defibrillator", "active": False, "components": [{"DoctorMGDefibrilator": fields}],
            "children": [*stage(), patient(), *pads, obj("Paddle Rest", (1.6, -2.3, TOOL_Z - 2)),
                         obj("Device Anchor", anchor, None, None, None, [device]), tool, ring, *sounds]}


# ---------------------------------------------------------------------------------------------------------------------
# The bruises: a hover treatment whose ring shows how far the bruise under the cold pack has gone down.

BRUISES = [[(-0.38, 1.5), (0.1, 1.38)], [(-1.55, 0.25), (-1.6, -0.45)], [(0.85, -1.55), (1.35, -1.15)]]


def bruises():
    frost = clip("Frost", "The cold of the pack on a bruise gone down: a little frost that pops up and settles.", "Frost",
                 [(0, 0), (0.2, 1.3), (0.4, 1)])
    spots, names = [], []
    for g, group in enumerate(BRUISES):
        group_names = [f"Bruise{g + 1}{'ab'[i]}" for i in range(len(group))]
        for name, (x, y) in zip(group_names, group):
            names.append(name)
            spots.append(obj(name, (x, y, SPOT_Z), None, None, [
                flowed({"DoctorMiniGameTarget": {"anims": [ref(name, "AnimationPlayer")], "marker": ref(f"{name}/Marker"),
                                                 "objectsToEnable": [ref(f"{name}/Frost")], "objectsToDisableOnEnd": [ref(f"{name}/Bruise")],
                                                 "neigborTargets": [ref(n, "DoctorMiniGameTarget") for n in group_names],
                                                 "vibrationWhenAllNeigh": True}}),
                flowed({"AnimationPlayer": {"playAutomatically": False, "clips": [frost]}}),
            ], [
                sprite("Bruise", (0, 0, 0), pic("bruise"), (0.7, 0.7), order=2),
                sprite("Marker", (0, 0, -0.02), pic("marker"), (0.8, 0.8), order=3,
                       components=[flowed({"AnimatedObject": {"loop": True, "animDuration": 1.2, "useScale": True,
                                                              "scaleCurve": {"keys": [[0, 1, 0, 0], [0.6, 1.15, 0, 0], [1.2, 1, 0, 0]]}}})]),
                # Shown in the scene data; the mini-game hides every spot's frost when play starts.
                sprite("Frost", (0, 0, -0.04), pic("frost"), (0.8, 0.8), order=4),
            ]))
    tool = obj("Tool", (1.9, -3.4, TOOL_Z), None, None, None, [
        sprite("Picture", (0.35, -0.35, 0), pic("icepack"), (1.7, 1.7), order=22),
        sprite("Ring", (0, 0, -0.05), "UI/Pictures/disc", (1.3, 1.3), order=23, material="MiniGames/Materials/BruisesRing"),
    ])
    fields = frame_fields(names, "Tool", "Tool/Ring", patience=[(0, 15), (20, 22)], action=[(0, 0.8), (20, 0.5)],
                          radius=[(0, 0.9), (20, 1.15)])
    fields["OnStartMGEvent"] = {"calls": [{"target": FlowMap({"ref": "Bruises", "component": "DoctorMGRemoveMark"}), "method": "DisableTargets"}]}
    return {"name": "Bruises", "active": False, "components": [{"DoctorMGRemoveMark": fields}],
            "children": [*stage(), patient(), *spots, tool]}


# ---------------------------------------------------------------------------------------------------------------------
# The bonus level.

KINDS = [ointment, surgery, defibrillator, bruises]


def fourth_level():
    """A fourth level for the fourth mini-game: the garden again, by night, asking for more upgrades than the third.
    The scene "Main" is the shared one with the fourth level's row."""
    write("Levels/HospitalGardenNight.yaml", "Pemvaro's fourth treatment: the hospital garden again, at night, under a deep blue sky.",
          {"extends": "Levels/HospitalGarden", "name": "World", "overrides": {
              "Launch Upgrades/LevelUpgrades.minUpgradeLvl": 14, "Launch Upgrades/LevelUpgrades.maxUpgradeLvl": 22,
              "SceneLook.skyTop": "#101A38", "SceneLook.skyHorizon": "#34506E", "SceneLook.skyBottom": "#161C28",
              "SceneLook.fogColor": "#28384C", "SceneLook.ambientLight": "#4E5A6C"}})
    write("scenes/Level4.yaml", "Pemvaro's fourth treatment, loaded into the scene \"Main\" when it is chosen.",
          {"objects": [{"template": "Levels/HospitalGardenNight"}]})
    with open(os.path.join(CONTENT, "common", "scenes", "Main.yaml"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    third = next(i for i, line in enumerate(lines) if "sceneName: Level3" in line)
    lines.insert(third + 1, lines[third].replace("Level3", "Level4").replace("prefsID: 2", "prefsID: 3"))
    body = "\n".join(lines).split("\n", 1)[1]
    write("scenes/Main.yaml", "Pemvaro's scene \"Main\": the shared one with a fourth level, whose bonus is the fourth mini-game.", body)


def bonus_level():
    games = []
    for kind in KINDS:
        SCOPE[0] = kind.__name__.capitalize() + "/"
        games.append(kind())
    SCOPE[0] = ""
    doc = {"name": "Clinic", "components": [
        flowed({"SceneLook": {"skyTop": "#CFE8E2", "skyHorizon": "#EAF6F2", "skyBottom": "#CFE8E2", "fogColor": "#EAF6F2",
                              "fogStart": 200, "fogEnd": 400, "ambientLight": "#9AA8AE"}}),
        # One mini-game a level: the first level's is the ointment, then surgery, the defibrillator and the bruises.
        {"LevelObjectsController": {"levelObjects": [FlowMap({"enableObjs": Flow([ref(g["name"])])}) for g in games]}},
    ], "children": [
        # The throw's launcher waits out of sight: the mini-game ends the run through it.
        obj("Start", (0, -300, -300), None, None, [{"StartingPlayerLocation": {}}]),
        # The patient's voice: he groans when he has waited too long.
        obj("Voice", None, None, None, [{"RagdollAudio": {"onLoseMiniGame": Flow([FlowMap({"clip": "sounds/patientSigh"})])}}]),
        *games,
    ]}
    write("Levels/Clinic.yaml", "The clinic's treatment room, the bonus level of every level: the patient on his bed and one doctor mini-game\n"
          "for each level, each with its own camera, tool and progress ring.", doc)
    write("scenes/BonusLevel.yaml", "Pemvaro's bonus level, the treatment room, loaded into the scene \"Main\" when a mini-game opens.",
          {"objects": [{"template": "Levels/Clinic"}]})


# ---------------------------------------------------------------------------------------------------------------------
# The interface: the HUD, the play menu's button, the pre-run board's tools and the bonus level's menu.

def rect(anchor_min, anchor_max, pos, size):
    return flowed({"RectTransform": {"anchorMin": anchor_min, "anchorMax": anchor_max, "anchoredPosition": pos, "sizeDelta": size}})


def image(colour, picture=None, raycast=False, extra=None):
    comps = [flowed({"Image": {"color": colour, **({} if raycast else {"raycastTarget": False}), **(extra or {})}})]
    if picture:
        p = {"picture": picture, "pixelWidth": 128}
        if picture in ("UI/Pictures/panel", "UI/Pictures/button"):
            p["border"] = [28, 28, 28, 28] if picture.endswith("panel") else [34, 34, 34, 34]
        comps.append(flowed({"UiPicture": p}))
    return comps


def label(key=None, text=None, size=32, colour="#FFFFFF", align="MiddleCenter"):
    # The label fits its text from its own size down, so that size is the authored one too.
    fields = {"fontSize": size, "defaultFontSize": size, "fontStyle": "Bold", "alignment": align, "color": colour,
              "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": size // 2,
              "resizeTextMaxSize": size}
    if key:
        return flowed({"Vantorel.UI.Label": {**fields, "labelController": {"localizedStringKey": key}}})
    return flowed({"Vantorel.UI.Label": {**fields, "text": text}})


def ui(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


CENTRE = [0.5, 0.5]


def hud():
    bar = ui("Patience", [rect([0.5, 0.5], [0.5, 0.5], [-30, 0], [330, 40]),
                          flowed({"AnimatedObject": {"animDuration": 0.5, "useScale": True, "startOnlyWhenNotPlaying": True,
                                                     "scaleCurve": {"keys": [[0, 1, 0, 0], [0.25, 1.08, 0, 0], [0.5, 1, 0, 0]]}}})], [
        ui("Track", [rect([0, 0], [1, 1], [0, 0], [0, 0]), *image("#1B2540AA", pic("patience_green"))]),
        ui("Fill", [rect([0, 0], [1, 1], [0, 0], [-8, -8]),
                    *image("#FFFFFF", pic("patience_green"), extra={"type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1})]),
    ])
    panel = ui("Panel", [rect([0, 1], [1, 1], [0, -150], [-40, 92]), *image("#2B3A5CDD", "UI/Pictures/panel"),
                         flowed({"GuiRectAnim": {"myDirection": "up", "speed": 1.6, "hideImmediatelyOnCreate": True}})], [
        ui("Heart", [rect([0, 0.5], [0, 0.5], [46, 0], [58, 58]), *image("#FFFFFF", pic("patience"), extra={"preserveAspect": True})]),
        bar,
        ui("Progress", [rect([1, 0.5], [1, 0.5], [-56, 0], [100, 60]), label(text="0%", size=36, colour="#FFC83D")]),
    ], active=False)
    rewards = [ui(f"Reward {i + 1}", [rect(CENTRE, CENTRE, [0, 0], [220, 60]),
                                      flowed({"Text": {"text": "+0", "fontSize": 44, "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFC83D", "raycastTarget": False}}),
                                      flowed({"Outline": {"effectColor": "#5A3A00CC", "effectDistance": [2, -2]}}),
                                      flowed({"HitPointAnim": {"speed": 1.0, "translateSpeed": 1.2}})], active=False) for i in range(4)]
    hint = ui("Hint", [rect([0.5, 0], [0.5, 0], [40, 250], [120, 120]), *image("#FFFFFF", "UI/Pictures/finger", extra={"preserveAspect": True}),
                       flowed({"ScaleButton": {"animCurve": {"keys": [[0, 1, 0, 0], [0.5, 0.85, 0, 0], [1, 1, 0, 0]]}, "curveDuration": 1, "useIndependentTime": True}})],
              active=False)
    manager = {"miniGamePanel": ref("Panel", "GuiRectAnim"), "patienceBar": ref("Panel/Patience/Fill", "Image"),
               "defaultPatienceSprite": pic("patience_green"), "orangePatienceSprite": pic("patience_orange"), "redPatienceSprite": pic("patience_red"),
               "patienceBarAnimation": ref("Panel/Patience", "AnimatedObject"), "surgeryProgressLabel": ref("Panel/Progress", "Vantorel.UI.Label"),
               "fingerLoopAnimation": ref("Hint"), "hitPoints": Flow(ref(f"Rewards/Reward {i + 1}", "HitPointAnim") for i in range(4)),
               "canvas": ref(".", "RectTransform")}
    doc = {"name": "GamePlayLO", "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]), flowed({"BoardAnim": {}}), {"MiniGameManager": manager}],
           "children": [panel, ui("Rewards", [rect([0, 0], [1, 1], [0, 0], [0, 0])], rewards), hint]}
    write("UI/Boards/GamePlayLO.yaml", "The clinic's mini-game HUD: the patient's patience in its three colours, the treatment's progress, the coins a\n"
          "treated spot pays rising from it, and the finger that asks to touch and hold. The manager of the mini-games\n"
          "lives here; the canvas gives it the play menu's button and the run's own HUD.", doc)


def menu_button():
    icons = [ui(f"Level{i + 1}", [rect([0, 0.5], [0, 0.5], [40, 2], [54, 54]), *image("#FFFFFF", pic(p), extra={"preserveAspect": True})], active=False)
             for i, p in enumerate(("plaster", "forceps", "paddle", "icepack"))]
    # Between the menu's spin and mystery-box shortcuts.
    return ui("MiniGame", [rect([0.5, 0], [0.5, 0], [0, 540], [250, 90]), *image("#2AA7B8", "UI/Pictures/button", raycast=True),
                           flowed({"Button": {}}), flowed({"ButtonState": {"useScale": True, "upScale": [1, 1, 1], "downScale": [0.92, 0.92, 1]}}),
                           flowed({"GuiRectAnim": {"myDirection": "down", "speed": 1.6}})], [
        ui("Icons", [rect([0, 0], [1, 1], [0, 0], [0, 0])], icons),
        ui("Label", [rect(CENTRE, CENTRE, [4, 2], [130, 60]), label("Unlock", size=34)]),
        ui("Video", [rect([1, 0.5], [1, 0.5], [-34, 2], [42, 42]), *image("#FFFFFF", "UI/Pictures/video", extra={"preserveAspect": True})]),
        ui("Badge", [rect([1, 1], [1, 1], [-6, -6], [40, 40]), *image("#E03A3A", "UI/Pictures/disc")],
           [ui("Mark", [rect([0, 0], [1, 1], [0, 0], [0, 0]), flowed({"Text": {"text": "!", "fontSize": 30, "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False}})])]),
    ])


TOOLS = [(1.0, "+0%"), (1.15, "+15%"), (1.3, "+30%")]  # The tools' power: how much more patience they give.
LEVEL_TOOLS = ["tube", "forceps", "paddle", "icepack"]  # The tool of each level's mini-game, the way the buttons draw it.


def tools():
    buttons = []
    for i, (power, more) in enumerate(TOOLS):
        icons = [ui(f"Level{level + 1}", [rect(CENTRE, CENTRE, [0, 14], [92, 92]), *image("#FFFFFF", pic(p), extra={"preserveAspect": True})], active=False)
                 for level, p in enumerate(LEVEL_TOOLS)]
        slide = {"myDirection": "down", "speed": 1.6, "hideImmediatelyOnCreate": True}
        if i == 0:
            slide["relatedRectAnims"] = [ref("PreRun/Tools/Title", "GuiRectAnim")]
        children = [ui("Icons", [rect([0, 0], [1, 1], [0, 0], [0, 0])], icons),
                    ui("Patience", [rect(CENTRE, CENTRE, [0, -50], [140, 34]), label(text=more, size=26, colour="#2B3A5C")]),
                    # The video badge of a tool still to be freed; the first tool is free from the start.
                    ui("Video", [rect([1, 1], [1, 1], [-16, -16], [44, 44]), *image("#FF7A3D", "UI/Pictures/video", extra={"preserveAspect": True})],
                       active=None if i else False)]
        buttons.append(ui(f"Tool{i + 1}", [rect([0.5, 0], [0.5, 0], [-170 + 170 * i, 250], [150, 150]),
                                          *image(("#FFFFFFF2", "#E4EEF6F2", "#FFE9A8F2")[i], "UI/Pictures/panel", raycast=True),
                                          flowed({"Button": {"onClick": {"calls": [{"target": ref("PreRun", "PreGameplayBoard"), "method": "PreButtonAction", "argument": str(i)}]}}}),
                                          flowed({"ButtonState": {"useScale": True, "upScale": [1, 1, 1], "downScale": [0.92, 0.92, 1]}}),
                                          flowed({"GuiRectAnim": slide})], children))
    title = ui("Title", [rect([0.5, 0], [0.5, 0], [0, 400], [440, 84]), *image("#2B3A5CCC", "UI/Pictures/panel"),
                         flowed({"GuiRectAnim": {"myDirection": "down", "speed": 1.6, "hideImmediatelyOnCreate": True}})],
               [ui("Label", [rect([0, 0], [1, 1], [0, 0], [-30, -14]), label("minigame_choose_tool", size=38, colour="#FFC83D")])])
    finger = ui("Finger", [rect([0.5, 0], [0.5, 0], [-130, 200], [100, 100]), *image("#FFFFFF", "UI/Pictures/finger", extra={"preserveAspect": True}),
                           flowed({"ScaleButton": {"animCurve": {"keys": [[0, 1, 0, 0], [0.5, 0.85, 0, 0], [1, 1, 0, 0]]}, "curveDuration": 1, "useIndependentTime": True}})],
                active=False)
    return ui("Tools", [rect([0, 0], [1, 1], [0, 0], [0, 0])], [title, *buttons, finger])


def indent(text, spaces):
    pad = " " * spaces
    return "".join(pad + line + "\n" if line else "\n" for line in text.rstrip("\n").split("\n"))


def block(document, spaces):
    """An object as a list entry of a hand-written board, `spaces` in."""
    text = dump([document])
    return indent(text, spaces)


def play_menu():
    """The shared play menu with the mini-game button above the upgrades and the doctor tools on its pre-run board."""
    with open(os.path.join(CONTENT, "common", "UI", "Boards", "PlayMenu.yaml"), encoding="utf-8") as f:
        text = f.read()
    old_anims = "controllsAnims: [{ref: Upgrades}, {ref: Play}, {ref: InteractiveIcons}]"
    assert old_anims in text, "the shared menu's sliding controls changed"
    text = text.replace(old_anims, "controllsAnims: [{ref: Upgrades}, {ref: Play}, {ref: InteractiveIcons}, {ref: MiniGame}]", 1)
    old_board = "      - PreGameplayBoard: {tapToPlayAnim: {ref: PreRun/TapToPlay}, showOnStartPreGameplay: {ref: PreRun/TapToPlay}}\n"
    assert old_board in text, "the shared pre-run board moved"
    board = flowed({"PreGameplayBoard": {
        "tapToPlayAnim": ref("PreRun/TapToPlay"), "showOnStartPreGameplay": ref("PreRun/TapToPlay"), "PMSBoardVersion": True,
        "preGameplayButtonsGuiAnims": [ref(f"PreRun/Tools/Tool{i + 1}", "GuiRectAnim") for i in range(3)],
        "preGameplayButtonsGameObjects": [ref(f"PreRun/Tools/Tool{i + 1}") for i in range(3)],
        "adBadges": [ref(f"PreRun/Tools/Tool{i + 1}/Video") for i in range(3)],
        "iconsParents": [ref(f"PreRun/Tools/Tool{i + 1}/Icons", "Transform") for i in range(3)],
        "powerValues": [power for power, _ in TOOLS], "fingerLoopAnim": ref("PreRun/Tools/Finger")}})
    text = text.replace(old_board, "      - " + dump(board).strip() + "\n", 1)
    marker = "  - name: PreRun\n"
    assert marker in text
    text = text.replace(marker, "  # The way into the level's doctor mini-game: \"UNLOCK\" with a video while it is locked, then \"PLAY\".\n" +
                        block(menu_button(), 2) + marker, 1)
    end_of_prerun = "  # The launch meter of the games that have one, visible through the pre-run tap-to-play.\n"
    assert end_of_prerun in text
    text = text.replace(end_of_prerun, "      # The tools a mini-game offers: the second and third give more patience and are freed by a video.\n" +
                        block(tools(), 6) + end_of_prerun, 1)
    body = text.split("\n", 1)[1]  # The shared menu's own first comment line makes way for ours.
    write("UI/Boards/PlayMenu.yaml", "The clinic's play menu: the shared one, with the button of the level's doctor mini-game above the upgrades and\n"
          "the doctor tools on the pre-run board, which a mini-game offers before it starts.", body)


def main_canvas():
    """The shared canvas, with the mini-game HUD given the play menu's button and the run's own HUD."""
    with open(os.path.join(CONTENT, "common", "UI", "MainCanvas.yaml"), encoding="utf-8") as f:
        text = f.read()
    line = "      - template: UI/Boards/GamePlayLO\n"
    assert line in text
    overrides = {
        "MiniGameManager.mainGamePlayPanel": ref("Boards/GamePlay"),
        "MiniGameManager.minigameButton": ref("Boards/PlayMenu/MiniGame"),
        "MiniGameManager.buttonLabel": ref("Boards/PlayMenu/MiniGame/Label", "Vantorel.UI.Label"),
        "MiniGameManager.buttonNotificationContent": ref("Boards/PlayMenu/MiniGame/Badge"),
        "MiniGameManager.videoIconButton": ref("Boards/PlayMenu/MiniGame/Video"),
        "MiniGameManager.miniGameIcons": Flow(ref(f"Boards/PlayMenu/MiniGame/Icons/Level{i + 1}") for i in range(len(KINDS))),
    }
    text = text.replace(line, block({"template": "UI/Boards/GamePlayLO", "overrides": overrides}, 6), 1)
    line = "      - template: UI/Boards/PlayMenu\n"
    assert line in text
    button = {"MiniGame/Button.onClick": flowed({"calls": [{"target": ref("Boards/GamePlayLO", "MiniGameManager"), "method": "PlayMiniGameVideoButton"}]})}
    text = text.replace(line, block({"template": "UI/Boards/PlayMenu", "overrides": button}, 6), 1)
    body = text.split("\n", 1)[1]
    write("UI/MainCanvas.yaml", "The clinic's canvas: the shared one, whose mini-game HUD knows the play menu's mini-game button.", body)


def live_ops_menu():
    doc = {"name": "LiveOpsPlayMenu", "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]), flowed({"BoardAnim": {}})],
           "children": [
               # The shared bonus menu's tap to play, which the main scene wires to a run's start: a mini-game starts
               # from its tool on the pre-run board instead, so it stays away.
               ui("TapToPlay", [rect([0, 0], [1, 1], [0, 0], [0, 0]), flowed({"Button": {}})], active=False),
           ]}
    write("UI/Boards/LiveOpsPlayMenu.yaml", "The clinic's bonus menu: the treatment room is left to the mini-game and its pre-run board's tools.", doc)


def result_page():
    """The shared bonus result page without its row of coins picked up, which a mini-game has none of, and with the
    badge that a fully treated patient earns."""
    with open(os.path.join(CONTENT, "common", "UI", "Boards", "LiveOpsResultPage.yaml"), encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    start = lines.index("      - name: Coins")
    end = lines.index("      - name: Reward")
    del lines[start:end]
    text = "\n".join(lines)
    for row, y in (("Reward", -150), ("Bonus", -220)):
        old = f"      - name: {row}\n        components:\n          - RectTransform: {{anchorMin: [0.5, 1], anchorMax: [0.5, 1], anchoredPosition: [0, "
        assert old in text, row
        at = text.index(old) + len(old)
        text = text[:at] + str(y) + text[text.index("]", at):]
    coins = ", collectedCoinsTxt: {ref: Page/Coins/Value, component: Text}"
    assert coins in text
    text = text.replace(coins, ", winParticle: {ref: Page/Cured}")
    page = "sizeDelta: [460, 420]}"
    assert page in text
    text = text.replace(page, "sizeDelta: [460, 340]}", 1)
    # The page's own title names the loss (the patience ran out); a fully treated patient's badge brings the win's
    # title with it, on a strip of the page's white laid over the loss's.
    title = "labelController: {localizedStringKey: screens_bonus_done}"
    assert text.count(title) == 1, "the shared page's title moved"
    text = text.replace(title, "labelController: {localizedStringKey: minigame_lost}")
    won_title = ui("Title", [rect([0.5, 1], [0.5, 1], [0, -60], [440, 76]), *image("#FFFFFF")],
                   [ui("Label", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [420, 70]), label("screens_bonus_done", size=44, colour="#2B3A5C")])])
    badge = ui("Badge", [rect([0.5, 1], [0.5, 1], [0, 62], [130, 130]), *image("#FFFFFF", pic("cured"), extra={"preserveAspect": True}),
                         flowed({"AnimatedObject": {"showOnActivation": True, "animDuration": 0.45, "useScale": True,
                                                    "scaleCurve": {"keys": [[0, 0, 0, 0], [0.3, 1.2, 0, 0], [0.45, 1, 0, 0]]}}})])
    badge = ui("Cured", [rect([0, 0], [1, 1], [0, 0], [0, 0])], [won_title, badge], active=False)
    marker = "  - name: Video\n"
    assert marker in text
    # The badge sits over the page's top edge, on top of the page's own rows: the last child of the page.
    at = text.index(marker)
    text = text[:at] + block(badge, 6) + text[at:]
    body = text.split("\n", 3)[3]
    write("UI/Boards/LiveOpsResultPage.yaml", "The clinic's bonus result page: the mini-game's reward and bonus, with the offer to multiply them by a\n"
          "video, and a badge over the page when every spot of the patient was treated. The page pays once; every way\n"
          "off it leaves the bonus level.", body)


TEXTS = {
    # The clinic's record is a share of the way, not a distance.
    "label_record_share": ("BEST: {0}", "RÉCORD: {0}", "РЕКОРД: {0}", "الأفضل: {0}", "最佳：{0}"),
    "Play": ("PLAY", "JUGAR", "ИГРАТЬ", "العب", "开始"),
    "Unlock": ("UNLOCK", "DESBLOQUEAR", "ОТКРЫТЬ", "افتح", "解锁"),
    "minigame_choose_tool": ("CHOOSE A TOOL", "ELIGE UNA HERRAMIENTA", "ВЫБЕРИ ИНСТРУМЕНТ", "اختر أداة", "选择工具"),
    # The bonus result page's title when the patient's patience ran out.
    "minigame_lost": ("OUT OF PATIENCE!", "¡SE ACABÓ LA PACIENCIA!", "ТЕРПЕНИЕ ЛОПНУЛО!", "نفد الصبر!", "耐心耗尽了！"),
}


def texts():
    config = os.path.join(CONTENT, "common", "Core", "config.json")
    with open(config, encoding="utf-8") as f:
        lines = f.read().split("\n")
    lines = [l for l in lines if not any(l.strip().startswith(json.dumps(k) + ":") for k in TEXTS)]
    out, language = [], -1
    for line in lines:
        out.append(line)
        if line.strip().startswith('"label_record":'):
            language += 1
            pad = line[: len(line) - len(line.lstrip())]
            for key, values in TEXTS.items():
                out.append(f"{pad}{json.dumps(key)}: {json.dumps(values[language], ensure_ascii=False)},")
    assert language == 4
    with open(config, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


# ---------------------------------------------------------------------------------------------------------------------
# The playthrough.

def drag_over(points, hold, camera_y=0):
    """Press at the first point, then move through the others, holding `hold` seconds at each."""
    lines = []
    first = True
    for x, y in points:
        px, py = world_to_pointer(x, y, camera_y)
        lines.append(f"{'press' if first else 'move'} {px} {py}")
        lines.append(f"wait {hold}")
        first = False
    return lines


def playthrough():
    lines = [
        "# Pemvaro's doctor mini-games, each unlocked by a video and played by pointer drags: the first level's ointment",
        "# (the tube held over every spot of the rash until it has its plaster), lost once when the patience runs out and",
        "# won on the next try; then, with the levels won by a chosen level of the menu, surgery (each thing taken out of",
        "# the belly with the forceps) and the defibrillator (each paddle dragged onto its place on the chest).",
        "# Written by scripts/clinic_content.py: change the script, not this file.",
        "until ConsentAccept 5",
        "tap ConsentAccept",
        "wait 2",
        "tap? CharacterFirstChoose/Panel/Play",
        "wait 1",
        "# A first throw, so that the menu comes with its buttons.",
        "until TapToPlay 10",
        "wait 1.2",
        "tap TapToPlay",
        "wait 0.6",
        "press 0.5 0.5",
        "release",
        "until ResultPage/Video 40",
        "wait 4",
        "tap ResultPage/Video",
        "until TestAdClose 10",
        "wait 6",
        "tap TestAdClose",
        "until ResultPage/Continue 10",
        "wait 1",
        "tap ResultPage/Continue",
        "wait 6",
        "tap? TestAdClose",
    ]

    def open_game(name, level, lost=False):
        out = [f"# The {name}: unlocked by a video from the menu's button."]
        out += ["until Boards/PlayMenu/MiniGame 20", "wait 4", "tap? FortuneWheel/Panel/Buttons/Close", "wait 1",
                "tap Boards/PlayMenu/MiniGame"]
        if not lost:
            out += ["until TestAdClose 10", "wait 6", "tap TestAdClose"]
        out += ["until PreRun/Tools/Tool1 10", "wait 1.5", f"expect Minigame_{level} == 5"]
        return out

    def finish(shot):
        return ["release", "until LiveOpsResultPage/Get 20", "wait 2", f"shot {shot}", "tap LiveOpsResultPage/Get", "wait 6", "tap? TestAdClose"]

    # The ointment, lost: one spot touched starts the clock, then the tube waits beside him.
    lines += ["until Boards/PlayMenu/MiniGame 20", "wait 5", "tap? FortuneWheel/Panel/Buttons/Close", "wait 1", "shot minigame_menu.png"]
    lines += open_game("ointment", 0)
    lines += ["shot minigame_ointment_tools.png", "tap PreRun/Tools/Tool1", "wait 1"]
    (x, y) = RASH[3]
    lines += drag_over([(x, y)], 0.3)
    lines += [line.replace("press", "move") for line in drag_over([(2.2, -3.5)], 1)]
    lines += ["wait 9", "shot minigame_ointment_patience.png", "wait 7", "expect coinsValueString > 0"]
    lines += finish("minigame_ointment_lost_result.png")
    # Won: over every spot in turn.
    lines += open_game("ointment", 0, lost=True)
    lines += ["tap PreRun/Tools/Tool1", "wait 1"]
    lines += drag_over(RASH[:3], 0.9)
    lines += ["shot minigame_ointment.png"]
    last = [line.replace("press", "move") for line in drag_over(RASH[3:], 0.9)]
    last[-1] = "wait 0.8"  # The last spot is treated: the shot before the result page comes up over him.
    lines += last + ["shot minigame_ointment_won.png", "wait 0.4"]
    lines += finish("minigame_ointment_result.png")
    # Surgery, the defibrillator and the bruises are the second, third and fourth levels' mini-games.
    later = (("surgery", surgery_moves()), ("defibrillator", defib_moves()), ("bruises", bruise_moves()))
    for level, (name, game_lines) in enumerate(later, start=1):
        lines += [f"# The {name}, the mini-game of level {level + 1}: the level chosen on the level board."]
        lines += ["until Shortcuts/Levels 20", "wait 4", "tap? FortuneWheel/Panel/Buttons/Close", "wait 1"]
        lines += ["tap Shortcuts/Levels", "until LevelSelect/Panel/List 5", "wait 1.5",
                  "# The first locked level's tile offers it for a video.", f"tap Level{level + 1}/Try",
                  "until TestAdClose 10", "wait 6",
                  "tap TestAdClose", "wait 3", "tap? TestAdClose"]
        lines += open_game(name, level)
        lines += ["tap PreRun/Tools/Tool1", "wait 1"] + game_lines
        lines += finish(f"minigame_{name}_result.png")
    with open(os.path.join(ROOT, "tests", "play", GAME, "minigames.play"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def surgery_moves():
    """Each thing held under the forceps until it comes out (0.9 s of work, after a first 0.2 s), then the pointer
    follows it to the tray while it is put away (0.6 s, the forceps frozen), so that the next thing's work starts
    only when the forceps reach it: from its neighbour's place the forceps would already be within its reach."""
    # Beside the tray, out of reach of every thing: the finger stands below the forceps, so the tray itself is
    # too low to point at.
    tx, ty = world_to_pointer(TRAY[0] - 0.5, TRAY[1] + 0.4)
    out = []
    for i, (_, _, (x, y)) in enumerate(THINGS):
        px, py = world_to_pointer(x, y)
        out += [f"{'press' if i == 0 else 'move'} {px} {py}"]
        work = 1.1 if i == 0 else 0.9
        if i == 1:
            out += ["wait 0.5", "shot minigame_surgery.png", f"wait {work - 0.5 + 0.1:.1f}"]
        elif i == len(THINGS) - 1:
            # The last thing is out and lands on the tray: the shot comes before the win, 0.6 s after it.
            out += [f"wait {work + 0.45:.2f}", "shot minigame_surgery_won.png"]
            break
        else:
            out += [f"wait {work + 0.1:.1f}"]
        out += [f"move {tx} {ty}", "wait 0.6"]
        if i == 2:
            out += ["shot minigame_surgery_stitched.png"]
    return out


def bruise_moves():
    """The cold pack held between the two spots of each bruise, which go down together."""
    out = []
    for i, group in enumerate(BRUISES):
        x = sum(p[0] for p in group) / len(group)
        y = sum(p[1] for p in group) / len(group)
        px, py = world_to_pointer(x, y)
        out += [f"{'press' if i == 0 else 'move'} {px} {py}"]
        if i == len(BRUISES) - 1:
            # The last bruise has just gone down: the shot before the result page comes up over him.
            out += ["wait 0.9", "shot minigame_bruises_won.png"]
            break
        out += ["wait 1.2"]
        if i == 0:
            out += ["shot minigame_bruises.png"]
    return out


def defib_moves():
    out = ["wait 2", "shot minigame_defibrillator_start.png"]
    for i, (x, y) in enumerate(PADS):
        rx, ry = world_to_pointer(1.6, -2.3)
        px, py = world_to_pointer(x, y)
        last = i == len(PADS) - 1
        # The last paddle, partly charged already as it came back past its place, fires 0.7 s after the move: the
        # shot comes just after, before the result page.
        out += [f"press {rx} {ry}", "wait 0.2", f"move {px} {py}", "wait 0.8" if last else "wait 1.6"]
        if i == 0:
            out += ["shot minigame_defibrillator.png"]
        if last:
            out += ["shot minigame_defibrillator_won.png"]
        out += ["release", "wait 0.5"]
    return out


def main():
    sounds()
    pictures()
    materials()
    bonus_level()
    fourth_level()
    hud()
    play_menu()
    main_canvas()
    live_ops_menu()
    result_page()
    texts()
    playthrough()


if __name__ == "__main__":
    main()
