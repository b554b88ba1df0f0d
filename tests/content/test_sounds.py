"""Checks of the shipped sounds: every sound the game plays is there, decodes as
44.1 kHz MP3, stays within its length, sits at the common loudness, and the
music loops join end to start without a click.

Decoding goes through ffmpeg, which honours the encoder delay and padding that
lame records, so a decoded loop has exactly the samples it was made with.
"""
import array
import math
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
RATE = 44100

# (path, kind, longest allowed length in seconds)
#   voice   a spoken clip
#   effect  a short effect, some played every frame or every second
#   jingle  the maker's jingle on the splash (over before the logo goes at 3.5 s)
#   loop    background music, played looped
SOUNDS = [
    ('sound/mapel/shalat.mp3', 'voice', 2.0),
    ('sound/mapel/tauhid.mp3', 'voice', 2.0),
    ('sound/mapel/wudhu.mp3', 'voice', 2.0),
    ('sound/mapel/puasa.mp3', 'voice', 2.0),
    ('sound/mapel/zakat.mp3', 'voice', 2.0),
    ('sound/mapel/fiqih.mp3', 'voice', 2.0),
    ('sound/mapel/sejarah_islam.mp3', 'voice', 2.5),
    ('sound/mapel/haji.mp3', 'voice', 2.0),
    ('sound/mapel/quran_hadis.mp3', 'voice', 2.5),
    ('sound/mapel/akhlak.mp3', 'voice', 2.0),
    ('sound/pilih_mata_pelajaran.mp3', 'voice', 3.0),
    ('sound/pilih_bermain.mp3', 'voice', 3.0),
    ('sound/ujian/pilih_ujian.mp3', 'voice', 3.0),
    ('sound/ujian/lihat_rapor.mp3', 'voice', 3.0),
    ('sound/basket.mp3', 'voice', 2.5),
    ('sound/flappybee.mp3', 'voice', 2.5),
    ('sound/squirrel_jump.mp3', 'voice', 2.5),
    # the subtitle follows the title 2 s later: the title must be done by then
    ('sound/title.mp3', 'voice', 2.0),
    ('sound/subtitle.mp3', 'voice', 5.0),
    ('sound/nurvelo.mp3', 'voice', 3.0),
    ('sound/tamberlo.mp3', 'jingle', 3.5),
    # every button and every calculator key: must not pile up on fast taps
    ('sound/touch.mp3', 'effect', 0.2),
    ('sound/click.mp3', 'effect', 0.15),
    ('sound/ceting.mp3', 'effect', 1.2),
    ('sound/tungg.mp3', 'effect', 1.0),
    ('sound/salah.mp3', 'effect', 1.0),
    # a locked level's knock: a child may tap it again and again
    ('sound/terkunci.mp3', 'effect', 0.4),
    # once a second in the last ten seconds of a clock
    ('sound/beep.mp3', 'effect', 0.4),
    ('basket/beep.mp3', 'effect', 0.4),
    ('sound/star.mp3', 'effect', 1.2),
    ('sound/camera.mp3', 'effect', 0.6),
    # on every tap of the flying and climbing games
    ('sound/sfx_wing.mp3', 'effect', 0.3),
    ('sound/fly.mp3', 'effect', 0.4),
    ('sound/sfx_hit.mp3', 'effect', 0.6),
    ('sound/sfx_point.mp3', 'effect', 0.5),
    ('basket/sfx_shot.mp3', 'effect', 0.6),
    ('basket/sfx_ground.mp3', 'effect', 0.4),
    ('basket/sfx_collidebackboard.mp3', 'effect', 0.5),
    ('basket/sfx_swish.mp3', 'effect', 0.8),
    ('sound/bgm.mp3', 'loop', 60.0),
    ('basket/bgm_game.mp3', 'loop', 60.0),
]

# RMS level window in dBFS per kind; music sits under the voices
LOUDNESS = {'voice': (-20.0, -13.0), 'effect': (-28.0, -13.0),
            'jingle': (-20.0, -13.0), 'loop': (-30.0, -18.0)}
MAX_PEAK_DB = -0.5
# a seam step up to twice a loop's typical large step is inaudible; a cut wave
# jumps by many times that
SEAM_LIMIT = 2.0
SHORTEST = {'voice': 0.3, 'effect': 0.03, 'jingle': 1.0, 'loop': 8.0}


def probe(path):
    """(codec, sample rate, channels) of the first audio stream."""
    out = subprocess.run(
        ['ffprobe', '-v', 'error', '-select_streams', 'a:0', '-show_entries',
         'stream=codec_name,sample_rate,channels', '-of', 'csv=p=0', path],
        check=True, capture_output=True, text=True).stdout.strip()
    codec, rate, channels = out.split(',')
    return codec, int(rate), int(channels)


def decode(path):
    """The clip as a list of channels of float samples."""
    res = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 'f32le', '-'],
                         capture_output=True)
    if res.returncode != 0:
        raise ValueError('%s does not decode: %s' % (path, res.stderr.decode().strip()))
    data = array.array('f')
    data.frombytes(res.stdout)
    channels = probe(path)[2]
    return [data[c::channels] for c in range(channels)]


def levels(chans):
    """(peak dBFS, RMS dBFS) over all channels."""
    peak = max(max(map(abs, c)) for c in chans)
    total = sum(sum(v * v for v in c) for c in chans)
    rms = math.sqrt(total / sum(len(c) for c in chans))
    db = lambda v: 20 * math.log10(max(v, 1e-9))
    return db(peak), db(rms)


def seam_jump(chans):
    """How much bigger the step from the last sample back to the first is than the
    loop's typical large step (99th percentile of sample-to-sample steps)."""
    worst = 0.0
    for c in chans:
        steps = sorted(abs(c[i + 1] - c[i]) for i in range(0, len(c) - 1))
        typical = steps[int(0.99 * len(steps))] or 1e-9
        worst = max(worst, abs(c[0] - c[-1]) / typical)
    return worst


@unittest.skipUnless(shutil.which('ffmpeg') and shutil.which('ffprobe'), 'needs ffmpeg')
class ShippedSounds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.decoded = {}
        for rel, _, _ in SOUNDS:
            path = os.path.join(ASSETS, rel)
            if os.path.isfile(path):
                try:
                    cls.decoded[rel] = decode(path)
                except ValueError:
                    pass

    def test_every_sound_exists_and_is_44k_mp3(self):
        for rel, kind, _ in SOUNDS:
            with self.subTest(sound=rel):
                path = os.path.join(ASSETS, rel)
                self.assertTrue(os.path.isfile(path), 'missing ' + rel)
                codec, rate, channels = probe(path)
                self.assertEqual(codec, 'mp3')
                self.assertEqual(rate, RATE)
                self.assertIn(rel, self.decoded, rel + ' does not decode')
                self.assertEqual(channels, 2 if kind == 'loop' else 1)

    def test_lengths_suit_how_each_sound_is_played(self):
        for rel, kind, longest in SOUNDS:
            with self.subTest(sound=rel):
                chans = self.decoded.get(rel)
                if chans is None:
                    self.fail(rel + ' missing or undecodable')
                seconds = len(chans[0]) / RATE
                self.assertGreaterEqual(seconds, SHORTEST[kind], 'too short')
                self.assertLessEqual(seconds, longest, 'too long')

    def test_loudness_is_even_and_nothing_clips(self):
        for rel, kind, _ in SOUNDS:
            with self.subTest(sound=rel):
                chans = self.decoded.get(rel)
                if chans is None:
                    self.fail(rel + ' missing or undecodable')
                peak, rms = levels(chans)
                low, high = LOUDNESS[kind]
                self.assertLessEqual(peak, MAX_PEAK_DB, 'peaks at %.1f dBFS' % peak)
                self.assertGreaterEqual(rms, low, 'RMS %.1f dBFS too quiet' % rms)
                self.assertLessEqual(rms, high, 'RMS %.1f dBFS too loud' % rms)

    def test_clips_start_at_once(self):
        # a voice or effect that starts late sounds out of step with the tap
        for rel, kind, _ in SOUNDS:
            if kind == 'loop':
                continue
            with self.subTest(sound=rel):
                chans = self.decoded.get(rel)
                if chans is None:
                    self.fail(rel + ' missing or undecodable')
                c = chans[0]
                first = next((i for i, v in enumerate(c) if abs(v) > 0.01), len(c))
                self.assertLess(first / RATE, 0.08, 'silent for %.3f s' % (first / RATE))

    def test_loops_join_without_a_click(self):
        for rel, kind, _ in SOUNDS:
            if kind != 'loop':
                continue
            with self.subTest(sound=rel):
                chans = self.decoded.get(rel)
                if chans is None:
                    self.fail(rel + ' missing or undecodable')
                self.assertLess(seam_jump(chans), SEAM_LIMIT)
                # the ends are not simply silent: the music runs through the seam
                head = max(abs(v) for v in chans[0][:RATE // 10])
                tail = max(abs(v) for v in chans[0][-RATE // 10:])
                self.assertGreater(min(head, tail), 0.01)


@unittest.skipUnless(shutil.which('ffmpeg') and shutil.which('sox'), 'needs ffmpeg and sox')
class SeamCheck(unittest.TestCase):
    """The seam measure itself: it must tell a cut-off loop from a whole one."""

    def make(self, seconds, freq):
        path = os.path.join(self.tmp, 'loop_%s_%s.wav' % (seconds, freq))
        subprocess.run(['sox', '-n', '-r', str(RATE), '-c', '1', '-b', '16', path,
                        'synth', str(seconds), 'sine', str(freq), 'gain', '-6'], check=True)
        return decode(path)

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def test_whole_periods_join(self):
        # 441 Hz has exactly 100 samples per period; 1 s holds whole periods
        self.assertLess(seam_jump(self.make(1, 441)), SEAM_LIMIT)

    def test_cut_period_clicks(self):
        # 1 s of 441 Hz cut a quarter period short ends at a peak far from 0
        self.assertGreater(seam_jump(self.make(0.99975, 441)), SEAM_LIMIT)


if __name__ == '__main__':
    unittest.main()
