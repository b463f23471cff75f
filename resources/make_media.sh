#!/usr/bin/env bash
# Regenerates every picture and recording in this folder, and the cues' times of the
# recordings in form/commentary.cpp. The results are committed, so building the program
# never runs this; run it after changing painter.cpp, the commentary's sentences in
# form/panel.h or a translation in po/, and commit what it writes. Same tools, same bytes:
# the outputs carry no dates, names or random dither.
#
# Every language of form/words.h's kLanguages gets its own title and play button pictures
# (title-sk.jpg, Kom-sk.jpg, KomCer-sk.jpg ...), and every language offered to pupils its own
# recording (AUDIO1-sk.wav ...), spoken from its translation of the sentences. Czech keeps
# the names without a code, and the pseudo-language, which tests layouts only, shows its
# words over the Czech recording.
#
# Needs (Debian 12): imagemagick, espeak-ng, sox, qt6-base-dev, cmake, g++, fonts-liberation,
# python3-polib, libboost-dev.
# `make_media.sh --text [CODE]` prints only what the voice is given to speak in that language
# (Czech by default), and writes nothing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

root=$(cd "$here/.." && pwd)
# Debian's own Python, which has python3-polib, whatever else is first on the PATH.
python=/usr/bin/python3
[[ -x $python ]] || python=python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The core's words in every language, compiled from po/ as the program's build does.
"$python" "$root/form/make_table.py" "$root/form/words.h" "$root/po" "$work/translations.cpp"
words_sources=("$root/form/panel.cpp" "$root/form/words.cpp" "$root/form/utf.cpp" "$work/translations.cpp")

# A helper built against the core that prints what the script needs of it:
#   languages        every language's code, one a line, the pseudo-language marked "qps test"
#   sentences CODE   the commentary's sentences in that language, one a line, in UTF-8
#   fingerprint CODE the fingerprint of the words spoken and drawn in that language
cat >"$work/words.cpp" <<'EOF'
#include "form/commentary.h"
#include "form/panel.h"
#include "form/utf.h"
#include "form/words.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char **argv)
{
    const std::string_view what = argc > 1 ? argv[1] : "";
    if (what == "languages") {
        for (const form::LanguageInfo &info : form::kLanguages)
            std::printf("%.*s%s\n", int(info.code.size()), info.code.data(), info.offered ? "" : " test");
        return 0;
    }
    const auto language = argc == 3 ? form::languageOfTag(argv[2]) : std::nullopt;
    if (!language)
        return 1;
    if (what == "fingerprint") {
        std::printf("0x%016" PRIx64 "u\n", form::wordsFingerprint(*language));
        return 0;
    }
    if (what == "sentences") {
        for (const form::panel::Cue &cue : form::panel::kCues)
            std::printf("%s\n", form::toUtf8(form::translate(*language, cue.text, "commentary")).c_str());
        return 0;
    }
    return 1;
}
EOF
g++ -std=c++20 -I"$root" "$work/words.cpp" "$root/form/commentary.cpp" "${words_sources[@]}" -o "$work/words"

# The commentary's sentences as the voice is to say them, one after another with a space
# between. "Karnot" is how the name is said in Czech and Slovak, whose voices would read a
# written C as "ts"; in English it is said the French way, "car-noh", which the voice would
# read as "car-not".
spoken_text() {
    local text
    text=$("$work/words" sentences "$1" | paste -sd' ')
    case $1 in
        cs | sk) text=${text//Carnot/Karnot} ;;
        en) text=${text//Carnot/Carnoh} ;;
    esac
    printf '%s' "$text"
}

if [[ ${1-} == --text ]]; then
    spoken_text "${2:-cs}"
    echo
    exit 0
fi

missing=()
for tool in convert espeak-ng sox cmake g++; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ -f /usr/lib/x86_64-linux-gnu/cmake/Qt6Gui/Qt6GuiConfig.cmake ]] ||
    [[ -n $(find /usr/lib -path '*/cmake/Qt6Gui/Qt6GuiConfig.cmake' -print -quit 2>/dev/null) ]] ||
    missing+=("Qt 6 Gui development files")
[[ -f /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf ]] ||
    missing+=("Liberation Sans")
if (( ${#missing[@]} > 0 )); then
    echo "make_media: missing ${missing[*]}" >&2
    echo "make_media: apt-get install imagemagick espeak-ng sox qt6-base-dev cmake g++ fonts-liberation python3-polib libboost-dev" >&2
    exit 1
fi

mapfile -t languages < <("$work/words" languages)
wrote=()

# Pictures.
# The drawing helper is built out of tree, so the program's build never sees it. It links
# the core's words, to draw each language's.
mkdir "$work/painter" "$work/drawn"
cat >"$work/painter/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(painter LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(painter "$here/painter.cpp" ${words_sources[*]})
target_include_directories(painter PRIVATE "$root")
target_link_libraries(painter PRIVATE Qt6::Gui)
EOF
cmake -S "$work/painter" -B "$work/painter/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/painter/build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$work/painter/build/painter" "$work/drawn"

# Baseline JPEG, quality 92, no chroma subsampling (the thin orange-red lines would
# bleed otherwise), and no metadata, which would carry a date or the drawing's name.
# TrueColor: always three colour components, where ImageMagick would write a picture
# of nothing but greys as a greyscale JPEG.
pictures=(KomNop KomCerNop)
for entry in "${languages[@]}"; do
    code=${entry%% *}
    if [[ $code == cs ]]; then
        pictures+=(title Kom KomCer)
    else
        pictures+=("title-$code" "Kom-$code" "KomCer-$code")
    fi
done
for name in "${pictures[@]}"; do
    convert "$work/drawn/$name.png" -strip -interlace none -quality 92 \
        -sampling-factor 1x1 -colorspace sRGB -type TrueColor "JPEG:$here/$name.jpg"
    wrote+=("$name.jpg")
done
cp "$work/drawn/close.bmp" "$here/close.bmp"
wrote+=(close.bmp)

# Recordings.
# 16-bit mono: a short lead-in, the speech and silence to the end. Czech is exactly 692,688
# samples at 44,100 Hz (about 15.7 s), the length form/panel.h gives. Every other language
# keeps the voice's own 22,050 Hz, which loses nothing of it (the voice has nothing above
# 11 kHz; upsampled, it would only double the bytes that every face embeds or downloads),
# and lasts as long as its speech and half a second more, in whole 20 ms.
czech_rate=44100
voice_rate=22050
lead_in=0.3
speed=170
czech_samples=692688

voice() {   # espeak-ng's voice for a language's code
    case $1 in
        en) echo en-gb ;;
        *) echo "$1" ;;
    esac
}

le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }

recordings=()
for entry in "${languages[@]}"; do
    [[ $entry == *" test" ]] && continue
    code=${entry%% *}
    name=AUDIO1
    [[ $code == cs ]] || name=AUDIO1-$code
    rate=$voice_rate
    [[ $code == cs ]] && rate=$czech_rate
    text=$(spoken_text "$code")
    espeak-ng -v "$(voice "$code")" -s "$speed" -w "$work/speech-$code.wav" "$text"
    # -R -D: repeatable and undithered, so the same input gives the same bytes. The speech
    # is cut at its own trailing silence, lifted to -1 dBFS and given its lead-in.
    sox -R -D "$work/speech-$code.wav" -t raw -e signed-integer -b 16 -c 1 -r "$rate" -L "$work/speech-$code.raw" \
        reverse silence 1 0.01 0.1% reverse gain -n -1 pad "$lead_in" 0
    spoken=$(( $(stat -c %s "$work/speech-$code.raw") / 2 ))
    if [[ $code == cs ]]; then
        samples=$czech_samples
        if (( spoken > samples - rate / 4 )); then
            echo "make_media: the Czech speech takes $spoken samples, more than fits in $samples; raise speed" >&2
            exit 1
        fi
    else
        step=$(( rate / 50 ))
        samples=$(( (spoken + rate / 2 + step - 1) / step * step ))
    fi
    # The cues' times, from the pauses of the speech (resources/cue_times.py).
    mapfile -t sentences < <("$work/words" sentences "$code")
    times=$("$python" "$here/cue_times.py" "$rate" "$work/speech-$code.raw" "${sentences[@]}")
    length_ms=$(( (samples * 1000 + rate - 1) / rate ))
    if [[ $code == cs ]]; then
        # Czech's times are written in form/panel.h; measured the same way they come out
        # within 50 ms of them.
        echo "make_media: Czech cues measured at $(paste -sd" " <<<"$times") ms"
    else
        pairs=
        while read -r start end; do
            pairs+="${pairs:+, }{$start, $end}"
        done <<<"$times"
        recordings+=("    {\"$code\", \"$name\", $length_ms, {$pairs}},")
    fi

    data_bytes=$(( samples * 2 ))
    head -c "$data_bytes" <(cat "$work/speech-$code.raw" /dev/zero) >"$work/samples.raw"
    # The header is written here rather than by sox, so that the file has the fmt and data
    # chunks and nothing else.
    {
        printf 'RIFF'; printf '%b' "$(le32 $((36 + data_bytes)))"; printf 'WAVE'
        printf 'fmt '; printf '%b' "$(le32 16)"
        printf '%b' "$(le16 1)$(le16 1)$(le32 "$rate")$(le32 $((rate * 2)))$(le16 2)$(le16 16)"
        printf 'data'; printf '%b' "$(le32 "$data_bytes")"
        cat "$work/samples.raw"
    } >"$here/$name.wav"
    wrote+=("$name.wav")
done

# The other languages' recordings and cues' times into form/commentary.cpp, between its
# markers, and what every language's media were made from.
commentary=$root/form/commentary.cpp
{
    sed '/^\/\/ make_media.sh: begin$/q' "$commentary"
    echo "constexpr Recording kRecordings[] = {"
    printf '%s\n' "${recordings[@]}"
    echo "};"
    echo ""
    echo "// The fingerprints of the words each language's recording and pictures were made from."
    echo "struct MadeFrom {"
    echo "    std::string_view code;"
    echo "    std::uint64_t fingerprint;"
    echo "};"
    echo "constexpr MadeFrom kMadeFrom[] = {"
    for entry in "${languages[@]}"; do
        code=${entry%% *}
        echo "    {\"$code\", $("$work/words" fingerprint "$code")},"
    done
    echo "};"
    sed -n '/^\/\/ make_media.sh: end$/,$p' "$commentary"
} >"$work/commentary.cpp"
if ! cmp -s "$work/commentary.cpp" "$commentary"; then
    cp "$work/commentary.cpp" "$commentary"
    wrote+=(../form/commentary.cpp)
fi

echo "make_media: wrote ${wrote[*]}"
