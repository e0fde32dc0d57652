"""Pictures of single particles, for the particle files of tools/assets/particles.

The engine multiplies each texel by the particle's colour, so these are white (a faint warm
or cool tint at most would fight the colours of the files) and carry their shape in alpha.
Each lies in the folder of the particle files that use it, since a file names its picture
relative to its own folder.
"""

import math

import cairo

from gbart import draw
from gbart.registry import picture

WHITE = (1.0, 1.0, 1.0)


def glow(ctx, cx, cy, r, stops):
    """A round white glow: `stops` are (radius fraction, alpha) from the middle out."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for t, a in stops:
        g.add_color_stop_rgba(t, *WHITE, a)
    ctx.set_source(g)
    draw.circle(ctx, cx, cy, r)
    ctx.fill()


def ray(ctx, cx, cy, length, width, angle):
    """A thin pointed glint through the middle, fading towards its tips."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    g = cairo.LinearGradient(-length, 0, length, 0)
    g.add_color_stop_rgba(0.0, *WHITE, 0.0)
    g.add_color_stop_rgba(0.5, *WHITE, 1.0)
    g.add_color_stop_rgba(1.0, *WHITE, 0.0)
    ctx.set_source(g)
    ctx.move_to(-length, 0)
    ctx.curve_to(-length * 0.3, -width * 0.2, -width, -width, 0, -width)
    ctx.curve_to(width, -width, length * 0.3, -width * 0.2, length, 0)
    ctx.curve_to(length * 0.3, width * 0.2, width, width, 0, width)
    ctx.curve_to(-width, width, -length * 0.3, width * 0.2, -length, 0)
    ctx.close_path()
    ctx.fill()
    ctx.restore()


@picture("Sounds/fW_glow.png", 64, 64, "firework particle: a white glowing dot, a hot core in a soft halo")
def firework_glow(ctx, w, h):
    # A wide faint halo lets overlapping particles bloom together under additive blending.
    glow(ctx, w / 2, h / 2, w / 2, [(0.0, 1.0), (0.18, 0.95), (0.35, 0.45), (0.65, 0.12), (1.0, 0.0)])


@picture("particals/sparkle_star.png", 64, 64, "Play-button sparkle: a white four-pointed twinkle star with a glow")
def sparkle_star(ctx, w, h):
    cx, cy = w / 2, h / 2
    glow(ctx, cx, cy, w * 0.3, [(0.0, 0.9), (0.4, 0.35), (1.0, 0.0)])
    # Long upright points and short diagonal ones: a twinkle, not a plus sign.
    ray(ctx, cx, cy, w * 0.48, w * 0.085, 0.0)
    ray(ctx, cx, cy, w * 0.48, w * 0.085, math.pi / 2)
    ray(ctx, cx, cy, w * 0.24, w * 0.05, math.pi / 4)
    ray(ctx, cx, cy, w * 0.24, w * 0.05, -math.pi / 4)
    glow(ctx, cx, cy, w * 0.1, [(0.0, 1.0), (0.6, 1.0), (1.0, 0.0)])


@picture("weldSpark.png", 64, 64, "welding spark: a short white upright streak, bright in the middle, in a faint glow")
def weld_spark(ctx, w, h):
    cx, cy = w / 2, h / 2
    glow(ctx, cx, cy, w * 0.3, [(0.0, 0.55), (0.5, 0.15), (1.0, 0.0)])
    # Upright, since the sparks fly up and fall down far more than they fly sideways.
    ray(ctx, cx, cy, h * 0.47, w * 0.11, math.pi / 2)
    glow(ctx, cx, cy, w * 0.12, [(0.0, 1.0), (0.5, 1.0), (1.0, 0.0)])
