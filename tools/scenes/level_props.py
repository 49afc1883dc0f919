"""Scenery props that frame a level's shot: hay bales, barrels, crates,
banners, lanterns and rocks set beside the lane. Each maker returns the
prop, its radius and its height, the space it takes in the view. Props are looks only (no
colliders), and a prop may never stand in the line of sight from the
player's eye to an apple: place() refuses one that does, so a layout change
cannot hide an apple.
"""
import math

from scenekit import obj, part

EYE = (0.0, 1.6, 0.0)  # the player's eye, near enough for sight lines

HAY = (0.86, 0.72, 0.36, 1)
HAY_BAND = (0.55, 0.4, 0.2, 1)
STAVE = (0.7, 0.48, 0.28, 1)
HOOP = (0.56, 0.57, 0.62, 1)  # iron, light enough to read at dusk
CRATE = (0.64, 0.46, 0.26, 1)
CRATE_EDGE = (0.45, 0.3, 0.16, 1)
LID = (0.5, 0.34, 0.2, 1)
IRON = (0.3, 0.3, 0.33, 1)
STONE = (0.55, 0.55, 0.52, 1)
CLOTH = {"red": (0.8, 0.18, 0.15, 1), "blue": (0.2, 0.36, 0.75, 1), "gold": (0.92, 0.72, 0.2, 1)}
POLE = (0.35, 0.22, 0.12, 1)
GLOW = (1.0, 0.8, 0.45, 1)


def hay_bale(name, pos, yaw=0):
    return obj(name, pos=pos, rot=(0, yaw, 0), children=[
        part("bale", "box", (0, 0.35, 0), (1.2, 0.7, 0.8), HAY, texture="wood", tex_scale=(2, 1)),
        part("band1", "box", (-0.3, 0.35, 0), (0.06, 0.72, 0.82), HAY_BAND, shadows=False),
        part("band2", "box", (0.3, 0.35, 0), (0.06, 0.72, 0.82), HAY_BAND, shadows=False),
    ]), 0.8, 1.2


def barrel(name, pos, yaw=0):
    """Staves that bulge at the middle (a squashed ball inside the straight
    body), three iron hoops and a lid set into the top."""
    return obj(name, pos=pos, rot=(0, yaw, 0), children=[
        part("staves", "cylinder", (0, 0.45, 0), (0.58, 0.9, 0.58), STAVE, texture="wood", tex_scale=(3, 1)),
        part("belly", "sphere", (0, 0.45, 0), (0.68, 0.86, 0.68), STAVE, texture="wood", tex_scale=(3, 1)),
        part("lid", "cylinder", (0, 0.9, 0), (0.5, 0.02, 0.5), LID, texture="wood"),
        part("hoopTop", "cylinder", (0, 0.78, 0), (0.61, 0.05, 0.61), HOOP, shadows=False, gloss=0.8),
        part("hoopMid", "cylinder", (0, 0.45, 0), (0.695, 0.05, 0.695), HOOP, shadows=False, gloss=0.8),
        part("hoopLow", "cylinder", (0, 0.12, 0), (0.61, 0.05, 0.61), HOOP, shadows=False, gloss=0.8),
    ]), 0.5, 1.2


def crate(name, pos, size, yaw=0):
    """A wooden box with a darker frame along its twelve edges and a brace
    across each side."""
    h = size / 2
    t = size * 0.09  # the frame's thickness
    children = [part("box", "box", (0, 0, 0), (size * 0.97, size * 0.97, size * 0.97), CRATE, texture="wood")]
    k = 0
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                at = [0.0, 0.0, 0.0]
                dims = [t, t, t]
                others = [i for i in range(3) if i != axis]
                at[others[0]], at[others[1]] = a * (h - t / 2), b * (h - t / 2)
                dims[axis] = size
                children.append(part(f"edge{k}", "box", tuple(at), tuple(dims), CRATE_EDGE, texture="wood",
                                     shadows=False))
                k += 1
    for side, (x, z, turn) in enumerate(((h, 0, 0), (-h, 0, 0), (0, h, 90), (0, -h, 90))):
        children.append(part(f"brace{side}", "box", (x * 1.005, 0, z * 1.005), (t * 0.5, size * 1.2, t),
                             CRATE_EDGE, texture="wood", rot=(45, turn, 0), shadows=False))
    return obj(name, pos=(pos[0], pos[1] + h, pos[2]), rot=(0, yaw, 0), children=children)


def crates(name, pos, yaw=0):
    return obj(name, pos=pos, rot=(0, yaw, 0), children=[
        crate("low", (0, 0, 0), 0.7),
        crate("side", (0.75, 0, 0.1), 0.6, 18),
        crate("top", (0.2, 0.7, -0.05), 0.5, -12),
    ]), 1.0, 1.2


def banner(name, pos, colour="red"):
    return obj(name, pos=pos, children=[
        part("pole", "cylinder", (0, 1.5, 0), (0.07, 3.0, 0.07), POLE, texture="wood"),
        part("cloth", "box", (0, 2.4, 0.32), (0.03, 1.0, 0.6), CLOTH[colour]),
        part("knob", "sphere", (0, 3.05, 0), (0.12, 0.12, 0.12), CLOTH["gold"], shadows=False),
    ]), 0.5, 3.0


def lantern(name, pos):
    """A post with an arm, and hanging from it a glowing glass under an iron
    cap, on a base, between four thin bars."""
    lamp_y, lamp_z = 1.5, 0.36
    bars = [part(f"bar{k}", "box", (x, lamp_y, lamp_z + z), (0.018, 0.24, 0.018), IRON, shadows=False)
            for k, (x, z) in enumerate(((0.07, 0.07), (-0.07, 0.07), (0.07, -0.07), (-0.07, -0.07)))]
    return obj(name, pos=pos, children=[
        part("post", "cylinder", (0, 0.9, 0), (0.08, 1.8, 0.08), POLE, texture="wood"),
        part("foot", "cylinder", (0, 0.06, 0), (0.2, 0.12, 0.2), POLE, texture="wood"),
        part("arm", "box", (0, 1.75, 0.2), (0.05, 0.05, 0.44), POLE, shadows=False),
        part("hook", "cylinder", (0, 1.69, lamp_z), (0.015, 0.1, 0.015), IRON, shadows=False),
        part("cap", "cone", (0, lamp_y + 0.17, lamp_z), (0.22, 0.1, 0.22), IRON, gloss=0.8),
        part("glass", "cylinder", (0, lamp_y, lamp_z), (0.15, 0.24, 0.15), GLOW, lit=False, shadows=False,
             emission=(1.0, 0.75, 0.35)),
        part("base", "cylinder", (0, lamp_y - 0.135, lamp_z), (0.19, 0.03, 0.19), IRON, gloss=0.8),
    ] + bars), 0.5, 1.8


def rock(name, pos, size=0.8):
    return obj(name, pos=pos, children=[
        part("stone", "sphere", (0, size * 0.3, 0), (size * 1.3, size * 0.8, size), STONE, texture="stone",
             tex_scale=(1, 1)),
    ]), size * 0.7, 1.2


MAKERS = {"hay": hay_bale, "barrel": barrel, "crates": crates, "banner": banner, "lantern": lantern, "rock": rock}


def _distance_to_segment(p, a, b):
    ab = [b[i] - a[i] for i in range(3)]
    ap = [p[i] - a[i] for i in range(3)]
    t = max(0.0, min(1.0, sum(ab[i] * ap[i] for i in range(3)) / max(sum(v * v for v in ab), 1e-9)))
    closest = [a[i] + ab[i] * t for i in range(3)]
    return math.dist(p, closest)


def place(kind, name, pos, apples_at, **kw):
    """A prop at ground point pos; apples_at: the world centres of the
    level's apples. Raises if the prop would stand in a sight line."""
    node, radius, height = MAKERS[kind](name, pos, **kw)
    for apple in apples_at:
        for y in (0.2, height / 2, height):
            centre = (pos[0], pos[1] + y, pos[2])
            if _distance_to_segment(centre, EYE, apple) < radius + 0.6:
                raise ValueError(f"prop {name} at {pos} hides the apple at {apple}")
    return node
