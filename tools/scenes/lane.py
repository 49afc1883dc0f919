"""The shooting lane both outdoor themes share."""
from scenekit import obj, part


def lane(rnd, grass, earth=(0.72, 0.62, 0.48, 1)):
    """The shooting lane: a worn path of earth from the player's feet to
    beyond the characters, a hand's breadth above the grass so the two never
    flicker, with tufts of taller grass (of the given colour) along its edges.
    It begins a metre ahead of the player, still well below the view: with
    corners in the camera's own plane (no depth at all), software WebGL
    (SwiftShader) drew its near end as a wedge."""
    things = [part("Lane", "plane", (18, 0.006, 0), (34, 1, 2.4), earth, texture="dirt", tex_scale=(14, 1),
                   gloss=0, shadows=False)]
    for i in range(36):
        x = rnd.uniform(2, 32)
        z = rnd.choice([-1, 1]) * rnd.uniform(1.4, 3.2)
        tint = rnd.uniform(-0.05, 0.05)
        blades = [part(f"blade{k}", "cone", (0.05 * (k - 1), 0.11, 0.03 * ((k * 7) % 3 - 1)),
                       (0.05, 0.22 + 0.05 * k, 0.05), (grass[0] + tint, grass[1] + tint, grass[2], 1),
                       rot=(8 * (k - 1), 0, -12 * (k - 1)), gloss=0, shadows=False)
                  for k in range(3)]
        things.append(obj(f"Tuft{i}", pos=(x, 0, z), rot=(0, rnd.uniform(0, 360), 0), children=blades))
    return things
