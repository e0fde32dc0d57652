"""Helpers for the composition previews, which show pictures drawn before them in place."""


def try_load(load, path):
    """The picture at path, or None while it is not drawn."""
    try:
        return load(path)
    except Exception:
        return None


def backdrop(ctx, load, path="cars/bg-1.png"):
    """Paints a scene's background picture, where there is one."""
    bg = try_load(load, path)
    if bg:
        ctx.set_source_surface(bg, 0, 0)
        ctx.paint()
