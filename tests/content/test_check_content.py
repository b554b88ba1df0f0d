"""The content checker on the shipped tree and on small broken copies of a bank.

The fixture is a complete, valid little game tree (eight subjects of fifty
questions, their pictures and sounds, an outline file, a source file naming
assets, a short spelling list and a list of allowed giveaways); each case breaks
one thing in it and expects the checker to name it.
"""
import json
import os
import plistlib
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import check_content  # noqa: E402

CHECKER = os.path.join(ROOT, "tools", "check_content.py")
BUILDER = os.path.join(ROOT, "art", "questions", "build_bank.py")
READINGS = os.path.join(ROOT, "tools", "make_readings.py")


def tiny_png(w=4, h=3):
    raw = b"".join(b"\x00" + b"\xff\x00\x00\xff" * w for _ in range(h))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def square(x0, y0, s):
    return [{"x": x0, "y": y0}, {"x": x0 + s, "y": y0}, {"x": x0 + s, "y": y0 + s},
            {"x": x0, "y": y0 + s}]


class Fixture:
    """A valid tree in a temp dir: .index, .banks[i] (question lists), .outlines."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.assets = os.path.join(tmp, "assets")
        self.sources = os.path.join(tmp, "src")
        self.index = []
        self.banks = []
        for i in range(8):
            self.index.append({"soal": f"soal/s{i}.plist", "nama_mapel": f"Mapel {i}",
                               "icon": f"mapel/i{i}.png", "suara": f"sound/mapel/m{i}.mp3"})
            questions = []
            for j in range(50):
                q = {"pertanyaan": f"Pertanyaan nomor {j} dari mapel {i}?",
                     "jawaban_benar": f"Benar {j}",
                     "jawaban": [{"teks": f"Salah {j} a"}, {"teks": f"Salah {j} b"},
                                 {"teks": f"Salah {j} c"}]}
                if j < 2:
                    q["image"] = f"soal/gambar/g{i}_{j}.png"
                questions.append(q)
            self.banks.append(questions)
        self.outlines = {"rigidBodies": [
            {"name": n, "imagePath": f"{n}.png", "origin": {"x": 0, "y": 0},
             "polygons": [square(0, 0, 0.5), square(0.5, 0, 0.5)]}
            for n in check_content.OUTLINES]}
        self.code = ('#include "x.h"\n'
                     'auto a = "splash.png";\n'
                     'auto b = std::string("bermain/btn_") + "1" + "_normal.png";\n'
                     '// "commented/out.png" is not loaded\n'
                     'log("Data Level DB = %s", s);\n')
        self.spelling = "Zhuhur: Dzuhur, Zuhur\nTarawih\nshalat: salat, sholat\n"
        self.allowed = "# file | answer | question start | reason\n"
        # the texts with a clip: the letters and every text above, so one edited later has none
        self.spoken = {"A", "B", "C", "D"}
        for bank in self.banks:
            for q in bank:
                self.spoken.update([q["pertanyaan"], q["jawaban_benar"]]
                                   + [w["teks"] for w in q["jawaban"]])

    def write(self):
        """Writes the files under the names the fixture was made with, so a change
        that renames a reference leaves it pointing at nothing."""
        files = {"splash.png": tiny_png()}
        for i in range(8):
            files[f"mapel/i{i}.png"] = tiny_png()
            files[f"sound/mapel/m{i}.mp3"] = b"ID3\x04\x00" + bytes(64)
            for j in range(2):
                files[f"soal/gambar/g{i}_{j}.png"] = tiny_png()
        files["datasoal.plist"] = plistlib.dumps(self.index)
        for i, bank in enumerate(self.banks):
            files[f"soal/s{i}.plist"] = plistlib.dumps(bank)
        if self.outlines is not None:
            files["data.json"] = json.dumps(self.outlines).encode()
        files.update(self.readings())
        for rel, data in files.items():
            path = os.path.join(self.assets, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        for name, text in (("spelling.txt", self.spelling), ("allowed.txt", self.allowed)):
            with open(os.path.join(self.tmp, name), "w", encoding="utf-8") as f:
                f.write(text)
        path = os.path.join(self.sources, "app", "Splash.cpp")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.code)

    def readings(self):
        """The read-aloud index and its clips, made for self.spoken."""
        files, texts, letters = {}, {}, {}
        for n, text in enumerate(sorted(self.spoken)):
            rel = f"baca/{n:04d}.mp3"
            files[rel] = b"ID3\x04\x00" + bytes(64)
            (letters if len(text) == 1 else texts)[text] = {"file": rel, "seconds": 1.5}
        files["baca/index.json"] = json.dumps({"texts": texts, "letters": letters}).encode()
        return files

    def check(self):
        self.write()
        return self.run()

    def run(self):
        return check_content.run(self.assets, None, self.sources,
                                 os.path.join(self.tmp, "spelling.txt"),
                                 os.path.join(self.tmp, "allowed.txt"))


def drop_key(d, key):
    del d[key]


# (case, change to the fixture, the message the checker must give)
BROKEN = [
    ("subject without its sound",
     lambda f: drop_key(f.index[2], "suara"), 'datasoal.plist: subject 2: "suara" is missing'),
    ("no subjects", lambda f: (f.index.clear(), f.banks.clear()), "datasoal.plist: has no subjects"),
    ("icon missing", lambda f: f.index[1].update(icon="mapel/nope.png"),
     'datasoal.plist: subject 1 "Mapel 1": icon "mapel/nope.png" does not exist'),
    ("question file missing", lambda f: f.index[4].update(soal="soal/nope.plist"),
     'datasoal.plist: subject 4 "Mapel 4": "soal/nope.plist" does not exist'),
    ("question without its answer", lambda f: drop_key(f.banks[0][2], "jawaban_benar"),
     'soal/s0.plist: question 3: "jawaban_benar" is missing'),
    ("question without wrong answers", lambda f: f.banks[3][5].update(jawaban=[]),
     'soal/s3.plist: question 6: "jawaban" has no wrong answer'),
    ("wrong answer not a dictionary", lambda f: f.banks[3][5].update(jawaban=["Salah"]),
     'soal/s3.plist: question 6: wrong answer 1 has no "teks" string'),
    ("empty wrong answer", lambda f: f.banks[1][0]["jawaban"][1].update(teks="  "),
     "soal/s1.plist: question 1: wrong answer 2 is empty"),
    ("wrong answer like the right one", lambda f: f.banks[5][9]["jawaban"][1].update(teks="benar  9"),
     "soal/s5.plist: question 10: options 1 and 3 are alike"),
    ("right answer again as a wrong one in another spelling",
     lambda f: (f.banks[0][4].update(jawaban_benar="Shalat Dzuhur"),
                f.banks[0][4]["jawaban"][2].update(teks="sholat zuhur.")),
     'soal/s0.plist: question 5: the right answer is also wrong answer 3, spelt differently'),
    ("two wrong answers in two spellings",
     lambda f: (f.banks[4][6]["jawaban"][0].update(teks="Al-Qur'an"),
                f.banks[4][6]["jawaban"][2].update(teks="Alquran")),
     'soal/s4.plist: question 7: wrong answer 1 is also wrong answer 3, spelt differently'),
    ("ampersand", lambda f: f.banks[6][3].update(pertanyaan="Zakat & sedekah?"),
     'soal/s6.plist: question 4: pertanyaan holds "<" or "&"'),
    ("less-than sign in an answer", lambda f: f.banks[6][4].update(jawaban_benar="x < 3"),
     'soal/s6.plist: question 5: jawaban_benar holds "<" or "&"'),
    ("padded answer", lambda f: f.banks[7][1].update(jawaban_benar="Benar 1 "),
     "soal/s7.plist: question 2: jawaban_benar starts or ends with blanks"),
    ("answer that reads as unanswered", lambda f: f.banks[2][8]["jawaban"][0].update(teks="Belum dikerjakan"),
     'soal/s2.plist: question 9: an option reads "Belum Dikerjakan"'),
    ("repeated question", lambda f: f.banks[2][7].update(pertanyaan=f.banks[2][0]["pertanyaan"]),
     "soal/s2.plist: question 8: repeats question 1"),
    ("picture missing", lambda f: f.banks[4][1].update(image="soal/gambar/nope.png"),
     'soal/s4.plist: question 2: image "soal/gambar/nope.png" does not exist'),
    ("too few questions", lambda f: f.banks[1].pop(), "soal/s1.plist: has 49 questions, fewer than 50"),
    ("too few pictures", lambda f: drop_key(f.banks[0][1], "image"),
     "soal/s0.plist: has 1 questions with a picture, fewer than 2"),
    ("code names a missing asset", lambda f: setattr(f, "code", f.code + 'play("sound/nope.mp3");\n'),
     'app/Splash.cpp:6: names "sound/nope.mp3", which does not exist'),
    ("edited question without its clip", lambda f: f.banks[3][4].update(pertanyaan="Soal baru?"),
     'soal/s3.plist: question 5: pertanyaan has no spoken clip: "Soal baru?"'),
    ("new wrong answer without its clip",
     lambda f: f.banks[0][7]["jawaban"].append({"teks": "Salah baru"}),
     'soal/s0.plist: question 8: wrong answer 4 has no spoken clip: "Salah baru"'),
    ("letter without its clip", lambda f: f.spoken.discard("D"),
     'baca/index.json: letter "D" has no spoken clip'),
    ("clip of a text no question has", lambda f: f.spoken.add("Soal lama?"),
     'baca/index.json: holds a clip no question uses: "Soal lama?"'),
    ("outline missing", lambda f: f.outlines["rigidBodies"].pop(2), 'data.json: outline "duri": is missing'),
    ("outline clockwise", lambda f: f.outlines["rigidBodies"][0]["polygons"][1].reverse(),
     'data.json: outline "bee" piece 2: is not counter-clockwise'),
    ("outline concave", lambda f: f.outlines["rigidBodies"][5]["polygons"][0].insert(
        2, {"x": 0.25, "y": 0.1}), 'data.json: outline "gawang1" piece 1: is not convex'),
    ("outline without pieces", lambda f: f.outlines["rigidBodies"][3].update(polygons=[]),
     'data.json: outline "player1": has no polygons'),
]


class BrokenContent(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def test_valid_fixture_passes(self):
        report = Fixture(self.tmp.name).check()
        self.assertEqual(report.problems, [])

    def test_each_fault_is_named(self):
        for case, change, message in BROKEN:
            with self.subTest(case=case), tempfile.TemporaryDirectory() as tmp:
                f = Fixture(tmp)
                change(f)
                problems = f.check().problems
                self.assertTrue(any(message in p for p in problems),
                                f"expected {message!r} in {problems}")

    def test_spellings_of_one_answer(self):
        # (right answer, wrong answer, whether they are the same answer spelt differently)
        cases = [
            ("Shalat Dzuhur", "Sholat Zuhur", True),
            ("Qadha", "qada", True),
            ("Tamattu'", "Tamatu", True),
            ("Wudhu", "wudlu", True),
            ("Haji", "Hajj", True),
            ("Ṣalat", "Salat", True),
            ("Sa'i", "Sai", True),
            ("Zakat fitrah", "Zakat-Fitrah!", True),
            ("2,5 persen", "25 persen", False),
            ("Hadas kecil", "Hadas besar", False),
            ("Kota", "Kata", False),
            ("Tiga rakaat", "Empat rakaat", False),
        ]
        for right, wrong, same in cases:
            with self.subTest(right=right, wrong=wrong), tempfile.TemporaryDirectory() as tmp:
                f = Fixture(tmp)
                f.banks[2][3].update(jawaban_benar=right)
                f.banks[2][3]["jawaban"][1].update(teks=wrong)
                flagged = [p for p in f.check().problems if "spelt differently" in p]
                self.assertEqual(bool(flagged), same, flagged)

    def test_count_of_each_subject_is_reported(self):
        f = Fixture(self.tmp.name)
        f.banks[3].append(dict(f.banks[3][0], pertanyaan="Satu lagi?"))
        f.spoken.add("Satu lagi?")
        report = f.check()
        self.assertEqual(report.problems, [])
        self.assertIn("8 subjects: Mapel 0 50, Mapel 1 50, Mapel 2 50, Mapel 3 51, Mapel 4 50, "
                      "Mapel 5 50, Mapel 6 50, Mapel 7 50", report.notes)

    def test_giveaways_within_a_subject(self):
        # question 4 asks for "Takbiratul ihram"; the case puts a text into question 10
        # of the same subject (or of another one), and maybe an allowed pair on the list
        asks = "Gerakan pertama shalat disebut ..."
        cases = [
            ("text states the answer", 0, "Shalat diawali dengan takbiratul ihram dan diakhiri dengan ...",
             "", True),
            ("in other capitals", 0, "Sesudah TAKBIRATUL Ihram kita membaca ...", "", True),
            ("one of its two words only", 0, "Takbir di awal shalat diucapkan ...", "", False),
            ("another subject", 1, "Shalat diawali dengan takbiratul ihram dan diakhiri dengan ...",
             "", False),
            ("allowed pair", 0, "Shalat diawali dengan takbiratul ihram dan diakhiri dengan ...",
             "soal/s0.plist | Takbiratul ihram | Shalat diawali | names it, not what it is\n", False),
            ("allowed for another question only", 0, "Sesudah takbiratul ihram kita membaca ...",
             "soal/s0.plist | Takbiratul ihram | Shalat diawali | names it, not what it is\n", True),
            ("allowed in every question", 0, "Sesudah takbiratul ihram kita membaca ...",
             "soal/s0.plist | Takbiratul ihram | * | the subject's own word\n", False),
            ("allowed in another file", 0, "Sesudah takbiratul ihram kita membaca ...",
             "soal/s1.plist | Takbiratul ihram | * | the subject's own word\n", True),
        ]
        for case, subject, text, allowed, flagged in cases:
            with self.subTest(case=case), tempfile.TemporaryDirectory() as tmp:
                f = Fixture(tmp)
                f.banks[0][3].update(pertanyaan=asks, jawaban_benar="Takbiratul ihram")
                f.banks[subject][9].update(pertanyaan=text)
                f.spoken.update([asks, "Takbiratul ihram", text])
                f.allowed += allowed
                found = [p for p in f.check().problems if "gives away" in p]
                want = [f'soal/s0.plist: question 10: its text gives away the answer of question 4, '
                        f'"Takbiratul ihram"'] if flagged else []
                self.assertEqual(found, want)

    def test_common_words_give_nothing_away(self):
        # "Lima waktu" is two common words: every shalat question may say them
        f = Fixture(self.tmp.name)
        f.banks[2][0].update(jawaban_benar="Lima waktu")
        f.banks[2][5].update(pertanyaan="Shalat wajib yang lima waktu itu dikerjakan oleh ...")
        f.spoken.update(["Lima waktu", f.banks[2][5]["pertanyaan"]])
        self.assertEqual([p for p in f.check().problems if "gives away" in p], [])

    def test_spelling_list(self):
        # (text of a question, or of a string literal in the code; the message, or None)
        cases = [
            ("Shalat Dzuhur ada berapa rakaat?", '"Dzuhur" is spelt "Zhuhur"'),
            ("SHOLAT itu wajib", '"SHOLAT" is spelt "shalat"'),
            ("Sesudah shalat tarawih", '"tarawih" is written "Tarawih"'),
            ("Sesudah shalat Tarawih", None),
            ("Shalat di masjid", None),  # a lower-case form may begin a sentence
            ("Malam Zuhurnya", None),  # only whole words
        ]
        for text, message in cases:
            for where in ("bank", "code"):
                with self.subTest(text=text, where=where), tempfile.TemporaryDirectory() as tmp:
                    f = Fixture(tmp)
                    if where == "bank":
                        f.banks[6][2].update(pertanyaan=text)
                        f.spoken.add(text)
                        prefix = "soal/s6.plist: question 3: pertanyaan: "
                    else:
                        f.code += f'label("{text}");\n'
                        prefix = "app/Splash.cpp:6: "
                    found = [p for p in f.check().problems if "spelt" in p or "written" in p]
                    self.assertEqual(found, [prefix + message] if message else [])

    def test_unreadable_lists(self):
        f = Fixture(self.tmp.name)
        f.allowed = "soal/s0.plist | only two parts\n"
        problems = f.check().problems
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("allowed.txt:1: expected", problems[0])

    def test_unreadable_files(self):
        f = Fixture(self.tmp.name)
        f.write()
        with open(os.path.join(f.assets, "soal", "s3.plist"), "wb") as out:
            out.write(b"<plist><array><dict>")
        with open(os.path.join(f.assets, "mapel", "i0.png"), "wb") as out:
            out.write(b"GIF89a")
        with open(os.path.join(f.assets, "data.json"), "w") as out:
            out.write('{"rigidBodies": [')
        problems = f.run().problems
        for message in ("soal/s3.plist: not a readable property list",
                        'icon "mapel/i0.png" is not a readable PNG',
                        "data.json: not readable JSON"):
            self.assertTrue(any(message in p for p in problems), f"{message!r} in {problems}")

    def test_clip_files_missing_or_left_over(self):
        f = Fixture(self.tmp.name)
        f.write()
        with open(os.path.join(f.assets, "baca", "index.json"), encoding="utf-8") as src:
            clip = json.load(src)["texts"]["Benar 4"]["file"]
        os.remove(os.path.join(f.assets, clip))
        with open(os.path.join(f.assets, "baca", "stray.mp3"), "wb") as out:
            out.write(b"ID3\x04\x00" + bytes(64))
        problems = f.run().problems
        for message in (f'question 5: jawaban_benar clip "{clip}" does not exist',
                        "baca/stray.mp3: is a spoken clip no question uses"):
            self.assertTrue(any(message in p for p in problems), f"{message!r} in {problems}")
        os.remove(os.path.join(f.assets, "baca", "index.json"))
        problems = f.run().problems
        self.assertTrue(any(p.startswith("baca/index.json: does not exist") for p in problems), problems)

    def test_root_that_is_not_a_list(self):
        f = Fixture(self.tmp.name)
        f.write()
        with open(os.path.join(f.assets, "datasoal.plist"), "wb") as out:
            out.write(plistlib.dumps({"soal": "soal/s0.plist"}))
        problems = f.run().problems
        self.assertIn("datasoal.plist: root is a dict, not an array", problems)

    def test_outline_file_absent_is_skipped_with_a_note(self):
        f = Fixture(self.tmp.name)
        f.outlines = None
        report = f.check()
        self.assertEqual(report.problems, [])
        self.assertTrue(any("data.json" in n for n in report.notes))

    def test_command_line_exit_status(self):
        f = Fixture(self.tmp.name)
        f.write()
        ok = subprocess.run([sys.executable, CHECKER, "--assets", f.assets, "--sources", f.sources],
                            capture_output=True, text=True)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        os.remove(os.path.join(f.assets, "sound", "mapel", "m7.mp3"))
        bad = subprocess.run([sys.executable, CHECKER, "--assets", f.assets, "--sources", f.sources],
                             capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        self.assertIn('subject 7 "Mapel 7": suara "sound/mapel/m7.mp3" does not exist', bad.stderr)


class ShippedContent(unittest.TestCase):
    """The tree as shipped: the checker passes and the bank has the game's shape."""

    @classmethod
    def setUpClass(cls):
        cls.assets = os.path.join(ROOT, "assets")
        generated = os.environ.get("NURVELO_GENERATED")
        cls.generated = generated if generated and os.path.isdir(generated) else None
        with open(os.path.join(cls.assets, "datasoal.plist"), "rb") as f:
            cls.index = plistlib.load(f)
        cls.banks = []
        for s in cls.index:
            with open(os.path.join(cls.assets, s["soal"]), "rb") as f:
                cls.banks.append(plistlib.load(f))

    def test_checker_passes(self):
        report = check_content.run(self.assets, self.generated, ROOT)
        self.assertEqual(report.problems, [])

    def test_bank_files_match_their_sources(self):
        res = subprocess.run([sys.executable, BUILDER, "--check"], capture_output=True, text=True)
        self.assertEqual(res.returncode, 0, res.stderr)

    def test_spoken_clips_are_current(self):
        # every text has the clip of what the voice says for it now; an edit to the bank or
        # to the pronunciation list needs tools/make_readings.py run again
        res = subprocess.run([sys.executable, READINGS, "--check"], capture_output=True, text=True)
        self.assertEqual(res.returncode, 0, res.stderr)

    def test_spoken_clips_fit_in_the_download(self):
        folder = os.path.join(self.assets, "baca")
        total = sum(os.path.getsize(os.path.join(folder, n)) for n in os.listdir(folder))
        self.assertLess(total, 40 * 1024 * 1024)

    def test_subjects_keep_their_places_and_voice_clips(self):
        # progress is stored under a subject's position: a subject never moves, and a new
        # one comes after the others; each names its own voice clip
        expected = [("Shalat", "shalat"), ("Tauhid", "tauhid"), ("Wudhu", "wudhu"),
                    ("Puasa", "puasa"), ("Zakat", "zakat"), ("Fiqih", "fiqih"),
                    ("Sejarah Islam", "sejarah_islam"), ("Haji", "haji"),
                    ("Al-Qur'an Hadis", "quran_hadis"), ("Akhlak", "akhlak")]
        got = [(s["nama_mapel"], s["suara"]) for s in self.index]
        self.assertEqual(got, [(n, f"sound/mapel/{v}.mp3") for n, v in expected])

    def test_every_subject_mixes_option_counts_and_text_sizes(self):
        # four options is the rule; fewer only where a question has no more answers
        # (left or right, odd or even), and the bank keeps some of those for play to show
        counts = [len(q["jawaban"]) for bank in self.banks for q in bank]
        self.assertTrue(any(n in (1, 2) for n in counts), "some with one or two wrong answers")
        for s, bank in zip(self.index, self.banks):
            with self.subTest(subject=s["nama_mapel"]):
                wrong = [len(q["jawaban"]) for q in bank]
                self.assertGreater(wrong.count(3), len(bank) * 4 // 5, "mostly three wrong answers")
                sizes = {len(q["pertanyaan"].encode()) > check_content.LONG_TEXT_BYTES for q in bank}
                self.assertEqual(sizes, {True, False}, "both question text sizes")


if __name__ == "__main__":
    unittest.main()
