"""The desktop host's exit dialogue: a panel with the question and two big round buttons.

The host centres the panel in the window and puts the buttons on its lower half, so the panel
leaves that half plain. Buttons are 170 points across, well over a child's fingertip; the
pressed pictures sink the button a little and darken it.
"""

import math

from gbart import draw, palette
from gbart.draw import up
from gbart.registry import picture

PANEL_W, PANEL_H = 620, 400
BUTTON = 170


@picture("desktop/exit panel.png", PANEL_W, PANEL_H,
         "exit dialogue: a cream rounded panel with a sky-blue band reading \"Leave the game?\"")
def exit_panel(ctx, w, h):
    m = 8  # room for the outline and the shadow
    # A soft drop shadow under the panel.
    draw.rounded_rect(ctx, m + 4, m + 10, w - 2 * m - 4, h - 2 * m - 8, 44)
    ctx.set_source_rgba(0, 0, 0, 0.22)
    ctx.fill()
    draw.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 6, 44)
    draw.shaded(ctx, palette.CREAM, outline=5, shade=0.12)

    # The band with the question across the top.
    band_h = 118
    ctx.save()
    draw.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 6, 44)
    ctx.clip()
    draw.vertical_gradient(ctx, 0, 0, w, m + band_h, draw.lighter(palette.BLUE, 0.45), palette.BLUE)
    ctx.restore()
    ctx.move_to(m + 2, m + band_h)
    ctx.line_to(w - m - 2, m + band_h)
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(4)
    ctx.stroke()
    draw.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 6, 44)
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(5)
    ctx.stroke()

    draw.text(ctx, "Leave the game?", w / 2, m + band_h / 2 + 2, 50, palette.WHITE, outline=3.5)

    # Little gears in the lower corners, away from the buttons.
    for cx, cy, r, colour in ((62, up(h, 62), 26, palette.YELLOW), (w - 62, up(h, 62), 26, palette.ORANGE)):
        _gear(ctx, cx, cy, r, colour)


def _gear(ctx, cx, cy, r, colour):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = i * math.pi * 2 / (teeth * 4)
        rr = r if (i // 2) % 2 == 0 else r * 0.74
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    draw.smooth_polygon(ctx, pts, 2.5)
    draw.shaded(ctx, colour, outline=2.5)
    draw.circle(ctx, cx, cy, r * 0.3)
    draw.flat(ctx, palette.CREAM, outline=2.5)


def _round_button(ctx, w, h, colour, pressed, mark):
    cx, cy, r = w / 2, h / 2, w / 2 - 8
    sink = 5 if pressed else 0
    if not pressed:
        draw.circle(ctx, cx, cy + 5, r)
        ctx.set_source_rgb(*draw.darker(colour, 0.45))
        ctx.fill()
    face = draw.darker(colour, 0.18) if pressed else colour
    draw.circle(ctx, cx, cy + sink, r - (0 if pressed else 3))
    draw.radial(ctx, face, outline=4.5)
    mark(ctx, cx, cy + sink, r * 0.52)


def _tick(ctx, cx, cy, s):
    ctx.move_to(cx - s * 0.85, cy + s * 0.02)
    ctx.line_to(cx - s * 0.25, cy + s * 0.6)
    ctx.line_to(cx + s * 0.9, cy - s * 0.62)
    _fat_stroke(ctx, s * 0.42)


def _cross(ctx, cx, cy, s):
    d = s * 0.68
    ctx.move_to(cx - d, cy - d)
    ctx.line_to(cx + d, cy + d)
    ctx.move_to(cx + d, cy - d)
    ctx.line_to(cx - d, cy + d)
    _fat_stroke(ctx, s * 0.42)


def _fat_stroke(ctx, width):
    """A white mark with the house outline round it. The path is consumed."""
    path = ctx.copy_path()
    ctx.set_source_rgb(*draw.INK)
    ctx.set_line_width(width + 8)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*palette.WHITE)
    ctx.set_line_width(width)
    ctx.stroke()


for _name, _colour, _mark, _words in (("yes", palette.GREEN, _tick, "a white tick"),
                                      ("no", palette.RED, _cross, "a white cross")):
    for _pressed in (False, True):
        def _draw(ctx, w, h, colour=_colour, pressed=_pressed, mark=_mark):
            _round_button(ctx, w, h, colour, pressed, mark)
        picture(f"desktop/exit {_name}{' pressed' if _pressed else ''}.png", BUTTON, BUTTON,
                f"exit dialogue {_name} button{', pressed' if _pressed else ''}: "
                f"a round {'green' if _name == 'yes' else 'red'} button with {_words}",
                swap=f"exit {_name}")(_draw)
