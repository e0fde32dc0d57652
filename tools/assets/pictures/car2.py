"""Car 2, the fire engine, in every scene: the assembly station's three views and their
parts, its front bumpers, the scratch station car, the selection button, the paint station
car in its ten colours, and its stickers.

Sizes others rely on:
- The side body "cars/car 2/1.png" is 760 x 184 (the cab faces right, the way the car drives
  in, roof at y 180: the game fits the headlight at x 723 and the rear ladder at x 72). The
  game fits the wheels (radius 58) at y 42 and 30, lower than on car 1, so the picture is short: at
  its place (458.03, 274) its bottom is at scene y 182 and the wheels' bottoms at 166 and 154,
  behind the lift's slab (y 148 .. 176) like car 4's. The scratch station puts it at
  (503.90, 268): its sill (y 10) then rests on the lift's pads at scene y 186.
- The paint station car "carr/2.png" and the painted cars "colors car/car2/%d.png" are
  760 x 230 with a taller cab (roof at y 196, the roof light's place at y 206 above it) facing
  right, the way the car drives in the finale and is carried off in the selection, so that
  at (439.44, 308) the wheels rest on the stand. Their wheel arches are cut out, because the
  paint station and the finale put the wheels behind the car. `Side` holds both heights.
- Back body 458 x 236 (roof top y 218) and front body 472 x 192 (roof top y 166), as car 1's,
  so that car 1's back parts and roof lights land on them the same way and both rest on the
  stand. The front bumpers are 450 x 76, the bar under 6 clear rows: fitted at y -26, then
  moved to y -20 once chosen, the bar's top overlaps the body's foot and its lip reaches down
  to the lift. Before the choice the bumper is design 1, as on every car.
- Stickers "stickers/car 2/%d.png" are 78 x 78; they sit on the crew door, under the hose reel.

Coordinates from the game's layout are y-up from a picture's bottom-left corner; the helpers
here take them as given and turn them into cairo's y-down with `draw.up`.
"""

import contextlib
import dataclasses
import math
from dataclasses import dataclass

import cairo

from gbart import designs, draw, palette, stickers
from gbart.draw import INK, rgb, up
from gbart.registry import ICON, picture

FIRE = rgb("#ee3a36")
PRIMER = rgb("#b9bfca")
TRIM = palette.CHROME
GLASS = palette.GLASS
LAMP = rgb("#fff3a8")
GOLD = rgb("#ffc23d")

# --- the side view -------------------------------------------------------------------------

SIDE_W, SIDE_H = 760, 184
# The paint station car is taller, its cab too (see Side): at its place its wheels rest on the
# stand.
PAINT_H = 230
SIDE_POS = (458.02805, 274.0001)
# Fitted places of the side parts on the body (y-up, the cab on the right), their arm places
# and arm angles.
SIDE_PARTS = {
    2: ((401.6902, 80), 4, (218.02805, -2.000015), 30),
    3: ((722.8169, 121.999985), 4, (211.26749, 11.999985), 20),
    4: ((72.11279, 98.000015), 4, (201.12674, 13.999985), 20),
    5: ((445.63382, 162), 4, (223.09854, 1.999985), 5),
    6: ((344.22525, 156.00002), 5, (199.4365, 25.999985), 10),
    7: ((584.22546, 156), 5, (202.81693, 15.999985), 5),
}
WHEELS = {9: ((188.73248, 29.999985), 2), 10: ((648.45074, 42), 3)}
SIDE_TOUCH = {2: (478.3096, 250), 3: (816.33777, 280), 4: (145.35187, 242), 5: (529.01385, 318),
              6: (401.83075, 301.99997), 7: (654.0843, 297.99997), 9: (268.73224, 209.99997),
              10: (723.3801, 221.99998)}
# Where the paint station and the finale put the wheels, the roof light and the sticker.
PAINT_WHEELS = ((112.23959, 41.99994), (571.9579, 31.99997))
PAINT_ROOF = (313.5211, 206.00006)
FINALE_STICKER = (382.97168, 98)
PAINT_STICKER_SCENE = (437.05624, 308)
PAINT_CAR_SCENE = (439.43677, 307.99997)

TYRE = designs.TYRE_SIZE
ARCH_R = designs.TYRE_RADIUS + 7

# Silhouette (y-up): a tall crew cab in front, a lower equipment box behind.
CAB_END = 452


@dataclass(frozen=True)
class Side:
    """Heights of a side view (y up). The game fits the rear wheel 12 points lower than the front
    one and both lower than on car 1, so the assembly body is a short picture, which puts it
    higher on the lift, with a lower cab; the paint station's car keeps the tall cab its roof
    light stands on. The windows and the reel are drawn `dy` below their fitted places."""
    cab: float                # cab roof
    box: float                # equipment box roof
    bottom: float             # sill
    crew: tuple               # crew window: dy, glass width and height
    door: tuple               # door window: the same
    reel: tuple               # hose reel: dy, radius
    shutter: tuple            # locker shutters: top, height
    cab_end: float = 452      # where the cab meets the box, from the front


# The paint station's car is drawn facing right (see side_body), its cab reaching further back
# so that the finale's roof light, fitted at x 313.5, stands on the cab roof.
PAINT = Side(cab=196, box=164, bottom=14, crew=(0, 92, 46), door=(0, 112, 56), reel=(0, 34),
             shutter=(154, 52), cab_end=512)
ASSEMBLY = Side(cab=180, box=156, bottom=10, crew=(8, 92, 36), door=(4, 112, 40), reel=(9, 30),
                shutter=(148, 46))

# Part picture sizes: the assembly's, each holding its drawing about the fitted place.
BADGE = (86, 96)
HEADLIGHT = (40, 58)
REAR_LADDER = (50, 156)
CREW_WINDOW = (96, 56)
REEL = (74, 82)
DOOR_WINDOW = (116, 52)


def side_outline(ctx, h=SIDE_H, g=PAINT):
    draw.soft_polygon(ctx, [
        (6, up(h, g.bottom + 4), 8),
        (4, up(h, 150), 10),
        (16, up(h, g.cab), 40),
        (g.cab_end, up(h, g.cab), 10),
        (g.cab_end, up(h, g.box), 6),
        (754, up(h, g.box), 12),
        (754, up(h, g.bottom), 10),
        (40, up(h, g.bottom), 10),
    ])


def arches(ctx, h=SIDE_H, wheels=PAINT_WHEELS):
    for (x, y) in wheels:
        draw.circle(ctx, x, up(h, y), ARCH_R)


def inset(ctx, colour, outline=2.0):
    """A recess in the body: a darker fill with a soft shadow along its top edge."""
    path = ctx.copy_path()
    x, y, w, hh = draw.bounds(ctx)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    g = cairo.LinearGradient(0, y, 0, y + min(14, hh))
    g.add_color_stop_rgba(0, 0, 0, 0, 0.28)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    draw.outline_path(ctx, path, outline)


@contextlib.contextmanager
def painted(ctx, outline_fn, colour):
    """Paints the body panel outline_fn makes; what the with block draws stays inside it, and
    the outline goes on after."""
    outline_fn(ctx)
    draw.shaded(ctx, colour, outline=0, gloss=False, shade=0.22)
    ctx.save()
    outline_fn(ctx)
    ctx.clip()
    yield
    ctx.restore()
    outline_fn(ctx)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(draw.OUTLINE)
    ctx.stroke()


def band(ctx, h, w, colour=palette.WHITE):
    """The band along the truck at y 56 .. 72, a line along either edge."""
    ctx.rectangle(0, up(h, 72), w, 16)
    ctx.set_source_rgb(*colour)
    ctx.fill()
    line(ctx, [(0, up(h, 72)), (w, up(h, 72))], 2.0)
    line(ctx, [(0, up(h, 56)), (w, up(h, 56))], 2.0)


def streak(ctx, x, y, w, h, alpha):
    """A gloss streak along a roof, top-left corner at (x, y)."""
    draw.rounded_rect(ctx, x, y, w, h, h / 2)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def shutter(ctx, body, x, y, w, h, r, slats):
    """A roller shutter of `slats` slats, its top-left corner at (x, y)."""
    draw.rounded_rect(ctx, x, y, w, h, r)
    inset(ctx, draw.darker(body, 0.12))
    for i in range(1, slats):
        yy = y + i * h / slats
        line(ctx, [(x + 6, yy), (x + w - 6, yy)], 1.6, INK, 0.45)


def line(ctx, pts, width=2.0, colour=INK, alpha=1.0):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgba(*colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def roof_ladder(ctx, x0, x1, yb, yt):
    """A ladder lying on a roof, seen from the side: two rails and rungs (cairo y)."""
    for yy in (yb, yt):
        draw.rounded_rect(ctx, x0, yy - 4, x1 - x0, 8, 4)
        draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    x = x0 + 14
    while x < x1 - 8:
        draw.rounded_rect(ctx, x - 3, yt, 6, yb - yt, 3)
        draw.shaded(ctx, draw.darker(TRIM, 0.1), outline=1.6, gloss=False)
        x += 26
    for yy in (yb, yt):
        draw.rounded_rect(ctx, x0, yy - 4, x1 - x0, 8, 4)
        draw.shaded(ctx, TRIM, outline=2.0, gloss=False)


def side_body(ctx, colour, finished, h=SIDE_H, geo=None):
    """The side view. `finished` draws it as the paint station shows it: every side part in
    place and the wheel arches open; otherwise the assembly's bare body with a socket for each
    part.

    Both face right, the way the car drives: drawn front-left and mirrored, so every place
    here is taken at SIDE_W - x of the game's. Finished, the arches are where the paint
    station puts the wheels (PAINT_WHEELS), the front arch under the front door, and the
    features there give way to it."""
    body = colour
    dark = draw.darker(body, 0.3)
    geo = geo or (PAINT if finished else ASSEMBLY)
    right = finished
    wheels = [(SIDE_W - x, y) for x, y in (PAINT_WHEELS if finished else [p for p, _ in WHEELS.values()])]
    end = geo.cab_end
    box0 = end + 14              # the box's features start behind the cab
    ctx.save()
    mirror(ctx)
    # The roof ladder's rails, closer together on the assembly's lower box.
    rails = (geo.box + 8, geo.box + 26) if finished else (geo.box + 6, geo.box + 20)

    # Ladder on the box roof and its posts, behind the body.
    for x in (box0 + 14, 730):
        draw.rounded_rect(ctx, x - 4, up(h, rails[0] + 6), 8, 16, 3)
        draw.shaded(ctx, draw.darker(TRIM, 0.25), outline=2.0, gloss=False)
    # Main body.
    with painted(ctx, lambda c: side_outline(c, h, geo), body):
        # Dark skirt along the bottom.
        ctx.rectangle(0, up(h, geo.bottom + 12), SIDE_W, 12)
        ctx.set_source_rgb(*dark)
        ctx.fill()
        # White band along the whole truck with a thin chrome line under it.
        band(ctx, h, SIDE_W, palette.WHITE if colour != palette.PAINTS[9] else FIRE)
        # Panel joint between cab and box.
        line(ctx, [(end - 2, up(h, geo.box)), (end - 2, up(h, geo.bottom))], 2.4)
        # Door seams of the cab; the bare shell (also the scratch station's) is left plain. Facing
        # right, the front door stands over the front wheel's arch.
        if finished:
            ctx.save()
            ctx.rectangle(-10, -10, SIDE_W + 20, h + 20)
            for (x, y) in wheels:
                ctx.new_sub_path()
                ctx.arc_negative(x, up(h, y), ARCH_R + 9, 2 * math.pi, 0)
            ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
            ctx.clip()
            ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
            for x0, x1 in ((104, 252), (262, end - 16)):
                seam = up(h, geo.cab - 7)
                draw.soft_polygon(ctx, [(x0, seam, 12), (x1, seam, 12), (x1, up(h, 26), 8), (x0, up(h, 26), 8)])
                ctx.set_source_rgba(*INK, 0.55)
                ctx.set_line_width(2.0)
                ctx.stroke()
            ctx.restore()
        # Door handles.
        for x in (230, 424):
            draw.rounded_rect(ctx, x - 12, up(h, 112) - 4, 24, 8, 4)
            draw.shaded(ctx, TRIM, outline=1.8, gloss=False)
        # Locker shutters of the box, above and behind the back wheel.
        # Facing right the back wheel is further back: the shutter ends before its arch, the
        # lockers sit either side of it.
        sw = 182 - (box0 - 470) - (56 if right else 0)
        shutter(ctx, body, box0, up(h, geo.shutter[0]), sw, geo.shutter[1], 8, 5)
        draw.rounded_rect(ctx, box0 + sw / 2 - 14, up(h, geo.shutter[0] - 20) - 4, 28, 8, 4)
        draw.shaded(ctx, TRIM, outline=1.8, gloss=False)
        draw.rounded_rect(ctx, box0 - 2, up(h, 52), 30, 34, 6)
        inset(ctx, draw.darker(body, 0.12))
        if right:
            draw.rounded_rect(ctx, 724, up(h, 52), 24, 34, 6)
        else:
            draw.rounded_rect(ctx, 650, up(h, 52), 92, 34, 6)
        inset(ctx, draw.darker(body, 0.12))
        # Soft light from the top left on the cab, and a gloss streak along its roof.
        g = cairo.RadialGradient(90, up(h, 170), 0, 90, up(h, 170), 260)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.28)
        g.add_color_stop_rgba(1, 1, 1, 1, 0)
        ctx.set_source(g)
        ctx.paint()
        streak(ctx, 40, up(h, geo.cab - 6), end - 72, 7, 0.4)
        streak(ctx, box0, up(h, geo.box - 5), 740 - box0, 6, 0.3)

    # Fender lips around both wheel arches, a shade darker than the body.
    ctx.save()
    side_outline(ctx, h, geo)
    ctx.clip()
    for (x, y) in wheels:
        draw.circle(ctx, x, up(h, y), ARCH_R + 4)
        ctx.set_source_rgb(*draw.darker(body, 0.22))
        ctx.set_line_width(9)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*INK, 0.6)
        ctx.set_line_width(1.6)
        ctx.stroke()
        draw.circle(ctx, x, up(h, y), ARCH_R + 8.5)
        ctx.set_source_rgba(*INK, 0.6)
        ctx.stroke()
    ctx.restore()
    # Front grille strip, seen from the side.
    draw.rounded_rect(ctx, 2, up(h, 112), 8, 64, 4)
    draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    # Windscreen seen edge-on at the front corner.
    screen_top = geo.cab - 10
    draw.soft_polygon(ctx, [(10, up(h, 128), 4), (10, up(h, 128 + (screen_top - 128) * 24 / 58), 6),
                            (28, up(h, screen_top), 10), (42, up(h, screen_top), 6), (24, up(h, 128), 4)])
    draw.shaded(ctx, GLASS, outline=2.0, gloss=False)
    # Front bumper and step plates.
    draw.rounded_rect(ctx, 0, up(h, 40), 52, 24, 10)
    draw.shaded(ctx, TRIM, outline=2.4)
    if right:
        draw.rounded_rect(ctx, 272, up(h, 26), end - 300, 10, 5)
    else:
        draw.rounded_rect(ctx, 180, up(h, 26), 246, 10, 5)
    draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    # Rear lamp and rear bumper end.
    draw.rounded_rect(ctx, 744, up(h, 112), 14, 36, 5)
    draw.shaded(ctx, palette.RED, outline=2.0)
    draw.rounded_rect(ctx, 716, up(h, 30), 44, 20, 8)
    draw.shaded(ctx, TRIM, outline=2.2)
    # Ladder on the box roof.
    roof_ladder(ctx, box0, 748, up(h, rails[0]), up(h, rails[1]))

    if finished:
        # Open the arches so that the wheels behind show, then outline their edges.
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        arches(ctx, h, wheels)
        ctx.fill()
        ctx.restore()
        ctx.save()
        side_outline(ctx, h, geo)
        ctx.clip()
        arches(ctx, h, wheels)
        ctx.set_source_rgb(*INK)
        ctx.set_line_width(draw.OUTLINE)
        ctx.stroke()
        ctx.restore()
        for n, ((x, y), _, _, _) in SIDE_PARTS.items():
            if n == 4:
                finished_ladder(ctx, h, geo, colour)
            elif n != 2:  # the sticker takes the badge's place in the paint station
                PART_DRAW[n](ctx, SIDE_W - x, up(h, y), colour, geo)
    else:
        # The empty wheel arches; the fitted wheels cover most of them.
        ctx.save()
        side_outline(ctx, h, geo)
        ctx.clip()
        for (x, y) in wheels:
            designs.empty_well(ctx, x, up(h, y), ARCH_R, designs.TYRE_RADIUS)
            draw.circle(ctx, x, up(h, y), ARCH_R)
            draw.stroke(ctx, draw.OUTLINE)
        ctx.restore()
        sockets(ctx, body, h)
    ctx.restore()


def mirror(ctx, w=SIDE_W):
    """Turns a drawing made front-left to face right."""
    ctx.translate(w, 0)
    ctx.scale(-1, 1)


def sockets(ctx, body, h, g=ASSEMBLY):
    """Where each side part goes on the bare body: under the part's drawing, in the mirrored
    frame of side_body."""
    well = draw.darker(body, 0.35)

    def at(n):
        (x, y) = SIDE_PARTS[n][0]
        return SIDE_W - x, y

    for n, (dy, ww, wh) in ((7, g.door), (5, g.crew)):
        (x, y) = at(n)
        draw.rounded_rect(ctx, x - ww / 2 + 4, up(h, y) + dy - wh / 2 + 4, ww - 8, wh - 8, 11)
        inset(ctx, draw.mix(well, palette.NAVY, 0.3))
    (x, y) = at(3)
    designs.lamp_socket(ctx, x, up(h, y), 13, 20, 2.0)
    (x, y) = at(6)
    draw.circle(ctx, x, up(h, y) + g.reel[0], 15)
    inset(ctx, well)
    (x, y) = at(4)
    for yy in (y - 58, y + 58):
        draw.rounded_rect(ctx, x - 20, up(h, yy) - 4, 40, 8, 4)
        inset(ctx, well, outline=1.6)


# --- side parts (each drawn centred on (cx, cy), cairo y) ----------------------------------

def window(ctx, cx, cy, w, h, r, colour=None):
    """A side window: glass with a frame in the body colour and a diagonal shine."""
    if colour is not None:
        draw.rounded_rect(ctx, cx - w / 2, cy - h / 2, w, h, r)
        draw.shaded(ctx, colour, outline=draw.OUTLINE, gloss=False)
    bw = 6 if colour is not None else 0
    draw.rounded_rect(ctx, cx - w / 2 + bw, cy - h / 2 + bw, w - 2 * bw, h - 2 * bw, r - bw / 2)
    path = ctx.copy_path()
    g = cairo.LinearGradient(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
    g.add_color_stop_rgb(0, *draw.lighter(GLASS, 0.35))
    g.add_color_stop_rgb(1, *draw.darker(GLASS, 0.18))
    ctx.set_source(g)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.55)
    for off, wd in ((-0.18, 0.16), (0.06, 0.06)):
        x0 = cx + w * off
        ctx.move_to(x0, cy + h / 2 + 2)
        ctx.line_to(x0 + w * wd, cy + h / 2 + 2)
        ctx.line_to(x0 + w * wd + h * 0.7, cy - h / 2 - 2)
        ctx.line_to(x0 + h * 0.7, cy - h / 2 - 2)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.4)
    ctx.stroke()


def part_door_window(ctx, cx, cy, colour=FIRE, g=ASSEMBLY):
    dy, w, h = g.door
    window(ctx, cx, cy + dy, w, h, 14, colour)


def part_crew_window(ctx, cx, cy, colour=FIRE, g=ASSEMBLY):
    dy, w, h = g.crew
    window(ctx, cx, cy + dy, w, h, 13, colour)


def part_headlight(ctx, cx, cy, colour=FIRE, g=ASSEMBLY):
    w, h = HEADLIGHT
    draw.rounded_rect(ctx, cx - w / 2 + 2, cy - h / 2 + 2, w - 4, h - 4, 12)
    draw.shaded(ctx, TRIM, outline=draw.OUTLINE)
    draw.ellipse(ctx, cx - 2, cy, w / 2 - 9, h / 2 - 10)
    lamp_glass(ctx, cairo.RadialGradient(cx - 6, cy - 8, 1, cx - 2, cy, h / 2 - 8), 0.5, 0.15,
               (cx - 6, cy - 9, 3.5, 6))


def lamp_glass(ctx, g, middle, shade, shine):
    """Fills the current path with lamp glass, white where the radial gradient g starts, and
    puts the shine, an ellipse (cx, cy, rx, ry), on it."""
    g.add_color_stop_rgb(0, 1, 1, 1)
    g.add_color_stop_rgb(middle, *LAMP)
    g.add_color_stop_rgb(1, *draw.darker(LAMP, shade))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.0)
    ctx.stroke()
    draw.ellipse(ctx, *shine)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()


def part_reel(ctx, cx, cy, colour=FIRE, g=ASSEMBLY):
    """The hose reel: a drum with a coiled yellow hose and a crank."""
    cy += g.reel[0]
    r = g.reel[1]
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, draw.darker(TRIM, 0.12), outline=draw.OUTLINE)
    for k, rr in enumerate((r - 6, r - 13, r - 20)):
        draw.circle(ctx, cx, cy, rr)
        ctx.set_source_rgb(*(GOLD if k % 2 == 0 else draw.darker(GOLD, 0.12)))
        ctx.set_line_width(7.5)
        ctx.stroke_preserve()
        ctx.set_source_rgba(*INK, 0.5)
        ctx.set_line_width(1.2)
        ctx.stroke()
    draw.circle(ctx, cx, cy, 9)
    draw.radial(ctx, palette.RED, outline=2.0)
    draw.rounded_rect(ctx, cx - 3, cy - 3, r - 2, 6, 3)
    draw.shaded(ctx, TRIM, outline=1.6, gloss=False)
    draw.circle(ctx, cx + r - 5, cy, 4)
    draw.radial(ctx, palette.RED, outline=1.6)


def part_rear_ladder(ctx, cx, cy, colour=FIRE, g=ASSEMBLY, size=REAR_LADDER):
    """A short upright ladder to climb onto the roof."""
    w, h = size
    x0, x1 = cx - w / 2 + 5, cx + w / 2 - 5
    y0, y1 = cy - h / 2 + 3, cy + h / 2 - 3
    for x in (x0, x1 - 9):
        draw.rounded_rect(ctx, x, y0, 9, y1 - y0, 4.5)
        draw.shaded(ctx, TRIM, outline=2.2, gloss=False)
    # Rungs 21 apart; closer on a short ladder, so that it still has three.
    step = min(21, (y1 - y0 - 22) / 2)
    y = y0 + 14
    while y < y1 - 7.5:
        draw.rounded_rect(ctx, x0 + 4, y - 3, x1 - x0 - 8, 7, 3.5)
        draw.shaded(ctx, draw.darker(TRIM, 0.08), outline=1.8, gloss=False)
        y += step
    for x in (x0, x1 - 9):
        draw.circle(ctx, x + 4.5, y0 + 5, 2.2)
        ctx.set_source_rgb(*INK)
        ctx.fill()


def finished_ladder(ctx, h, geo, colour):
    """The rear ladder on the finished car (drawn mirrored, as side_body draws). Its rear wheel
    stands further back than on the assembly's body, under the ladder's fitted place, so the
    ladder is narrower and stops on the fender, above the arch and its lip, instead of hanging
    over the tyre."""
    x = SIDE_PARTS[4][0][0]
    w = 38
    wx, wy = PAINT_WHEELS[0]
    edge = abs(x + w / 2 - wx)           # the rail nearer the wheel
    foot = wy + math.sqrt((ARCH_R + 10) ** 2 - edge ** 2)
    top = geo.box + 12
    part_rear_ladder(ctx, SIDE_W - x, up(h, (foot + top) / 2), colour, geo, size=(w, top - foot))


def part_badge(ctx, cx, cy, colour=FIRE, g=ASSEMBLY):
    """The door badge: a golden shield with a water drop."""
    w, h = BADGE
    top, bot = cy - h / 2 + 3, cy + h / 2 - 3
    l, r = cx - w / 2 + 3, cx + w / 2 - 3

    def shield(inset_by):
        i = inset_by
        ctx.new_sub_path()
        ctx.move_to(cx, top + i)
        ctx.curve_to(cx + (r - cx) * 0.4, top + 8 + i, r - i, top + 6 + i, r - i, top + 14 + i)
        ctx.curve_to(r - i, cy + 16, cx + 22 - i, bot - 14 - i * 0.5, cx, bot - i)
        ctx.curve_to(cx - 22 + i, bot - 14 - i * 0.5, l + i, cy + 16, l + i, top + 14 + i)
        ctx.curve_to(l + i, top + 6 + i, cx - (cx - l) * 0.4, top + 8 + i, cx, top + i)
        ctx.close_path()

    shield(0)
    draw.shaded(ctx, GOLD, outline=draw.OUTLINE)
    shield(8)
    draw.shaded(ctx, palette.NAVY, outline=2.0, gloss=False)
    # A water drop with a shine.
    dy = cy + 4
    ctx.new_sub_path()
    ctx.move_to(cx, dy - 26)
    ctx.curve_to(cx + 8, dy - 12, cx + 18, dy - 2, cx + 18, dy + 8)
    ctx.curve_to(cx + 18, dy + 20, cx + 9, dy + 26, cx, dy + 26)
    ctx.curve_to(cx - 9, dy + 26, cx - 18, dy + 20, cx - 18, dy + 8)
    ctx.curve_to(cx - 18, dy - 2, cx - 8, dy - 12, cx, dy - 26)
    ctx.close_path()
    draw.shaded(ctx, palette.BLUE, outline=2.2)
    draw.ellipse(ctx, cx - 7, dy + 6, 3.5, 7)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    for i, a in enumerate((-0.9, 0.0, 0.9)):
        draw.star(ctx, cx + math.sin(a) * 22, top + 18 - math.cos(a) * 3 + (0 if i == 1 else 4),
                  5, 2.2, roundness=0.3)
    ctx.set_source_rgb(*palette.WHITE)
    ctx.fill()


PART_DRAW = {2: part_badge, 3: part_headlight, 4: part_rear_ladder, 5: part_crew_window,
             6: part_reel, 7: part_door_window}
PART_SIZE = {2: BADGE, 3: HEADLIGHT, 4: REAR_LADDER, 5: CREW_WINDOW, 6: REEL, 7: DOOR_WINDOW}
PART_WHAT = {2: "door badge: a golden shield with a water drop",
             3: "headlight with a chrome rim",
             4: "short upright ladder at the back",
             5: "crew cab window",
             6: "hose reel with a coiled yellow hose",
             7: "front door window"}


@picture("cars/car 2/1.png", SIDE_W, SIDE_H,
         "fire engine, side view, bare body with sockets for its parts (also the scratch station car)")
def side(ctx, w, h):
    side_body(ctx, FIRE, finished=False)


def _side_part(n):
    pw, ph = PART_SIZE[n]

    def fn(ctx, w, h):
        # Mirrored as the body is, so the part looks as it does on the paint station's car.
        mirror(ctx, w)
        PART_DRAW[n](ctx, w / 2.0, h / 2.0)
    picture(f"cars/car 2/{n}.png", pw, ph, "fire engine side part: " + PART_WHAT[n])(fn)


for _n in PART_DRAW:
    _side_part(_n)


def _tyre(n):
    def fn(ctx, w, h):
        designs.tyre_within(ctx, w / 2.0, h / 2.0, designs.TYRE_RADIUS, n)
    picture(f"cars/car 2/tyres/{n}.png", TYRE, TYRE, f"fire engine wheel, design {n}",
            swap=designs.TYRE_SWAP)(fn)


for _n in range(1, 11):
    _tyre(_n)



# --- the back view -------------------------------------------------------------------------

BACK_W, BACK_H = 458, 236
BACK_ROOF = 218
BACK_BOX = 162
BACK_POS = (410.7041, 287.99997)
# Car 1's back parts, fitted at car 1's places: (picture, place, z).
BACK_PARTS = {
    12: ("cars/car 1/back 1/2.png", (229.85913, 188.00002), 4),
    13: ("cars/car 1/back 1/3.png", (371.83093, 124.000015), 3),
    14: ("cars/car 1/back 1/4.png", (84.50696, 124.000015), 3),
    15: ("cars/car 1/back 1/5.png", (231.5492, -1.999985), 3),
    16: ("cars/car 1/back 1/6.png", (234.9295, 168.00002), 5),
    17: ("cars/car 1/back 1/7.png", (229.85907, 230), 3),
}
BACK_TOUCH = {12: (410.7041, 358), 13: (559.43665, 270), 14: (265.35217, 270), 15: (417.46484, 190),
              16: (410.70425, 354), 17: (410.70425, 384)}


@picture("cars/car 2/back/1.png", BACK_W, BACK_H,
         "fire engine, back view: the equipment box with its shutter door, the cab's back wall above")
def back(ctx, w, h):
    body = FIRE
    # Cab's back wall over the box, its top the roof line the roof light stands on.
    draw.rounded_rect(ctx, 96, up(h, BACK_ROOF), 266, BACK_ROOF - 140, 22)
    draw.shaded(ctx, draw.darker(body, 0.08), outline=draw.OUTLINE, gloss=False)
    # Posts of the roof ladder at the box's top corners.
    for x in (44, 414):
        draw.rounded_rect(ctx, x - 8, up(h, BACK_BOX + 20), 16, 26, 4)
        draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    # Twin back wheels under the box's corners, where the bumper leaves them free.
    for x in (20, 46, 388, 414):
        draw.rounded_rect(ctx, x, up(h, 36), 24, 36, 8)
        draw.shaded(ctx, palette.RUBBER, outline=2.4, gloss=False)
    # The box.
    box = [(4, up(h, BACK_BOX), 18), (454, up(h, BACK_BOX), 18), (454, up(h, 18), 10), (4, up(h, 18), 10)]
    with painted(ctx, lambda c: draw.soft_polygon(c, box), body):
        ctx.rectangle(0, up(h, 30), w, 14)
        ctx.set_source_rgb(*draw.darker(body, 0.3))
        ctx.fill()
        band(ctx, h, w)
        streak(ctx, 20, up(h, BACK_BOX - 4), 418, 7, 0.35)
    # Shutter door with ribs and a chrome pull bar, between the tail lights.
    shutter(ctx, body, 128, up(h, 150), 202, 104, 10, 8)
    draw.rounded_rect(ctx, 169, up(h, 62) - 5, 120, 10, 5)
    draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    # Grab rails up the corners.
    for x in (26, 432):
        draw.rounded_rect(ctx, x - 5, up(h, 150), 10, 96, 5)
        draw.shaded(ctx, TRIM, outline=2.0, gloss=False)
    # Recesses for the tail lights.
    for x, y in (BACK_PARTS[13][1], BACK_PARTS[14][1]):
        draw.rounded_rect(ctx, x - 24, up(h, y) - 28, 48, 56, 12)
        inset(ctx, draw.darker(body, 0.35))


# --- the front view ------------------------------------------------------------------------

FRONT_W, FRONT_H = 472, 192
FRONT_ROOF_TOP = 166
FRONT_POS = (414.08438, 266)
FRONT_MOVED = (415.77444, 328)
BUMPER_W, BUMPER_H = 450, 76
BUMPER_PAD = 6   # clear rows over the bar; its lip reaches as far further down, onto the lift
ICON_W, ICON_H = designs.tray_icon_width("parts"), 90
# Step: (picture, place on the body, z, place on the arm, arm angle).
FRONT_PARTS = {
    19: ("cars/car 2/front/2.png", (234.92957, -26), 3, (190.98576, -0.000015), 50),
    20: ("cars/car 2/front/3.png", (417.46478, 39.999985), 3, (209.5774, 14), 50),
    21: ("cars/car 2/front/4.png", (54.084473, 41.999985), 3, (197.74635, 15.999985), 30),
    22: ("cars/car 2/front/5.png", (236.61966, 132), 3, (197.74635, 15.999985), 10),
}
BUMPER_CHOSEN = (236.61969, -20.000015)
FRONT_ROOF = (243.38019, 178)
FRONT_TOUCH = {19: (402.25348, 150.00002), 20: (611.831, 278), 21: (221.40848, 278), 22: (415.7747, 356)}
FRONT_HEADLIGHT = 60
WINDSCREEN = (306, 46)


def front_outline(ctx, h=FRONT_H):
    draw.soft_polygon(ctx, [(16, up(h, 0), 6), (16, up(h, FRONT_ROOF_TOP), 38),
                            (456, up(h, FRONT_ROOF_TOP), 38), (456, up(h, 0), 6)])


@picture("cars/car 2/front/1.png", FRONT_W, FRONT_H,
         "fire engine, front view: the cab with its smiling grille and mirrors, no lights or glass yet")
def front(ctx, w, h):
    body = FIRE
    # Mirrors on arms at both sides.
    for x, d in ((10, 1), (462, -1)):
        draw.rod(ctx, [(x + d * 4, up(h, 110)), (x + d * 14, up(h, 120))], 5.0, 2.5, TRIM)
        draw.rounded_rect(ctx, x - 8, up(h, 140), 16, 46, 7)
        draw.shaded(ctx, draw.darker(TRIM, 0.2), outline=2.4, gloss=False)
    with painted(ctx, front_outline, body):
        band(ctx, h, w)
        streak(ctx, 50, up(h, FRONT_ROOF_TOP - 5), 372, 7, 0.35)
    # Windscreen recess.
    x, y = FRONT_PARTS[22][1]
    ww, wh = WINDSCREEN
    draw.rounded_rect(ctx, x - ww / 2 + 6, up(h, y) - wh / 2 + 4, ww - 12, wh - 8, 12)
    inset(ctx, draw.mix(draw.darker(body, 0.35), palette.NAVY, 0.3))
    # A smiling grille: a rounded box whose lower edge curves up at the corners.
    gx, gw, gt, gb = 236, 178, up(h, 100), up(h, 20)

    def grille(i):
        ctx.new_sub_path()
        ctx.move_to(gx - gw / 2 + i, gt + 10 + i)
        ctx.curve_to(gx - gw / 2 + i, gt + i, gx - gw / 2 + 10 + i, gt + i, gx - gw / 2 + 20 + i, gt + i)
        ctx.line_to(gx + gw / 2 - 20 - i, gt + i)
        ctx.curve_to(gx + gw / 2 - 10 - i, gt + i, gx + gw / 2 - i, gt + i, gx + gw / 2 - i, gt + 10 + i)
        ctx.curve_to(gx + gw / 2 - i, gb - 30, gx + 40, gb - i, gx, gb - i)
        ctx.curve_to(gx - 40, gb - i, gx - gw / 2 + i, gb - 30, gx - gw / 2 + i, gt + 10 + i)
        ctx.close_path()

    grille(0)
    draw.shaded(ctx, TRIM, outline=draw.OUTLINE)
    grille(7)
    inset_path = ctx.copy_path()
    ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.05))
    ctx.fill()
    ctx.save()
    ctx.append_path(inset_path)
    ctx.clip()
    for i in range(5):
        y = gt + 16 + i * 13
        draw.rounded_rect(ctx, gx - gw / 2, y - 3, gw, 6, 3)
        draw.shaded(ctx, draw.darker(TRIM, 0.05), outline=1.4, gloss=False)
    ctx.restore()
    # Amber marker lamps on the roof corners.
    for x in (64, 408):
        draw.rounded_rect(ctx, x - 13, up(h, FRONT_ROOF_TOP + 11), 26, 15, 6)
        draw.shaded(ctx, palette.ORANGE, outline=2.2)
    # Where the headlights go: their bowls and bulbs, waiting for the glass.
    for n in (20, 21):
        x, y = FRONT_PARTS[n][1]
        designs.lamp_socket(ctx, x, up(h, y), 24, 24)


def part_front_headlight(ctx, cx, cy):
    r = FRONT_HEADLIGHT / 2 - 2
    draw.circle(ctx, cx, cy, r)
    draw.radial(ctx, TRIM, outline=draw.OUTLINE)
    draw.circle(ctx, cx, cy, r - 7)
    lamp_glass(ctx, cairo.RadialGradient(cx - 6, cy - 7, 1, cx, cy, r - 7), 0.55, 0.18,
               (cx - 7, cy - 8, 6, 4))


def eye(ctx, cx, cy, rx, ry, look):
    draw.ellipse(ctx, cx, cy, rx, ry)
    draw.flat(ctx, palette.WHITE, outline=2.4)
    px, py = cx + look[0] * rx * 0.3, cy + look[1] * ry * 0.2
    draw.ellipse(ctx, px, py, rx * 0.55, ry * 0.62)
    ctx.set_source_rgb(*INK)
    ctx.fill()
    draw.circle(ctx, px - rx * 0.18, py - ry * 0.25, rx * 0.2)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


@picture("cars/car 2/front/5.png", WINDSCREEN[0], WINDSCREEN[1],
         "fire engine windscreen with two friendly eyes")
def windscreen(ctx, w, h):
    draw.rounded_rect(ctx, 2, 2, w - 4, h - 4, 14)
    draw.shaded(ctx, draw.darker(FIRE, 0.1), outline=draw.OUTLINE, gloss=False)
    window(ctx, w / 2, h / 2, w - 14, h - 12, 10)
    line(ctx, [(w / 2, 7), (w / 2, h - 7)], 4.0, INK)
    line(ctx, [(w / 2, 8), (w / 2, h - 8)], 2.0, TRIM)
    for dx in (-62, 62):
        eye(ctx, w / 2 + dx, h / 2 + 1, 17, 15.5, (0, 0.3))


@picture("cars/car 2/front/3.png", FRONT_HEADLIGHT, FRONT_HEADLIGHT, "fire engine headlight, front view, right")
def front_headlight_right(ctx, w, h):
    part_front_headlight(ctx, w / 2, h / 2)


@picture("cars/car 2/front/4.png", FRONT_HEADLIGHT, FRONT_HEADLIGHT, "fire engine headlight, front view, left")
def front_headlight_left(ctx, w, h):
    part_front_headlight(ctx, w / 2, h / 2)


def front_bumper(ctx, w, h, n):
    designs.bumper(ctx, 3, 3 + BUMPER_PAD, w - 6, h - 6 - 2 * BUMPER_PAD, n, "front", lip=BUMPER_PAD)


def fire_engine_front(ctx, x, y, w, h):
    """The small fire engine of the front bumper icons: a red box-shaped cab with its wide
    windscreen and the white band."""
    designs.mini_car(ctx, x, y, w, h, FIRE, "front", cab=1.0, stripe=palette.WHITE)


# Before the choice the truck wears design 1, as cars 3 and 4 do, whose first pick is their
# default.
picture("cars/car 2/front/2.png", BUMPER_W, BUMPER_H, "fire engine front bumper before the choice: design 1",
        swap="bumpers 2")(lambda ctx, w, h: front_bumper(ctx, w, h, 1))


def _front_bumper(n):
    picture(f"bumpers/bumpers 2/{n}.png", BUMPER_W, BUMPER_H, f"fire engine front bumper, design {n}",
            swap="bumpers 2")(lambda ctx, w, h: front_bumper(ctx, w, h, n))
    picture(f"bumpers/bumpers 2/grid bumpers/{n}.png", ICON_W, ICON_H,
            f"tray icon: fire engine front bumper {n} on a small fire engine", kind=ICON)(
        lambda ctx, w, h: designs.bumper_card(ctx, w, h, n, "front", fire_engine_front))


for _n in range(1, 11):
    _front_bumper(_n)



# --- paint station, finale, stickers, selection ----------------------------------------------

@picture("carr/2.png", SIDE_W, PAINT_H,
         "fire engine in its own red with all its side parts, wheel arches open, waiting for paint")
def paint_car(ctx, w, h):
    # The red the child built it in, as the other cars keep their colours until the spray.
    side_body(ctx, FIRE, finished=True, h=h)


def _painted(n):
    picture(f"colors car/car2/{n}.png", SIDE_W, PAINT_H, f"fire engine painted in colour {n}",
            swap="painted car 2")(lambda ctx, w, h: side_body(ctx, palette.PAINTS[n - 1], finished=True, h=h))


for _n in range(1, 11):
    _painted(_n)

STICKER = 78


def _sticker(n):
    picture(f"stickers/car 2/{n}.png", STICKER, STICKER, f"sticker {n} for the fire engine's door",
            swap="stickers car 2")(lambda ctx, w, h: stickers.sticker(ctx, w / 2, h / 2, STICKER - 2, n))


for _n in range(1, 11):
    _sticker(_n)

BUTTON_W, BUTTON_H = 240, 100
BUTTON_K = 0.3


@picture("seclection/cars/2.png", BUTTON_W, BUTTON_H, "car selection button: the red fire engine")
def button(ctx, w, h):
    # The longest car of the four, facing right as the paint station's car does. Its wheels
    # stand on the show pad's middle (the picture's foot + 4) and, with the assembly's lower
    # cab, its roof is where the crane's claws close, 25 points right of the middle; the beacon
    # stands at the front of the roof, clear of them.
    k = BUTTON_K
    geo = dataclasses.replace(ASSEMBLY, cab_end=PAINT.cab_end)
    ox = (w - SIDE_W * k) / 2
    oy = h - 4 - (PAINT_H - PAINT_WHEELS[1][1] + designs.TYRE_RADIUS) * k
    draw.soft_shadow(ctx, w / 2, h - 6, w * 0.46, 4, alpha=0.35)
    ctx.save()
    ctx.translate(ox, oy)
    ctx.scale(k, k)
    for (x, y) in PAINT_WHEELS:
        # Dark wells, so that the ground does not show round the wheels.
        draw.circle(ctx, x, up(PAINT_H, y), ARCH_R + 2)
        ctx.set_source_rgb(*draw.darker(palette.RUBBER, 0.2))
        ctx.fill()
        designs.tyre(ctx, x, up(PAINT_H, y), designs.TYRE_RADIUS, 6)
    # The body opens its arches by clearing, so it is drawn apart and laid over the wheels.
    ctx.push_group()
    side_body(ctx, FIRE, finished=True, h=PAINT_H, geo=geo)
    ctx.pop_group_to_source()
    ctx.paint()
    designs.roof_light(ctx, SIDE_W - 92, up(PAINT_H, geo.cab + 10) - 4, 116, 46, 1)
    ctx.translate(SIDE_W, 0)
    ctx.scale(-1, 1)
    side_outline(ctx, PAINT_H, geo)
    ctx.restore()
    # A firmer silhouette line, so that the small car reads at a glance.
    ctx.set_source_rgb(*INK)
    ctx.set_line_width(2.4)
    ctx.stroke()
