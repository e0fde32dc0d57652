"""Pictures of single particles, for the particle files of tools/assets/particles.

The engine multiplies each texel by the particle's colour. The files blend with (one,
one minus source alpha), so these pictures hold grey levels meant that way: where the grey
equals the alpha the particle covers what is behind it (its colour shows on the light
workshop walls), and where the grey is above the alpha it adds light (a glow over the dark
parts). They are grey and white only, so the colours come from the files; only the welding
spark is drawn in its own warm colours (below). Each lies in the folder of the particle files
that use it, since a file names its picture relative to its own folder.
"""

import math

import cairo

from gbart import draw
from gbart.registry import picture


def glow(ctx, cx, cy, r, stops):
    """A round glow; `stops` are (radius fraction, grey, alpha) from the middle out."""
    warm_glow(ctx, cx, cy, r, [(t, (grey, grey, grey), a) for t, grey, a in stops])


def ray(ctx, cx, cy, length, width, angle):
    """A thin pointed glint through the middle, solid at its middle and fading to its tips."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    g = cairo.LinearGradient(-length, 0, length, 0)
    for t, a in ((0.0, 0.0), (0.3, 0.6), (0.5, 1.0), (0.7, 0.6), (1.0, 0.0)):
        g.add_color_stop_rgba(t, a, a, a, a)
    ctx.set_source(g)
    ctx.move_to(-length, 0)
    ctx.curve_to(-length * 0.3, -width * 0.2, -width, -width, 0, -width)
    ctx.curve_to(width, -width, length * 0.3, -width * 0.2, length, 0)
    ctx.curve_to(length * 0.3, width * 0.2, width, width, 0, width)
    ctx.curve_to(-width, width, -length * 0.3, width * 0.2, -length, 0)
    ctx.close_path()
    ctx.fill()
    ctx.restore()


@picture("Sounds/fW_glow.png", 64, 64, "firework particle: a round white core in a soft grey glow")
def firework_glow(ctx, w, h):
    glow(ctx, w / 2, h / 2, w / 2,
         [(0.0, 1.0, 1.0), (0.3, 1.0, 1.0), (0.42, 0.55, 0.45), (0.7, 0.12, 0.08), (1.0, 0.0, 0.0)])


@picture("particals/sparkle_star.png", 64, 64, "Play-button sparkle: a white four-pointed twinkle star in a glow")
def sparkle_star(ctx, w, h):
    cx, cy = w / 2, h / 2
    glow(ctx, cx, cy, w * 0.32, [(0.0, 0.7, 0.35), (0.5, 0.25, 0.08), (1.0, 0.0, 0.0)])
    # Long upright points and short diagonal ones: a twinkle, not a plus sign.
    ray(ctx, cx, cy, w * 0.48, w * 0.11, 0.0)
    ray(ctx, cx, cy, w * 0.48, w * 0.11, math.pi / 2)
    ray(ctx, cx, cy, w * 0.24, w * 0.055, math.pi / 4)
    ray(ctx, cx, cy, w * 0.24, w * 0.055, -math.pi / 4)
    glow(ctx, cx, cy, w * 0.12, [(0.0, 1.0, 1.0), (0.6, 1.0, 1.0), (1.0, 0.0, 0.0)])


# The welding spark holds its own colours: a white-hot middle and streak in an orange body,
# which the file's near-white start colour leaves as they are. Solid where it is
# orange, so it reads on the white ambulance as on the dark cabin; its halo adds warm light.
SPARK_HOT = (1.0, 0.98, 0.82)
SPARK_BODY = (1.0, 0.66, 0.12)
SPARK_RIM = (0.96, 0.36, 0.04)


def warm_glow(ctx, cx, cy, r, stops):
    """A round glow; `stops` are (radius fraction, rgb, alpha) from the middle out."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for t, c, a in stops:
        g.add_color_stop_rgba(t, *c, a)
    ctx.set_source(g)
    draw.circle(ctx, cx, cy, r)
    ctx.fill()


def warm_ray(ctx, cx, cy, length, width, colour):
    """An upright pointed streak through the middle, solid in its middle third."""
    ctx.save()
    ctx.translate(cx, cy)
    g = cairo.LinearGradient(0, -length, 0, length)
    for t, a in ((0.0, 0.0), (0.28, 0.85), (0.5, 1.0), (0.72, 0.85), (1.0, 0.0)):
        g.add_color_stop_rgba(t, *colour, a)
    ctx.set_source(g)
    ctx.move_to(0, -length)
    ctx.curve_to(width * 0.25, -length * 0.3, width, -width, width, 0)
    ctx.curve_to(width, width, width * 0.25, length * 0.3, 0, length)
    ctx.curve_to(-width * 0.25, length * 0.3, -width, width, -width, 0)
    ctx.curve_to(-width, -width, -width * 0.25, -length * 0.3, 0, -length)
    ctx.close_path()
    ctx.fill()
    ctx.restore()


@picture("weldSpark.png", 64, 64, "welding spark: a white-hot middle in an orange body with a short "
         "upright streak and a warm glow")
def weld_spark(ctx, w, h):
    cx, cy = w / 2, h / 2
    # Halo: brighter than it is solid, so over dark paint it glows.
    warm_glow(ctx, cx, cy, w * 0.4, [(0.0, SPARK_BODY, 0.45), (0.5, SPARK_RIM, 0.1), (1.0, SPARK_RIM, 0.0)])
    # Upright, since the sparks fly up and fall down far more than they fly sideways.
    warm_ray(ctx, cx, cy, h * 0.48, w * 0.14, SPARK_BODY)
    warm_ray(ctx, cx, cy, h * 0.3, w * 0.06, SPARK_HOT)
    # No darker rim round the middle: a fading spark is a glint, not a ring.
    warm_glow(ctx, cx, cy, w * 0.22, [(0.0, SPARK_HOT, 1.0), (0.45, SPARK_HOT, 1.0), (0.75, SPARK_BODY, 1.0),
                                      (1.0, SPARK_BODY, 0.0)])
