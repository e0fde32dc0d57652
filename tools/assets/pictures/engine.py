"""The engine service station: the engine with its fan, pulleys and pistons, two tanks that
fill up, the cans that pour into them, the gauges and the start and stop buttons.

Where things stand on screen (y up), which the sizes here follow:
- the engine block picture covers the window (it is centred) and also holds the two tanks,
  their funnels and pipes, so that the tank fill pictures land in the tank windows:
  diesel window 70 x 70 from (112, 370), water window 109 x 66 from (812.96, 306);
- the fan turns about (485, 244), the crank pulley about (486.8, 118), the right pulley about
  (632.1, 116); the piston strip (centred at (480, 86)) keeps clear of the crank pulley;
- the cans are drawn in their pouring pose (rotation 0). At rest the scene turns the water
  can 90 degrees clockwise and the diesel can 60 degrees anticlockwise, which stands both
  upright; when pouring the spouts sit over the funnels, where the streams fall. The diesel
  can's rest and pouring places lie on either side of the back button (70, 520), so its body
  is small and drawn off the picture's centre: under the button at rest, right of it when
  pouring (it passes behind the button only while it is carried there, tipped and taken away);
- the needle picture turns about its point (0.15 w, 0.15 h) and points 15 degrees above the
  x axis, so the large needle sweeps from 205 to 65 degrees and the small one from 145 to 15;
- the exhaust outlet opens at about (908, 218), just left of where the smoke starts.
"""

import functools
import math
import random

import cairo

from gbart import draw, palette
from gbart.registry import BACKGROUND, picture, preview
from pictures import workshop

W, H = 960, 640
INK = draw.INK

BLOCK = draw.rgb("#4f9fe0")
COVER = draw.rgb("#ff5a5f")
CHROME = palette.CHROME
WATER = draw.rgb("#48b8ff")
# Diesel: a dark amber gold that reads as fuel, not as orange juice, far from the water's blue.
DIESEL = draw.rgb("#d99c12")
DIESEL_TANK = palette.RED

# Screen places the scene uses (y up).
FAN = (485.07043, 244.00002)
PULLEY_L = (486.76035, 118.000046)
PULLEY_R = (632.1125, 116.00003)
FAN_R, PULLEY_L_R, PULLEY_R_R = 82, 32, 27
PISTON = (480, 86.000015)
EXHAUST = (802.81683, 182.00005)
METER = (153.80264, 256)
DIESEL_LEVEL = (112, 370)
WATER_LEVEL = (812.9577, 306)
DIESEL_FILL = (70, 70)
WATER_FILL = (109, 66)
DIESEL_STREAM = (213.26741, 562)
WATER_STREAM = (917.7462, 544)
DIESEL_POUR = (106.78856, 522)
WATER_POUR = (824.7885, 510)
DIESEL_REST = (100.78851, 400)
WATER_REST = (824.7885, 400)

# Can pictures: the upright can (rest pose) is R_W x R_H; the spout tip in its own y-up
# coordinates about its centre.
WCAN_R = (132, 120)
WCAN_TIP = (-54.0, 46.0)
# The watering can's body and where it sits from the picture's centre (y up): at rest it
# stands on the water tank at x 801..869, y 383..443, clear of the funnel, and its handle
# (on the right) keeps inside the picture.
WCAN_BODY = (68, 60)
WCAN_AT = (10.0, 13.0)
WCAN_HANDLE_R = 14
# The fuel can's body (upright) and where it sits from the picture's centre. The back button
# (70.2, 520.3; its face 47 round) stands between the can's rest and pouring places, so the body
# is small and placed where neither pose puts it behind the button: at rest it stands on its
# shelf at x 63..101, y 420..466, left of the tank's frame (from 104) and under the button;
# tipped to pour it lies right of the button, its spout tip over the funnel. Either way a few
# points of wall show between the two.
DCAN_BODY = (38, 46)
DCAN_AT = (-19.0, 43.0)
DCAN_TIP = (13.0, 75.0)
DCAN_GRIP = 7
DCAN_TURN = math.radians(60)
DCAN_P = (160, 150)

WATER_STREAM_SIZE = (176, 213)
DIESEL_STREAM_SIZE = (84, 120)

NEEDLE = (90, 60)
NEEDLE_ANGLE = 15.0
METER_SIZE = (252, 282)
BIG_DIAL = (89.5773, 146)
SMALL_DIAL = (201.12654, 230)

BUTTON = 84
# Start and stop (at (905.6, 440.3)) sit only 80 below the 100-point next button shown with
# stop: drawn 66 across and 7 below their picture's centre, they keep clear of it and stay
# above the glove's fingertip (393).
BUTTON_R, BUTTON_DROP = 33, 7
POINTER = (240, 180)


# The game's y-up coordinates as cairo's: in the scene, and in the meter picture.
Y = functools.partial(draw.up, H)
Y_m = functools.partial(draw.up, METER_SIZE[1])


def _ow(k=1.0):
    return draw.OUTLINE * k


# --- small helpers ---------------------------------------------------------------------------

def _pipe(ctx, pts, width, colour, curve=True):
    """A rounded pipe along pts (cairo coordinates): outline, body, and a light stripe."""
    def path():
        ctx.new_path()
        ctx.move_to(*pts[0])
        if curve and len(pts) == 4:
            ctx.curve_to(*pts[1], *pts[2], *pts[3])
        else:
            for p in pts[1:]:
                ctx.line_to(*p)
    path()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(width + 2 * draw.OUTLINE)
    ctx.stroke()
    path()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()
    ctx.save()
    ctx.translate(-width * 0.18, -width * 0.22)
    path()
    ctx.set_source_rgba(*draw.lighter(colour, 0.6), 0.8)
    ctx.set_line_width(width * 0.25)
    ctx.stroke()
    ctx.restore()


def _bolt(ctx, x, y, r=4.5):
    draw.circle(ctx, x, y, r)
    draw.radial(ctx, CHROME, outline=1.6)
    ctx.move_to(x - r * 0.5, y)
    ctx.line_to(x + r * 0.5, y)
    ctx.set_source_rgba(*INK, 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()


def _hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def _fuel_pump(ctx, cx, cy, size, colour, window=palette.WHITE, outline=2.0):
    """The filling-station pump that says "fuel" without words: a pump with a window, its hose
    and nozzle at its right, `size` high about (cx, cy) (cairo coordinates)."""
    u = size / 22.0
    ctx.save()
    ctx.translate(cx - 2 * u, cy)
    ctx.scale(u, u)
    ow = outline / u
    # Hose: from the pump's side out, down and back up to the nozzle hung on its hook.
    for lw, c in ((2.6 + 2 * ow, INK), (2.6, colour)):
        ctx.new_path()
        ctx.move_to(4, -2)
        ctx.curve_to(9, -2, 10, 2, 10, 6)
        ctx.curve_to(10, 9, 13, 9, 13, 6)
        ctx.line_to(13, -5)
        ctx.set_source_rgb(*c)
        ctx.set_line_width(lw)
        ctx.stroke()
    draw.rounded_rect(ctx, 10.5, -9, 5, 6, 1.5)
    draw.flat(ctx, colour, outline=ow)
    draw.rounded_rect(ctx, -11, 8, 17, 3, 1.5)
    draw.flat(ctx, colour, outline=ow)
    draw.rounded_rect(ctx, -9, -11, 13, 20, 2.5)
    draw.flat(ctx, colour, outline=ow)
    draw.rounded_rect(ctx, -6.5, -8, 8, 6, 1.5)
    draw.flat(ctx, window, outline=ow * 0.8)
    ctx.restore()


def _wheel(ctx, cx, cy, r, colour, spokes=5, marker=palette.YELLOW):
    """A pulley wheel with spokes and a bright marker so that its turning shows."""
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, draw.darker(colour, 0.15))
    draw.circle(ctx, cx, cy, r * 0.78)
    draw.radial(ctx, colour, outline=_ow(0.7))
    # Holes between the spokes.
    for i in range(spokes):
        a = -math.pi / 2 + (i + 0.5) * 2 * math.pi / spokes
        hx, hy = cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a)
        draw.circle(ctx, hx, hy, r * 0.17)
        draw.flat(ctx, draw.darker(colour, 0.45), outline=_ow(0.5))
    draw.circle(ctx, cx, cy, r * 0.26)
    draw.radial(ctx, CHROME, outline=_ow(0.7))
    draw.circle(ctx, cx, cy - r * 0.89, r * 0.09 + 1)
    draw.flat(ctx, marker, outline=1.2)


# --- background ------------------------------------------------------------------------------

@picture("engine scene/bg.png", W, H, "engine station: warm workshop wall with bunting, a gear "
         "sign and tiled floor", kind=BACKGROUND)
def background(ctx, w, h):
    draw.vertical_gradient(ctx, 0, 0, w, h, draw.lighter(palette.WALL, 0.35), palette.WALL)
    # Soft wall tiles.
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*draw.darker(palette.WALL, 0.08), 0.6)
    for y in range(120, 560, 64):
        ctx.move_to(0, Y(y))
        ctx.line_to(w, Y(y))
        ctx.stroke()
    for row, y in enumerate(range(120, 560, 64)):
        off = 0 if row % 2 else 48
        for x in range(off, w, 96):
            ctx.move_to(x, Y(y))
            ctx.line_to(x, Y(y + 64))
            ctx.stroke()
    # Wainscot.
    ctx.rectangle(0, Y(150), w, 60)
    ctx.set_source_rgb(*draw.rgb("#8fd6c8"))
    ctx.fill()
    ctx.rectangle(0, Y(150), w, 8)
    ctx.set_source_rgb(*draw.rgb("#5fbcab"))
    ctx.fill()
    # Two round windows with sky and a cloud.
    for wx in (285, 690):
        wy = Y(530)
        draw.circle(ctx, wx, wy, 48)
        draw.radial(ctx, palette.STEEL)
        draw.circle(ctx, wx, wy, 38)
        ctx.save()
        ctx.clip_preserve()
        draw.vertical_gradient(ctx, wx - 40, wy - 40, 80, 80, palette.SKY_TOP, palette.SKY_BOTTOM)
        for dx, dy, r in ((-8, 8, 12), (6, 4, 15), (20, 10, 10)):
            draw.circle(ctx, wx + dx, wy + dy, r)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill()
        ctx.restore()
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2.5)
        ctx.stroke()
        for i in range(8):
            a = i * math.pi / 4
            _bolt(ctx, wx + 43 * math.cos(a), wy + 43 * math.sin(a), 2.6)
    # A big friendly gear sign high on the wall.
    cx, cy = 480, Y(565)
    teeth = []
    for i in range(24):
        a = i * math.pi / 12
        r = 58 if (i // 1) % 2 == 0 else 46
        teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.smooth_polygon(ctx, teeth, 5)
    draw.shaded(ctx, palette.ORANGE)
    draw.circle(ctx, cx, cy, 32)
    draw.radial(ctx, palette.YELLOW)
    draw.heart(ctx, cx, cy + 2, 30)
    draw.shaded(ctx, palette.RED, outline=2)
    # Bunting.
    colours = [palette.RED, palette.YELLOW, palette.BLUE, palette.GREEN, palette.PINK, palette.PURPLE,
               palette.ORANGE, palette.TEAL]
    for side, (x0, x1) in enumerate(((250, 410), (550, 710))):
        ctx.new_path()
        ctx.move_to(x0, Y(628))
        ctx.curve_to(x0 + 50, Y(600), x1 - 50, Y(600), x1, Y(628))
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2)
        ctx.stroke()
        n = 5
        for i in range(n):
            t0, t1 = (i + 0.15) / n, (i + 0.85) / n

            def at(t):
                x = x0 + (x1 - x0) * t
                return x, Y(628) + 4 * 24 * t * (1 - t) * 0.9
            a, b = at(t0), at(t1)
            tip = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 26)
            draw.smooth_polygon(ctx, [a, b, tip], 2)
            draw.shaded(ctx, colours[(i + side * 3) % len(colours)], outline=2, gloss=False)
    # Floor: tiles in two soft blues.
    top = Y(92)
    draw.vertical_gradient(ctx, 0, top, w, h - top, draw.rgb("#b9c6dc"), draw.rgb("#8d9cb8"))
    ctx.rectangle(0, top, w, 6)
    ctx.set_source_rgb(*draw.rgb("#6f7d99"))
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(2)
    for k in range(-12, 13):
        ctx.move_to(480 + k * 56, top + 6)
        ctx.line_to(480 + k * 110, h)
        ctx.stroke()
    for y in (Y(60), Y(28)):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        ctx.stroke()
    # The engine's platform and shadow.
    draw.soft_shadow(ctx, 485, Y(44), 240, 26, alpha=0.35)
    draw.rounded_rect(ctx, 330, Y(52), 310, 30, 10)
    draw.shaded(ctx, draw.rgb("#ffc93d"), gloss=False)
    ctx.save()
    draw.rounded_rect(ctx, 330, Y(52), 310, 30, 10)
    ctx.clip()
    ctx.set_source_rgb(*INK)
    for x in range(320, 660, 36):
        ctx.move_to(x, Y(52))
        ctx.line_to(x + 18, Y(52))
        ctx.line_to(x + 0, Y(22))
        ctx.line_to(x - 18, Y(22))
        ctx.close_path()
    ctx.set_source_rgba(*INK, 0.8)
    ctx.fill()
    ctx.restore()
    draw.rounded_rect(ctx, 330, Y(52), 310, 30, 10)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(draw.OUTLINE)
    ctx.stroke()
    # Shadows under the tank legs.
    draw.soft_shadow(ctx, 868, Y(74), 80, 10, alpha=0.25)


# --- engine block, tanks and pipes -----------------------------------------------------------

def _tank(ctx, x, y, w, h, colour, frame=10):
    """A tank frame (cairo coordinates, window at x, y, w, h) with an empty glass window."""
    draw.rounded_rect(ctx, x - frame, y - frame, w + 2 * frame, h + 2 * frame, 14)
    draw.shaded(ctx, colour)
    draw.rounded_rect(ctx, x - 1, y - 1, w + 2, h + 2, 7)
    draw.gradient_fill(ctx, cairo.LinearGradient(x, y, x + w, y + h),
                       draw.rgb("#dff2ff"), draw.rgb("#a7c4dc"), 2.5)
    # Level marks on the glass.
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(2)
    for i in (1, 2, 3):
        yy = y + h * i / 4
        ctx.move_to(x + w - 12, yy)
        ctx.line_to(x + w - 3, yy)
        ctx.stroke()
    for bx, by in ((x - frame / 2, y - frame / 2), (x + w + frame / 2, y - frame / 2),
                   (x - frame / 2, y + h + frame / 2), (x + w + frame / 2, y + h + frame / 2)):
        _bolt(ctx, bx, by, 3.2)


def _funnel(ctx, cx, top, w, colour):
    """A funnel whose mouth is centred at (cx, top) in cairo coordinates."""
    pts = [(cx - w / 2, top), (cx + w / 2, top), (cx + 7, top + 22), (cx + 7, top + 30),
           (cx - 7, top + 30), (cx - 7, top + 22)]
    draw.smooth_polygon(ctx, pts, 3)
    draw.shaded(ctx, colour, gloss=False)
    draw.ellipse(ctx, cx, top, w / 2, 5)
    draw.flat(ctx, draw.darker(colour, 0.45), outline=2.5)


@picture("engine scene/engine/engine.png", W, H, "the engine: blue block with a red cover, "
         "fan shroud, belt, the two tanks with funnels and pipes (covers the window, centred)")
def engine_block(ctx, w, h):
    # Pipes first, so the block and tanks sit on top of their ends.
    _pipe(ctx, [(186, Y(405)), (260, Y(405)), (300, Y(360)), (352, Y(350))], 12, DIESEL)
    _pipe(ctx, [(805, Y(330)), (740, Y(330)), (700, Y(300)), (622, Y(296))], 16, draw.rgb("#3a3546"))
    # Water tank legs and the diesel tank's wall brackets.
    for x in (822, 912):
        draw.rounded_rect(ctx, x - 6, Y(300), 12, 220, 5)
        draw.shaded(ctx, palette.STEEL, gloss=False)
        draw.rounded_rect(ctx, x - 14, Y(88), 28, 10, 4)
        draw.shaded(ctx, palette.STEEL, gloss=False)
    for x in (120, 176):
        draw.smooth_polygon(ctx, [(x - 7, Y(362)), (x + 7, Y(362)), (x + 7, Y(335)), (x - 7, Y(348))], 3)
        draw.shaded(ctx, palette.STEEL, gloss=False)

    # A little shelf left of the diesel tank, where the fuel can stands until it pours.
    draw.smooth_polygon(ctx, [(64, Y(415)), (76, Y(415)), (76, Y(399)), (64, Y(407))], 2)
    draw.shaded(ctx, palette.STEEL, gloss=False)
    draw.rounded_rect(ctx, 54, Y(420), 52, 8, 4)
    draw.shaded(ctx, palette.STEEL, gloss=False)

    # Tanks and funnels.
    dx, dy = DIESEL_LEVEL
    _tank(ctx, dx, Y(dy + DIESEL_FILL[1]), *DIESEL_FILL, DIESEL_TANK, frame=8)
    # The fuel pump sign on the tank's right side, above its pipe: this tank takes the fuel.
    draw.rounded_rect(ctx, 186, Y(452), 40, 40, 8)
    draw.shaded(ctx, palette.CREAM, gloss=False, shade=0.12)
    _fuel_pump(ctx, 207, Y(432), 28, DIESEL_TANK)
    _pipe(ctx, [(176, Y(446)), (176, Y(452))], 12, palette.STEEL, curve=False)
    _funnel(ctx, 176, Y(480), 36, palette.YELLOW)
    wx, wy = WATER_LEVEL
    _tank(ctx, wx, Y(wy + WATER_FILL[1]), *WATER_FILL, draw.rgb("#2ec4b6"), frame=8)
    _pipe(ctx, [(776, Y(372)), (776, Y(352)), (804, Y(352))], 12, palette.STEEL, curve=False)
    _funnel(ctx, 776, Y(402), 46, palette.YELLOW)

    # Engine block.
    bx0, bx1, by0, by1 = 345, 627, 62, 398
    draw.rounded_rect(ctx, bx0, Y(by1), bx1 - bx0, by1 - by0, 30)
    draw.shaded(ctx, BLOCK)
    # Cooling fins on the sides.
    for side in (bx0 + 6, bx1 - 30):
        for i in range(6):
            yy = Y(360 - i * 26)
            draw.rounded_rect(ctx, side, yy, 24, 10, 5)
            draw.flat(ctx, draw.darker(BLOCK, 0.18), outline=2)
    # Belt around the fan hub and the two pulleys.
    pts = []
    for (cx, cy), r in ((FAN, 24), (PULLEY_L, PULLEY_L_R - 2), (PULLEY_R, PULLEY_R_R - 2)):
        for i in range(48):
            a = i * 2 * math.pi / 48
            pts.append((round(cx + r * math.cos(a), 3), round(Y(cy) + r * math.sin(a), 3)))
    hull = _hull(pts)
    draw.polygon(ctx, hull)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(13)
    ctx.stroke()
    draw.polygon(ctx, hull)
    ctx.set_source_rgb(*palette.RUBBER)
    ctx.set_line_width(8)
    ctx.stroke()
    # Fan shroud.
    fx, fy = FAN[0], Y(FAN[1])
    draw.circle(ctx, fx, fy, FAN_R + 10)
    draw.radial(ctx, draw.darker(BLOCK, 0.25))
    draw.circle(ctx, fx, fy, FAN_R + 3)
    draw.gradient_fill(ctx, cairo.RadialGradient(fx - 20, fy - 25, 5, fx, fy, FAN_R + 3),
                       draw.rgb("#6a6f8a"), draw.rgb("#2e2a3d"), 2.5)
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        _bolt(ctx, fx + (FAN_R + 6) * math.cos(a), fy + (FAN_R + 6) * math.sin(a), 3.2)
    # Cylinder head and red cover.
    draw.rounded_rect(ctx, 352, Y(420), 268, 34, 12)
    draw.shaded(ctx, draw.darker(BLOCK, 0.12))
    draw.rounded_rect(ctx, 366, Y(452), 240, 44, 20)
    draw.shaded(ctx, COVER)
    for i in range(5):
        x = 402 + i * 42
        draw.rounded_rect(ctx, x - 5, Y(446), 10, 28, 5)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
    for x in (378, 594):
        _bolt(ctx, x, Y(430), 4.5)
    # Air filter on top.
    draw.rounded_rect(ctx, 415, Y(478), 140, 26, 12)
    draw.shaded(ctx, CHROME)
    draw.ellipse(ctx, 485, Y(478), 70, 9)
    draw.flat(ctx, draw.lighter(CHROME, 0.4), outline=2.5)
    draw.circle(ctx, 485, Y(480), 9)
    draw.radial(ctx, palette.YELLOW, outline=2.5)
    # Spark plug leads: friendly coloured loops on the block's shoulders.
    for i, c in enumerate((palette.YELLOW, palette.GREEN, palette.PINK, palette.PURPLE)):
        x = 392 + i * 62 + (20 if i >= 2 else 0)
        ctx.new_path()
        ctx.move_to(x, Y(404))
        ctx.curve_to(x - 10, Y(380), x + 14, Y(370), x + 4, Y(350))
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(8)
        ctx.stroke()
        ctx.move_to(x, Y(404))
        ctx.curve_to(x - 10, Y(380), x + 14, Y(370), x + 4, Y(350))
        ctx.set_source_rgb(*c)
        ctx.set_line_width(4)
        ctx.stroke()
    # Bolts around the block's lower edge.
    for x in (372, 600):
        _bolt(ctx, x, Y(80), 4.5)
    # The exhaust's stub out of the block's side: the exhaust picture starts at x 640, so
    # without it the pipe would float clear of the engine.
    _pipe(ctx, [(618, Y(170)), (652, Y(170))], 16, palette.STEEL, curve=False)


# --- moving engine parts ---------------------------------------------------------------------

@picture("engine scene/fan.png", 2 * FAN_R + 6, 2 * FAN_R + 6, "engine fan: five rounded yellow "
         "blades about a red hub; spins about its centre")
def fan(ctx, w, h):
    cx, cy = w / 2, h / 2
    r = FAN_R
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.new_sub_path()
        ctx.move_to(12, -8)
        ctx.curve_to(r * 0.45, -r * 0.42, r * 0.98, -r * 0.30, r * 0.98, 0)
        ctx.curve_to(r * 0.98, r * 0.22, r * 0.55, r * 0.18, 12, 8)
        ctx.close_path()
        ctx.restore()
        draw.shaded(ctx, palette.YELLOW, shade=0.3)
    draw.circle(ctx, cx, cy, 22)
    draw.radial(ctx, palette.RED)
    draw.circle(ctx, cx, cy, 9)
    draw.radial(ctx, CHROME, outline=2)


@picture("engine scene/engine/1.png", 2 * PULLEY_L_R + 6, 2 * PULLEY_L_R + 6,
         "engine crank pulley: chrome wheel with spoke holes; spins")
def pulley_left(ctx, w, h):
    _wheel(ctx, w / 2, h / 2, PULLEY_L_R, palette.METAL)


@picture("engine scene/engine/2.png", 2 * PULLEY_R_R + 6, 2 * PULLEY_R_R + 6,
         "engine side pulley: orange wheel with spoke holes; spins")
def pulley_right(ctx, w, h):
    _wheel(ctx, w / 2, h / 2, PULLEY_R_R, palette.ORANGE, spokes=4, marker=palette.WHITE)


PISTON_SIZE = (240, 72)


def _pistons(ctx, w, h, left_up):
    # Two cylinders left and right, clear of the crank pulley above the middle; each shows its
    # piston through a glass window.
    housing = draw.rgb("#7d8fb8")
    for i, x0 in enumerate((16, 164)):
        up = left_up if i == 0 else not left_up
        cw = 60
        draw.rounded_rect(ctx, x0, 2, cw, 56, 12)
        draw.shaded(ctx, housing, gloss=False)
        wx0, wx1 = x0 + 9, x0 + cw - 9
        draw.rounded_rect(ctx, wx0, 6, wx1 - wx0, 48, 8)
        g = cairo.LinearGradient(0, 6, 0, 54)
        g.add_color_stop_rgb(0, *draw.rgb("#3c3f63"))
        g.add_color_stop_rgb(1, *draw.rgb("#252640"))
        ctx.set_source(g)
        ctx.fill()
        ctx.save()
        draw.rounded_rect(ctx, wx0, 6, wx1 - wx0, 48, 8)
        ctx.clip()
        top = 9 if up else 27
        # Rod down to the crank bar.
        draw.rounded_rect(ctx, x0 + cw / 2 - 5, top + 12, 10, 60 - top, 4)
        draw.shaded(ctx, palette.STEEL, outline=2, gloss=False)
        draw.rounded_rect(ctx, wx0 + 2, top, wx1 - wx0 - 4, 18, 5)
        draw.shaded(ctx, CHROME, outline=2.5)
        for k in (4, 10):
            ctx.rectangle(wx0 + 3, top + k, wx1 - wx0 - 6, 2.5)
            ctx.set_source_rgb(*palette.RED)
            ctx.fill()
        # Glass sheen.
        ctx.move_to(wx0 + 6, 52)
        ctx.line_to(wx0 + 16, 6)
        ctx.line_to(wx0 + 24, 6)
        ctx.line_to(wx0 + 14, 52)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.22)
        ctx.fill()
        ctx.restore()
        draw.rounded_rect(ctx, wx0, 6, wx1 - wx0, 48, 8)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(2.5)
        ctx.stroke()
    # Crank bar along the bottom.
    draw.rounded_rect(ctx, 4, 54, w - 8, 16, 8)
    draw.shaded(ctx, draw.darker(BLOCK, 0.3))
    for x in (20, 120, 220):
        _bolt(ctx, x, 62, 3.5)


@picture("engine scene/pistons/1.png", *PISTON_SIZE, "pistons, frame 1: two glass cylinders on a "
         "crank bar, left piston up", swap="engine pistons")
def pistons_1(ctx, w, h):
    _pistons(ctx, w, h, True)


@picture("engine scene/pistons/2.png", *PISTON_SIZE, "pistons, frame 2: right piston up",
         swap="engine pistons")
def pistons_2(ctx, w, h):
    _pistons(ctx, w, h, False)


EXHAUST_SIZE = (326, 96)


@picture("engine scene/exhaust.png", *EXHAUST_SIZE, "exhaust pipe from the engine's right side, "
         "a round silencer, the outlet turned up to the right at about (908, 218)")
def exhaust(ctx, w, h):
    ox, oy = EXHAUST[0] - w / 2, Y(EXHAUST[1] + h / 2)

    def p(x, y):
        return (x - ox, Y(y) - oy)
    _pipe(ctx, [p(646, 170), p(700, 170), p(760, 168), p(820, 168)], 16, palette.STEEL)
    _pipe(ctx, [p(820, 168), p(876, 168), p(888, 186), p(898, 204)], 16, palette.STEEL)
    # Silencer.
    x, y = p(720, 190)
    draw.rounded_rect(ctx, x, y, 90, 44, 22)
    draw.shaded(ctx, CHROME)
    for k in (22, 45, 68):
        ctx.move_to(x + k, y + 3)
        ctx.line_to(x + k, y + 41)
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(2)
    ctx.stroke()
    # Outlet tip, angled up to the right.
    tx, ty = p(899, 205)
    ctx.save()
    ctx.translate(tx, ty)
    ctx.rotate(-math.radians(55))
    draw.rounded_rect(ctx, -6, -14, 22, 28, 6)
    draw.shaded(ctx, draw.darker(palette.STEEL, 0.1))
    draw.ellipse(ctx, 16, 0, 4, 12)
    draw.flat(ctx, palette.RUBBER, outline=2.5)
    ctx.restore()
    # Mounting flange at the engine.
    fx, fy = p(648, 170)
    draw.rounded_rect(ctx, fx - 6, fy - 18, 12, 36, 5)
    draw.shaded(ctx, palette.STEEL, gloss=False)


# --- gauges ----------------------------------------------------------------------------------

def _dial(ctx, cx, cy, r, a0, a1, bands, ticks):
    """A round dial face (cairo coordinates); angles in degrees, math sense (y up)."""
    draw.circle(ctx, cx, cy, r)
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(1, *palette.CREAM)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Coloured bands, each (from, to, colour) in degrees, clockwise on screen.
    for s, e, c in bands:
        ctx.new_path()
        ctx.arc(cx, cy, r * 0.8, -math.radians(s), -math.radians(e))
        ctx.set_source_rgb(*c)
        ctx.set_line_width(r * 0.16)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(ticks + 1):
        a = math.radians(a0 + (a1 - a0) * i / ticks)
        r0 = r * (0.58 if i % 2 == 0 else 0.64)
        ctx.move_to(cx + r0 * math.cos(a), cy - r0 * math.sin(a))
        ctx.line_to(cx + r * 0.7 * math.cos(a), cy - r * 0.7 * math.sin(a))
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    draw.circle(ctx, cx, cy, r * 0.1)
    draw.radial(ctx, palette.STEEL, outline=2)


@picture("engine scene/meter/meter.png", *METER_SIZE, "gauge panel: a big dial about "
         "(89.6, 146) and a small fuel dial about (201.1, 230) on a rounded plate")
def meter(ctx, w, h):
    bx, by = BIG_DIAL[0], Y_m(BIG_DIAL[1])
    sx, sy = SMALL_DIAL[0], Y_m(SMALL_DIAL[1])
    # Plate: two round plates joined by a bar.
    ctx.new_path()
    ctx.move_to(bx, by)
    ctx.line_to(sx, sy)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(46)
    ctx.stroke()
    ctx.move_to(bx, by)
    ctx.line_to(sx, sy)
    ctx.set_source_rgb(*draw.rgb("#6a5acd"))
    ctx.set_line_width(40)
    ctx.stroke()
    draw.circle(ctx, bx, by, 86)
    draw.shaded(ctx, draw.rgb("#7b68ee"))
    draw.circle(ctx, sx, sy, 48)
    draw.shaded(ctx, draw.rgb("#7b68ee"))
    for a in range(0, 360, 60):
        r = math.radians(a + 30)
        _bolt(ctx, bx + 78 * math.cos(r), by + 78 * math.sin(r), 3.5)
    # The large needle ends at 65 degrees and the small one at 15: both in the green.
    _dial(ctx, bx, by, 72, 215, -40,
          [(215, 180, palette.RED), (180, 145, palette.ORANGE), (145, 110, palette.YELLOW),
           (110, 80, palette.LIME), (80, -40, palette.GREEN)], 10)
    _dial(ctx, sx, sy, 40, 155, 10, [(155, 105, draw.rgb("#d0d6e0")), (105, 50, palette.LIME),
                                     (50, 10, palette.GREEN)], 4)
    # A fuel pump on the small dial (the fuel gauge) and a little lightning on the big one, in
    # place of words.
    _fuel_pump(ctx, sx, sy + 18, 17, DIESEL_TANK, outline=1.5)
    lx, ly = bx, by + 34
    draw.smooth_polygon(ctx, [(lx + 2, ly - 12), (lx - 7, ly + 1), (lx - 1, ly + 1), (lx - 4, ly + 12),
                              (lx + 7, ly - 3), (lx + 1, ly - 3), (lx + 5, ly - 12)], 1.5)
    draw.flat(ctx, palette.YELLOW, outline=1.8)


@picture("engine scene/meter/1.png", *NEEDLE, "gauge needle: red, turning about (0.15 w, 0.15 h), "
         "pointing 15 degrees above the x axis")
def needle(ctx, w, h):
    px, py = 0.15 * w, h - 0.15 * h
    length = w - px - 4
    a = -math.radians(NEEDLE_ANGLE)
    ctx.save()
    ctx.translate(px, py)
    ctx.rotate(a)
    ctx.new_path()
    ctx.move_to(-6, -5)
    ctx.line_to(length, -1)
    ctx.curve_to(length + 2, -1, length + 2, 1, length, 1)
    ctx.line_to(-6, 5)
    ctx.close_path()
    draw.shaded(ctx, palette.RED, outline=2, gloss=False)
    ctx.restore()
    draw.circle(ctx, px, py, 8)
    draw.radial(ctx, palette.RED, outline=2)
    draw.circle(ctx, px - 1.5, py - 1.5, 2.5)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()


# --- levels ----------------------------------------------------------------------------------

def _level(ctx, w, h, colour, seed, bubbles=5):
    draw.rounded_rect(ctx, 0, 0, w, h, 7)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *draw.lighter(colour, 0.3))
    g.add_color_stop_rgb(1, *draw.darker(colour, 0.15))
    ctx.set_source(g)
    ctx.fill()
    # The surface line and a few bubbles.
    ctx.save()
    draw.rounded_rect(ctx, 0, 0, w, h, 7)
    ctx.clip()
    ctx.rectangle(0, 0, w, 7)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    rnd = random.Random(seed)
    for _ in range(bubbles):
        x, y, r = rnd.uniform(8, w - 8), rnd.uniform(14, h - 6), rnd.uniform(2, 4.5)
        draw.circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.rectangle(5, 10, 7, h - 18)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()
    ctx.restore()


@picture("engine scene/diesel/levels/5.png", *DIESEL_FILL, "diesel in the tank window, full "
         "(the scene grows it from the bottom)")
def diesel_level(ctx, w, h):
    # Still and thick: no bubbles, which would make it a fizzy drink.
    _level(ctx, w, h, DIESEL, "engine scene/diesel/levels/5.png", bubbles=0)


@picture("engine scene/water/levels/5.png", *WATER_FILL, "water in the tank window, full "
         "(the scene grows it from the bottom)")
def water_level(ctx, w, h):
    _level(ctx, w, h, WATER, "engine scene/water/levels/5.png")


# --- cans and streams ------------------------------------------------------------------------

def _watering_can(ctx):
    """The green watering can, upright, about the picture's centre (cairo axes). It stands on
    the tank's top (380) right of the funnel (to 799), its handle at its back."""
    tx, ty = WCAN_TIP[0], -WCAN_TIP[1]
    bw, bh = WCAN_BODY
    x0, y0 = WCAN_AT[0] - bw / 2, -WCAN_AT[1] - bh / 2
    # Spout from the lower left of the body up to the tip.
    for width, colour in ((16, INK), (10, palette.GREEN)):
        ctx.new_path()
        ctx.move_to(x0 + 6, y0 + bh - 12)
        ctx.line_to(tx + 6, ty + 4)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # Rose at the tip.
    ctx.save()
    ctx.translate(tx + 3, ty + 3)
    ctx.rotate(math.radians(-45))
    draw.rounded_rect(ctx, -6, -8, 10, 16, 4)
    draw.shaded(ctx, palette.YELLOW, outline=2.5, gloss=False)
    ctx.restore()
    # Handle: a loop on the back, from the top down the side.
    hx, hy = x0 + bw - 2, y0 + bh * 0.38
    for width, colour in ((14, INK), (8, draw.darker(palette.GREEN, 0.1))):
        ctx.new_path()
        ctx.arc(hx, hy, WCAN_HANDLE_R, math.radians(-110), math.radians(100))
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # Body.
    draw.rounded_rect(ctx, x0, y0, bw, bh, 18)
    draw.shaded(ctx, palette.GREEN)
    draw.ellipse(ctx, x0 + bw / 2, y0, bw / 2, 6)
    draw.flat(ctx, draw.lighter(palette.GREEN, 0.3), outline=2.5)
    # A water drop badge.
    dx, dy = x0 + bw / 2, y0 + bh / 2 + 2
    ctx.new_path()
    ctx.move_to(dx, dy - 15)
    ctx.curve_to(dx + 13, dy, dx + 11, dy + 15, dx, dy + 15)
    ctx.curve_to(dx - 11, dy + 15, dx - 13, dy, dx, dy - 15)
    ctx.close_path()
    draw.shaded(ctx, WATER, outline=2.5)


def _fuel_can(ctx):
    """The red fuel can, upright, about the picture's centre (cairo axes): a jerry can with its
    grip at its back (left) and a short spout at its top right. Where the body sits keeps it
    clear of the back button both standing at rest and tipped to pour (see DCAN_AT)."""
    bx, by = DCAN_AT[0], -DCAN_AT[1]
    bw, bh = DCAN_BODY
    x0, y0 = bx - bw / 2, by - bh / 2
    tx, ty = DCAN_TIP[0], -DCAN_TIP[1]
    root = (x0 + bw * 0.72, y0 + 3)
    # Spout from the top right of the body up to the tip.
    for width, colour in ((14, INK), (8, palette.YELLOW)):
        ctx.new_path()
        ctx.move_to(*root)
        ctx.line_to(tx, ty)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.save()
    ctx.translate(tx, ty)
    ctx.rotate(math.atan2(ty - root[1], tx - root[0]))
    draw.rounded_rect(ctx, -4, -7, 8, 14, 3)
    draw.shaded(ctx, palette.ORANGE, outline=2.5, gloss=False)
    ctx.restore()
    # The grip at the back: on top it would stand up behind the back button at rest.
    gx, gy0, gy1 = x0 - DCAN_GRIP, y0 + bh * 0.2, y0 + bh * 0.72
    for width, colour in ((13, INK), (7, draw.darker(palette.RED, 0.1))):
        ctx.new_path()
        ctx.move_to(x0 + 2, gy0)
        ctx.line_to(gx, gy0 + 3)
        ctx.line_to(gx, gy1 - 3)
        ctx.line_to(x0 + 2, gy1)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(width)
        ctx.stroke()
    # Body: a jerry can with its top corners cut.
    c = bw * 0.2
    body = [(x0, y0 + c), (x0 + c, y0), (x0 + bw - c, y0), (x0 + bw, y0 + c),
            (x0 + bw, y0 + bh), (x0, y0 + bh)]
    draw.smooth_polygon(ctx, body, 7)
    draw.shaded(ctx, palette.RED)
    # Embossed cross: a dark X, and a light one over it a point up and to the left.
    m = 7
    for (ax, ay, cx, cy), lw, colour, alpha in (
            ((x0 + m, y0 + m + 3, x0 + bw - m, y0 + bh - m), 5, draw.darker(palette.RED, 0.2), 0.9),
            ((x0 + m + 1, y0 + m + 2, x0 + bw - m + 1, y0 + bh - m - 1), 2,
             draw.lighter(palette.RED, 0.35), 0.8)):
        ctx.move_to(ax, ay)
        ctx.line_to(cx, cy)
        ctx.move_to(cx, ay)
        ctx.line_to(ax, cy)
        draw.stroke(ctx, lw, colour, alpha)
    # A fuel drop badge.
    dx, dy = bx, by + 3
    ctx.new_path()
    ctx.move_to(dx, dy - 12)
    ctx.curve_to(dx + 9.5, dy - 2, dx + 8.5, dy + 9, dx, dy + 9)
    ctx.curve_to(dx - 8.5, dy + 9, dx - 9.5, dy - 2, dx, dy - 12)
    ctx.close_path()
    draw.shaded(ctx, DIESEL, outline=2.5)


@picture("engine scene/water/2.png", WCAN_R[1], WCAN_R[0], "green watering can in its pouring "
         "pose, tipped 90 degrees to the left (upright when the scene turns it to 90)")
def water_can(ctx, w, h):
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-math.pi / 2)
    _watering_can(ctx)


@picture("engine scene/diesel/2.png", *DCAN_P, "red fuel can in its pouring pose, tipped 60 "
         "degrees to the right (upright when the scene turns it to -60)")
def diesel_can(ctx, w, h):
    ctx.translate(w / 2, h / 2)
    ctx.rotate(DCAN_TURN)
    _fuel_can(ctx)


def _tip_on_screen(centre, tip, turn_cw):
    """Where a can's spout tip lands on screen (y up) in its pouring pose."""
    x, y = tip
    c, s = math.cos(turn_cw), math.sin(turn_cw)
    return centre[0] + x * c + y * s, centre[1] - x * s + y * c


def _stream(ctx, w, h, anchor, tip, bottom_y, colour):
    """A falling stream from the spout tip (screen, y up) down to bottom_y, in a picture whose
    (0.9, 0.7) point sits on `anchor`."""
    ox = anchor[0] - 0.9 * w
    oy = anchor[1] - 0.7 * h

    def p(x, y):
        return x - ox, h - (y - oy)
    x0, y0 = p(tip[0], tip[1] + 6)
    x1, y1 = p(tip[0], bottom_y)
    ctx.new_path()
    ctx.move_to(x0 - 6, y0)
    ctx.curve_to(x0 - 6, (y0 + y1) / 2, x1 - 8, y1 - 10, x1 - 8, y1)
    ctx.line_to(x1 + 8, y1)
    ctx.curve_to(x1 + 8, y1 - 10, x0 + 6, (y0 + y1) / 2, x0 + 6, y0)
    ctx.close_path()
    path = ctx.copy_path()
    g = cairo.LinearGradient(x0 - 8, 0, x0 + 8, 0)
    g.add_color_stop_rgba(0, *colour, 0.95)
    g.add_color_stop_rgba(0.4, *draw.lighter(colour, 0.5), 0.95)
    g.add_color_stop_rgba(1, *colour, 0.95)
    ctx.set_source(g)
    ctx.fill()
    ctx.append_path(path)
    ctx.set_source_rgba(*draw.darker(colour, 0.35), 1)
    ctx.set_line_width(2)
    ctx.stroke()
    # Splash drops at the bottom.
    for dx, dy, r in ((-13, -6, 3.5), (14, -9, 3), (-6, -14, 2.2), (9, -16, 2)):
        draw.circle(ctx, x1 + dx, y1 + dy, r)
        draw.flat(ctx, draw.lighter(colour, 0.3), outline=1.5, ink=draw.darker(colour, 0.35))


WATER_TIP = _tip_on_screen(WATER_POUR, WCAN_TIP, -math.pi / 2)
DIESEL_TIP = _tip_on_screen(DIESEL_POUR, DCAN_TIP, DCAN_TURN)


@picture("engine scene/water/1.png", *WATER_STREAM_SIZE, "water falling from the can's spout "
         "into the water funnel (most of the picture is clear)")
def water_stream(ctx, w, h):
    _stream(ctx, w, h, WATER_STREAM, WATER_TIP, 398, WATER)


@picture("engine scene/diesel/1.png", *DIESEL_STREAM_SIZE, "diesel falling from the can's spout "
         "into the diesel tank's filler")
def diesel_stream(ctx, w, h):
    _stream(ctx, w, h, DIESEL_STREAM, DIESEL_TIP, 478, DIESEL)


# --- buttons ---------------------------------------------------------------------------------

def _round_button(ctx, w, h, colour):
    cx, cy, r = w / 2, h / 2 + BUTTON_DROP, BUTTON_R
    draw.circle(ctx, cx, cy + 2, r)
    ctx.set_source_rgb(*draw.darker(colour, 0.45))
    ctx.fill()
    draw.circle(ctx, cx, cy, r - 1)
    draw.radial(ctx, colour)
    draw.circle(ctx, cx, cy, r - 9)
    draw.shaded(ctx, draw.lighter(colour, 0.1), outline=2)
    return cx, cy, r


def _key(ctx, cx, cy, colour):
    """A chunky car key across the button, bow at the lower left, bit at the upper right."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    ctx.scale(0.8, 0.8)
    # Blade with two teeth below it, one outline round them all.
    blade = [(-8, -5), (22, -5), (26, 0), (22, 5), (19, 5), (19, 11), (13, 11), (13, 5), (9, 5),
             (9, 9), (4, 9), (4, 5), (-8, 5)]
    draw.smooth_polygon(ctx, blade, 1.5)
    draw.shaded(ctx, colour, outline=2.5, gloss=False)
    # The bow, with its ring hole.
    draw.circle(ctx, -15, 0, 13)
    draw.shaded(ctx, colour, outline=2.5)
    draw.circle(ctx, -19, 0, 4)
    draw.flat(ctx, draw.darker(START, 0.35), outline=2)
    ctx.restore()


START = draw.mix(palette.RED, palette.ORANGE, 0.45)


@picture("engine scene/btns/3.png", BUTTON, BUTTON, "engine start button: round and orange-red "
         "with a golden car key (no arrow, unlike the next button)", swap="engine start stop")
def start_button(ctx, w, h):
    cx, cy, r = _round_button(ctx, w, h, START)
    _key(ctx, cx + 2, cy - 1, palette.YELLOW)


def _octagon(ctx, cx, cy, apothem):
    r = apothem / math.cos(math.pi / 8)
    draw.polygon(ctx, [(cx + r * math.cos(math.pi / 8 + i * math.pi / 4),
                        cy + r * math.sin(math.pi / 8 + i * math.pi / 4)) for i in range(8)])


@picture("engine scene/btns/2.png", BUTTON, BUTTON, "engine stop button: a red eight-sided stop "
         "sign with a white border and a white square, unlike the round next button above it",
         swap="engine start stop")
def stop_button(ctx, w, h):
    # Eight-sided, not round: right under the round next button it must not read as another.
    cx, cy, a = w / 2, h / 2 + BUTTON_DROP, BUTTON_R - 1
    draw.soft_shadow(ctx, cx, cy + a * 0.8, a * 0.9, a * 0.2, 0.25)
    _octagon(ctx, cx, cy + 2.5, a)
    draw.flat(ctx, draw.darker(palette.RED, 0.4), outline=3.5)
    _octagon(ctx, cx, cy, a)
    draw.shaded(ctx, palette.RED, outline=3.5, gloss=False)
    _octagon(ctx, cx, cy, a - 5)
    draw.stroke(ctx, 3.5, palette.WHITE)
    draw.rounded_rect(ctx, cx - 10, cy - 10, 20, 20, 3.5)
    draw.flat(ctx, palette.WHITE, outline=2.5)
    draw.ellipse(ctx, cx, cy - a * 0.62, a * 0.4, a * 0.12)
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()


# The other stations' hint glove (workshop.hint_hand, 100 x 80, pointing left) and its
# fingertip in that picture.
GLOVE = (100, 80)
GLOVE_TIP = (3, 28.5)


@picture("engine scene/btns/1.png", *POINTER, "pointing hand beside the start button: the white "
         "cartoon glove of the other stations; the scene turns it 180 degrees, so it is drawn "
         "pointing down in the right-hand part")
def start_pointer(ctx, w, h):
    # Fingertip at (+85, -21) from the centre in y-up terms: after the half turn it touches the
    # start button from below. The glove is mirrored so that its fist hangs towards the
    # picture's wide left part (on screen: to the right of the finger, clear of the edge).
    ctx.translate(w / 2 + 85, h / 2 + 21)
    ctx.rotate(-math.pi / 2)
    ctx.scale(1.0, -1.0)
    ctx.translate(-GLOVE_TIP[0], -GLOVE_TIP[1])
    workshop.hint_hand(ctx, *GLOVE)


# --- previews --------------------------------------------------------------------------------

def _place(ctx, surf, x, y, rot=0.0, anchor=(0.5, 0.5), scale=(1.0, 1.0)):
    """Draws a picture the way the scene places a sprite (y-up position, degrees clockwise)."""
    w, h = surf.get_width(), surf.get_height()
    ctx.save()
    ctx.translate(x, Y(y))
    ctx.rotate(math.radians(rot))
    ctx.scale(*scale)
    ctx.set_source_surface(surf, -anchor[0] * w, -(1 - anchor[1]) * h)
    ctx.paint()
    ctx.restore()


def _needles(ctx, load, mx, my, big_rot, small_rot):
    m = load("engine scene/meter/meter.png")
    n = load("engine scene/meter/1.png")
    mw, mh = m.get_width(), m.get_height()
    ox, oy = mx - mw / 2, my - mh / 2
    _place(ctx, m, mx, my)
    _place(ctx, n, ox + BIG_DIAL[0], oy + BIG_DIAL[1], big_rot, (0.15, 0.15))
    _place(ctx, n, ox + SMALL_DIAL[0], oy + SMALL_DIAL[1], small_rot, (0.15, 0.15), (0.5, 0.5))


def _station(ctx, load, running):
    _place(ctx, load("engine scene/bg.png"), 480, 320)
    _place(ctx, load("engine scene/engine/engine.png"), 480, 320)
    if running:
        _place(ctx, load("engine scene/diesel/levels/5.png"), *DIESEL_LEVEL, anchor=(0, 0))
        _place(ctx, load("engine scene/water/levels/5.png"), *WATER_LEVEL, anchor=(0, 0))
    _place(ctx, load("engine scene/exhaust.png"), *EXHAUST)
    _place(ctx, load("engine scene/engine/1.png"), *PULLEY_L, 40 if running else 0)
    _place(ctx, load("engine scene/engine/2.png"), *PULLEY_R, 40 if running else 0)
    _place(ctx, load("engine scene/pistons/%d.png" % (2 if running else 1)), *PISTON)
    _place(ctx, load("engine scene/fan.png"), *FAN, 20 if running else 0)
    if running:
        _needles(ctx, load, *METER, -50, 0)
    else:
        _needles(ctx, load, *METER, -190, -130)


@preview("engine-station", W, H, "engine station at the start: water can at rest, diesel can "
         "shown at its rest place too, needles at their start angles")
def preview_station(ctx, load):
    _station(ctx, load, False)
    _place(ctx, load("engine scene/water/2.png"), *WATER_REST, 90)
    _place(ctx, load("engine scene/diesel/2.png"), *DIESEL_REST, -60)


@preview("engine-pouring", W, H, "both cans in their pouring pose with the streams full, tanks "
         "full")
def preview_pouring(ctx, load):
    _station(ctx, load, True)
    _place(ctx, load("engine scene/diesel/1.png"), *DIESEL_STREAM, anchor=(0.9, 0.7))
    _place(ctx, load("engine scene/water/1.png"), *WATER_STREAM, anchor=(0.9, 0.7))
    _place(ctx, load("engine scene/diesel/2.png"), *DIESEL_POUR)
    _place(ctx, load("engine scene/water/2.png"), *WATER_POUR)


@preview("engine-running", W, H, "engine running: needles at their end angles, start pointer and "
         "stop button, tanks full")
def preview_running(ctx, load):
    _station(ctx, load, True)
    _place(ctx, load("engine scene/btns/2.png"), 905.63995, 440.3299)
    _place(ctx, load("engine scene/btns/1.png"), 989.85876, 372, 180)
    # Stand-in outline for the next button (another helper's picture) and the smoke point.
    ctx.set_source_rgba(0, 0, 0, 0.5)
    ctx.set_line_width(2)
    draw.circle(ctx, 920, Y(220), 6)
    ctx.stroke()
