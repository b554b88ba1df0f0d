"""Turns a question or option text into what the Indonesian voice should say.

    prepare("Zakat fitrah 2,5 kg beras")  ->  "zakat fitrah dua koma lima kilogram beras"

Numbers, fractions and percentages become Indonesian words, so the voice never
guesses at "1/2" or "10%"; the blank of a question ("...") is read the way a
teacher reads it ("titik-titik"); Arabic terms, honorifics and acronyms are
respelt the way an Indonesian teacher says them (PRONOUNCE, ACRONYMS); where a
respelling cannot say it, the word is given as espeak phonemes ("[[...]]"); the
"TIDAK" or "BUKAN" of a negative question is stressed (SSML emphasis, which
make_readings.py speaks with espeak's markup switch on).
"""
import re

UNITS = ("nol", "satu", "dua", "tiga", "empat", "lima", "enam", "tujuh", "delapan", "sembilan")


def number_words(n):
    """An integer in Indonesian words: 12 -> "dua belas", 1000 -> "seribu"."""
    if n < 0:
        return "minus " + number_words(-n)
    if n < 10:
        return UNITS[n]
    if n < 20:
        return {10: "sepuluh", 11: "sebelas"}.get(n) or UNITS[n - 10] + " belas"

    def joined(head, rest):
        return head + (" " + number_words(rest) if rest else "")

    if n < 100:
        return joined(UNITS[n // 10] + " puluh", n % 10)
    if n < 1000:
        return joined("seratus" if n < 200 else UNITS[n // 100] + " ratus", n % 100)
    for size, name in ((10**12, "triliun"), (10**9, "miliar"), (10**6, "juta"), (1000, "ribu")):
        if n >= size:
            head = "seribu" if size == 1000 and n < 2000 else number_words(n // size) + " " + name
            return joined(head, n % size)
    raise AssertionError("unreachable")


def decimal_words(whole, fraction):
    """"2", "5" -> "dua koma lima"; the digits after the comma are read one by one."""
    return number_words(int(whole)) + " koma " + " ".join(UNITS[int(d)] for d in fraction)


def fraction_words(top, bottom):
    special = {(1, 2): "setengah", (1, 4): "seperempat", (3, 4): "tiga perempat"}
    if (top, bottom) in special:
        return special[(top, bottom)]
    return number_words(top) + " per " + number_words(bottom)


def ordinal_words(n):
    """The number after "ke-": "ke-1" -> "pertama", "ke-10" -> "kesepuluh"."""
    return "pertama" if n == 1 else "ke" + number_words(n)


# Words respelt as an Indonesian teacher says them (keys in lower case; a hyphenated
# or apostrophed name is one word). Arabic digraphs that espeak's Indonesian voice
# reads letter by letter (sh, dh, dz, ts, th, gh), q read as "kw", and the glottal
# stop written as an apostrophe ("Ka'bah" is said "Kakbah").
PRONOUNCE = {
    # new spellings of the bank (art/spelling.txt) said the everyday way
    "zhuhur": "zuhur", "adzan": "azan", "mu'adzin": "muazin", "dzikir": "zikir",
    "berdzikir": "berzikir", "thawaf": "tawaf", "berthawaf": "bertawaf", "hadats": "hadas",
    "berhadats": "berhadas", "baligh": "balig", "nishab": "nisab", "shadaqah": "sadakah",
    "bershadaqah": "bersadakah", "ridhwan": "ridwan", "aqsha": "aksa", "ma'mum": "makmum",
    "i'tidal": "iktidal", "tuma'ninah": "tumakninah", "rabi'ul": "rabi-ul",
    # two vowels the voice would glide into one: said as two syllables
    "sa'i": "sa-i", "mikail": "mika-il", "izrail": "izra-il", "ismail": "isma-il",
    "daud": "da-ud", "aisyah": "a-isyah", "asmaul": "asma-ul", "khulafaur": "khulafa-ur",
    "haul": "ha-ul",
    # respellings would make other words ("kasar" is rude, "makam" a grave): a real q
    "qashar": "[[q'asar]]", "diqashar": "[[diq'asar]]", "maqam": "[[maq'am]]",
    # the voice says these e as in "enak"; they have the short e of "senang"
    "empat": "[['@mpat]]", "enam": "[['@nam]]", "belas": "[[b'@las]]", "beras": "[[b'@Ras]]",
    "emas": "[['@mas]]", "lebih": "[[l'@bih]]", "dengan": "[[d'@Nan]]", "besar": "[[b'@saR]]",
    "kecil": "[[k'@tSil]]", "sebelum": "[[s@b'@lum]]", "setelah": "[[s@t'@lah]]",
    "'adziimi": "azimi", "a'laa": "ala", "subhaana": "subhana", "huwallaahu": "huwallahu",
    "al-'alaq": "al alak", "al-baqarah": "al bakarah", "al-kautsar": "al kausar",
    "al-khaliq": "al khalik", "al-qur'an": "alkuran", "as-sa'diyah": "as sakdiyah",
    "ash-shiddiq": "as sidik", "shiddiq": "sidik", "al-amin": "al amin", "al-farisi": "al farisi",
    "al-fatihah": "al fatihah", "al-fil": "al fil", "al-ikhlas": "al ikhlas",
    "al-lahab": "al lahab", "an-nas": "an nas",
    "aqabah": "akabah", "aqiqah": "akikah", "aqsa": "aksa", "ashar": "asar",
    "dhuha": "duha", "dzulhijjah": "zulhijah", "fardhu": "fardu",
    "haritsah": "harisah", "iqamah": "ikamah", "iqra": "ikra", "istinsyaq": "istinsyak",
    "istighfar": "istigfar", "istisqa": "istiska", "ka'bah": "kakbah", "khandaq": "khandak",
    "maghrib": "magrib", "miqat": "mikat", "muthalib": "mutalib",
    "mughallazah": "mugalazah", "musta'mal": "mustakmal", "mushaf": "mus haf",
    "qadar": "kadar", "qadha": "kada",
    "qaswa": "kaswa", "qiran": "kiran", "quba": "kuba", "qudum": "kudum", "qul": "kul",
    "baqa": "baka", "ramadhan": "ramadan", "raqib": "rakib", "sa'ad": "saad",
    "sya'ban": "syakban", "syafi'i": "syafii", "shafa": "safa", "shalat": "salat",
    "menshalatkan": "mensalatkan", "shaum": "saum", "tsur": "sur", "utsman": "usman",
    "thaharah": "taharah", "thaif": "taif", "thalib": "talib", "wada'": "wadak",
    "wudhu": "wudu", "wudhunya": "wudunya", "berwudhu": "berwudu", "wustha": "wusta",
    "yatsrib": "yasrib", "hajj": "haj", "ashabul": "as habul", "bidh": "bid", "buraq": "burak",
    "fiqih": "fikih", "gharim": "garim", "i'tikaf": "iktikaf", "ifadhah": "ifadah",
    "ishaq": "ishak", "istiqlal": "istiklal", "luth": "lut", "mughalladzah": "mugalazah",
    "mutawassithah": "mutawasitah", "mutawassitah": "mutawasitah", "qidam": "kidam",
    "qiyamuhu": "kiyamuhu", "tamattu'": "tamatuk", "tamattu": "tamatuk", "fathanah": "fatanah",
    "hawaditsi": "hawadisi", "qudrat": "kudrat", "qullah": "kulah", "sama'": "samak", "kg": "kilogram", "km": "kilometer", "cm": "sentimeter",
}

# Upper-case abbreviations, matched exactly: honorifics said in full, acronyms spelt.
ACRONYMS = {
    "SAW": "sallallahu alaihi wasallam",
    "SWT": "subhanahu wa taala",
    "AS": "alaihissalam",
    "BMKG": "be em ka ge",
    "KPU": "ka pe u",
    "PLN": "pe el en",
    # the word a negative question turns on
    "TIDAK": '<emphasis level="strong">tidak</emphasis>',
    "BUKAN": '<emphasis level="strong">bukan</emphasis>',
}

WORD = re.compile(r"[A-Za-z']+(?:-[A-Za-z']+)*")


# what the voice takes as it is: phonemes and SSML tags
VERBATIM = re.compile(r"(\[\[.*?\]\]|<[^<>]*>)")


def respell(match):
    word = match.group(0)
    if word in ACRONYMS:
        return ACRONYMS[word]
    # "sj" is read as the old spelling of "sy": "masjid" would come out "masyid"
    return PRONOUNCE.get(word.lower(), re.sub(r"(?i)sj", lambda m: m.group(0)[0] + "dj", word))


def spell_numbers(text):
    text = re.sub(r"\bke-(\d+)\b", lambda m: ordinal_words(int(m.group(1))), text)
    # thousands written with dots ("1.000") before the decimal comma ("2,5")
    text = re.sub(r"\b\d{1,3}(?:\.\d{3})+\b", lambda m: m.group(0).replace(".", ""), text)
    text = re.sub(r"\b(\d+)/(\d+)\b",
                  lambda m: fraction_words(int(m.group(1)), int(m.group(2))), text)
    text = re.sub(r"\b(\d+),(\d+)\b", lambda m: decimal_words(m.group(1), m.group(2)), text)
    text = re.sub(r"\b(\d+)-(\d+)\b",
                  lambda m: number_words(int(m.group(1))) + " sampai " + number_words(int(m.group(2))),
                  text)
    text = re.sub(r"\d+", lambda m: number_words(int(m.group(0))), text)
    return re.sub(r"\s*%", " persen", text)


def prepare(text):
    """What the voice says for `text`, on one line."""
    text = text.replace("\u2026", "...").replace("\u2019", "'")
    # the blank of a question, read as a teacher reads it, with a breath before it
    text = re.sub(r"\s*\.{2,}", ", titik-titik,", text)
    text = spell_numbers(text)
    text = WORD.sub(respell, text)
    # quotes and brackets are pauses at most; a stray apostrophe is not said (in phonemes
    # it is the stress mark, and an SSML tag keeps its quotes)
    text = "".join(part if VERBATIM.fullmatch(part) else
                   re.sub(r"[\"()]", ", ", part).replace("'", "")
                   for part in VERBATIM.split(text))
    text = re.sub(r"\s+([,.?!])", r"\1", text)
    text = re.sub(r",(\s*,)+", ",", text)
    return re.sub(r"\s+", " ", text).strip(" ,")


if __name__ == "__main__":
    import sys
    for line in sys.argv[1:] or sys.stdin.read().splitlines():
        print(prepare(line))
