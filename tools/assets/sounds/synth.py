"""Small synthesis kit: oscillators, envelopes, noise, filters, echoes and mixing.

Everything works on float64 numpy arrays at RATE samples per second, mono (n,) or stereo (n, 2).
Functions that take `loop=True` treat the signal as one cycle of an endless repetition: filters
and echoes wrap around, so the end runs on into the start without a seam.
"""

import numpy as np

RATE = 44100


def samples(seconds):
    return int(round(seconds * RATE))


def times(n):
    return np.arange(n) / RATE


def db(x):
    return 10 ** (x / 20)


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# --- oscillators ---------------------------------------------------------------------------

def phase(freq, n=None):
    """Phase in cycles of a tone whose frequency (Hz, scalar or per sample) may glide."""
    if np.isscalar(freq):
        return freq * times(n)
    return np.concatenate(([0.0], np.cumsum(freq[:-1]))) / RATE


def periodic(freq):
    """Scales a frequency curve a hair so that a whole number of cycles fits the loop."""
    cycles = np.sum(freq) / RATE
    return freq * (max(1, round(cycles)) / cycles)


def harmonics(ph, amps):
    """Sum of sine harmonics 1..len(amps) of the phase, a band-limited rounded timbre."""
    out = np.zeros_like(ph)
    for k, a in enumerate(amps, start=1):
        if a:
            out += a * np.sin(2 * np.pi * k * ph)
    return out


def sine(ph):
    return np.sin(2 * np.pi * ph)


def partials(n, parts, attack=0.002):
    """Modal tone: (hz, amp, decay seconds) partials struck together, like a bell or wood."""
    t = times(n)
    out = np.zeros(n)
    for hz, amp, decay in parts:
        out += amp * np.sin(2 * np.pi * hz * t) * np.exp(-t / decay)
    return out * ramp_in(n, attack)


def chirp(n, f0, f1, seconds):
    """Exponential glide from f0 to f1 over `seconds`, then held (a bubble's rising pitch)."""
    t = times(n)
    k = np.clip(t / seconds, 0, 1)
    return f0 * (f1 / f0) ** k


# --- envelopes ------------------------------------------------------------------------------

def ramp_in(n, seconds):
    k = max(1, samples(seconds))
    env = np.ones(n)
    m = min(k, n)
    env[:m] = 0.5 - 0.5 * np.cos(np.pi * np.arange(m) / k)
    return env


def fade(x, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades, so one-shots start and end at silence."""
    x = x.copy()
    n = len(x)
    for seconds, at_end in ((fade_in, False), (fade_out, True)):
        k = min(n, samples(seconds))
        if k <= 0:
            continue
        w = 0.5 - 0.5 * np.cos(np.pi * (np.arange(k) + 1) / (k + 1))
        if at_end:
            w = w[::-1]
            seg = slice(n - k, n)
        else:
            seg = slice(0, k)
        x[seg] = (x[seg].T * w).T
    return x


def adsr(n, a, d, s, r, hold):
    """Attack, decay towards sustain level s, held for `hold` seconds, then released; n samples."""
    def level(t):
        return np.where(t < a, t / max(a, 1e-9), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-9)))

    t = times(n)
    return np.where(t < hold, level(t), level(np.float64(hold)) * np.exp(-(t - hold) / max(r, 1e-9)))


def decay(n, attack, tau):
    t = times(n)
    return ramp_in(n, attack) * np.exp(-t / tau)


# --- noise and filters ----------------------------------------------------------------------

def noise(rng, n):
    return rng.standard_normal(n)


def _spectral(x, gain, loop):
    """Zero-phase filtering by a gain curve over frequency (Hz -> gain)."""
    n = len(x)
    m = n if loop else 1 << int(np.ceil(np.log2(n + RATE // 4)))
    spectrum = np.fft.rfft(x, m, axis=0)
    g = gain(np.fft.rfftfreq(m, 1 / RATE))
    spectrum = (spectrum.T * g).T
    return np.fft.irfft(spectrum, m, axis=0)[:n]


def lowpass(x, hz, order=2, loop=False):
    return _spectral(x, lambda f: 1 / np.sqrt(1 + (f / hz) ** (2 * order)), loop)


def highpass(x, hz, order=2, loop=False):
    return _spectral(x, lambda f: 1 / np.sqrt(1 + (hz / np.maximum(f, 1e-3)) ** (2 * order)), loop)


def bandpass(x, lo, hi, order=2, loop=False):
    return lowpass(highpass(x, lo, order, loop), hi, order, loop)


def resonance(x, hz, q, loop=False):
    """A single resonant peak (like a hollow body)."""
    return _spectral(x, lambda f: 1 / np.sqrt(1 + (q * (f / hz - hz / np.maximum(f, 1e-3))) ** 2), loop)


def moving_band(x, centre, width_octaves, loop=False, frame=2048, hop=512):
    """Band-pass whose centre (Hz per sample) moves: short-time spectra, overlap-added."""
    n = len(x)
    win = np.hanning(frame + 1)[:frame]
    pad = n if loop else n + frame
    src = np.concatenate((x, x[:frame])) if loop else np.concatenate((np.zeros(frame), x, np.zeros(frame)))
    cen = np.concatenate((centre, centre[:frame])) if loop else np.concatenate(
        (np.full(frame, centre[0]), centre, np.full(frame, centre[-1])))
    out = np.zeros(len(src))
    f = np.fft.rfftfreq(frame, 1 / RATE)
    for start in range(0, pad, hop):
        seg = src[start:start + frame]
        if len(seg) < frame:
            break
        c = cen[start + frame // 2]
        g = np.exp(-0.5 * (np.log2(np.maximum(f, 1) / c) / width_octaves) ** 2)
        out[start:start + frame] += np.fft.irfft(np.fft.rfft(seg * win) * g, frame)
    out *= hop / (win.sum())  # Hann windows at this hop sum to a constant
    if loop:
        out[:frame] += out[n:n + frame]
        return out[:n]
    return out[frame:frame + n]


# --- space ----------------------------------------------------------------------------------

def place(buf, sound, at, loop=False):
    """Adds `sound` into `buf` from sample `at`; in a loop the overhang wraps to the start."""
    n = len(buf)
    at = int(at) % n if loop else int(at)
    end = at + len(sound)
    if not loop:
        if at >= n:
            return
        buf[at:min(end, n)] += sound[:n - at]
        return
    while len(sound):
        take = min(len(sound), n - at)
        buf[at:at + take] += sound[:take]
        sound = sound[take:]
        at = 0


def echoes(x, taps, loop=False):
    """Adds delayed copies: taps of (seconds, gain)."""
    out = x.copy()
    for seconds, gain in taps:
        if loop:
            out += gain * np.roll(x, samples(seconds), axis=0)
        else:
            d = samples(seconds)
            out[d:] += gain * x[:len(x) - d]
    return out


def reverb(x, seconds, mix, rng, loop=False, bright=4000.0):
    """A soft room: decaying filtered noise as impulse response, convolved, mixed in."""
    n_ir = samples(seconds)
    ir = noise(rng, n_ir) * np.exp(-6.9 * times(n_ir) / seconds)
    ir = lowpass(ir, bright)
    ir[: samples(0.008)] = 0  # a little pre-delay keeps attacks clear
    ir /= np.sqrt(np.sum(ir ** 2))
    n = len(x)
    m = n if loop else 1 << int(np.ceil(np.log2(n + n_ir)))
    if loop and n_ir > n:
        ir = ir[:n]
    spec_ir = np.fft.rfft(ir, m)
    wet = np.fft.irfft((np.fft.rfft(x, m, axis=0).T * spec_ir).T, m, axis=0)[:n]
    return x * (1 - mix) + wet * mix * 1.5


def pan(x, position):
    """Mono to stereo; position -1 (left) .. 1 (right), constant power."""
    a = (position + 1) * np.pi / 4
    return np.stack((x * np.cos(a), x * np.sin(a)), axis=1)


# --- levels and loop cuts --------------------------------------------------------------------

def peak_db(x):
    return 20 * np.log10(np.max(np.abs(x)) + 1e-12)


def rms_db(x):
    return 20 * np.log10(np.sqrt(np.mean(x ** 2)) + 1e-12)


def normalize(x, peak=-3.0):
    return x * (db(peak) / np.max(np.abs(x)))


def soft_limit(x, drive):
    """Gentle saturation that lifts quiet parts and rounds peaks (no hard clipping)."""
    return np.tanh(drive * x) / np.tanh(drive)


def start_at_zero_crossing(x, near=0):
    """Rotates a loop to the upward zero crossing nearest `near`, where the signal is quiet."""
    mono = x if x.ndim == 1 else x.sum(axis=1)
    ups = np.nonzero((mono[:-1] <= 0) & (mono[1:] > 0))[0] + 1
    if not len(ups):
        return x
    best = ups[np.argmin(np.abs(ups - near))]
    return np.roll(x, -best, axis=0)
