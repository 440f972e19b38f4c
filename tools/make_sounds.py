#!/usr/bin/env python3
"""Synthesises the game's music and sound effects into assets/Audios/ as 16-bit mono WAV.

Standard library only, fixed random seed: running it again gives byte-identical files.
Usage: python3 tools/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.89  # about -1 dBFS, leaves headroom for the phone's resampler
TAU = 2.0 * math.pi

rng = random.Random(20240611)


# ---------------------------------------------------------------------------------------------- helpers

def n_samples(seconds):
    return int(round(seconds * RATE))


def note_freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def poly_blep(t, dt):
    """Band-limiting correction around a phase wrap (t and dt in cycles)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


class Osc:
    """Phase-accumulating oscillator whose frequency may change every sample."""

    def __init__(self, shape, phase=0.0):
        self.shape = shape
        self.phase = phase

    def next(self, freq):
        dt = min(freq / RATE, 0.49)
        p = self.phase
        if self.shape == "sine":
            v = math.sin(TAU * p)
        elif self.shape == "saw":
            v = 2.0 * p - 1.0 - poly_blep(p, dt)
        elif self.shape == "square":
            v = (1.0 if p < 0.5 else -1.0) + poly_blep(p, dt) - poly_blep((p + 0.5) % 1.0, dt)
        elif self.shape == "pulse25":
            # +0.5 takes out the DC of a 25 % duty cycle
            v = (1.0 if p < 0.25 else -1.0) + 0.5 + poly_blep(p, dt) - poly_blep((p + 0.75) % 1.0, dt)
        elif self.shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            raise ValueError(self.shape)
        self.phase = (p + dt) % 1.0
        return v


class OnePole:
    def __init__(self, cutoff):
        self.y = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        self.a = 1.0 - math.exp(-TAU * min(cutoff, RATE * 0.45) / RATE)

    def low(self, x):
        self.y += self.a * (x - self.y)
        return self.y

    def high(self, x):
        return x - self.low(x)


class Svf:
    """State-variable filter with resonance; cutoff may sweep per sample."""

    def __init__(self, q=0.7):
        self.low = 0.0
        self.band = 0.0
        self.damp = 1.0 / q

    def lowpass(self, x, cutoff):
        f = 2.0 * math.sin(math.pi * min(cutoff, RATE * 0.16) / RATE)
        high = x - self.low - self.damp * self.band
        self.band += f * high
        self.low += f * self.band
        return self.low


def adsr(i, total, attack, decay, sustain, release):
    """Envelope value at sample i of a note lasting total samples (times in seconds)."""
    t = i / RATE
    length = total / RATE
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length - release:
        level *= max(0.0, (length - t) / release)
    return level


def exp_decay(i, seconds):
    return math.exp(-i / (seconds * RATE))


def soft_clip(x):
    return math.tanh(x)


def mix_into(buffer, start, samples, gain=1.0, wrap=False):
    size = len(buffer)
    for i, v in enumerate(samples):
        j = start + i
        if wrap:
            j %= size
        elif j >= size:
            break
        buffer[j] += v * gain


def normalise(samples, peak=PEAK):
    top = max(abs(v) for v in samples)
    if top == 0.0:
        raise RuntimeError("silent buffer")
    scale = peak / top
    return [v * scale for v in samples]


def dc_block(samples, warm_up=None):
    """Removes any offset (a 20 Hz high-pass); warm_up primes the filter, e.g. with the loop's own tail."""
    r = 1.0 - TAU * 20.0 / RATE
    x1 = y1 = 0.0
    for v in warm_up or []:
        y1 = v - x1 + r * y1
        x1 = v
    out = []
    for v in samples:
        y1 = v - x1 + r * y1
        x1 = v
        out.append(y1)
    return out


def fade_edges(samples, fade_in=0.002, fade_out=0.01):
    """Kills clicks at the ends of a one-shot sound."""
    out = list(samples)
    fi, fo = n_samples(fade_in), n_samples(fade_out)
    for i in range(min(fi, len(out))):
        out[i] *= i / fi
    for i in range(min(fo, len(out))):
        out[-1 - i] *= i / fo
    return out


def write_wav(folder, name, samples):
    path = os.path.join(folder, name + ".wav")
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767.0)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))
    print(f"{path}: {len(samples) / RATE:.3f} s")


# ---------------------------------------------------------------------------------------------- drums

def kick(length=0.32):
    osc = Osc("sine")
    out = []
    for i in range(n_samples(length)):
        t = i / RATE
        freq = 48.0 + 110.0 * math.exp(-t * 28.0)
        body = osc.next(freq) * exp_decay(i, 0.11)
        click = (rng.uniform(-1, 1) * 0.5 + math.sin(TAU * 1800 * t)) * exp_decay(i, 0.004)
        out.append(soft_clip(1.6 * body + 0.35 * click))
    return out


def snare(length=0.22):
    tone = Osc("triangle")
    hp = OnePole(1200.0)
    lp = OnePole(7500.0)
    out = []
    for i in range(n_samples(length)):
        t = i / RATE
        noise = lp.low(hp.high(rng.uniform(-1, 1))) * exp_decay(i, 0.055)
        body = tone.next(185.0 + 60.0 * math.exp(-t * 40.0)) * exp_decay(i, 0.035)
        out.append(0.9 * noise + 0.6 * body)
    return out


def hat(length=0.05, open_hat=False):
    hp = OnePole(6500.0)
    decay = 0.09 if open_hat else 0.014
    out = []
    for i in range(n_samples(length if not open_hat else 0.18)):
        # metallic edge: noise mixed with a few detuned square partials
        t = i / RATE
        metal = sum(1.0 if (t * f) % 1.0 < 0.5 else -1.0 for f in (3140.0, 4410.0, 5270.0)) / 3.0
        out.append(hp.high(0.7 * rng.uniform(-1, 1) + 0.3 * metal) * exp_decay(i, decay))
    return out


# ---------------------------------------------------------------------------------------------- music

BPM = 140
BEAT = 60.0 / BPM
BARS = 8
LOOP_SAMPLES = n_samples(BARS * 4 * BEAT)

# C - G - Am - F, twice; the second half lifts the lead an octave in places
PROGRESSION = [
    (48, [60, 64, 67]),  # C
    (43, [59, 62, 67]),  # G (B D G voicing)
    (45, [60, 64, 69]),  # Am (C E A)
    (41, [60, 65, 69]),  # F (C F A)
] * 2

# (beat in bar, length in beats, midi note); None rests are simply absent
LEAD_A = [
    [(0.0, 0.5, 72), (0.5, 0.5, 74), (1.0, 1.0, 76), (2.0, 0.5, 79), (2.5, 0.5, 76), (3.0, 1.0, 74)],
    [(0.0, 1.0, 74), (1.0, 0.5, 71), (1.5, 0.5, 74), (2.0, 1.5, 79), (3.5, 0.5, 77)],
    [(0.0, 0.5, 76), (0.5, 0.5, 74), (1.0, 1.0, 72), (2.0, 0.5, 76), (2.5, 0.5, 79), (3.0, 1.0, 81)],
    [(0.0, 1.5, 77), (1.5, 0.5, 76), (2.0, 0.5, 74), (2.5, 0.5, 72), (3.0, 1.0, 74)],
]
LEAD_B = [
    [(0.0, 0.5, 79), (0.5, 0.5, 81), (1.0, 0.5, 79), (1.5, 0.5, 76), (2.0, 1.0, 84), (3.0, 1.0, 79)],
    [(0.0, 0.5, 79), (0.5, 0.5, 83), (1.0, 1.0, 86), (2.0, 0.5, 83), (2.5, 0.5, 79), (3.0, 1.0, 74)],
    [(0.0, 0.5, 76), (0.5, 0.5, 79), (1.0, 1.0, 81), (2.0, 0.5, 84), (2.5, 0.5, 81), (3.0, 1.0, 76)],
    [(0.0, 1.0, 77), (1.0, 0.5, 76), (1.5, 0.5, 74), (2.0, 2.0, 72)],
]


def lead_note(midi, beats):
    length = beats * BEAT * 0.92
    osc = Osc("pulse25")
    sub = Osc("triangle")
    lp = OnePole(4200.0)
    freq = note_freq(midi)
    total = n_samples(length + 0.06)
    out = []
    for i in range(total):
        t = i / RATE
        vibrato = 1.0 + 0.006 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.15)
        v = 0.6 * osc.next(freq * vibrato) + 0.4 * sub.next(freq * vibrato)
        out.append(lp.low(v) * adsr(i, total, 0.006, 0.08, 0.65, 0.06))
    return out


def bass_note(midi, beats):
    length = beats * BEAT * 0.85
    osc = Osc("saw")
    sub = Osc("sine")
    svf = Svf(q=2.2)
    freq = note_freq(midi)
    total = n_samples(length)
    out = []
    for i in range(total):
        cutoff = 240.0 + 1400.0 * exp_decay(i, 0.07)
        v = svf.lowpass(0.7 * osc.next(freq), cutoff) + 0.5 * sub.next(freq)
        out.append(soft_clip(1.3 * v) * adsr(i, total, 0.003, 0.1, 0.7, 0.03))
    return out


def chord_stab(notes, beats):
    length = beats * BEAT
    oscs = [(Osc("saw", rng.random()), Osc("square", rng.random()), note_freq(m)) for m in notes]
    lp = OnePole(2600.0)
    total = n_samples(length)
    out = []
    for i in range(total):
        v = 0.0
        for saw, square, f in oscs:
            v += 0.5 * saw.next(f * 1.003) + 0.3 * square.next(f * 0.997)
        out.append(lp.low(v / len(oscs)) * adsr(i, total, 0.004, 0.09, 0.3, 0.04))
    return out


def make_music():
    song = [0.0] * LOOP_SAMPLES
    drums = [0.0] * LOOP_SAMPLES
    k, s, ch, oh = kick(), snare(), hat(), hat(open_hat=True)

    def at(bar, beat):
        return n_samples((bar * 4 + beat) * BEAT)

    for bar, (root, chord) in enumerate(PROGRESSION):
        # drums: four on the floor with a skipping kick, backbeat snare, eighth hats, open hat off-beats
        for beat in range(4):
            mix_into(drums, at(bar, beat), k, 0.9, wrap=True)
        if bar % 2 == 1:
            mix_into(drums, at(bar, 2.75), k, 0.55, wrap=True)
        for beat in (1, 3):
            mix_into(drums, at(bar, beat), s, 0.75, wrap=True)
        for eighth in range(8):
            if eighth % 2 == 1:
                mix_into(drums, at(bar, eighth / 2.0), oh, 0.32, wrap=True)
            else:
                mix_into(drums, at(bar, eighth / 2.0), ch, 0.38, wrap=True)
        if bar == BARS - 1:  # fill into the loop point
            for step in range(4):
                mix_into(drums, at(bar, 3.0 + step * 0.25), s, 0.35 + 0.12 * step, wrap=True)

        # bass: octave-bouncing eighths
        pattern = [0, 12, 0, 12, 0, 12, 7, 12]
        for eighth, offset in enumerate(pattern):
            mix_into(song, at(bar, eighth / 2.0), bass_note(root + offset, 0.5), 0.55, wrap=True)

        # chords: off-beat stabs
        for beat in range(4):
            mix_into(song, at(bar, beat + 0.5), chord_stab(chord, 0.45), 0.32, wrap=True)

        # lead
        phrase = LEAD_A if bar < 4 else LEAD_B
        for start, beats, midi in phrase[bar % 4]:
            mix_into(song, at(bar, start), lead_note(midi, beats), 0.30, wrap=True)

    out = [soft_clip(1.2 * (a + 0.8 * b)) for a, b in zip(song, drums)]
    # primed with the loop itself, so the filter state at the loop point matches on both sides
    return normalise(dc_block(out, warm_up=out), 0.8)


# ---------------------------------------------------------------------------------------------- effects

def make_shot():
    osc = Osc("square")
    sub = Osc("sine")
    hp = OnePole(2000.0)
    out = []
    for i in range(n_samples(0.16)):
        t = i / RATE
        freq = 260.0 + 1100.0 * math.exp(-t * 45.0)
        tone = (0.55 * osc.next(freq) + 0.6 * sub.next(freq * 0.5)) * exp_decay(i, 0.045)
        crack = hp.high(rng.uniform(-1, 1)) * exp_decay(i, 0.008)
        out.append(soft_clip(1.4 * (tone + 0.7 * crack)))
    return normalise(fade_edges(dc_block(out)))


def make_hit():
    body = Osc("sine")
    lp = OnePole(1800.0)
    out = []
    held = 0.0
    for i in range(n_samples(0.38)):
        t = i / RATE
        thud = body.next(42.0 + 140.0 * math.exp(-t * 22.0)) * exp_decay(i, 0.09)
        if i % 4 == 0:  # sample-and-hold grit for the crunch
            held = rng.uniform(-1, 1)
        crunch = lp.low(held) * exp_decay(i, 0.05)
        out.append(soft_clip(2.2 * thud + 1.6 * crunch))
    return normalise(fade_edges(dc_block(out)))


def make_boss_hit():
    # inharmonic partials of a struck plate, each with its own decay
    partials = [(1.0, 1.0, 0.35), (2.76, 0.6, 0.22), (5.40, 0.45, 0.14), (8.93, 0.3, 0.08), (3.9, 0.35, 0.3)]
    base = 330.0
    oscs = [(Osc("sine", rng.random()), base * r, a, d) for r, a, d in partials]
    ring = Osc("sine")
    hp = OnePole(3000.0)
    thump = Osc("sine")
    out = []
    for i in range(n_samples(0.7)):
        t = i / RATE
        metal = sum(o.next(f) * a * exp_decay(i, d) for o, f, a, d in oscs)
        metal *= 0.8 + 0.2 * ring.next(47.0)
        clang = hp.high(rng.uniform(-1, 1)) * exp_decay(i, 0.012)
        low = thump.next(90.0 + 60.0 * math.exp(-t * 30.0)) * exp_decay(i, 0.06)
        out.append(soft_clip(1.3 * metal + 0.8 * clang + 0.9 * low))
    return normalise(fade_edges(dc_block(out)))


def make_death():
    osc = Osc("saw")
    wobble = Osc("sine")
    svf = Svf(q=4.0)
    hp = OnePole(500.0)
    total = n_samples(0.62)
    out = []
    for i in range(total):
        t = i / RATE
        freq = 80.0 + 520.0 * math.exp(-t * 5.5)
        freq *= 1.0 + 0.12 * wobble.next(11.0)
        cutoff = 300.0 + 2200.0 * (0.5 + 0.5 * math.sin(TAU * 9.0 * t)) * math.exp(-t * 3.0)
        voice = svf.lowpass(osc.next(freq), cutoff)
        squelch = hp.high(rng.uniform(-1, 1)) * max(0.0, math.sin(TAU * 9.0 * t)) * exp_decay(i, 0.2)
        out.append(soft_clip(1.5 * voice + 0.3 * squelch) * adsr(i, total, 0.005, 0.1, 0.8, 0.18))
    return normalise(fade_edges(dc_block(out)))


def bell(freq, length, decay):
    oscs = [(Osc("sine"), freq * r, a) for r, a in ((1.0, 1.0), (2.0, 0.45), (3.0, 0.22), (4.2, 0.12))]
    out = []
    for i in range(n_samples(length)):
        v = sum(o.next(f) * a for o, f, a in oscs)
        out.append(v * exp_decay(i, decay) * min(1.0, i / (0.002 * RATE)))
    return out


def make_recruit():
    out = [0.0] * n_samples(0.75)
    for step, midi in enumerate((72, 76, 79, 84)):
        mix_into(out, n_samples(step * 0.07), bell(note_freq(midi), 0.5, 0.12 + 0.04 * step), 0.6)
    sparkle = OnePole(8000.0)
    for i in range(len(out)):
        out[i] += sparkle.high(rng.uniform(-1, 1)) * 0.06 * exp_decay(i, 0.25)
    return normalise(fade_edges(dc_block(out)))


def jingle_voice(midi, length, shape, vibrato_depth=0.004):
    osc = Osc(shape)
    lp = OnePole(3800.0)
    freq = note_freq(midi)
    total = n_samples(length)
    out = []
    for i in range(total):
        t = i / RATE
        vib = 1.0 + vibrato_depth * math.sin(TAU * 5.0 * t) * min(1.0, t / 0.2)
        out.append(lp.low(osc.next(freq * vib)) * adsr(i, total, 0.005, 0.12, 0.6, 0.08))
    return out


def make_win():
    out = [0.0] * n_samples(2.0)
    step = 0.11
    melody = [(0, 72), (1, 76), (2, 79), (3, 84), (5, 79), (6, 84)]
    for slot, midi in melody:
        mix_into(out, n_samples(slot * step), jingle_voice(midi, step * 1.3, "square"), 0.35)
    # final chord with a bell on top
    end = n_samples(7 * step)
    for midi in (60, 64, 67, 72):
        mix_into(out, end, jingle_voice(midi, 1.1, "triangle"), 0.28)
    mix_into(out, end, jingle_voice(84, 1.0, "pulse25", 0.01), 0.25)
    mix_into(out, end, bell(note_freq(96), 1.1, 0.35), 0.18)
    mix_into(out, end, snare(), 0.35)
    mix_into(out, end, kick(), 0.5)
    for i in range(0, 7):
        mix_into(out, n_samples(i * step), hat(), 0.2)
    return normalise(fade_edges(dc_block(out), fade_out=0.05))


def make_lose():
    out = [0.0] * n_samples(2.2)
    step = 0.32
    # a chromatic sag that ends on a low minor chord, the last note drooping
    for slot, midi in enumerate((67, 66, 65)):
        mix_into(out, n_samples(slot * step), jingle_voice(midi, step * 0.95, "square", 0.01), 0.33)
        mix_into(out, n_samples(slot * step), jingle_voice(midi - 12, step * 0.95, "triangle"), 0.3)
    start = n_samples(3 * step)
    osc = Osc("square")
    lp = OnePole(2400.0)
    total = n_samples(1.1)
    for i in range(total):
        t = i / RATE
        freq = note_freq(64) * (1.0 - 0.06 * min(1.0, t / 1.0)) * (1.0 + 0.012 * math.sin(TAU * 4.0 * t))
        out[start + i] += 0.33 * lp.low(osc.next(freq)) * adsr(i, total, 0.005, 0.2, 0.6, 0.5)
    for midi in (40, 52, 55):  # E minor underneath
        mix_into(out, start, jingle_voice(midi, 1.1, "triangle"), 0.25)
    return normalise(fade_edges(dc_block(out), fade_out=0.08))


def make_button():
    osc = Osc("sine")
    hp = OnePole(3500.0)
    out = []
    for i in range(n_samples(0.07)):
        t = i / RATE
        tick = hp.high(rng.uniform(-1, 1)) * exp_decay(i, 0.003)
        tone = osc.next(1900.0 - 700.0 * t / 0.07) * exp_decay(i, 0.012)
        out.append(0.8 * tick + tone)
    return normalise(fade_edges(dc_block(out), fade_in=0.0005, fade_out=0.005))


SOUNDS = {
    "Music": make_music,
    "Shot": make_shot,
    "Hit": make_hit,
    "BossHit": make_boss_hit,
    "Death": make_death,
    "Recruit": make_recruit,
    "Win": make_win,
    "Lose": make_lose,
    "Button": make_button,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Audios")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        rng.seed("stick-squad/" + name)  # per sound, so changing one leaves the others byte-identical
        write_wav(folder, name, make())


if __name__ == "__main__":
    main()
