#!/usr/bin/env python3
"""Lays out the archery range: the chapter screen "chapters", the briefing
"upgrade", the play scene "range" with its fifteen level roots, and the
range's templates (hit effects, the spawned jar, the cannon's shot).

Shots fly along world +x from the player at the origin. Props stand on or
left of the centre line (+z), where the drawn bow does not cover them.

Run from anywhere: python3 tools/scenes/range_scenes.py
"""
from scenekit import obj, part, mesh, image, text, words, scene, template, menu_music, particle_burst, HUD_OUTLINE
from palette import DARK_WOOD, WOOD
import play_scenes

CREAM = (1, 0.96, 0.86, 1)
ROPE = (0.76, 0.66, 0.45, 1)
IRON = (0.22, 0.22, 0.25, 1)
TERRACOTTA = (0.72, 0.4, 0.22, 1)
FAN_RED = (0.78, 0.2, 0.16, 1)
SAIL = (0.93, 0.88, 0.76, 1)
TOWER_STONE = (0.8, 0.76, 0.68, 1)
RING_COLORS = [(0.96, 0.94, 0.9, 1), (0.17, 0.17, 0.19, 1), (0.19, 0.44, 0.76, 1), (0.83, 0.23, 0.17, 1),
               (0.95, 0.76, 0.19, 1)]
# The target's face stands this far in front of its origin (toward the archer).
FACE_OFFSET = 1.5
FACE_RADIUS = 1.1


# ---------------------------------------------------------------- props

def target(name, pos, solid=False, extra=None):
    """A scoring target on a tripod: five rings that break loose when it is
    hit, a collider over the face (a trigger lets the arrow fly on, a solid
    one keeps it) and its own camera, which shows the hit in a corner."""
    rings = []
    for k, color in enumerate(RING_COLORS):
        r = FACE_RADIUS * (1 - 0.19 * k)
        # Heavy enough that the hit's burst knocks them off the stand rather
        # than throwing them over the range, and thinner than their spacing
        # so that they do not start inside one another.
        rings.append(obj(f"split{k + 1}", pos=(-FACE_OFFSET + 0.04 + 0.02 * (4 - k), 0, 0), comps=[
            {"class": "RigidBody", "mass": 2, "isKinematic": True},
            {"class": "Collider", "shape": "box", "size": [0.015, r * 1.4, r * 1.4]},
        ], children=[part("ring", "cylinder", (0, 0, 0), (r * 2, 0.04, r * 2), color, rot=(0, 0, 90))]))
    legs = [
        part("legFront", "cylinder", (-FACE_OFFSET + 0.3, -1.1, 0), (0.09, 2.4, 0.09), DARK_WOOD, rot=(0, 0, -12)),
        part("legLeft", "cylinder", (-FACE_OFFSET + 0.3, -1.1, 0.6), (0.09, 2.4, 0.09), DARK_WOOD, rot=(20, 0, -8)),
        part("legRight", "cylinder", (-FACE_OFFSET + 0.3, -1.1, -0.6), (0.09, 2.4, 0.09), DARK_WOOD,
             rot=(-20, 0, -8)),
    ]
    camera = obj("HitCamera", pos=(-FACE_OFFSET - 3.2, 0.6, 2.4), rot=(8, 125, 0), comps=[
        {"class": "Camera", "fieldOfView": 40, "depth": -2, "viewport": [0.68, 0.6, 0.3, 0.3]}])
    collider = {"class": "Collider", "shape": "box", "size": [0.3, FACE_RADIUS * 2, FACE_RADIUS * 2],
                "center": [-FACE_OFFSET - (0.1 if solid else 0.3), 0, 0], "isTrigger": not solid}
    comps = [collider, {"class": "TargetAimScript", "camSlow": "HitCamera"}] + (extra or [])
    return obj(name, pos=pos, comps=comps, children=rings + legs + [camera])


def jar_model():
    return [
        part("belly", "sphere", (0, 0, 0), (0.55, 0.6, 0.55), TERRACOTTA, texture="jar_glaze"),
        part("neck", "cylinder", (0, 0.34, 0), (0.26, 0.18, 0.26), TERRACOTTA, texture="jar_glaze"),
        part("lip", "cylinder", (0, 0.44, 0), (0.32, 0.05, 0.32), (0.6, 0.32, 0.17, 1)),
    ]


def jar(pos=(0, 0, 0)):
    """A breakable jar: the object is named "jar", which is what breaks it."""
    return obj("jar", pos=pos, comps=[
        {"class": "Collider", "shape": "sphere", "radius": 0.32},
        {"class": "bottleBlastScript"},
    ], children=jar_model())


def post_jar(name, pos, height=1.6):
    """A jar standing on a wooden post."""
    x, y, z = pos
    return obj(name, pos=(x, y, z), children=[
        part("post", "cylinder", (0, height / 2, 0), (0.16, height, 0.16), DARK_WOOD, texture="bark",
             tex_scale=(1, 2)),
        part("cap", "box", (0, height + 0.02, 0), (0.4, 0.05, 0.4), WOOD),
        jar((0, height + 0.33, 0)),
    ])


def rope_jar(name, pos, swing_time=2.8, rope=2.2):
    """A jar hanging from a gallows arm, swinging from side to side."""
    x, y, z = pos
    top = y + rope + 2.0
    return obj(name, pos=(x, 0, z), children=[
        part("upright", "cylinder", (0.6, top / 2, 0), (0.2, top, 0.2), DARK_WOOD, texture="bark", tex_scale=(1, 3)),
        part("arm", "box", (0.3, top, 0), (0.8, 0.16, 0.16), DARK_WOOD),
        obj("pivot", pos=(0, top, 0), comps=[{"class": "RopeJarAnimScript", "time": swing_time}], children=[
            part("rope", "cylinder", (0, -rope / 2, 0), (0.03, rope, 0.03), ROPE, shadows=False),
            jar((0, -rope - 0.3, 0)),
        ]),
    ])


def sail_blade():
    """One windmill sail: a wooden spar, a canvas sail on a lattice of
    cross-bars, and a red tip, all within the blade's collider."""
    bars = [part(f"bar{i}", "box", (-0.025, y, 0), (0.025, 0.035, 0.4), DARK_WOOD, shadows=False)
            for i, y in enumerate((-0.45, 0.0, 0.45))]
    return [part("spar", "box", (0.01, 0, 0), (0.06, 1.5, 0.07), WOOD),
            part("sail", "box", (-0.01, -0.08, 0), (0.025, 1.25, 0.38), SAIL, texture="cloth", tex_scale=(1, 3),
                 gloss=0),
            part("tip", "box", (-0.01, 0.63, 0), (0.03, 0.22, 0.4), FAN_RED, gloss=0)] + bars


def fan(name, pos, blades=3, speed=1.0, axis="x"):
    """A windmill of breakable sails (each named "fan") on a tapering stone
    tower with a wooden cap."""
    x, y, z = pos
    hub = []
    for k in range(blades):
        angle = 360.0 / blades * k
        hub.append(obj(f"arm{k}", rot=(angle, 0, 0), children=[
            obj("fan", pos=(0, 1.0, 0), comps=[
                {"class": "Collider", "shape": "box", "size": [0.12, 1.5, 0.42]},
                {"class": "bottleBlastScript"},
            ], children=sail_blade()),
        ]))
    return obj(name, pos=(x, 0, z), children=[
        # The cone's tip hides in the cap: what shows is a tower narrowing upward.
        part("tower", "cone", (0.75, (y + 0.25) / 2, 0), (1.5, y + 0.25, 1.5), TOWER_STONE, texture="stone",
             tex_scale=(3, 4)),
        part("cap", "roundedBox", (0.65, y + 0.08, 0), (1.0, 0.6, 0.8), DARK_WOOD, texture="wood", roundness=0.35),
        part("axle", "cylinder", (0.25, y, 0), (0.12, 0.6, 0.12), IRON, rot=(0, 0, 90)),
        obj("hub", pos=(0, y, 0), comps=[{"class": "fanRotatScript", "axis": axis, "speed": speed}],
            children=[part("boss", "sphere", (0, 0, 0), (0.26, 0.26, 0.26), IRON, gloss=0.8)] + hub),
    ])


def jar_spawner(name, pos):
    """Sends jars sliding along a low rail, alternately away and toward."""
    x, y, z = pos
    return obj(name, pos=(x, y, z), comps=[{"class": "GenerateJarScript"}], children=[
        part("rail", "box", (0, -0.36, 0), (64, 0.08, 0.5), WOOD, shadows=False),
    ])


def cannon(name, pos, facing=-90):
    """A cannon at the side of the range lobbing clay pots across it."""
    return obj(name, pos=pos, rot=(0, facing, 0), comps=[{"class": "generateCanonScript"}], children=[
        part("barrel", "cylinder", (0, 0.2, -0.4), (0.5, 1.6, 0.5), IRON, rot=(70, 0, 0)),
        part("wheelL", "cylinder", (0.35, -0.3, 0), (0.7, 0.1, 0.7), DARK_WOOD, rot=(0, 0, 90)),
        part("wheelR", "cylinder", (-0.35, -0.3, 0), (0.7, 0.1, 0.7), DARK_WOOD, rot=(0, 0, 90)),
    ])


def slider(name, pos, start_x, end_x, leg_seconds, child):
    """A cart that shuttles a prop along the range (toward and away)."""
    return obj(name, pos=pos, comps=[{"class": "MovingObjScript", "startx": start_x, "endx": end_x,
                                      "speed": leg_seconds}], children=[
        part("cart", "box", (0, 0.15, 0), (1.2, 0.3, 0.9), WOOD),
        child,
    ])


def hay_wall(name, pos, width=12):
    """A straw backstop: arrows that strike it stay in it."""
    return obj(name, pos=pos, comps=[
        {"class": "Collider", "shape": "box", "size": [1.2, 2.4, width]},
        {"class": "GarbageCollision"},
    ], children=[part("bales", "box", (0, 0, 0), (1.2, 2.4, width), (0.86, 0.74, 0.42, 1), texture="straw",
                      tex_scale=(width / 2, 1.2), roundness=0.2)])


# ---------------------------------------------------------------- levels

def range_levels():
    """Each root holds exactly the targets and jars its objective counts
    (more jars only where jars alone are counted); 4, 8 and 12 are held for
    50 seconds against moving props and the cannon."""
    L = {}
    L[1] = [target("TargetA", (18, 2.2, 1.5)), target("TargetB", (22, 2.4, 4.5), solid=True),
            post_jar("JarPost", (16, 0, 6.5))]
    L[2] = [target("TargetA", (16, 2.2, 0.5)), target("TargetB", (20, 2.6, 4)), target("TargetC", (24, 2.4, 7.5),
                                                                                     solid=True),
            target("TargetD", (28, 3.2, 2)), post_jar("JarPost", (14, 0, 7))]
    L[3] = [target("TargetA", (20, 2.2, 1)), target("TargetB", (24, 2.6, 5), solid=True),
            post_jar("JarPostA", (15, 0, 3.5)), post_jar("JarPostB", (17, 0, 8), height=2.2),
            rope_jar("RopeJar", (19, 0.9, 11.5), swing_time=3.2)]
    L[4] = [slider("TargetCart", (24, 0, 3), 30, 18, 3, target("Target", (0, 2.4, 0))),
            fan("Windmill", (20, 4.2, 8), blades=3, speed=1.2),
            cannon("Cannon", (26, 1, 16))]
    L[5] = [target("TargetA", (22, 2.4, 1.5), solid=True), target("TargetB", (26, 2.8, 6)),
            post_jar("JarPostA", (15, 0, 2)), post_jar("JarPostB", (16, 0, 5.5), height=2.0),
            post_jar("JarPostC", (18, 0, 9)),
            rope_jar("RopeJarA", (20, 1, 12), swing_time=3.1), rope_jar("RopeJarB", (24, 1, 0), swing_time=3.5)]
    L[6] = [target("TargetA", (24, 2.4, 2)), target("TargetB", (28, 3.0, 7), solid=True),
            fan("Windmill", (18, 4.4, 9), blades=3, speed=0.8),
            post_jar("JarPostA", (15, 0, 3)), post_jar("JarPostB", (17, 0, 5.5), height=2.2),
            rope_jar("RopeJar", (21, 1, 0.5), swing_time=3.3)]
    L[7] = [slider("TargetCart", (26, 0, 2), 30, 20, 2.5, target("Target", (0, 2.4, 0), solid=True)),
            target("TargetB", (22, 2.6, 7)),
            post_jar("JarPostA", (15, 0, 1.5)), post_jar("JarPostB", (16, 0, 4.5), height=2.0),
            post_jar("JarPostC", (18, 0, 10)),
            rope_jar("RopeJarA", (20, 1, 12.5), swing_time=3.0), rope_jar("RopeJarB", (25, 1, 9), swing_time=3.4)]
    L[8] = [jar_spawner("JarSpawner", (50, 1.0, 5)), fan("Windmill", (22, 4.6, 10), blades=4, speed=1.5),
            cannon("Cannon", (28, 1, 17))]
    L[9] = [jar_spawner("JarSpawner", (50, 1.0, 3)), post_jar("JarPostA", (15, 0, 6)),
            post_jar("JarPostB", (18, 0, 8.5), height=2.2)]
    L[10] = [fan("WindmillA", (18, 4.2, 2.5), blades=4, speed=0.7), fan("WindmillB", (24, 5.0, 8), blades=4,
                                                                        speed=1.0),
             jar_spawner("JarSpawner", (50, 1.0, 12))]
    L[11] = [rope_jar("RopeJarA", (16, 1, 1.5), swing_time=2.9), rope_jar("RopeJarB", (19, 1, 5), swing_time=3.2),
             rope_jar("RopeJarC", (22, 1, 8.5), swing_time=2.7), rope_jar("RopeJarD", (25, 1, 12),
                                                                          swing_time=3.5)]
    L[12] = [slider("TargetCartA", (22, 0, 1), 28, 16, 2.2, target("Target", (0, 2.4, 0))),
             slider("TargetCartB", (30, 0, 7), 34, 22, 3, target("Target", (0, 2.8, 0), solid=True)),
             fan("Windmill", (18, 4.2, 11), blades=3, speed=2), cannon("Cannon", (26, 1, 18))]
    L[13] = [rope_jar("RopeJarA", (16, 1, 1), swing_time=3.1), rope_jar("RopeJarB", (20, 1, 5.5), swing_time=2.8),
             fan("Windmill", (24, 4.6, 10), blades=4, speed=0.9),
             post_jar("JarPostA", (14, 0, 4)), post_jar("JarPostB", (17, 0, 8), height=2.2),
             post_jar("JarPostC", (19, 0, 12))]
    L[14] = [jar_spawner("JarSpawner", (50, 1.0, 2)), rope_jar("RopeJarA", (18, 1, 7), swing_time=3.0),
             rope_jar("RopeJarB", (22, 1, 11), swing_time=3.3), post_jar("JarPostA", (15, 0, 9.5)),
             post_jar("JarPostB", (16, 0, 13), height=2.4)]
    L[15] = [jar_spawner("JarSpawner", (50, 1.0, 1.5)), fan("WindmillA", (20, 4.4, 7), blades=4, speed=1.1),
             fan("WindmillB", (26, 5.2, 12), blades=3, speed=1.6),
             rope_jar("RopeJarA", (17, 1, 10), swing_time=2.9), post_jar("JarPostA", (14, 0, 5)),
             post_jar("JarPostB", (15, 0, 13.5), height=2.2)]
    roots = []
    for n in range(1, 16):
        children = L[n] + [hay_wall("Backstop", (36 if n not in (8, 9, 10, 14, 15) else 90, 1.2, 6), width=30)]
        roots.append(obj(f"Level{n}", active=False, children=children))
    return roots


# ---------------------------------------------------------------- templates

def hit_effect():
    """A target's hit: gold sparks and wood chips, with the thud of it."""
    return obj("AppleEffect", comps=[
        {"class": "TimedDestroy", "seconds": 2},
        {"class": "HandleEffect"},
        {"class": "AudioSource", "clip": "targethit", "playOnStart": True, "spatial": True, "volume": 0.6,
         "minDistance": 15},
    ], children=[
        particle_burst("sparks", 26, 0.6, 5, 70, 6, (0.08, 0.02), ([1, 0.86, 0.35, 1], [1, 0.6, 0.2, 0])),
        particle_burst("chips", 14, 1.0, 3.5, 90, 9, (0.09, 0.06), ([0.62, 0.42, 0.24, 1], [0.5, 0.33, 0.18, 0.8]), seed=5),
    ])


def jar_burst():
    """A jar breaking: shards of fired clay and a puff of dust, with its crash."""
    return obj("bottleBlast_brown", comps=[
        {"class": "AudioSource", "clip": "potburst", "playOnStart": True, "spatial": True, "volume": 0.6,
         "minDistance": 15},
    ], children=[
        particle_burst("shards", 22, 1.2, 5, 85, 10, (0.12, 0.08), ([0.72, 0.4, 0.22, 1], [0.55, 0.3, 0.16, 0.9])),
        particle_burst("dust", 16, 0.9, 1.6, 180, -0.5, (0.3, 0.8), ([0.85, 0.72, 0.55, 0.5], [0.85, 0.75, 0.6, 0]), seed=3),
    ])


def cannon_shot():
    """The cannon's shot: a clay pot lobbed across the range, kept below the
    sky and inside the range's width; the pot breaks for points."""
    return obj("targetarrow", comps=[
        {"class": "RigidBody", "mass": 0.5, "angularDrag": 1},
        {"class": "Collider", "shape": "sphere", "radius": 0.2},
        {"class": "LaunchForward", "speed": 9, "lift": 7},
        {"class": "MoveAnimControl", "yval": 9, "zValPos": 20, "zValNeg": -4},
    ], children=[jar()])


def templates():
    template("AppleEffect", hit_effect())
    template("bottleBlast_brown", jar_burst())
    template("jar", obj("jar", comps=[
        {"class": "Collider", "shape": "sphere", "radius": 0.32},
        {"class": "bottleBlastScript"},
    ], children=jar_model()))
    template("targetarrow", cannon_shot())


# ---------------------------------------------------------------- scenes

def score_display():
    """The floating score: moved to each hit and sent up out of sight."""
    return obj("ScoreClip", pos=(0, -500, 0), rot=(0, 90, 0), children=[
        obj("Score", comps=[{"class": "WorldText", "text": "", "fontSize": 96, "characterSize": 0.12, "bold": True,
                             "color": [1, 0.9, 0.35, 1], "anchor": "center",
                             "outline": list(HUD_OUTLINE)}])])


def fit(centre, width, aspect, max_height=1.0, font=0.0):
    c = {"class": "ScreenFit", "centre": list(centre), "width": width, "aspect": aspect, "maxHeight": max_height}
    if font:
        c["fontShare"] = font
    return c


BOARD_ASPECT = 944 / 474
BROWN = (0.36, 0.2, 0.09, 1)


def card_text(name, y, value, font, z):
    return obj(name, comps=[text((0.5, y, z), value, 36, bold=True, anchor="center", color=BROWN),
                            fit((0.5, y), 0, 1, font=font)])


def range_card(name, title, buttons, score=False, goal=False):
    """A card over the range, centred at any screen size: board, title,
    optional score and its buttons."""
    children = [
        obj(name + "Board", comps=[image((0, 0, 30), (0, 0, 10, 10), "mp_board"),
                                   fit((0.5, 0.5), 0.56, BOARD_ASPECT, 0.62)]),
        card_text(name + "Title", 0.62, title, 0.065, 31),
    ]
    if score:
        children.append(card_text(name + "Score", 0.5, "", 0.05, 31))
    if goal:
        children.append(card_text(name + "Goal", 0.5, "", 0.045, 31))
    for button, x, texture in buttons:
        children.append(obj(button, comps=[image((0, 0, 32), (0, 0, 10, 10), texture),
                                           fit((x, 0.34), 0.09, 1, 0.16)]))
    return obj(name, active=False, children=children)


def range_scene():
    player = play_scenes.player_rig()
    director = {"class": "RangeDirector", "pauseGui": "PauseButton", "pauseObj": "PausePopUp",
                "completeCard": "RangeComplete", "failedCard": "RangeFailed",
                "nextGui": "RangeComplete/rcnext", "chaptersGui": "RangeComplete/rcchapters",
                "retryGui": "RangeFailed/rfretry", "failChaptersGui": "RangeFailed/rfchapters",
                "scoreText": "RangeComplete/RangeCompleteScore", "goalText": "RangeFailed/RangeFailedGoal"}
    objects = [obj("Theme1", children=play_scenes.meadow(19))] + range_levels() + [
        player,
        obj("mainAim", pos=(play_scenes.AIM_DISTANCE, play_scenes.EYE_HEIGHT, 0)),
        obj("Shooting", comps=[{"class": "GameController", "mainAim": "mainAim", "valSign": -1},
                               {"class": "StatusCheck"}]),
        obj("GameManager", tag="GameManager", comps=[director]),
        score_display(),
    ] + play_scenes.sound_players() + play_scenes.hud()
    objects = [o for o in objects if o["name"] != "helppopup"]
    pause = [o for o in play_scenes.director_screens() if o["name"] == "PausePopUp"]
    objects += pause + [
        range_card("RangeComplete", "RANGE CLEARED", [("rcnext", 0.6, "ui_next_level"),
                                                       ("rcchapters", 0.4, "ui_more")], score=True),
        range_card("RangeFailed", "MISSED THE MARK", [("rfretry", 0.6, "ui_retry"),
                                                     ("rfchapters", 0.4, "ui_more")], goal=True),
    ]
    return objects


def chapters_scene():
    images = [
        obj("loading..", comps=[image((0, 0, 10), (0, 0, 10, 10), "ui_loading"), words("Loading...", (0.5, 0.25), 0.122)]),
        obj("background", comps=[image((0, 0, -1), (0, 0, 10, 10), "range_backdrop")]),
        obj("leftcurton", comps=[image((0, 0, 0.3), (0, 0, 10, 10), "curtain")]),
        obj("rightcurton", comps=[image((0.8, 0, 0.3), (0, 0, 10, 10), "curtain")]),
        obj("backbtn", comps=[image((1.467, 0, 0.1), (0, 0, 10, 10), "ui_back")]),
    ]
    for n in range(1, 13):
        images.append(obj(f"icon{n}", comps=[image((0, 0.29, 0.1), (0, 0, 10, 10), f"chapter{n}")]))
    for n in range(2, 13):
        images.append(obj(f"lock{n}", comps=[image((0.1, 0, 0.2), (0, 0, 10, 10), "lock")]))
    return [
        obj("Main Camera", tag="MainCamera", comps=[{"class": "Camera", "clear": "color",
                                                     "backgroundColor": [0.1, 0.06, 0.04, 1]}]),
        obj("SoundSpot", tag="main"),
        obj("Chapters", comps=[{"class": "Chapterselection"}]),
        menu_music(),
        obj("chaptersTitle", comps=[text((0.5, 0.88, 1), "THE ARCHERY RANGE", 46, bold=True, anchor="center",
                                         color=CREAM), fit((0.5, 0.88), 0, 1, font=0.065)]),
    ] + images


def upgrade_scene():
    return [
        obj("Main Camera", tag="MainCamera", pos=(0, 1.7, 0), rot=(-6, 90, 0), comps=[
            {"class": "Camera", "fieldOfView": 55}]),
        obj("SoundSpot", tag="main"),
        obj("Theme1", children=play_scenes.meadow(23)),
        menu_music(),
        obj("Briefing", comps=[{"class": "RangeBriefing", "titleText": "briefTitle", "objectiveText": "briefGoal",
                                "playGui": "briefPlay", "backGui": "briefBack"}]),
        obj("briefBoard", comps=[image((0, 0, 1), (0, 0, 10, 10), "mp_board"),
                                 fit((0.5, 0.5), 0.6, BOARD_ASPECT, 0.66)]),
        card_text("briefTitle", 0.64, "", 0.075, 2),
        card_text("briefGoal", 0.5, "", 0.05, 2),
        obj("briefPlay", comps=[image((0, 0, 3), (0, 0, 10, 10), "ui_play"), fit((0.6, 0.33), 0.1, 1, 0.18)]),
        obj("briefBack", comps=[image((0, 0, 3), (0, 0, 10, 10), "ui_back"), fit((0.4, 0.33), 0.1, 1, 0.18)]),
    ]


def main():
    templates()
    scene("range", range_scene(), comment="The fifteen range levels. Written by tools/scenes/range_scenes.py.")
    scene("chapters", chapters_scene(), comment="The range's chapter screen. Written by tools/scenes/range_scenes.py.")
    scene("upgrade", upgrade_scene(), comment="A range level's briefing. Written by tools/scenes/range_scenes.py.")


if __name__ == "__main__":
    main()
