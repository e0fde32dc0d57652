"""The desktop host's exit dialogue: a panel with the question and two big round buttons.

The host centres the panel in the window and puts the buttons on its lower half, so the panel
leaves that half plain. Buttons are 170 points across, well over a child's fingertip; the
pressed pictures sink the button a little and darken it.
"""

import math

import cairo

from gbart import draw, palette
from gbart.draw import up
from gbart.registry import picture

PANEL_W, PANEL_H = 620, 400
BUTTON = 170


def _banded_panel(ctx, w, h, band_h, band_top, band, title, title_size):
    """A cream rounded panel with a soft shadow and a band across its top holding `title`."""
    m = 8  # room for the outline and the shadow
    draw.rounded_rect(ctx, m + 4, m + 10, w - 2 * m - 4, h - 2 * m - 8, 44)
    ctx.set_source_rgba(0, 0, 0, 0.22)
    ctx.fill()
    draw.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 6, 44)
    draw.shaded(ctx, palette.CREAM, outline=5, shade=0.12)
    ctx.save()
    draw.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 6, 44)
    ctx.clip()
    draw.vertical_gradient(ctx, 0, 0, w, m + band_h, band_top, band)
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
    draw.text(ctx, title, w / 2, m + band_h / 2 + 2, title_size, palette.WHITE, outline=3.5)


@picture("desktop/exit panel.png", PANEL_W, PANEL_H,
         "exit dialogue: a cream rounded panel with a sky-blue band reading \"Leave the game?\"")
def exit_panel(ctx, w, h):
    _banded_panel(ctx, w, h, 118, draw.lighter(palette.BLUE, 0.45), palette.BLUE, "Leave the game?", 50)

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


# --- the grown-ups' gate in front of every link out of the game ---------------------------------
#
# A sum written in words and a keypad: a child who cannot read yet cannot pass it. The host
# lays the question out from word pictures, so each is only as wide as its word.

GATE_W, GATE_H = 700, 540
GATE_BAND = 88
GATE_KEY = 84
GATE_WORD_H = 60
GATE_WORD_SIZE = 38
GATE_DIGIT_W, GATE_DIGIT_H = 44, 60
GATE_NUMBERS = ("two", "three", "four", "five", "six", "seven", "eight", "nine")


@picture("desktop/gate panel.png", GATE_W, GATE_H,
         "grown-ups' gate: a cream rounded panel with a green band reading \"Ask a grown-up\", "
         "a line saying a web page opens, and two empty answer boxes")
def gate_panel(ctx, w, h):
    m = 8
    _banded_panel(ctx, w, h, GATE_BAND, draw.lighter(palette.GREEN, 0.4), palette.GREEN, "Ask a grown-up", 44)
    # What the answer does, before anyone types it.
    draw.font(ctx, 22, bold=False)
    note = "The answer opens a web page in your browser."
    ctx.move_to(w / 2 - ctx.text_extents(note)[4] / 2, m + GATE_BAND + 36)
    ctx.text_path(note)
    ctx.set_source_rgb(*draw.mix(draw.INK, palette.CREAM, 0.3))
    ctx.fill()
    # The answer's two boxes, centred under the question (the host puts the digits in them).
    for cx in gate_box_centres(w):
        draw.rounded_rect(ctx, cx - 36, GATE_BOX_TOP, 72, 84, 16)
        draw.flat(ctx, palette.WHITE, outline=4)


# Where the host finds the answer boxes: x centres, and the boxes' top (y down) on the panel.
GATE_BOX_TOP = 206


def gate_box_centres(w):
    return (w / 2 - 44, w / 2 + 44)


def _word_width(word):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1)
    ctx = cairo.Context(surface)
    draw.font(ctx, GATE_WORD_SIZE)
    return int(math.ceil(ctx.text_extents(word)[4])) + 12


def _gate_word(word):
    # On one baseline, not centred on their ink: "plus" would ride higher than "five".
    def _draw(ctx, w, h):
        draw.font(ctx, GATE_WORD_SIZE)
        ctx.move_to(6 - ctx.text_extents(word)[0], h / 2 + GATE_WORD_SIZE * 0.36)
        # As outlines, so that both sets draw the same shapes.
        ctx.text_path(word)
        ctx.set_source_rgb(*draw.INK)
        ctx.fill()
    return _draw


for _word in ("What is", "plus", "?") + GATE_NUMBERS:
    picture(f"desktop/gate word {_word}.png", _word_width(_word), GATE_WORD_H,
            f"grown-ups' gate: the word \"{_word}\" in dark ink, for the question")(_gate_word(_word))


def _gate_key(ctx, w, h, digit, pressed):
    """A plain grown-up's key, not one of the game's shiny buttons: a pale rounded square with
    a dark digit."""
    sink = 3 if pressed else 0
    if not pressed:
        draw.rounded_rect(ctx, 6, 9, w - 12, h - 13, 18)
        ctx.set_source_rgb(*draw.darker(palette.METAL, 0.35))
        ctx.fill()
    draw.rounded_rect(ctx, 6, 5 + sink, w - 12, h - 15, 18)
    draw.flat(ctx, draw.darker(palette.CHROME, 0.12) if pressed else palette.CHROME, outline=3.5)
    draw.text(ctx, str(digit), w / 2, 5 + sink + (h - 15) / 2, 40, draw.INK, bold=True)


for _digit in range(10):
    for _pressed in (False, True):
        def _draw_key(ctx, w, h, digit=_digit, pressed=_pressed):
            _gate_key(ctx, w, h, digit, pressed)
        picture(f"desktop/gate key {_digit}{' pressed' if _pressed else ''}.png", GATE_KEY, GATE_KEY,
                f"grown-ups' gate: a pale rounded key with a dark {_digit}"
                f"{', pressed' if _pressed else ''}", swap=f"gate key {_digit}")(_draw_key)

    def _draw_digit(ctx, w, h, digit=_digit):
        draw.text(ctx, str(digit), w / 2, h / 2, 50, draw.INK)
    picture(f"desktop/gate digit {_digit}.png", GATE_DIGIT_W, GATE_DIGIT_H,
            f"grown-ups' gate: a dark {_digit} for an answer box", swap="gate digit")(_draw_digit)


@picture("desktop/gate box next.png", 84, 96,
         "grown-ups' gate: a blue ring round the answer box that the next key fills")
def gate_box_next(ctx, w, h):
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, 20)
    ctx.set_source_rgb(*palette.BLUE)
    ctx.set_line_width(5)
    ctx.stroke()


# --- the sound badge that M shows for a moment --------------------------------------------------

SOUND_BADGE = 120


def _sound_badge(ctx, w, h, on):
    draw.rounded_rect(ctx, 6, 6, w - 12, h - 12, 28)
    ctx.set_source_rgba(*draw.INK, 0.72)
    ctx.fill()
    cx, cy = w / 2 - 14, h / 2
    # The speaker: a box and its cone.
    draw.polygon(ctx, [(cx - 26, cy - 13), (cx - 10, cy - 13), (cx + 10, cy - 32), (cx + 10, cy + 32),
                       (cx - 10, cy + 13), (cx - 26, cy + 13)])
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*palette.WHITE)
    ctx.fill_preserve()
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(7)
    if on:
        for r in (22, 38):
            ctx.arc(cx + 12, cy, r, -0.8, 0.8)
            ctx.stroke()
    else:
        d = 13
        ox = cx + 36
        ctx.set_source_rgb(*palette.RED)
        ctx.move_to(ox - d, cy - d)
        ctx.line_to(ox + d, cy + d)
        ctx.move_to(ox + d, cy - d)
        ctx.line_to(ox - d, cy + d)
        ctx.stroke()


picture("desktop/sound on.png", SOUND_BADGE, SOUND_BADGE,
        "sound badge: a white speaker with two sound waves on a dark rounded square",
        swap="sound badge")(lambda ctx, w, h: _sound_badge(ctx, w, h, True))
picture("desktop/sound off.png", SOUND_BADGE, SOUND_BADGE,
        "sound badge: a white speaker with a red cross on a dark rounded square",
        swap="sound badge")(lambda ctx, w, h: _sound_badge(ctx, w, h, False))
