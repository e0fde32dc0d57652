"""Where picture modules declare what they draw.

A picture is a path (relative to the asset folder, exactly as the game loads it), a size in
pixels (one pixel per design point), a short description, and a function that draws it on a
cairo context of that size. Pictures may belong to a swap group: the game replaces one with
another at run time, so every member must have the same size.
"""

from dataclasses import dataclass, field
from typing import Callable, Dict, List, Optional

# Kinds the checks know about.
BACKGROUND = "background"  # full-screen, 960 x 640, opaque
ICON = "icon"              # tray or list icon: at least 80 points on its shorter side
PLAIN = "plain"


@dataclass
class Picture:
    path: str
    width: int
    height: int
    what: str
    draw: Callable
    kind: str = PLAIN
    swap: Optional[str] = None
    module: str = ""


@dataclass
class Preview:
    name: str
    width: int
    height: int
    what: str
    draw: Callable


PICTURES: Dict[str, Picture] = {}
PREVIEWS: Dict[str, Preview] = {}


def picture(path: str, width: int, height: int, what: str, kind: str = PLAIN, swap: Optional[str] = None):
    """Decorator: `@picture("cars/bg-1.png", 960, 640, "workshop wall", kind=BACKGROUND)`."""
    def register(fn):
        add(path, width, height, what, fn, kind=kind, swap=swap)
        return fn
    return register


def add(path: str, width: int, height: int, what: str, fn: Callable, kind: str = PLAIN,
        swap: Optional[str] = None):
    if path in PICTURES:
        raise ValueError(f"picture declared twice: {path!r}")
    if width <= 0 or height <= 0:
        raise ValueError(f"{path!r}: size must be positive")
    module = getattr(fn, "__module__", "").rsplit(".", 1)[-1]
    PICTURES[path] = Picture(path, int(width), int(height), what, fn, kind, swap, module)


def preview(name: str, width: int, height: int, what: str):
    """Decorator for a composition preview: `fn(ctx, load)` where load(path) gives a surface."""
    def register(fn):
        if name in PREVIEWS:
            raise ValueError(f"preview declared twice: {name!r}")
        PREVIEWS[name] = Preview(name, width, height, what, fn)
        return fn
    return register
