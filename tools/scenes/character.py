#!/usr/bin/env python3
"""The character who holds the apples: his two looks ("Tchar", "TcharBlue"),
his rig of strikeable bones, his clips, the five ragdolls that replace him
when he is hit, the stuck arrow "arrMe", the blood puffs and a gallery scene.

The model is built facing +z with his right hand toward +x (the "model
frame") under a child "Rig" turned -90 degrees about y, so the templates'
roots stay unrotated while he faces -x, toward the player. Origin at his feet.

Apple holders mark where an apple's centre sits for an apple of radius 0.09:
"HeadTop", "RightHandGrip", "LeftHandGrip", "RightShoulderTop",
"LeftShoulderTop". In every holding pose the hand stands up with its palm
tipped back toward the sky, so a held apple sits in the palm with the
fingers curled up behind it and the thumb at its side.

Run: python3 tools/scenes/character.py
"""
import math

from scenekit import obj, mesh, part, write, template, scene
from rotation import axis_angle, qmul, to_euler
from arrow import arrow_model

# ---------------------------------------------------------------- looks
SKIN = (0.96, 0.76, 0.6, 1)
CHEEK = (0.98, 0.6, 0.55, 1)
HAIR = (0.36, 0.22, 0.12, 1)
BROW = (0.2, 0.12, 0.07, 1)  # darker than the hair, so the brows read against it
EYE = (0.1, 0.08, 0.08, 1)
WHITE = (0.97, 0.97, 0.95, 1)
MOUTH = (0.6, 0.18, 0.16, 1)
SHOE = (0.28, 0.17, 0.1, 1)
SOLE = (0.15, 0.1, 0.07, 1)
BELT = (0.22, 0.14, 0.08, 1)
BUCKLE = (0.9, 0.78, 0.3, 1)

LOOKS = {
    "plain": {"shirt": (0.86, 0.36, 0.24, 1), "collar": (0.95, 0.9, 0.82, 1), "trousers": (0.3, 0.38, 0.56, 1)},
    "blue": {"shirt": (0.22, 0.45, 0.88, 1), "collar": (0.92, 0.94, 0.98, 1), "trousers": (0.27, 0.27, 0.3, 1)},
}

# ---------------------------------------------------------------- skeleton
# Bone positions relative to their parent bone (model frame, metres).
PELVIS_Y = 0.98
HIP = "orchard_ace_4:joint2"
CHEST = "orchard_ace_4:joint3"
NECK = "neck"
HEAD = "orchard_ace_4:joint4"
ARM = {"R": ("orchard_ace_4:joint8", "orchard_ace_4:joint9", "orchard_ace_4:joint7"),
       "L": ("orchard_ace_4:joint8 1", "orchard_ace_4:joint9 1", "orchard_ace_4:joint7 1")}
LEG = {"R": ("orchard_ace_4:joint57", "orchard_ace_4:joint48 1", "orchard_ace_4:joint49 1"),
       "L": ("orchard_ace_4:joint47", "orchard_ace_4:joint48", "orchard_ace_4:joint49")}
SIDE = {"R": 1, "L": -1}

CHEST_AT = (0, 0.1, 0)
NECK_AT = (0, 0.4, 0)
HEAD_AT = (0, 0.04, 0)
SHOULDER_AT = 0.21, 0.36   # lateral, height in the chest's frame
UPPER_ARM = 0.28
FOREARM = 0.26
HIP_AT = 0.1, -0.06
THIGH = 0.44
SHIN = 0.44
HEAD_CENTRE = 0.12  # above the head bone
HEAD_R = 0.14
APPLE_R = 0.09
# The hand's frame: fingers along -y, the palm's face toward +z.
PALM_TILT = 75      # degrees the palm tips back from facing the player, in holding poses
GRIP_AT = (0, -0.05, 0.14)  # the held apple's centre over the palm, clear of it by a frame of lag

# ---------------------------------------------------------------- arm poses
def arm_ik(side, hand, chest_z=0.0, elbow_down=False):
    """Shoulder and elbow z angles (degrees) that put the wrist at `hand`
    (lateral outward, height) in the chest's frame, elbow bent outward (or
    down, under the wrist). Angles are measured from hanging straight down
    toward the outside."""
    sx, sy = SHOULDER_AT
    dx, dy = hand[0] - sx, hand[1] - sy
    d = min(math.hypot(dx, dy), UPPER_ARM + FOREARM - 1e-4)
    # Direction from the shoulder to the wrist, as an angle from straight down.
    to_hand = math.degrees(math.atan2(dx, -dy))
    cos_a = (UPPER_ARM ** 2 + d ** 2 - FOREARM ** 2) / (2 * UPPER_ARM * d)
    a = math.degrees(math.acos(max(-1, min(1, cos_a))))
    cos_b = (UPPER_ARM ** 2 + FOREARM ** 2 - d ** 2) / (2 * UPPER_ARM * FOREARM)
    b = math.degrees(math.acos(max(-1, min(1, cos_b))))
    if elbow_down:
        # The forearm rises from an elbow below the wrist, as when holding
        # something up in front of the shoulder.
        return to_hand - a, 180 - b
    # Elbow out: the upper arm swings further out than the line to the hand.
    shoulder = to_hand + a
    elbow = -(180 - b)
    return shoulder, elbow


def palm_up(s, hand):
    """The hand's rotation: `hand` degrees in the frontal plane, then its
    palm tipped back toward the sky about its own across axis."""
    return to_euler(qmul(axis_angle((0, 0, 1), s * hand), axis_angle((1, 0, 0), PALM_TILT)))


def arm(side, shoulder, elbow, hand=None, chest_z=0.0, forward=0.0, holding=False):
    """Bone rotations of one arm from frontal-plane angles; the hand points
    up when `hand` is None ("hold"), or takes the given relative angle. A
    holding hand has its palm tipped up under the apple."""
    s = SIDE[side]
    if hand is None:
        hand = 180 - (chest_z * s + shoulder + elbow)
        holding = True
    b = ARM[side]
    return {b[0]: (forward, 0, s * shoulder), b[1]: (0, 0, s * elbow),
            b[2]: palm_up(s, hand) if holding else (0, 0, s * hand)}


def grip_rise():
    """How far above the wrist a held apple's centre sits, the hand standing up."""
    t = math.radians(PALM_TILT)
    return -GRIP_AT[1] * math.cos(t) + GRIP_AT[2] * math.sin(t)


def hold(side, apple, chest_z=0.0):
    """An arm holding an apple at `apple` (lateral, height in the chest's frame)."""
    # Elbows under the wrists in every holding pose: raised elbows would
    # bring the forearms to the apples, and a pose change between the two
    # bends sweeps a forearm through them.
    sh, el = arm_ik(side, (apple[0], apple[1] - grip_rise()), elbow_down=True)
    return arm(side, sh, el, None, chest_z)


def legs(spread=3.0, bend=4.0):
    p = {}
    for side in "RL":
        s = SIDE[side]
        t, k, f = LEG[side]
        p[t] = (-bend, 0, s * spread)
        p[k] = (bend * 2, 0, 0)
        p[f] = (-bend, 0, -s * spread)
    return p


def pose(*parts, chest=(0, 0, 0), head=(0, 0, 0), hips=(0, 0, 0)):
    p = {HIP: hips, CHEST: chest, HEAD: head, NECK: (0, 0, 0)}
    for d in parts:
        p.update(d)
    return p


# Apples held up to the sides at about head height (in the chest's frame).
HOLD_R = (0.47, 0.67)
HOLD_L = (0.47, 0.67)
OVERHEAD = (0.085, 1.1)


def p_idle():
    return pose(hold("R", HOLD_R), hold("L", HOLD_L), legs())


def p_raise(side):
    other = "L" if side == "R" else "R"
    return pose(hold(side, (0.28, 1.13)), hold(other, HOLD_L), legs(), head=(-8, 0, 0),
                chest=(0, 0, -3 * SIDE[side]))


def p_overhead(giver):
    return pose(hold("R", OVERHEAD), hold("L", OVERHEAD), legs(), head=(-10, 0, 0))


def p_set():
    return pose(arm("R", 9, -12, 0), arm("L", 9, -12, 0), legs(6, 2))


def p_idlestate():
    # Hands on hips.
    return pose(arm("R", 42, -82, 10), arm("L", 42, -82, 10), legs(5, 2))


def p_tpos():
    return pose(arm("R", 88, 0, 0), arm("L", 88, 0, 0), legs(3, 1))


def breathe(base, amount=1.2):
    """A breath: the chest lifts a little, shoulders rise, head nods."""
    b = dict(base)
    c = b[CHEST]
    b[CHEST] = (c[0] - amount, c[1], c[2])
    h = b[HEAD]
    b[HEAD] = (h[0] + amount * 0.8, h[1], h[2])
    for side in "RL":
        s = SIDE[side]
        sh = b.get(ARM[side][0])
        if sh:
            b[ARM[side][0]] = (sh[0], sh[1], sh[2] - s * amount * 0.6)
            hand = b[ARM[side][2]]
            b[ARM[side][2]] = (hand[0], hand[1], hand[2] + s * amount * 0.6)
    return b


# ---------------------------------------------------------------- rig build
def bone_paths():
    """Clip path of every bone below the clip player's object."""
    paths = {}
    base = "Rig/" + HIP
    paths[HIP] = base
    paths[CHEST] = base + "/" + CHEST
    paths[NECK] = paths[CHEST] + "/" + NECK
    paths[HEAD] = paths[NECK] + "/" + HEAD
    for side in "RL":
        u, f, h = ARM[side]
        paths[u] = paths[CHEST] + "/" + u
        paths[f] = paths[u] + "/" + f
        paths[h] = paths[f] + "/" + h
        t, k, ft = LEG[side]
        paths[t] = base + "/" + t
        paths[k] = paths[t] + "/" + k
        paths[ft] = paths[k] + "/" + ft
    return paths


def trigger(shape, **kw):
    c = {"class": "Collider", "shape": shape, "isTrigger": True}
    for k, v in kw.items():
        c[k] = list(v) if isinstance(v, tuple) else v
    return c


def solid(shape, **kw):
    c = {"class": "Collider", "shape": shape}
    for k, v in kw.items():
        c[k] = list(v) if isinstance(v, tuple) else v
    return c


def head_parts(look):
    c = HEAD_CENTRE
    return [
        part("skull", "sphere", (0, c, 0), (HEAD_R * 2, HEAD_R * 2.05, HEAD_R * 1.95), SKIN),
        # Hair: a cap over the crown and the back, a fringe of three locks
        # swept to his right, sideburns, a fuller nape and a full crown.
        part("hair", "sphere", (0, c + 0.045, -0.018), (0.3, 0.22, 0.29), HAIR),
        part("nape", "sphere", (0, c - 0.035, -0.085), (0.25, 0.15, 0.13), HAIR),
        part("fringeL", "sphere", (-0.068, c + 0.088, 0.096), (0.1, 0.065, 0.07), HAIR, rot=(0, 0, -12)),
        part("fringeM", "sphere", (-0.005, c + 0.098, 0.104), (0.12, 0.07, 0.07), HAIR, rot=(0, 0, -18)),
        part("fringeR", "sphere", (0.066, c + 0.084, 0.098), (0.11, 0.06, 0.066), HAIR, rot=(0, 0, -26)),
        part("sideburnR", "capsule", (0.13, c - 0.005, 0.035), (0.024, 0.036, 0.03), HAIR, shadows=False),
        part("sideburnL", "capsule", (-0.13, c - 0.005, 0.035), (0.024, 0.036, 0.03), HAIR, shadows=False),
        # Full on top, where an apple on his head sits in it.
        part("crown", "sphere", (0, c + 0.148, -0.005), (0.17, 0.065, 0.16), HAIR),
        part("earR", "sphere", (0.137, c, 0), (0.045, 0.07, 0.04), SKIN),
        part("earL", "sphere", (-0.137, c, 0), (0.045, 0.07, 0.04), SKIN),
        part("eyeWhiteR", "sphere", (0.05, c + 0.025, 0.118), (0.06, 0.066, 0.03), WHITE, shadows=False),
        part("eyeWhiteL", "sphere", (-0.05, c + 0.025, 0.118), (0.06, 0.066, 0.03), WHITE, shadows=False),
        part("eyeR", "sphere", (0.05, c + 0.022, 0.131), (0.03, 0.036, 0.016), EYE, shadows=False),
        part("eyeL", "sphere", (-0.05, c + 0.022, 0.131), (0.03, 0.036, 0.016), EYE, shadows=False),
        # Capsules lie along their y: turned near 90 degrees, brows and mouth run across the face.
        part("browR", "capsule", (0.052, c + 0.066, 0.124), (0.013, 0.022, 0.012), BROW, rot=(0, 0, 84),
             shadows=False),
        part("browL", "capsule", (-0.052, c + 0.066, 0.124), (0.013, 0.022, 0.012), BROW, rot=(0, 0, 96),
             shadows=False),
        part("nose", "sphere", (0, c - 0.005, 0.14), (0.04, 0.045, 0.04), SKIN),
        part("cheekR", "sphere", (0.082, c - 0.03, 0.103), (0.045, 0.03, 0.02), CHEEK, shadows=False),
        part("cheekL", "sphere", (-0.082, c - 0.03, 0.103), (0.045, 0.03, 0.02), CHEEK, shadows=False),
        part("smile", "capsule", (0, c - 0.058, 0.125), (0.016, 0.03, 0.014), MOUTH, rot=(0, 0, 90),
             shadows=False),
    ]


def torso_parts(look):
    return [
        part("shirt", "roundedBox", (0, 0.19, 0), (0.36, 0.44, 0.23), look["shirt"], roundness=0.35),
        part("shoulderR", "sphere", (0.18, 0.35, 0), (0.15, 0.13, 0.2), look["shirt"]),
        part("shoulderL", "sphere", (-0.18, 0.35, 0), (0.15, 0.13, 0.2), look["shirt"]),
        part("collar", "cylinder", (0, 0.4, 0), (0.15, 0.03, 0.13), look["collar"]),
        part("pocket", "roundedBox", (0.08, 0.27, 0.114), (0.08, 0.08, 0.01), look["collar"], roundness=0.3,
             shadows=False),
        part("button1", "sphere", (0, 0.3, 0.117), (0.02, 0.02, 0.01), look["collar"], shadows=False),
        part("button2", "sphere", (0, 0.18, 0.117), (0.02, 0.02, 0.01), look["collar"], shadows=False),
        part("button3", "sphere", (0, 0.06, 0.117), (0.02, 0.02, 0.01), look["collar"], shadows=False),
    ]


def pelvis_parts(look):
    return [
        part("trousers", "roundedBox", (0, -0.01, 0), (0.34, 0.22, 0.22), look["trousers"], roundness=0.35),
        part("belt", "roundedBox", (0, 0.08, 0), (0.35, 0.045, 0.225), BELT, roundness=0.3),
        part("buckle", "roundedBox", (0, 0.08, 0.113), (0.05, 0.035, 0.01), BUCKLE, roundness=0.3,
             shadows=False),
    ]


def upper_arm_parts(look):
    return [part("sleeve", "capsule", (0, -0.12, 0), (0.12, 0.14, 0.12), look["shirt"]),
            part("cuff", "cylinder", (0, -0.25, 0), (0.11, 0.02, 0.11), look["collar"])]


def forearm_parts(look):
    return [part("forearm", "capsule", (0, -0.13, 0), (0.095, 0.145, 0.095), SKIN)]


def capsule_between(name, a, b, radius, color, **kw):
    """A capsule whose cap centres sit at a and b (in the parent's frame)."""
    d = tuple(q - p for p, q in zip(a, b))
    length = math.sqrt(sum(c * c for c in d))
    # Lay the capsule's y along d: tip it about x toward z, then about z toward x.
    tip = math.degrees(math.atan2(d[2], math.hypot(d[0], d[1]) if d[1] >= 0 else -math.hypot(d[0], d[1])))
    side = math.degrees(math.atan2(-d[0], abs(d[1]))) if abs(d[1]) > 1e-9 else 0.0
    mid = tuple((p + q) / 2 for p, q in zip(a, b))
    return part(name, "capsule", mid, (radius * 2, length / 2 + radius, radius * 2), color, rot=(tip, 0, side), **kw)


def round_apple(angle, across, radius, x=0.0, sideways=False):
    """A point just clear of the held apple, `angle` degrees round it from
    the palm's side: toward the fingers' end (-y), or toward the thumb's side
    (`across`: -1 or 1) when `sideways`."""
    r = APPLE_R + radius + 0.003
    a = math.radians(angle)
    gx, gy, gz = GRIP_AT
    if sideways:
        return (gx + across * r * math.sin(a), gy, gz - r * math.cos(a))
    return (x, gy - r * math.sin(a), gz - r * math.cos(a))


def hand_parts(look, side):
    """A palm, four fingers of two joints curled round the held apple's far
    side, and a thumb round its near side. The apple (at GRIP_AT) sits in the
    palm's hollow; the fingers are looks only, clear of it and of the hand's
    trigger."""
    s = SIDE[side]
    fingers = []
    for k, x in enumerate((-0.03, -0.01, 0.01, 0.03)):
        outer = abs(x) > 0.02  # the outer fingers are shorter
        knuckle = (x, -0.098, 0.012)
        middle = round_apple(58, 0, 0.0105, x * 1.1)
        tip = round_apple(92 if outer else 104, 0, 0.0095, x * 1.15)
        fingers.append(capsule_between(f"finger{k}", knuckle, middle, 0.0105, SKIN, shadows=False))
        fingers.append(capsule_between(f"fingertip{k}", middle, tip, 0.0095, SKIN, shadows=False))
    bend = round_apple(52, -s, 0.012, sideways=True)
    thumb = [capsule_between("thumb", (-s * 0.04, -0.03, 0.012), bend, 0.012, SKIN, shadows=False),
             capsule_between("thumbtip", bend, round_apple(84, -s, 0.011, sideways=True), 0.011, SKIN,
                             shadows=False)]
    return [part("palm", "roundedBox", (0, -0.05, 0), (0.086, 0.1, 0.045), SKIN, roundness=0.3)] + fingers + thumb


def thigh_parts(look):
    return [part("leg", "capsule", (0, -0.21, 0), (0.16, 0.24, 0.16), look["trousers"])]


def shin_parts(look):
    return [part("leg", "capsule", (0, -0.2, 0), (0.13, 0.23, 0.13), look["trousers"]),
            part("hem", "cylinder", (0, -0.38, 0), (0.135, 0.025, 0.135), look["trousers"])]


def foot_parts(look):
    return [part("shoe", "roundedBox", (0, -0.0, 0.05), (0.12, 0.08, 0.26), SHOE, roundness=0.45),
            part("sole", "roundedBox", (0, -0.033, 0.05), (0.125, 0.02, 0.27), SOLE, roundness=0.3)]


def character(name, look, tag=None, default_clip="Idle"):
    """The standing character: bones with triggers, looks and holders."""
    L = LOOKS[look]
    rest = p_idle()

    def bone(bname, pos, collider, looks, children=(), extra=()):
        comps = [collider, {"class": "OnTriggerAnim", "CharacterObj": "."}] if collider else []
        return obj(bname, pos=pos, rot=rest.get(bname, (0, 0, 0)), comps=comps, children=list(looks) +
                   list(children) + list(extra))

    def arm_chain(side):
        u, f, h = ARM[side]
        s = SIDE[side]
        grip = obj(("Right" if side == "R" else "Left") + "HandGrip", pos=GRIP_AT)
        # The hand's trigger keeps to the back of the hand, clear of the apple in its palm.
        hand = bone(h, (0, -FOREARM, 0), trigger("sphere", radius=0.035, center=(0, -0.05, -0.04)),
                    hand_parts(L, side), [grip])
        fore = bone(f, (0, -UPPER_ARM, 0), trigger("capsule", radius=0.05, height=0.27, center=(0, -0.13, 0)),
                    forearm_parts(L), [hand])
        return bone(u, (s * SHOULDER_AT[0], SHOULDER_AT[1], 0),
                    trigger("capsule", radius=0.065, height=0.3, center=(0, -0.13, 0)), upper_arm_parts(L), [fore])

    def leg_chain(side):
        t, k, f = LEG[side]
        s = SIDE[side]
        foot = bone(f, (0, -SHIN, 0), trigger("box", size=(0.12, 0.08, 0.26), center=(0, 0, 0.05)), foot_parts(L))
        shin = bone(k, (0, -THIGH, 0), trigger("capsule", radius=0.065, height=0.44, center=(0, -0.2, 0)),
                    shin_parts(L), [foot])
        return bone(t, (s * HIP_AT[0], HIP_AT[1], 0), trigger("capsule", radius=0.08, height=0.46,
                                                               center=(0, -0.21, 0)), thigh_parts(L), [shin])

    head = bone(HEAD, HEAD_AT, trigger("sphere", radius=0.13, center=(0, HEAD_CENTRE, 0)), head_parts(L),
                [obj("HeadTop", pos=(0, HEAD_CENTRE + HEAD_R + 0.035 + APPLE_R, 0))])
    # His face answers an arrow flying close.
    head["components"].append({"class": "FaceReaction"})
    neck = obj(NECK, pos=NECK_AT, children=[part("neckSkin", "cylinder", (0, 0.03, 0), (0.1, 0.06, 0.1), SKIN),
                                             head])
    shoulder_y = SHOULDER_AT[1] + 0.06 + APPLE_R + 0.005
    chest = bone(CHEST, CHEST_AT, trigger("capsule", radius=0.16, height=0.46, center=(0, 0.19, 0)),
                 torso_parts(L), [neck, arm_chain("R"), arm_chain("L"),
                                  obj("RightShoulderTop", pos=(0.265, shoulder_y, 0)),
                                  obj("LeftShoulderTop", pos=(-0.265, shoulder_y, 0))])
    hips = bone(HIP, (0, PELVIS_Y, 0), trigger("box", size=(0.32, 0.2, 0.22), center=(0, 0, 0)), pelvis_parts(L),
                [chest, leg_chain("R"), leg_chain("L")])
    rig = obj("Rig", rot=(0, -90, 0), children=[hips])
    return obj(name, tag=tag, comps=[{"class": "ClipPlayer", "clips": CLIP_NAMES, "defaultClip": default_clip}],
               children=[rig])


# ---------------------------------------------------------------- clips
CLIP_NAMES = ["Idle", "LeftHand", "RightHand", "CSawIdle", "Csaw", "Csaw1", "Set", "IdleState", "Tpos",
              "singleHand", "IdleS2", "singleHand2"]


def key(t, v):
    return [round(t, 4)] + [round(x, 3) for x in v]


def clip(name, length, wrap, frames):
    """frames: [(time, pose)]; every bone of the first pose gets a curve."""
    paths = bone_paths()
    curves = []
    for b in frames[0][1]:
        keys = [key(t, p.get(b, frames[0][1][b])) for t, p in frames]
        curves.append({"path": paths[b], "property": "rotation", "keys": keys})
    # A slight bob of the hips with each breath.
    write("clips", name, {"length": length, "wrap": wrap, "interpolation": "smooth", "curves": curves})


def breathing(name, base, period=3.0):
    clip(name, period, "loop", [(0, base), (period / 2, breathe(base)), (period, base)])


def csaw_arm(side, tilt, lean):
    s = SIDE[side]
    sh = 88 + tilt * s
    # The forearm stands up in the world: shoulder + elbow + lean = 180.
    elbow = 180 - sh - lean * s
    return arm(side, sh, elbow, 0, holding=True)


def p_saw(tilt):
    lean = -tilt * 0.2
    return pose(csaw_arm("R", tilt, lean), csaw_arm("L", tilt, lean), legs(4, 5), chest=(0, 0, lean),
                head=(0, 0, tilt * 0.25))


def write_clips():
    idle = p_idle()
    breathing("Idle", idle)
    breathing("IdleS2", pose(idle, head=(0, -12, 0)))
    for name, side in (("LeftHand", "L"), ("RightHand", "R")):
        up = p_raise(side)
        clip(name, 1.0, "clamp", [(0, idle), (0.45, up), (0.75, breathe(up, 0.8)), (1.0, up)])
    level = p_saw(0)
    breathing("CSawIdle", level, 1.0)
    clip("Csaw", 0.625, "clamp", [(0, level), (0.35, p_saw(22)), (0.625, p_saw(24))])
    clip("Csaw1", 0.792, "clamp", [(0, level), (0.4, p_saw(-22)), (0.792, p_saw(-24))])
    breathing("Set", p_set())
    breathing("IdleState", p_idlestate())
    breathing("Tpos", p_tpos(), 3.4)
    # Passing over the head: the giving hand rises first, the other meets it.
    half_r = pose(hold("R", (0.3, 1.0)), hold("L", (0.42, 0.8)), legs(), head=(-10, 0, 0))
    half_l = pose(hold("L", (0.3, 1.0)), hold("R", (0.42, 0.8)), legs(), head=(-10, 0, 0))
    meet = p_overhead("R")
    clip("singleHand", 1.792, "clamp", [(0, idle), (0.6, half_r), (1.2, meet), (1.792, breathe(meet, 0.6))])
    clip("singleHand2", 1.792, "clamp", [(0, pose(idle, head=(0, -12, 0))), (0.6, half_l), (1.2, meet),
                                        (1.792, breathe(meet, 0.6))])


# ---------------------------------------------------------------- ragdolls
def ragdoll(name, look, stance):
    L = LOOKS[look]
    st = stance

    def body(mass):
        return {"class": "RigidBody", "mass": mass, "drag": 0.05, "angularDrag": 1.5}

    def joint(connected, kind="coneTwist", **kw):
        j = {"class": "Joint", "type": kind, "connectedBody": connected}
        for k, v in kw.items():
            j[k] = list(v) if isinstance(v, tuple) else v
        return j

    mid = "Rig/Middle"
    parts_children = []

    def arm_chain(side):
        u, f, h = ARM[side]
        s = SIDE[side]
        sname = "R" if side == "R" else "L"
        up_path = mid + "/" + sname + "UpperArm"
        # The forearm carries the hand: one body, turned as the hand hangs.
        hand_rot = st.get(h, (0, 0, 0))
        fore = obj(sname + "Forearm", tag="rag" + sname + "Hand", pos=(0, -UPPER_ARM, 0), rot=st.get(f, (0, 0, 0)),
                   comps=[body(1.2), solid("capsule", radius=0.05, height=0.4, center=(0, -0.17, 0)),
                          joint(up_path, axis=(0, -1, 0), swingAxis=(0, 0, 1), swingLimit1=70, swingLimit2=70,
                                twistLimit=15)],
                   children=forearm_parts(L) + [obj("hand", pos=(0, -FOREARM, 0), rot=hand_rot,
                                                    children=hand_parts(L, side))])
        return obj(sname + "UpperArm", tag="rag" + sname + "Elbow", pos=(s * SHOULDER_AT[0], SHOULDER_AT[1] + 0.1, 0),
                   rot=st.get(u, (0, 0, 0)),
                   comps=[body(1.6), solid("capsule", radius=0.06, height=0.3, center=(0, -0.13, 0)),
                          joint(mid, axis=(0, -1, 0), swingAxis=(0, 0, 1), swingLimit1=60, swingLimit2=60,
                                twistLimit=25)],
                   children=upper_arm_parts(L) + [fore])

    def leg_chain(side):
        t, k, f = LEG[side]
        s = SIDE[side]
        sname = "R" if side == "R" else "L"
        thigh_path = mid + "/" + sname + "Thigh"
        shin_path = thigh_path + "/" + sname + "Shin"
        foot = obj(sname + "Foot", tag="rag" + sname + "Foot", pos=(0, -SHIN, 0), rot=st.get(f, (0, 0, 0)),
                   comps=[body(1.2), solid("box", size=(0.12, 0.08, 0.24), center=(0, 0, 0.05)),
                          joint(shin_path, "hinge", axis=(1, 0, 0), lowLimit=-25, highLimit=25)],
                   children=foot_parts(L))
        shin = obj(sname + "Shin", tag="rag" + sname + "Knee", pos=(0, -THIGH, 0), rot=st.get(k, (0, 0, 0)),
                   comps=[body(3), solid("capsule", radius=0.065, height=0.42, center=(0, -0.2, 0)),
                          joint(thigh_path, "hinge", axis=(1, 0, 0), lowLimit=0, highLimit=120)],
                   children=shin_parts(L) + [foot])
        return obj(sname + "Thigh", tag="rag" + sname + "Hip", pos=(s * HIP_AT[0], HIP_AT[1], 0),
                   rot=st.get(t, (0, 0, 0)),
                   comps=[body(5), solid("capsule", radius=0.075, height=0.44, center=(0, -0.21, 0)),
                          joint(mid, axis=(0, -1, 0), swingAxis=(0, 0, 1), swingLimit1=50, swingLimit2=35,
                                twistLimit=15)],
                   children=thigh_parts(L) + [shin])

    head = obj("Head", tag="ragHead", pos=(0, CHEST_AT[1] + NECK_AT[1] + HEAD_AT[1], 0), rot=st.get(HEAD, (0, 0, 0)),
               comps=[body(3.5), solid("sphere", radius=HEAD_R, center=(0, HEAD_CENTRE, 0)),
                      joint(mid, axis=(0, 1, 0), swingAxis=(0, 0, 1), swingLimit1=35, swingLimit2=35,
                            twistLimit=30), {"class": "FaceReaction", "struck": True}],
               children=head_parts(L) + [part("neckSkin", "cylinder", (0, -0.01, 0), (0.1, 0.06, 0.1), SKIN)])
    # Torso and pelvis are one body; its looks sit where the standing bones put them.
    middle = obj("Middle", tag="ragMiddle", pos=(0, PELVIS_Y, 0), comps=[
        body(16), solid("box", size=(0.3, 0.62, 0.22), center=(0, 0.21, 0))],
        children=pelvis_parts(L) + [obj("torso", pos=CHEST_AT, children=torso_parts(L))] +
        [head, arm_chain("R"), arm_chain("L"), leg_chain("R"), leg_chain("L")])
    # The follow camera watches from 25 units off: a long lens keeps the fall large.
    camera = obj("Camera1", pos=(-6, 1.6, 0), rot=(6, 90, 0), comps=[
        {"class": "Camera", "fieldOfView": 16, "nearClip": 0.05, "farClip": 600, "depth": 1},
        {"class": "RagdollCam"}])
    return obj(name, children=[obj("Rig", rot=(0, -90, 0), children=[middle]), camera])


# ---------------------------------------------------------------- small templates
def arr_me():
    # A loose or stuck copy of the shot arrow; its short collider sits on the
    # fletched half so a stuck copy does not shove the limbs next to its tip.
    return obj("arrMe", comps=[
        {"class": "RigidBody", "mass": 0.2, "isKinematic": False, "angularDrag": 2, "drag": 0.1},
        solid("capsule", radius=0.03, height=0.5, direction=2, center=(0, 0, -0.2)),
        {"class": "TimedDestroy", "seconds": 30},
    ], children=arrow_model())


def puff(name, burst, rate, duration, speed, life, size, seed):
    return obj(name, comps=[
        {"class": "ParticleSystem", "burstCount": burst, "rate": rate, "duration": duration, "lifetime": life,
         "lifetimeRandom": 0.35, "speed": speed, "speedRandom": 0.5, "spread": 75, "gravity": 4, "drag": 1.5,
         "startSize": size, "endSize": size * 0.35, "startColor": [0.92, 0.16, 0.18, 1],
         "endColor": [0.75, 0.08, 0.12, 0], "emitRadius": 0.03, "seed": seed, "maxParticles": 80},
        {"class": "TimedDestroy", "seconds": max(3.0, duration + life + 1)},
    ])


# ---------------------------------------------------------------- gallery
def gallery():
    def placed(name, tmpl, x, z, pos_name=None, yaw=None):
        o = obj(name, template=tmpl, pos=(x, 0, z))
        if yaw is not None:
            o["rotation"] = [0, yaw, 0]
        if pos_name:
            o["components"] = [{"class": "CharacterCont", "posName": pos_name}]
        return o

    apple_red = (0.86, 0.12, 0.1, 1)
    apples = []
    for i, holder in enumerate(["Blue/Rig/orchard_ace_4:joint2/orchard_ace_4:joint3/neck/orchard_ace_4:joint4/HeadTop",
                                "Plain3/Rig/orchard_ace_4:joint2/orchard_ace_4:joint3/RightShoulderTop",
                                "Plain3/Rig/orchard_ace_4:joint2/orchard_ace_4:joint3/LeftShoulderTop"]):
        apples.append(obj(f"Apple{i}", comps=[mesh("sphere", apple_red), {"class": "AnimationRecorder",
                                                                          "appleRe": holder}],
                          scale=(APPLE_R * 2,) * 3))
    arm_r = "Plain1/Rig/orchard_ace_4:joint2/orchard_ace_4:joint3/orchard_ace_4:joint8/orchard_ace_4:joint9/orchard_ace_4:joint7/RightHandGrip"
    arm_l = "Plain1/Rig/orchard_ace_4:joint2/orchard_ace_4:joint3/orchard_ace_4:joint8 1/orchard_ace_4:joint9 1/orchard_ace_4:joint7 1/LeftHandGrip"
    for i, holder in enumerate([arm_r, arm_l]):
        apples.append(obj(f"HandApple{i}", comps=[mesh("sphere", apple_red), {"class": "AnimationRecorder",
                                                                              "appleRe": holder}],
                          scale=(APPLE_R * 2,) * 3))
    # The ragdoll without its own camera, which would draw over the gallery's.
    fallen = ragdoll("Fallen", "plain", p_idle())
    fallen["children"] = [c for c in fallen["children"] if c["name"] != "Camera1"]
    fallen["position"] = [12, 0.25, 4.2]
    fallen["rotation"] = [0, 0, 24]
    objects = [
        obj("Main Camera", tag="MainCamera", pos=(0, 1.55, 0.4), rot=(4, 90, 0), comps=[
            {"class": "Camera", "fieldOfView": 40, "nearClip": 0.1, "farClip": 400}]),
        obj("Sun", rot=(45, 50, 0), comps=[{"class": "Light", "intensity": 1.2, "shadowDistance": 30}]),
        obj("Environment", comps=[{"class": "Environment", "fogStart": 40, "fogEnd": 200}]),
        obj("Ground", pos=(20, 0, 0), scale=(200, 1, 200), comps=[
            mesh("plane", (0.42, 0.62, 0.28, 1), texture="grass", tex_scale=(30, 30)),
            solid("box", size=(1, 0.02, 1), center=(0, -0.01, 0))]),
        placed("Plain1", "Tchar", 9, 2.4, "Pos2"),
        placed("Blue", "TcharBlue", 9, 0.8, "Idle"),
        placed("Plain2", "Tchar", 9, -0.8, "Pos1"),
        placed("Plain3", "Tchar", 9, -2.4, "set"),
        fallen,
    ] + apples
    scene("CharacterGallery", objects, comment="The character in several poses and a ragdoll; written by "
                                               "tools/scenes/character.py.")


def main():
    write_clips()
    idle = p_idle()
    template("Tchar", character("Tchar", "plain"))
    template("TcharBlue", character("TcharBlue", "blue", tag="TcharBlue"))
    template("TCharRag", ragdoll("TCharRag", "plain", idle))
    template("TCharRagState", ragdoll("TCharRagState", "plain", p_idlestate()))
    template("TCharRagSet", ragdoll("TCharRagSet", "plain", p_set()))
    template("TCharRagB", ragdoll("TCharRagB", "blue", idle))
    template("TCharRagBState", ragdoll("TCharRagBState", "blue", p_idlestate()))
    template("arrMe", arr_me())
    template("BloodEffect", puff("BloodEffect", 14, 0, 0, 1.6, 0.55, 0.07, 7))
    template("BloodFlood", puff("BloodFlood", 6, 7, 1.4, 0.5, 0.7, 0.055, 11))
    gallery()


if __name__ == "__main__":
    main()
