"""Writing generated files, and the manifests that list them."""

import json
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


def manifest_json(entries):
    """A manifest's text: a JSON list with an entry a line, so that a change reads as a diff."""
    return "[\n" + ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries) + "\n]\n"


def holds(path, text):
    """Whether the file at path holds exactly `text` (a missing file holds nothing)."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read() == text
    except OSError:
        return False
