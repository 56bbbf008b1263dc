#!/usr/bin/env python3
"""Generates the game's sounds into assets/Sounds/ from a few sine voices.

The sounds are made here from nothing but arithmetic, so they are ours and
free to use. The output is the same on every run; rerun after changing a
sound and commit the .wav files:

    tools/make_sounds.py            # writes assets/Sounds/*.wav
    tools/make_sounds.py OUT_DIR    # writes elsewhere
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050  # mono, 16 bit: small files, plenty for soft game sounds


def note(name):
    """Frequency of a note such as "C5" or "Eb3" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    elif rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


class Track:
    def __init__(self, seconds, wrap=False):
        self.samples = [0.0] * int(seconds * RATE)
        # A looping track adds what rings past its end back at its start, so
        # the loop point cannot be heard.
        self.wrap = wrap

    def add(self, start, value):
        n = len(self.samples)
        if start < n:
            self.samples[start] += value
        elif self.wrap:
            self.samples[start % n] += value

    def tone(self, at, freq, seconds, level, attack=0.005, decay=None, partials=((1, 1.0),), glide=0.0):
        """A voice at time `at`: sine partials (ratio, weight), a linear attack,
        then an exponential decay (time constant `decay`) or a sustain with a
        short release. `glide` bends the pitch by that ratio over the note."""
        count = int(seconds * RATE)
        first = int(at * RATE)
        phase = [0.0] * len(partials)
        release = min(0.05, seconds / 4)
        for i in range(count):
            t = i / RATE
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay is not None:
                env *= math.exp(-t / decay)
            tail = seconds - t
            if tail < release:
                env *= tail / release
            f = freq * (1.0 + glide * t / seconds)
            value = 0.0
            for k, (ratio, weight) in enumerate(partials):
                phase[k] += 2 * math.pi * f * ratio / RATE
                value += weight * math.sin(phase[k])
            self.add(first + i, level * env * value)

    def write(self, path, peak):
        top = max(abs(s) for s in self.samples) or 1.0
        scale = peak / top
        frames = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in self.samples)
        with wave.open(str(path), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(frames)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))
SOFT = ((1, 1.0), (2, 0.15))


def select():
    """A soft click: a short bright blip falling a little in pitch."""
    t = Track(0.09)
    t.tone(0.0, 1320, 0.09, 1.0, attack=0.002, decay=0.018, partials=SOFT, glide=-0.3)
    return t


def success():
    """A rising chime: a major arpeggio ending on the octave."""
    t = Track(1.2)
    for i, name in enumerate(["C5", "E5", "G5", "C6"]):
        t.tone(0.09 * i, note(name), 1.2 - 0.09 * i, 1.0 if i == 3 else 0.8, attack=0.004, decay=0.35, partials=BELL)
    return t


def fail():
    """A low, gentle fall of two notes, never harsh."""
    t = Track(0.75)
    t.tone(0.0, note("G3"), 0.3, 1.0, attack=0.01, decay=0.15, partials=SOFT)
    t.tone(0.22, note("Eb3"), 0.53, 1.0, attack=0.01, decay=0.22, partials=SOFT, glide=-0.03)
    return t


def bgm():
    """Eight seconds of a calm pad under a plucked arpeggio: C, Am, F, G."""
    bar = 2.0
    t = Track(4 * bar, wrap=True)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    for i, chord in enumerate(chords):
        start = i * bar
        for name in chord:
            # Pads swell in slowly and ring into the next bar (wrapping at the end).
            t.tone(start, note(name), bar + 0.6, 0.18, attack=0.5, decay=1.6, partials=SOFT)
        for k, name in enumerate(chord + [chord[1]]):
            high = note(name) * 2
            t.tone(start + k * bar / 4, high, 0.9, 0.22, attack=0.004, decay=0.25, partials=BELL)
    return t


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "Sounds"
    out.mkdir(parents=True, exist_ok=True)
    for name, make, peak in [("select", select, 0.6), ("success", success, 0.7), ("fail", fail, 0.6), ("bgm", bgm, 0.5)]:
        make().write(out / f"{name}.wav", peak)
        print(f"wrote {out / (name + '.wav')}")


if __name__ == "__main__":
    main()
