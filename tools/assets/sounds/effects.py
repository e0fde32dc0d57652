"""The sound effects: pops, clicks, presses, sparkles, the firework, the workshop loops."""

import numpy as np

from registry import sound
from synth import (bandpass, chirp, decay, echoes, fade, harmonics, highpass, lowpass,
                   midi_hz, moving_band, noise, partials, periodic, phase, place, resonance,
                   reverb, samples, sine, start_at_zero_crossing, times)


# --- building blocks -------------------------------------------------------------------------

def bubble(seconds, f0, f1, rise, tau, body=0.15):
    """A bubble: a sine whose pitch rises as it dies away."""
    n = samples(seconds)
    ph = phase(chirp(n, f0, f1, rise))
    return (sine(ph) + body * sine(2 * ph)) * decay(n, 0.003, tau)


def chime(hz, seconds=0.6, ring=0.35):
    """A small glass bell: a few inharmonic partials, the high ones fading first."""
    return partials(samples(seconds), [(hz, 1.0, ring), (hz * 2.76, 0.28, ring / 3),
                                       (hz * 5.4, 0.08, ring / 7)], attack=0.0015)


def tick(rng, seconds=0.004):
    n = samples(seconds)
    return noise(rng, n) * decay(n, 0.0003, seconds / 5)


def sum_at(n, parts, loop=False):
    out = np.zeros(n)
    for at, x in parts:
        place(out, x, samples(at), loop)
    return out


def slow_wobble(n, rng, cycles=(1, 2, 3, 5), depth=1.0):
    """A slow random swell that repeats exactly once per loop (whole cycles only)."""
    t = np.arange(n) / n
    w = np.zeros(n)
    for c in cycles:
        w += rng.uniform(0.3, 1.0) / c ** 0.5 * np.sin(2 * np.pi * (c * t + rng.uniform()))
    return 1 + depth * w / np.max(np.abs(w))


# --- taps and presses ------------------------------------------------------------------------

@sound("Sounds/bubble_pop.mp3", 0.22,
       "mid bubble pop: Next on the paint station, Home on the finale, each paint button")
def pop_mid(n, rng):
    x = bubble(0.22, 520, 1250, 0.05, 0.032)
    return fade(lowpass(x, 6000), 0, 0.03)


@sound("Sounds/bubble_pop-01.mp3", 0.28,
       "bright twin bubble: Play, the store buttons, Next/Back/Start/Stop on the engine station")
def pop_twin(n, rng):
    x = sum_at(n, [(0.0, bubble(0.2, 820, 1900, 0.035, 0.022)),
                   (0.05, 0.55 * bubble(0.2, 1150, 2450, 0.03, 0.018))])
    return fade(lowpass(x, 7000), 0, 0.04)


@sound("Sounds/bubble_pop-03.mp3", 0.32,
       "low round bloop: a car is picked in the car selection")
def pop_low(n, rng):
    x = sum_at(n, [(0.0, bubble(0.3, 250, 700, 0.08, 0.06, body=0.3)),
                   (0.09, 0.35 * bubble(0.2, 480, 1050, 0.04, 0.03))])
    x = x + 0.4 * resonance(x, 600, 3)
    return fade(lowpass(x, 4000), 0, 0.05)


@sound("Sounds/click.mp3", 0.12,
       "soft wooden tock: robot arm and tray choices, can grabs, Next/Back of the assembly stations")
def click(n, rng):
    x = partials(n, [(1150, 1.0, 0.018), (2900, 0.3, 0.006), (540, 0.45, 0.026)], attack=0.001)
    puff = np.zeros(n)
    place(puff, lowpass(tick(rng, 0.006), 3000), 0)
    return fade(lowpass(x + 0.3 * puff, 5000), 0, 0.03)


@sound("Sounds/button_press.mp3", 0.25,
       "rounded plip with a soft thump: Next/Back of the scratch station")
def press(n, rng):
    ph = phase(chirp(n, 900, 620, 0.04))
    tone = (sine(ph) + 0.2 * sine(2 * ph)) * decay(n, 0.002, 0.06)
    thump = sine(phase(chirp(n, 220, 150, 0.05))) * decay(n, 0.002, 0.04)
    return fade(lowpass(tone + 0.5 * thump, 5000), 0, 0.04)


@sound("CarSounds/button_press.mp3", 0.32,
       "rising two-note bip-bup: a scratch is touched and its repair starts")
def tool_press(n, rng):
    def note(hz):
        m = samples(0.22)
        return harmonics(phase(hz, m), [1, 0, 0.22, 0, 0.08]) * decay(m, 0.003, 0.05)
    x = sum_at(n, [(0.0, note(659.26)), (0.08, note(987.77))])
    return fade(lowpass(x, 3500), 0, 0.05)


# --- sparkle and firework --------------------------------------------------------------------

PENTATONIC = [84, 86, 88, 91, 93, 96, 98, 100]  # C6 D6 E6 G6 A6 C7 D7 E7


@sound("CarSounds/particles_sparkle.mp3", 1.8,
       "glittery chimes, a quick run up then twinkles: Next and the arrow on the paint station, "
       "a paint choice")
def sparkle(n, rng):
    parts = [(0.05 * i, (0.55 + 0.08 * i) * chime(midi_hz(PENTATONIC[i]))) for i in range(6)]
    for _ in range(10):
        at = rng.uniform(0.3, 1.2)
        level = 0.5 * np.exp(-(at - 0.3) / 0.6) + 0.15
        parts.append((at, level * chime(midi_hz(rng.choice(PENTATONIC[2:])), ring=0.25)))
    x = sum_at(n, parts)
    x = echoes(x, [(0.09, 0.3), (0.18, 0.12)])
    x = reverb(x, 0.8, 0.25, rng)
    return fade(lowpass(x, 9000), 0, 0.25)


@sound("Sounds/bigstars.mp3", 3.0,
       "firework burst: a soft whoosh up, a round pop and a sparkling tail, after each repair "
       "and each pour")
def firework(n, rng):
    up = samples(0.55)
    whoosh = moving_band(noise(rng, up), 500 * 6 ** (np.arange(up) / up), 0.5)
    whoosh *= (np.arange(up) / up) ** 2
    whoosh = fade(whoosh, 0, 0.03)

    m = samples(0.6)
    boom = lowpass(noise(rng, m), 1100)[:m] * decay(m, 0.002, 0.07)
    boom += 1.2 * harmonics(phase(chirp(m, 150, 70, 0.12)), [1, 0.6, 0.3]) * decay(m, 0.003, 0.12)

    tail = np.zeros(n)
    at = 0.6
    while at < 2.6:
        level = np.exp(-(at - 0.6) / 0.8)
        place(tail, level * bandpass(tick(rng, 0.005), 2500, 7000), samples(at))
        at += rng.exponential(0.012 + 0.05 * (1 - level))
    chimes = sum_at(n, [(rng.uniform(0.65, 2.2), 0.25 * chime(midi_hz(rng.choice(PENTATONIC)), ring=0.3))
                        for _ in range(8)])

    x = sum_at(n, [(0.0, 0.35 * whoosh), (0.55, boom)]) + 0.5 * tail + chimes
    x = reverb(x, 1.0, 0.3, rng, bright=5000)
    return fade(lowpass(x, 8000), 0, 0.4)


# --- the two loops of the front end ----------------------------------------------------------

@sound("Sounds/siren.mp3", 2.4,
       "gentle two-tone siren, looping: the main menu from its start until Play, "
       "the finale drive until Home", loop=True, rms=-13.0)
def siren(n, rng):
    # Two cycles of C5 / F5, 0.6 s each, with a quick glide between them.
    step = samples(0.6)
    pos = np.arange(n)
    which = (pos // step) % 2
    into = (pos % step) / step
    glide = np.clip(into / 0.08, 0, 1)
    glide = 0.5 - 0.5 * np.cos(np.pi * glide)
    lo, hi = 523.25, 698.46
    target = np.where(which == 1, hi, lo)
    previous = np.where(which == 1, lo, hi)
    freq = previous + (target - previous) * glide
    freq *= 1 + 0.003 * np.sin(2 * np.pi * 12 * pos / n)  # slow vibrato, whole cycles per loop
    ph = phase(periodic(freq))
    swell = 0.85 + 0.15 * np.sin(np.pi * into)
    x = harmonics(ph, [1, 0.35, 0.18, 0.08, 0.04]) * swell
    x = echoes(x, [(0.12, 0.18)], loop=True)
    return start_at_zero_crossing(lowpass(x, 3500, loop=True))


@sound("boat.mp3", 4.0,
       "friendly putt-putt boat on lapping water, looping: the car selection until the crane "
       "has the car", loop=True)
def boat(n, rng):
    beat = samples(0.25)
    putts = np.zeros(n)
    m = samples(0.2)
    for k in range(n // beat):
        level = (1.0 if k % 2 == 0 else 0.72) * rng.uniform(0.9, 1.05)
        tone = harmonics(phase(chirp(m, 140, 95, 0.05)), [1, 0.8, 0.6, 0.4, 0.3, 0.2, 0.1])
        puff = 0.4 * lowpass(noise(rng, m), 700)[:m]
        place(putts, level * (tone + puff) * decay(m, 0.003, 0.045), k * beat, loop=True)
    putts = lowpass(putts, 1800, loop=True)
    putts += 0.5 * resonance(putts, 380, 2, loop=True)

    water = bandpass(noise(rng, n), 150, 1200, loop=True) * slow_wobble(n, rng, (2, 3, 5), 0.5)
    bubbles = np.zeros(n)
    for _ in range(14):
        f0 = rng.uniform(600, 1300)
        place(bubbles, rng.uniform(0.08, 0.2) * bubble(0.12, f0, 2 * f0, 0.04, 0.02),
              rng.integers(n), loop=True)
    x = putts + 0.25 * water + bubbles
    x = reverb(x, 0.5, 0.15, rng, loop=True)
    return start_at_zero_crossing(x)


# --- the workshop loops and the pour ---------------------------------------------------------

@sound("Sounds/machine.mp3", 3.2,
       "crane motor hum with gear ticks and a soft clunk each half turn, looping: the crane "
       "carries the picked car", loop=True, rms=-15.0)
def machine(n, rng):
    pos = np.arange(n)
    freq = periodic(110 * (1 + 0.005 * np.sin(2 * np.pi * 4 * pos / n)))
    hum = harmonics(phase(freq), [1, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1, 0.06])
    hum *= 1 + 0.15 * np.sin(2 * np.pi * 4 * pos / n)
    whine = 0.06 * sine(phase(periodic(np.full(n, 660.0))))

    ticks = np.zeros(n)
    for k in range(40):
        level = 0.35 if k % 4 == 0 else 0.2
        place(ticks, level * partials(samples(0.03), [(1800, 1, 0.004), (950, 1, 0.008)]),
              k * n // 40, loop=True)
    clunks = np.zeros(n)
    for k in range(4):
        m = samples(0.2)
        c = partials(m, [(180, 1, 0.05), (420, 0.5, 0.03)]) + 0.4 * lowpass(noise(rng, m), 600)[:m] * decay(m, 0.002, 0.03)
        place(clunks, 0.5 * c, k * n // 4 + samples(0.02), loop=True)
    x = lowpass(0.5 * hum + whine, 1500, loop=True) + ticks + clunks
    x = reverb(x, 0.4, 0.15, rng, loop=True)
    return start_at_zero_crossing(x)


@sound("welding.mp3", 3.0,
       "welding crackle with a soft arc buzz, looping: the sparks of a scratch repair "
       "(3 s, then stopped)", loop=True)
def welding(n, rng):
    sputter = slow_wobble(n, rng, (3, 5, 7, 11), 0.6)
    crackle = np.zeros(n)
    count = int(3.0 * 500)
    for at in rng.integers(0, n, count):
        level = rng.lognormal(0, 0.9) * sputter[at]
        place(crackle, level * tick(rng, rng.uniform(0.002, 0.006)), at, loop=True)
    crackle = bandpass(crackle, 900, 4500, loop=True)
    # Rounding the rare big snaps keeps the crackle full without sharp peaks.
    crackle = np.tanh(crackle / np.percentile(np.abs(crackle), 99.5))
    hiss = bandpass(noise(rng, n), 2000, 7000, loop=True)
    hiss *= 0.06 / np.std(hiss) * sputter
    buzz = harmonics(phase(100.0, n), [1, 0.6, 0.4, 0.3, 0.2]) * sputter
    buzz = 0.035 * lowpass(buzz, 1500, loop=True)
    x = lowpass(crackle + hiss + buzz, 7000, loop=True)
    return start_at_zero_crossing(x)


@sound("engineSound.mp3", 2.0,
       "engine idling, a round chugging rumble, looping: from Start on the engine station "
       "until Stop, Next or Back", loop=True)
def engine(n, rng):
    pulse = n // 24  # 12 firings a second
    m = samples(0.2)
    shape = [1.0, 0.8, 0.9, 0.75]
    x = np.zeros(n)
    for k in range(24):
        lope = 1 + 0.08 * np.sin(2 * np.pi * 2 * k / 24)
        tone = harmonics(phase(chirp(m, 120, 75, 0.04)), [1, 0.9, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1])
        puff = 0.35 * lowpass(noise(rng, m), 900)[:m]
        level = shape[k % 4] * lope * rng.uniform(0.95, 1.05)
        place(x, level * (tone + puff) * decay(m, 0.003, 0.05), k * pulse, loop=True)
        place(x, 0.08 * partials(samples(0.02), [(2400, 1, 0.003)]), k * pulse + samples(0.02), loop=True)
    x = lowpass(x, 2500, loop=True)
    x += 0.3 * resonance(x, 250, 1.5, loop=True)
    return start_at_zero_crossing(x)


@sound("water.mp3", 4.8,
       "water (and diesel) pouring and gurgling into a tank that fills, once: each pour "
       "(stopped when the pour ends 5 s later)")
def water(n, rng):
    t = times(n)
    stream = moving_band(noise(rng, n), 500 * (1 + 1.8 * t / t[-1]), 0.9)
    hiss = 0.25 * bandpass(noise(rng, n), 1000, 5000)
    x = (stream + hiss) / np.std(stream + hiss) * 0.18
    for _ in range(70):
        at = rng.uniform(0.1, 4.5)
        f0 = rng.uniform(350, 900) * (1 + at / 5)
        place(x, rng.uniform(0.2, 0.6) * bubble(0.12, f0, 1.8 * f0, 0.03, rng.uniform(0.015, 0.04)),
              samples(at))
    x = lowpass(x, 6000)
    return fade(x, 0.15, 0.6)

