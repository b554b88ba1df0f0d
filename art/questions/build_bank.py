#!/usr/bin/env python3
"""Builds the question bank (assets/datasoal.plist and assets/soal/*.plist) from the
plain-text question sources beside this script.

Each subject has one source file, <slug>.txt. A question is a block of lines:

    ? question text
    = the correct answer
    - a wrong answer            (one line per wrong answer, at least one)
    @ soal/gambar/picture.png   (optional picture, an asset path)

Blocks are separated by blank lines; lines starting with '#' are comments. The
question files keep the order of the source, which is the order of the levels.

Usage: build_bank.py [--out ASSETS_DIR] [--check]
  --check  build in memory and compare with the files on disk; exit 1 if they differ
"""
import argparse
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# Order matters: the position is the subject number the game stores progress under, so
# a subject keeps its place and a new one comes last.
SUBJECTS = [
    ("shalat", "Shalat"),
    ("tauhid", "Tauhid"),
    ("wudhu", "Wudhu"),
    ("puasa", "Puasa"),
    ("zakat", "Zakat"),
    ("fiqih", "Fiqih"),
    ("sejarah_islam", "Sejarah Islam"),
    ("haji", "Haji"),
    ("quran_hadis", "Al-Qur'an Hadis"),
    ("akhlak", "Akhlak"),
]


class SourceError(Exception):
    pass


def parse_source(path):
    """Returns the list of question dictionaries of one source file."""
    questions = []
    current = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def finish(lineno):
        if current is None:
            return
        where = f"{path}:{current['_line']}"
        if "jawaban_benar" not in current:
            raise SourceError(f"{where}: question without a correct answer ('=')")
        if not current["jawaban"]:
            raise SourceError(f"{where}: question without a wrong answer ('-')")
        del current["_line"]
        questions.append(current)

    for lineno, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        tag, _, text = line.partition(" ")
        text = text.strip()
        if tag not in ("?", "=", "-", "@") or not text:
            raise SourceError(f"{path}:{lineno}: expected '? ', '= ', '- ' or '@ ' and a text")
        if tag == "?":
            finish(lineno)
            current = {"_line": lineno, "pertanyaan": text, "jawaban": []}
            continue
        if current is None:
            raise SourceError(f"{path}:{lineno}: answer before the first question")
        if tag == "=":
            if "jawaban_benar" in current:
                raise SourceError(f"{path}:{lineno}: second correct answer")
            current["jawaban_benar"] = text
        elif tag == "-":
            current["jawaban"].append({"teks": text})
        else:
            if "image" in current:
                raise SourceError(f"{path}:{lineno}: second picture")
            current["image"] = text
    finish(len(lines))
    return [order_keys(q) for q in questions]


def order_keys(q):
    # A stable, readable key order in the written files.
    out = {"pertanyaan": q["pertanyaan"]}
    if "image" in q:
        out["image"] = q["image"]
    out["jawaban_benar"] = q["jawaban_benar"]
    out["jawaban"] = q["jawaban"]
    return out


def build():
    """Returns {asset path: file bytes} for the whole bank."""
    files = {}
    index = []
    for slug, name in SUBJECTS:
        soal = f"soal/{slug}.plist"
        index.append({
            "soal": soal,
            "nama_mapel": name,
            "icon": f"mapel/icon_{slug}.png",
            "suara": f"sound/mapel/{slug}.mp3",
        })
        questions = parse_source(os.path.join(HERE, f"{slug}.txt"))
        files[soal] = plistlib.dumps(questions, fmt=plistlib.FMT_XML, sort_keys=False)
    files["datasoal.plist"] = plistlib.dumps(index, fmt=plistlib.FMT_XML, sort_keys=False)
    return files


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(REPO, "assets"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)
    try:
        files = build()
    except SourceError as e:
        print(e, file=sys.stderr)
        return 1
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(args.out, rel)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        for rel in stale:
            print(f"{rel}: differs from its source; run art/questions/build_bank.py", file=sys.stderr)
        return 1
    if not args.check:
        print(f"wrote {len(files)} files under {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
