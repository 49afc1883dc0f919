"""Rotations as the engine reads them: quaternions (w, x, y, z) and euler
angles in degrees applied z, then x, then y (q = qy * qx * qz)."""
import math


def qmul(a, b):
    w1, x1, y1, z1 = a
    w2, x2, y2, z2 = b
    return (w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2, w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2,
            w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2, w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2)


def axis_angle(axis, deg):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (math.cos(h), axis[0] * s, axis[1] * s, axis[2] * s)


def euler(e):
    return qmul(axis_angle((0, 1, 0), e[1]), qmul(axis_angle((1, 0, 0), e[0]), axis_angle((0, 0, 1), e[2])))


def matrix(q):
    """The 3x3 rotation matrix (rows) of a unit quaternion."""
    w, x, y, z = q
    return ((1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)),
            (2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)),
            (2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)))


def to_euler(q):
    """The euler angles of a rotation, the inverse of euler()."""
    m = matrix(q)
    a = math.degrees(math.asin(max(-1.0, min(1.0, -m[1][2]))))
    return (a, math.degrees(math.atan2(m[0][2], m[2][2])), math.degrees(math.atan2(m[1][0], m[1][1])))
