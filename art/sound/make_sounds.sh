#!/usr/bin/env bash
# Regenerates every sound of the game from nothing but espeak-ng, sox and lame:
# voices (Indonesian), effects, the maker's jingle and the two music loops.
#
#   art/sound/make_sounds.sh [OUTPUT_ROOT]      (default: assets/ of this tree)
#
# Needs: espeak-ng, sox with MP3 support (libsox-fmt-mp3), lame, python3.
# Output: 44.1 kHz MP3; mono for voices and effects, joint stereo for music.
# Levels: voices and effects at -16 dBFS RMS (peaks at most -1 dBFS), music loops
# peak at -6 dBFS (about -24 dBFS RMS, under the voices).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/assets}"

for tool in espeak-ng sox lame python3; do
    command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/sound/mapel" "$out/sound/ujian" "$out/basket"

R=44100
# -R: sox's noise and dither repeat exactly, so a rerun gives the same files
SOX=(sox -R)

# new mono 16-bit file from sox's generator: gen FILE EFFECTS...
gen() { local f="$1"; shift; "${SOX[@]}" -n -r $R -c 1 -b 16 "$f" "$@"; }

# mix several mono files, each with an offset in seconds and a linear gain:
# mixat OUT  FILE:OFFSET:GAIN ...
mixat() {
    local dst="$1"; shift
    local args=() spec f o g
    for spec in "$@"; do
        IFS=: read -r f o g <<<"$spec"
        "${SOX[@]}" "$f" "$work/off_${#args[@]}.wav" pad "$o" 0
        args+=(-v "$g" "$work/off_${#args[@]}.wav")
    done
    if [ "${#args[@]}" -eq 2 ]; then
        "${SOX[@]}" "${args[@]}" "$dst"
    else
        "${SOX[@]}" -m "${args[@]}" "$dst"
    fi
}

# Loudness: every clip is brought to the same RMS level (-16 dBFS), so a voice, a
# chime and a click sit together without anyone reaching for the volume; a clip
# whose peaks would then pass -1 dBFS (short clicks, sharp transients) stops there.
# level FILE -> the gain in dB to apply
level() {
    sox "$1" -n stats 2>&1 | awk '
        /^Pk lev dB/  { pk = $4 }
        /^RMS lev dB/ { rms = $4 }
        END { g = -16 - rms; if (pk + g > -1) g = -1 - pk; printf "%.2f", g }'
}

# finish a mono clip: drop leading/trailing near-silence, extra effects, a short
# fade-out, the common loudness, encode.
# finish IN OUT.mp3 KBPS [effects] [-- effects of a second pass]
# sox loses track of a stream's length after "reverb" (a later "fade ... -0" then
# ends halfway), so effects that need the length (trim, fade to the end) go in a
# pass of their own after "--"; the closing fade and level also run on their own.
finish() {
    local src="$1" dst="$2" kbps="$3"; shift 3
    local first=() second=() into=first a
    for a in "$@"; do
        if [ "$a" = "--" ]; then into=second; continue; fi
        if [ "$into" = first ]; then first+=("$a"); else second+=("$a"); fi
    done
    "${SOX[@]}" "$src" -r $R -c 1 -b 16 "$work/trim.wav" \
        silence 1 0.001 -55d reverse silence 1 0.001 -60d reverse
    "${SOX[@]}" "$work/trim.wav" "$work/fx1.wav" "${first[@]}"
    if [ "${#second[@]}" -gt 0 ]; then
        "${SOX[@]}" "$work/fx1.wav" "$work/fx2.wav" "${second[@]}"
    else
        mv "$work/fx1.wav" "$work/fx2.wav"
    fi
    "${SOX[@]}" "$work/fx2.wav" "$work/fin.wav" fade t 0 -0 0.008 gain "$(level "$work/fx2.wav")"
    lame --quiet --noreplaygain -m m -b "$kbps" --resample 44.1 "$work/fin.wav" "$dst"
}

# sequenced clip from songs.py, mixed to mono: seq NAME OUT.wav
seqclip() {
    python3 "$here/seq.py" "$1" "$work/$1.f32" >/dev/null
    "${SOX[@]}" -t f32 -r $R -c 2 "$work/$1.f32" -b 16 "$2" remix 1,2
}

# ---------------------------------------------------------------- voices
# Indonesian voice, the clearest of espeak-ng's female variants (f4: no breath
# noise), a little higher and slower than the default so it sounds friendly and
# children can follow it.
VOICE=(-v id+f4 -s 140 -p 64 -g 2)

# voice OUT.mp3 "text" [extra espeak options]
voice() {
    local dst="$1" text="$2"; shift 2
    espeak-ng "${VOICE[@]}" "$@" -w "$work/v.wav" "$text"
    # soft room and a gentle presence lift keep the synthetic voice from sounding dry
    finish "$work/v.wav" "$dst" 64 gain -6 highpass 90 equalizer 3000 1.5q 2 reverb 18 60 25 100 0 -2
}

# subject names, in the order of the question bank (spelled as they are spoken)
voice "$out/sound/mapel/shalat.mp3" "Salat"
voice "$out/sound/mapel/tauhid.mp3" "Tauhid"
voice "$out/sound/mapel/wudhu.mp3" "Wudu"
voice "$out/sound/mapel/puasa.mp3" "Puasa"
voice "$out/sound/mapel/zakat.mp3" "Zakat"
voice "$out/sound/mapel/fiqih.mp3" "Fikih"
voice "$out/sound/mapel/sejarah_islam.mp3" "Sejarah Islam"
voice "$out/sound/mapel/haji.mp3" "Haji"
voice "$out/sound/mapel/quran_hadis.mp3" "Al Quran Hadis"
voice "$out/sound/mapel/akhlak.mp3" "Akhlak"

voice "$out/sound/pilih_mata_pelajaran.mp3" "Pilih mata pelajaran"
voice "$out/sound/pilih_bermain.mp3" "Pilih permainan"
voice "$out/sound/ujian/pilih_ujian.mp3" "Pilih ujian"
voice "$out/sound/ujian/lihat_rapor.mp3" "Lihat rapor"

# the game names, written the way an Indonesian child says the English labels
voice "$out/sound/basket.mp3" "Basket bol!"
voice "$out/sound/flappybee.mp3" "Flepi bi!"
voice "$out/sound/squirrel_jump.mp3" "Skwirel jamp!"

# main menu: the title, then two seconds later the line under it
voice "$out/sound/title.mp3" "Nurvelo!" -p 70
voice "$out/sound/subtitle.mp3" "Belajar agama Islam, sambil bermain!"

# splash: the title voice over a soft rising sparkle as the logo fades in
espeak-ng "${VOICE[@]}" -p 70 -w "$work/nv.wav" "Nurvelo"
"${SOX[@]}" "$work/nv.wav" -r $R "$work/nv44.wav" silence 1 0.001 -55d
seqclip star "$work/nstar.wav"
mixat "$work/nurvelo.wav" "$work/nstar.wav:0:0.25" "$work/nv44.wav:0.12:1.0"
finish "$work/nurvelo.wav" "$out/sound/nurvelo.mp3" 64 gain -6 highpass 90 reverb 18 60 25 100 0 -2

# ---------------------------------------------------------------- interface
# locked: a soft, low double knock for a level that is not open yet (nothing harsh:
# the child only needs to hear that this one waits)
gen "$work/knock1.wav" synth 0.09 sine 330:220 fade h 0.003 0.09 0.07 lowpass 1800
gen "$work/knock2.wav" synth 0.09 sine 300:200 fade h 0.003 0.09 0.07 lowpass 1800
mixat "$work/locked.wav" "$work/knock1.wav:0:0.9" "$work/knock2.wav:0.13:0.7"
finish "$work/locked.wav" "$out/sound/terkunci.mp3" 96

# touch: a soft rising "pop" for every button
gen "$work/touch.wav" synth 0.075 sine 560:1400 fade h 0.002 0.075 0.065 lowpass 5000
finish "$work/touch.wav" "$out/sound/touch.mp3" 96

# click: a dry plastic key "tik" for the calculator keys
gen "$work/k1.wav" synth 0.025 whitenoise bandpass 3800 1.5q fade l 0 0.025 0.024
gen "$work/k2.wav" synth 0.04 sine 2300 fade h 0.001 0.04 0.036
mixat "$work/click.wav" "$work/k1.wav:0:0.8" "$work/k2.wav:0:0.5"
finish "$work/click.wav" "$out/sound/click.mp3" 96

# correct: grace note and bright two-bell "ce-ting" (also a floor reached)
seqclip correct "$work/correct.wav"
finish "$work/correct.wav" "$out/sound/ceting.mp3" 96 reverb 20 50 30 -- trim 0 0.9 fade t 0 -0 0.25

# wrong: a dull low "tung" and, played with it, a soft falling "uh-oh" buzz
gen "$work/t1.wav" synth 0.45 sine 200:165 fade h 0.003 0.45 0.44 fade l 0 0.45 0.43
gen "$work/t2.wav" synth 0.12 sine 540:450 fade l 0.001 0.12 0.119
gen "$work/t3.wav" synth 0.02 brownnoise lowpass 1200 fade l 0 0.02 0.02
mixat "$work/tung.wav" "$work/t1.wav:0:0.8" "$work/t2.wav:0:0.25" "$work/t3.wav:0:0.3"
finish "$work/tung.wav" "$out/sound/tungg.mp3" 96 lowpass 2500

seqclip wrong "$work/wrong.wav"
finish "$work/wrong.wav" "$out/sound/salah.mp3" 96 reverb 10 60 20

# try-out clock in the last ten seconds: a short clean "bip" on C6
gen "$work/beep.wav" synth 0.12 sine 1046.5 fade h 0.004 0.12 0.05
gen "$work/beep2.wav" synth 0.12 triangle 2093 lowpass 4000 fade h 0.004 0.12 0.05
mixat "$work/bip.wav" "$work/beep.wav:0:0.8" "$work/beep2.wav:0:0.15"
finish "$work/bip.wav" "$out/sound/beep.mp3" 96

# star earned / gem picked up: sparkling arpeggio
seqclip star "$work/star.wav"
finish "$work/star.wav" "$out/sound/star.mp3" 96 reverb 25 50 40 -- trim 0 1.0 fade t 0 -0 0.3

# certificate saved: camera shutter, click - short whirr - click
gen "$work/c1.wav" synth 0.014 whitenoise bandpass 2600 1q fade l 0 0.014 0.013
gen "$work/c2.wav" synth 0.05 sine 160:90 fade l 0.001 0.05 0.049
gen "$work/c3.wav" synth 0.07 brownnoise highpass 500 lowpass 3000 tremolo 90 70 fade h 0.01 0.07 0.03
gen "$work/c4.wav" synth 0.018 whitenoise bandpass 3600 1q fade l 0 0.018 0.017
mixat "$work/camera.wav" "$work/c1.wav:0:1" "$work/c2.wav:0:0.6" \
      "$work/c3.wav:0.03:0.35" "$work/c4.wav:0.12:0.9" "$work/c2.wav:0.12:0.4"
finish "$work/camera.wav" "$out/sound/camera.mp3" 96

# the maker's jingle on the splash: rising bell run onto a bright chord
seqclip jingle "$work/jingle.wav"
finish "$work/jingle.wav" "$out/sound/tamberlo.mp3" 80 reverb 30 50 60 -- trim 0 2.6 fade t 0 -0 0.6

# ---------------------------------------------------------------- mini-games
# flappy bee: wing flap (every tap) - a short soft whoosh
gen "$work/wing.wav" synth 0.16 pinknoise highpass 350 lowpass 2200 fade q 0.03 0.16 0.12
finish "$work/wing.wav" "$out/sound/sfx_wing.mp3" 96

# flappy bee: crash into a pipe - thump with a little crack
gen "$work/h1.wav" synth 0.24 sine 170:55 fade l 0.001 0.24 0.23
gen "$work/h2.wav" synth 0.06 brownnoise lowpass 1600 fade l 0 0.06 0.06
gen "$work/h3.wav" synth 0.012 whitenoise bandpass 2000 1q fade l 0 0.012 0.012
mixat "$work/hit.wav" "$work/h1.wav:0:0.9" "$work/h2.wav:0:0.6" "$work/h3.wav:0:0.5"
finish "$work/hit.wav" "$out/sound/sfx_hit.mp3" 96

# flappy bee: gate passed - coin-like "ding-ding"
seqclip point "$work/point.wav"
finish "$work/point.wav" "$out/sound/sfx_point.mp3" 96 trim 0 0.35 fade t 0 -0 0.1

# squirrel jump: springy rising "whoop"
gen "$work/f1.wav" synth 0.2 sine 320:950 fade h 0.004 0.2 0.09
gen "$work/f2.wav" synth 0.2 triangle 640:1900 lowpass 3000 fade h 0.004 0.2 0.09
mixat "$work/fly.wav" "$work/f1.wav:0:0.8" "$work/f2.wav:0:0.15"
finish "$work/fly.wav" "$out/sound/fly.mp3" 96

# basketball: throw - whoosh of the ball leaving the hands
gen "$work/s1.wav" synth 0.04 sine 220:120 fade l 0.001 0.04 0.039
gen "$work/s2.wav" synth 0.26 pinknoise highpass 500 lowpass 1800 fade q 0.06 0.26 0.18
gen "$work/s3.wav" synth 0.2 pinknoise highpass 1500 lowpass 5000 fade q 0.05 0.2 0.14
mixat "$work/shot.wav" "$work/s1.wav:0:0.5" "$work/s2.wav:0.01:0.8" "$work/s3.wav:0.07:0.5"
finish "$work/shot.wav" "$out/basket/sfx_shot.mp3" 96

# basketball: bounce on the court - hollow "boong" of an inflated ball
gen "$work/g1.wav" synth 0.2 sine 140:70 fade l 0.001 0.2 0.19
gen "$work/g2.wav" synth 0.14 sine 470 fade l 0.001 0.14 0.139
gen "$work/g3.wav" synth 0.1 sine 760 fade l 0.001 0.1 0.099
gen "$work/g4.wav" synth 0.01 whitenoise lowpass 3000 fade l 0 0.01 0.01
mixat "$work/ground.wav" "$work/g1.wav:0:0.9" "$work/g2.wav:0:0.3" "$work/g3.wav:0:0.15" "$work/g4.wav:0:0.4"
finish "$work/ground.wav" "$out/basket/sfx_ground.mp3" 96

# basketball: backboard (played an octave up for the rim) - thwack with a short ring
gen "$work/b1.wav" synth 0.03 whitenoise lowpass 3500 fade l 0 0.03 0.03
gen "$work/b2.wav" synth 0.3 sine 290 fade l 0.001 0.3 0.299
gen "$work/b3.wav" synth 0.22 sine 455 fade l 0.001 0.22 0.219
gen "$work/b4.wav" synth 0.15 sine 720 fade l 0.001 0.15 0.149
gen "$work/b5.wav" synth 0.1 sine 1130 fade l 0.001 0.1 0.099
mixat "$work/board.wav" "$work/b1.wav:0:0.7" "$work/b2.wav:0:0.6" "$work/b3.wav:0:0.4" \
      "$work/b4.wav:0:0.3" "$work/b5.wav:0:0.2"
finish "$work/board.wav" "$out/basket/sfx_collidebackboard.mp3" 96

# basketball: clean basket - the net's "swish"
gen "$work/w1.wav" synth 0.45 whitenoise gain -6 highpass 2500 lowpass 9000 tremolo 28 35 fade q 0.04 0.45 0.36
finish "$work/w1.wav" "$out/basket/sfx_swish.mp3" 96

# basketball clock in the last ten seconds: a crisp scoreboard beep on A5
gen "$work/bb.wav" synth 0.16 square 880 lowpass 3500 fade t 0.003 0.16 0.03
finish "$work/bb.wav" "$out/basket/beep.mp3" 96

# ---------------------------------------------------------------- music loops
# The sequencer wraps note tails round the loop, so the mix is periodic. Reverb and
# compression are stateful, so they run over three copies and the middle one is
# kept: it has the previous copy's tail at its start exactly as the repeat will.
# lame writes the encoder delay and padding into its header, which gapless
# decoders (mpg123, ffmpeg) use to play back exactly the loop's samples.
loop() {
    local song="$1" dst="$2" kbps="$3" rev="$4" n
    n="$(python3 "$here/seq.py" "$song" "$work/$song.f32")"
    "${SOX[@]}" -t f32 -r $R -c 2 "$work/$song.f32" -b 16 "$work/$song.wav" \
        repeat 2 reverb $rev compand 0.005,0.15 6:-70,-70,-30,-24,0,-12 0 -40 \
        trim "${n}s" "${n}s" norm -6
    lame --quiet --noreplaygain -m j -b "$kbps" --resample 44.1 "$work/$song.wav" "$dst"
}

loop menu "$out/sound/bgm.mp3" 128 "35 50 70 100 10"
loop basket "$out/basket/bgm_game.mp3" 128 "15 50 40 80 5"

echo "make_sounds: wrote $(find "$out/sound" "$out/basket" -name '*.mp3' | wc -l) files under $out"
