"""Bakes ambient occlusion into the parts of a scene or template: each lit
MeshRenderer gets "occlusion", the sky light's share at the eight corners of
its box (x fastest, then y, then z), which the renderer blends across its
vertices. Creases read darker: the neck under the head, a trunk under its
crown, the inside of a windmill's cap, a barrel's hoops.

The parts of one top-level object occlude each other, as they stand in the
file (a character in his rest pose). Each occluding part is taken as a row
of spheres along its longest axis, and a sphere's share of the sky seen
from a point with normal n is about dot(n, d) * (r / |d|)^2 (d: from the
point to its centre, as a unit), the usual closed form, eased where the
sphere reaches below the point's horizon; the shares multiply.
"""
import math

from rotation import euler, matrix

STRENGTH = 0.8   # how much of the computed occlusion is kept
FLOOR = 0.3      # no corner goes darker than this
REACH = 4.0      # spheres reach this many radii
CELL = 2.0       # metres: the grid that finds the spheres near a point
MAX_REACH = 12.0
SMALLEST = 0.25  # occluders under this share of a part's middle half-size leave it alone

ROUND = {"sphere", "capsule", "cylinder", "cone"}


# ---------------------------------------------------------------- affine maths
def trs(pos, rot, scale):
    """3x4 matrix (rows) of translate * rotate * scale."""
    r = matrix(euler(rot))
    return tuple(tuple(r[i][j] * scale[j] for j in range(3)) + (pos[i],) for i in range(3))


def compose(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) + (a[i][3] if j == 3 else 0) for j in range(4))
                 for i in range(3))


def apply(m, p):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] for i in range(3))


def column(m, j):
    return (m[0][j], m[1][j], m[2][j])


def length(v):
    return math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def normal_of(m, q):
    """Direction q of the local frame as a world normal (inverse transpose)."""
    cols = [column(m, j) for j in range(3)]
    # For T*R*S, the inverse transpose scales each local axis by 1/s^2.
    n = [0.0, 0.0, 0.0]
    for j in range(3):
        s2 = sum(c * c for c in cols[j]) or 1e-12
        for i in range(3):
            n[i] += cols[j][i] * q[j] / s2
    ln = length(n) or 1.0
    return tuple(c / ln for c in n)


IDENTITY = ((1.0, 0.0, 0.0, 0.0), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 0.0))


# ---------------------------------------------------------------- parts
def parts_of(root):
    """(matrix, MeshRenderer dict) of every part under a top-level object."""
    out = []

    def walk(o, parent):
        if "template" in o:
            return
        m = compose(parent, trs(o.get("position", (0, 0, 0)), o.get("rotation", (0, 0, 0)),
                                o.get("scale", (1, 1, 1))))
        for c in o.get("components", []):
            if c.get("class") == "MeshRenderer":
                out.append((m, c))
        for ch in o.get("children", []):
            walk(ch, m)

    walk(root, IDENTITY)
    return out


def half_y(kind):
    return 1.0 if kind == "capsule" else 0.5


def spheres_of(m, kind):
    """A row of spheres standing in for a part: (centre, radius)."""
    hy = half_y(kind)
    axes = [column(m, 0), column(m, 1), column(m, 2)]
    halves = [length(axes[0]) * 0.5, length(axes[1]) * hy, length(axes[2]) * 0.5]
    centre = apply(m, (0, 0, 0))
    order = sorted(range(3), key=lambda i: -halves[i])
    long, mid, short = (halves[i] for i in order)
    if short <= 1e-4:
        return []
    factor = 1.0 if kind in ROUND else 1.15
    r = math.sqrt(mid * short)
    if long <= 1.5 * r:
        return [(centre, (long * mid * short) ** (1 / 3) * factor)]
    count = max(1, min(8, round(long / r)))
    axis = tuple(c / (length(axes[order[0]]) or 1) for c in axes[order[0]])
    reach = long - r
    spheres = []
    for k in range(count):
        s = -reach + 2 * reach * k / (count - 1) if count > 1 else 0.0
        spheres.append((tuple(centre[i] + axis[i] * s for i in range(3)), r * factor))
    return spheres


def occludes(c):
    """Planes (the ground) and glass shut out no light."""
    return not c.get("transparent", False) and c.get("mesh", "box") != "plane"


def bakeable(c):
    return c.get("lit", True) and occludes(c)


class Grid:
    def __init__(self):
        self.cells = {}

    def add(self, sphere, owner):
        (cx, _, cz), r = sphere
        reach = min(r * REACH, MAX_REACH)
        for gx in range(math.floor((cx - reach) / CELL), math.floor((cx + reach) / CELL) + 1):
            for gz in range(math.floor((cz - reach) / CELL), math.floor((cz + reach) / CELL) + 1):
                self.cells.setdefault((gx, gz), []).append((sphere, owner))

    def near(self, p):
        return self.cells.get((math.floor(p[0] / CELL), math.floor(p[2] / CELL)), ())


def light_share(p, n, grid, owner, least):
    """The sky's share at p (normal n) past the spheres of other parts at
    least `least` in radius: trim far smaller than the part it lies on (a
    crate's frame, a button) leaves its faces alone."""
    open_share = 1.0
    for (c, r), who in grid.near(p):
        if who == owner or r < least:
            continue
        d = (c[0] - p[0], c[1] - p[1], c[2] - p[2])
        dist = length(d)
        if dist > min(r * REACH, MAX_REACH):
            continue
        # A corner inside another part is read at that part's surface, so
        # the shade runs on smoothly into the part's open side.
        dist = max(dist, r)
        sin_a = r / dist
        # The closed form holds for a sphere wholly above the point's
        # horizon; one reaching below it still shuts out its upper part.
        facing = ((n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / dist + sin_a) / (1 + sin_a)
        if facing > 0:
            open_share *= 1 - min(1.0, facing * sin_a * sin_a)
    return max(FLOOR, 1 - STRENGTH * (1 - open_share))


def bake_object(root):
    parts = parts_of(root)
    grid = Grid()
    for index, (m, c) in enumerate(parts):
        if not occludes(c):
            continue
        for sphere in spheres_of(m, c.get("mesh", "box")):
            grid.add(sphere, index)
    for index, (m, c) in enumerate(parts):
        c.pop("occlusion", None)
        if not bakeable(c):
            continue
        kind = c.get("mesh", "box")
        hy = half_y(kind)
        inward = 0.72 if kind in ROUND else 0.95  # onto the surface toward the corner
        axes = sorted(length(column(m, j)) * (hy if j == 1 else 0.5) for j in range(3))
        least = SMALLEST * axes[1]
        corners = []
        for i in range(8):
            q = (0.5 if i & 1 else -0.5, hy if i & 2 else -hy, 0.5 if i & 4 else -0.5)
            p = apply(m, tuple(v * inward for v in q))
            corners.append(round(light_share(p, normal_of(m, q), grid, index, least), 2))
        if min(corners) < 0.99:
            c["occlusion"] = corners


def bake(objects):
    for o in objects:
        bake_object(o)
