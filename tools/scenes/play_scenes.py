#!/usr/bin/env python3
"""Lays out the shooting side of the play scenes "InGame" and "classicmode",
and the arrow and bow content they share.

Run from anywhere: python3 tools/scenes/play_scenes.py
"""
import math
import random

from scenekit import obj, mesh, part, image, text, words, scene, template, menu_music, particle_burst, HUD_OUTLINE
from palette import CONFETTI, DARK_WOOD, WOOD
import apple_levels
import lane
import scenery_life
from arrow import arrow_model

STRING = (0.93, 0.9, 0.82, 1)
SKIN = (0.78, 0.55, 0.41, 1)
LEATHER = (0.42, 0.27, 0.16, 1)

# The shooting axis is world +x: the player stands at the origin and looks
# along +x; a drag moves the aim point in y (up) and z (sideways).
EYE_HEIGHT = 1.7
AIM_DISTANCE = 20.0


def arrow_template():
    # Mass 1 and a force of 4000 for one 0.02 s step: 80 units a second.
    return obj("arr", comps=[
        {"class": "RigidBody", "mass": 1, "isKinematic": True, "continuous": True, "angularDrag": 2},
        {"class": "Collider", "shape": "capsule", "radius": 0.03, "height": 0.9, "direction": 2},
        {"class": "ArrowFlight"},
    ], children=[
        obj("model", comps=[{"class": "ScaleIn", "from": 0.29, "time": 0.05}],
            children=arrow_model()),
        # A light streak behind the fletching, unbroken however fast the
        # shot, so the eye can follow it.
        obj("trail", pos=(0, 0, -0.4), comps=[{"class": "ParticleSystem", "burstCount": 0, "rate": 900,
                                                "lifetime": 0.12, "lifetimeRandom": 0.2, "speed": 0.05,
                                                "spread": 180, "gravity": 0, "drag": 0, "startSize": 0.04,
                                                "endSize": 0.01, "emitRadius": 0.004, "trail": True,
                                                "startColor": [1, 1, 0.95, 0.6], "endColor": [1, 1, 1, 0]}]),
    ])


def miss_mark():
    """Where a shot struck nothing that counts: a puff of dust and a quick
    pale flash, big enough to be seen across the field, and a pale scuff on
    what it struck that stays until the level ends."""
    return obj("MissMark", children=[
        obj("puff", comps=[{"class": "TimedDestroy", "seconds": 1.5}], children=[
            particle_burst("flash", 1, 0.3, 0, 0, 0, (0.9, 0.1), ([1, 1, 0.92, 0.85], [1, 1, 1, 0])),
            particle_burst("dust", 16, 1.1, 1.8, 70, 1.2, (0.5, 1.1), ([0.62, 0.52, 0.38, 0.75],
                                                                       [0.7, 0.62, 0.5, 0]), seed=5),
        ]),
        part("scuff", "cylinder", (0, 0.01, 0), (0.55, 0.004, 0.55), (0.93, 0.88, 0.72, 0.85), lit=False,
             shadows=False),
    ])


def bow(name, limb_color, grip_color, length, curve, tip_color=None, active=True):
    """A bow standing in y, facing +z: grip, two limbs bent back, a string."""
    half = length / 2
    tip_color = tip_color or limb_color
    children = [
        part("grip", "roundedBox", (0, 0, 0), (0.05, 0.16, 0.06), grip_color, roundness=0.4),
    ]
    # Each limb is two segments bending away from the archer (toward +z).
    for sign, tag in ((1, "upper"), (-1, "lower")):
        seg = half / 2
        a1 = curve * 0.5
        a2 = curve * 1.4
        y1 = sign * (0.08 + seg / 2 * math.cos(math.radians(a1)))
        z1 = seg / 2 * math.sin(math.radians(a1))
        y2 = sign * (0.08 + seg * math.cos(math.radians(a1)) + seg / 2 * math.cos(math.radians(a2)))
        z2 = seg * math.sin(math.radians(a1)) + seg / 2 * math.sin(math.radians(a2))
        children.append(part(tag + "Limb1", "cylinder", (0, y1, z1), (0.03, seg, 0.022), limb_color,
                             rot=(sign * a1, 0, 0)))
        children.append(part(tag + "Limb2", "cylinder", (0, y2, z2), (0.024, seg, 0.018), limb_color,
                             rot=(sign * a2, 0, 0)))
        tip_y = sign * (0.08 + seg * math.cos(math.radians(a1)) + seg * math.cos(math.radians(a2)))
        tip_z = seg * math.sin(math.radians(a1)) + seg * math.sin(math.radians(a2))
        children.append(part(tag + "Tip", "sphere", (0, tip_y, tip_z), (0.03, 0.03, 0.03), tip_color))
    tip_y = 0.08 + half / 2 * (math.cos(math.radians(curve * 0.5)) + math.cos(math.radians(curve * 1.4)))
    tip_z = half / 2 * (math.sin(math.radians(curve * 0.5)) + math.sin(math.radians(curve * 1.4)))
    children.append(obj("string", pos=(0, 0, tip_z - 0.005), children=[
        part("upperString", "cylinder", (0, tip_y / 2, 0), (0.004, tip_y, 0.004), STRING, shadows=False),
        part("lowerString", "cylinder", (0, -tip_y / 2, 0), (0.004, tip_y, 0.004), STRING, shadows=False),
    ]))
    return obj(name, rot=(0, 180, 0), children=children, active=active)


def bows():
    return [
        bow("bow1", WOOD, LEATHER, 1.25, 14),
        bow("bow2", (0.62, 0.14, 0.12, 1), (0.18, 0.14, 0.12, 1), 1.2, 22, tip_color=(0.9, 0.8, 0.4, 1)),
        bow("bow3", (0.2, 0.24, 0.28, 1), (0.75, 0.6, 0.25, 1), 1.15, 26),
        bow("bow4", (0.85, 0.68, 0.3, 1), (0.35, 0.2, 0.1, 1), 1.3, 18, tip_color=(0.95, 0.95, 0.95, 1)),
        bow("bow5", (0.16, 0.4, 0.22, 1), (0.5, 0.33, 0.18, 1), 1.35, 12),
        bow("bow6", (0.1, 0.1, 0.12, 1), (0.7, 0.1, 0.1, 1), 1.25, 30, tip_color=(0.8, 0.1, 0.1, 1)),
    ]


def hand():
    return obj("hand", pos=(0, -0.02, -0.42), children=[
        part("fist", "roundedBox", (0, 0, 0), (0.09, 0.1, 0.11), SKIN, roundness=0.45),
        part("thumb", "capsule", (0.045, 0.02, 0.03), (0.025, 0.06, 0.025), SKIN, rot=(60, 0, -20)),
        # The forearm runs back toward the archer: a leather bracer over the
        # wrist, then the sleeve, rounded where it leaves the view.
        part("wrist", "capsule", (0.0, -0.015, -0.07), (0.06, 0.12, 0.06), SKIN, rot=(90, 0, 0), gloss=0.3),
        part("bracer", "capsule", (0.0, -0.02, -0.16), (0.078, 0.2, 0.078), LEATHER, rot=(90, 0, 0), gloss=0.5),
        part("sleeve", "capsule", (0.0, -0.03, -0.36), (0.074, 0.3, 0.074), (0.2, 0.38, 0.22, 1),
             rot=(90, 0, 0), gloss=0, texture="cloth", tex_scale=(2, 2)),
    ])


def bow_hand():
    """The left hand closed round the grip, its forearm reaching back toward the archer."""
    return obj("bowHand", pos=(0, 0, 0.01), children=[
        part("knuckles", "roundedBox", (-0.01, 0.0, 0.02), (0.08, 0.11, 0.07), SKIN, roundness=0.5),
        part("thumb", "capsule", (0.035, 0.05, 0.0), (0.022, 0.07, 0.022), SKIN, rot=(-40, 0, -30)),
        # The wrist below the fist, then the sleeve over the forearm.
        part("forearm", "capsule", (-0.03, -0.06, -0.18), (0.055, 0.32, 0.055), SKIN, rot=(70, 0, 0), gloss=0.3),
        part("cuff", "capsule", (-0.05, -0.13, -0.4), (0.06, 0.3, 0.06), (0.2, 0.38, 0.22, 1), rot=(70, 0, 0),
             gloss=0, texture="cloth", tex_scale=(2, 2)),
    ])


def player_rig():
    """The player: camera, the hand-and-bow with the nocked arrow, and the
    point the arrows fly toward."""
    # Held at arm's length, low and to the right of the line of sight and
    # canted, so that its upper limb passes right of every level's apples
    # and targets (the first-person view test holds it to that).
    bow_and_hand = obj("bowarrow1", pos=(0.15, -0.12, 0.6), rot=(0, -3, -22), scale=(0.24, 0.24, 0.24), comps=[
        {"class": "AnimStateMachine", "controller": "bowhand"},
    ], children=[
        obj("BowHolder", comps=[{"class": "BowSwitcher"}], children=bows() + [bow_hand()]),
        obj("arr", pos=(0, 0, 0.0), children=arrow_model()),
        hand(),
    ])
    camera = obj("Main Camera", tag="MainCamera", pos=(0, EYE_HEIGHT, 0), rot=(0, 90, 0), comps=[
        {"class": "Camera", "fieldOfView": 38, "nearClip": 0.05, "farClip": 600},
    ], children=[
        bow_and_hand,
        # Far enough ahead that an arrow from the bow crosses the line of sight
        # near the character.
        obj("targetPoint", pos=(0, 0.02, AIM_DISTANCE + 2)),
    ])
    return obj("Player", tag="main", children=[camera])


def meadow(seed):
    rnd = random.Random(seed)
    things = [
        obj("Sun", rot=(48, 62, 0), comps=[{"class": "Light", "intensity": 1.15, "shadowDistance": 45}]),
        obj("Sky", comps=[{"class": "Environment", "skyTop": [0.28, 0.5, 0.86], "skyHorizon": [0.78, 0.88, 0.96],
                           "ground": [0.35, 0.42, 0.25], "ambient": 0.55, "fogStart": 60, "fogEnd": 320}]),
        obj("Ground", pos=(60, 0, 0), scale=(400, 1, 400), comps=[
            mesh("plane", (0.42, 0.62, 0.28, 1), texture="grass", tex_scale=(40, 40), gloss=0),
            {"class": "Collider", "shape": "box", "size": [1, 2, 1], "center": [0, -1, 0]},
        ]),
    ]
    # Nine hills once stood here, wholly below the ground (their tops at
    # -0.1 r, under the grass): never seen, yet a quarter of a play frame's
    # triangles. Their random draws (five a hill: x, z, size and two colour
    # shifts) stay, so that all after them stands where it stood.
    for _ in range(9 * 5):
        rnd.random()
    # Trees scattered around the edges of the range, none in the line of fire.
    for i in range(22):
        x, z = apple_levels.off_the_range(rnd, (-10, 80), (-45, 45), 9, 0.08)
        things.append(tree(f"Tree{i}", (x, 0, z), rnd))
    # Flowers in the grass.
    for i in range(60):
        x = rnd.uniform(3, 40)
        z = rnd.uniform(-14, 14)
        color = rnd.choice([(0.95, 0.85, 0.2, 1), (0.95, 0.95, 0.95, 1), (0.85, 0.35, 0.6, 1), (0.6, 0.5, 0.95, 1)])
        things.append(part(f"Flower{i}", "sphere", (x, 0.05, z), (0.09, 0.06, 0.09), color, shadows=False))
    things += lane.lane(rnd, (0.27, 0.5, 0.2))
    # A low wooden fence behind the target area.
    for i in range(13):
        z = -12 + i * 2
        things.append(part(f"FencePost{i}", "box", (34, 0.45, z), (0.12, 0.9, 0.12), DARK_WOOD))
    things.append(part("FenceRailTop", "box", (34, 0.75, 0), (0.06, 0.08, 24), WOOD))
    things.append(part("FenceRailLow", "box", (34, 0.4, 0), (0.06, 0.08, 24), WOOD))
    things += scenery_life.meadow_life(seed)
    return things


def tree(name, pos, rnd):
    """A meadow tree of one of three kinds: a broad oak of leaf clusters
    round a central crown, a tall narrow poplar, or a round tree of three
    stacked crowns. Lower clusters are painted darker, as the crown above
    shades them."""
    h = rnd.uniform(3.5, 6.5)
    base = (0.3 + rnd.uniform(-0.04, 0.05), 0.55 + rnd.uniform(-0.06, 0.08), 0.22)
    kind = rnd.choice(("oak", "oak", "round", "poplar"))

    def leaves(k, at, size, lift):
        shade = 0.78 + 0.22 * lift  # 0 at the crown's foot, 1 at its top
        colour = (base[0] * shade, base[1] * shade, base[2] * shade, 1)
        return part(f"crown{k}", "sphere", at, size, colour, texture="leaves", tex_scale=(3, 3), gloss=0)

    crowns = []
    if kind == "oak":
        r = h * 0.42
        crowns.append(leaves(0, (0, h * 0.78, 0), (r * 1.3, r, r * 1.3), 0.7))
        for k in range(4):
            a = math.radians(90 * k + rnd.uniform(-20, 20))
            crowns.append(leaves(k + 1, (math.cos(a) * r * 0.55, h * 0.66 + rnd.uniform(-0.2, 0.2), math.sin(a) * r * 0.55),
                                 (r * 0.8, r * 0.62, r * 0.8), 0.2))
        crowns.append(leaves(5, (rnd.uniform(-0.2, 0.2), h * 0.98, rnd.uniform(-0.2, 0.2)), (r * 0.7, r * 0.55, r * 0.7),
                             1.0))
        trunk_w = 0.4
    elif kind == "poplar":
        h *= 1.25
        for k in range(3):
            w = h * (0.34 - k * 0.07)
            crowns.append(leaves(k, (0, h * (0.55 + k * 0.19), 0), (w, h * (0.4 - k * 0.08), w), k / 2))
        trunk_w = 0.26
    else:
        for k in range(3):
            sz = h * (0.55 - k * 0.12)
            crowns.append(leaves(k, (rnd.uniform(-0.3, 0.3), h * (0.72 + k * 0.16), rnd.uniform(-0.3, 0.3)),
                                 (sz, sz * 0.85, sz), k / 2))
        trunk_w = 0.35
    return obj(name, pos=pos, rot=(0, rnd.uniform(0, 360), 0), children=[
        part("trunk", "cylinder", (0, h * 0.4, 0), (trunk_w, h * 0.8, trunk_w), (0.45, 0.32, 0.2, 1), texture="bark",
             tex_scale=(1, 3), gloss=0.2),
    ] + crowns)


def hud(clock_text=""):
    """Head-up elements; the shooting controller sizes and places them. The
    timer text keeps the scene's text where no countdown runs."""
    return [
        obj("PauseButton", comps=[image((0.94, 0.9, 0), (0, 0, 64, 64), "ui_pause")]),
        obj("timebg", comps=[image((0.425, 0.86, -1), (0, 0, 192, 128), "ui_timer_panel")]),
        obj("TimerText", comps=[text((0.465, 0.895, 0), clock_text, 36, bold=True, outline=HUD_OUTLINE)]),
        obj("arrowcountimg", comps=[image((0.01, 0.9, -1), (0, 0, 64, 64), "ui_arrow_icon")]),
        obj("arrowcount", comps=[text((0.033, 0.94, 0.5), "", 29, bold=True, outline=HUD_OUTLINE)]),
        obj("PauseBg", comps=[image((0.16, 0.15, 2), (0, 0, 896, 504), "ui_panel"),
                              words("PAUSED", (0.5, 0.756), 0.15, 0.7, DARK_INK)]),
        obj("closebtn", comps=[image((0.75, 0.7, 3), (0, 0, 128, 128), "ui_close")]),
        obj("homebtn", comps=[image((0.29, 0.35, 3), (0, 0, 154, 154), "ui_home")]),
        obj("resetbtn", comps=[image((0.455, 0.35, 3), (0, 0, 154, 154), "ui_retry")]),
        obj("moregamesbtn", comps=[image((0.62, 0.35, 3), (0, 0, 154, 154), "ui_more")]),
        obj("helppopup", comps=[image((-5.19, 0.16, 10), (0, 0, 768, 512), "help_level1")]),
        # The help card's words and moving hand, over its picture.
        obj("HelpCard", comps=[{"class": "HelpCard"}]),
        # The reticle, draw ring and flight arc: it makes its own images.
        obj("AimGuide", comps=[{"class": "AimGuide"}]),
    ]


def sound_players():
    return [
        obj("soundclipps", comps=[
            {"class": "AudioSource", "volume": 0.7},
            {"class": "soundcontroller", "levelcompletesound": "levelcomplete", "levelfailsound": "LEVELFAIL",
             "bowpullsound": "bowpull", "bowreleasesound": "bowrelease", "arrowhitsound": "arrowhit",
             "bottleblastsound": "bottleburst", "potblast": "potburst"},
        ]),
        obj("soundbg", comps=[
            {"class": "AudioSource", "volume": 0.35, "loop": True, "music": True},
            {"class": "soundcontrollerBG", "soundbg": "bgloop"},
        ]),
        obj("beep", comps=[
            {"class": "AudioSource", "volume": 0.6, "loop": True},
            {"class": "beepcontrol", "beepsound": "beep"},
        ]),
    ]


def director_screens():
    """What the level director shows: the first-level help, the arrow hint,
    and the level-failed overlay and pause pop-up it activates."""
    return [
        obj("arrowhint", active=False, comps=[image((0.15, 0.87, 1), (0, 0, 236, 106), "ui_arrow_hint"),
                                              words("ARROWS", (0.593, 0.5), 0.245, 0.62, DARK_INK)]),
        level_failed_overlay(),
        obj("PausePopUp", active=False, comps=[{
            "class": "PausePopUp", "boardGui": "ppboard", "playGui": "ppplay", "retryGui": "ppretry",
            "homeGui": "pphome", "moregameGui": "ppmore", "optionsGui": "ppoptions",
            "optionsWord": "ppoptionsword"}], children=[
            obj("ppboard", comps=[image((0.274, 0.19, 20), (0, 0, 578, 442), "ui_panel"),
                                  words("PAUSED", (0.5, 0.756), 0.15, 0.7, DARK_INK)]),
            obj("ppplay", comps=[image((0.33, 0.3, 21), (0, 0, 84, 84), "ui_play")]),
            obj("ppretry", comps=[image((0.465, 0.3, 21), (0, 0, 84, 84), "ui_retry")]),
            obj("ppmore", comps=[image((0.6, 0.3, 21), (0, 0, 84, 84), "ui_more")]),
            obj("pphome", comps=[image((0.465, 0.5, 21), (0, 0, 84, 84), "ui_home")]),
            obj("ppoptions", comps=[image((0.452, 0.232, 21), (0, 0, 126, 46), "ui_pill_green")]),
            obj("ppoptionsword", comps=[text((0.5, 0.23, 21.5), "OPTIONS", 20, bold=True, anchor="center",
                                             color=(1, 0.96, 0.86, 1))]),
        ]),
    ]


DARK_INK = (0.36, 0.2, 0.09, 1)


def ribbon_words(title, color=(1, 0.96, 0.86, 1)):
    """A result page's title on its ribbon."""
    return words(title, (0.5, 0.56), 0.31, 0.72, color)


def level_failed_overlay():
    """The overlay the director shows when a level is lost: the dark backdrop,
    the board, the two titles (the game-over one for classic mode) and the
    buttons, all placed below the screen until the overlay slides them up."""
    lf = {"class": "LevelFailed", "playGui": "LevelFailed/lfretry", "homeGui": "LevelFailed/lfhome",
          "moreGui": "LevelFailed/lfmore", "sharGui": "LevelFailed/lfshare", "boardGui": "LevelFailed/lfboard",
          "titlGui": "LevelFailed/lftitle", "gameover": "LevelFailed/lfgameover", "backbg": "LevelFailed/lfbackdrop",
          "reason": "LevelFailed/lfreason"}
    return obj("LevelFailed", active=False, comps=[lf], children=[
        obj("lfbackdrop", comps=[image((0, 0, 0.9), (0, 0, 1280, 720), "ui_backdrop")]),
        obj("lfboard", comps=[image((0.15, 0.16, 1), (0, 0, 944, 474), "ui_board_wide", color=(0.5, 0.5, 0.5, 0))]),
        obj("lfreason", comps=[text((0.5, -1, 1.5), "", 40, anchor="center", color=(0.36, 0.2, 0.09, 0))]),
        obj("lftitle", comps=[image((0.3, -1, 2), (0, 0, 376, 100), "lf_title"), ribbon_words("LEVEL FAILED")]),
        obj("lfgameover", comps=[image((0.3, -1, 2), (0, 0, 376, 100), "lf_gameover"), ribbon_words("GAME OVER")]),
        obj("lfretry", comps=[image((0.42, -1, 3), (0, 0, 136, 133), "ui_retry")]),
        obj("lfhome", comps=[image((0.2, -0.5, 3), (0, 0, 100, 100), "ui_home")]),
        obj("lfmore", comps=[image((0.66, -0.5, 3), (0, 0, 100, 100), "ui_more")]),
        obj("lfshare", comps=[image((0.62, -0.5, 3), (0, 0, 164, 60), "ui_share_pill"),
                              words("SHARE", (0.61, 0.53), 0.37, 0.55)]),
    ])


def confetti_fall():
    """Confetti drifting down in front of the result page's camera, a
    falling stream of each colour, over the whole width of the view."""
    streams = []
    for i, colour in enumerate(CONFETTI):
        streams.append(obj(f"confetti{i + 1}", pos=(5, 4.2, -4 + 1.6 * i), comps=[{
            "class": "ParticleSystem", "burstCount": 14, "rate": 6, "lifetime": 5, "lifetimeRandom": 0.2,
            "speed": 0.8, "speedRandom": 0.8, "spread": 180, "gravity": 2.2, "drag": 1.6,
            "startSize": 0.17, "endSize": 0.15, "startColor": list(colour) + [1], "endColor": list(colour) + [0.85],
            "emitRadius": 2.4, "texture": "confetti_piece", "seed": 11 + i}]))
    return obj("Confetti", children=streams)


def level_complete_scene():
    """The page of a won level, over the meadow: a vignette and confetti, the
    score board, both titles, the next and home buttons and the four side
    buttons, which the page slides in from the edges."""
    lc = {"class": "LevelComplete", "playGui": "lcnext", "homeGui2": "lchome", "achGui": "lcach",
          "lidGui": "lclead", "moreGui": "lcmore", "sharGui": "lcshare", "boardGui": "lcboard",
          "titlComGui": "lctitle", "titlWinGui": "lctitlewin", "gskin": "lcskin", "toast": "achtoast"}
    return [
        obj("Main Camera", tag="MainCamera", pos=(0, 1.7, 0), rot=(-8, 90, 0), comps=[
            {"class": "Camera", "fieldOfView": 55}]),
        obj("SoundSpot", tag="main"),
        obj("Theme1", children=meadow(3)),
        obj("LevelComplete", comps=[lc, {"class": "lcnew"}]),
        obj("lcskin", comps=[{"class": "GuiSkinAsset", "fontSize": 24, "bold": True,
                              "textColor": [0.36, 0.2, 0.09, 1]}]),
        obj("lcbg", comps=[image((0, 0, 0), (0, 0, 1920, 1080), "lc_vignette")]),
        obj("lcdummy", comps=[image((0, 0, 0.5), (0, 0, 1920, 1080), "lc_rays")]),
        confetti_fall(),
        obj("lcboard", comps=[image((0.485, 0.24, 1), (0, 0, 661, 471), "ui_score_board", color=(0.5, 0.5, 0.5, 0))]),
        obj("lctitle", comps=[image((1, 0.7, 2), (0, 0, 376, 100), "lc_title_complete"),
                              ribbon_words("LEVEL COMPLETE")]),
        obj("lctitlewin", comps=[image((1, 0.7, 2), (0, 0, 376, 100), "lc_title_win"),
                                 ribbon_words("YOU WIN!", DARK_INK)]),
        obj("lcnext", comps=[image((1.1, 0.06, 3), (0, 0, 150, 150), "ui_next_level")]),
        obj("lchome", comps=[image((-0.2, 0.06, 3), (0, 0, 90, 90), "ui_home")]),
        obj("lcach", comps=[image((1, 0.83, 3), (0, 0, 90, 90), "ui_achievements")]),
        obj("lclead", comps=[image((1, 0.83, 3), (0, 0, 90, 90), "ui_leaderboard")]),
        obj("lcmore", comps=[image((1, 0.03, 3), (0, 0, 90, 90), "ui_more")]),
        obj("lcshare", comps=[image((1, 0.03, 3), (0, 0, 90, 90), "ui_share")]),
        obj("achtoast", comps=[
            image((0.333, 1.1, 6), (0, 0, 640, 96), "ui_toast"), {"class": "guifit"},
            {"class": "AchievementToast", "board": "achtoast", "label": "achtoasttext"}]),
        obj("achtoasttext", comps=[text((0.52, 1.145, 7), "", 26, bold=True, anchor="center",
                                        color=(1, 0.96, 0.86, 1))]),
        menu_music(),
    ]


def director(levels, head_apple):
    gm = {
        "class": "GameManager", "lv": [lv.path for lv in levels],
        "pauseGui": "PauseButton", "noOfArrow": "arrowhint", "helppop": "helppopup",
        "theme1": "Theme1", "theme2": "Theme2", "levelFail": "LevelFailed", "pauseObj": "PausePopUp",
    }
    if head_apple:
        gm["headApple"] = head_apple
    return obj("GameManager", tag="GameManager", comps=[gm])


def play_scene(seed, levels, head_apple, clock_text="", roots_active=None):
    """roots_active=False authors the level roots inactive: the director
    switches on the one it plays."""
    return [
        obj("Theme1", children=meadow(seed)),
        obj("Theme2", active=False, children=apple_levels.dusk_forest(seed + 1)),
        obj("appleHold"),
    ] + [lv.root(roots_active) for lv in levels] + [
        player_rig(),
        obj("mainAim", pos=(AIM_DISTANCE, EYE_HEIGHT, 0)),
        obj("Shooting", comps=[{"class": "GameController", "mainAim": "mainAim", "valSign": -1}]),
        director(levels, head_apple),
    ] + sound_players() + hud(clock_text) + director_screens()


def classic_ui():
    """Classic mode's next-distance button and its distance texts."""
    return [
        obj("Nextlevel", comps=[image((1.2, 0.1, 1), (0, 0, 181, 41), "ui_next"), words("NEXT", (0.44, 0.54), 0.49, 0.55)]),
        obj("Distance", comps=[text((0.02, 0.8, 1), "Distance:10F", 38, bold=True, outline=HUD_OUTLINE)]),
        obj("DistanceAnim", comps=[text((1.5, 0.67, 1), "Next Distance:20F", 44, bold=True, anchor="center",
                                              outline=HUD_OUTLINE)]),
    ]


def head_top_y():
    """How high the plain character's head top stands in his rest pose: the
    offsets from his root down to the "HeadTop" holder."""
    tpl = apple_levels.character_template("Tchar")
    if tpl is None:
        return 1.8

    def height(node, y):
        y += node.get("position", [0, 0, 0])[1]
        if node.get("name") == "HeadTop":
            return y
        for child in node.get("children", []):
            found = height(child, y)
            if found is not None:
                return found
        return None

    return height(tpl, -tpl.get("position", [0, 0, 0])[1]) or 1.8


def main():
    template("arr", arrow_template())
    template("MissMark", miss_mark())
    apple_levels.templates()
    numbered = apple_levels.numbered_levels()
    head = numbered[0].apples[0] if numbered[0].apples else ""
    # Classic mode's own screen elements wait, switched off, for a run that
    # enters the numbered scene in classic mode.
    in_game = play_scene(7, numbered, head, roots_active=False) + [obj("ClassicUI", active=False,
                                                                       children=classic_ui())]
    scene("InGame", in_game,
          comment="The numbered apple levels. Written by tools/scenes/play_scenes.py.")
    classic_lv = apple_levels.classic_levels(head_top_y())
    classic = play_scene(11, classic_lv, classic_lv[0].apples[0], clock_text="--")
    classic += classic_ui()
    scene("classicmode", classic, comment="The endless classic mode. Written by tools/scenes/play_scenes.py.")
    scene("LevelComplete", level_complete_scene(),
          comment="The page of a won apple level. Written by tools/scenes/play_scenes.py.")


if __name__ == "__main__":
    main()
