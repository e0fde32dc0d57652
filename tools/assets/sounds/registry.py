"""Declares the game's sounds: path, length, loop flag and what plays them."""

import zlib
from dataclasses import dataclass
from typing import Callable

import numpy as np

from synth import samples


@dataclass
class Sound:
    path: str
    seconds: float
    loop: bool
    purpose: str
    make: Callable
    peak: float  # dBFS the sound is normalised to
    rms: float  # dBFS a steady loop is held down to, so it does not drown the rest

    @property
    def n(self):
        return samples(self.seconds)

    def render(self):
        # Each sound has its own fixed seed, so one sound's change leaves the others' bytes alone.
        rng = np.random.default_rng(zlib.crc32(self.path.encode()))
        x = self.make(self.n, rng)
        if len(x) != self.n:
            raise ValueError(f"{self.path}: made {len(x)} samples, declared {self.n}")
        return x


SOUNDS = {}


def sound(path, seconds, purpose, loop=False, peak=-3.0, rms=0.0):
    def add(make):
        if path in SOUNDS:
            raise ValueError(f"{path} declared twice")
        SOUNDS[path] = Sound(path, seconds, loop, purpose, make, peak, rms)
        return make
    return add
