#!/usr/bin/env python3
"""Makes the spoken files that read the questions aloud, and keeps them in step with the bank.

    tools/make_readings.py [--assets DIR] [--jobs N]    speak what is new or changed
    tools/make_readings.py --check                      list what is missing or stale; exit 1 if any
    tools/make_readings.py --say "TEXT" OUT.mp3         one clip, for listening

Every question text and every option text has one clip, and so has each option
letter ("A" to "D"); the game plays them in the order the options are shown, with
pauses between them. A clip is named from a hash of what is said and of the voice
settings, so an edited text gets a new clip, an unchanged one is never made again,
and a clip no text uses any more is deleted. The index "baca/index.json" maps
every text to its clip and the clip's length, which the game uses to time the
pauses (even with no sound device).

Needs espeak-ng (its Indonesian voice), sox and lame; --check needs none of them.
Levels match the game's other voices (-16 dBFS RMS, peaks at most -1 dBFS);
the clips are mono MP3 at 22.05 kHz, 32 kbit/s: speech, small.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import spoken_text  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = "baca"
INDEX = FOLDER + "/index.json"
LETTERS = {"A": "a", "B": "be", "C": "ce", "D": "de"}
# The Indonesian voice of the game's other clips, slower for children who are
# listening rather than reading, with longer gaps between words (-g, 10 ms units).
VOICE = ["-v", "id+f4", "-s", "125", "-p", "62", "-g", "6"]
# soft room and a gentle presence lift, as on the game's other voices
COLOUR = ["gain", "-6", "highpass", "90", "equalizer", "3000", "1.5q", "2",
          "reverb", "18", "60", "25", "100", "0", "-2"]
ENCODE = ["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "32", "--resample", "22.05"]
SETTINGS = " ".join(VOICE + COLOUR + ENCODE + ["v1"])


def clip_name(spoken):
    digest = hashlib.sha1((SETTINGS + "\n" + spoken).encode("utf-8")).hexdigest()[:16]
    return f"{FOLDER}/{digest}.mp3"


def bank_texts(assets):
    """Every question and option text of the bank, in bank order, without repeats."""
    with open(os.path.join(assets, "datasoal.plist"), "rb") as f:
        index = plistlib.load(f)
    seen = {}
    for subject in index:
        with open(os.path.join(assets, subject["soal"]), "rb") as f:
            for q in plistlib.load(f):
                for t in [q["pertanyaan"], q["jawaban_benar"]] + [w["teks"] for w in q["jawaban"]]:
                    seen.setdefault(t, None)
    return list(seen)


def wanted(assets):
    """{"texts": {text: spoken}, "letters": {letter: spoken}} for the bank as it is."""
    return {"texts": {t: spoken_text.prepare(t) for t in bank_texts(assets)},
            "letters": dict(LETTERS)}


def read_index(assets):
    try:
        with open(os.path.join(assets, INDEX), encoding="utf-8") as f:
            doc = json.load(f)
        return doc if isinstance(doc, dict) else {}
    except (OSError, ValueError):
        return {}


def stale(assets):
    """What the index lacks or holds out of date, one line each."""
    doc, want, lines = read_index(assets), wanted(assets), []
    for group in ("texts", "letters"):
        have = doc.get(group, {})
        for text, spoken in want[group].items():
            entry = have.get(text)
            if not entry or entry.get("file") != clip_name(spoken):
                lines.append(f'{group}: "{text}" has no current clip')
            elif not os.path.isfile(os.path.join(assets, entry["file"])):
                lines.append(f'{group}: "{text}": {entry["file"]} is missing')
        for text in have:
            if text not in want[group]:
                lines.append(f'{group}: "{text}" is no longer used')
    return lines


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def level_gain(wav):
    """The gain in dB that brings a clip to -16 dBFS RMS without peaks above -1 dBFS."""
    out = subprocess.run(["sox", wav, "-n", "stats"], capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            values[parts[0].strip()] = parts[1]
    peak, rms = float(values["Pk lev dB"]), float(values["RMS lev dB"])
    return min(-16 - rms, -1 - peak)


def say(spoken, dst):
    """Speaks `spoken` into the MP3 `dst`; returns its length in seconds."""
    with tempfile.TemporaryDirectory() as work:
        raw, shaped, done = (os.path.join(work, n) for n in ("raw.wav", "shaped.wav", "done.wav"))
        # markup (the stress of a negative question) needs espeak's SSML switch; texts
        # without it are spoken as before, so their clips stay the same
        markup = ["-m"] if "<" in spoken else []
        run(["espeak-ng"] + VOICE + markup + ["-w", raw, spoken])
        run(["sox", "-R", raw, "-r", "22050", "-c", "1", "-b", "16", shaped,
             "silence", "1", "0.001", "-55d", "reverse", "silence", "1", "0.001", "-60d",
             "reverse"] + COLOUR)
        run(["sox", "-R", shaped, done, "fade", "t", "0", "-0", "0.01",
             "gain", f"{level_gain(shaped):.2f}"])
        seconds = float(subprocess.run(["soxi", "-D", done], capture_output=True, text=True,
                                       check=True).stdout)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        run(ENCODE + [done, dst + ".part"])
        os.replace(dst + ".part", dst)
    return round(seconds, 3)


def regenerate(assets, jobs):
    for tool in ("espeak-ng", "sox", "soxi", "lame"):
        if not shutil.which(tool):
            sys.exit(f"make_readings: {tool} is missing (apt-get install espeak-ng sox lame)")
    doc, want = read_index(assets), wanted(assets)
    known = {}  # clip -> seconds, from what is already made
    for group in ("texts", "letters"):
        for entry in doc.get(group, {}).values():
            if os.path.isfile(os.path.join(assets, entry.get("file", ""))):
                known[entry["file"]] = entry.get("seconds", 0)
    todo = {}
    for group in ("texts", "letters"):
        for spoken in want[group].values():
            name = clip_name(spoken)
            if name not in known:
                todo[name] = spoken
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(say, s, os.path.join(assets, n)): n for n, s in todo.items()}
        for k, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            known[futures[fut]] = fut.result()
            if k % 100 == 0:
                print(f"make_readings: {k} of {len(todo)} spoken")
    out = {"version": 1}
    for group in ("texts", "letters"):
        out[group] = {t: {"file": clip_name(s), "seconds": known[clip_name(s)], "spoken": s}
                      for t, s in want[group].items()}
    used = {e["file"] for g in ("texts", "letters") for e in out[g].values()}
    removed = 0
    folder = os.path.join(assets, FOLDER)
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(folder)):
        if name.endswith(".mp3") and f"{FOLDER}/{name}" not in used:
            os.remove(os.path.join(folder, name))
            removed += 1
    with open(os.path.join(assets, INDEX), "w", encoding="utf-8") as f:
        json.dump(out, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    print(f"make_readings: {len(todo)} spoken, {len(used) - len(todo)} kept, {removed} removed")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--check", action="store_true", help="report what is missing or stale")
    ap.add_argument("--say", nargs=2, metavar=("TEXT", "OUT"), help="one clip of TEXT")
    args = ap.parse_args(argv)
    if args.say:
        print(say(spoken_text.prepare(args.say[0]), args.say[1]))
        return 0
    if args.check:
        lines = stale(args.assets)
        for line in lines:
            print(line, file=sys.stderr)
        if lines:
            print(f"make_readings: {len(lines)} clip(s) to make; run tools/make_readings.py",
                  file=sys.stderr)
        return 1 if lines else 0
    regenerate(args.assets, args.jobs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
