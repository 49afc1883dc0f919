"""The apple side of the play scenes: apples and their effects, both themes,
the level roots with the character's poses, and the director's screen
objects. play_scenes.py puts them into "InGame" and "classicmode".

World: the player stands at the origin looking along +x; the character
stands facing him (toward -x) a little over 20 units away.
"""
import json
import os
import random

from scenekit import obj, mesh, part, template, written_path

APPLE_RED = (0.78, 0.08, 0.06, 1)
APPLE_GREEN = (0.45, 0.7, 0.18, 1)
STEM = (0.35, 0.22, 0.1, 1)
LEAF = (0.25, 0.55, 0.15, 1)
# The character's holders mark the centre of an apple this big; larger ones
# would overlap his bone triggers and burst at once.
APPLE_RADIUS = 0.09
DARK_WOOD = (0.33, 0.2, 0.11, 1)
WOOD = (0.55, 0.36, 0.2, 1)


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
    """Where an apple bursts: chunks of red skin and pale flesh, and juice."""
    return obj("bottleBlast_green", comps=[{"class": "TimedDestroy", "seconds": 2.5}], children=[
        obj("chunks", comps=[{"class": "ParticleSystem", "burstCount": 18, "lifetime": 1.1, "speed": 4.5,
                              "spread": 80, "gravity": 9, "startSize": 0.09, "endSize": 0.05,
                              "startColor": [0.8, 0.1, 0.07, 1], "endColor": [0.6, 0.06, 0.04, 0.9]}]),
        obj("flesh", comps=[{"class": "ParticleSystem", "burstCount": 14, "lifetime": 0.9, "speed": 3.5,
                             "spread": 90, "gravity": 8, "startSize": 0.07, "endSize": 0.04,
                             "startColor": [0.98, 0.93, 0.72, 1], "endColor": [0.95, 0.9, 0.7, 0.8], "seed": 7}]),
        obj("juice", comps=[{"class": "ParticleSystem", "burstCount": 24, "lifetime": 0.5, "speed": 2.2,
                             "spread": 180, "gravity": 2, "startSize": 0.16, "endSize": 0.3,
                             "startColor": [1, 0.85, 0.6, 0.6], "endColor": [1, 0.9, 0.7, 0], "seed": 11}]),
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
    green = (0.1 + rnd.uniform(0, 0.05), 0.22 + rnd.uniform(0, 0.08), 0.14, 1) if dark else \
        (0.16, 0.38 + rnd.uniform(0, 0.08), 0.2, 1)
    tiers = [part("trunk", "cylinder", (0, h * 0.25, 0), (0.4, h * 0.5, 0.4), (0.3, 0.2, 0.13, 1), texture="bark",
                  tex_scale=(1, 3))]
    for k in range(4):
        w = h * (0.5 - k * 0.09)
        tiers.append(part(f"tier{k}", "cone", (0, h * (0.35 + k * 0.17), 0), (w, h * 0.32, w), green,
                          texture="leaves", tex_scale=(3, 3)))
    return obj(name, pos=pos, rot=(0, rnd.uniform(0, 360), 0), children=tiers)


def dusk_forest(seed):
    rnd = random.Random(seed)
    things = [
        obj("Sun", rot=(14, 70, 0), comps=[{"class": "Light", "intensity": 0.95, "color": [1.0, 0.62, 0.36],
                                             "shadowDistance": 45}]),
        obj("Sky", comps=[{"class": "Environment", "skyTop": [0.16, 0.14, 0.36], "skyHorizon": [0.98, 0.55, 0.32],
                           "ground": [0.24, 0.22, 0.18], "ambient": 0.52, "fogStart": 30, "fogEnd": 150,
                           "sunGlow": 1.4}]),
        obj("Ground", pos=(60, 0, 0), scale=(400, 1, 400), comps=[
            mesh("plane", (0.34, 0.44, 0.26, 1), texture="grass", tex_scale=(80, 80)),
            {"class": "Collider", "shape": "box", "size": [1, 2, 1], "center": [0, -1, 0]},
        ]),
    ]
    for i in range(46):
        x, z = off_the_range(rnd, (-8, 95), (-55, 55), 7, 0.1)
        things.append(pine(f"Pine{i}", (x, 0, z), rnd, dark=True))
    # A clearing: stumps, mushrooms and a fallen log.
    for i in range(8):
        x, z = rnd.uniform(8, 34), rnd.choice([-1, 1]) * rnd.uniform(5, 12)
        things.append(part(f"Stump{i}", "cylinder", (x, 0.2, z), (0.7, 0.4, 0.7), (0.4, 0.28, 0.17, 1), texture="bark"))
    for i in range(30):
        x, z = rnd.uniform(4, 40), rnd.uniform(-14, 14)
        things.append(obj(f"Mushroom{i}", pos=(x, 0, z), children=[
            part("stalk", "cylinder", (0, 0.05, 0), (0.04, 0.1, 0.04), (0.95, 0.92, 0.85, 1), shadows=False),
            part("cap", "sphere", (0, 0.1, 0), (0.12, 0.07, 0.12), (0.8, 0.2, 0.15, 1), shadows=False),
        ]))
    things.append(part("Log", "cylinder", (30, 0.3, 9), (0.6, 7, 0.6), (0.38, 0.26, 0.16, 1), rot=(90, 20, 0),
                       texture="bark", tex_scale=(1, 4)))
    # Fireflies drifting over the clearing.
    things.append(obj("Fireflies", pos=(22, 1.2, 0), comps=[
        {"class": "ParticleSystem", "burstCount": 0, "rate": 12, "lifetime": 4, "speed": 0.3, "spread": 180,
         "gravity": -0.05, "drag": 0.1, "startSize": 0.05, "endSize": 0.03, "emitRadius": 12,
         "startColor": [1, 0.95, 0.5, 1], "endColor": [1, 0.9, 0.4, 0], "additive": True}]))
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

    def apple_on_post(self, name, pos, height):
        x, y, z = pos
        self.children.append(obj(name + "_post", pos=(x, y, z), children=[
            part("pole", "cylinder", (0, height / 2, 0), (0.12, height, 0.12), DARK_WOOD, texture="wood"),
            part("cup", "cylinder", (0, height, 0), (0.3, 0.05, 0.3), WOOD, texture="wood"),
        ]))
        self.children.append(apple(name, pos=(x, y + height + APPLE_ON_TOP, z)))
        self.apples.append(f"{self.path}/{name}")

    def root(self, active=None):
        comps = [{"class": "AppleManager", "apple": self.apples, "legthI": len(self.apples)}] if self.apples else []
        return obj(self.name, pos=self.root_pos, comps=comps, children=self.children, active=active)


def numbered_levels():
    levels = [Level(n) for n in range(1, 26)]
    # 1: a short shot at the apple on his head while he stands still.
    levels[0].character("Tchar", (11, 0, 0), "Idle", apples=["HeadTop"])
    # 2: farther, and he lifts one hand, then the other.
    levels[1].character("Tchar", (13, 0, 0.6), "Pos2", apples=["HeadTop"])
    # 3: arms stretched out, an apple in each hand.
    levels[2].character("Tchar", (14, 0, -0.5), "Tpose", apples=["LeftHandGrip", "RightHandGrip"])
    # 4: six apples around a steady stance: on his head and shoulders, and on posts beside him.
    lv4 = levels[3]
    lv4.character("Tchar", (14, 0, 0), "set", apples=["HeadTop", "LeftShoulderTop", "RightShoulderTop"])
    lv4.apple_on_post("PostAppleL", (14.5, 0, -1.9), 1.3)
    lv4.apple_on_post("PostAppleR", (14.5, 0, 1.9), 1.0)
    lv4.apple_on_post("PostAppleHigh", (16.5, 0, 3.0), 2.3)
    # 5: his blue-shirted friend see-saws his arms, an apple in each hand and one on
    # his head, and a fourth waits on a tall post behind him.
    lv5 = levels[4]
    lv5.character("Tchar", (17, 0, 0.3), "Pos1", blue=True, apples=["HeadTop", "LeftHandGrip", "RightHandGrip"])
    lv5.apple_on_post("PostAppleFar", (21, 0, -2.6), 2.6)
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
