"""Small helpers for writing Fletcher scene and template files from Python.

The scene files under content/ are checked in; these scripts are how we lay
them out, so edit a script and run it rather than editing the JSON by hand.
"""
import json
import math
import os
import random

import occlusion

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
# Where the files go: content/, or another folder (the check that the
# committed files match their scripts writes to a scratch folder).
OUT = os.environ.get("FLETCHER_CONTENT_OUT", os.path.join(ROOT, "content"))
WRITTEN = []


def particle_burst(name, count, lifetime, speed, spread, gravity, sizes, colors, seed=None):
    """One burst of particles at once (chunks, sparks, dust): how many, how
    long they live, how fast and wide they fly, how they fall, their start
    and end sizes and colours."""
    burst = {"class": "ParticleSystem", "burstCount": count, "lifetime": lifetime, "speed": speed,
             "spread": spread, "gravity": gravity, "startSize": sizes[0], "endSize": sizes[1],
             "startColor": list(colors[0]), "endColor": list(colors[1])}
    if seed is not None:
        burst["seed"] = seed
    return obj(name, comps=[burst])


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, color, texture=None, lit=True, shadows=True, tex_scale=None, transparent=False, emission=None,
         roundness=None, gloss=None):
    c = {"class": "MeshRenderer", "mesh": kind, "color": list(color)}
    if texture:
        c["texture"] = texture
    if tex_scale:
        c["textureScale"] = list(tex_scale)
    if not lit:
        c["lit"] = False
    if not shadows:
        c["castShadows"] = False
    if transparent:
        c["transparent"] = True
    if emission:
        c["emission"] = list(emission)
    if roundness is not None:
        c["roundness"] = roundness
    if gloss is not None:
        c["gloss"] = gloss
    return c


def part(name, kind, pos, scale, color, rot=None, **kw):
    """One primitive as a child object."""
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, color, **kw)])


# The buttons' artwork: an image showing one is pressable, so keys and pads
# can move the focus to it.
BUTTON_TEXTURES = {"ui_more", "ui_home", "ui_retry", "ui_play", "ui_pill_green", "ui_pill_red", "ui_back",
                   "ui_sound_on", "ui_share_pill", "ui_share", "ui_pause", "ui_next_level", "ui_next",
                   "ui_leaderboard", "ui_close", "ui_achievements", "mp_play", "mp_awards", "mp_ranks", "mp_more",
                   "mp_settings", "mp_classic", "help_level1"}
BUTTON_PREFIXES = ("mp_level", "chapter")


def image(position, inset, texture, color=(0.5, 0.5, 0.5, 0.5)):
    i = {"class": "ScreenImage", "position": list(position), "inset": list(inset), "texture": texture,
         "color": list(color)}
    if texture in BUTTON_TEXTURES or (texture.startswith(BUTTON_PREFIXES) and texture != "mp_level_title"):
        i["pressable"] = True
    return i


def words(text, at=(0.5, 0.5), size=0.4, width=0.86, color=(1, 0.96, 0.86, 1), bold=True):
    """Words the game writes on a picture in the player's language: the
    message, where its middle sits on the picture (from the bottom-left, as
    shares of it) and its letters' size as a share of the picture's height."""
    return {"class": "ImageWords", "text": text, "at": list(at), "size": size, "width": width, "color": list(color),
            "bold": bold}


# The dark rim of texts drawn straight over the 3D view.
HUD_OUTLINE = (0.1, 0.06, 0.03, 0.95)


def text(position, value, size, bold=False, anchor="left", color=(1, 1, 1, 1), outline=None):
    t = {"class": "ScreenText", "position": list(position), "text": value, "fontSize": size, "bold": bold,
         "anchor": anchor, "color": list(color)}
    if outline:
        t["outline"] = list(outline)
    return t


def menu_music():
    """The menus' tune: MenuSounds starts it with the scene, looping, and it
    carries on into the next scene that has it."""
    return obj("menusound", comps=[{"class": "AudioSource", "volume": 0.35},
                                   {"class": "MenuSounds", "menusdloop": "menuloop"}])


def written_path(folder, name):
    return os.path.join(OUT, folder, name + ".json")


def write(folder, name, data):
    if folder in ("scenes", "templates"):
        occlusion.bake(data.get("objects", [data]))
    path = written_path(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    WRITTEN.append(os.path.join(folder, name + ".json"))
    if OUT == os.path.join(ROOT, "content"):
        print("wrote", os.path.relpath(path, ROOT))


def scene(name, objects, comment=None):
    data = {}
    if comment:
        data["comment"] = comment
    data["objects"] = objects
    write("scenes", name, data)


def template(name, root):
    write("templates", name, root)
