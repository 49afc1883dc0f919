"""The colours more than one scene script paints with (RGBA, 0 to 1)."""

WOOD = (0.55, 0.36, 0.2, 1)
DARK_WOOD = (0.33, 0.2, 0.11, 1)

# The result page's confetti (RGB): red, gold, green, blue, violet, cream.
CONFETTI = [(0.86, 0.2, 0.18), (0.98, 0.76, 0.2), (0.3, 0.66, 0.28), (0.23, 0.44, 0.69), (0.54, 0.31, 0.69),
            (1.0, 0.96, 0.86)]
