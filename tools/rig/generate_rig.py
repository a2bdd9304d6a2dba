#!/usr/bin/env python3
"""Writes content/Skeletons/Humanoid.json: the one rig of the hero and the enemies, its silhouette,
its equipment places, its ragdoll list and every animation the game plays on it.

Poses are written in the figure's own space (facing right, feet on the ground at y = 0, lengths in
world units, angles in degrees counter-clockwise with 0 pointing forward and -90 straight down).
A pose names where the hips sit, how the spine and head lean, where the hands and feet go (solved
with two-bone IK) or the angles of the limbs, and the angle of each held weapon; this script turns
that into the per-bone offsets from the set-up pose that the animation format keys.

    python3 tools/rig/generate_rig.py            # rewrites content/Skeletons/Humanoid.json
    python3 tools/rig/generate_rig.py --check    # fails when the file is not what it would write
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "Skeletons", "Humanoid.json")

CATEGORIES = ["Fist", "Dagger", "Axe", "Spear", "Sword1h", "Sword2h", "Revolver"]

# ---------------------------------------------------------------------------------------------
# Bones: name, parent, x, y (in the parent's space), rotation (relative to the parent), length.
# "R" limbs are the near side (drawn over the body, the weapon hand); "L" limbs the far side.
HIP_Y = 0.98
BONES = [
    ("root", None, 0, 0, 0, 0),
    ("hip", "root", 0, HIP_Y, 90, 0.1),
    ("torso", "hip", 0.1, 0, 0, 0.46),
    ("neck", "torso", 0.46, 0, 0, 0.1),
    ("head", "neck", 0.1, 0, 0, 0.3),
    ("headCenter", "head", 0.14, 0, 0, 0),
    ("hatHolder", "head", 0.26, 0, -90, 0),
    ("tail", "head", 0.2, 0.12, 150, 0.26),
    ("cape", "torso", 0.42, 0.1, 180, 0),
    ("upperArmL", "torso", 0.44, 0, 180, 0.3),
    ("foreArmL", "upperArmL", 0.3, 0, 0, 0.27),
    ("handL", "foreArmL", 0.27, 0, 0, 0.1),
    ("leftWeaponHolder", "handL", 0.05, 0, 90, 0),
    ("leftFistHolder", "handL", 0.06, 0, 0, 0),
    ("upperArmR", "torso", 0.44, 0, 180, 0.3),
    ("foreArmR", "upperArmR", 0.3, 0, 0, 0.27),
    ("handR", "foreArmR", 0.27, 0, 0, 0.1),
    ("rightWeaponHolder", "handR", 0.05, 0, 90, 0),
    ("rightFistHolder", "handR", 0.06, 0, 0, 0),
    ("weapon2HHolder", "handR", 0.05, 0, 90, 0),
    ("thighL", "hip", 0, 0, 180, 0.46),
    ("shinL", "thighL", 0.46, 0, 0, 0.46),
    ("footL", "shinL", 0.46, 0, 90, 0.2),
    ("thighR", "hip", 0, 0, 180, 0.46),
    ("shinR", "thighR", 0.46, 0, 0, 0.46),
    ("footR", "shinR", 0.46, 0, 90, 0.2),
]
BONE = {b[0]: b for b in BONES}
ANIMATED = ["root", "hip", "torso", "neck", "head", "tail", "upperArmL", "foreArmL", "handL",
            "upperArmR", "foreArmR", "handR", "thighL", "shinL", "footL", "thighR", "shinR", "footR"]

# The ragdoll that replaces a killed figure: one body per listed bone, in this order (index 2
# takes the blow), each a capsule of `length` along the bone and `radius`, hinged to the nearest
# listed ancestor at the bone's origin within `limits` degrees.
RAGDOLL = [
    {"bone": "hip", "length": 0.16, "radius": 0.13, "limits": [0, 0]},
    {"bone": "head", "length": 0.22, "radius": 0.13, "limits": [-40, 40]},
    {"bone": "torso", "length": 0.5, "radius": 0.14, "limits": [-30, 30]},
    {"bone": "upperArmR", "length": 0.3, "radius": 0.065, "limits": [-160, 80]},
    {"bone": "foreArmR", "length": 0.36, "radius": 0.055, "limits": [-150, 0]},
    {"bone": "upperArmL", "length": 0.3, "radius": 0.065, "limits": [-160, 80]},
    {"bone": "foreArmL", "length": 0.36, "radius": 0.055, "limits": [-150, 0]},
    {"bone": "thighR", "length": 0.46, "radius": 0.085, "limits": [-40, 120]},
    {"bone": "shinR", "length": 0.5, "radius": 0.065, "limits": [-140, 0]},
    {"bone": "thighL", "length": 0.46, "radius": 0.085, "limits": [-40, 120]},
    {"bone": "shinL", "length": 0.5, "radius": 0.065, "limits": [-140, 0]},
]

# ---------------------------------------------------------------------------------------------
# Weapon pictures ("Items/<id>" of the sprite factory): design bounds (4 design units = 1 world
# unit), the design point the hand closes on, and the drawn scale. A picture's blade points along
# its +y; the holders' x axis is the blade's direction.
WEAPON_ART = {
    "Fist": {"bounds": (-1.5, 1.5, -2.0, 1.9), "grip": (0, -0.3), "scale": 0.3},
    "Dagger": {"bounds": (-1.0, 1.0, -1.4, 3.6), "grip": (0, -0.45), "scale": 0.75},
    "Axe": {"bounds": (-2.1, 2.1, -1.8, 6.2), "grip": (0, -0.9), "scale": 1.0},
    "Spear": {"bounds": (-0.9, 0.9, -2.9, 7.9), "grip": (0, 0.3), "scale": 1.0},
    "Sword1h": {"bounds": (-1.3, 1.3, -1.5, 6.0), "grip": (0, -0.4), "scale": 0.95},
    "Sword2h": {"bounds": (-1.7, 1.7, -2.0, 7.4), "grip": (0, -0.5), "scale": 1.0},
    "Revolver": {"bounds": (-1.2, 3.6, -2.4, 1.3), "grip": (-0.5, -0.9), "scale": 0.55},
}


# The corners of each picture's outline (design units, ink included), for keeping blades out of the
# street: the lowest of them, turned with the blade, is the picture's lowest point.
WEAPON_HULL = {
    "Dagger": [(0, 3.45), (0.42, 2.5), (-0.42, 2.5), (0.85, 0.3), (-0.85, 0.3), (0, -1.4)],
    "Sword1h": [(0, 5.85), (0.48, 5.0), (-0.48, 5.0), (1.2, 0.45), (-1.2, 0.45), (0, -1.47)],
    "Sword2h": [(0, 7.25), (0.72, 6.1), (-0.72, 6.1), (1.6, 1.55), (-1.6, 1.55), (0, -2.0)],
    "Axe": [(0, 6.15), (1.6, 5.85), (-1.6, 5.85), (1.9, 4.3), (-1.9, 4.3), (1.6, 2.75), (-1.6, 2.75),
            (0, -1.8)],
    "Spear": [(0, 7.75), (0.85, 6.05), (-0.85, 6.05), (0, -2.95)],
}


def weapon_region(category, rotate_to_x):
    """Region attachment of a category's picture with the grip at the holder's origin."""
    art = WEAPON_ART[category]
    x0, x1, y0, y1 = art["bounds"]
    k = art["scale"] / 4.0
    cx, cy = (x0 + x1) / 2 - art["grip"][0], (y0 + y1) / 2 - art["grip"][1]
    w, h = (x1 - x0) * k, (y1 - y0) * k
    # The picture until the figure is dressed: a common item of the category's shape.
    path = "Items/ITEM_WEAPON_COMMON_%d" % CATEGORIES.index(category)
    if rotate_to_x:  # picture +y along the holder's +x
        return {"type": "region", "path": path, "x": r3(cy * k), "y": r3(-cx * k), "rotation": -90,
                "width": r3(w), "height": r3(h)}
    return {"type": "region", "path": path, "x": r3(cx * k), "y": r3(cy * k), "rotation": 0,
            "width": r3(w), "height": r3(h)}


def r2(v):
    return round(v + 0.0, 2)


def r3(v):
    return round(v + 0.0, 3)


# ---------------------------------------------------------------------------------------------
# Silhouette.
def polygon(points):
    return {"type": "polygon", "vertices": [r3(c) for p in points for c in p]}


def capsule(length, radius, x=0.0, y=0.0, rotation=0.0):
    return {"type": "capsule", "x": x, "y": y, "rotation": rotation, "length": length, "radius": radius}


def ellipse(width, height, x=0.0, y=0.0, rotation=0.0):
    return {"type": "ellipse", "x": x, "y": y, "rotation": rotation, "width": width, "height": height}


# Bone-space: x runs along the bone; for the spine and head bones (pointing up) +y is the back.
TORSO = polygon([(-0.04, -0.1), (0.12, -0.115), (0.3, -0.15), (0.42, -0.14), (0.5, -0.08),
                 (0.52, 0.02), (0.48, 0.12), (0.36, 0.13), (0.2, 0.1), (0.06, 0.1), (-0.04, 0.11)])
PELVIS = polygon([(-0.12, -0.11), (0.06, -0.12), (0.14, -0.1), (0.14, 0.11), (0.02, 0.13),
                  (-0.12, 0.1)])
HEAD = ellipse(0.27, 0.235, 0.14, 0.01)
JAW = polygon([(0.0, -0.04), (0.04, -0.115), (0.1, -0.13), (0.16, -0.12), (0.14, -0.02)])
TAIL = polygon([(0, -0.05), (0.12, -0.045), (0.26, 0.0), (0.12, 0.035), (0, 0.05)])
NECK = capsule(0.12, 0.05)
UPPER_ARM = polygon([(0, -0.07), (0.12, -0.072), (0.3, -0.05), (0.3, 0.05), (0.12, 0.07), (0, 0.07)])
SHOULDER = ellipse(0.17, 0.16, 0.03, 0)
FORE_ARM = polygon([(-0.02, -0.055), (0.1, -0.06), (0.27, -0.04), (0.27, 0.04), (0.1, 0.055),
                    (-0.02, 0.05)])
HAND = ellipse(0.13, 0.11, 0.05, 0)
THIGH = polygon([(-0.03, -0.1), (0.2, -0.095), (0.46, -0.06), (0.46, 0.06), (0.2, 0.085),
                 (-0.03, 0.09)])
KNEE = ellipse(0.13, 0.125, 0.46, 0)
SHIN = polygon([(0, -0.06), (0.12, -0.07), (0.3, -0.05), (0.46, -0.035), (0.46, 0.04),
                (0.2, 0.055), (0, 0.055)])
# The foot bone points forward from the ankle, its +y up.
FOOT = polygon([(-0.07, 0.05), (0.05, 0.03), (0.17, 0.0), (0.2, -0.03), (0.19, -0.06),
                (-0.08, -0.06), (-0.09, 0.0)])

SLOTS = []  # (slot, bone, attachment shown at set-up, {attachment name: attachment})


def slot(name, bone, shown, attachments):
    SLOTS.append((name, bone, shown, attachments))


def weapon_slot(name, bone, categories):
    # Blades point along their picture's +y; the revolver's barrel along its +x.
    slot(name, bone, None, {c: weapon_region(c, c != "Revolver") for c in categories})


def accessory(name, bone, x, y, size, rotation=0.0):
    slot(name, bone, None, {name: {"type": "region", "path": "Items/ITEM_ACCESSORY_COMMON_0", "x": x, "y": y, "rotation": rotation,
                                   "width": size, "height": size}})


# Set-up drawing order, first drawn first: far limbs and their equipment, body, near limbs.
weapon_slot("leftWeapon", "leftWeaponHolder", ["Dagger", "Revolver"])
slot("upperArmL", "upperArmL", "upperArmL", {"upperArmL": UPPER_ARM})
slot("foreArmL", "foreArmL", "foreArmL", {"foreArmL": FORE_ARM})
slot("handL", "handL", "handL", {"handL": HAND})
weapon_slot("leftFistWeapon", "leftFistHolder", ["Fist"])
slot("thighL", "thighL", "thighL", {"thighL": THIGH})
slot("shinL", "shinL", "shinL", {"shinL": SHIN})
slot("kneeL", "thighL", "kneeL", {"kneeL": KNEE})
slot("footL", "footL", "footL", {"footL": FOOT})
accessory("leftBoot", "footL", 0.04, 0.0, 0.24)
slot("tail", "tail", "tail", {"tail": TAIL})
slot("pelvis", "hip", "pelvis", {"pelvis": PELVIS})
slot("torso", "torso", "torso", {"torso": TORSO})
accessory("tatoo2", "torso", 0.32, 0.04, 0.2, -90)
accessory("belt", "hip", 0.1, 0.0, 0.3, -90)
slot("neck", "neck", "neck", {"neck": NECK})
slot("capeNeck", "torso", None, {"capeNeck": {"type": "region", "path": "Items/ITEM_CAPE_COMMON_0", "x": 0.46, "y": 0.02,
                                              "rotation": -90, "width": 0.3, "height": 0.18}})
accessory("pendant", "torso", 0.36, -0.12, 0.16, -90)
slot("head", "head", "head", {"head": HEAD})
slot("jaw", "head", "jaw", {"jaw": JAW})
slot("hat", "hatHolder", None, {"hat": {"type": "region", "path": "Items/ITEM_HAT_COMMON_0", "x": 0.0, "y": 0.12,
                                        "rotation": 0, "width": 0.5, "height": 0.4}})
slot("thighR", "thighR", "thighR", {"thighR": THIGH})
slot("kneeR", "thighR", "kneeR", {"kneeR": KNEE})
slot("shinR", "shinR", "shinR", {"shinR": SHIN})
slot("footR", "footR", "footR", {"footR": FOOT})
accessory("rightBoot", "footR", 0.04, 0.0, 0.24)
weapon_slot("weapon2H", "weapon2HHolder", ["Axe", "Spear", "Sword2h"])
slot("upperArmR", "upperArmR", "upperArmR", {"upperArmR": UPPER_ARM})
slot("shoulderR", "upperArmR", "shoulderR", {"shoulderR": SHOULDER})
accessory("tatoo", "upperArmR", 0.14, 0.0, 0.14, 90)
slot("foreArmR", "foreArmR", "foreArmR", {"foreArmR": FORE_ARM})
accessory("bracer", "foreArmR", 0.16, 0.0, 0.16, 90)
slot("handR", "handR", "handR", {"handR": HAND})
weapon_slot("rightFistWeapon", "rightFistHolder", ["Fist"])
weapon_slot("rightWeapon", "rightWeaponHolder", ["Dagger", "Sword1h", "Revolver"])

# ---------------------------------------------------------------------------------------------
# Posing: forward kinematics of the set-up skeleton and two-bone IK.


def rot(v, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def child_pos(parent_pos, parent_abs, bone):
    return add(parent_pos, rot((BONE[bone][2], BONE[bone][3]), parent_abs))


def dir_of(deg, length=1.0):
    return (math.cos(math.radians(deg)) * length, math.sin(math.radians(deg)) * length)


def two_bone(base, target, l1, l2, bend):
    """Angles of the upper and lower bone reaching from `base` towards `target`; `bend` +1 puts
    the middle joint on the counter-clockwise side (knees forward), -1 the other (elbows)."""
    dx, dy = target[0] - base[0], target[1] - base[1]
    d = max(1e-4, min(math.hypot(dx, dy), (l1 + l2) * 0.999))
    a = math.degrees(math.atan2(dy, dx))
    cos_off = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    off = math.degrees(math.acos(max(-1.0, min(1.0, cos_off))))
    upper = a + bend * off
    knee = add(base, dir_of(upper, l1))
    lower = math.degrees(math.atan2(base[1] + dy - knee[1], base[0] + dx - knee[0])) \
        if math.hypot(dx, dy) <= (l1 + l2) else upper
    return upper, lower


def solve(p):
    """Absolute angles of every animated bone and the root and hip offsets of pose `p`."""
    ab = {}
    root = p.get("root", (0, 0))
    hip_off = p.get("hip", (0, 0))
    hip = (hip_off[0], HIP_Y + hip_off[1])  # in the root's space
    ab["root"] = 0
    ab["hip"] = 90
    ab["torso"] = p.get("torso", 88)
    ab["neck"] = p.get("neck", (ab["torso"] + p.get("head", 90)) / 2)
    ab["head"] = p.get("head", 90)
    ab["tail"] = p.get("tail", ab["head"] + 150)
    torso_pos = child_pos(hip, ab["hip"], "torso")
    shoulder = child_pos(torso_pos, ab["torso"], "upperArmR")
    la, lf = BONE["upperArmR"][5], BONE["foreArmR"][5]
    holder_dist = BONE["rightWeaponHolder"][2]

    def arm(side, target_key, angles_key, weapon_key):
        # Angles, when a pose gives them, win over a target it inherited from its stance.
        if angles_key in p or target_key not in p:
            u, f = p.get(angles_key, (-80, -40))
        else:
            u, f = two_bone(shoulder, p[target_key], la, lf, -1)
        ab["upperArm" + side], ab["foreArm" + side] = u, f
        ab["hand" + side] = p[weapon_key] - 90 if weapon_key in p else p.get("hand" + side, f)
        wrist = add(add(shoulder, dir_of(u, la)), dir_of(f, lf))
        return add(wrist, dir_of(ab["hand" + side], holder_dist))

    grip = arm("R", "hR", "aR", "wR")
    ab["gripR"] = grip  # not a bone: where the near hand holds its weapon
    if "twoHand" in p and "aL" not in p:  # the far hand closes on the weapon at this distance along the blade
        weapon_dir = ab["handR"] + 90
        p = dict(p)
        p["hL"] = add(grip, dir_of(weapon_dir, p["twoHand"]))
        p.setdefault("wL", weapon_dir)
    arm("L", "hL", "aL", "wL")

    lt, ls = BONE["thighR"][5], BONE["shinR"][5]
    for side in "RL":
        ik = "f" + side in p and "l" + side not in p
        if ik:
            t, s = two_bone(hip, p["f" + side], lt, ls, +1)
        else:
            t, s = p.get("l" + side, (-90, -90))
        ab["thigh" + side], ab["shin" + side] = t, s
        ab["foot" + side] = p.get("ft" + side, 0 if ik else s + 90)
    return ab, root, hip_off, p.get("hipRot", 0.0)


def parent_abs(ab, bone):
    parent = BONE[bone][1]
    return ab.get(parent, 0) if parent else 0


def lowest_point(ab, hip):
    """The lowest y of the silhouette (roughly: joints and ends with their thickness)."""
    pts = []
    torso = child_pos(hip, 90, "torso")
    shoulder = add(torso, dir_of(ab["torso"], 0.44))
    pts += [(hip, 0.16), (torso, 0.16), (shoulder, 0.16)]
    head = add(add(shoulder, dir_of(ab["neck"], 0.12)), dir_of(ab["head"], 0.14))
    pts.append((head, 0.17))
    pts.append((add(head, dir_of(ab["tail"], 0.3)), 0.05))
    for side in "RL":
        knee = add(hip, dir_of(ab["thigh" + side], 0.46))
        ankle = add(knee, dir_of(ab["shin" + side], 0.46))
        pts += [(knee, 0.09), (ankle, 0.05), (add(ankle, rot((0.2, -0.06), ab["foot" + side])), 0),
                (add(ankle, rot((-0.08, -0.06), ab["foot" + side])), 0)]
        elbow = add(shoulder, dir_of(ab["upperArm" + side], 0.3))
        wrist = add(elbow, dir_of(ab["foreArm" + side], 0.27))
        pts += [(elbow, 0.08), (wrist, 0.07), (add(wrist, dir_of(ab["hand" + side], 0.1)), 0.07)]
    return min(pt[1] - r for pt, r in pts)


def weapon_lowest_point(ab, category, blade_angle):
    """The lowest y of the near hand's weapon picture, turned along the blade."""
    art = WEAPON_ART[category]
    x0, x1, y0, y1 = art["bounds"]
    corners = WEAPON_HULL.get(category, [(x, y) for x in (x0, x1) for y in (y0, y1)])
    gx, gy = art["grip"]
    k = art["scale"] / 4.0
    grip = ab["gripR"]
    return min(add(grip, rot(((x - gx) * k, (y - gy) * k), blade_angle - 90))[1] for x, y in corners)


def keep_weapon_above_street(p):
    """A pose whose weapon would go through the street turns the blade up until it clears it
    (towards level: forward blades rise, backward ones too)."""
    category = p.get("weapon")
    if not category or category == "Fist" or "wR" not in p or p.get("airborne"):
        return p
    ab = solve(p)[0]
    root_y = p.get("root", (0, 0))[1]
    angle = p["wR"]
    step = 1 if math.cos(math.radians(angle)) >= 0 else -1
    for _ in range(90):
        if weapon_lowest_point(ab, category, angle) + root_y >= STREET_CLEARANCE:
            break
        angle += step
        ab = solve(merge(p, wR=angle))[0]
    return p if angle == p["wR"] else merge(p, wR=angle)


def local_offsets(p):
    p = keep_weapon_above_street(p)
    ab, root, hip_off, hip_rot = solve(p)
    if not p.get("airborne") and hip_rot % 360 == 0:
        # Nothing goes through the street: a pose that would is lifted by its hips.
        sink = lowest_point(ab, (hip_off[0], HIP_Y + hip_off[1])) + root[1]
        if sink < 0:
            hip_off = (hip_off[0], hip_off[1] - sink)
    offsets = {}
    for bone in ANIMATED:
        if bone in ("root", "hip"):
            continue
        offsets[bone] = ab[bone] - parent_abs(ab, bone) - BONE[bone][4]
    offsets["hip"] = hip_rot
    offsets["root"] = p.get("rootRot", 0.0)
    return offsets, root, hip_off


CURVES = {
    "smooth": [0.4, 0, 0.6, 1],
    "out": [0.1, 0.75, 0.3, 1],   # fast start, soft landing: strikes
    "in": [0.6, 0, 0.9, 0.4],     # slow start, accelerating: falls, wind-ups
    "soft": [0.25, 0.1, 0.25, 1],
    "linear": "linear",
    "stepped": "stepped",
}


def unwrap(prev, value):
    while value - prev > 180:
        value -= 360
    while value - prev < -180:
        value += 360
    return value


def build(keys, events=(), loop_to_first=False, duration=None):
    """An animation from [(time, pose, curve to the next key)]."""
    if loop_to_first:
        keys = list(keys) + [(duration, keys[0][1], "smooth")]
    posed = [(t, local_offsets(p), c) for t, p, c in keys]
    bones = {}
    for bone in ANIMATED:
        rotate, prev = [], None
        for t, (offs, _, _), c in posed:
            v = offs[bone]
            if bone not in ("hip", "root"):
                v = unwrap(prev if prev is not None else 0.0, v)
            prev = v
            rotate.append(key(t, c, value=r2(v)))
        channels = {}
        if any(abs(k["value"]) > 1e-6 for k in rotate):
            channels["rotate"] = rotate
        if bone in ("root", "hip"):
            translate = [key(t, c, x=r3(pick(tr, bone)[0]), y=r3(pick(tr, bone)[1])) for t, tr, c in posed]
            if any(abs(k["x"]) > 1e-6 or abs(k["y"]) > 1e-6 for k in translate):
                channels["translate"] = translate
        if channels:
            bones[bone] = channels
    anim = {"duration": r3(duration if duration is not None else keys[-1][0]), "bones": bones}
    if events:
        anim["events"] = [dict({"time": r3(t), "name": n}, **({"float": v} if v is not None else {}))
                          for t, n, v in events]
    return anim


def pick(tr, bone):
    _, root, hip_off = tr
    return root if bone == "root" else hip_off


def key(t, curve, **values):
    k = {"time": r3(t)}
    k.update(values)
    c = CURVES[curve]
    if c != "linear":
        k["curve"] = c
    return k


def merge(base, *more, **changes):
    """`base` with the fields of each of `more` and then `changes` put over it."""
    p = dict(base)
    for m in more:
        p.update(m)
    p.update(changes)
    return p


# ---------------------------------------------------------------------------------------------
# Stances. Feet ("fR"/"fL") are ankle positions; the ankle sits 0.06 above the ground.
A = 0.06
# How far above the street a weapon's picture stays at its lowest.
STREET_CLEARANCE = 0.03
STANCE_FEET = {"fR": (0.3, A), "fL": (-0.32, A)}
STANCES = {
    "Fist": merge(STANCE_FEET, hip=(-0.02, -0.17), torso=80, head=84,
                  hR=(0.34, 1.3), wR=72, hL=(0.2, 1.38), wL=78),
    "Dagger": merge(STANCE_FEET, fR=(0.36, A), fL=(-0.36, A), hip=(0.0, -0.22), torso=80, head=88,
                    hR=(0.34, 1.08), wR=10, hL=(0.2, 1.3), wL=40),
    "Axe": merge(STANCE_FEET, hip=(0.0, -0.16), torso=84, head=88,
                 hR=(0.2, 1.08), wR=68, twoHand=-0.24),
    "Spear": merge(STANCE_FEET, fR=(0.38, A), fL=(-0.34, A), hip=(0.0, -0.18), torso=86, head=88,
                   hR=(0.1, 1.02), wR=8, twoHand=0.42),
    "Sword1h": merge(STANCE_FEET, hip=(0.0, -0.16), torso=84, head=88,
                     hR=(0.34, 1.12), wR=48, hL=(0.02, 1.2), wL=30),
    "Sword2h": merge(STANCE_FEET, hip=(0.0, -0.16), torso=84, head=88,
                     hR=(0.24, 1.12), wR=58, twoHand=-0.22),
    "Revolver": merge(STANCE_FEET, fR=(0.24, A), fL=(-0.26, A), hip=(0.0, -0.09), torso=88, head=90,
                      hR=(0.28, 1.05), wR=-30, hL=(0.05, 0.95), wL=-60),
}


def breathe(stance, amount=1.0):
    """A slight sink and lift of the stance for idles."""
    low = merge(stance, hip=(stance["hip"][0], stance["hip"][1] - 0.025 * amount),
                torso=stance["torso"] - 2 * amount)
    for h in ("hR", "hL"):
        if h in stance:
            low[h] = (stance[h][0] - 0.01, stance[h][1] - 0.03 * amount)
    return low


def idle(category):
    s = STANCES[category]
    low = breathe(s)
    return build([(0, s, "smooth"), (0.7, low, "smooth")], loop_to_first=True, duration=1.4,
                 events=[(0, "Speed", 1.0)])


# ---------------------------------------------------------------------------------------------
# Run: a sprint cycle authored for 5 units per second (the enemy plays it at speed / 5).
def run_pose(phase, arms):
    """phase 0: right foot strikes ahead; 0.5: left foot strikes."""
    def leg(ph):
        # Thigh and shin angles through one stride (contact, push, lift, swing).
        frames = [(-58, -98), (-92, -100), (-120, -140), (-108, -175), (-55, -120), (-58, -98)]
        x = ph * 5
        i = int(x) % 5
        f = x - int(x)
        a, b = frames[i], frames[i + 1]
        return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
    bob = 0.035 * math.cos(phase * 4 * math.pi) - 0.1
    p = {"hip": (0.05, bob), "torso": 70, "head": 82,
         "lR": leg(phase), "lL": leg((phase + 0.5) % 1.0)}
    p["ftR"] = p["lR"][1] + 90 + (0 if p["lR"][1] > -110 else -20)
    p["ftL"] = p["lL"][1] + 90 + (0 if p["lL"][1] > -110 else -20)
    swing = math.sin(phase * 2 * math.pi)
    p["tail"] = 175 + 10 * swing
    p.update(arms(swing))
    return p


def run_arms(swing):
    # The weapon hand stays ready and low; the far arm pumps.
    return {"aR": (-70 + 35 * swing, 10 + 25 * swing), "wR": 30 + 20 * swing,
            "aL": (-80 - 45 * swing, 0 - 35 * swing), "wL": 20}


def run():
    keys = [(i * 0.0625, run_pose(i / 8, run_arms), "linear") for i in range(9)]
    return build(keys, duration=0.5)


# ---------------------------------------------------------------------------------------------
# Strikes: authored with the blow landing at HIT seconds; a "Speed" event doubles the play until
# then so that it lands inside the hero's 0.1 s dash, and sets it back to 1 for the recovery.
HIT = 0.18
STRIKE_SPEED = 2.0


def strike(stance, windup, hit, follow, hit_time=HIT, end=0.5, speed=STRIKE_SPEED, extra=()):
    keys = [(0, stance, "smooth"), (0.06, windup, "out"), (hit_time, hit, "soft"),
            (hit_time + 0.1, follow, "smooth")]
    keys += list(extra)
    keys.append((end, stance, "smooth"))
    keys.sort(key=lambda k: k[0])
    return build(keys, events=[(0, "Speed", speed), (hit_time, "Speed", 1.0)])


def lunge(stance, reach=0.3, depth=0.1, lean=10):
    """Feet spread into a forward lunge: the front foot steps out, the hips drop and go ahead."""
    return {"fR": (stance["fR"][0] + reach, A), "fL": (stance["fL"][0] - 0.05, A),
            "hip": (reach * 0.5, stance["hip"][1] - depth), "torso": stance["torso"] - lean}


def attacks(category):
    # Every pose knows the weapon in its hand, so that no blow sinks it into the street.
    s = merge(STANCES[category], weapon=category)
    out = {}
    if category == "Fist":
        out[0] = strike(s,  # straight right
                        merge(s, torso=88, hR=(0.1, 1.38), wR=80, hL=(0.3, 1.42)),
                        merge(s, lunge(s, 0.25), hR=(0.72, 1.4), wR=0, hL=(0.05, 1.35), head=84),
                        merge(s, lunge(s, 0.25), hR=(0.66, 1.38), wR=0, hL=(0.08, 1.36)))
        out[1] = strike(s,  # rising uppercut with the far fist
                        merge(s, hip=(0.0, -0.2), torso=78, hL=(0.2, 0.95), wL=60, hR=(0.25, 1.4)),
                        merge(s, lunge(s, 0.2, -0.02, -6), hL=(0.45, 1.72), wL=95,
                              hR=(0.15, 1.38), head=96),
                        merge(s, lunge(s, 0.2, 0.0, -4), hL=(0.42, 1.66), wL=95, hR=(0.15, 1.36)))
        kick = {"lR": (10, 0), "ftR": -10, "fL": (-0.1, A), "hip": (-0.08, -0.02), "torso": 112,
                "head": 96, "hR": (-0.05, 1.38), "hL": (0.18, 1.45)}
        out[2] = strike(s,  # high kick
                        merge(s, fL=(-0.14, A), lR=(-40, -140), ftR=-70, torso=96, hip=(-0.05, -0.06)),
                        merge(s, kick),
                        merge(s, merge(kick, lR=(0, -10), torso=108)))
        leap = merge(s, root=(0.25, 0.28), lR=(-20, -120), lL=(-130, -150), ftL=-60, torso=74,
                     hR=(0.8, 1.4), wR=0, hL=(-0.2, 1.2), head=82)
        out[3] = strike(s,  # flying cross
                        merge(s, hip=(-0.05, -0.24), torso=80, hR=(-0.1, 1.25), wR=80,
                              hL=(0.3, 1.3), fR=(0.3, A)),
                        leap,
                        merge(s, lunge(s, 0.35, 0.12, 14), hR=(0.75, 1.3), wR=0, hL=(-0.1, 1.2)),
                        end=0.55)
    elif category in ("Dagger", "Sword1h"):
        long_blade = category == "Sword1h"
        far = {"hL": (-0.15, 1.25), "wL": 20} if long_blade else {}
        out[0] = strike(s,  # horizontal cut
                        merge(s, torso=92, hR=(-0.05, 1.5), wR=150, **far),
                        merge(s, lunge(s, 0.3), hR=(0.7, 1.25), wR=-10, head=86,
                              **({} if long_blade else {"hL": (0.0, 1.2), "wL": 60})),
                        merge(s, lunge(s, 0.3), hR=(0.45, 0.95), wR=-60,
                              **({} if long_blade else {"hL": (0.0, 1.2), "wL": 60})))
        out[1] = strike(s,  # rising cut
                        merge(s, hip=(0, -0.22), torso=78, hR=(0.35, 0.6), wR=-80,
                              **({} if long_blade else {"hL": (0.35, 0.7), "wL": -70})),
                        merge(s, lunge(s, 0.22, 0.0, -8), hR=(0.4, 1.85), wR=100, head=96,
                              **({} if long_blade else {"hL": (0.55, 1.55), "wL": 70})),
                        merge(s, lunge(s, 0.22, 0.0, -6), hR=(0.2, 1.8), wR=125,
                              **({} if long_blade else {"hL": (0.5, 1.5), "wL": 80})))
        out[2] = strike(s,  # overhead chop
                        merge(s, torso=96, hR=(0.0, 1.85), wR=150, hL=(0.15, 1.8), wL=140,
                              hip=(0, -0.04)),
                        merge(s, lunge(s, 0.3, 0.16, 18), hR=(0.62, 0.9), wR=-35,
                              **({"hL": (-0.2, 1.1), "wL": 10} if long_blade
                                 else {"hL": (0.55, 1.05), "wL": -25})),
                        merge(s, lunge(s, 0.3, 0.18, 20), hR=(0.5, 0.65), wR=-70,
                              **({"hL": (-0.2, 1.1)} if long_blade else {"hL": (0.45, 0.75), "wL": -60})))
        thrust = merge(s, lunge(s, 0.55, 0.2, 16), hR=(0.85, 1.2), wR=0, head=84,
                       **({"hL": (-0.45, 1.15), "wL": 0} if long_blade else {"hL": (0.72, 1.05), "wL": -5}))
        out[3] = strike(s,  # lunging thrust
                        merge(s, hip=(-0.1, -0.18), torso=92, hR=(-0.15, 1.2), wR=0, fR=(0.3, A),
                              **({} if long_blade else {"hL": (-0.1, 1.05), "wL": 0})),
                        thrust, merge(thrust, hR=(0.8, 1.18)), end=0.55)
    elif category in ("Axe", "Sword2h"):
        out[0] = strike(s,  # diagonal chop from over the shoulder
                        merge(s, torso=96, hR=(-0.05, 1.7), wR=140, hip=(0, -0.05)),
                        merge(s, lunge(s, 0.3, 0.16, 18), hR=(0.55, 1.0), wR=-20, head=86),
                        merge(s, lunge(s, 0.3, 0.18, 20), hR=(0.45, 0.8), wR=-55))
        out[1] = strike(s,  # rising swing
                        merge(s, hip=(0, -0.2), torso=80, hR=(0.05, 0.75), wR=-130),
                        merge(s, lunge(s, 0.25, 0.0, -10), hR=(0.4, 1.6), wR=75, head=98),
                        merge(s, lunge(s, 0.25, 0.0, -12), hR=(0.2, 1.7), wR=110))
        out[2] = strike(s,  # level sweep
                        merge(s, torso=94, hR=(-0.2, 1.35), wR=170, hip=(-0.05, -0.12)),
                        merge(s, lunge(s, 0.32, 0.14, 8), hR=(0.55, 1.2), wR=5),
                        merge(s, lunge(s, 0.32, 0.14, 6), hR=(0.3, 1.25), wR=-40, torso=80))
        slam = merge(s, lunge(s, 0.45, 0.3, 26), hR=(0.6, 0.75), wR=-45, head=80)
        out[3] = strike(s,  # leaping overhead smash
                        merge(s, root=(0.1, 0.35), lR=(-30, -130), lL=(-120, -160), ftL=-60,
                              torso=100, hR=(-0.05, 1.9), wR=120, head=96),
                        slam, merge(slam, hR=(0.58, 0.7), wR=-52), end=0.6)
    elif category == "Spear":
        out[0] = strike(s,  # straight thrust
                        merge(s, hip=(-0.08, -0.14), torso=90, hR=(-0.15, 1.05)),
                        merge(s, lunge(s, 0.4, 0.12, 10), hR=(0.45, 1.12), wR=4, head=86),
                        merge(s, lunge(s, 0.4, 0.12, 10), hR=(0.4, 1.1)))
        out[1] = strike(s,  # rising thrust
                        merge(s, hip=(0, -0.24), torso=84, hR=(0.0, 0.8), wR=-15),
                        merge(s, lunge(s, 0.3, 0.02, -4), hR=(0.3, 1.35), wR=38, head=94),
                        merge(s, lunge(s, 0.3, 0.02, -4), hR=(0.25, 1.35), wR=45))
        out[2] = strike(s,  # low sweep
                        merge(s, torso=92, hR=(-0.1, 1.4), wR=30, twoHand=0.3),
                        merge(s, lunge(s, 0.35, 0.28, 24), hR=(0.4, 0.8), wR=-22, twoHand=0.32),
                        merge(s, lunge(s, 0.35, 0.28, 22), hR=(0.3, 0.8), wR=-30, twoHand=0.32))
        far = merge(s, lunge(s, 0.65, 0.22, 16), hR=(0.6, 1.15), wR=2, head=84, twoHand=0.36)
        out[3] = strike(s,  # stepping double-length thrust
                        merge(s, hip=(-0.12, -0.16), torso=94, hR=(-0.25, 1.1), fR=(0.2, A)),
                        far, merge(far, hR=(0.55, 1.13)), end=0.6)
    elif category == "Revolver":
        def shot(r, l, *more, **changes):
            return merge(s, {"hR": r[0], "wR": r[1], "hL": l[0], "wL": l[1]}, *more, **changes)
        aim_r = ((0.72, 1.38), 0)
        aim_l = ((0.66, 1.34), 0)
        low_l = ((0.05, 0.95), -60)
        low_r = ((0.28, 1.05), -30)
        out[0] = strike(s, shot(((0.55, 1.3), -10), low_l, torso=90),  # near-hand shot, recoil
                        shot(aim_r, low_l, torso=90, head=90),
                        shot(((0.62, 1.5), 35), low_l, torso=94), extra=[(0.34, shot(aim_r, low_l), "smooth")])
        out[1] = strike(s, shot(low_r, ((0.5, 1.25), -10), torso=92),  # far-hand shot
                        shot(low_r, aim_l, torso=90),
                        shot(low_r, ((0.56, 1.46), 35), torso=94))
        out[2] = strike(s, shot(((0.5, 1.2), -5), ((0.45, 1.15), -5), hip=(0, -0.12)),  # both, crouched
                        shot(((0.7, 1.2), -4), ((0.62, 1.15), -4), lunge(s, 0.2, 0.14, 6)),
                        shot(((0.62, 1.4), 38), ((0.55, 1.34), 40), lunge(s, 0.2, 0.14, 2)))
        out[3] = strike(s, shot(((0.1, 1.6), 90), ((0.0, 1.55), 95), torso=96, hip=(0, 0.0)),  # fanned volley
                        shot(((0.74, 1.52), 12), ((0.64, 1.32), -8), lunge(s, 0.3, 0.08, 4), head=92),
                        shot(((0.6, 1.72), 60), ((0.56, 1.5), 45), lunge(s, 0.3, 0.08, 0)),
                        extra=[(0.36, shot(((0.72, 1.4), 0), ((0.66, 1.36), 0), lunge(s, 0.3, 0.08, 4)),
                                "smooth")], end=0.6)
    return out


# ---------------------------------------------------------------------------------------------
# The enemy's finishing blow. The first 0.5 s play out as the enemy closes from its attack start
# distance to its reach (the game scrubs them by distance): it sprints and raises its weapon. From
# 0.5 the blow lands (the game plays it on by itself from there).
def fatality(category):
    s = merge(STANCES[category], weapon=category)  # blows keep the weapon above the street
    hits = {
        "Fist": ({"hR": (-0.1, 1.45), "wR": 80, "hL": (0.35, 1.5), "torso": 96},
                 {"hR": (0.78, 1.45), "wR": 0, "hL": (0.05, 1.35), "head": 84}),
        "Dagger": ({"hR": (-0.05, 1.8), "wR": 160, "hL": (0.3, 1.5), "wL": 90, "torso": 98},
                   {"hR": (0.75, 1.35), "wR": -15, "hL": (0.5, 1.1), "wL": -20}),
        "Axe": ({"hR": (-0.15, 1.85), "wR": 140, "torso": 104, "head": 96},
                {"hR": (0.6, 1.0), "wR": -25, "head": 84}),
        "Spear": ({"hR": (-0.35, 1.15), "wR": 4, "torso": 94},
                  {"hR": (0.55, 1.18), "wR": 2, "twoHand": 0.36}),
        "Sword1h": ({"hR": (-0.05, 1.85), "wR": 150, "hL": (0.25, 1.35), "torso": 100},
                    {"hR": (0.7, 1.05), "wR": -25, "hL": (-0.2, 1.15)}),
        "Sword2h": ({"hR": (-0.1, 1.9), "wR": 135, "torso": 104, "head": 96},
                    {"hR": (0.6, 1.0), "wR": -25}),
        "Revolver": ({"hR": (0.2, 1.45), "wR": 70, "hL": (0.05, 0.95), "torso": 92},
                     {"hR": (0.8, 1.45), "wR": 0, "hL": (0.1, 1.0), "head": 88}),
    }
    cock, blow = hits[category]

    def running(phase, amount):
        # The sprint's legs under a body that raises its weapon by `amount` (0..1).
        r = run_pose(phase, run_arms)
        body = {k: v for k, v in merge(s, cock).items() if k not in ("fR", "fL", "hip", "lR", "lL")}
        p = {k: v for k, v in r.items() if k not in ("aR", "aL", "wR", "wL")}
        p.update(body)
        if amount < 1:
            p = blend(merge(r, **{k: s[k] for k in s if k not in ("fR", "fL", "hip")}), p, amount)
        return p

    keys = []
    for i in range(9):  # two sprint strides while closing in
        t = i * 0.0625
        keys.append((t, running(i / 8, min(1.0, t / 0.38)), "linear"))
    land = merge(s, lunge(s, 0.4, 0.14, 14), blow)
    keys.append((0.6, land, "soft"))
    keys.append((0.78, merge(land, torso=land["torso"] + 2), "smooth"))
    keys.append((1.0, merge(s, lunge(s, 0.25, 0.08, 6)), "smooth"))
    return build(keys, duration=1.0)


def blend(a, b, f):
    """A pose between two poses (numbers and pairs blended; other fields from the nearer one)."""
    out = {}
    for k in set(a) | set(b):
        if k in a and k in b:
            va, vb = a[k], b[k]
            if isinstance(va, tuple) and isinstance(vb, tuple):
                out[k] = tuple(x + (y - x) * f for x, y in zip(va, vb))
            elif isinstance(va, (int, float)) and isinstance(vb, (int, float)):
                out[k] = va + (vb - va) * f
            else:
                out[k] = vb if f >= 0.5 else va
        else:
            if k in b and f >= 0.5 or k not in a:
                out[k] = b[k]
            elif f < 0.5:
                out[k] = a[k]
    # A pose sets a limb either by IK target or by angles, never both.
    for t, ang in (("fR", "lR"), ("fL", "lL"), ("hR", "aR"), ("hL", "aL")):
        if t in out and ang in out:
            del out[ang if f >= 0.5 and t in b or t in a and f < 0.5 else t]
    return out


# ---------------------------------------------------------------------------------------------
# The hero struck down by an enemy of a category. Played in the slow motion of the fatal blow;
# the "Fatality" event spills the blood at the moment of the blow. If the hero cheats death it
# strikes back out of the reeling pose (about 0.2 s in); otherwise it falls.
def got_hit(category):
    s = STANCES["Sword1h"]  # whatever the hero holds, its body reads the same
    # (how far the blow throws the head back, and whether it doubles over first)
    heavy = category in ("Axe", "Sword2h")
    gut = category in ("Spear", "Dagger", "Sword1h")
    impact = merge(s, hip=(-0.1, -0.12), torso=100 if not gut else 70, head=120 if not gut else 60,
                   hR=(0.25, 0.95), wR=-40, hL=(0.2, 1.05) if gut else (-0.35, 1.6), wL=60,
                   fR=(0.3, A), fL=(-0.35, A))
    reel = merge(s, hip=(-0.35, -0.2), torso=112 if not gut else 80, head=125 if not gut else 72,
                 hR=(0.15, 1.0) if gut else (-0.45, 1.55), wR=-20, hL=(0.15, 1.05) if gut else (-0.6, 1.3),
                 wL=20, fR=(0.15, A), fL=(-0.5, A))
    knees = merge(s, hip=(-0.4, -0.55), torso=120 if not gut else 96, head=130 if not gut else 80,
                  aR=(-130, -160), wR=-100, aL=(-150, -175), wL=-90,
                  fR=(0.05, A), lL=(-95, 178), ftL=170)
    down = {"hip": (-0.75, -0.78), "torso": 176, "head": 182, "tail": 178,
            "lR": (20, -30), "ftR": 60, "lL": (-5, -10), "ftL": 80,
            "aR": (140, 170), "wR": 80, "aL": (200, 170), "wL": 90, "root": (-0.1, 0)}
    t_blow = 0.04 if heavy else 0.06
    sag = merge(reel, hip=(-0.38, -0.36), lL=(-100, -150), ftL=60, torso=reel["torso"] + 4)
    keys = [(0, s, "out"), (t_blow, impact, "soft"), (0.22, reel, "smooth"),
            (0.33 if heavy else 0.36, sag, "linear"), (0.45 if heavy else 0.5, knees, "in"), (0.62 if heavy else 0.65, blend(knees, down, 0.5), "linear"),
            (0.8, down, "soft"),
            (1.1, merge(down, torso=178, head=186), "smooth")]
    return build(keys, events=[(0, "Speed", 1.0), (t_blow, "Fatality", None)], duration=1.1)


# ---------------------------------------------------------------------------------------------
# Reactions of special enemies: Block0 dodges back with a guard, Block1 leaps with a tuck. Both
# serve a dodge (0.1 s back) and a jump over the hero (0.1 s), then 0.35 s of recovery into the run.
def block0():
    s = STANCES["Sword1h"]
    guard = merge(s, hip=(-0.2, -0.32), torso=102, head=96, hR=(0.3, 1.45), wR=100, hL=(0.2, 1.55),
                  fR=(0.3, A), fL=(-0.55, A))
    slide = merge(guard, hip=(-0.3, -0.36), torso=108, fR=(0.1, A), fL=(-0.7, A))
    ready = merge(run_pose(0.1, run_arms))
    return build([(0, s, "out"), (0.05, guard, "soft"), (0.12, slide, "smooth"),
                  (0.3, merge(s, hip=(0, -0.14), torso=80), "smooth"), (0.45, ready, "smooth")],
                 duration=0.45)


def block1():
    s = STANCES["Sword1h"]
    crouch = merge(s, hip=(0.0, -0.34), torso=72, head=82, hR=(0.4, 0.9), hL=(0.1, 0.9),
                   fR=(0.22, A), fL=(-0.2, A))
    tuck = {"root": (0, 1.1), "hipRot": -180, "torso": 70, "head": 60, "lR": (-10, -160),
            "lL": (-20, -165), "aR": (-60, -20), "wR": 0, "aL": (-70, -10), "wL": 0, "hip": (0, 0)}
    open_ = {"root": (0, 0.5), "hipRot": -330, "torso": 86, "head": 88, "lR": (-60, -110),
             "lL": (-110, -130), "aR": (-20, 10), "wR": 40, "aL": (160, 150), "wL": 90}
    land = merge(s, hip=(0.0, -0.38), torso=74, head=84, hR=(0.45, 0.85), wR=10, hL=(-0.3, 1.2),
                 fR=(0.3, A), fL=(-0.3, A), hipRot=-360)
    ready = merge(run_pose(0.1, run_arms), hipRot=-360)
    return build([(0, s, "smooth"), (0.03, crouch, "out"), (0.07, tuck, "linear"),
                  (0.12, open_, "in"), (0.16, land, "soft"),
                  (0.32, merge(s, hip=(0, -0.16), hipRot=-360), "smooth"), (0.45, ready, "smooth")],
                 duration=0.45)


# ---------------------------------------------------------------------------------------------
# The boss drops in from above, lands in a crouch ("Land": dust, shake, sound), rises, shows off
# its weapon and takes its stance; "SpawnComplete" hands control back to the player.
def boss_spawn(two_handed):
    s = STANCES["Sword2h" if two_handed else "Sword1h"]
    fall = merge(s, root=(0, 7.0), hip=(0, 0.0), torso=96, head=100, lR=(-40, -120), lL=(-110, -150),
                 ftL=-40, aL=(150, 120), wL=80)
    fall = merge(fall, **({"hR": (0.1, 1.85), "wR": 110, "twoHand": -0.22} if two_handed
                          else {"hR": (0.25, 1.9), "wR": 95}))
    low = merge(fall, root=(0, 0.6))
    if two_handed:  # lands driving the blade into the street
        impact = merge(s, hip=(0.05, -0.5), torso=62, head=70, fR=(0.42, A), fL=(-0.4, A),
                       hR=(0.5, 0.6), wR=-70, twoHand=-0.22)
        show = merge(s, hip=(0, -0.04), torso=94, head=104, hR=(0.05, 1.55), wR=150, twoHand=-0.22)
    else:  # superhero landing, free hand on the ground
        impact = merge(s, hip=(0.05, -0.58), torso=60, head=74, fR=(0.45, A), fL=(-0.38, A),
                       hR=(0.55, 1.0), wR=-60, hL=(0.3, 0.12), wL=-90)
        show = merge(s, hip=(0, -0.02), torso=94, head=106, hR=(0.45, 1.85), wR=90, hL=(-0.25, 1.05), wL=-40)
    rise = merge(blend(impact, s, 0.5), torso=80)
    keys = [(0, fall, "in"), (0.4, low, "linear"), (0.45, impact, "soft"),
            (0.6, merge(impact, hip=(impact["hip"][0], impact["hip"][1] - 0.05)), "smooth"),
            (0.95, rise, "smooth"), (1.25, show, "soft"), (1.55, merge(show, head=100), "smooth"),
            (1.85, s, "smooth")]
    return build(keys, events=[(0.45, "Land", None), (1.85, "SpawnComplete", None)], duration=1.85)


# ---------------------------------------------------------------------------------------------
def skeleton():
    bones = []
    for name, parent, x, y, rotation, length in BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v in (("x", x), ("y", y), ("rotation", rotation), ("length", length)):
            if v:
                b[k] = v
        bones.append(b)
    # Set-up pose: standing relaxed, facing right.
    slots, skin = [], {}
    for name, bone, shown, attachments in SLOTS:
        s = {"name": name, "bone": bone}
        if shown:
            s["attachment"] = shown
        slots.append(s)
        skin[name] = attachments
    animations = {"Run": run()}
    for c in CATEGORIES:
        animations[c + "Idle"] = idle(c)
        for i, a in attacks(c).items():
            animations["%sAttack%d" % (c, i)] = a
        animations[c + "Fatality"] = fatality(c)
        animations[c + "FatalityGotHitPlayer"] = got_hit(c)
    animations["Block0"] = block0()
    animations["Block1"] = block1()
    animations["BossSpawn"] = boss_spawn(False)
    animations["BossSpawn2h"] = boss_spawn(True)
    return {
        "bones": bones,
        "slots": slots,
        "skins": {"default": skin},
        "events": {"Speed": {"float": 1.0}, "Fatality": {}, "Land": {}, "SpawnComplete": {}},
        "ragdoll": RAGDOLL,
        "animations": animations,
    }


def dump(data):
    """Readable but compact: one line per bone, slot, attachment and timeline."""
    lines = ["{"]
    lines.append('  "bones": [')
    lines.append(",\n".join("    " + json.dumps(b) for b in data["bones"]))
    lines.append("  ],")
    lines.append('  "slots": [')
    lines.append(",\n".join("    " + json.dumps(s) for s in data["slots"]))
    lines.append("  ],")
    lines.append('  "skins": { "default": {')
    entries = []
    for slot_name, attachments in data["skins"]["default"].items():
        inner = ",\n".join("      %s: %s" % (json.dumps(n), json.dumps(a)) for n, a in attachments.items())
        entries.append("    %s: {\n%s\n    }" % (json.dumps(slot_name), inner))
    lines.append(",\n".join(entries))
    lines.append("  } },")
    lines.append('  "events": ' + json.dumps(data["events"]) + ",")
    lines.append('  "ragdoll": [')
    lines.append(",\n".join("    " + json.dumps(r) for r in data["ragdoll"]))
    lines.append("  ],")
    lines.append('  "animations": {')
    anims = []
    for name, a in data["animations"].items():
        body = ['    %s: {' % json.dumps(name), '      "duration": %s,' % json.dumps(a["duration"])]
        bone_lines = []
        for bone, channels in a["bones"].items():
            ch = ",\n".join('          %s: %s' % (json.dumps(c), json.dumps(k)) for c, k in channels.items())
            bone_lines.append('        %s: {\n%s\n        }' % (json.dumps(bone), ch))
        body.append('      "bones": {\n%s\n      }%s' % (",\n".join(bone_lines), "," if "events" in a else ""))
        if "events" in a:
            body.append('      "events": ' + json.dumps(a["events"]))
        body.append("    }")
        anims.append("\n".join(body))
    lines.append(",\n".join(anims))
    lines.append("  }")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    text = dump(skeleton())
    json.loads(text)  # the writer's own check
    if "--check" in sys.argv:
        with open(OUT) as f:
            if f.read() != text:
                print("content/Skeletons/Humanoid.json is out of date: run tools/rig/generate_rig.py")
                return 1
        return 0
    with open(OUT, "w") as f:
        f.write(text)
    print("wrote %s (%d animations)" % (os.path.relpath(OUT, ROOT), len(skeleton()["animations"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
