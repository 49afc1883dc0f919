"""The arrow's look, shared by the shot arrow, the nocked one on the bow and
the loose or stuck copies."""
from scenekit import part
from palette import DARK_WOOD, WOOD

STEEL = (0.72, 0.74, 0.78, 1)
FEATHER_RED = (0.85, 0.2, 0.16, 1)
FEATHER_WHITE = (0.95, 0.94, 0.9, 1)


def arrow_model(prefix=""):
    """An arrow lying along +z, centred on its object: shaft, head, fletching."""
    return [
        part(prefix + "shaft", "cylinder", (0, 0, 0), (0.018, 0.8, 0.018), WOOD, rot=(90, 0, 0)),
        part(prefix + "head", "cone", (0, 0, 0.43), (0.045, 0.07, 0.045), STEEL, rot=(90, 0, 0)),
        part(prefix + "nock", "cylinder", (0, 0, -0.4), (0.024, 0.03, 0.024), DARK_WOOD, rot=(90, 0, 0)),
        part(prefix + "vane1", "box", (0, 0.022, -0.32), (0.004, 0.04, 0.14), FEATHER_RED, shadows=False),
        part(prefix + "vane2", "box", (0.019, -0.011, -0.32), (0.004, 0.04, 0.14), FEATHER_WHITE,
             rot=(0, 0, 120), shadows=False),
        part(prefix + "vane3", "box", (-0.019, -0.011, -0.32), (0.004, 0.04, 0.14), FEATHER_WHITE,
             rot=(0, 0, -120), shadows=False),
    ]
