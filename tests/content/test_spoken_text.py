"""What the read-aloud voice is given for a text: numbers as Indonesian words and terms respelt."""
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_readings  # noqa: E402
import spoken_text  # noqa: E402

NUMBERS = [
    (0, "nol"), (7, "tujuh"), (10, "sepuluh"), (11, "sebelas"), (12, "dua belas"),
    (19, "sembilan belas"), (20, "dua puluh"), (63, "enam puluh tiga"), (100, "seratus"),
    (183, "seratus delapan puluh tiga"), (286, "dua ratus delapan puluh enam"),
    (1000, "seribu"), (1945, "seribu sembilan ratus empat puluh lima"),
    (2000, "dua ribu"), (11000, "sebelas ribu"), (100000, "seratus ribu"),
    (1000000, "satu juta"), (2500000, "dua juta lima ratus ribu"),
]

# (text in the bank, what the voice says)
TEXTS = [
    ("2,5 persen", "dua koma lima persen"),
    ("2,5%", "dua koma lima persen"),
    ("10 %", "sepuluh persen"),
    ("7,5 kg", "tujuh koma lima kilogram"),
    ("0,25", "nol koma dua lima"),
    ("1/2", "setengah"),
    ("1/4 bagian", "seperempat bagian"),
    ("3/4", "tiga perempat"),
    ("2/3", "dua per tiga"),
    ("1.000 orang", "seribu orang"),
    ("27, 28, dan 29 Ramadhan", "dua puluh tujuh, dua puluh delapan, dan dua puluh sembilan ramadan"),
    ("Tahun ke-1 Hijriah", "Tahun pertama Hijriah"),
    ("Tahun ke-10 Hijriah", "Tahun kesepuluh Hijriah"),
    ("ayat 1-5", "ayat satu sampai lima"),
    ("Ilmu yang mempelajari hukum Islam disebut ilmu ...", "Ilmu yang mempelajari hukum Islam disebut ilmu, titik-titik"),
    ("Shalat Zhuhur dan Ashar", "salat zuhur dan asar"),
    ("Adzan dan dzikir sesudah thawaf", "azan dan zikir sesudah tawaf"),
    # "sj" is the voice's old spelling of "sy": masjid would be said "masyid"
    ("Masjidil Haram dan Masjid Quba", "Masdjidil Haram dan Masdjid kuba"),
    ("masjid", "masdjid"),
    # two vowels said as two syllables, not one glide
    ("Sa'i dimulai dari Shafa", "sa-i dimulai dari safa"),
    ("Malaikat Mikail dan Izrail", "Malaikat mika-il dan izra-il"),
    ("Nabi Ismail AS dan Nabi Daud AS", "Nabi isma-il alaihissalam dan Nabi da-ud alaihissalam"),
    ("Aisyah", "a-isyah"),
    ("Asmaul Husna", "asma-ul Husna"),
    ("Khulafaur Rasyidin", "khulafa-ur Rasyidin"),
    ("Nishab dan haul", "nisab dan ha-ul"),
    # the short e, as phonemes; numbers are spelt first, so "14" has it too
    ("14 kg beras", "[['@mpat]] [[b'@las]] kilogram [[b'@Ras]]"),
    ("Enam", "[['@nam]]"),
    ("Emas lebih dari 85 gram", "[['@mas]] [[l'@bih]] dari delapan puluh lima gram"),
    # respellings that would be other words: a real q instead
    ("Shalat qashar", "salat [[q'asar]]"),
    ("Maqam Ibrahim", "[[maq'am]] Ibrahim"),
    # the word a negative question turns on is stressed; a lower-case one is not
    ("Manakah yang TIDAK benar?", 'Manakah yang <emphasis level="strong">tidak</emphasis> benar?'),
    ("Yang BUKAN \"rukun\" adalah ...",
     'Yang <emphasis level="strong">bukan</emphasis>, rukun, adalah, titik-titik'),
    ("tidak", "tidak"),
    ("Rukun wudhu yang pertama adalah ...", "Rukun wudu yang pertama adalah, titik-titik"),
    ("Zakat fitrah dibayar sebelum shalat Idul Fitri", "Zakat fitrah dibayar [[s@b'@lum]] salat Idul Fitri"),
    ("Ka'bah di Makkah", "kakbah di Makkah"),
    ("Surah Al-Qur'an", "Surah alkuran"),
    ("Nabi Muhammad SAW", "Nabi Muhammad sallallahu alaihi wasallam"),
    ("Allah SWT", "Allah subhanahu wa taala"),
    ("Nabi Nuh AS", "Nabi Nuh alaihissalam"),
    ("as", "as"),  # a lower-case word is not the honorific
    ("BMKG", "be em ka ge"),
    ('"Allahu Akbar" artinya ...', "Allahu Akbar, artinya, titik-titik"),
    ("(Subhaana rabbiyal 'adziimi)", "subhana rabbiyal azimi"),
    ("Mughalladzah (berat)", "mugalazah, berat"),
    ('Sifat wajib Allah SWT "wahdaniyah" artinya ...',
     "Sifat wajib Allah subhanahu wa taala, wahdaniyah, artinya, titik-titik"),
]


class Preparation(unittest.TestCase):
    def test_numbers_in_words(self):
        for n, words in NUMBERS:
            with self.subTest(n=n):
                self.assertEqual(spoken_text.number_words(n), words)

    def test_texts_as_spoken(self):
        for text, said in TEXTS:
            with self.subTest(text=text):
                self.assertEqual(spoken_text.prepare(text), said)

    def test_no_digit_or_sign_reaches_the_voice(self):
        # phonemes and markup aside, which the voice takes as they are
        for text in make_readings.bank_texts(os.path.join(ROOT, "assets")):
            said = spoken_text.VERBATIM.sub(" ", spoken_text.prepare(text))
            with self.subTest(text=text):
                self.assertNotRegex(said, r"[0-9%/'\"()]")


class ClipNames(unittest.TestCase):
    def test_name_follows_what_is_said(self):
        a = make_readings.clip_name("dua koma lima persen")
        self.assertEqual(a, make_readings.clip_name("dua koma lima persen"))
        self.assertNotEqual(a, make_readings.clip_name("dua koma lima"))
        self.assertRegex(a, r"^baca/[0-9a-f]{16}\.mp3$")


if __name__ == "__main__":
    unittest.main()
