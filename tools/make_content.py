#!/usr/bin/env python3
"""Writes the figure, enemy, boss, prop and effect templates (Prefabs/), their animation clips (Anims/),
materials and textures under assets/ from the layouts below; the output is the same on every run, and CI checks
that the files match it. The levels (Levels/) and the scene (Scenes/Game) are the designers' own files, edited by
hand; this only starts a new level, and never writes over one:

    python3 tools/make_content.py                  # the templates, clips, materials and textures
    python3 tools/make_content.py --new-level 9    # Levels/Level9.json, a short level to edit from
"""

import json
import math
import os
import struct
import sys
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
HEADER = "// Written by tools/make_content.py from its layouts; change them there and run it again.\n"
LEVEL_HEADER = "// A level: edited by hand (docs/designing.md); the running game reloads it when it is saved.\n"

# The track: the squad runs along +z; the side walls are 16 apart around the middle of the steering bounds.
TRACK_MID = 0.95
TRACK_HALF = 8.0
WALL_L = TRACK_MID - TRACK_HALF
WALL_R = TRACK_MID + TRACK_HALF
CAM_BACK = 10.0      # the camera runs this far behind the squad's start line
CAM_HEIGHT = 10.5
CAM_PITCH = 34.0
RUN_SPEED = 6.5      # units per second
TILE = 10            # floor tiles are this long
SHOT_LAYER = 8       # the physics layer on which shots of both sides pass through each other

# Colours
SQUAD_BLUE = [0.16, 0.56, 1.0, 1]
IDLE_GREY = [0.62, 0.62, 0.66, 1]


# ---- writing ----

def fmt(value, indent=0, used=0):
    """JSON with short arrays and small objects kept on one line; `used` columns of the line are taken."""
    flat = json.dumps(value, separators=(", ", ": "))
    if used + len(flat) <= 112 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        lines = [pad + fmt(v, indent + 2, indent + 2) for v in value]
        return "[\n" + ",\n".join(lines) + "\n" + " " * indent + "]"
    lines = []
    for k, v in value.items():
        key = pad + json.dumps(k) + ": "
        lines.append(key + fmt(v, indent + 2, len(key)))
    return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"


def png_bytes(width, height, rows):
    """An RGBA PNG from rows already filtered (a 0 byte, then RGBA bytes), top row first."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + \
        chunk(b"IEND", b"")


def write_png(root, path, width, height, rows):
    """Writes <root>/Textures/<path>.png from rows already filtered (a 0 byte, then RGBA bytes), top row first."""
    data = png_bytes(width, height, rows)
    full = os.path.join(root, "Textures", path + ".png")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)



def write(path, value, header=HEADER):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(header + fmt(value) + "\n")


def r3(v):
    return [round(float(c), 4) for c in v]


def node(name=None, pos=None, rot=None, scale=None, comps=None, children=None, active=None, template=None,
         overrides=None):
    n = {}
    if template:
        n["template"] = template
    if name is not None:
        n["name"] = name
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = r3(pos)
    if rot is not None:
        n["rotation"] = r3(rot)
    if scale is not None:
        n["scale"] = r3(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    if overrides:
        n["overrides"] = overrides
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def override(path, type_name, **fields):
    return {"node": path, "component": type_name, "fields": fields}


# ---- looks ----
# A look is a built-in mesh shape sized by the node's scale, drawn with one material. Sizes are given as
# ("box", [x, y, z]), ("sphere", radius), ("capsule", radius, height), ("cylinder", radius, height) and
# ("saw", radius, thickness); the node carrying the look has no children, so its scale touches nothing else.

def shape_scale(mesh):
    kind = mesh[0]
    if kind == "box":
        return "Box", mesh[1]
    if kind == "sphere":
        return "Sphere", [mesh[1] * 2] * 3
    if kind in ("capsule", "cylinder"):
        return kind.capitalize(), [mesh[1] * 2, mesh[2] / 2, mesh[1] * 2]
    if kind == "saw":
        return "SawBlade", [mesh[1] * 2, mesh[2] / 0.04, mesh[1] * 2]
    raise ValueError(kind)


def looked(name, pos, mesh, material, rot=None, comps=None):
    shape, scale = shape_scale(mesh)
    return node(name, pos=pos, rot=rot, scale=scale, comps=[
        comp("MeshFilter", Shape=shape), comp("MeshRenderer", Materials=["Materials/" + material])] + (comps or []))


def solid(mesh):
    """The collider of something a figure dies against: its own mesh, so that splash rays find texture
    coordinates on it."""
    return [comp("MeshCollider")]


def obstacle(name, pos, mesh, material, rot=None):
    """A lethal prop: its look, a mesh collider, and its own copy of its texture for the splashes."""
    return looked(name, pos, mesh, material, rot=rot, comps=solid(mesh) + [comp("MatInit")])


# Materials by name: shader, colour, and a texture for the props that take splashes.
MATERIALS = {
    "Stick": ("Lit", [0.12, 0.12, 0.14, 1], None),
    "Head": ("Lit", [1, 1, 1, 1], None),          # each figure tints its own copy
    "Gun": ("Lit", [0.26, 0.27, 0.3, 1], None),
    "ShotSquad": ("Unlit", [1.0, 0.86, 0.2, 1], None),
    "ShotEnemy": ("Unlit", [1.0, 0.32, 0.12, 1], None),
    "Splat": ("Decal", [1, 1, 1, 1], "Splat"),    # tinted by the death effect
    "Flash": ("Unlit", [1.0, 0.93, 0.55, 1], None),
    "EnemyBody": ("Lit", [0.86, 0.18, 0.15, 1], None),
    "EnemyHead": ("Lit", [0.95, 0.3, 0.24, 1], None),
    "BossBody": ("Lit", [0.55, 0.16, 0.62, 1], None),
    "BossLimb": ("Lit", [0.42, 0.1, 0.5, 1], None),
    "BossEye": ("Unlit", [1.0, 0.92, 0.15, 1], None),
    "FloorA": ("Lit", [0.54, 0.58, 0.68, 1], "Floor"),
    "FloorB": ("Lit", [0.49, 0.53, 0.63, 1], "Floor"),
    "Shadow": ("BlobShadow", [0.08, 0.1, 0.2, 1], None),
    "Particle": ("Particles/Billboard", [1, 1, 1, 1], None),
    "Wall": ("Lit", [0.22, 0.4, 0.75, 1], None),
    "Metal": ("Lit", [0.5, 0.52, 0.56, 1], None),
    "Switch": ("Lit", [1, 1, 1, 1], "Plate"),  # a pressure pad inside hazard stripes
    "Crate": ("Lit", [1, 1, 1, 1], "Crate"),
    "Saw": ("Lit", [1, 1, 1, 1], "Saw"),
    "Door": ("Lit", [1, 1, 1, 1], "Door"),
    "Hazard": ("Lit", [1, 1, 1, 1], "Hazard"),
}


# Each level's own colours: its sky (top, bottom: what the fog fades into), its two floor tiles and its rails.
# The levels name them ("Materials/Levels/SkyN", "FloorAN", "FloorBN", "WallN"); a new level starts on the
# shared ones above.
PALETTES = {
    1: ([0.36, 0.62, 0.93], [0.86, 0.93, 1.0], [0.54, 0.58, 0.68], [0.49, 0.53, 0.63], [0.22, 0.4, 0.75]),   # meadow
    2: ([0.93, 0.62, 0.4], [1.0, 0.9, 0.74], [0.8, 0.7, 0.56], [0.74, 0.63, 0.5], [0.78, 0.4, 0.26]),      # desert
    3: ([0.5, 0.66, 0.84], [0.92, 0.95, 0.99], [0.74, 0.8, 0.88], [0.68, 0.74, 0.83], [0.32, 0.5, 0.72]),  # snow
    4: ([0.86, 0.5, 0.32], [0.99, 0.84, 0.66], [0.64, 0.56, 0.5], [0.58, 0.5, 0.45], [0.66, 0.3, 0.18]),   # autumn
    5: ([0.42, 0.3, 0.78], [0.86, 0.8, 1.0], [0.62, 0.58, 0.74], [0.56, 0.52, 0.69], [0.5, 0.3, 0.78]),    # crystal
    6: ([0.38, 0.48, 0.62], [0.8, 0.84, 0.88], [0.6, 0.62, 0.65], [0.55, 0.57, 0.6], [0.9, 0.66, 0.14]),   # city
    7: ([0.52, 0.3, 0.58], [1.0, 0.7, 0.55], [0.74, 0.62, 0.62], [0.68, 0.56, 0.57], [0.82, 0.34, 0.42]),  # sunset
    8: ([0.26, 0.58, 0.54], [0.84, 0.95, 0.88], [0.58, 0.66, 0.6], [0.52, 0.6, 0.55], [0.18, 0.5, 0.4]),   # marsh
}


def palettes():
    def colour(values):
        return " ".join("%g" % c for c in values) + " 1"

    for number, (top, bottom, floor_a, floor_b, wall) in PALETTES.items():
        files = {
            "Sky": ["shader Sky", "color _TopColor " + colour(top), "color _BottomColor " + colour(bottom)],
            "FloorA": ["shader Lit", "color _Color " + colour(floor_a), "texture _MainTex Textures/Floor"],
            "FloorB": ["shader Lit", "color _Color " + colour(floor_b), "texture _MainTex Textures/Floor"],
            "Wall": ["shader Lit", "color _Color " + colour(wall)],
        }
        for name, lines in files.items():
            path = os.path.join(ASSETS, "Materials", "Levels", "%s%d.mat" % (name, number))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("// Written by tools/make_content.py: level %d's colours.\n" % number + "\n".join(lines) + "\n")


def materials():
    for name, (shader, colour, texture) in MATERIALS.items():
        lines = ["shader " + shader, "color _Color " + " ".join("%g" % c for c in colour)]
        if texture:
            lines.append("texture _MainTex Textures/" + texture)
        path = os.path.join(ASSETS, "Materials", name + ".mat")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("// Written by tools/make_content.py.\n" + "\n".join(lines) + "\n")


# ---- textures ----
# 256 x 256 RGBA pictures drawn here pixel by pixel, so the splashes of a death have room to land.

TEX = 256


def png(path, pixel):
    rows = bytearray()
    for y in range(TEX - 1, -1, -1):  # PNG rows run top down; (0, 0) is the lower left here
        rows.append(0)
        for x in range(TEX):
            rgba = pixel(x, y)
            a = rgba[3] if len(rgba) > 3 else 255
            rows += bytes(max(0, min(255, int(c))) for c in (rgba[0], rgba[1], rgba[2], a))

    write_png(ASSETS, path, TEX, TEX, rows)


def grain(x, y, seed):
    """A repeatable value in 0..1 for a pixel."""
    n = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n & 0xFFFF) / 65535.0


def textures():
    def crate(x, y):
        border = x < 18 or x > TEX - 19 or y < 18 or y > TEX - 19
        diagonal = abs(x - y) < 12 or abs(x + y - TEX) < 12
        plank = (y // 32) % 2
        tone = 0.85 + 0.15 * grain(x // 3, y, 1) - 0.06 * plank
        if border or diagonal:
            return 120 * tone, 78 * tone, 40 * tone
        return 196 * tone, 146 * tone, 84 * tone

    def saw(x, y):
        dx, dy = x - TEX / 2, y - TEX / 2
        d = math.hypot(dx, dy) / (TEX / 2)
        ring = 0.5 + 0.5 * math.cos(d * 40)
        v = 150 + 60 * ring * (1 - d) + 20 * grain(x, y, 2)
        if d < 0.12:
            v = 80
        return v, v * 1.02, v * 1.08

    def door(x, y):
        panel = (x // 64 + y // 128) % 2
        edge = x % 64 < 4 or y % 128 < 4
        rivet = (x % 64 - 32) ** 2 + (y % 128 - 64) ** 2 < 25
        t = 0.9 + 0.1 * grain(x, y, 3)
        if edge:
            return 60 * t, 66 * t, 80 * t
        if rivet:
            return 200, 200, 210
        return (120 + 18 * panel) * t, (130 + 18 * panel) * t, (150 + 14 * panel) * t

    def hazard(x, y):
        stripe = ((x + y) // 32) % 2
        t = 0.92 + 0.08 * grain(x, y, 4)
        return (250 * t, 200 * t, 20 * t) if stripe else (35 * t, 35 * t, 40 * t)

    def floor(x, y):
        # Light tiles with a seam at their edges and a faint line down each lane.
        t = 0.94 + 0.06 * grain(x // 2, y // 2, 5)
        seam = y < 3 or y > TEX - 4
        lane = x % 64 < 2
        v = 170 if seam else (205 if lane else 228)
        return v * t, v * t, v * t

    def splat(x, y):
        # A white blot with ragged, soft edges and a few drops around it; the death effect tints it.
        dx, dy = (x - TEX / 2) / (TEX / 2), (y - TEX / 2) / (TEX / 2)
        d = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        edge = 0.55 + 0.08 * math.sin(5 * a + 1.3) + 0.05 * math.sin(9 * a + 0.4) + 0.03 * math.sin(17 * a)
        cover = 1 - min(1, max(0, (d - edge) / 0.12 + 0.5))
        for cx, cy, cr in ((0.72, 0.18, 0.07), (-0.68, -0.35, 0.06), (0.15, -0.8, 0.05), (-0.3, 0.74, 0.045)):
            dd = math.hypot(dx - cx, dy - cy)
            cover = max(cover, 1 - min(1, max(0, (dd - cr) / 0.04 + 0.5)))
        core = 0.85 + 0.15 * grain(x // 4, y // 4, 6)
        return 255 * core, 255 * core, 255 * core, 235 * cover

    png("Splat", splat)
    png("Floor", floor)
    png("Crate", crate)
    png("Saw", saw)
    png("Door", door)
    png("Hazard", hazard)


# ---- clips ----

def track(path, prop, axis, keys, post=None):
    curve = {"keys": keys}
    if post:
        curve["post"] = post
    return {"path": path, "property": prop, "axis": axis, "curve": curve}


def clip(path, name, loop, length, tracks, events=None):
    c = {"name": name, "loop": loop, "length": length, "tracks": tracks}
    if events:
        c["events"] = events
    write(path + ".anim", c)


# ---- the stick figure ----

SPINE = "Skelet.c/root/pelvis/spine_01"
ARM_R = SPINE + "/spine_02/spine_03/clavicle_r/upperarm_r"
ARM_L = SPINE + "/spine_02/spine_03/clavicle_l/upperarm_l"
LEG_L = "Skelet.c/root/pelvis/thigh_l"
LEG_R = "Skelet.c/root/pelvis/thigh_r"
PELVIS_Y = 0.95
HOLD_UPPER = -60.0   # the arms hold the gun forward
HOLD_LOWER = -30.0


def figure_pose(t_keys):
    """Tracks for every animated bone from a dict of channel -> keys; unnamed channels hold the rest pose.

    Every clip keys the same channels, so switching clips never leaves a bone where the last clip put it."""
    rest = {
        "pelvis.y": PELVIS_Y, "spine.x": 0, "spine.z": 0,
        "thigh_l.x": 0, "thigh_l.z": 0, "thigh_r.x": 0, "thigh_r.z": 0, "calf_l.x": 0, "calf_r.x": 0,
        "upperarm_l.x": HOLD_UPPER, "upperarm_l.z": 0, "upperarm_r.x": HOLD_UPPER, "upperarm_r.z": 0,
        "lowerarm_l.x": HOLD_LOWER, "lowerarm_r.x": HOLD_LOWER,
    }
    paths = {
        "pelvis": ("Skelet.c/root/pelvis", "LocalPosition"), "spine": (SPINE, "LocalEuler"),
        "thigh_l": (LEG_L, "LocalEuler"), "thigh_r": (LEG_R, "LocalEuler"),
        "calf_l": (LEG_L + "/calf_l", "LocalEuler"), "calf_r": (LEG_R + "/calf_r", "LocalEuler"),
        "upperarm_l": (ARM_L, "LocalEuler"), "upperarm_r": (ARM_R, "LocalEuler"),
        "lowerarm_l": (ARM_L + "/lowerarm_l", "LocalEuler"), "lowerarm_r": (ARM_R + "/lowerarm_r", "LocalEuler"),
    }
    tracks = []
    for channel, value in rest.items():
        bone, axis = channel.split(".")
        path, prop = paths[bone]
        keys = t_keys.get(channel, [[0, value]])
        tracks.append(track(path, prop, axis, keys))
    return tracks


def cycle(period, a, b, phase=0.0):
    """Keys swinging between a and b once per period, starting at a (or at b with phase 0.5)."""
    if phase:
        a, b = b, a
    return [[0, a], [period / 2, b], [period, a]]


def figure_clips():
    base = "Anims/Stickman/"
    clip(base + "Stand", "Stand", True, 2.0, figure_pose({
        "pelvis.y": [[0, PELVIS_Y], [1.0, PELVIS_Y - 0.02], [2.0, PELVIS_Y]],
    }))
    run = 0.5
    clip(base + "Run", "Run", True, run, figure_pose({
        "pelvis.y": [[0, PELVIS_Y], [run / 4, PELVIS_Y - 0.05], [run / 2, PELVIS_Y], [3 * run / 4, PELVIS_Y - 0.05],
                     [run, PELVIS_Y]],
        "spine.x": [[0, 10]],
        "thigh_l.x": cycle(run, -38, 34), "thigh_r.x": cycle(run, 34, -38),
        "calf_l.x": cycle(run, 12, 58), "calf_r.x": cycle(run, 58, 12),
    }))
    win = 0.8
    clip(base + "Win", "Win", True, win, figure_pose({
        "pelvis.y": [[0, PELVIS_Y], [win / 2, PELVIS_Y + 0.3], [win, PELVIS_Y]],
        "calf_l.x": cycle(win, 0, 35), "calf_r.x": cycle(win, 0, 35),
        "upperarm_l.x": [[0, 0]], "upperarm_r.x": [[0, 0]],
        "upperarm_l.z": cycle(win, -140, -165), "upperarm_r.z": cycle(win, 140, 165),
        "lowerarm_l.x": [[0, 0]], "lowerarm_r.x": [[0, 0]],
    }))
    clip(base + "BossFight", "BossFight", False, 0.4, figure_pose({
        "pelvis.y": [[0, PELVIS_Y], [0.4, PELVIS_Y - 0.1]],
        "spine.x": [[0, 0], [0.4, 14]],
        "thigh_l.x": [[0, 0], [0.4, -28]], "thigh_r.x": [[0, 0], [0.4, -20]],
        "calf_l.x": [[0, 0], [0.4, 44]], "calf_r.x": [[0, 0], [0.4, 36]],
    }))
    step = 0.4
    for name, sign in (("StepLeft", 1), ("StepRight", -1)):
        lead, trail = ("thigh_l.z", "thigh_r.z") if sign > 0 else ("thigh_r.z", "thigh_l.z")
        clip(base + name, name, True, step, figure_pose({
            "pelvis.y": [[0, PELVIS_Y - 0.08], [step / 2, PELVIS_Y - 0.03], [step, PELVIS_Y - 0.08]],
            "spine.x": [[0, 12]],
            "spine.z": [[0, 7 * sign]],
            lead: cycle(step, 0, -24 * sign),
            trail: cycle(step, 0, 10 * sign),
            "calf_l.x": [[0, 20]], "calf_r.x": [[0, 20]],
        }))


def shadow(radius):
    """A soft dark blob on the floor under an actor, about `radius` across to its visible edge; the renderer
    keeps it flat on the floor and draws every one in a single batch."""
    return node("Shadow", comps=[comp("BlobShadow", Radius=round(radius * 1.8, 3), Materials=["Materials/Shadow"])])


LIMB = 0.05  # radius of the sticks


def limb(name, pos, rot, length, children=()):
    """A bone with its stick hanging down from it. The stick's round ends are centred on the bone and on the
    next joint, so two sticks meeting at a bent knee or elbow close it with one round joint, no gap."""
    return node(name, pos=pos, rot=rot, children=[
        looked(name + "_mesh", [0, -length / 2, 0], ("capsule", LIMB, length + 2 * LIMB), "Stick"),
        *children])


def arm(side):
    s = 1 if side == "r" else -1
    hand_children = []
    if side == "r":
        gun = node("MinigunPlaceholderSkel", rot=[90, 0, 0], children=[
            looked("Minigun", [0, 0, 0.2], ("cylinder", 0.07, 0.5), "Gun", rot=[90, 0, 0]),
            node("ShootPos", pos=[0, 0, 0.5]),
        ])
        hand_children = [node("thumb_01_r", children=[node("thumb_02_r", children=[gun])])]
    hand = node("hand_" + side, pos=[0, -0.26, 0], children=hand_children)
    lower = limb("lowerarm_" + side, [0, -0.28, 0], [HOLD_LOWER, 0, 0], 0.26, [hand])
    upper = limb("upperarm_" + side, [0.04 * s, 0, 0], [HOLD_UPPER, 0, 0], 0.28, [lower])
    return node("clavicle_" + side, pos=[0.14 * s, 0.05, 0], children=[upper])


def leg(side):
    s = 1 if side == "r" else -1
    calf = limb("calf_" + side, [0, -0.45, 0], None, 0.45)
    return limb("thigh_" + side, [0.1 * s, 0, 0], None, 0.45, [calf])


def stickman():
    figure_clips()
    # Bars across the shoulders and the hips join the arms and legs to the torso, which runs from the hips
    # to the neck.
    shoulders = looked("shoulders_mesh", [0, 0.05, 0], ("capsule", LIMB, 0.36 + 2 * LIMB), "Stick",
                       rot=[0, 0, 90])
    spine3 = node("spine_03", pos=[0, 0.15, 0], children=[shoulders, arm("r"), arm("l")])
    spine2 = node("spine_02", pos=[0, 0.15, 0], children=[
        looked("torso_mesh", [0, 0.025, 0], ("capsule", 0.07, 0.55 + 0.14), "Stick"), spine3])
    hips = looked("hips_mesh", [0, 0, 0], ("capsule", LIMB, 0.2 + 2 * LIMB), "Stick", rot=[0, 0, 90])
    pelvis = node("pelvis", pos=[0, PELVIS_Y, 0], children=[
        hips, node("spine_01", pos=[0, 0.1, 0], children=[spine2]), leg("l"), leg("r")])
    clips = ["Anims/Stickman/" + n for n in ("Stand", "Run", "Win", "BossFight", "StepLeft", "StepRight")]
    write("Prefabs/Stickman.json", node("Stickman", comps=[
        comp("Rigidbody", UseGravity=False, IsKinematic=True),
        comp("CapsuleCollider", Radius=0.35, Height=1.9, Center=[0, 0.98, 0]),
        comp("PlayerMove", IdleColor=IDLE_GREY, MoveColor=SQUAD_BLUE, AttackDistance=15, AttackSpeed=2,
             BulletTemp="Prefabs/Bullet"),
        comp("Animator", Values=[0, 1, 2, 3, 4, 5], Clips=clips),
    ], children=[
        looked("Stickman_heads_sphere", [0, 1.72, 0], ("sphere", 0.19), "Head"),
        shadow(0.38),
        node("Skelet.c", children=[node("root", children=[pelvis])]),
    ]))


# ---- shots and effects ----

def bullets():
    write("Prefabs/Bullet.json", node("Bullet", comps=[
        comp("Rigidbody", UseGravity=False, IsKinematic=True),
        comp("SphereCollider", IsTrigger=True, Radius=0.16, Layer=SHOT_LAYER),
        comp("BaseBullet", MoveSpeed=24, HideTime=1.5),
    ], children=[looked("Shot", [0, 0, 0], ("capsule", 0.09, 0.7), "ShotSquad", rot=[90, 0, 0]),
                 looked("Flash", [0, 0, -0.1], ("sphere", 0.17), "Flash", comps=[comp("MuzzleFlash", Duration=0.05)])]))
    write("Prefabs/EnemyBullet.json", node("EnemyBullet", comps=[
        comp("Rigidbody", UseGravity=False, IsKinematic=True),
        comp("SphereCollider", IsTrigger=True, Radius=0.2, Layer=SHOT_LAYER),
        comp("BaseBullet", MoveSpeed=9, HideTime=3),
    ], children=[looked("Shot", [0, 0, 0], ("capsule", 0.13, 0.6), "ShotEnemy", rot=[90, 0, 0])]))


PARTICLE = "Materials/Particle"


def effects():
    # Played at the effect height; the splat sits on the floor below it.
    # The splat stays on the floor a while after the drops have gone, then fades.
    write("Prefabs/Effects/BloodEffect.json", node("BloodEffect", comps=[
        comp("ParticleEmitter", Burst=26, StartLifetime=0.7, StartSpeed=4.5, StartSize=0.2, Duration=0.1,
             ConeAngle=70, Gravity=9, MaxParticles=32, DestroyAfter=4.2, RenderMaterial=PARTICLE),
    ], children=[
        node("Object", pos=[0, -1.96, 0], rot=[0, 37, 0], scale=[2.1, 1, 2.1], comps=[
            comp("MeshFilter", Shape="Plane"), comp("MeshRenderer", Materials=["Materials/Splat"]),
            comp("FadeAway", Delay=1.5, Duration=2.5)]),
        # A puff where the body was.
        node("Burst", pos=[0, -0.9, 0], comps=[
            comp("ParticleEmitter", Burst=14, StartLifetime=0.35, StartSpeed=2.6, StartSize=0.42, Duration=0.1,
                 ConeAngle=180, Gravity=1, MaxParticles=16, RenderMaterial=PARTICLE)]),
        node("Drops", comps=[comp("ParticleEmitter", Burst=10, StartLifetime=0.5, StartSpeed=2, StartSize=0.32,
                                  Duration=0.1, ConeAngle=180, Gravity=4, MaxParticles=12,
                                  RenderMaterial=PARTICLE)]),
    ]))
    # Where a boss falls: a big burst of its colour (not tinted by anyone).
    write("Prefabs/Effects/BossBurst.json", node("BossBurst", comps=[
        comp("ParticleEmitter", StartColor=[0.7, 0.25, 0.8, 1], Burst=60, StartLifetime=0.9, StartSpeed=7,
             StartSize=0.55, Duration=0.1, ConeAngle=180, Gravity=5, MaxParticles=64, DestroyAfter=1.6,
             PlayOnCreate=True, RenderMaterial=PARTICLE),
    ], children=[
        node("Sparks", pos=[0, 2.5, 0], comps=[
            comp("ParticleEmitter", StartColor=[1, 0.92, 0.3, 1], Burst=30, StartLifetime=0.6, StartSpeed=10,
                 StartSize=0.25, Duration=0.1, ConeAngle=180, Gravity=8, MaxParticles=32, PlayOnCreate=True,
                 RenderMaterial=PARTICLE)]),
    ]))
    write("Prefabs/Effects/BloodEffect1.json", node("BloodEffect1", comps=[
        comp("ParticleEmitter", Burst=14, StartLifetime=0.45, StartSpeed=7, StartSize=0.1, Duration=0.1,
             ConeAngle=40, Gravity=12, MaxParticles=16, DestroyAfter=1.0, RenderMaterial=PARTICLE),
    ]))


# ---- enemies and bosses ----

def enemy():
    write("Prefabs/Enemy.json", node("Enemy", rot=[0, 180, 0], comps=[
        comp("CapsuleCollider", IsTrigger=True, Radius=0.45, Height=2.0, Center=[0, 1, 0]),
        comp("BaseEnemy", BulletTemp="Prefabs/EnemyBullet", BulletStartPos="Gun/ShootPos", FindDistance=11,
             AttackSpeed=0.8, FindAngle=20),
    ], children=[
        looked("Body", [0, 1.0, 0], ("capsule", 0.3, 1.1), "EnemyBody"),
        node("Gun", pos=[0.3, 1.15, 0.3], children=[
            looked("GunMesh", [0, 0, 0], ("box", [0.14, 0.14, 0.7]), "Gun"),
            node("ShootPos", pos=[0, 0, 0.45])]),
        looked("Head", [0, 1.72, 0], ("sphere", 0.21), "EnemyHead"),
        looked("LegL", [-0.14, 0.28, 0], ("capsule", 0.08, 0.56), "Stick"),
        looked("LegR", [0.14, 0.28, 0], ("capsule", 0.08, 0.56), "Stick"),
        shadow(0.45),
    ]))


BOSS_SHOULDER_Y = 3.3
BOSS_ARM = 2.3


def boss_clips():
    base = "Anims/Boss/"
    sl, sr = "ShoulderL", "ShoulderR"
    hl, hr = "HipL", "HipR"

    def pose(keys):
        rest = {sl + ".x": 0, sl + ".z": 0, sr + ".x": 0, sr + ".z": 0, hl + ".x": 0, hr + ".x": 0}
        out = []
        for channel, value in rest.items():
            bone, axis = channel.split(".")
            out.append(track(bone, "LocalEuler", axis, keys.get(channel, [[0, value]])))
        return out

    clip(base + "Idle", "Idle", True, 2.0, pose({sl + ".z": [[0, -6], [1, -9], [2, -6]],
                                                  sr + ".z": [[0, 6], [1, 9], [2, 6]]}))
    walk = 0.9
    walking = {hl + ".x": cycle(walk, -22, 22), hr + ".x": cycle(walk, 22, -22),
               sl + ".x": cycle(walk, 18, -18), sr + ".x": cycle(walk, -18, 18),
               sl + ".z": [[0, -8]], sr + ".z": [[0, 8]]}
    clip(base + "Walk", "Walk", True, walk, pose(walking))
    clip(base + "Enter", "Enter", True, walk, pose(walking))
    clip(base + "Roar", "Roar", False, 1.2, pose({
        sl + ".z": [[0, -8], [0.4, -120], [1.2, -100]], sr + ".z": [[0, 8], [0.4, 120], [1.2, 100]]}))
    # One strike a second: raise, then the live swing down through whoever stands in front, then back.
    clip(base + "Strike", "Strike", True, 1.0, pose({
        sl + ".x": [[0, 0], [0.2, -160], [0.25, -160], [0.4, -45], [0.5, -22], [1.0, 0]],
        sr + ".x": [[0, 0], [0.2, -160], [0.25, -160], [0.4, -45], [0.5, -22], [1.0, 0]],
        sl + ".z": [[0, 0], [0.25, 10], [0.4, 20], [1.0, 0]],
        sr + ".z": [[0, 0], [0.25, -10], [0.4, -20], [1.0, 0]],
        hl + ".x": [[0, 0], [0.3, -12], [1.0, 0]],
    }), events=[{"time": 0.25, "function": "HandActive"}, {"time": 0.6, "function": "HandInActive"}])
    clip(base + "Cheer", "Cheer", True, 0.7, pose({
        sl + ".z": cycle(0.7, -150, -170), sr + ".z": cycle(0.7, 150, 170)}))


def boss():
    boss_clips()

    def shoulder(side):
        s = -1 if side == "L" else 1
        hand = node("Hand" + side, pos=[0, -BOSS_ARM, 0], comps=[
            comp("SphereCollider", IsTrigger=True, Radius=0.75),
            comp("BossHand", Root={"node": "", "component": "BaseBoss"}),
        ], children=[looked("Fist", [0, 0, 0], ("sphere", 0.45), "BossLimb")])
        return node("Shoulder" + side, pos=[1.15 * s, BOSS_SHOULDER_Y, 0], children=[
            looked("Arm" + side, [0, -BOSS_ARM / 2, 0], ("capsule", 0.28, BOSS_ARM), "BossLimb"),
            hand])

    def hip(side):
        s = -1 if side == "L" else 1
        return node("Hip" + side, pos=[0.5 * s, 1.3, 0], children=[
            looked("Leg" + side, [0, -0.65, 0], ("capsule", 0.3, 1.3), "BossLimb")])

    clips = ["Anims/Boss/" + n for n in ("Idle", "Walk", "Roar", "Strike", "Cheer", "Enter")]
    write("Prefabs/Boss.json", node("Boss", comps=[
        comp("CapsuleCollider", IsTrigger=True, Radius=1.1, Height=4.4, Center=[0, 2.2, 0]),
        comp("BaseBoss", HP=40, AttackDistance=2.0, AttackMoveSpeed=3.5, FindDistance=40, AttackSpeed=1,
             TurnSpeed=360, DeathEffect="Prefabs/Effects/BossBurst"),
        comp("BossEvent"),
        comp("HitFlash", Duration=0.06, Strength=0.85),
        comp("Animator", Values=[-1, 0, 1, 2, 3, 4], Clips=clips, DefaultValue=-1),
    ], children=[
        looked("Body", [0, 2.5, 0], ("capsule", 1.0, 2.6), "BossBody"),
        looked("Head", [0, 4.15, 0], ("sphere", 0.7), "BossBody"),
        looked("EyeL", [-0.28, 4.25, 0.6], ("sphere", 0.12), "BossEye"),
        looked("EyeR", [0.28, 4.25, 0.6], ("sphere", 0.12), "BossEye"),
        shoulder("L"), shoulder("R"), hip("L"), hip("R"), shadow(1.4),
    ]))


# ---- props ----

def crate():
    write("Prefabs/Props/Crate.json", node("Crate", children=[
        obstacle("Box", [0, 0.8, 0], ("box", [1.6, 1.6, 1.6]), "Crate"),
    ]))


def saw():
    # MoveSaw slides the whole saw along x; the blade spins about the run direction in its own node, and the
    # disc under it (turned to stand upright) is what a figure touches and what its splashes paint.
    write("Prefabs/Props/Saw.json", node("Saw", comps=[comp("MoveSaw", MoveSpeed=2.5)], children=[
        looked("Rail", [0, -1.05, 0], ("box", [0.3, 0.1, 0.3]), "Metal"),
        node("Blade", pos=[0, 0, 0], comps=[comp("Rotater")], children=[
            obstacle("Disc", [0, 0, 0], ("saw", 1.1, 0.1), "Saw", rot=[90, 0, 0]),
        ]),
    ]))


def spinner():
    write("Prefabs/Props/Spinner.json", node("Spinner", children=[
        looked("Post", [0, 1.1, 0.5], ("cylinder", 0.16, 2.2), "Metal"),
        node("Hub", pos=[0, 2.3, 0], comps=[comp("Rotater")], children=[
            obstacle("Bar", [0, 0, 0], ("box", [4.4, 0.4, 0.4]), "Hazard"),
        ]),
    ]))


DOOR_PANELS = 4  # per door


def doors():
    # Two doors hinged at the walls meet in the middle; the switch swings them open along the walls. Each door
    # is a row of panels about two units wide: a splash is sized in texture pixels and lands around the middle
    # of what was hit, so on one 8-unit panel it would be four units wide and far from the figure.
    half = TRACK_HALF - 0.1
    width = half / DOOR_PANELS

    def panels(side):
        return [obstacle("Panel%d" % (k + 1), [side * width * (k + 0.5), 1.3, 0], ("box", [width, 2.6, 0.35]),
                         "Door") for k in range(DOOR_PANELS)]

    write("Prefabs/Props/Doors.json", node("Doors", children=[
        node("HingeL", pos=[WALL_L + 0.1 - TRACK_MID, 0, 0], children=panels(1)),
        node("HingeR", pos=[WALL_R - 0.1 - TRACK_MID, 0, 0], children=panels(-1)),
    ]))


# ---- levels ----

class Level:
    def __init__(self, number, squad, stop_z, boss_hp, bosses=1, sight=11, rate=0.8):
        self.number = number
        self.sight = sight            # how far this level's guards see, and how often they fire
        self.rate = rate
        self.squad = squad            # x of each starting figure
        self.stop_z = stop_z          # where the squad stands when the run ends
        self.boss_hp = boss_hp
        self.bosses = bosses
        self.idle = []                # (name, x, z, linked names)
        self.enemies = []
        self.props = []
        self.count = {}

    def name(self, kind):
        self.count[kind] = self.count.get(kind, 0) + 1
        return "%s%d" % (kind, self.count[kind])

    def group(self, z, xs):
        names = [self.name("Idle") for _ in xs]
        for name, x in zip(names, xs):
            self.idle.append((name, x, z, [n for n in names if n != name]))

    def enemy(self, x, z, fire=True, find=None, rate=None, route=None):
        """A soldier; with `route` ("SideToSide", "Wide" or "Box") it is carried along by an animation."""
        name = self.name("Enemy")
        fields = {"FindDistance": find or self.sight, "AttackSpeed": rate or self.rate}
        if not fire:
            fields["BulletTemp"] = None
        if route:
            rname = "Route" + name[len("Enemy"):]
            points = ROUTES[route]["points"]
            fields["PatrolPoints"] = ["Enemies/%s/P%d" % (rname, i) for i in range(len(points))]
            soldier = node(template="Prefabs/Enemy", name=name, overrides=[override("", "BaseEnemy", **fields)])
            self.enemies.append(node(rname, pos=[x, 0, z], comps=[
                comp("Animator", Values=[0], Clips=["Anims/Patrol/" + route])], children=[
                node("Carrier", children=[soldier]),
                *[node("P%d" % i, pos=[p[0], 0, p[1]]) for i, p in enumerate(points)]]))
        else:
            # A guard that stays put keeps looking at one point, towards the squad.
            post = "Post" + name[len("Enemy"):]
            fields["PatrolPoints"] = ["Enemies/%s/Look" % post]
            self.enemies.append(node(post, pos=[x, 0, z], children=[
                node(template="Prefabs/Enemy", name=name, overrides=[override("", "BaseEnemy", **fields)]),
                node("Look", pos=[0, 0, -5])]))

    def crate(self, x, z):
        self.props.append(node(template="Prefabs/Props/Crate", name=self.name("Crate"), pos=[x, 0, z]))

    def saw(self, z, left, right, speed=2.5, left_start=False):
        self.props.append(node(template="Prefabs/Props/Saw", name=self.name("Saw"), pos=[left, 1.1, z],
                               overrides=[override("", "MoveSaw", LeftX=left, RightX=right, MoveSpeed=speed,
                                                   LeftStart=left_start)]))

    def spinner(self, x, z):
        self.props.append(node(template="Prefabs/Props/Spinner", name=self.name("Spinner"), pos=[x, 0, z]))

    def doors(self, z, switch_x, switch_lead=15):
        """Doors across the track at z, and `switch_lead` before them the floor switch that swings them open."""
        doors = "Props/" + self.name("Doors")
        self.props.append(node(template="Prefabs/Props/Doors", name=doors[len("Props/"):], pos=[TRACK_MID, 0, z]))
        switch = self.name("Switch")
        self.props.append(node(switch, pos=[switch_x, 0, z - switch_lead], comps=[
            comp("BoxCollider", IsTrigger=True, Size=[2.4, 0.3, 2.4], Center=[0, 0.15, 0]),
            comp("DoorSwitch", Doors=[doors + "/HingeL", doors + "/HingeR"], Froms=[[0, 0, 0], [0, 0, 0]],
                 Tos=[[0, -90, 0], [0, 90, 0]], Switch="Props/%s/Plate" % switch, UpSwitchPos=[0, 0.05, 0],
                 DownSwitchPos=[0, -0.06, 0]),
        ], children=[looked("Plate", [0, 0.05, 0], ("box", [2.2, 0.1, 2.2]), "Switch")]))

    def build(self, header):
        end = self.stop_z + 40
        # Floor tiles in two tones show the speed of the run; walls and floor are harmless ground.
        tiles = []
        for k, z0 in enumerate(range(-20, int(end) + 1, TILE)):
            tiles.append(looked("Floor%d" % (k + 1), [TRACK_MID, -0.25, z0 + TILE / 2],
                                ("box", [TRACK_HALF * 2, 0.5, TILE]), "FloorA" if k % 2 else "FloorB",
                                comps=[comp("BoxCollider"), comp("Ground")]))
        length = end + 20
        walls = [looked(name, [x, 0.6, end / 2 - 10], ("box", [1, 1.2, length]), "Wall",
                        comps=[comp("BoxCollider"), comp("Ground")])
                 for name, x in (("WallL", WALL_L - 0.5), ("WallR", WALL_R + 0.5))]
        track = node("Track", children=tiles + walls)
        squad = []
        for i, x in enumerate(self.squad):
            squad.append(node(template="Prefabs/Stickman", name="Player%d" % (i + 1), pos=[x, 0, 0],
                              overrides=[override("", "PlayerMove", CurState="Move")]))
        for name, x, z, links in self.idle:
            # Facing the squad, a little aside: a figure turned exactly backwards would never turn round.
            squad.append(node(template="Prefabs/Stickman", name=name, pos=[x, 0, z], rot=[0, 160, 0],
                              overrides=[override("", "PlayerMove",
                                                  LinkedTrans=["Figures/" + n for n in links])]))
        # Bosses wait out of the squad's range; Enter puts each at its start point. Both start points are in
        # firing range of the squad, so a boss that never makes its entrance is shot where it stands.
        bosses, points = [], []
        for i in range(self.bosses):
            x = TRACK_MID + (0 if self.bosses == 1 else (-3 + 6 * i))
            start = "BossPoints/Start%d" % (i + 1)
            enter = "BossPoints/Enter%d" % (i + 1)
            points += [node("Start%d" % (i + 1), pos=[x, 0, self.stop_z + (16 if self.bosses == 1 else 11)]),
                       node("Enter%d" % (i + 1), pos=[x, 0, self.stop_z + 8])]
            bosses.append(node(template="Prefabs/Boss", name="Boss%d" % (i + 1), pos=[x, 0, self.stop_z + 30],
                               rot=[0, 180, 0],
                               overrides=[override("", "BaseBoss", StartPoint=start, EnterPoint=enter,
                                                   HP=self.boss_hp)]))
        boss_point_z = self.stop_z - CAM_BACK
        level = node("Level%d" % self.number, comps=[
            comp("Controller", BloodEffect="Prefabs/Effects/BloodEffect", BloodEffect1="Prefabs/Effects/BloodEffect1",
                 Cam="Cam", Players=["Figures/Player%d" % (i + 1) for i in range(len(self.squad))],
                 BossPoint="BossPoint", BossGroup="Bosses", Dir=[0, 0, 1], Speed=RUN_SPEED),
        ], children=[
            # Cam runs with the squad; the camera itself, on View, slides after the squad so it stays in view.
            node("Cam", pos=[TRACK_MID, CAM_HEIGHT, -CAM_BACK], rot=[CAM_PITCH, 0, 0],
                 comps=[comp("CameraMove", Speed=RUN_SPEED)], children=[
                     node("View", comps=[
                         comp("Camera", FieldOfView=55, FarClip=300, ClearFlags="Sky", FogStart=25, FogEnd=80),
                         comp("CameraFollow", Squad={"node": "", "component": "Controller"})])]),
            track,
            node("Figures", children=squad),
            node("Props", children=self.props),
            node("Enemies", children=self.enemies),
            node("BossPoint", pos=[TRACK_MID, 0, boss_point_z]),
            node("BossPoints", children=points),
            node("Bosses", children=bosses),
        ])
        write("Levels/Level%d.json" % self.number, level, header)


# Patrol routes relative to the route's node: points (x, z) in order, walked in a loop by the carrier.
ROUTES = {
    "SideToSide": {"points": [(-2.5, 0), (2.5, 0)], "period": 6.0},
    "Wide": {"points": [(-4, 0), (4, 0)], "period": 8.0},
    "Box": {"points": [(-2, 0), (2, 0), (2, 3), (-2, 3)], "period": 8.0},
}


def patrol_clips():
    for name, route in ROUTES.items():
        pts = route["points"] + [route["points"][0]]
        leg_time = route["period"] / (len(pts) - 1)
        xs = [[i * leg_time, p[0]] for i, p in enumerate(pts)]
        zs = [[i * leg_time, p[1]] for i, p in enumerate(pts)]
        clip("Anims/Patrol/" + name, name, True, route["period"],
             [track("Carrier", "LocalPosition", "x", xs), track("Carrier", "LocalPosition", "z", zs)])


def scaffold(number):
    """A short level to start from: a squad of three, one group to recruit, a crate, a guard, a boss."""
    path = os.path.join(ASSETS, "Levels", "Level%d.json" % number)
    if os.path.exists(path):
        raise SystemExit("%s exists; the level files are edited by hand and never written over" % path)
    level = Level(number, squad=[0.0, 1.0, 2.0], stop_z=120, boss_hp=80)
    level.group(16, [3.5, 4.5, 5.5])
    level.crate(-3.5, 30)
    level.enemy(1.0, 48, fire=False)
    level.build(header=LEVEL_HEADER)
    print("wrote %s; raise MaxLevel in assets/Scenes/Game.json to %d to play it" % (path, number))


def ui_clips():
    # The hint hands breathe in and out while they wait for the first touch.
    keys = [[0, 1], [0.4, 1.18], [0.8, 1]]
    clip("Anims/UI/HandPulse", "HandPulse", True, 0.8,
         [track("", "LocalScale", "x", keys), track("", "LocalScale", "y", keys)])


def main():
    ui_clips()
    materials()
    palettes()
    textures()
    stickman()
    bullets()
    effects()
    enemy()
    boss()
    crate()
    saw()
    spinner()
    doors()
    patrol_clips()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--new-level" and sys.argv[2].isdigit() and int(sys.argv[2]) > 0:
        scaffold(int(sys.argv[2]))
    elif len(sys.argv) == 1:
        main()
    else:
        raise SystemExit(__doc__)
