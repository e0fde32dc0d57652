"""PNG writing of our own: always RGBA (cairo drops the alpha channel of opaque pictures),
and the same bytes for the same pixels on every machine."""

import struct
import sys
import zlib

import numpy as np


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def rgba(surface):
    """Straight-alpha RGBA rows (h, w, 4) of a cairo ARGB32 surface."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    raw = np.frombuffer(bytes(surface.get_data()), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    px = raw.reshape(h, w, 4).astype(np.uint32)
    if sys.byteorder == "little":
        b, g, r, a = px[..., 0], px[..., 1], px[..., 2], px[..., 3]
    else:
        a, r, g, b = px[..., 0], px[..., 1], px[..., 2], px[..., 3]
    out = np.zeros((h, w, 4), dtype=np.uint8)
    safe = np.maximum(a, 1)
    for i, c in enumerate((r, g, b)):
        # Premultiplied to straight, rounding as cairo does.
        out[..., i] = np.where(a > 0, np.minimum((c * 255 + a // 2) // safe, 255), 0)
    out[..., 3] = a
    return out


def fill_edges(px):
    """Clear texels take the average colour of their visible neighbours, two texels deep, so
    that bilinear filtering at a picture's edges blends towards its own colour. The same
    integer arithmetic as the game's renderer, which skips its own fill for pictures that carry
    EDGES_FILLED."""
    known = px[..., 3] != 0
    if known.all():
        return px
    out = px.copy()
    h, w = known.shape
    for _ in range(2):
        k = np.pad(known, 1)
        n = np.zeros((h, w), dtype=np.uint8)
        for dy in range(3):
            for dx in range(3):
                n += k[dy:dy + h, dx:dx + w]
        fill = ~known & (n > 0)
        if not fill.any():
            break
        # Summed only where a texel is filled: the rim round the drawing, not the whole picture.
        ys, xs = np.nonzero(fill)
        c = np.pad(out[..., :3].astype(np.int32) * known[..., None], ((1, 1), (1, 1), (0, 0)))
        total = np.zeros((ys.size, 3), dtype=np.int32)
        for dy in range(3):
            for dx in range(3):
                total += c[ys + dy, xs + dx]
        out[ys, xs, :3] = (total // n[ys, xs][:, None].astype(np.int32)).astype(np.uint8)
        known = known | fill
    return out


# An empty private chunk right after the header: the clear texels' colours are filled.
EDGES_FILLED = b"blEd"


# Then what of the picture covers what lies below: five big-endian words, the box of texels
# that are not fully clear (x0, y0, x1, y1, from the top left, x1 and y1 past the last; all 0
# for a clear picture) and the side of the tiles (0 for none), then for a large picture a byte
# for each tile by rows from the top: 0 clear, 1 opaque, 2 mixed, counting one texel round the
# tile within the picture, as a bilinear filter reads. The game leaves out the clear tiles and
# draws the opaque ones without blending. Unsafe to copy (last letter upper case), so a tool
# that changes the pixels drops it.
COVERAGE = b"blTR"
TILE = 16
LEAST_TILED = 128 * 128


def coverage(px):
    a = px[..., 3]
    h, w = a.shape
    seen = a != 0
    rows, cols = np.flatnonzero(seen.any(axis=1)), np.flatnonzero(seen.any(axis=0))
    box = (int(cols[0]), int(rows[0]), int(cols[-1]) + 1, int(rows[-1]) + 1) if rows.size else (0, 0, 0, 0)
    if w * h < LEAST_TILED:
        return struct.pack(">5I", *box, 0)

    def reaches(mask):
        # Per tile: does the mask hold anywhere in the tile or one texel round it?
        grown = mask.copy()
        grown[1:] |= mask[:-1]
        grown[:-1] |= mask[1:]
        wide = grown.copy()
        wide[:, 1:] |= grown[:, :-1]
        wide[:, :-1] |= grown[:, 1:]
        th, tw = -(-h // TILE), -(-w // TILE)
        padded = np.zeros((th * TILE, tw * TILE), dtype=bool)
        padded[:h, :w] = wide
        return padded.reshape(th, TILE, tw, TILE).any(axis=(1, 3))

    tiles = np.where(~reaches(seen), 0, np.where(~reaches(a != 255), 1, 2)).astype(np.uint8)
    return struct.pack(">5I", *box, TILE) + tiles.tobytes()


def encode(surface, level=9):
    """The PNG's bytes; `level` is zlib's (9 takes about seven times as long as 6 for a tenth
    less)."""
    px = fill_edges(rgba(surface))
    h, w = px.shape[0], px.shape[1]
    rows = px.reshape(h, w * 4).astype(np.int16)
    # "Up" filter on every row: small numbers where pictures are smooth, so zlib does well.
    up = np.vstack([rows[:1], (rows[1:] - rows[:-1]) % 256]).astype(np.uint8)
    filtered = np.hstack([np.full((h, 1), 2, dtype=np.uint8), up])
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(EDGES_FILLED, b"") +
            _chunk(COVERAGE, coverage(px)) +
            _chunk(b"IDAT", zlib.compress(filtered.tobytes(), level)) + _chunk(b"IEND", b""))
