#!/usr/bin/env python3
"""Checks the shipped game content and reports every problem it finds.

    tools/check_content.py [--assets DIR] [--generated DIR] [--sources DIR]
                           [--spelling FILE] [--allowed FILE] [--contact-sheet FILE.png]

What is checked:
  * "datasoal.plist": a list of subjects, each with the strings "soal", "nama_mapel",
    "icon" and "suara"; the icon and the sound exist.
  * every question file: a list of questions, each with "pertanyaan", "jawaban_benar"
    and a non-empty "jawaban" list of {"teks"}; an optional "image" that exists;
    no empty, padded or repeated options (nor one option twice in two spellings:
    case, blanks, punctuation, diacritics or spelling variants of Arabic words);
    no repeated questions; no text the
    answer records cannot hold (they are XML written without escaping);
    at least MIN_QUESTIONS questions and MIN_PICTURES pictures per subject (each
    subject's count is reported);
  * no giveaways: within a subject, no question's text holds the distinctive words
    (GIVEAWAY_STOP_WORDS aside) of another question's right answer, except the pairs
    listed with a reason in art/giveaways_allowed.txt.
  * one spelling of every Arabic term: no variant listed in art/spelling.txt,
    nor a listed term in other capitals, in the bank or in the game's string literals.
  * every asset path written as a string literal in the game's sources exists
    (in the asset tree or, for files the build makes such as fonts, in the
    generated tree).
  * the spoken clips that read questions aloud ("baca/index.json"): every question
    text, every option text and the letters A to D have a clip that is an MP3,
    and no clip in "baca/" is left that no text uses.
  * "data.json": every outline the games ask for is there, and every piece of it
    is a convex polygon listed counter-clockwise (y up).

Every problem is one line "file: entry: message". The exit status is 1 when there
was any problem, 0 otherwise. --contact-sheet also writes one PNG showing every
picture of the asset tree with its name (needs ImageMagick's montage).
"""
import argparse
import json
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unicodedata

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SUBJECT_KEYS = ("soal", "nama_mapel", "icon", "suara")
MIN_QUESTIONS = 50
MIN_PICTURES = 2
# practice play draws question texts up to this many bytes large, longer ones small
LONG_TEXT_BYTES = 75
# the fixed answer the exam records for an unanswered question
UNANSWERED = "Belum Dikerjakan"
# the read-aloud clips and the option letters spoken before each option
READINGS = "baca/index.json"
LETTERS = ("A", "B", "C", "D")
OUTLINES = ("bee", "tupai", "duri", "player1", "player2", "gawang1")
GAME_DIRS = ("app", "content", "practice", "tryout", "hub", "minigames", "submit")
# the folders whose string literals hold texts the player reads
TEXT_DIRS = GAME_DIRS + ("quiz",)
SPELLING = os.path.join(REPO, "art", "spelling.txt")
GIVEAWAYS_ALLOWED = os.path.join(REPO, "art", "giveaways_allowed.txt")
ASSET_EXTENSIONS = ("png", "mp3", "ttf", "plist", "json")
# a literal that is an asset path: folders and a file name, nothing else
ASSET_LITERAL = re.compile(r'^[A-Za-z0-9][A-Za-z0-9_./-]*\.(%s)$' % "|".join(ASSET_EXTENSIONS))
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# characters XML 1.0 cannot hold at all, even escaped
XML_FORBIDDEN = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]")


class Report:
    def __init__(self):
        self.problems = []
        self.notes = []

    def problem(self, where, entry, message):
        self.problems.append(f"{where}: {entry}: {message}" if entry else f"{where}: {message}")

    def note(self, message):
        self.notes.append(message)


class Assets:
    """Looks files up in the asset tree, then in the generated tree."""

    def __init__(self, root, generated=None):
        self.root, self.generated = root, generated

    def find(self, rel):
        for base in (self.root, self.generated):
            if base and os.path.isfile(os.path.join(base, rel)):
                return os.path.join(base, rel)
        return None


def png_size(path):
    """(width, height) of a PNG file, or None when it is not one."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def is_mp3(path):
    try:
        with open(path, "rb") as f:
            head = f.read(3)
    except OSError:
        return False
    return head == b"ID3" or (len(head) >= 2 and head[0] == 0xFF and head[1] & 0xE0 == 0xE0)


def check_file_named(report, assets, where, entry, key, rel):
    """A picture or a sound named by the content exists and is readable."""
    path = assets.find(rel)
    if path is None:
        report.problem(where, entry, f'{key} "{rel}" does not exist')
        return
    if rel.endswith(".png") and png_size(path) is None:
        report.problem(where, entry, f'{key} "{rel}" is not a readable PNG')
    elif rel.endswith(".mp3") and not is_mp3(path):
        report.problem(where, entry, f'{key} "{rel}" is not an MP3')


def load_plist(report, assets, rel, where_from):
    path = assets.find(rel)
    if path is None:
        report.problem(where_from[0], where_from[1], f'"{rel}" does not exist')
        return None
    try:
        with open(path, "rb") as f:
            data = plistlib.load(f)
    except Exception as e:  # plistlib raises several kinds for broken files
        report.problem(rel, None, f"not a readable property list ({e})")
        return None
    if not isinstance(data, list):
        report.problem(rel, None, f"root is a {type(data).__name__}, not an array")
        return None
    return data


def text_problems(text):
    """Why a text cannot go into the game's records as it is, or None."""
    if "<" in text or "&" in text:
        return 'holds "<" or "&", which break the answer records'
    if "]]>" in text:
        return 'holds "]]>"'
    if XML_FORBIDDEN.search(text):
        return "holds a control character"
    if text != text.strip():
        return "starts or ends with blanks (answers are compared byte for byte)"
    return None


def same_text(a, b):
    return " ".join(a.casefold().split()) == " ".join(b.casefold().split())


# Indonesian writes many Arabic words more than one way; each of these words is folded
# to one spelling before answers are compared (after the letter folds below).
SPELLING_VARIANTS = {
    "solat": "salat", "solah": "salat",
    "duhur": "zuhur", "lohor": "zuhur", "isyak": "isya",
    "haj": "haji",
}
# letter pairs that spell one Arabic sound in different transliterations, folded in order
LETTER_FOLDS = (("dh", "d"), ("dl", "d"), ("dz", "z"), ("th", "t"), ("sh", "s"), ("ts", "s"),
                ("gh", "g"), ("kh", "h"), ("q", "k"), ("aw", "au"), ("ay", "ai"))


def spelling_key(text):
    """A text with case, blanks, punctuation, diacritics and spelling variants of Arabic
    words folded away, so two spellings of the same answer give the same key."""
    t = unicodedata.normalize("NFKD", text.casefold())
    t = "".join(c for c in t if not unicodedata.combining(c))
    t = re.sub(r"[-\u2010-\u2015]", " ", t)
    t = re.sub(r"(?<=\d)[.,](?=\d)", "#", t)  # "2,5" is not "25"
    t = re.sub(r"[^\w\s#]", "", t)
    words = []
    for w in t.split():
        for a, b in LETTER_FOLDS:
            w = w.replace(a, b)
        w = re.sub(r"(.)\1+", r"\1", w)  # doubled letters: "Tamattu" / "Tamatu"
        words.append(SPELLING_VARIANTS.get(w, w))
    # joined without blanks: "Al-Qur'an" and "Alquran", "Ibnu sabil" and "Ibnusabil"
    return "".join(words)


class Spelling:
    """The one spelling of every Arabic term the game writes, from the spelling list.

    Each entry is a form and the variants it replaces. A variant is wrong in any
    capitals; the form itself must keep its capitals ("Tarawih", "Hari Raya"), and a
    form written in lower case may still begin a sentence or a title ("Shalat")."""

    def __init__(self, entries):
        self.entries = [(form, self.pattern(form), [self.pattern(v) for v in variants])
                        for form, variants in entries]

    @staticmethod
    def pattern(phrase):
        body = r"\s+".join(re.escape(w) for w in phrase.split())
        return re.compile(r"(?<![\w'])" + body + r"(?![\w'])", re.IGNORECASE)

    @classmethod
    def load(cls, path):
        """Reads "form: variant, variant" lines (or a form alone, kept for its capitals);
        '#' starts a comment."""
        entries = []
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                form, _, rest = line.partition(":")
                if not form.strip():
                    raise ValueError(f"{path}:{n}: expected \"form: variants\"")
                entries.append((form.strip(), [v.strip() for v in rest.split(",") if v.strip()]))
        return cls(entries)

    def problems(self, text):
        """One message per misspelt term in `text`."""
        found = []
        for form, exact, variants in self.entries:
            for p in variants:
                for m in p.finditer(text):
                    found.append(f'"{m.group(0)}" is spelt "{form}"')
            for m in exact.finditer(text):
                w = m.group(0)
                if w == form or w.isupper() or (form[0].islower() and w == form[0].upper() + form[1:]):
                    continue
                found.append(f'"{w}" is written "{form}"')
        return found


# Words too common to give an answer away when another question's text holds them.
GIVEAWAY_STOP_WORDS = frozenset("""
    yang dan di ke dari pada dengan untuk atau itu ini adalah ialah yaitu juga tidak bukan
    dalam oleh sebagai saja hanya sudah belum akan tetapi karena jika agar setiap semua
    seluruh sebelum sesudah setelah saat ketika sampai antara lain baru lebih paling sangat
    orang hari bulan tahun kali kedua satu dua tiga empat lima enam tujuh delapan sembilan
    sepuluh pertama terakhir sebagian besar kecil baik buruk ada tanpa tempat
    al an as ash ar at ad bin binti abu nabi rasul allah swt saw rasulullah siti
    shalat wudhu puasa zakat haji hukum wajib sunnah islam muslim umat
    disebut artinya berapa apa siapa mana manakah membatalkan batal sah
    rakaat raka'at waktu putaran kg gram persen macam
    """.split())


def words_of(text):
    """The words of a text, folded: lower case, no diacritics, hyphenated parts apart."""
    t = unicodedata.normalize("NFKD", text.casefold().replace("\u2019", "'"))
    t = "".join(c for c in t if not unicodedata.combining(c))
    return re.findall(r"[^\W_]+(?:'[^\W_]+)*", t)


def distinctive_words(answer):
    return {w for w in words_of(answer) if w not in GIVEAWAY_STOP_WORDS}


def load_allowed_giveaways(path):
    """{(file, right answer, start of the other question's text)} from the reviewed list of
    "file | right answer | start of the question that holds it | reason" lines."""
    allowed = set()
    if not os.path.isfile(path):
        return allowed
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 4 or not all(parts):
                raise ValueError(f"{path}:{n}: expected \"file | answer | question start | reason\"")
            allowed.add(tuple(parts[:3]))
    return allowed


def giveaways(rel, questions, allowed):
    """[(j, k)]: the text of question k holds every distinctive word of question j's answer."""
    texts = [set(words_of(q["pertanyaan"])) for q in questions]
    found = []
    for j, q in enumerate(questions):
        key = distinctive_words(q["jawaban_benar"])
        if not key:
            continue
        for k, other in enumerate(texts):
            if k == j or not key <= other:
                continue
            if any(f == rel and a == q["jawaban_benar"]
                   and (start == "*" or questions[k]["pertanyaan"].startswith(start))
                   for f, a, start in allowed):
                continue
            found.append((j, k))
    return found


def check_question(report, assets, rel, j, q):
    entry = f"question {j + 1}"
    if not isinstance(q, dict):
        report.problem(rel, entry, "is not a dictionary")
        return None
    texts = []
    for key in ("pertanyaan", "jawaban_benar"):
        v = q.get(key)
        if not isinstance(v, str):
            report.problem(rel, entry, f'"{key}" is missing or not a string')
            return None
        if not v.strip():
            report.problem(rel, entry, f'"{key}" is empty')
        texts.append((key, v))
    wrong = q.get("jawaban")
    if not isinstance(wrong, list):
        report.problem(rel, entry, '"jawaban" is missing or not an array')
        return None
    if not wrong:
        report.problem(rel, entry, '"jawaban" has no wrong answer')
    for k, w in enumerate(wrong):
        if not isinstance(w, dict) or not isinstance(w.get("teks"), str):
            report.problem(rel, entry, f'wrong answer {k + 1} has no "teks" string')
            continue
        if not w["teks"].strip():
            report.problem(rel, entry, f"wrong answer {k + 1} is empty")
        texts.append((f"wrong answer {k + 1}", w["teks"]))
    for key, v in texts:
        why = text_problems(v)
        if why:
            report.problem(rel, entry, f"{key} {why}")
    options = [v for key, v in texts if key != "pertanyaan"]
    for a in range(len(options)):
        for b in range(a + 1, len(options)):
            if not options[a].strip():
                continue
            if same_text(options[a], options[b]):
                report.problem(rel, entry, f'options {a + 1} and {b + 1} are alike: "{options[b]}"')
            elif spelling_key(options[a]) == spelling_key(options[b]):
                what = ("the right answer" if a == 0 else f"wrong answer {a}")
                report.problem(rel, entry, f'{what} is also wrong answer {b}, spelt differently: '
                                           f'"{options[a]}" and "{options[b]}"')
    for v in options:
        if same_text(v, UNANSWERED):
            report.problem(rel, entry, f'an option reads "{UNANSWERED}", the mark of an unanswered question')
    if "image" in q:
        if not isinstance(q["image"], str) or not q["image"]:
            report.problem(rel, entry, '"image" is not a file name')
        else:
            check_file_named(report, assets, rel, entry, "image", q["image"])
    return q


def check_bank(report, assets, spelling, allowed):
    """Checks the bank; returns [(file, entry, what, text)] of every text it reads aloud."""
    spoken, counts = [], []
    index = load_plist(report, assets, "datasoal.plist", ("datasoal.plist", None))
    if index is None:
        return spoken
    if not index:
        report.problem("datasoal.plist", None, "has no subjects")
    seen_files = set()
    for i, s in enumerate(index):
        entry = f"subject {i}"
        if not isinstance(s, dict):
            report.problem("datasoal.plist", entry, "is not a dictionary")
            continue
        bad = [k for k in SUBJECT_KEYS if not isinstance(s.get(k), str) or not s.get(k)]
        for k in bad:
            report.problem("datasoal.plist", entry, f'"{k}" is missing or empty')
        if bad:
            continue
        entry = f'subject {i} "{s["nama_mapel"]}"'
        why = text_problems(s["nama_mapel"])
        if why:
            report.problem("datasoal.plist", entry, f"name {why}")
        check_file_named(report, assets, "datasoal.plist", entry, "icon", s["icon"])
        check_file_named(report, assets, "datasoal.plist", entry, "suara", s["suara"])
        if s["soal"] in seen_files:
            report.problem("datasoal.plist", entry, f'"{s["soal"]}" is used by two subjects')
        seen_files.add(s["soal"])
        questions = load_plist(report, assets, s["soal"], ("datasoal.plist", entry))
        if questions is None:
            continue
        rel = s["soal"]
        good = [q for j, q in enumerate(questions)
                if check_question(report, assets, rel, j, q) is not None]
        counts.append(f'{s["nama_mapel"]} {len(questions)}')
        if len(questions) < MIN_QUESTIONS:
            report.problem(rel, None, f"has {len(questions)} questions, fewer than {MIN_QUESTIONS}")
        pictures = sum(1 for q in good if "image" in q)
        if pictures < MIN_PICTURES:
            report.problem(rel, None, f"has {pictures} questions with a picture, fewer than {MIN_PICTURES}")
        for j, k in giveaways(rel, good, allowed):
            report.problem(rel, f"question {questions.index(good[k]) + 1}",
                           f'its text gives away the answer of question {questions.index(good[j]) + 1}, '
                           f'"{good[j]["jawaban_benar"]}"')
        for j, q in enumerate(questions):
            if not isinstance(q, dict) or q not in good:
                continue
            entry = f"question {j + 1}"
            for what, text in [("pertanyaan", q["pertanyaan"]), ("jawaban_benar", q["jawaban_benar"])] + \
                    [(f"wrong answer {k + 1}", w.get("teks", "")) for k, w in enumerate(q["jawaban"])
                     if isinstance(w, dict)]:
                for message in spelling.problems(text if isinstance(text, str) else ""):
                    report.problem(rel, entry, f"{what}: {message}")
            spoken.append((rel, entry, "pertanyaan", q["pertanyaan"]))
            spoken.append((rel, entry, "jawaban_benar", q["jawaban_benar"]))
            for k, w in enumerate(q["jawaban"]):
                if isinstance(w, dict) and isinstance(w.get("teks"), str):
                    spoken.append((rel, entry, f"wrong answer {k + 1}", w["teks"]))
        asked = {}
        for j, q in enumerate(good):
            key = " ".join(q["pertanyaan"].casefold().split())
            if key in asked:
                report.problem(rel, f"question {j + 1}", f"repeats question {asked[key] + 1}")
            asked.setdefault(key, j)
        lengths = [len(q["pertanyaan"].encode("utf-8")) for q in good]
        if lengths and (min(lengths) > LONG_TEXT_BYTES or max(lengths) <= LONG_TEXT_BYTES):
            report.note(f"{rel}: every question text is "
                        f"{'long' if min(lengths) > LONG_TEXT_BYTES else 'short'}"
                        f" (both text sizes of practice play are worth showing)")
    report.note(f"{len(index)} subjects: " + ", ".join(counts))
    return spoken


def check_readings(report, assets, spoken):
    """Every text read aloud has its clip; every clip is some text's."""
    path = assets.find(READINGS)
    if path is None:
        report.problem(READINGS, None, "does not exist (make it with tools/make_readings.py)")
        return
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        texts, letters = doc["texts"], doc["letters"]
        if not isinstance(texts, dict) or not isinstance(letters, dict):
            raise ValueError("texts and letters are not objects")
    except (OSError, ValueError, KeyError, TypeError) as e:
        report.problem(READINGS, None, f"not a readable index of clips ({e})")
        return
    used = set()

    def clip_of(table, text, where, entry, what):
        item = table.get(text)
        rel = item.get("file") if isinstance(item, dict) else None
        if not isinstance(rel, str) or not rel:
            report.problem(where, entry, f'{what} has no spoken clip: "{text}"')
            return
        used.add(rel)
        if not isinstance(item.get("seconds"), (int, float)) or item["seconds"] <= 0:
            report.problem(where, entry, f'{what}: clip "{rel}" has no length')
        check_file_named(report, assets, where, entry, f"{what} clip", rel)

    for letter in LETTERS:
        clip_of(letters, letter, READINGS, None, f'letter "{letter}"')
    for where, entry, what, text in spoken:
        clip_of(texts, text, where, entry, what)
    asked = {t for _, _, _, t in spoken}
    for text in texts:
        if text not in asked:
            report.problem(READINGS, None, f'holds a clip no question uses: "{text}"')
    folder = os.path.join(os.path.dirname(path))
    for name in sorted(os.listdir(folder)):
        if name.endswith(".mp3") and f"baca/{name}" not in used:
            report.problem(f"baca/{name}", None, "is a spoken clip no question uses")


def string_literals(sources, dirs=GAME_DIRS):
    """(literal, "file:line") of every string literal in the C++ sources under `dirs`,
    comment lines left out."""
    for d in dirs:
        top = os.path.join(sources, d)
        for base, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        if line.lstrip().startswith(("//", "*", "/*")):
                            continue  # comments may mention files that are not loaded
                        for m in STRING_LITERAL.finditer(line):
                            yield m.group(1), f"{os.path.relpath(path, sources)}:{n}"


def asset_literals(sources):
    """{asset path: first "file:line" naming it} over the game's C++ sources."""
    found = {}
    for lit, where in string_literals(sources):
        if ASSET_LITERAL.match(lit):
            found.setdefault(lit, where)
    return found


def check_code_spelling(report, sources, spelling):
    """The player's texts in the code spell Arabic terms as the bank does."""
    for lit, where in string_literals(sources, TEXT_DIRS):
        if ASSET_LITERAL.match(lit):
            continue
        for message in spelling.problems(lit):
            report.problem(where, None, message)


def check_code_assets(report, assets, sources):
    found = asset_literals(sources)
    if not found:
        report.note("no asset names found in the game's sources")
    for rel, where in sorted(found.items()):
        if assets.find(rel) is not None:
            continue
        if rel.endswith(".ttf") and not assets.generated:
            report.note(f'{where}: font "{rel}" is made by the build; give --generated to check it')
            continue
        report.problem(where, None, f'names "{rel}", which does not exist')


def polygon_area2(points):
    """Twice the signed area; positive when the points run counter-clockwise (y up)."""
    return sum(points[k][0] * points[(k + 1) % len(points)][1]
               - points[(k + 1) % len(points)][0] * points[k][1] for k in range(len(points)))


def is_convex(points):
    """True when every turn goes the same way (straight runs allowed)."""
    n, sign = len(points), 0
    for k in range(n):
        (ax, ay), (bx, by), (cx, cy) = points[k], points[(k + 1) % n], points[(k + 2) % n]
        cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if abs(cross) < 1e-12:
            continue
        s = 1 if cross > 0 else -1
        if sign and s != sign:
            return False
        sign = s
    return sign != 0


def check_outlines(report, assets):
    path = assets.find("data.json")
    if path is None:
        report.note("data.json is not there yet; outlines not checked")
        return
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
    except (OSError, ValueError) as e:
        report.problem("data.json", None, f"not readable JSON ({e})")
        return
    bodies = doc.get("rigidBodies") if isinstance(doc, dict) else None
    if not isinstance(bodies, list):
        report.problem("data.json", None, '"rigidBodies" is missing or not an array')
        return
    by_name = {}
    for b in bodies:
        if isinstance(b, dict) and isinstance(b.get("name"), str):
            by_name.setdefault(b["name"], b)
    for name in OUTLINES:
        entry = f'outline "{name}"'
        b = by_name.get(name)
        if b is None:
            report.problem("data.json", entry, "is missing")
            continue
        polys = b.get("polygons")
        if not isinstance(polys, list) or not polys:
            report.problem("data.json", entry, "has no polygons")
            continue
        for k, poly in enumerate(polys):
            piece = f"{entry} piece {k + 1}"
            try:
                pts = [(float(v["x"]), float(v["y"])) for v in poly]
            except (TypeError, KeyError, ValueError):
                report.problem("data.json", piece, 'has a vertex without numeric "x" and "y"')
                continue
            if len(pts) < 3:
                report.problem("data.json", piece, f"has {len(pts)} vertices, fewer than 3")
            elif not is_convex(pts):
                report.problem("data.json", piece, "is not convex")
            elif polygon_area2(pts) <= 0:
                report.problem("data.json", piece, "is not counter-clockwise")


def contact_sheet(assets_root, out):
    """One PNG of every picture under the asset tree, each labelled with its path."""
    montage = shutil.which("montage")
    if not montage:
        print("check_content: montage (ImageMagick) is needed for the contact sheet", file=sys.stderr)
        return False
    pictures = []
    for base, _, files in os.walk(assets_root):
        pictures += [os.path.join(base, n) for n in files if n.endswith(".png")]
    pictures.sort()
    with tempfile.TemporaryDirectory() as tmp:
        args = []
        for p in pictures:
            label = os.path.relpath(p, assets_root)
            args += ["-label", label, p]
        subprocess.run([montage, "-background", "#D8D8D8", "-fill", "#3B2A14", "-pointsize", "13",
                        "-geometry", "200x160>+6+6", "-tile", "8x"] + args + [out],
                       check=True, cwd=tmp)
    print(f"check_content: contact sheet of {len(pictures)} pictures in {out}")
    return True


def run(assets_root, generated=None, sources=REPO, spelling=SPELLING, allowed=GIVEAWAYS_ALLOWED):
    report = Report()
    assets = Assets(assets_root, generated)
    try:
        rules = Spelling.load(spelling), load_allowed_giveaways(allowed)
    except (OSError, ValueError) as e:
        report.problem("content lists", None, f"cannot be read: {e}")
        return report
    check_readings(report, assets, check_bank(report, assets, *rules))
    check_code_assets(report, assets, sources)
    check_code_spelling(report, sources, rules[0])
    check_outlines(report, assets)
    return report


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"), help="the asset tree")
    ap.add_argument("--generated", default=os.environ.get("NURVELO_GENERATED") or None,
                    help="the assets the build makes (fonts); default $NURVELO_GENERATED")
    ap.add_argument("--sources", default=REPO, help="the source tree whose code names assets")
    ap.add_argument("--spelling", default=SPELLING, help="the spelling list of Arabic terms")
    ap.add_argument("--allowed", default=GIVEAWAYS_ALLOWED, help="the reviewed list of allowed giveaways")
    ap.add_argument("--contact-sheet", metavar="FILE", help="also write a contact sheet PNG")
    args = ap.parse_args(argv)
    report = run(args.assets, args.generated, args.sources, args.spelling, args.allowed)
    for n in report.notes:
        print("note: " + n)
    for p in report.problems:
        print(p, file=sys.stderr)
    if args.contact_sheet and not contact_sheet(args.assets, args.contact_sheet):
        return 1
    if report.problems:
        print(f"check_content: {len(report.problems)} problem(s)", file=sys.stderr)
        return 1
    print("check_content: content is complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
