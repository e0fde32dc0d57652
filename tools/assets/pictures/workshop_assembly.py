"""The assembly station's own pictures: the grill, the sign board with its glow and the three
view labels, the robot and its arm, the back button, and the tray frame.

The tray frame "cars/car 1/front/roters/grid/grid.png" is 150 x 760 (also the paint station's
picker panel). Why:

- The frame is centred at (894.37, 298), so it spans y -82 .. 678 on screen; the tray viewport
  (h - 150 high, from 80.38 up) then runs from the bottom of the screen to y 608, the full height
  of the screen less the top-right corner.
- Height: the tray content is h x factor high, and the tenth icon must be reachable by
  scrolling. The shortest tray (roof lights of cars 2 and 4: factor 1.7, gap 50) ends at
  1.7 x 760 = 1292; ten 80-high icons centred from y 64 in steps of 130 end at 1274.
  So: roof-light icons ("cars/car 1/front/roters/grid/%d.png") at most 81 high; bumper icons
  (factor 1.9, gap 50, content 1444) at most 97 high; tyre icons (factor 2.5, gap 30,
  content 1900) at most 164 high. The paint station: bottles (factor 2.6, gap 64, content 1976)
  at most 133 high, sticker thumbnails (factor 1.95, gap 56, content 1482) at most 91 high;
  those gaps leave three whole bottles and four whole thumbnails in view at rest.
- Width: tray icons are centred at x 38.4 of a content whose left edge is the viewport's, so
  their centres fall at x 19.4 (tyres 21.1) of the frame, on its chrome rail (screen x ~ 840).
  The cards belong in the glass right of the rail (x 26 ..; the frame's x 140.6 meets the
  screen edge, its last 9 points are off screen), so tray icons are 210 (tyres 207) wide with
  the 80-point card at their right, from x ~44 to ~124 of the frame, and clear on their left:
  the viewport cuts what lies left of its edge, and a touch there picks the card, since the
  tray hit-tests the icon's whole box (gbart.designs.tray_card).
- Visible part of the frame: y 82 .. 722 of its own (y-up); the cap from 690 up to 720 shows
  whole, and its lower edge is the trays' top edge, so a card scrolled up slides under it.
  Arrows on the cap and at both ends of the rail say the column scrolls. The foot below 80 is
  never seen. The paint station shows the same frame with its bottles at x 49 .. 135 and its
  sticker thumbnails at x 21 .. 107.

The robot "Rebort/R.png" is 156 x 214: at y 462 it hangs from the rail "gril.png" (1130 x 60 at
y 570) with its top at 569, and its shoulder (131.83, 18) sits inside its lower right. The arm
"Rebort/RR.png" is 240 x 64, pivot (36, 32); its claw hangs at x 206, jaws reaching down to y 2,
so the parts, centred at x 177 .. 223 and y -2 .. 24 on the arm, hang from the claw. With these
sizes most parts end their swing within ~25 points of their fitted spot; at the 50 degree swings
(wheels, bumpers) the part is set ~70 points further on, where it snaps into place.

The sign board "board/1.png" 230 x 190, the glow "board/2.png" 212 x 120 that rings its window,
and the labels "text/1.png" .. "text/3.png" 180 x 96 (a small car from the side, the back and the
front with the word under it) all draw the sign narrow, at their left, clear of the tray frame
that an open tray shows over their right (SIGN_X).
"""

import math

import cairo

from gbart import designs, draw, palette
from gbart.draw import INK, up
from gbart.previews import try_load
from gbart.registry import picture, preview
from pictures.workshop import BLUE_STEEL, Node, bar, bolt, eyes, render_scene, stand_in, trolley, truss_rail

FRAME_W, FRAME_H = 150, 760
FRAME_POS = (894.36615, 298)
# On the frame, y up: the trays' top edge (their viewport, 80.38 + 610), the screen's top and
# foot, and the glass's left edge, right of the rail.
VIEW_TOP, SCREEN_TOP, SCREEN_FOOT = 690.38, 722, 82
GLASS_X = 26


# --- tray frame --------------------------------------------------------------------------------

def _bolt(ctx, cx, cy, r=5):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.CHROME, outline=2)
    ctx.set_source_rgba(*INK, 0.6)
    ctx.set_line_width(1.6)
    ctx.move_to(cx - r * 0.55, cy)
    ctx.line_to(cx + r * 0.55, cy)
    ctx.stroke()


def _chevron(ctx, cx, cy, d, half=8, lw=4):
    """A chevron pointing up (d = -1) or down (d = 1)."""
    ctx.move_to(cx - half, cy - half * 0.6 * d)
    ctx.line_to(cx, cy + half * 0.6 * d)
    ctx.line_to(cx + half, cy - half * 0.6 * d)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(lw)
    ctx.stroke()


@picture("cars/car 1/front/roters/grid/grid.png", FRAME_W, FRAME_H,
         "tall tray frame at the right edge: a rounded blue cabinet with a chrome rail on its left and "
         "a glass front under a yellow cap; the design cards scroll in the glass, under the cap")
def tray_frame(ctx, w, h):
    blue = draw.rgb("#4a9bff")
    # Cabinet body; the right edge runs off screen so it needs no rounding there.
    draw.rounded_rect(ctx, 8, up(h, SCREEN_TOP + 2), w + 20, up(h, 6) - up(h, SCREEN_TOP + 2), 26)
    draw.shaded(ctx, blue, outline=4, gloss=False)
    # The glass the cards slide in, from under the cap to below the screen's foot.
    top, bottom = up(h, VIEW_TOP + 8), up(h, 60)
    g = cairo.LinearGradient(GLASS_X, 0, w, 0)
    g.add_color_stop_rgb(0, *draw.lighter(blue, 0.62))
    g.add_color_stop_rgb(1, *draw.lighter(blue, 0.35))
    draw.rounded_rect(ctx, GLASS_X, top, w, bottom - top, 20)
    # Plain glass, lit from the left: shine bands across it would read as lines drawn through
    # the cards.
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*INK, 0.55)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Chrome rail on the left, clear of the cards; at its ends, the arrows that say the column
    # scrolls.
    draw.rounded_rect(ctx, 2, 40, 22, h - 80, 11)
    draw.shaded(ctx, palette.CHROME, outline=3)
    for fy in range(160, 660, 120):
        _bolt(ctx, 13, up(h, fy), 5)
    # Big enough for a child to see: they reach over the glass's edge, left of the cards.
    for fy, d in ((VIEW_TOP - 28, -1), (SCREEN_FOOT + 26, 1)):
        draw.circle(ctx, 16, up(h, fy), 15)
        draw.radial(ctx, palette.YELLOW, outline=3)
        _chevron(ctx, 16, up(h, fy) + d * 1.5, d, half=8, lw=4)
    # The cap: its lower edge is the trays' top edge, so a card scrolled up slides under it;
    # it ends just under the screen's top, so the whole tab shows.
    cap_top = up(h, SCREEN_TOP - 2)
    draw.rounded_rect(ctx, 16, cap_top, w + 10, up(h, VIEW_TOP) - cap_top, 13)
    draw.shaded(ctx, palette.YELLOW, outline=4)
    cap_y = up(h, (VIEW_TOP + SCREEN_TOP - 2) / 2)
    for bx in (40, 128):
        _bolt(ctx, bx, cap_y, 6)
    _chevron(ctx, designs.CARD_RIGHT - designs.CARD_W / 2, cap_y + 1, -1)
    # The foot, never on screen in the stations.
    draw.rounded_rect(ctx, 16, up(h, 64), w + 10, 58, 22)
    draw.shaded(ctx, palette.YELLOW, outline=4)


# --- rail, robot and arm -------------------------------------------------------------------------

ROBOT_W, ROBOT_H = 156, 214
ARM_W, ARM_H = 240, 64
ARM_AT = (131.8309, 17.999985)   # on the robot, y up
ARM_PIVOT = (ARM_W * 0.15, ARM_H * 0.5)
MINT = draw.rgb("#5fd4b4")


@picture("gril.png", 1130, 60, "steel ceiling rail with a zigzag lattice that the fitting robot runs on")
def robot_rail(ctx, w, h):
    truss_rail(ctx, w, h, BLUE_STEEL, "gril")


@picture("Rebort/R.png", ROBOT_W, ROBOT_H, "fitting robot: a mint robot with a big friendly face hanging "
         "from its trolley, its shoulder at the lower right")
def robot(ctx, w, h):
    sx, sy = ARM_AT[0], up(h, ARM_AT[1])
    trolley(ctx, w, 14, 34, 104, 20, 24)
    # Body with a face screen.
    draw.rounded_rect(ctx, 10, 46, w - 20, 150, 40)
    draw.shaded(ctx, MINT, outline=4)
    draw.rounded_rect(ctx, 24, 62, w - 48, 80, 26)
    draw.shaded(ctx, draw.rgb("#2c3d63"), outline=3, gloss=False)
    eyes(ctx, (w / 2 - 26, w / 2 + 26), 96, 13, 16, draw.rgb("#7ff0ff"), (4, -6, 5))
    ctx.arc(w / 2, 114, 14, 0.15 * math.pi, 0.85 * math.pi)
    ctx.set_source_rgb(*draw.rgb("#7ff0ff"))
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.set_source_rgba(1, 1, 1, 0.22)
    ctx.move_to(34, 120)
    ctx.line_to(56, 70)
    ctx.line_to(70, 70)
    ctx.line_to(48, 120)
    ctx.close_path()
    ctx.fill()
    # Ear lamps.
    for ex in (10, w - 10):
        draw.circle(ctx, ex, 100, 9)
        draw.radial(ctx, palette.YELLOW, outline=3)
    # Belly buttons.
    for i, col in enumerate((palette.RED, palette.YELLOW, palette.BLUE)):
        draw.circle(ctx, 38 + i * 22, 166, 7)
        draw.radial(ctx, col, outline=2.5)
    # Shoulder joint, where the arm turns.
    draw.circle(ctx, sx, sy, 15)
    draw.radial(ctx, palette.STEEL, outline=3)
    draw.circle(ctx, sx, sy, 6)
    draw.radial(ctx, palette.CHROME, outline=2)


@picture("Rebort/RR.png", ARM_W, ARM_H, "robot arm: an orange beam from the shoulder with a chrome claw "
         "hanging at its far end that holds the part")
def robot_arm(ctx, w, h):
    px, py = ARM_PIVOT[0], up(h, ARM_PIVOT[1])
    claw_x = 206
    # Beam, tapering slightly to the wrist.
    draw.smooth_polygon(ctx, [(px - 4, py - 15), (claw_x, py - 11), (claw_x, py + 9), (px - 4, py + 13)], 8)
    bar(ctx, palette.ORANGE, outline=3.5)
    for bx in (80, 120, 160):
        bolt(ctx, bx, py - 1, 3.5)
    # Wrist and claw: two jaws that open round the part's middle.
    for side in (-1, 1):
        jx = claw_x + side * 18
        pts = [(claw_x + side * 4, py + 2), (jx + side * 8, py + 8), (jx + side * 8, h - 14),
               (jx - side * 3, h - 2), (jx - side * 9, h - 7), (jx - side * 1, h - 17), (jx - side * 3, py + 15)]
        if side < 0:
            pts = pts[::-1]
        draw.smooth_polygon(ctx, pts, 3)
        draw.shaded(ctx, palette.CHROME, outline=3)
    draw.circle(ctx, claw_x, py, 14)
    draw.radial(ctx, palette.STEEL, outline=3)
    draw.circle(ctx, claw_x, py, 5)
    draw.radial(ctx, palette.CHROME, outline=2)
    # Shoulder end over the robot's joint.
    draw.circle(ctx, px, py, 16)
    draw.radial(ctx, palette.ORANGE, outline=3.5)
    draw.circle(ctx, px, py, 6)
    draw.radial(ctx, palette.CHROME, outline=2)


# --- sign board and labels ---------------------------------------------------------------------

BOARD_W, BOARD_H = 230, 190
BOARD_POS = (814.6478, 494)
GLOW_POS = (816.338, 460)
LABEL_POS = (818.0281, 462)
GLOW_W, GLOW_H = 212, 120
LABEL_W, LABEL_H = 180, 96
SCREEN = draw.rgb("#263a66")
# The trays' frame covers the screen from x 819.4 on, so the sign is drawn narrow, at the left of
# its pictures: the board over x 710 .. 815.5, its window over 724 .. 809 (y 410 .. 514), the
# labels' car and word inside it, and every part of it stays readable while a tray is open.
SIGN_X = (710.0, 815.5)
WINDOW_X, WINDOW_Y = (724.0, 809.0), (410.0, 514.0)
WINDOW_CX = (WINDOW_X[0] + WINDOW_X[1]) / 2


def _on(pos, w, h, x, y):
    """Scene point (x, y) in the cairo frame of a w x h picture centred at pos."""
    return x - (pos[0] - w / 2), up(h, y - (pos[1] - h / 2))


@picture("board/1.png", BOARD_W, BOARD_H, "sign board hanging from two chains: a narrow purple frame with "
         "three little lamps on top and a dark blue window for the view label, at the picture's left "
         "so the tray frame leaves it whole")
def board(ctx, w, h):
    x0, _ = _on(BOARD_POS, w, h, SIGN_X[0], 0)
    x1, _ = _on(BOARD_POS, w, h, SIGN_X[1], 0)
    wx0, wy0 = _on(BOARD_POS, w, h, WINDOW_X[0], WINDOW_Y[1])
    wx1, wy1 = _on(BOARD_POS, w, h, WINDOW_X[1], WINDOW_Y[0])
    mid = (x0 + x1) / 2
    for chx in (x0 + 24, x1 - 24):
        for k in range(3):
            draw.ellipse(ctx, chx, 5 + k * 9, 4, 6)
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(3)
            ctx.stroke()
    draw.rounded_rect(ctx, x0, 28, x1 - x0, h - 32, 20)
    draw.shaded(ctx, draw.rgb("#8a63d2"), outline=4)
    for i, col in enumerate((palette.RED, palette.YELLOW, palette.GREEN)):
        draw.circle(ctx, mid - 26 + i * 26, 46, 8)
        draw.radial(ctx, col, outline=2.5)
    draw.rounded_rect(ctx, wx0, wy0, wx1 - wx0, wy1 - wy0, 14)
    ctx.set_source_rgb(*SCREEN)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(3)
    ctx.stroke()
    for bx in (x0 + 10, x1 - 10):
        bolt(ctx, bx, 40, 4)


@picture("board/2.png", GLOW_W, GLOW_H, "glow of the sign board's window: a ring of warm bulbs and a soft "
         "light (blinks over the board)")
def board_glow(ctx, w, h):
    x0, y0 = _on(GLOW_POS, w, h, WINDOW_X[0] + 4, WINDOW_Y[1] - 4)
    x1, y1 = _on(GLOW_POS, w, h, WINDOW_X[1] - 4, WINDOW_Y[0] + 4)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    # Soft light filling the window.
    g = cairo.RadialGradient(cx, cy, 8, cx, cy, (y1 - y0) * 0.6)
    g.add_color_stop_rgba(0, 0.55, 0.85, 1, 0.45)
    g.add_color_stop_rgba(1, 0.55, 0.85, 1, 0.0)
    draw.rounded_rect(ctx, x0, y0, x1 - x0, y1 - y0, 12)
    ctx.set_source(g)
    ctx.fill()
    # Bulbs round the window's edge.
    pts = []
    n_w, n_h = 5, 6
    for i in range(n_w):
        x = x0 + (x1 - x0) * i / (n_w - 1)
        pts += [(x, y0), (x, y1)]
    for j in range(1, n_h - 1):
        y = y0 + (y1 - y0) * j / (n_h - 1)
        pts += [(x0, y), (x1, y)]
    for x, y in pts:
        draw.glow(ctx, x, y, 7, 0.9)
        draw.circle(ctx, x, y, 3.5)
        draw.flat(ctx, draw.rgb("#fff6b8"), outline=1.5)


def _label_car(ctx, view, cx, cy):
    """A small friendly car seen from one side, in white on the board's window."""
    body = palette.WHITE
    if view == "side":
        for wx in (cx - 34, cx + 32):
            draw.circle(ctx, wx, cy + 16, 11)
            draw.radial(ctx, palette.RUBBER, outline=2.5)
        draw.smooth_polygon(ctx, [(cx - 58, cy + 16), (cx - 58, cy - 2), (cx - 30, cy - 4), (cx - 16, cy - 24),
                                  (cx + 22, cy - 24), (cx + 38, cy - 4), (cx + 58, cy), (cx + 58, cy + 16)], 8)
        draw.shaded(ctx, body, outline=3)
        draw.smooth_polygon(ctx, [(cx - 24, cy - 5), (cx - 12, cy - 19), (cx + 2, cy - 19), (cx + 2, cy - 5)], 3)
        draw.flat(ctx, palette.GLASS, outline=2)
        draw.smooth_polygon(ctx, [(cx + 8, cy - 5), (cx + 8, cy - 19), (cx + 20, cy - 19), (cx + 31, cy - 5)], 3)
        draw.flat(ctx, palette.GLASS, outline=2)
        for wx in (cx - 34, cx + 32):
            draw.circle(ctx, wx, cy + 16, 4)
            draw.radial(ctx, palette.CHROME, outline=1.5)
        return
    for wx in (cx - 34, cx + 34):
        draw.rounded_rect(ctx, wx - 8, cy + 8, 16, 20, 5)
        draw.flat(ctx, palette.RUBBER, outline=2.5)
    draw.smooth_polygon(ctx, [(cx - 46, cy + 20), (cx - 46, cy - 2), (cx - 30, cy - 26), (cx + 30, cy - 26),
                              (cx + 46, cy - 2), (cx + 46, cy + 20)], 9)
    draw.shaded(ctx, body, outline=3)
    draw.smooth_polygon(ctx, [(cx - 32, cy - 4), (cx - 22, cy - 21), (cx + 22, cy - 21), (cx + 32, cy - 4)], 4)
    draw.flat(ctx, palette.GLASS, outline=2)
    if view == "back":
        for lx in (cx - 36, cx + 36):
            draw.rounded_rect(ctx, lx - 6, cy + 2, 12, 9, 3)
            draw.radial(ctx, palette.RED, outline=2)
        draw.rounded_rect(ctx, cx - 14, cy + 5, 28, 9, 2)
        draw.flat(ctx, palette.YELLOW, outline=2)
    else:
        for lx in (cx - 32, cx + 32):
            draw.circle(ctx, lx, cy + 7, 7)
            draw.radial(ctx, palette.YELLOW, outline=2)
        ctx.arc(cx, cy + 4, 12, 0.2 * math.pi, 0.8 * math.pi)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(3)
        ctx.stroke()


for _n, _view, _word in ((1, "side", "SIDE"), (2, "back", "BACK"), (3, "front", "FRONT")):
    def _make(view, word):
        def fn(ctx, w, h):
            # In the sign's window, at the picture's left (see SIGN_X).
            cx, _ = _on(LABEL_POS, w, h, WINDOW_CX, 0)
            ctx.save()
            ctx.translate(cx, 34)
            ctx.scale(0.6, 0.6)
            _label_car(ctx, view, 0, 0)
            ctx.restore()
            draw.text(ctx, word, cx, 74, 17, palette.YELLOW, outline=2.2)
        fn.__module__ = __name__
        return fn
    picture(f"text/{_n}.png", LABEL_W, LABEL_H,
            f"view label: a small white car seen from the {_view} and the word {_word}")(_make(_view, _word))


@picture("pizza/selection 2/next-btn.png", 100, 100, "the Back button drawn upside down (arrow to the right, "
         "lit from below): the game turns it by 180")
def assembly_back_button(ctx, w, h):
    draw.arrow_button(ctx, w, h, palette.BUTTON_BACK, "left", turned=180)


# --- previews ----------------------------------------------------------------------------------

def _place(ctx, img, x, y, rot=0.0, anchor=(0.5, 0.5), scale=1.0, sh=640):
    """Draws a surface the way the game places a sprite: (x, y) y-up, anchor, rotation clockwise."""
    ctx.save()
    ctx.translate(x, sh - y)
    ctx.rotate(math.radians(rot))
    ctx.scale(scale, scale)
    iw, ih = img.get_width(), img.get_height()
    ctx.set_source_surface(img, -anchor[0] * iw, -(1 - anchor[1]) * ih)
    ctx.paint()
    ctx.restore()


@preview("workshop-tray-frame", 960, 640,
         "the tray frame over the assembly station with the tyre tray's ten icons at their places "
         "(content not scrolled; the red box is the tray's viewport)")
def preview_tray(ctx, load):
    render_scene(ctx, assembly_scene(load, 1, robot_x=-284.2253, hand=False))
    frame = load("cars/car 1/front/roters/grid/grid.png")
    fw, fh = frame.get_width(), frame.get_height()
    fx, fy = FRAME_POS
    _place(ctx, frame, fx, fy)
    left, bottom = fx - fw / 2, fy - fh / 2
    # Tyre tray: viewport (fw + 50, fh - 150) at (-17.3, 80.38) in the frame; content at offset 0.
    vx, vy = left - 17.305832, bottom + 80.38031
    vw, vh = fw + 50, fh - 150
    ctx.save()
    ctx.rectangle(vx, 640 - vy - vh, vw, vh)
    ctx.clip()
    y = 640 * 0.1
    for i in range(1, 11):
        icon = try_load(load, f"cars/car 1/grid tyres/{i}.png") or stand_in(80, 96, palette.PAINTS[i - 1], str(i))
        _place(ctx, icon, vx + 960 * 0.04, vy + y)
        y += icon.get_height() + 30
    ctx.restore()
    ctx.set_source_rgba(1, 0, 0, 0.8)
    ctx.set_line_width(1)
    ctx.rectangle(vx, 640 - vy - vh, vw, vh)
    ctx.stroke()


SIDE_BODY = {1: ("cars/car 1/1.png", (441.12662, 300.00003)), 3: ("cars/car 3/1.png", (429.29556, 272.00006))}
PART2 = {1: ("cars/car 1/2.png", (218.02805, -2.000015)), 3: ("cars/car 3/2.png", (211.02805, 3.000015))}
TOUCH2 = {1: (491.8308, 290), 3: (468.1691, 264.00003)}


def assembly_scene(load, car=1, robot_x=84.22531, arm_angle=0.0, part=None, hand=True):
    """The assembly station's fixed nodes; `part` is (picture, place on the arm)."""
    nodes = [Node(load("cars/bg-1.png"), (480, 320), z=0),
             Node(load("gril.png"), (561.1267, 570), z=1),
             Node(load("board/1.png"), BOARD_POS, z=2),
             Node(load("board/2.png"), GLOW_POS, z=3),
             Node(load("text/1.png"), LABEL_POS, z=3)]
    stand = Node(load("stand.png"), (410.70435, 162), z=4)
    for path, pos in (("stand/1.png", (312.6762, -93.999954)), ("stand/2.png", (321.12695, -93.99994)),
                      ("stand/3.png", (317.74658, -21.99997)), ("stand/4.png", (312.6762, -23.99997))):
        stand.add(Node(load(path), pos, z=-2))
    nodes += [stand, Node(load("stand/0.png"), (424.22543, 22.000046), z=3)]
    rob = Node(load("Rebort/R.png"), (robot_x, 461.99997), z=10)
    arm = rob.add(Node(load("Rebort/RR.png"), ARM_AT, rot=arm_angle, anchor=(0.15, 0.5), z=10))
    path, place = part or PART2[car]
    img = try_load(load, path) or stand_in(110, 110, palette.PINK, "part")
    arm.add(Node(img, place, z=-10))
    nodes.append(rob)
    body_path, body_pos = SIDE_BODY[car]
    body = try_load(load, body_path) or stand_in(792, 228, palette.BLUE, "side body")
    nodes.append(Node(body, body_pos, z=3))
    if hand:
        nodes.append(Node(load("indication-hand.png"), TOUCH2[car], rot=90, z=20))
    nodes.append(Node(load("pizza/selection 2/next-btn.png"), (100.19997, 570.3299), rot=-180, z=10))
    return nodes


@preview("workshop-assembly-rest", 960, 640, "assembly station at creation (car 1): robot home with part 2 "
         "on its arm, the hand on the first touch square, board with the side label")
def preview_assembly(ctx, load):
    render_scene(ctx, assembly_scene(load, 1))


def _mark(ctx, x, y, colour=(1, 0, 0)):
    draw.circle(ctx, x, 640 - y, 10)
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(2.5)
    ctx.stroke()


@preview("workshop-assembly-swing", 1920, 640, "car 1 steps 2 and 9 at the end of the arm's swing; the red "
         "ring is where the part is then fitted on the body")
def preview_assembly_swing(ctx, load):
    body_pos, bw, bh = (441.12662, 300.00003), 792, 228
    try:
        b = load("cars/car 1/1.png")
        bw, bh = b.get_width(), b.get_height()
    except Exception:
        pass
    for k, (tx, angle, part, fitted) in enumerate((
            (491.8308, 30, ("cars/car 1/2.png", (218.02805, -2.000015)), (466.47888, 128)),
            (654.0845, 50, ("cars/car 1/tyres/1.png", (179.15485, 5.999985)), (606.7605, 42)))):
        ctx.save()
        ctx.translate(960 * k, 0)
        ctx.rectangle(0, 0, 960, 640)
        ctx.clip()
        render_scene(ctx, assembly_scene(load, 1, robot_x=tx - 200, arm_angle=angle, part=part, hand=False))
        _mark(ctx, body_pos[0] - bw / 2 + fitted[0], body_pos[1] - bh / 2 + fitted[1])
        ctx.restore()


@preview("workshop-board", 960, 240, "the sign board: bare, then with the glow and each of the three labels")
def preview_board(ctx, load):
    b, g = load("board/1.png"), load("board/2.png")
    for k, label in enumerate((None, "text/1.png", "text/2.png", "text/3.png")):
        ox = 120 + k * 240 - BOARD_POS[0]
        nodes = [Node(b, (BOARD_POS[0] + ox, BOARD_POS[1] - 380), z=2)]
        if k % 2:
            nodes.append(Node(g, (GLOW_POS[0] + ox, GLOW_POS[1] - 380), z=3))
        if label:
            nodes.append(Node(load(label), (LABEL_POS[0] + ox, LABEL_POS[1] - 380), z=3))
        ctx.save()
        ctx.translate(0, 240 - 640)
        render_scene(ctx, nodes)
        ctx.restore()
