#!/usr/bin/env python3
"""Small sequencer for the game's music loops, jingle and chimes.

Every note is synthesised by sox (one call per distinct note, cached); this script only
places the notes in time and mixes them. A loop is mixed into a circular buffer, so the
tail of a note that rings past the end of the loop lands at its start: the loop point is
continuous by construction and needs no fade.

Usage: seq.py SONG OUT.f32   writes interleaved stereo 32-bit float at 44.1 kHz and
prints the length in samples per channel.
"""
import array
import math
import subprocess
import sys

import songs

RATE = 44100


class Layer:
    """One sox-synthesised partial of an instrument.

    wave    sox synth type (sine, triangle, square, pluck, whitenoise, pinknoise, ...)
    mult    frequency multiple of the note; a pair (a, b) sweeps from a*f to b*f
    gain    linear gain of this partial
    attack  fade-in time in seconds
    decay   for percussive layers the time to fall by 60 dB; None makes the layer
            sustain for the note's length and then release over `release`
    fx      extra sox effects (filters), applied before the envelope
    """

    def __init__(self, wave, mult=1.0, gain=1.0, attack=0.002, decay=None,
                 release=0.08, fx=(), fixed=None):
        self.wave, self.mult, self.gain = wave, mult, gain
        self.attack, self.decay, self.release = attack, decay, release
        self.fx, self.fixed = list(fx), fixed

    def freq_arg(self, f):
        if self.wave.endswith('noise'):
            return []
        base = self.fixed if self.fixed is not None else f
        m = self.mult
        if isinstance(m, tuple):
            return ['%.3f:%.3f' % (base * m[0], base * m[1])]
        return ['%.3f' % (base * m)]

    def sox_args(self, f, dur):
        if self.decay is not None:
            # sox's logarithmic fade falls 100 dB over its length.
            length = self.decay / 0.6
            env = ['fade', 'h', '%.4f' % self.attack,
                   'fade', 'l', '0', '%.4f' % length, '%.4f' % (length - self.attack)]
        else:
            length = dur + self.release
            env = ['fade', 'h', '%.4f' % self.attack,
                   'fade', 'q', '0', '%.4f' % length, '%.4f' % self.release]
        return (['synth', '%.4f' % length, self.wave] + self.freq_arg(f)
                + self.fx + env), length


INSTRUMENTS = {
    # plucked harp for the calm arpeggios
    'harp': [Layer('pluck', 1, 0.9, decay=1.4, fx=['lowpass', '3000']),
             Layer('sine', 2, 0.10, decay=0.4)],
    # glockenspiel-like bell for melodies and chimes
    'bell': [Layer('sine', 1, 0.8, 0.003, decay=1.3),
             Layer('sine', 2.0, 0.22, 0.002, decay=0.6),
             Layer('sine', 3.0, 0.08, 0.001, decay=0.3),
             Layer('sine', 5.4, 0.05, 0.001, decay=0.12)],
    # soft marimba: fundamental plus the fourth partial that gives the wooden knock
    'marimba': [Layer('sine', 1, 0.9, 0.002, decay=0.6),
                Layer('sine', 4, 0.18, 0.001, decay=0.10),
                Layer('sine', 10, 0.03, 0.001, decay=0.03)],
    # warm sustained chords
    'pad': [Layer('triangle', 1, 0.35, 0.25, release=0.4, fx=['lowpass', '1500']),
            Layer('triangle', 1.004, 0.30, 0.30, release=0.4, fx=['lowpass', '1500']),
            Layer('sine', 2, 0.08, 0.35, release=0.4)],
    # round bass
    'bass': [Layer('sine', 1, 0.9, 0.005, decay=1.2),
             Layer('triangle', 2, 0.18, 0.004, decay=0.3, fx=['lowpass', '900'])],
    # punchy bass for the lively loop, short and sustained for its note
    'slapbass': [Layer('square', 1, 0.25, 0.004, release=0.05, fx=['lowpass', '700']),
                 Layer('sine', 1, 0.8, 0.004, release=0.05)],
    # bright lead: soft square with a sine an octave up
    'lead': [Layer('square', 1, 0.22, 0.006, release=0.07, fx=['lowpass', '2600']),
             Layer('sine', 1, 0.5, 0.006, release=0.09),
             Layer('sine', 2, 0.10, 0.004, decay=0.25)],
    # soft buzzer for a wrong answer: saw and square drooping slightly in pitch
    'buzz': [Layer('sawtooth', (1.0, 0.96), 0.30, 0.012, release=0.06, fx=['lowpass', '1400']),
             Layer('square', (1.0, 0.96), 0.18, 0.012, release=0.06, fx=['lowpass', '900']),
             Layer('sine', (1.0, 0.96), 0.5, 0.012, release=0.06)],
    # drums
    'kick': [Layer('sine', (3.0, 1.0), 1.0, 0.001, decay=0.28, fixed=48),
             Layer('sine', (6.0, 2.0), 0.25, 0.001, decay=0.05, fixed=48)],
    'softkick': [Layer('sine', (2.4, 1.0), 0.8, 0.002, decay=0.3, fixed=52)],
    'snare': [Layer('whitenoise', gain=0.55, attack=0.001, decay=0.16,
                    fx=['highpass', '1200', 'lowpass', '7000']),
              Layer('sine', (1.25, 1.0), 0.6, 0.001, decay=0.08, fixed=180)],
    'clap': [Layer('pinknoise', gain=2.2, attack=0.004, decay=0.14,
                   fx=['bandpass', '1300', '1.2q'])],
    'hat': [Layer('whitenoise', gain=1.2, attack=0.001, decay=0.045,
                  fx=['highpass', '7000'])],
    'shaker': [Layer('whitenoise', gain=0.9, attack=0.012, decay=0.07,
                     fx=['highpass', '5000', 'lowpass', '11000'])],
    'sparkle': [Layer('whitenoise', gain=0.12, attack=0.01, decay=0.5,
                      fx=['highpass', '8000'])],
}

NOTE_NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58; an int passes through."""
    if isinstance(name, int):
        return name
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in '#b':
        n += 1 if rest[0] == '#' else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


_cache = {}


def render_layer(layer, f, dur):
    args, _ = layer.sox_args(f, dur)
    key = tuple(args)
    if key not in _cache:
        cmd = ['sox', '-R', '-n', '-r', str(RATE), '-c', '1', '-t', 'f32', '-'] + args
        raw = subprocess.run(cmd, check=True, capture_output=True).stdout
        a = array.array('f', raw)
        # filtered noise comes out far below full scale: bring every partial to
        # peak 1 so that the gains in INSTRUMENTS are the partials' real levels
        peak = max(map(abs, a)) or 1.0
        _cache[key] = array.array('f', [v / peak for v in a])
    return _cache[key]


def render_note(instr, midi, dur):
    key = (instr, midi, round(dur, 4))
    if key not in _cache:
        f = midi_hz(midi) if midi is not None else 440.0
        parts = [(l.gain, render_layer(l, f, dur)) for l in INSTRUMENTS[instr]]
        out = [0.0] * max(len(p) for _, p in parts)
        for g, p in parts:
            for i, v in enumerate(p):
                out[i] += g * v
        _cache[key] = out
    return _cache[key]


def mix(song):
    spb = 60.0 / song['tempo']
    n = int(round(song['beats'] * spb * RATE))
    loop = song.get('loop', False)
    events = list(song['events'])
    if not loop:
        # a one-shot ends when its last note has rung out
        end = 0
        for t, instr, note, dur, vel, pan in events:
            m = note_midi(note) if note is not None else None
            end = max(end, int(t * spb * RATE) + len(render_note(instr, m, dur * spb)))
        n = max(n, end)
    left = [0.0] * n
    right = [0.0] * n
    for t, instr, note, dur, vel, pan in events:
        m = note_midi(note) if note is not None else None
        s = render_note(instr, m, dur * spb)
        a = math.pi / 4 * (1 + pan)  # pan -1 left ... +1 right, equal power
        gl, gr = vel * math.cos(a), vel * math.sin(a)
        pos = int(round(t * spb * RATE)) % n if loop else int(round(t * spb * RATE))
        off = 0
        while off < len(s):
            a0 = pos % n if loop else pos
            take = min(len(s) - off, n - a0)
            if take <= 0:
                break
            seg = s[off:off + take]
            left[a0:a0 + take] = [x + gl * y for x, y in zip(left[a0:a0 + take], seg)]
            right[a0:a0 + take] = [x + gr * y for x, y in zip(right[a0:a0 + take], seg)]
            off += take
            pos += take
            if not loop:
                break
    return left, right


def main():
    name, out = sys.argv[1], sys.argv[2]
    left, right = mix(songs.SONGS[name]())
    peak = max(max(map(abs, left)), max(map(abs, right))) or 1.0
    inter = array.array('f', [0.0]) * (2 * len(left))
    inter[0::2] = array.array('f', [v / peak * 0.5 for v in left])
    inter[1::2] = array.array('f', [v / peak * 0.5 for v in right])
    with open(out, 'wb') as fh:
        inter.tofile(fh)
    print(len(left))


if __name__ == '__main__':
    main()
