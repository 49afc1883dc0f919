#!/usr/bin/env python3
"""The hand-and-bow clips of the play scenes ("bowarrow1"): the hand draws,
holds shaking, looses, lowers and takes the next arrow, or lets an undrawn
bow go. Paths are below "bowarrow1"; positions in its frame (+z forward).

Run: python3 tools/scenes/bow_clips.py
"""
import math

from scenekit import write

# Rest and drawn poses of the moving parts.
HAND_REST = (0.0, -0.02, -0.42)
HAND_DRAWN = (0.0, 0.0, -0.78)
ARROW_REST = (0.0, 0.0, 0.0)
ARROW_DRAWN = (0.0, 0.0, -0.34)
BOW_REST = (0.0, 0.0, 0.0)
BOW_LOW = (0.04, -0.32, -0.08)


def key(t, v):
    return [round(t, 4)] + [round(x, 4) for x in v]


def curve(path, prop, keys, interpolation="smooth"):
    return {"path": path, "property": prop, "interpolation": interpolation, "keys": keys}


def lerp(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def clip(name, length, wrap, curves):
    write("clips", name, {"length": length, "wrap": wrap, "curves": curves})


def main():
    clip("bowIdle", 3.0, "loop", [
        curve("hand", "position", [key(0, HAND_REST), key(1.5, lerp(HAND_REST, (0, 0.01, -0.4), 1)),
                                   key(3.0, HAND_REST)]),
        curve("BowHolder", "position", [key(0, BOW_REST), key(1.5, (0, 0.008, 0)), key(3.0, BOW_REST)]),
        curve("BowHolder", "rotation", [key(0, (0, 0, 0)), key(1.5, (0.6, 0, 0.4)), key(3.0, (0, 0, 0))]),
        curve("arr", "position", [key(0, ARROW_REST), key(3.0, ARROW_REST)]),
    ])
    clip("bowDraw", 0.45, "clamp", [
        curve("hand", "position", [key(0, HAND_REST), key(0.45, HAND_DRAWN)]),
        curve("arr", "position", [key(0, ARROW_REST), key(0.45, ARROW_DRAWN)]),
        curve("BowHolder", "rotation", [key(0, (0, 0, 0)), key(0.45, (-1.5, 0, -2))]),
    ])
    # Fully drawn: a small tremble of hand, arrow and bow together.
    shake_keys_hand, shake_keys_arrow, shake_keys_bow = [], [], []
    steps = 12
    for i in range(steps + 1):
        t = 0.6 * i / steps
        dx = 0.0025 * math.sin(2 * math.pi * 3 * t / 0.6)
        dy = 0.002 * math.sin(2 * math.pi * 5 * t / 0.6 + 1.0)
        shake_keys_hand.append(key(t, (HAND_DRAWN[0] + dx, HAND_DRAWN[1] + dy, HAND_DRAWN[2])))
        shake_keys_arrow.append(key(t, (ARROW_DRAWN[0] + dx, ARROW_DRAWN[1] + dy, ARROW_DRAWN[2])))
        shake_keys_bow.append(key(t, (-1.5 + 8 * dy, 0, -2 + 8 * dx)))
    clip("bowShake", 0.6, "loop", [
        curve("hand", "position", shake_keys_hand, "linear"),
        curve("arr", "position", shake_keys_arrow, "linear"),
        curve("BowHolder", "rotation", shake_keys_bow, "linear"),
    ])
    # Loosed: the hand springs back past rest, then the bow arm lowers.
    clip("bowLower", 0.9, "clamp", [
        curve("hand", "position", [key(0, HAND_DRAWN), key(0.08, (0.03, 0.02, -0.92)), key(0.9, (0.05, -0.3, -0.6))]),
        curve("arr", "position", [key(0, ARROW_REST), key(0.9, ARROW_REST)]),
        curve("BowHolder", "position", [key(0, BOW_REST), key(0.12, (0, 0.01, 0.03)), key(0.9, BOW_LOW)]),
        curve("BowHolder", "rotation", [key(0, (-1.5, 0, -2)), key(0.12, (-4, 0, -2)), key(0.9, (18, 0, 10))]),
    ])
    # The next arrow: the bow comes back up with the arrow nocked.
    clip("bowTakeArrow", 0.5, "clamp", [
        curve("hand", "position", [key(0, (0.05, -0.3, -0.6)), key(0.5, HAND_REST)]),
        curve("arr", "position", [key(0, (0.0, -0.25, -0.1)), key(0.5, ARROW_REST)]),
        curve("BowHolder", "position", [key(0, BOW_LOW), key(0.5, BOW_REST)]),
        curve("BowHolder", "rotation", [key(0, (18, 0, 10)), key(0.5, (0, 0, 0))]),
    ])
    # Let go before full draw: the string snaps back with the arrow still on.
    clip("bowLetGo", 0.35, "clamp", [
        curve("hand", "position", [key(0, lerp(HAND_REST, HAND_DRAWN, 0.6)), key(0.35, HAND_REST)]),
        curve("arr", "position", [key(0, lerp(ARROW_REST, ARROW_DRAWN, 0.6)), key(0.35, ARROW_REST)]),
        curve("BowHolder", "rotation", [key(0, (-1, 0, -1)), key(0.1, (1.5, 0, 0.5)), key(0.35, (0, 0, 0))]),
    ])


if __name__ == "__main__":
    main()
