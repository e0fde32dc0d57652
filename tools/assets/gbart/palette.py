"""The palette every picture draws from, so that scenes and cars sit well together."""

from .draw import rgb

SKY_TOP = rgb("#7fd3ff")
SKY_BOTTOM = rgb("#d8f4ff")
GRASS = rgb("#7ccf4f")
ROAD = rgb("#5b6475")
WALL = rgb("#ffe3b3")
FLOOR = rgb("#c9a27a")
METAL = rgb("#b8c4d6")
STEEL = rgb("#7d8aa3")
RUBBER = rgb("#3a3546")
GLASS = rgb("#a9e4ff")
CHROME = rgb("#e6edf5")
WOOD = rgb("#c98b52")

RED = rgb("#ff5a5f")
ORANGE = rgb("#ff9f40")
YELLOW = rgb("#ffd93d")
LIME = rgb("#a8e05f")
GREEN = rgb("#3ec46d")
TEAL = rgb("#2ec4b6")
BLUE = rgb("#3d8bff")
NAVY = rgb("#2f4bb0")
PURPLE = rgb("#9b5de5")
PINK = rgb("#ff7eb6")
WHITE = rgb("#ffffff")
CREAM = rgb("#fff6e0")
BROWN = rgb("#8b5a3c")
GREY = rgb("#9aa3b2")

# The workshop robot, one character wherever it appears: a mint robot with a dark face screen
# and bright cyan eyes.
ROBOT = rgb("#5fd4b4")
ROBOT_SCREEN = rgb("#2c3d63")
ROBOT_EYE = rgb("#7ff0ff")

# The arrow buttons' colours by what they do, the same in every station.
BUTTON_BACK = ORANGE
BUTTON_NEXT = GREEN
BUTTON_MOVE = BLUE   # the car selection's and the finale's arrows
BUTTON_HOME = GREEN  # the finale's way out, as Next is every station's
BUTTON_COLOUR = PURPLE
BUTTON_STICKER = PINK

# The ten paint colours, easy to tell apart, in the order of the colour bottles 1 to 10.
PAINTS = [RED, ORANGE, YELLOW, LIME, GREEN, TEAL, BLUE, PURPLE, PINK, rgb("#f4f4f4")]
