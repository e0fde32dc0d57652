"""The background tune: 16 bars in D major at 120 beats a minute, 32 s, looping.

It plays at a volume of 0.08 under everything, so the mix keeps its weight in the middle
(melody, chords and the bass's upper harmonics sit between about 200 Hz and 2 kHz) and the
percussion stays soft. Notes are written in C and moved up to D.
"""

import numpy as np

from registry import sound
from synth import (adsr, bandpass, chirp, decay, harmonics, highpass, lowpass, midi_hz, noise,
                   pan, partials, phase, place, reverb, samples, sine, soft_limit)

BEAT = 0.5  # seconds; at 44.1 kHz a beat is exactly 22050 samples
BAR = 4 * BEAT
EIGHTH = BEAT / 2
KEY = 2

# (MIDI note or None for a rest, length in eighths); each bar holds eight eighths.
MELODY = [
    # A: C F G C
    [(76, 2), (79, 2), (76, 1), (74, 1), (72, 2)],
    [(77, 2), (81, 2), (79, 1), (77, 1), (76, 2)],
    [(74, 2), (79, 2), (71, 1), (72, 1), (74, 2)],
    [(76, 3), (74, 1), (72, 4)],
    # A': C Am F-G C
    [(76, 2), (79, 2), (84, 2), (79, 2)],
    [(81, 2), (76, 2), (81, 1), (79, 1), (76, 2)],
    [(77, 1), (76, 1), (77, 1), (81, 1), (79, 1), (77, 1), (76, 1), (74, 1)],
    [(72, 4), (None, 2), (67, 2)],
    # B: F C Dm G
    [(81, 3), (79, 1), (77, 2), (81, 2)],
    [(79, 3), (76, 1), (72, 2), (76, 2)],
    [(77, 2), (76, 1), (74, 1), (77, 2), (81, 2)],
    [(79, 2), (77, 1), (76, 1), (74, 2), (71, 2)],
    # A'': C F G C, stepping up into the first note again
    [(76, 2), (79, 2), (76, 1), (74, 1), (72, 2)],
    [(77, 2), (81, 2), (84, 2), (81, 2)],
    [(79, 2), (81, 1), (79, 1), (77, 2), (74, 2)],
    [(72, 4), (None, 2), (72, 1), (74, 1)],
]

# Harmony per half bar: chord tones for the stabs and pad, bass root and fifth.
CHORDS = {
    "C": ([60, 64, 67], 48, 43),
    "F": ([60, 65, 69], 41, 48),
    "G": ([59, 62, 67], 43, 50),
    "Am": ([60, 64, 69], 45, 52),
    "Dm": ([62, 65, 69], 50, 45),
}
HARMONY = ("C C F F G G C C  C C Am Am F G C C  F F C C Dm Dm G G  C C F F G G C C").split()


def lead(note, seconds):
    hz = midi_hz(note + KEY)
    n = samples(seconds + 0.35)
    t = np.arange(n) / 44100
    vibrato = 1 + 0.004 * np.clip((t - 0.15) / 0.2, 0, 1) * np.sin(2 * np.pi * 5.5 * t)
    ph = phase(hz * vibrato)
    flute = harmonics(ph, [1, 0.45, 0.25, 0.12, 0.06]) * adsr(n, 0.012, 0.15, 0.6, 0.08, seconds * 0.9)
    mallet = partials(n, [(hz, 0.8, 0.22), (hz * 4, 0.15, 0.04)], attack=0.001)
    return 0.7 * flute + 0.5 * mallet


def stab(note, seconds):
    n = samples(seconds + 0.2)
    tone = harmonics(phase(midi_hz(note + KEY), n), [1, 0.5, 0.3, 0.15])
    return tone * adsr(n, 0.005, 0.08, 0.3, 0.06, seconds)


def pad(note, seconds):
    n = samples(seconds + 0.4)
    hz = midi_hz(note + KEY)
    tone = sum(sine(phase(hz * d, n)) + 0.3 * sine(phase(2 * hz * d, n)) for d in (0.998, 1.002))
    return tone * adsr(n, 0.25, 0.5, 0.8, 0.25, seconds)


def bass(note, seconds):
    n = samples(seconds + 0.15)
    tone = harmonics(phase(midi_hz(note + KEY), n), [1, 0.8, 0.5, 0.35, 0.2, 0.12])
    return lowpass(tone * adsr(n, 0.005, 0.2, 0.5, 0.05, seconds), 1200)


def kick():
    n = samples(0.25)
    return harmonics(phase(chirp(n, 140, 55, 0.08)), [1, 0.3]) * decay(n, 0.002, 0.1)


def snare(rng):
    n = samples(0.2)
    return (bandpass(noise(rng, n), 800, 5000) * decay(n, 0.001, 0.06)
            + 0.6 * sine(phase(190.0, n)) * decay(n, 0.001, 0.04))


def shaker(rng):
    n = samples(0.06)
    return highpass(noise(rng, n), 5000) * decay(n, 0.004, 0.02)


@sound("Sounds/bg.mp3", 32.0,
       "cheerful background tune in D major, looping at volume 0.08: from the main menu on, "
       "through the whole game", loop=True)
def tune(n, rng):
    out = np.zeros((n, 2))

    def put(x, at, position, level):
        place(out, level * pan(x, position), samples(at), loop=True)

    for bar, notes in enumerate(MELODY):
        at = bar * BAR
        for note, eighths in notes:
            if note is not None:
                put(lead(note, eighths * EIGHTH), at, 0.0, 0.9)
                if bar >= 12:  # the last section doubled by bells an octave up
                    put(partials(samples(0.8), [(midi_hz(note + KEY + 12), 1, 0.3),
                                                (midi_hz(note + KEY + 12) * 2.76, 0.2, 0.08)]),
                        at, 0.5, 0.45)
            at += eighths * EIGHTH

    for half, name in enumerate(HARMONY):
        tones, root, fifth = CHORDS[name]
        at = half * 2 * BEAT
        for k, note in enumerate(tones):
            put(pad(note, 2 * BEAT), at, -0.6 + 0.6 * k, 0.1)
            for off in (EIGHTH, BEAT + EIGHTH):  # off-beat stabs give the bounce
                put(stab(note + 12 * (note < 62), EIGHTH * 0.8), at + off, -0.35, 0.38)
        put(bass(root, BEAT * 0.9), at, 0.0, 0.45)
        put(bass(fifth, BEAT * 0.9), at + BEAT, 0.0, 0.36)

    k, s = kick(), snare(rng)
    for beat in range(int(round(n / samples(BEAT)))):
        at = beat * BEAT
        put(k if beat % 2 == 0 else s, at, 0.0, 0.8 if beat % 2 == 0 else 0.45)
        for off, level in ((0, 0.08), (EIGHTH, 0.12)):
            put(shaker(rng), at + off, 0.4, level)

    out = reverb(out, 1.2, 0.18, rng, loop=True, bright=5000)
    out /= np.max(np.abs(out))
    return soft_limit(out, 1.6)
