"""The colours more than one scene script paints with (RGBA, 0 to 1)."""

WOOD = (0.55, 0.36, 0.2, 1)
DARK_WOOD = (0.33, 0.2, 0.11, 1)
