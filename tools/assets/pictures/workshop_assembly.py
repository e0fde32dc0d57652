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
  content 1900) at most 164 high. The paint station: bottles (factor 2.3, gap 30, content 1748)
  at most 140 high, sticker thumbnails (factor 1.7, gap 40, content 1292) at most 86 high.
- Width: tray icons are centred at x 38.4 of a content whose left edge is the viewport's, so an
  icon wider than 76.8 loses its leftmost pixels: draw tray icons 80 wide with their leftmost
  2 pixels clear. Their centres fall at x 19.4 .. 21.1 of the frame (screen x ~ 835), so the
  column stands on the frame's left rail and half over the car-side; the frame's right edge at
  x 140.6 meets the screen edge, the last 9 points are off screen.
- Visible part of the frame: y 82 .. 722 of its own (y-up); the cap above 690 shows its lower
  half only, the foot below 80 is never seen.
"""

import math

import cairo

from gbart import draw, palette
from gbart.draw import INK, up
from gbart.registry import ICON, picture, preview  # noqa: F401

FRAME_W, FRAME_H = 150, 760
FRAME_POS = (894.36615, 298)


# --- tray frame --------------------------------------------------------------------------------

def _bolt(ctx, cx, cy, r=5):
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, palette.CHROME, outline=2)
    ctx.set_source_rgba(*INK, 0.6)
    ctx.set_line_width(1.6)
    ctx.move_to(cx - r * 0.55, cy)
    ctx.line_to(cx + r * 0.55, cy)
    ctx.stroke()


@picture("cars/car 1/front/roters/grid/grid.png", FRAME_W, FRAME_H,
         "tall tray frame at the right edge: a rounded blue cabinet with a chrome rail on its left, "
         "the design choices scroll over it")
def tray_frame(ctx, w, h):
    blue = draw.rgb("#4a9bff")
    # Cabinet body; the right edge runs off screen so it needs no rounding there.
    draw.rounded_rect(ctx, 8, 6, w + 20, h - 12, 26)
    draw.shaded(ctx, blue, outline=4, gloss=False)
    # Recessed inner well where the choices slide.
    g = cairo.LinearGradient(22, 0, w, 0)
    g.add_color_stop_rgb(0, *draw.lighter(blue, 0.62))
    g.add_color_stop_rgb(1, *draw.lighter(blue, 0.35))
    draw.rounded_rect(ctx, 22, up(h, 684), w, 684 - 90, 20)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*INK, 0.55)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Soft shine stripes on the well, as on a glass front.
    ctx.save()
    draw.rounded_rect(ctx, 22, up(h, 684), w, 684 - 90, 20)
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.28)
    for y0 in range(60, h, 220):
        ctx.move_to(22, y0 + 70)
        ctx.line_to(w, y0)
        ctx.line_to(w, y0 + 26)
        ctx.line_to(22, y0 + 96)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    # Chrome rail on the left, the spine of the column of choices.
    draw.rounded_rect(ctx, 2, 40, 22, h - 80, 11)
    draw.shaded(ctx, palette.CHROME, outline=3)
    for fy in range(110, 700, 120):
        _bolt(ctx, 13, up(h, fy), 5)
    # The cap at the top: only its lower half is on screen, so its face sits low.
    draw.rounded_rect(ctx, 16, 6, w + 10, 64, 22)
    draw.shaded(ctx, palette.YELLOW, outline=4)
    for bx in (44, 104):
        _bolt(ctx, bx, up(h, 712), 6)
    # Up and down chevrons on the cap and the foot: the column can be dragged.
    for cy, d in ((up(h, 700), -1), (up(h, 40), 1)):
        ctx.move_to(62, cy - 6 * d)
        ctx.line_to(74, cy + 6 * d)
        ctx.line_to(86, cy - 6 * d)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(4)
        ctx.stroke()
    draw.rounded_rect(ctx, 16, up(h, 64), w + 10, 58, 22)
    draw.shaded(ctx, palette.YELLOW, outline=4)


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
         "the tray frame at its place with ten 80-point stand-in icons at the tyre-tray positions")
def preview_tray(ctx, load):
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
    for i in range(10):
        cx, cy = vx + 960 * 0.04, vy + y
        draw.rounded_rect(ctx, cx - 40, 640 - cy - 40, 80, 80, 14)
        draw.flat(ctx, palette.PAINTS[i], outline=3)
        draw.text(ctx, str(i + 1), cx, 640 - cy, 30, palette.WHITE, outline=2)
        y += 80 + 30
    ctx.restore()
    ctx.set_source_rgba(1, 0, 0, 0.8)
    ctx.set_line_width(1)
    ctx.rectangle(vx, 640 - vy - vh, vw, vh)
    ctx.stroke()
