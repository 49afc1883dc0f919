"""Scenery life: what moves in the background of the meadow and the dusk
forest. Birds circle overhead, clouds drift, a pond ripples, leaves fall
beside the range. All of it is decoration, away from the line of fire.
"""
from scenekit import obj, mesh


def clouds(height, tint, speed):
    """A transparent layer of clouds overhead, facing down, drifting."""
    layer = mesh("plane", tint, texture="clouds", lit=False, shadows=False, tex_scale=(5, 5), transparent=True)
    return obj("Clouds", pos=(120, height, 0), rot=(180, 0, 0), scale=(700, 1, 700),
               comps=[layer, {"class": "TextureScroll", "speed": list(speed)}])


def meadow_life(seed):
    return [
        obj("Birds", pos=(45, 18, 10), comps=[{"class": "BirdFlock", "count": 7, "radius": 7, "lapSeconds": 18,
                                               "wanderRadius": 14, "wanderSeconds": 120, "size": 1.8,
                                               "seed": seed}]),
        obj("BirdsFar", pos=(110, 26, -40), comps=[{"class": "BirdFlock", "count": 5, "radius": 9, "lapSeconds": 24,
                                                    "wanderRadius": 20, "wanderSeconds": 150, "size": 2.2,
                                                    "seed": seed + 1}]),
        clouds(55, (1, 1, 1, 0.85), (0.004, 0.0015)),
        obj("Pond", pos=(22, 0.012, 19), scale=(16, 0.01, 9), comps=[
            mesh("cylinder", (0.8, 0.9, 1, 1), texture="water", tex_scale=(3, 2), shadows=False),
            {"class": "TextureScroll", "speed": [0.02, 0.008]}]),
        obj("Blossom", pos=(8, 0, -11), comps=[{"class": "FallingLeaves", "perSecond": 1.2, "area": [4, 2.5, 3],
                                                "fallSpeed": 0.5, "lifetime": 10, "size": 0.09,
                                                "color": [0.98, 0.8, 0.88, 1], "seed": seed}]),
    ]


def forest_life(seed):
    return [
        obj("Crows", pos=(50, 20, -15), comps=[{"class": "BirdFlock", "count": 6, "radius": 8, "lapSeconds": 14,
                                                "wanderRadius": 16, "wanderSeconds": 100, "size": 1.8,
                                                "color": [0.05, 0.04, 0.06, 1], "seed": seed}]),
        clouds(60, (1, 0.7, 0.55, 0.55), (0.003, 0.001)),
        obj("FallingLeavesL", pos=(14, 0, 10), comps=[{"class": "FallingLeaves", "perSecond": 1.5,
                                                      "area": [5, 3, 2.5], "fallSpeed": 0.7, "lifetime": 9,
                                                      "color": [0.85, 0.45, 0.15, 1], "seed": seed}]),
        obj("FallingLeavesR", pos=(16, 0, -11), comps=[{"class": "FallingLeaves", "perSecond": 1.5,
                                                       "area": [5, 3, 2.5], "fallSpeed": 0.7, "lifetime": 9,
                                                       "color": [0.78, 0.32, 0.12, 1], "seed": seed + 7}]),
    ]


def drifting_view(name="Main Camera"):
    """The camera behind a menu page: it drifts slowly over the meadow's
    near end, looking down the range, and leans toward the pointer."""
    return obj(name, tag="MainCamera", pos=(-2, 1.8, 0), rot=(-4, 90, 0), comps=[
        {"class": "Camera", "fieldOfView": 50},
        {"class": "FreeFlyCamera", "boundsMin": [-4, 1.4, -3], "boundsMax": [0, 3.2, 3], "lookAt": [30, 2.2, 0],
         "speed": 0.35, "pointerLean": 0.5}])
