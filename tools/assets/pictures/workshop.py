"""The workshop pictures that belong to no single car: the scratch station (wall, ceiling rail,
crane, tool carriage and tool head, the scratch mark, the lift stand, the hint hand and the two
buttons) and the pieces the other stations share with it (the wall, the stand, the hand).

Sizes, and what follows from them for the pictures placed with them:

- Ceiling rail "cars/grill.png" 1140 x 60 at y 568 (scratch) / 576 (paint): spans the whole
  screen width and y 538 .. 598; the crane, the tool carriage and (in the assembly) the robot hang
  from it with their wheels at about y 560.
- Tool carriage "cars/R.png" 144 x 230, centred at y 458 it hangs from the rail (top at 573). The
  tool head "cars/W.png" 330 x 72 hangs from the carriage's point (101.13, 34) by its top-left
  corner, so its pivot is 29 right of and 81 below the carriage's centre. The head is an arm that
  reaches right; its torch tip is at (312, 61) from its top-left corner (y down), and tilting the
  head clockwise lowers the tip onto the scratch. With that, the repair table's carriage points
  and tilts bring the tip within ~12 points of every scratch of a 724 x 200 body whose scratch-
  station centre is (480.24, 268) (car 3); the same table fits a body about 797 x 292 for car 1
  and about 765 x 281 for car 2 at their resting points.
- Lift stand for the scratch station "stand/5.png" 388 x 64 at (459.72, 156) when raised: its
  slab spans y 126 .. 170 and two rubber pads reach y 186, where a bare body rests on its sills.
  The assembly and paint stand "stand.png" 606 x 32 at (410.70, 162): its slab spans y 148 .. 176
  (it is drawn in front of the car, so tyres whose bottoms are at ~y 150 .. 176 stand behind its
  lip).
  "stand/1.png" .. "stand/4.png" 250 x 96 are the two crossed pairs of a scissor lift under the
  slab; "stand/0.png" 300 x 44 is the floor unit they stand in.
- "cars/scarch.png" 88 x 40: a scratch mark; turned by up to 60 degrees its box stays under
  110 points, a finger-sized target on the body.
- "indication-hand.png" 100 x 80: a gloved hand pointing left; the game turns it by 90 so it
  points up, its fingertip 50 points above its centre (the scratch station sets it 50 below the
  scratch).
- "cars/next.png", "back-btn.png" 100 x 100 round buttons (near the top corners).
"""

import math
import random

import cairo

from gbart import draw, palette
from gbart.draw import INK, up
from gbart.previews import try_load
from gbart.registry import BACKGROUND, picture, preview

W, H = 960, 640

CARRIAGE_W, CARRIAGE_H = 144, 230
HEAD_PIVOT = (101.12697, 33.999985)   # on the carriage, y up
HEAD_TIP = (312, 61)                   # on the head, from its top-left corner, y down

# The ceiling rail of every station that has one.
BLUE_STEEL = draw.rgb("#5f86c9")
WALL_TOP = draw.rgb("#ffe9c4")
WALL_LOW = draw.rgb("#ffd8a6")


# --- small shared drawing bits ---------------------------------------------------------------

def bolt(ctx, cx, cy, r=5, colour=palette.CHROME):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, colour, outline=max(1.5, r * 0.35))
    ctx.set_source_rgba(*INK, 0.55)
    ctx.set_line_width(max(1.2, r * 0.3))
    ctx.move_to(cx - r * 0.5, cy - r * 0.2)
    ctx.line_to(cx + r * 0.5, cy + r * 0.2)
    ctx.stroke()


def bar(ctx, colour, outline=3):
    """Shades a long horizontal shape top-lit (the house gradient is meant for rounder ones)."""
    path = ctx.copy_path()
    x, y, w, h = draw.bounds(ctx)
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgb(0.0, *draw.lighter(colour, 0.35))
    g.add_color_stop_rgb(0.45, *colour)
    g.add_color_stop_rgb(1.0, *draw.darker(colour, 0.28))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.rectangle(x + h * 0.4, y + h * 0.18, w - h * 0.8, max(2.0, h * 0.14))
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(outline)
    ctx.stroke()


def wheel(ctx, cx, cy, r):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.RUBBER, outline=3)
    draw.circle(ctx, cx, cy, r * 0.5)
    draw.radial(ctx, palette.CHROME, outline=2)


def trolley(ctx, w, y, spread, bar_w, hanger_w, hanger_h):
    """The trolley a machine w wide hangs from on the ceiling rail: two wheels `spread` either
    side of its middle at y, the bar between them, and the hanger under the bar."""
    for wx in (w / 2 - spread, w / 2 + spread):
        wheel(ctx, wx, y, 12)
    draw.rounded_rect(ctx, w / 2 - bar_w / 2, y, bar_w, 20, 8)
    bar(ctx, palette.ORANGE)
    draw.rounded_rect(ctx, w / 2 - hanger_w / 2, y + 14, hanger_w, hanger_h, 6)
    draw.shaded(ctx, palette.STEEL, outline=3, gloss=False)


def eyes(ctx, xs, y, rx, ry, colour, glint):
    """A friendly machine's eyes at xs, each with a white glint (dx, dy, r) off its centre."""
    for ex in xs:
        draw.ellipse(ctx, ex, y, rx, ry)
        ctx.set_source_rgb(*colour)
        ctx.fill()
        draw.circle(ctx, ex + glint[0], y + glint[1], glint[2])
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()


def truss_rail(ctx, w, h, colour, seed):
    """A ceiling beam: two rounded flanges with a zigzag lattice between them."""
    top, bot = 6, h - 6
    fl = 14
    # Lattice first, so the flanges cover the ends of the struts.
    ctx.set_line_width(9)
    ctx.set_source_rgb(*INK)
    step = 56
    x = -step / 2
    pts = []
    i = 0
    while x < w + step:
        pts.append((x, top + fl - 2 if i % 2 == 0 else bot - fl + 2))
        x += step / 2
        i += 1
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.stroke()
    ctx.set_line_width(5)
    ctx.set_source_rgb(*draw.darker(colour, 0.15))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.stroke()
    for y0 in (top, bot - fl):
        draw.rounded_rect(ctx, -10, y0, w + 20, fl, fl / 2)
        bar(ctx, colour)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.rectangle(0, y0 + 3, w, 2.5)
        ctx.fill()
    for p in pts[1::2]:
        if 8 < p[0] < w - 8:
            bolt(ctx, p[0], top + fl / 2, 3.5)


# --- the workshop wall --------------------------------------------------------------------------

FLOOR_Y = 520   # cairo y of the wall's foot


@picture("cars/bg-1.png", W, H, "workshop: warm wall with round windows, a tool board and a tiled floor",
         kind=BACKGROUND)
def background(ctx, w, h):
    rnd = random.Random("cars/bg-1.png")
    draw.vertical_gradient(ctx, 0, 0, w, FLOOR_Y, WALL_TOP, WALL_LOW)
    # Wall panels: soft rounded slabs with seams.
    for i, x0 in enumerate(range(-40, w, 200)):
        draw.rounded_rect(ctx, x0 + 8, 96, 184, FLOOR_Y - 150, 22)
        ctx.set_source_rgba(1, 1, 1, 0.22)
        ctx.fill_preserve()
        ctx.set_source_rgba(*draw.darker(WALL_LOW, 0.25), 0.55)
        ctx.set_line_width(2)
        ctx.stroke()
    # A soft pool of light on the middle of the wall.
    g = cairo.RadialGradient(w * 0.47, 300, 0, w * 0.47, 300, 460)
    g.add_color_stop_rgba(0, 1, 1, 0.92, 0.55)
    g.add_color_stop_rgba(1, 1, 1, 0.92, 0.0)
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, FLOOR_Y)
    ctx.fill()
    # Teal band along the wall, with a thin stripe.
    band = draw.rgb("#45c2b8")
    ctx.rectangle(0, 372, w, 36)
    ctx.set_source_rgb(*band)
    ctx.fill()
    ctx.rectangle(0, 372, w, 36)
    ctx.set_source_rgba(*INK, 0.35)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.rectangle(0, 380, w, 5)
    ctx.set_source_rgba(1, 1, 1, 0.4)
    ctx.fill()
    # Lower wall: a darker wainscot.
    draw.vertical_gradient(ctx, 0, 408, w, FLOOR_Y - 408, draw.rgb("#ffc98f"), draw.rgb("#f4b57a"))
    for x0 in range(0, w, 48):
        ctx.move_to(x0 + 0.5, 410)
        ctx.line_to(x0 + 0.5, FLOOR_Y)
        ctx.set_source_rgba(*INK, 0.12)
        ctx.set_line_width(2)
        ctx.stroke()
    # Round windows with sky and clouds.
    for cx, cy, r in ((230, 205, 62), (700, 205, 62)):
        draw.circle(ctx, cx, cy, r + 12)
        draw.shaded(ctx, palette.STEEL, outline=3, gloss=False)
        ctx.save()
        draw.circle(ctx, cx, cy, r)
        ctx.clip()
        draw.vertical_gradient(ctx, cx - r, cy - r, 2 * r, 2 * r, palette.SKY_TOP, palette.SKY_BOTTOM)
        for k in range(2):
            ox = cx - r * 0.5 + k * r * 0.7 + rnd.uniform(-8, 8)
            oy = cy - r * 0.15 + k * r * 0.4
            for dx, dy, rr in ((0, 0, 16), (18, -8, 20), (38, 2, 15)):
                draw.circle(ctx, ox + dx, oy + dy, rr)
            ctx.set_source_rgba(1, 1, 1, 0.95)
            ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.move_to(cx - r * 0.7, cy - r * 0.1)
        ctx.line_to(cx - r * 0.1, cy - r * 0.7)
        ctx.set_line_width(10)
        ctx.stroke()
        ctx.restore()
        draw.circle(ctx, cx, cy, r)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()
        for a in range(8):
            t = a * math.pi / 4
            bolt(ctx, cx + (r + 6) * math.cos(t), cy + (r + 6) * math.sin(t), 3.5)
    # A tool board high on the right wall, above the shelf: lower down, the cars' tails, the tow
    # truck's boom and the welding arm would cross its tools. In the assembly the view sign
    # hides it whole.
    bx, by, bw, bh = 792, 126, 122, 104
    draw.rounded_rect(ctx, bx, by, bw, bh, 12)
    draw.shaded(ctx, draw.rgb("#d9a36a"), outline=3, gloss=False)
    for yy in range(by + 12, by + bh - 4, 14):
        for xx in range(bx + 12, bx + bw - 2, 14):
            draw.circle(ctx, xx, yy, 1.8)
            ctx.set_source_rgba(*INK, 0.35)
            ctx.fill()
    # wrench
    ctx.save()
    ctx.translate(bx + 36, by + 56)
    ctx.rotate(-0.5)
    draw.rounded_rect(ctx, -6, -34, 12, 60, 6)
    draw.circle(ctx, 0, -36, 13)
    draw.shaded(ctx, palette.GREY, outline=2.5, gloss=False)
    draw.circle(ctx, 0, -42, 6)
    ctx.set_source_rgb(*draw.rgb("#d9a36a"))
    ctx.fill()
    ctx.restore()
    # hammer
    ctx.save()
    ctx.translate(bx + 84, by + 54)
    ctx.rotate(0.35)
    draw.rounded_rect(ctx, -5, -20, 10, 58, 5)
    draw.shaded(ctx, palette.WOOD, outline=2.5, gloss=False)
    draw.rounded_rect(ctx, -22, -34, 44, 18, 5)
    draw.shaded(ctx, palette.STEEL, outline=2.5, gloss=False)
    ctx.restore()
    # Oil-can shelf on the right wall.
    shelf_y = 330
    draw.rounded_rect(ctx, 820, shelf_y, 120, 12, 5)
    bar(ctx, palette.WOOD, outline=2.5)
    for i, (col, bx) in enumerate(((palette.RED, 836), (palette.BLUE, 874), (palette.GREEN, 910))):
        draw.rounded_rect(ctx, bx, shelf_y - 36, 24, 36, 6)
        draw.shaded(ctx, col, outline=2.5)
        draw.rounded_rect(ctx, bx + 8, shelf_y - 44, 8, 9, 2)
        draw.flat(ctx, palette.GREY, outline=2)
    # Ceiling: a darker soffit with lamps.
    draw.vertical_gradient(ctx, 0, 0, w, 44, draw.rgb("#c9b6e0"), draw.rgb("#dccdee"))
    ctx.move_to(0, 44)
    ctx.line_to(w, 44)
    ctx.set_source_rgba(*INK, 0.4)
    ctx.set_line_width(2.5)
    ctx.stroke()
    for lx in (120, 480, 840):
        g = cairo.RadialGradient(lx, 48, 0, lx, 48, 150)
        g.add_color_stop_rgba(0, 1, 1, 0.85, 0.6)
        g.add_color_stop_rgba(1, 1, 1, 0.85, 0)
        ctx.set_source(g)
        ctx.rectangle(lx - 150, 44, 300, 150)
        ctx.fill()
        draw.rounded_rect(ctx, lx - 34, 36, 68, 14, 7)
        draw.shaded(ctx, draw.rgb("#fff3b0"), outline=2.5)
    # Floor: warm tiles in perspective towards a point high above the middle.
    draw.vertical_gradient(ctx, 0, FLOOR_Y, w, h - FLOOR_Y, draw.rgb("#a9b7cc"), draw.rgb("#8798b3"))
    vx, vy = w * 0.46, -600
    ctx.set_source_rgba(*INK, 0.16)
    ctx.set_line_width(2)
    for k in range(-14, 15):
        xb = vx + k * 95
        t = (FLOOR_Y - vy) / (h - vy)
        ctx.move_to(vx + (xb - vx) * t, FLOOR_Y)
        ctx.line_to(xb, h)
        ctx.stroke()
    for yy in (548, 584, 628):
        ctx.move_to(0, yy)
        ctx.line_to(w, yy)
        ctx.stroke()
    # Yellow floor marks around the middle, where the stand rises.
    ctx.set_source_rgba(*palette.YELLOW, 0.85)
    for x0, x1 in ((130, 250), (640, 760)):
        ctx.move_to(x0, 600)
        ctx.line_to(x1, 600)
        ctx.set_line_width(8)
        ctx.stroke()
    # Skirting between wall and floor.
    ctx.rectangle(-4, FLOOR_Y - 6, w + 8, 12)
    bar(ctx, draw.rgb("#8b6bb0"), outline=2.5)
    # A stack of spare tyres in the left corner and a cone in the right one.
    for k in range(3):
        ty = FLOOR_Y + 14 - k * 26
        draw.soft_shadow(ctx, 58, FLOOR_Y + 30, 50, 8, 0.12) if k == 0 else None
        draw.rounded_rect(ctx, 14, ty - 13, 88, 26, 13)
        bar(ctx, palette.RUBBER, outline=3)
        draw.rounded_rect(ctx, 40, ty - 4, 36, 8, 4)
        ctx.set_source_rgba(1, 1, 1, 0.25)
        ctx.fill()
    draw.soft_shadow(ctx, 912, FLOOR_Y + 34, 40, 7, 0.14)
    draw.smooth_polygon(ctx, [(898, FLOOR_Y - 36), (926, FLOOR_Y - 36), (944, FLOOR_Y + 24), (880, FLOOR_Y + 24)], 6)
    draw.shaded(ctx, palette.ORANGE, outline=3)
    draw.polygon(ctx, [(891, FLOOR_Y - 12), (933, FLOOR_Y - 12), (937, FLOOR_Y + 2), (887, FLOOR_Y + 2)])
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    draw.rounded_rect(ctx, 868, FLOOR_Y + 20, 88, 12, 5)
    bar(ctx, draw.darker(palette.ORANGE, 0.1), outline=3)


@picture("cars/grill.png", 1140, 60, "steel ceiling rail, a beam with a zigzag lattice, that the crane "
         "and the tool carriage run on")
def ceiling_rail(ctx, w, h):
    truss_rail(ctx, w, h, BLUE_STEEL, "grill")


# --- crane, carriage and tool -------------------------------------------------------------------

@picture("cars/car-picker.png", 260, 150, "overhead crane: a trolley on the rail with a hoist and a yellow "
         "spreader bar whose two claws hold the car by its roof")
def crane(ctx, w, h):
    cx = w / 2
    # Trolley wheels on the rail (rail centre about 5 points below the picture's top).
    for wx in (cx - 34, cx + 34):
        wheel(ctx, wx, 14, 11)
    draw.rounded_rect(ctx, cx - 52, 14, 104, 22, 9)
    bar(ctx, palette.ORANGE)
    # Cables from the winch to the bar.
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    for a, b in ((cx - 14, cx - 70), (cx + 14, cx + 70)):
        ctx.move_to(a, 50)
        ctx.line_to(b, 84)
        ctx.stroke()
    # Hoist body with its drum.
    draw.rounded_rect(ctx, cx - 30, 30, 60, 30, 10)
    draw.shaded(ctx, palette.RED, outline=3)
    draw.rounded_rect(ctx, cx - 20, 40, 40, 12, 6)
    draw.flat(ctx, palette.STEEL, outline=2)
    for k in range(5):
        ctx.move_to(cx - 16 + k * 8, 41)
        ctx.line_to(cx - 16 + k * 8, 51)
        ctx.set_source_rgba(*INK, 0.45)
        ctx.set_line_width(1.5)
        ctx.stroke()
    # Spreader bar.
    draw.rounded_rect(ctx, 12, 80, w - 24, 18, 9)
    bar(ctx, palette.YELLOW, outline=3.5)
    for bx in range(36, w - 30, 38):
        ctx.move_to(bx, 82)
        ctx.line_to(bx + 14, 96)
        ctx.set_source_rgba(*INK, 0.3)
        ctx.set_line_width(5)
        ctx.stroke()
    # Two claws that hook over the roof, and their hinges.
    for side in (-1, 1):
        x0 = cx + side * 100
        pts = [(x0 - 9, 90), (x0 + 9, 90), (x0 + 9, 130), (x0 - side * 12 + 5, 142),
               (x0 - side * 16, 142), (x0 - side * 16, 134), (x0 - 9, 128)]
        if side < 0:
            pts = [(x0 - 9, 90), (x0 + 9, 90), (x0 + 9, 128), (x0 + 16, 134), (x0 + 16, 142),
                   (x0 + 7, 142), (x0 - 9, 130)]
        draw.smooth_polygon(ctx, pts, 5)
        draw.shaded(ctx, palette.STEEL, outline=3)
        # Soft rubber pad where the claw touches the car.
        padx = x0 - side * 6
        draw.rounded_rect(ctx, padx - 11, 140, 22, 7, 3.5)
        draw.flat(ctx, palette.RUBBER, outline=2)
        bolt(ctx, x0, 92, 6)


@picture("cars/R.png", CARRIAGE_W, CARRIAGE_H, "tool carriage: the mint workshop robot with its face screen, "
         "hanging from its trolley on the ceiling rail, the tool arm's hub at its lower right")
def tool_carriage(ctx, w, h):
    px, py = HEAD_PIVOT[0], up(h, HEAD_PIVOT[1])
    trolley(ctx, w, 16, 30, 92, 18, 34)
    # The same robot as in the assembly: a mint body with a dark face screen, cyan eyes and
    # smile, yellow ear lamps and three belly buttons.
    draw.rounded_rect(ctx, 8, 58, w - 16, 138, 38)
    draw.shaded(ctx, palette.ROBOT, outline=4)
    draw.rounded_rect(ctx, 21, 72, w - 42, 74, 24)
    draw.shaded(ctx, palette.ROBOT_SCREEN, outline=3, gloss=False)
    eyes(ctx, (w / 2 - 24, w / 2 + 24), 103, 12, 15, palette.ROBOT_EYE, (4, -6, 4.5))
    ctx.arc(w / 2, 119, 13, 0.15 * math.pi, 0.85 * math.pi)
    ctx.set_source_rgb(*palette.ROBOT_EYE)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.move_to(30, 124)
    ctx.line_to(50, 78)
    ctx.line_to(63, 78)
    ctx.line_to(43, 124)
    ctx.close_path()
    ctx.fill()
    for ex in (8, w - 8):
        draw.circle(ctx, ex, 109, 8.5)
        draw.radial(ctx, palette.YELLOW, outline=3)
    for i, col in enumerate((palette.RED, palette.YELLOW, palette.BLUE)):
        draw.circle(ctx, 30 + i * 20, 170, 6.5)
        draw.radial(ctx, col, outline=2.5)
    # Hub of the tool arm.
    draw.circle(ctx, px, py, 20)
    draw.radial(ctx, palette.STEEL, outline=3)
    draw.circle(ctx, px, py, 8)
    draw.radial(ctx, palette.CHROME, outline=2)


@picture("cars/W.png", 330, 72, "welding tool: a blue arm that reaches right from the carriage with a torch "
         "pointing down at its far end")
def tool_head(ctx, w, h):
    tx, ty = HEAD_TIP
    # Telescopic arm: a thick root segment and a thinner outer one.
    draw.rounded_rect(ctx, 140, 7, 160, 18, 9)
    bar(ctx, palette.CHROME)
    draw.rounded_rect(ctx, 2, 3, 150, 26, 13)
    bar(ctx, palette.BLUE)
    draw.rounded_rect(ctx, 138, 1, 18, 30, 6)
    draw.shaded(ctx, palette.NAVY, outline=3)
    for bx in (20, 60, 100):
        bolt(ctx, bx, 16, 4)
    # Torch: a bent neck, a grip and a nozzle whose tip is the welding point.
    ctx.move_to(292, 16)
    ctx.curve_to(306, 16, 310, 24, tx - 1, 38)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(14)
    ctx.stroke()
    ctx.move_to(292, 16)
    ctx.curve_to(306, 16, 310, 24, tx - 1, 38)
    ctx.set_source_rgb(*palette.RED)
    ctx.set_line_width(8)
    ctx.stroke()
    draw.polygon(ctx, [(tx - 11, 36), (tx + 9, 36), (tx + 4, ty - 2), (tx - 4, ty - 2)])
    draw.shaded(ctx, palette.GREY, outline=3)
    draw.rounded_rect(ctx, tx - 5, ty - 6, 10, 8, 3)
    draw.flat(ctx, draw.rgb("#ff8a3d"), outline=2)
    draw.circle(ctx, 298, 16, 9)
    draw.radial(ctx, palette.NAVY, outline=2.5)


# --- scratch ------------------------------------------------------------------------------------

@picture("cars/scarch.png", 88, 40, "a scratch on the paint: a dark jagged gash with bright bare metal "
         "along its middle, a few thin jagged scrape lines beside it and small chips of paint off")
def scratch(ctx, w, h):
    # Hand-placed jags, seeded from the path, so it reads as torn paint, not as a leaf or a
    # single lightning bolt: a long gash and thin scrapes that run the same way.
    rnd = random.Random("cars/scarch.png")

    def ragged(x0, y0, x1, y1, half, n):
        """A sliver from (x0, y0) to (x1, y1), widest in its middle, its two edges jagged."""
        dx, dy = x1 - x0, y1 - y0
        d = math.hypot(dx, dy)
        nx, ny = -dy / d, dx / d
        top, bottom = [], []
        for i in range(n + 1):
            t = i / n
            wdt = half * math.sin(math.pi * t) ** 0.7
            j = rnd.uniform(0.45, 1.25) if 0 < i < n else 0
            k = rnd.uniform(0.45, 1.25) if 0 < i < n else 0
            px, py = x0 + dx * t, y0 + dy * t
            top.append((px + nx * wdt * j, py + ny * wdt * j))
            bottom.append((px - nx * wdt * k, py - ny * wdt * k))
        pts = top + bottom[::-1]
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        return pts

    dark = draw.rgb("#2b2238")
    metal = draw.rgb("#eef2f8")
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    # The thin scrapes, each a jagged dark line with a bright hair in it.
    for (x0, y0), (x1, y1), half, n in (((10, 34), (46, 26), 2.0, 7), ((52, 27), (79, 21.5), 1.7, 5),
                                         ((26, 13.5), (70, 6), 1.9, 8), ((4, 21.5), (24, 17), 1.4, 4)):
        ragged(x0, y0, x1, y1, half, n)
        ctx.set_source_rgba(*dark, 0.92)
        ctx.fill()
    # The gash: dark torn paint round a bright bare-metal core.
    state = rnd.getstate()
    ragged(5, 24.5, 84, 13, 5.6, 12)
    ctx.set_source_rgb(*dark)
    ctx.fill()
    rnd.setstate(state)
    ragged(11, 23.7, 78, 13.9, 2.4, 12)
    ctx.set_source_rgb(*metal)
    ctx.fill()
    # The bare metal's glint.
    ctx.move_to(30, 19.6)
    ctx.line_to(58, 15.9)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(1.0)
    ctx.stroke()
    # Chips knocked out of the paint along the gash.
    for cx, cy, s in ((20, 29.5, 2.2), (62, 9.5, 1.8), (76, 19.5, 1.6), (40, 27.6, 1.5)):
        ctx.move_to(cx - s, cy)
        ctx.line_to(cx - s * 0.2, cy - s)
        ctx.line_to(cx + s, cy - s * 0.3)
        ctx.line_to(cx + s * 0.4, cy + s * 0.9)
        ctx.close_path()
        ctx.set_source_rgb(*dark)
        ctx.fill()


# --- lift stand ---------------------------------------------------------------------------------

LIFT = draw.rgb("#ff8f3d")


def slab(ctx, x, y, w, h):
    draw.rounded_rect(ctx, x, y, w, h, 10)
    bar(ctx, LIFT, outline=3.5)
    # Top face, a lighter band, and warning chevrons on the front.
    draw.rounded_rect(ctx, x + 4, y + 3, w - 8, 7, 3.5)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    ctx.save()
    draw.rounded_rect(ctx, x, y, w, h, 10)
    ctx.clip()
    band_y = y + h * 0.52
    ctx.rectangle(x, band_y, w, h * 0.26)
    ctx.set_source_rgb(*palette.YELLOW)
    ctx.fill()
    ctx.set_source_rgba(*INK, 0.75)
    for sx in range(int(x) - 20, int(x + w) + 20, 22):
        ctx.move_to(sx, band_y + h * 0.26)
        ctx.line_to(sx + 10, band_y)
        ctx.line_to(sx + 18, band_y)
        ctx.line_to(sx + 8, band_y + h * 0.26)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    draw.rounded_rect(ctx, x, y, w, h, 10)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3.5)
    ctx.stroke()


@picture("stand/5.png", 388, 64, "scratch-station lift top: an orange slab with chevrons and two black "
         "rubber pads the bare car rests on")
def stand_top_scratch(ctx, w, h):
    slab(ctx, 4, 18, w - 8, 44)
    for px in (w * 0.2, w * 0.8):
        draw.rounded_rect(ctx, px - 34, 2, 68, 20, 8)
        draw.shaded(ctx, palette.RUBBER, outline=3)
        draw.rounded_rect(ctx, px - 14, 18, 28, 8, 3)
        draw.flat(ctx, palette.STEEL, outline=2)


@picture("stand.png", 606, 32, "lift platform: a long orange slab with chevrons, drawn in front of the car's "
         "lower edge")
def stand_top(ctx, w, h):
    slab(ctx, 3, 2, w - 6, h - 4)


def scissor_bar(ctx, w, h, rising):
    """One bar of a scissor pair, pivot to pivot across the picture's diagonal."""
    m = 14
    a = (m, h - m) if rising else (m, m)
    b = (w - m, m) if rising else (w - m, h - m)
    ctx.move_to(*a)
    ctx.line_to(*b)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(22)
    ctx.stroke()
    ctx.move_to(*a)
    ctx.line_to(*b)
    ctx.set_source_rgb(*palette.STEEL if rising else draw.lighter(palette.STEEL, 0.2))
    ctx.set_line_width(15)
    ctx.stroke()
    ctx.move_to(a[0] + 4, a[1] - 4 if rising else a[1] - 4)
    ctx.line_to(b[0] - 4, b[1] - 4 if rising else b[1] - 4)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(3)
    ctx.stroke()
    for p in (a, b):
        draw.circle(ctx, p[0], p[1], 10)
        draw.radial(ctx, palette.CHROME, outline=3)
    if not rising:   # the falling bar is drawn last, so it carries the middle pin
        draw.circle(ctx, w / 2, h / 2, 9)
        draw.radial(ctx, palette.YELLOW, outline=3)


for _n, _rising, _what in ((1, True, "lower scissor pair of the lift, the bar rising to the right"),
                           (2, False, "lower scissor pair of the lift, the bar falling to the right"),
                           (3, True, "upper scissor pair of the lift, the bar rising to the right"),
                           (4, False, "upper scissor pair of the lift, the bar falling to the right")):
    def _make(rising):
        def fn(ctx, w, h):
            scissor_bar(ctx, w, h, rising)
        fn.__module__ = __name__
        return fn
    picture(f"stand/{_n}.png", 250, 96, _what)(_make(_rising))


@picture("stand/0.png", 300, 44, "floor unit of the lift: a low purple housing the scissor feet stand in")
def stand_base(ctx, w, h):
    draw.rounded_rect(ctx, 4, 6, w - 8, h - 8, 12)
    bar(ctx, draw.rgb("#7a62b8"), outline=3.5)
    draw.rounded_rect(ctx, 16, 10, w - 32, 7, 3.5)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()
    for bx in (26, w - 26):
        bolt(ctx, bx, 28, 5)
    draw.rounded_rect(ctx, 60, 24, w - 120, 8, 4)
    ctx.set_source_rgba(*INK, 0.45)
    ctx.fill()


# --- hand and buttons ---------------------------------------------------------------------------

@picture("indication-hand.png", 100, 80, "pointing hand in a white glove, index finger to the left "
         "(the game turns it to point up)")
def hint_hand(ctx, w, h):
    glove = palette.WHITE
    # Cuff.
    draw.rounded_rect(ctx, 78, 14, 20, 56, 8)
    draw.shaded(ctx, palette.RED, outline=3)
    # Fist with folded fingers.
    draw.rounded_rect(ctx, 36, 18, 50, 54, 20)
    draw.shaded(ctx, glove, outline=3.5)
    for fy in (40, 52, 63):
        draw.rounded_rect(ctx, 30, fy - 6, 22, 13, 6.5)
        draw.shaded(ctx, glove, outline=3)
    # Index finger, pointing left.
    draw.rounded_rect(ctx, 3, 20, 54, 17, 8.5)
    draw.shaded(ctx, glove, outline=3.5)
    ctx.move_to(14, 24)
    ctx.line_to(14, 33)
    ctx.set_source_rgba(*INK, 0.3)
    ctx.set_line_width(2)
    ctx.stroke()
    # Thumb over the top of the fist.
    draw.rounded_rect(ctx, 48, 8, 30, 16, 8)
    draw.shaded(ctx, glove, outline=3)
    for sx in (64, 72, 80):
        ctx.move_to(sx - 4, 64)
        ctx.line_to(sx - 4, 70)
        ctx.set_source_rgba(*INK, 0.25)
        ctx.set_line_width(2)
        ctx.stroke()


@picture("cars/next.png", 100, 100, "big round green button with a white arrow to the right (on to the next "
         "station)")
def next_button(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_NEXT, "right")


@picture("back-btn.png", 100, 100, "big round orange button with a white arrow to the left (back)")
def back_button(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_BACK, "left")


# --- previews -----------------------------------------------------------------------------------

class Node:
    """A tiny scene graph for previews: children in the picture's own y-up coordinates."""

    def __init__(self, img, pos, rot=0.0, anchor=(0.5, 0.5), z=0, scale=1.0):
        self.img, self.pos, self.rot, self.anchor, self.z, self.scale = img, pos, rot, anchor, z, scale
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def size(self):
        return (self.img.get_width(), self.img.get_height()) if self.img else (0, 0)

    def draw(self, ctx):
        w, h = self.size()
        ctx.save()
        ctx.translate(*self.pos)
        ctx.rotate(math.radians(-self.rot))   # y-up frame: clockwise is negative here
        ctx.scale(self.scale, self.scale)
        ctx.translate(-self.anchor[0] * w, -self.anchor[1] * h)
        kids = sorted(enumerate(self.children), key=lambda c: (c[1].z, c[0]))
        for _, c in kids:
            if c.z < 0:
                c.draw(ctx)
        if self.img:
            ctx.save()
            ctx.translate(0, h)
            ctx.scale(1, -1)
            ctx.set_source_surface(self.img, 0, 0)
            ctx.paint()
            ctx.restore()
        for _, c in kids:
            if c.z >= 0:
                c.draw(ctx)
        ctx.restore()


def render_scene(ctx, nodes):
    """Draws scene-level nodes (y-up, origin bottom-left) in z order."""
    ctx.save()
    ctx.translate(0, H)
    ctx.scale(1, -1)
    for _, n in sorted(enumerate(nodes), key=lambda c: (c[1].z, c[0])):
        n.draw(ctx)
    ctx.restore()


def stand_in(w, h, colour, label=""):
    s, c = draw.surface(w, h)
    draw.rounded_rect(c, 2, 2, w - 4, h - 4, 18)
    draw.flat(c, colour, outline=3, alpha=0.8)
    if label:
        draw.text(c, label, w / 2, h / 2, 22, palette.WHITE, outline=2)
    return s


# Scratch layouts and resting points (car 3 has its body drawn first; cars 3 and 4 share it).
SCRATCHES = {
    1: [(110.14081, 159.99998), (40.845093, 75.999985), (277.46475, 134), (323.0986, 44.000015),
        (629.01416, 135.99998), (703.38007, 80), (517.46454, 33.999985)],
    3: [(101.69014, 125.999985), (42.535217, 71.99997), (204.78876, 123.999985), (240.28168, 35.999985),
        (688.1688, 36.000015), (503.94342, 120), (507.32385, 39.999985)],
}
SCRATCH_ROT = [0, -60, 30, -50, -20, 60, -40]
REST = {1: (507.28152, 292), 3: (480.23932, 268)}
REPAIR = {1: [(-115.6481, 458, -3), (-160.6481, 458, 13), (55.6481, 458, 5), (143.6481, 458, 20),
              (400.6481, 458, 2), (495.6481, 464, 13), (350.6481, 464, 25)],
          3: [(-115.6481, 458, 5), (-160.6481, 458, 12), (-5.648102, 458, 6), (51.6481, 458, 20),
              (505.6481, 458, 21), (290.6481, 464, 6), (340.6481, 464, 25)]}


def scratch_scene(load, car, repair=None, carried=False):
    bg = load("cars/bg-1.png")
    nodes = [Node(bg, (480, 320), z=0), Node(load("cars/grill.png"), (395.49295, 568), z=1)]
    top = Node(load("stand/5.png"), (459.71832, 155.99992), z=4)
    for path, pos in (("stand/1.png", (190.98602, -97.99994)), ("stand/2.png", (196.05652, -97.99994)),
                      ("stand/3.png", (196.05637, -25.999985)), ("stand/4.png", (187.6058, -25.99997))):
        top.add(Node(load(path), pos, z=-2))
    nodes += [top, Node(load("stand/0.png"), (454.64804, 14.000015), z=3)]
    body = try_load(load, f"cars/car {car}/1.png") or stand_in(724, 200, palette.RED, f"car {car}")
    pos = {1: (507.04214, 328), 3: (510.6618, 358)}[car] if carried else REST[car]
    car_node = Node(body, pos, z=4)
    scr = load("cars/scarch.png")
    for i, p in enumerate(SCRATCHES[car]):
        car_node.add(Node(scr, p, rot=SCRATCH_ROT[i], z=6, scale=0 if repair and repair[0] == i + 1 and repair[1] else 1))
    hand = load("indication-hand.png")
    if not repair and not carried:
        s1 = SCRATCHES[car][0]
        car_node.add(Node(hand, (s1[0], s1[1] - 50), rot=90, z=7))
    nodes.append(car_node)
    nodes.append(Node(load("cars/car-picker.png"), (480 if carried else -520, 498), z=5))
    if repair:
        cx, cy, a = REPAIR[car][repair[0] - 1]
        carriage = Node(load("cars/R.png"), (cx, cy), z=6)
        carriage.add(Node(load("cars/W.png"), HEAD_PIVOT, rot=a, anchor=(0, 1), z=6))
    else:
        carriage = Node(load("cars/R.png"), (141.6481, 458), z=6)
        carriage.add(Node(load("cars/W.png"), HEAD_PIVOT, anchor=(0, 1), z=6))
    nodes.append(carriage)
    nodes.append(Node(load("back-btn.png"), (70.19997, 580.3299), z=20))
    if repair:
        nodes.append(Node(load("cars/next.png"), (890.63995, 580.3299), z=20))
    return nodes


def _car_for_preview(load):
    return 3 if try_load(load, "cars/car 3/1.png") else 1


def _side_by_side(ctx, scenes):
    for k, nodes in enumerate(scenes):
        ctx.save()
        ctx.translate(k * W, 0)
        ctx.rectangle(0, 0, W, H)
        ctx.clip()
        render_scene(ctx, nodes)
        ctx.restore()


@preview("workshop-scratch-rest", W * 2, H, "scratch station after the car has landed (car 1, car 3): stand "
         "raised, seven scratches, the hint hand, the carriage parked")
def preview_scratch(ctx, load):
    _side_by_side(ctx, [scratch_scene(load, 1), scratch_scene(load, 3)])


@preview("workshop-scratch-crane", W, H, "scratch station at 5 s: the crane holds the car over the stand")
def preview_scratch_crane(ctx, load):
    render_scene(ctx, scratch_scene(load, _car_for_preview(load), carried=True))


@preview("workshop-scratch-repair", W * 4, H, "scratch station mid-repair: scratches 4 and 7 of car 3, 2 and 5 "
         "of car 1, carriage at its target, tool tilted (a red ring marks the scratch)")
def preview_scratch_repair(ctx, load):
    for k, (car, n) in enumerate(((3, 4), (3, 7), (1, 2), (1, 5))):
        ctx.save()
        ctx.translate(k * W, 0)
        ctx.rectangle(0, 0, W, H)
        ctx.clip()
        render_scene(ctx, scratch_scene(load, car, repair=(n, False)))
        body = try_load(load, f"cars/car {car}/1.png")
        bw, bh = (body.get_width(), body.get_height()) if body else (724, 200)
        bx, by = REST[car][0] - bw / 2, REST[car][1] - bh / 2
        sx, sy = SCRATCHES[car][n - 1]
        draw.circle(ctx, bx + sx, H - (by + sy), 14)
        ctx.set_source_rgb(1, 0, 0)
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.restore()
