"""The game's front: the boot scene, the start card ("Menu"), the 3D title
menu ("menunew"), the level-select map ("selectlevel_oro") and the settings
scene ("settingsnew")."""
import random

from scenekit import obj, mesh, part, image, text, words, scene, menu_music
from arrow import arrow_model
import play_scenes
import scenery_life

CREAM = (1.0, 0.96, 0.86, 1)
WOOD_DARK = (0.36, 0.2, 0.09, 1)
WOOD = (0.95, 0.72, 0.5, 1)
GREEN = (0.3, 0.62, 0.28, 1)
BLUE = (0.25, 0.45, 0.72, 1)
PURPLE = (0.55, 0.33, 0.7, 1)
RED = (0.8, 0.3, 0.22, 1)


DARK_RED = (0.55, 0.16, 0.12, 1)

# The level map's markers: this far apart along the path (world units).
MARKER_STEP = 2.15

# The shape the 3D menus are laid out for; a narrower view keeps its width.
MENU_ASPECT = round(16 / 9, 4)


def world_text(value, em, color=CREAM, z=-0.3, max_width=0):
    """A label facing the camera; em is the letters' size in world units; a
    translation wider than max_width (if given) is drawn smaller."""
    label = {"class": "WorldText", "text": value, "fontSize": 96, "characterSize": round(em / 10, 4), "bold": True,
             "color": list(color), "anchor": "center"}
    if max_width:
        label["maxWidth"] = round(max_width, 3)
    return obj("label", pos=(0, 0, z), comps=[label])


def board(name, pos, size, color, label, label_size, texture=None, pressable=True):
    """A 3D board: a rounded slab with its label on the front, and a collider
    when it is a button (presses, keys and pads reach it)."""
    w, h, d = size
    return obj(name, pos=pos, comps=[
        {"class": "Collider", "shape": "box", "size": [w, h, d]},
    ] if pressable else None, children=[
        # Unlit, so the labels read the same whichever way the sun falls.
        part("slab", "box", (0, 0, 0), size, color, texture=texture, roundness=0.25, lit=False),
        world_text(label, label_size, z=-d / 2 - 0.05, max_width=w * 0.88),
    ])


def boot_scene():
    """The first scene: the advert keeper, which stays for the whole run and
    opens the scene after this one, and the splash it carries until the
    start card is loaded."""
    return [obj("AdKeeper", tag="AdKeeper", comps=[{"class": "AdCacheTimer"}], children=[
        obj("Splash", comps=[image((0, 0, 50), (0, 0, 1280, 720), "splash"),
                             {"class": "SplasLoading", "SplasScreen": "AdKeeper/Splash"}]),
    ]), menu_music()]


def menu_scene():
    """The start card over the meadow, which drifts slowly behind it."""
    return [
        obj("Main Camera", tag="MainCamera", pos=(-2, 1.8, 0), rot=(-4, 90, 0), comps=[
            {"class": "Camera", "fieldOfView": 50}]),
        obj("Theme1", children=play_scenes.meadow(5)),
        # Centred: guifit makes it a third of the screen wide.
        obj("StartCard", comps=[image((1 / 3, 0.38, 1), (0, 0, 640, 200), "ui_start_card"), {"class": "guifit"},
                                words("TAP TO START", (0.5, 0.313), 0.14, 0.38),
                                {"class": "MenuStart", "view": "Main Camera"}]),
        menu_music(),
    ]


def title_menu_scene():
    """The 3D title menu. Its objects start off to the right (and the apple
    and arrow away from the character) and slide to the places the menu's
    entrance gives them."""
    off = 40  # how far right the buttons start
    return [
        # Narrower screens than 16:9 see as wide a field: every board in view.
        obj("Main Camera", tag="MainCamera", pos=(11, 12, -21.5), comps=[
            {"class": "Camera", "fieldOfView": 50, "farClip": 800, "minAspect": MENU_ASPECT}]),
        obj("Theme1", pos=(0, 0, 0), children=play_scenes.meadow(9)),
        obj("Menu", comps=[{"class": "MenuPage"}]),
        board("title", (11.89121 + off, 18.6, 2), (13, 3.4, 0.8), WOOD, "FLETCHER", 2.4, texture="menu_wood",
              pressable=False),
        board("start", (25.4353 + off, 10.2, 0), (4.6, 2.2, 0.6), GREEN, "PLAY", 1.2),
        board("classicmode", (20.34493 + off, 10.2, 0), (4.6, 2.2, 0.6), BLUE, "CLASSIC", 0.9),
        board("achive", (12.14371 + off, 6.4, 0), (2.4, 2.0, 0.5), PURPLE, "AWARDS", 0.48),
        board("lb", (17.61899 + off, 6.4, 0), (2.4, 2.0, 0.5), BLUE, "RANKS", 0.5),
        board("mg", (23.15742 + off, 6.4, 0), (2.4, 2.0, 0.5), RED, "MORE", 0.55),
        board("settings", (4.6, 6.4, 0), (3.6, 2.0, 0.5), WOOD, "SETTINGS", 0.55, texture="menu_wood"),
        board("quit", (24.6 + off, 15.2, 0), (2.2, 1.4, 0.4), DARK_RED, "QUIT", 0.45),
        obj("Archer", pos=(-2.6, 0, 2.5), rot=(0, -90, 0), scale=(7.8, 7.8, 7.8), template="Tchar"),
        obj("apple", pos=(-2.6, 30, 2.2), children=[
            part("flesh", "sphere", (0, 0, 0), (1.0, 0.95, 1.0), (0.8, 0.12, 0.1, 1)),
            part("stem", "cylinder", (0, 0.55, 0), (0.08, 0.3, 0.08), (0.36, 0.22, 0.1, 1)),
        ]),
        obj("arrow", pos=(-40, 16.01513, 2.2), rot=(0, 90, 0), scale=(5, 5, 5), children=arrow_model()),
        menu_music(),
    ]


def map_scene():
    """The level map: a path through the meadow into the forest with the 25
    level markers and the home marker, each lock object holding its marker
    (a locked level shows only its padlocked stone), and the trophy that
    stands at the end once every level is open."""
    rnd = random.Random(17)
    locks = {f"lock{n}": f"lock{n}" for n in range(1, 27)}
    objects = [
        obj("Main Camera", tag="MainCamera", pos=(-12.7, 6, -13), rot=(14, 0, 0), comps=[
            {"class": "Camera", "fieldOfView": 50, "farClip": 600, "minAspect": MENU_ASPECT},
            dict({"class": "LVScript", "loadingTexture": "Loading"}, **locks)]),
        # The meadow without its trees and fence, which stand where the map's camera passes.
        obj("Theme1", children=[o for o in play_scenes.meadow(21) if not o["name"].startswith(("Tree", "Fence"))]),
        obj("Loading", comps=[image((0, 0, 20), (0, 0, 1280, 720), "ui_loading"), words("Loading...", (0.5, 0.25), 0.122)]),
        part("Path", "box", (9.5, 0.01, 0.8), (60, 0.02, 3.2), (0.62, 0.5, 0.33, 1), texture="grass",
             tex_scale=(10, 1)),
        obj("home", pos=(-19, 1.2, 1), comps=[
            {"class": "Collider", "shape": "box", "size": [1.8, 2.4, 0.6]}, {"class": "LVMouseDetector"}],
            children=[part("slab", "box", (0, 0, 0), (1.6, 2.2, 0.4), GREEN, texture="menu_wood", roundness=0.2,
                           lit=False),
                      world_text("HOME", 0.5, z=-0.3, max_width=1.45)]),
    ]
    # The markers step along the path, up and down in turn, all at one depth
    # and far enough apart that no two cover each other at any screen shape;
    # the last stands where the camera's furthest pan still shows it whole.
    for n in range(1, 26):
        x = -16 + (n - 1) * MARKER_STEP
        y = 0.9 + (2.0 if n % 2 else 0)
        z = 0.4 + rnd.uniform(-0.15, 0.15)
        colour = GREEN if n <= 10 else (0.3, 0.35, 0.55, 1)
        # A locked level's stone stands on the ground up to its marker's place.
        objects.append(part(f"stone{n}", "box", (x, (y + 0.25) / 2, z + 0.5), (1.0, y + 0.25, 0.4),
                            (0.5, 0.5, 0.52, 1), roundness=0.3))
        objects.append(obj(f"padlock{n}", pos=(x, y - 0.25, z + 0.25), children=[
            part("body", "box", (0, 0, 0), (0.5, 0.4, 0.12), (0.85, 0.68, 0.2, 1), roundness=0.2),
            part("shackle", "cylinder", (0, 0.28, 0), (0.34, 0.06, 0.34), (0.7, 0.7, 0.72, 1), rot=(90, 0, 0)),
        ]))
        objects.append(obj(f"lock{n}", active=False, children=[
            obj(f"Icon{n}", pos=(x, y, z), comps=[
                {"class": "Collider", "shape": "box", "size": [1.6, 1.6, 0.3]}, {"class": "LVMouseDetector"}],
                children=[part("face", "cylinder", (0, 0, 0), (1.55, 0.25, 1.55), colour, rot=(90, 0, 0)),
                          part("ring", "cylinder", (0, 0, -0.02), (1.1, 0.25, 1.1), CREAM, rot=(90, 0, 0)),
                          world_text(str(n), 0.8, color=WOOD_DARK, z=-0.2)]),
        ]))
    # Past level 10 the path runs into the forest: dark firs close behind it.
    for i in range(34):
        x = rnd.uniform(3, 44)
        z = rnd.uniform(4, 16)
        h = rnd.uniform(4, 7.5)
        objects.append(obj(f"Fir{i}", pos=(x, 0, z), children=[
            part("trunk", "cylinder", (0, h * 0.15, 0), (0.35, h * 0.3, 0.35), (0.3, 0.2, 0.12, 1), gloss=0.2),
            part("crown", "cone", (0, h * 0.6, 0), (h * 0.45, h * 0.8, h * 0.45),
                 (0.16 + rnd.uniform(0, 0.05), 0.36 + rnd.uniform(0, 0.06), 0.19, 1), texture="leaves",
                 tex_scale=(2, 2), gloss=0),
        ]))
    objects.append(obj("lock26", active=False, pos=(-16 + 24 * MARKER_STEP + 2.6, 1.2, 1), children=[
        part("cup", "cylinder", (0, 0.6, 0), (1.2, 0.9, 1.2), (0.91, 0.69, 0.19, 1)),
        part("foot", "box", (0, -0.1, 0), (1.2, 0.3, 1.2), WOOD_DARK),
    ]))
    objects.append(menu_music())
    return objects


def settings_scene():
    """The settings page over the meadow: its board, title, home button and
    sound switch slide in from the left."""
    return [
        scenery_life.drifting_view(),
        obj("Theme1", children=play_scenes.meadow(13)),
        obj("Settings", comps=[{"class": "settingsnew"}]),
        obj("settingsdummy", comps=[image((0, 0, 0), (0, 0, 1920, 1080), "lc_vignette")]),
        obj("igm", comps=[image((-1, 0.16, 1), (0, 0, 900, 540), "settings_board"),
                          words("Sound", (0.811, 0.707), 0.096, 0.26, (0.36, 0.2, 0.09, 1)),
                          words("Back home", (0.656, 0.307), 0.096, 0.36, (0.36, 0.2, 0.09, 1))]),
        obj("settingstitle", comps=[image((-1, 0.66, 2), (0, 0, 752, 200), "settings_title"),
                                    words("SETTINGS", (0.5, 0.56), 0.33, 0.72)]),
        obj("home", comps=[image((-1, 0.24, 3), (0, 0, 160, 160), "ui_home")]),
        obj("optionsbtn", comps=[image((-1, 0.46, 3), (0, 0, 246, 90), "ui_pill_green")]),
        obj("optionsword", comps=[text((-1, 0.3, 3.5), "OPTIONS", 30, bold=True, anchor="center",
                                       color=(1, 0.96, 0.86, 1))]),
        # Until the range mode's chapter screen leads there, the 2D main menu is reached from here.
        obj("menupagelink", comps=[image((0.03, 0.05, 3), (0, 0, 96, 96), "ui_more"),
                                   {"class": "SceneLink", "scene": "menupage"}]),
        obj("soundoff", comps=[image((-1, 0.44, 3), (0, 0, 160, 160), "ui_sound_on"),
                               {"class": "SoundOnOff", "onTexture": "ui_sound_on", "OffTexture": "ui_sound_off"}]),
        menu_music(),
    ]


# The 2D menu's words, written by the game on its pictures: the message,
# where it sits, its size, how wide it may run and its colour.
_PLATE = ((0.5, 0.12), 0.108, 0.82, (0.36, 0.2, 0.09, 1))
MENU_PAGE_WORDS = {
    "mp_play": ("PLAY",) + _PLATE, "mp_awards": ("AWARDS",) + _PLATE, "mp_ranks": ("RANKS",) + _PLATE,
    "mp_more": ("MORE",) + _PLATE, "mp_settings": ("SETTINGS",) + _PLATE,
    "mp_title_b": ("APPLE ARCHERY", (0.5, 0.48), 0.24, 0.85),
    "mp_classic": ("CLASSIC", (0.5, 0.5), 0.167, 0.8),
    "mp_level_title": ("SELECT LEVEL", (0.5, 0.51), 0.218, 0.85),
    "mp_settings_title": ("SETTINGS", (0.5, 0.51), 0.218, 0.85),
    "mp_credit_made": ("MADE", (0.5, 0.5), 0.42, 0.95, (0.36, 0.2, 0.09, 1)),
    "mp_credit_makers": ("THE FLETCHER MAKERS", (0.5, 0.5), 0.257, 0.95, (0.36, 0.2, 0.09, 1)),
    "mp_credit_care": ("WITH CARE", (0.5, 0.5), 0.43, 0.95, (0.36, 0.2, 0.09, 1)),
    "mp_more_soon": ("MORE GAMES COMING SOON", (0.5, 0.53), 0.377, 0.9),
}


def menu_page_scene():
    """The 2D main menu over the meadow. MenuManager sizes and places every
    image itself; the scene gives each its texture and the hidden looks the
    menu expects (the title's last piece faded and grown, the board clear)."""
    names = {
        "titleGuiA": "mp_title_a", "titleGuiB": "mp_title_b", "titleGuiC": "mp_title_c", "playGui": "mp_play",
        "achGui": "mp_awards", "lidGui": "mp_ranks", "moreGui": "mp_more", "settGui": "mp_settings",
        "play_classic": "mp_classic", "levelSelGui": "mp_level_title", "moreSLGui": "mp_more",
        "homeSlGui": "ui_home", "settTileGui": "mp_settings_title", "itsGui": "mp_credit_made",
        "zelmoGui": "mp_credit_makers", "presentGui": "mp_credit_care", "moreatStGui": "mp_more_soon",
        "soundOnGui": "ui_sound_on", "soundOffGui": "ui_sound_off", "soundP": "ui_sound_on",
        "homeStGui": "ui_home", "boardGui": "mp_board",
    }
    levels = ["oneGui", "twoGui", "threeGui", "fourGui", "fiveGui", "sixGui", "sevenGui", "eightGUi", "nineGui",
              "tenGui"]
    for n, field in enumerate(levels, start=1):
        names[field] = f"mp_level{n}"
    mm = {"class": "MenuManager", "lockTexture": "mp_level_locked"}
    images = []
    for field, texture in names.items():
        mm[field] = "mp_" + field
        color = (0.5, 0.5, 0.5, 0.5)
        if field in ("titleGuiC", "boardGui"):
            color = (0.5, 0.5, 0.5, 0)
        img = image((-2, -2, 2), (0, 0, 10, 10), texture, color=color)
        if field == "titleGuiC":
            img["scale"] = [0.5, 0.5]
        comps = [img]
        if texture in MENU_PAGE_WORDS:
            comps.append(words(*MENU_PAGE_WORDS[texture]))
        images.append(obj("mp_" + field, comps=comps))
    return [
        scenery_life.drifting_view(),
        obj("SoundSpot", tag="main"),
        obj("Theme1", children=play_scenes.meadow(27)),
        obj("MenuManager", comps=[mm]),
        menu_music(),
    ] + images


def main():
    scene("Boot", boot_scene(), comment="The first scene: the advert keeper and the splash. "
                                        "Written by tools/scenes/front_scenes.py.")
    scene("Menu", menu_scene(), comment="The start card. Written by tools/scenes/front_scenes.py.")
    scene("menunew", title_menu_scene(), comment="The title menu. Written by tools/scenes/front_scenes.py.")
    scene("selectlevel_oro", map_scene(), comment="The level map. Written by tools/scenes/front_scenes.py.")
    scene("settingsnew", settings_scene(), comment="The settings. Written by tools/scenes/front_scenes.py.")
    scene("menupage", menu_page_scene(), comment="The 2D main menu. Written by tools/scenes/front_scenes.py.")


if __name__ == "__main__":
    main()
