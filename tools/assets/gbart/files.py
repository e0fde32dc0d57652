"""Writing generated files."""

import os


def write_if_changed(path, data):
    """Leaves an unchanged file alone, so that rebuilds do not touch what did not change."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True
