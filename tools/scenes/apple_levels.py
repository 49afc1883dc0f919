"""The apple side of the play scenes: apples and their effects, both themes,
the level roots with the character's poses, and the director's screen
objects. play_scenes.py puts them into "InGame" and "classicmode".

World: the player stands at the origin looking along +x; the character
stands facing him (toward -x) a little over 20 units away.
"""
import json
import os
import random

from scenekit import obj, mesh, part, particle_burst, template, written_path
from palette import DARK_WOOD, WOOD
import lane
import level_props
import scenery_life

APPLE_RED = (0.78, 0.08, 0.06, 1)
APPLE_GREEN = (0.45, 0.7, 0.18, 1)
STEM = (0.35, 0.22, 0.1, 1)
LEAF = (0.25, 0.55, 0.15, 1)
# The character's holders mark the centre of an apple this big; larger ones
# would overlap his bone triggers and burst at once.
APPLE_RADIUS = 0.09


def apple_model(color=APPLE_RED):
    return [
        part("flesh", "sphere", (0, 0, 0), (0.18, 0.166, 0.18), color),
        part("dimple", "sphere", (0, 0.07, 0), (0.07, 0.035, 0.07), (color[0] * 0.7, color[1] * 0.7, color[2] * 0.7, 1),
             shadows=False),
        part("stem", "cylinder", (0.007, 0.104, 0), (0.013, 0.055, 0.013), STEM, rot=(0, 0, -12), shadows=False),
        part("leaf", "sphere", (0.035, 0.11, 0), (0.055, 0.01, 0.028), LEAF, rot=(0, 0, 25), shadows=False),
    ]


def apple(name, pos=None, color=APPLE_RED, extra=None):
    """An apple to shoot: kinematic until released, a trigger for arrows and a
    smaller solid ball so that a released apple lands on the ground."""
    comps = [
        {"class": "RigidBody", "mass": 0.2, "isKinematic": True, "angularDrag": 3},
        {"class": "Collider", "shape": "sphere", "radius": APPLE_RADIUS, "isTrigger": True},
        {"class": "TargetAimScriptMe"},
    ] + (extra or [])
    return obj(name, pos=pos, comps=comps, children=apple_model(color) + [
        obj("body", comps=[{"class": "Collider", "shape": "sphere", "radius": 0.07}]),
    ])


def burst_effect():
    """Where an apple bursts: chunks of red skin and pale flesh, and juice,
    with the crunch of it (the effect carries its own sound)."""
    return obj("bottleBlast_green", comps=[
        {"class": "TimedDestroy", "seconds": 2.5},
        {"class": "AudioSource", "clip": "appleburst", "playOnStart": True, "spatial": True, "volume": 0.5,
         "minDistance": 15},
    ], children=[
        particle_burst("chunks", 18, 1.1, 4.5, 80, 9, (0.09, 0.05), ([0.8, 0.1, 0.07, 1], [0.6, 0.06, 0.04, 0.9])),
        particle_burst("flesh", 14, 0.9, 3.5, 90, 8, (0.07, 0.04), ([0.98, 0.93, 0.72, 1], [0.95, 0.9, 0.7, 0.8]), seed=7),
        particle_burst("juice", 24, 0.5, 2.2, 180, 2, (0.16, 0.3), ([1, 0.85, 0.6, 0.6], [1, 0.9, 0.7, 0]), seed=11),
    ])


def templates():
    template("headApple", apple("headApple"))
    template("headAppleD", obj("headAppleD", comps=[
        {"class": "RigidBody", "mass": 0.2},
        {"class": "Collider", "shape": "sphere", "radius": 0.08},
        {"class": "TimedDestroy", "seconds": 8},
    ], children=apple_model()))
    template("bottleBlast_green", burst_effect())


# ---------------------------------------------------------------- themes

def off_the_range(rnd, xs, zs, clearance, widening):
    """A random ground point outside the widening lane the arrows fly down."""
    while True:
        x, z = rnd.uniform(*xs), rnd.uniform(*zs)
        if abs(z) > clearance + x * widening:
            return x, z


def pine(name, pos, rnd, dark):
    h = rnd.uniform(6, 11)
    green = (0.15 + rnd.uniform(0, 0.05), 0.32 + rnd.uniform(0, 0.08), 0.19, 1) if dark else \
        (0.16, 0.38 + rnd.uniform(0, 0.08), 0.2, 1)
    tiers = [part("trunk", "cylinder", (0, h * 0.25, 0), (0.4, h * 0.5, 0.4), (0.3, 0.2, 0.13, 1), texture="bark",
                  tex_scale=(1, 3), gloss=0.2)]
    for k in range(4):
        w = h * (0.5 - k * 0.09)
        tiers.append(part(f"tier{k}", "cone", (0, h * (0.35 + k * 0.17), 0), (w, h * 0.32, w), green,
                          texture="leaves", tex_scale=(3, 3), gloss=0))
    return obj(name, pos=pos, rot=(0, rnd.uniform(0, 360), 0), children=tiers)


# Wood under the low sun: pale enough that bark still reads as wood, not
# as a black shape, once the dusk light has warmed and dimmed it.
DUSK_WOOD = (0.72, 0.54, 0.36, 1)


def dusk_forest(seed):
    rnd = random.Random(seed)
    things = [
        obj("Sun", rot=(24, 70, 0), comps=[{"class": "Light", "intensity": 1.05, "color": [1.0, 0.66, 0.4],
                                             "shadowDistance": 45}]),
        obj("Sky", comps=[{"class": "Environment", "skyTop": [0.16, 0.14, 0.36], "skyHorizon": [0.98, 0.55, 0.32],
                           "ground": [0.36, 0.32, 0.26], "ambient": 0.78, "fogStart": 30, "fogEnd": 150,
                           "sunGlow": 1.4}]),
        obj("Ground", pos=(60, 0, 0), scale=(400, 1, 400), comps=[
            mesh("plane", (0.4, 0.5, 0.3, 1), texture="grass", tex_scale=(40, 40), gloss=0),
            {"class": "Collider", "shape": "box", "size": [1, 2, 1], "center": [0, -1, 0]},
        ]),
    ]
    for i in range(46):
        x, z = off_the_range(rnd, (-8, 95), (-55, 55), 7, 0.1)
        things.append(pine(f"Pine{i}", (x, 0, z), rnd, dark=True))
    # A clearing: stumps, mushrooms and a fallen log.
    for i in range(8):
        x, z = rnd.uniform(8, 34), rnd.choice([-1, 1]) * rnd.uniform(5, 12)
        things.append(part(f"Stump{i}", "cylinder", (x, 0.2, z), (0.7, 0.4, 0.7), DUSK_WOOD, texture="bark"))
    for i in range(30):
        x, z = rnd.uniform(4, 40), rnd.uniform(-14, 14)
        things.append(obj(f"Mushroom{i}", pos=(x, 0, z), children=[
            part("stalk", "cylinder", (0, 0.05, 0), (0.04, 0.1, 0.04), (0.95, 0.92, 0.85, 1), shadows=False),
            part("cap", "sphere", (0, 0.1, 0), (0.12, 0.07, 0.12), (0.8, 0.2, 0.15, 1), shadows=False),
        ]))
    things += lane.lane(rnd, (0.34, 0.42, 0.22), earth=(0.58, 0.47, 0.36, 1))
    things.append(part("Log", "cylinder", (30, 0.3, 9), (0.6, 7, 0.6), DUSK_WOOD, rot=(90, 20, 0),
                       texture="bark", tex_scale=(1, 4)))
    # Fireflies drifting over the clearing.
    things.append(obj("Fireflies", pos=(22, 1.2, 0), comps=[
        {"class": "ParticleSystem", "burstCount": 0, "rate": 12, "lifetime": 4, "speed": 0.3, "spread": 180,
         "gravity": -0.05, "drag": 0.1, "startSize": 0.05, "endSize": 0.03, "emitRadius": 12,
         "startColor": [1, 0.95, 0.5, 1], "endColor": [1, 0.9, 0.4, 0], "additive": True}]))
    things += scenery_life.forest_life(seed)
    return things


# ---------------------------------------------------------------- character

def _find_path(node, name, prefix=""):
    here = prefix + "/" + node.get("name", "") if prefix or node.get("name") else ""
    for child in node.get("children", []):
        if child.get("name") == name:
            return here + "/" + name
        found = _find_path(child, name, here)
        if found:
            return found
    return None


def character_template(name):
    path = written_path("templates", name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def holder_path(char_root_path, template_name, holder):
    """The scene path of a holder inside a placed character: the root's path,
    then the holder's path below the template's root."""
    tpl = character_template(template_name)
    inner = _find_path(tpl, holder)
    # _find_path starts at the template's own root name; the placement renames the root.
    inner = inner[len("/" + tpl["name"]):]
    return char_root_path + inner


def placed_character(name, pos, pose, tpl, apple_left=None, apple_right=None):
    """The character placed in a level root, facing the player; the apples
    he passes from hand to hand (pose "Pos3") are named by path."""
    cont = {"class": "CharacterCont", "posName": pose}
    if apple_left:
        cont["appleLeft"] = apple_left
    if apple_right:
        cont["appleRight"] = apple_right
    # He stands in his pose's clip from the first frame, so that held apples
    # never sweep through his arms on the way there (and a hit picks the
    # ragdoll that matches the stance).
    rest = {"set": "Set", "Idle": "IdleState", "Tpose": "Tpos", "Pos1": "CSawIdle"}.get(pose, "Idle")
    return obj(name, pos=pos, template=tpl, comps=[
        {"class": "ClipPlayer", "override": True, "defaultClip": rest}, cont])


def follower(name, level_path, char_name, char_template_name, holder, apple_obj):
    """An empty that copies a holder's pose every frame, carrying its apple.
    A released apple is re-parented away from it, so it falls freely."""
    target = holder_path(level_path + "/" + char_name, char_template_name, holder)
    return obj(name, comps=[{"class": "AnimationRecorder", "appleRe": target}], children=[apple_obj])


# ---------------------------------------------------------------- levels

APPLE_ON_TOP = 0.1  # an apple's centre above a post's cup


class Level:
    """One level root: its characters, the apples they hold and stand near,
    and the apple set that lets them fall when the character is hit."""

    def __init__(self, number, root_name=None, root_pos=(0, 0, 0)):
        self.number = number
        self.name = root_name or f"Level{number}"
        self.path = "/" + self.name
        self.root_pos = root_pos
        self.children = []
        self.apples = []  # scene paths, in release order
        self.sight = []  # world points that props must leave in view

    def character(self, name, pos, pose, blue=False, apples=(), pass_between_hands=False):
        """apples: holder names that carry an apple each (HeadTop, RightHandGrip...)."""
        tpl = "TcharBlue" if blue else "Tchar"
        if character_template(tpl) is None:
            print(f"note: template {tpl} not written yet; {self.name} has no character")
            return
        left = right = None
        for holder in apples:
            apple_name = f"{name}_{holder}_apple"
            follow_name = f"{name}_{holder}"
            offset = (0, 0, 0)  # holders mark the apple's centre
            self.children.append(follower(follow_name, self.path, name, tpl, holder,
                                          apple(apple_name, pos=offset)))
            path = f"{self.path}/{follow_name}/{apple_name}"
            self.apples.append(path)
            if pass_between_hands and holder == "LeftHandGrip":
                left = path
            if pass_between_hands and holder == "RightHandGrip":
                right = path
        self.children.append(placed_character(name, pos, pose, tpl, apple_left=left, apple_right=right))
        x, _, z = pos
        # Where his apples can be, through every pose cycle.
        self.sight += [(x, y, z + dz) for y in (1.0, 1.6, 2.3) for dz in (-0.9, 0, 0.9)]

    def apple_on_post(self, name, pos, height):
        x, y, z = pos
        self.children.append(obj(name + "_post", pos=(x, y, z), children=[
            part("pole", "cylinder", (0, height / 2, 0), (0.12, height, 0.12), DARK_WOOD, texture="wood"),
            part("cup", "cylinder", (0, height, 0), (0.3, 0.05, 0.3), WOOD, texture="wood"),
        ]))
        self.children.append(apple(name, pos=(x, y + height + APPLE_ON_TOP, z)))
        self.apples.append(f"{self.path}/{name}")
        self.sight.append((x, y + height + APPLE_ON_TOP, z))

    def props(self, *placements):
        """Scenery beside the lane: (kind, (x, z), extra args) each."""
        for i, (kind, (x, z), *extra) in enumerate(placements):
            kw = extra[0] if extra else {}
            self.children.append(level_props.place(kind, f"Prop{i}_{kind}", (x, 0, z), self.sight, **kw))

    def root(self, active=None):
        comps = [{"class": "AppleManager", "apple": self.apples, "legthI": len(self.apples)}] if self.apples else []
        return obj(self.name, pos=self.root_pos, comps=comps, children=self.children, active=active)


def numbered_levels():
    """The 25 numbered levels. The meadow holds 1 to 10, the dusk forest 11
    to 25. Each brings one new idea; the peaks (8, 9, 10, 20, 21) ask for
    many apples with few spare arrows. From the player's place the bow stands
    low at the right of the view (-z), clear of every apple; characters stand
    near the centre line or to its left. Banners stand far enough out (20 m)
    to be wholly in view on a 4:3 screen too, not cut by its edge."""
    levels = [Level(n) for n in range(1, 26)]
    L = {lv.number: lv for lv in levels}
    # 1: a short shot at the apple on his head while he stands still.
    L[1].character("Tchar", (11, 0, 0), "Idle", apples=["HeadTop"])
    # 2: farther, and he lifts one hand, then the other.
    L[2].character("Tchar", (13, 0, 0.6), "Pos2", apples=["HeadTop"])
    # 3: arms stretched out, an apple in each hand.
    L[3].character("Tchar", (14, 0, -0.5), "Tpose", apples=["LeftHandGrip", "RightHandGrip"])
    # 4: six apples around a steady stance: on his head and shoulders, and on posts beside him.
    lv4 = L[4]
    lv4.character("Tchar", (14, 0, 0), "set", apples=["HeadTop", "LeftShoulderTop", "RightShoulderTop"])
    lv4.apple_on_post("PostAppleL", (14.5, 0, -1.9), 1.3)
    lv4.apple_on_post("PostAppleR", (14.5, 0, 1.9), 1.0)
    lv4.apple_on_post("PostAppleHigh", (16.5, 0, 3.0), 2.3)
    # 5: his blue-shirted friend see-saws his arms, an apple in each hand and one on
    # his head, and a fourth waits on a tall post behind him.
    lv5 = L[5]
    lv5.character("Tchar", (17, 0, 0.3), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv5.apple_on_post("PostAppleFar", (21, 0, -2.6), 2.6)

    # 6: he passes one apple over his head from hand to hand; only one shows at a time.
    L[6].character("Tchar", (15, 0, 0.4), "Pos3", apples=["LeftHandGrip", "RightHandGrip"], pass_between_hands=True)
    L[6].props(("hay", (9, -5.5)), ("hay", (10.5, 6), {"yaw": 30}))
    # 7: arms held out wide, and a third apple on his head.
    L[7].character("Tchar", (16, 0, -0.8), "Tpose", apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    L[7].props(("barrel", (10, -5)), ("barrel", (10.8, -5.6)), ("crates", (12, 6)))
    # 8 (a peak): two of them and a post, five apples, eight arrows, fifty seconds.
    lv8 = L[8]
    lv8.character("Tchar", (15, 0, -0.4), "Tpose", apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv8.character("TcharB", (19, 0, 2.2), "Pos2", blue=True, apples=["HeadTop"])
    lv8.apple_on_post("PostApple", (17, 0, -4.2), 1.6)
    lv8.props(("banner", (20, -7), {"colour": "red"}), ("banner", (20, 7.5), {"colour": "blue"}))
    # 9 (a peak): the see-saw with three apples, three posts at three depths.
    lv9 = L[9]
    lv9.character("Tchar", (17, 0, 0), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv9.apple_on_post("PostAppleNear", (14, 0, -2.8), 1.2)
    lv9.apple_on_post("PostAppleMid", (19, 0, 2.9), 1.9)
    lv9.apple_on_post("PostAppleFar", (23, 0, -1.2), 2.8)
    lv9.props(("hay", (9, 5.5), {"yaw": -20}), ("crates", (11, -6.5)))
    # 10 (a peak): two friends, three apples each, the far one lifting his hands.
    lv10 = L[10]
    lv10.character("Tchar", (15, 0, -0.6), "Tpose", apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv10.character("TcharB", (20, 0, 2.0), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv10.props(("barrel", (10, 5.5)), ("hay", (12, -6.5), {"yaw": 15}), ("banner", (20, 7.5), {"colour": "gold"}))

    # The dusk forest.
    # 11: both hands rise in turn, each with an apple.
    L[11].character("Tchar", (16, 0, 0.5), "Pos2", apples=["LeftHandGrip", "RightHandGrip"])
    L[11].props(("lantern", (10, -4.5)), ("lantern", (10, 5)))
    # 12 (the bonus level): one apple, far off, and he stands with his hands on his hips.
    L[12].character("Tchar", (24, 0, -0.6), "Idle", blue=True, apples=["HeadTop"])
    L[12].props(("lantern", (14, -5)), ("rock", (17, 6)), ("lantern", (20, 6.5)))
    # 13: the see-saw, an apple in each hand, farther than before.
    L[13].character("Tchar", (19, 0, 0.8), "Pos1", apples=["LeftHandGrip", "RightHandGrip"])
    L[13].props(("rock", (11, -5.5), {"size": 1.1}), ("barrel", (12, 5.5)))
    # 14: one apple held out at arm's length, far off.
    L[14].character("Tchar", (22, 0, -1.0), "Tpose", blue=True, apples=["RightHandGrip"])
    L[14].props(("lantern", (12, 5)), ("crates", (15, -6.5)))
    # 15: one small apple on his shoulder, farther still.
    L[15].character("Tchar", (25, 0, 0.6), "set", apples=["LeftShoulderTop"])
    L[15].props(("rock", (13, 5.5)), ("lantern", (16, -5.5)), ("rock", (19, -7), {"size": 1.3}))
    # 16: a still friend near, a see-saw friend far.
    lv16 = L[16]
    lv16.character("Tchar", (15, 0, -0.5), "set", apples=["HeadTop"])
    lv16.character("TcharB", (20, 0, 1.6), "Pos1", blue=True, apples=["LeftHandGrip", "RightHandGrip"])
    lv16.props(("banner", (20, 7), {"colour": "blue"}), ("lantern", (12, -6.5)))
    # 17: the hand-to-hand pass again, farther.
    L[17].character("Tchar", (20, 0, -0.5), "Pos3", blue=True, apples=["LeftHandGrip", "RightHandGrip"],
                    pass_between_hands=True)
    L[17].props(("hay", (12, 5.5)), ("lantern", (13, -5.5)))
    # 18: arms out and an apple on his head, far off.
    L[18].character("Tchar", (21, 0, 0.9), "Tpose", apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    L[18].props(("rock", (12, -6)), ("barrel", (14, 6)), ("lantern", (16, -6.5)))
    # 19: two apples on posts either side of him: shoot around him.
    lv19 = L[19]
    lv19.character("Tchar", (22, 0, 0.8), "Idle", blue=True)
    lv19.apple_on_post("PostAppleL", (21.5, 0, 2.9), 2.0)
    lv19.apple_on_post("PostAppleR", (23.5, 0, -1.4), 1.3)
    lv19.props(("lantern", (14, 5.5)), ("lantern", (14, -5.5)))
    # 20 (a peak): two friends, six apples, his hands rising and the other's held out.
    lv20 = L[20]
    lv20.character("Tchar", (17, 0, 2.0), "Pos2", apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv20.character("TcharB", (22, 0, -1.8), "Tpose", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv20.props(("banner", (20, -7.5), {"colour": "red"}), ("hay", (13, 7)), ("lantern", (16, -7)))
    # 21 (a peak): six apples and only two spare arrows: the see-saw and a still friend.
    lv21 = L[21]
    lv21.character("Tchar", (18, 0, -0.4), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv21.character("TcharB", (22, 0, 2.0), "set", apples=["HeadTop", "LeftShoulderTop", "RightShoulderTop"])
    lv21.props(("crates", (12, 6.5)), ("lantern", (13, -6)), ("rock", (16, -7.5)))
    # 22: he lifts his hands in turn under a head apple, between two posts.
    lv22 = L[22]
    lv22.character("Tchar", (20, 0, 0.4), "Pos2", apples=["HeadTop"])
    lv22.apple_on_post("PostAppleL", (21, 0, -4.2), 2.4)
    lv22.apple_on_post("PostAppleR", (23, 0, 3.0), 1.5)
    lv22.props(("lantern", (14, 6)), ("barrel", (15, -6)))
    # 23: three friends in a row, an apple on each head.
    lv23 = L[23]
    lv23.character("Tchar", (17, 0, 2.6), "Idle", apples=["HeadTop"])
    lv23.character("TcharB", (21, 0, -0.4), "Pos2", blue=True, apples=["HeadTop"])
    lv23.character("TcharC", (25, 0, 1.2), "set", apples=["HeadTop"])
    lv23.props(("banner", (20, 7), {"colour": "gold"}), ("lantern", (13, -6.5)), ("hay", (18, 7.5)))
    # 24: arms out, three apples, far away, and no spare arrow to speak of.
    L[24].character("Tchar", (26, 0, -0.7), "Tpose", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    L[24].props(("rock", (14, 6)), ("lantern", (17, -6)), ("rock", (20, 7), {"size": 1.2}))
    # 25, the last: the see-saw far off, three apples, and one on the tallest post.
    lv25 = L[25]
    lv25.character("Tchar", (24, 0, 0.4), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv25.apple_on_post("PostAppleTop", (28, 0, 2.8), 3.2)
    lv25.props(("banner", (20, -7), {"colour": "red"}), ("banner", (20, 7), {"colour": "blue"}),
               ("lantern", (19, -7)), ("lantern", (19, 7)))
    return levels


def classic_levels(head_top_y):
    """Classic mode's one root. The director puts each new apple at local
    (0.75, 7.3, -0.37) of it, so the root sits where that is his head top."""
    root_y = head_top_y - 7.3
    lv = Level(1, root_pos=(13, root_y, 0.37))
    lv.character("Tchar", (0.75, -root_y, -0.37), "Idle")
    lv.children.append(apple("ClassicApple", pos=(0.75, 7.3, -0.37)))
    lv.apples.append(f"{lv.path}/ClassicApple")
    return [lv]
