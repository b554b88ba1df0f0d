"""Scores of the music loops, the maker's jingle and the tuned chimes.

An event is (time in beats, instrument, note, length in beats, velocity, pan -1..1).
A song is a dict: tempo (beats per minute), beats (length), loop (wrap tails round),
events.
"""


def _maj(root):
    return (root, root + 4, root + 7)


def _min(root):
    return (root, root + 3, root + 7)


def _seq(start, instr, notes, vel, pan):
    """Melody from (note, beats) pairs; a note of None is a rest."""
    t, out = start, []
    for note, beats in notes:
        if note is not None:
            out.append((t, instr, note, beats, vel, pan))
        t += beats
    return out


def menu_loop():
    """Calm menu theme in F major: harp arpeggios, soft pad, bell melody, light beat.

    Eight bars at 120 bpm make a 16 s loop; the last bar sits on C so the loop
    falls back to F at the seam like a repeat of the phrase."""
    # (harp arpeggio root, chord, bass root, pad voicing)
    bars = [
        (41, 'M', 41, ('A3', 'C4', 'F4')),    # F
        (45, 'm', 45, ('A3', 'C4', 'E4')),    # Am
        (46, 'M', 46, ('Bb3', 'D4', 'F4')),   # Bb
        (48, 'M', 36, ('G3', 'C4', 'E4')),    # C
        (50, 'm', 38, ('A3', 'D4', 'F4')),    # Dm
        (46, 'M', 46, ('Bb3', 'D4', 'F4')),   # Bb
        (43, 'm', 43, ('Bb3', 'D4', 'G4')),   # Gm
        (48, 'M', 36, ('G3', 'Bb3', 'E4')),   # C7
    ]
    ev = []
    for b, (root, kind, bass, pad) in enumerate(bars):
        t0 = 4 * b
        r, third, fifth = (_maj if kind == 'M' else _min)(root)
        arp = [r, fifth, r + 12, third + 12, fifth + 12, third + 12, r + 12, fifth]
        for i, n in enumerate(arp):
            ev.append((t0 + 0.5 * i, 'harp', n, 0.5, 0.42 if i % 2 else 0.5, -0.35))
        ev.append((t0, 'bass', bass, 2, 0.6, 0.0))
        ev.append((t0 + 2, 'bass', bass + 7, 1.5, 0.55, 0.0))
        ev.append((t0 + 3.5, 'bass', bass + 12, 0.5, 0.35, 0.0))
        for j, n in enumerate(pad):
            ev.append((t0, 'pad', n, 3.7, 0.15, -0.5 + 0.5 * j))
        # light beat: soft kick on 1 and 3, shaker on the eighths, clap on 2 and 4
        ev.append((t0, 'softkick', None, 0.5, 0.55, 0.0))
        ev.append((t0 + 2, 'softkick', None, 0.5, 0.45, 0.0))
        for i in range(8):
            ev.append((t0 + 0.5 * i, 'shaker', None, 0.25, 0.38 if i % 2 else 0.22, 0.4))
        ev.append((t0 + 1, 'clap', None, 0.25, 0.16, -0.1))
        ev.append((t0 + 3, 'clap', None, 0.25, 0.18, -0.1))
    melody = [
        ('A4', 1), ('C5', 1), ('F5', 1.5), ('E5', 0.5),
        ('E5', 2), ('C5', 1), ('A4', 1),
        ('D5', 1), ('F5', 1), ('D5', 1), ('Bb4', 1),
        ('C5', 2), ('G4', 1), ('A4', 0.5), ('Bb4', 0.5),
        ('A4', 1), ('D5', 1), ('F5', 1), ('A5', 1),
        ('G5', 1.5), ('F5', 0.5), ('D5', 2),
        ('Bb4', 1), ('D5', 1), ('G5', 1), ('F5', 1),
        ('E5', 2), ('G5', 1), ('E5', 0.5), ('C5', 0.5),
    ]
    ev += _seq(0, 'bell', melody, 0.62, 0.2)
    # a marimba an octave down thickens the second half of the phrase
    low = [(n[:-1] + str(int(n[-1]) - 1), d) for n, d in melody[17:]]
    ev += _seq(17, 'marimba', low, 0.28, -0.15)
    return {'tempo': 120, 'beats': 32, 'loop': True, 'events': ev}


def basket_loop():
    """Lively basketball theme in G major: four-on-the-floor beat, bouncing octave
    bass, marimba off-beat chords and a square lead. Eight bars at 132 bpm; a snare
    fill in the last bar runs into the downbeat of the repeat."""
    bars = [
        (43, _maj(67)),   # G
        (38, _maj(62)),   # D
        (40, _min(64)),   # Em
        (36, _maj(60)),   # C
        (43, _maj(67)),   # G
        (38, _maj(62)),   # D
        (36, _maj(60)),   # C
        (38, _maj(62)),   # D
    ]
    ev = []
    for b, (bass, chord) in enumerate(bars):
        t0 = 4 * b
        for i in range(4):
            ev.append((t0 + i, 'kick', None, 0.5, 0.85, 0.0))
        ev.append((t0 + 1, 'snare', None, 0.5, 0.75, 0.05))
        ev.append((t0 + 3, 'snare', None, 0.5, 0.8, 0.05))
        ev.append((t0 + 1, 'clap', None, 0.25, 0.35, -0.05))
        ev.append((t0 + 3, 'clap', None, 0.25, 0.35, -0.05))
        for i in range(8):
            ev.append((t0 + 0.5 * i, 'hat', None, 0.25, 0.5 if i % 2 else 0.25, 0.35))
        for i in range(8):
            n = bass + (12 if i % 2 else 0)
            ev.append((t0 + 0.5 * i, 'slapbass', n, 0.38, 0.32 if i % 2 == 0 else 0.24, 0.0))
        for i in range(4):
            for k, n in enumerate(chord):
                ev.append((t0 + i + 0.5, 'marimba', n - 12, 0.25, 0.22, -0.4 + 0.1 * k))
    # snare fill into the repeat
    for k, t in enumerate((30.5, 31.0, 31.25, 31.5, 31.75)):
        ev.append((t, 'snare', None, 0.25, 0.35 + 0.08 * k, 0.05))
    melody = [
        ('G4', 0.5), ('B4', 0.5), ('D5', 0.5), ('G5', 1), ('D5', 0.5), ('E5', 0.5), ('D5', 0.5),
        ('F#5', 1), ('E5', 0.5), ('D5', 0.5), ('A4', 1), ('D5', 1),
        ('E5', 0.5), ('G5', 0.5), ('B5', 1), ('A5', 0.5), ('G5', 0.5), ('E5', 1),
        ('G5', 0.5), ('E5', 0.5), ('C5', 1), ('D5', 0.5), ('E5', 0.5), ('G5', 1),
        ('B5', 1), ('A5', 0.5), ('G5', 0.5), ('D5', 1), ('G5', 1),
        ('A5', 1.5), ('F#5', 0.5), ('D5', 1), ('A4', 1),
        ('E5', 0.5), ('G5', 0.5), ('C6', 1), ('B5', 0.5), ('A5', 0.5), ('G5', 1),
        ('F#5', 1), ('A5', 1), ('D5', 0.5), ('E5', 0.5), ('F#5', 1),
    ]
    # notes are held a little short of their length so the lead sounds bouncy
    t = 0
    for note, beats in melody:
        ev.append((t, 'lead', note, beats * 0.8, 0.42, 0.1))
        t += beats
    # a bell an octave up sparkles over the second half
    hi = [(n[:-1] + str(int(n[-1]) + 1), d) for n, d in melody[24:]]
    ev += _seq(16, 'bell', hi, 0.16, 0.3)
    return {'tempo': 132, 'beats': 32, 'loop': True, 'events': ev}


def maker_jingle():
    """The maker's jingle on the splash: a rising bell run that lands on a bright
    C major chord with a harp strum and a last high ting (about 2.5 s)."""
    ev = []
    for k, n in enumerate(('C5', 'E5', 'G5', 'C6', 'E6')):
        ev.append((0.08 * k, 'bell', n, 0.3, 0.45 + 0.08 * k, -0.2 + 0.1 * k))
        ev.append((0.08 * k, 'harp', n[:-1] + str(int(n[-1]) - 1), 0.3, 0.35, -0.3))
    hit = 0.5
    ev.append((hit, 'softkick', None, 0.5, 0.8, 0.0))
    ev.append((hit, 'sparkle', None, 1.0, 0.8, 0.3))
    for k, n in enumerate(('C3', 'G3', 'C4', 'E4', 'G4', 'C5')):
        ev.append((hit + 0.025 * k, 'harp', n, 1.5, 0.55, -0.4 + 0.15 * k))
    for n in ('C4', 'E4', 'G4', 'C5'):
        ev.append((hit, 'pad', n, 1.1, 0.3, 0.0))
    ev.append((hit, 'bell', 'G6', 1, 0.5, 0.2))
    ev.append((hit, 'bell', 'E6', 1, 0.5, -0.2))
    ev.append((hit + 0.45, 'bell', 'C7', 1, 0.55, 0.0))
    return {'tempo': 60, 'beats': 2.5, 'events': ev}


def chime_correct():
    """Right answer: a quick grace note and a bright two-bell 'ting'."""
    return {'tempo': 60, 'beats': 0.8, 'events': [
        (0.0, 'bell', 'G5', 0.2, 0.55, 0.0),
        (0.09, 'bell', 'C6', 0.6, 0.9, 0.0),
        (0.09, 'bell', 'E6', 0.6, 0.6, 0.0),
        (0.09, 'sparkle', None, 0.4, 0.35, 0.0),
    ]}


def chime_star():
    """Star earned or gem picked: a fast sparkling arpeggio up to a high bell."""
    ev = [(0.05 * k, 'bell', n, 0.3, 0.5 + 0.1 * k, 0.0)
          for k, n in enumerate(('C6', 'E6', 'G6', 'C7'))]
    ev.append((0.2, 'bell', 'E7', 0.5, 0.6, 0.0))
    ev.append((0.0, 'sparkle', None, 0.8, 0.9, 0.0))
    return {'tempo': 60, 'beats': 0.9, 'events': ev}


def chime_point():
    """Flappy gate passed: a short coin-like 'ding-ding'."""
    return {'tempo': 60, 'beats': 0.35, 'events': [
        (0.0, 'lead', 'B5', 0.06, 0.6, 0.0),
        (0.0, 'bell', 'B6', 0.06, 0.35, 0.0),
        (0.07, 'lead', 'E6', 0.16, 0.7, 0.0),
        (0.07, 'bell', 'E7', 0.2, 0.4, 0.0),
    ]}


def buzz_wrong():
    """Wrong answer: a soft 'uh-oh', two falling buzzy notes (not harsh)."""
    return {'tempo': 60, 'beats': 0.7, 'events': [
        (0.0, 'buzz', 'A3', 0.16, 0.8, 0.0),
        (0.22, 'buzz', 'F3', 0.36, 0.9, 0.0),
    ]}


SONGS = {
    'menu': menu_loop,
    'basket': basket_loop,
    'jingle': maker_jingle,
    'correct': chime_correct,
    'star': chime_star,
    'point': chime_point,
    'wrong': buzz_wrong,
}
