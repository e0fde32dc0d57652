"""The particle effects of the game, described in plain terms.

Each effect is one emitter; `generate.py` turns its settings into a particle file (the keys the
engine reads). Sizes are in points before the node's scale, speeds in points per second, and
positions in the scene: the engine scales a particle's size with the emitter but not its
path. Emission runs at maxParticles / life per second, so a burst is a short duration with a
large maxParticles (see `burst`).
"""

from dataclasses import dataclass, field
from typing import Dict

# One and one minus source alpha, with the grey-level pictures of pictures/particles.py: a
# particle covers what is behind it where its picture is solid and adds light where it glows,
# so it reads on the light workshop walls and glows over dark paint alike. A colour fades out
# by going to black with its alpha; one that keeps some colour at alpha 0 ends as a faint glint.
BLEND = (1, 771)
UNTIL_STOPPED = -1.0


@dataclass
class Effect:
    path: str
    picture: str  # relative to the folder of `path`, as the file names it
    purpose: str
    keys: Dict[str, float] = field(default_factory=dict)

    @property
    def duration(self) -> float:
        return self.keys["duration"]

    @property
    def loops(self) -> bool:
        return self.duration < 0



def burst(count, seconds, life):
    """About `count` particles in the first `seconds`, then no more."""
    return {"maxParticles": round(count * life / seconds), "duration": seconds, "particleLifespan": life}


def stream(alive, life):
    """A steady flow with about `alive` particles in the air at once, until stopped."""
    return {"maxParticles": alive, "duration": UNTIL_STOPPED, "particleLifespan": life}


def colour(which, rgba, var=(0.0, 0.0, 0.0, 0.0)):
    """`which` is "start" or "finish"."""
    out = {}
    for name, v, dv in zip(("Red", "Green", "Blue", "Alpha"), rgba, var):
        out[f"{which}Color{name}"] = v
        out[f"{which}ColorVariance{name}"] = dv
    return out


def towards_white(rgb, t):
    return tuple(c + (1.0 - c) * t for c in rgb)


# --- fireworks ---------------------------------------------------------------------------
#
# Five emitters go off together at the window centre (green, red, yellow, blue, blue again),
# so the colours differ in shape as well: green opens widest, red a ring inside it, yellow a
# dense glittering core, blue a loose shell that the second blue emitter fills in.

FIREWORK_LIFE, FIREWORK_LIFE_VAR = 1.2, 0.35
FIREWORK_BURST = 0.08  # five frames: one shell, not a fountain


def firework(rgb, count, speed, speed_var, size):
    slowest, longest = speed - speed_var, FIREWORK_LIFE + FIREWORK_LIFE_VAR
    keys = {
        **burst(count, FIREWORK_BURST, FIREWORK_LIFE),
        "particleLifespanVariance": FIREWORK_LIFE_VAR,
        "angle": 90.0,
        "angleVariance": 180.0,
        "speed": speed,
        "speedVariance": speed_var,
        # The shell slows as it opens, but even its slowest spark never turns back inwards.
        "radialAcceleration": -0.85 * slowest / longest,
        "gravityy": -70.0,
        "sourcePositionVariancex": 4.0,
        "sourcePositionVariancey": 4.0,
        "startParticleSize": size,
        "startParticleSizeVariance": size * 0.3,
        "finishParticleSize": size * 0.5,
        "finishParticleSizeVariance": size * 0.15,
        # White-hot at first, then the colour, each spark fading at its own time.
        **colour("start", (*towards_white(rgb, 0.2), 1.0), (0.05, 0.05, 0.05, 0.0)),
        # Still a quarter there when they go, at staggered times: a twinkling end, not a haze.
        **colour("finish", (*(c * 0.35 for c in rgb), 0.25), (0.05, 0.05, 0.05, 0.0)),
        "blendFuncSource": BLEND[0],
        "blendFuncDestination": BLEND[1],
    }
    return keys


FIREWORK_PICTURE = "fW_glow.png"

EFFECTS = [
    Effect("Sounds/fW_Green.plist", FIREWORK_PICTURE, "firework burst, green: the widest shell",
           firework((0.1, 0.85, 0.25), count=110, speed=330.0, speed_var=30.0, size=34.0)),
    Effect("Sounds/fW_Red.plist", FIREWORK_PICTURE, "firework burst, red: a ring inside the green",
           firework((1.0, 0.15, 0.2), count=90, speed=260.0, speed_var=25.0, size=32.0)),
    Effect("Sounds/fW_Yellow.plist", FIREWORK_PICTURE, "firework burst, yellow: a glittering core",
           firework((1.0, 0.78, 0.0), count=90, speed=150.0, speed_var=90.0, size=24.0)),
    Effect("Sounds/fW_Blue.plist", FIREWORK_PICTURE, "firework burst, blue: a loose shell, set off twice",
           firework((0.15, 0.45, 1.0), count=70, speed=300.0, speed_var=70.0, size=30.0)),
]

# --- the Play button ---------------------------------------------------------------------
#
# Set off when the Play button is touched, at the button's centre with scale 0.5, just before
# a 1 s fade to black: a quick twinkle that swirls out from the button's rim and is over by
# the time the screen is dark.

EFFECTS.append(Effect(
    "particals/cover_play_sparkle.plist", "sparkle_star.png",
    "twinkle of stars around the Play button as it is touched",
    {
        **burst(count=36, seconds=0.3, life=0.45),
        "particleLifespanVariance": 0.15,
        "emitterType": 1,
        "angle": 90.0,
        "angleVariance": 180.0,
        # The button is 132 points across: stars start on its rim and drift out.
        "maxRadius": 58.0,
        "maxRadiusVariance": 8.0,
        "minRadius": 105.0,
        "minRadiusVariance": 15.0,
        "rotatePerSecond": 120.0,
        "rotatePerSecondVariance": 40.0,
        # Halved by the emitter's scale.
        "startParticleSize": 80.0,
        "startParticleSizeVariance": 20.0,
        "finishParticleSize": 20.0,
        "finishParticleSizeVariance": 8.0,
        "rotationStart": 0.0,
        "rotationStartVariance": 30.0,
        "rotationEnd": 90.0,
        "rotationEndVariance": 30.0,
        **colour("start", (1.0, 0.82, 0.3, 1.0), (0.0, 0.08, 0.25, 0.0)),
        **colour("finish", (0.4, 0.35, 0.2, 0.0)),
        "blendFuncSource": BLEND[0],
        "blendFuncDestination": BLEND[1],
    }))

# --- welding -----------------------------------------------------------------------------
#
# Runs on a scratch of the car (a child of the car picture, which is not scaled) from the
# start of a repair until the scratch has shrunk away, 3 s later: hot sparks spray up and out
# of the scratch and fall under gravity, white-hot turning orange as they cool.

EFFECTS.append(Effect(
    "yellowWireTail.plist", "weldSpark.png",
    "welding sparks on a scratch, from the start of its repair until stopped",
    {
        **stream(alive=130, life=0.7),
        "particleLifespanVariance": 0.25,
        "angle": 90.0,
        "angleVariance": 70.0,
        "speed": 200.0,
        "speedVariance": 90.0,
        "gravityy": -620.0,
        # About the size of the scratch's crack.
        "sourcePositionVariancex": 10.0,
        "sourcePositionVariancey": 3.0,
        "startParticleSize": 20.0,
        "startParticleSizeVariance": 6.0,
        "finishParticleSize": 5.0,
        "finishParticleSizeVariance": 2.0,
        "rotationStart": 0.0,
        "rotationStartVariance": 20.0,
        "rotationEnd": 0.0,
        "rotationEndVariance": 20.0,
        # Near white, so the picture's own white-hot middle and orange body show.
        **colour("start", (1.0, 1.0, 0.92, 1.0), (0.0, 0.06, 0.08, 0.0)),
        # Orange as it cools, ending in a dim glint.
        **colour("finish", (0.55, 0.12, 0.0, 0.0), (0.0, 0.05, 0.0, 0.0)),
        "blendFuncSource": BLEND[0],
        "blendFuncDestination": BLEND[1],
    }))
