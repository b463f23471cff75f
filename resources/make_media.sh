#!/usr/bin/env bash
# Regenerates every picture and the recording in this folder. The results are committed,
# so building the program never runs this; run it after changing painter.cpp or the
# commentary's sentences in form/panel.h, and commit what it writes. Same tools, same bytes: the outputs carry no dates,
# names or random dither.
#
# Needs (Debian 12): imagemagick, espeak-ng, sox, qt6-base-dev, cmake, g++, fonts-liberation.
# `make_media.sh --text` prints only what the voice is given to speak, and writes nothing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

root=$(cd "$here/.." && pwd)

# The commentary's sentences as the voice is to say them.
spoken_text() {
    local dir
    dir=$(mktemp -d)
    cat >"$dir/sentences.cpp" <<'EOF'
#include "form/panel.h"

#include <cstdio>
#include <string>

// The commentary's sentences in UTF-8, separated by single spaces.
int main()
{
    std::string out;
    for (const form::panel::Cue &cue : form::panel::kCues) {
        if (!out.empty())
            out += ' ';
        for (char16_t c : cue.text) {
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
        }
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
EOF
    g++ -std=c++20 -I"$root" "$dir/sentences.cpp" "$root/form/panel.cpp" -o "$dir/sentences"
    local text
    text=$("$dir/sentences")
    rm -rf "$dir"
    printf '%s' "${text//Carnot/Karnot}"
}

if [[ ${1-} == --text ]]; then
    spoken_text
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
    echo "make_media: apt-get install imagemagick espeak-ng sox qt6-base-dev cmake g++ fonts-liberation" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pictures.
# The drawing helper is built out of tree, so the program's build never sees it.
mkdir "$work/painter" "$work/drawn"
cat >"$work/painter/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(painter LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(painter "$here/painter.cpp")
target_link_libraries(painter PRIVATE Qt6::Gui)
EOF
cmake -S "$work/painter" -B "$work/painter/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/painter/build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$work/painter/build/painter" "$work/drawn"

# Baseline JPEG, quality 92, no chroma subsampling (the thin orange-red lines would
# bleed otherwise), and no metadata, which would carry a date or the drawing's name.
# TrueColor: always three colour components, where ImageMagick would write a picture
# of nothing but greys as a greyscale JPEG.
for name in title Kom KomCer KomNop KomCerNop; do
    convert "$work/drawn/$name.png" -strip -interlace none -quality 92 \
        -sampling-factor 1x1 -colorspace sRGB -type TrueColor "JPEG:$here/$name.jpg"
done
cp "$work/drawn/close.bmp" "$here/close.bmp"

# Recording.
# Exactly 692,688 samples at 44100 Hz, 16-bit mono (about 15.7 s): the speech, a short
# lead-in and silence to the end. The sentences are the ones the captions show, printed
# from form/panel.h by a helper built against it, one after another with a space between.
# "Karnot" is how the name is said; the voice would read a written C as "ts".
text=$(spoken_text)
samples=692688
rate=44100
lead_in=0.3
speed=170

espeak-ng -v cs -s "$speed" -w "$work/speech.wav" "$text"
# -R -D: repeatable and undithered, so the same input gives the same bytes. The speech
# is cut at its own trailing silence, lifted to -1 dBFS and given its lead-in.
sox -R -D "$work/speech.wav" -t raw -e signed-integer -b 16 -c 1 -r "$rate" -L "$work/speech.raw" \
    reverse silence 1 0.01 0.1% reverse gain -n -1 pad "$lead_in" 0
spoken=$(( $(stat -c %s "$work/speech.raw") / 2 ))
if (( spoken > samples - rate / 4 )); then
    echo "make_media: the speech takes $spoken samples, more than fits in $samples; raise speed" >&2
    exit 1
fi
data_bytes=$(( samples * 2 ))
head -c "$data_bytes" <(cat "$work/speech.raw" /dev/zero) >"$work/samples.raw"

# The header is written here rather than by sox, so that the file has the fmt and data
# chunks and nothing else.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
{
    printf 'RIFF'; printf '%b' "$(le32 $((36 + data_bytes)))"; printf 'WAVE'
    printf 'fmt '; printf '%b' "$(le32 16)"
    printf '%b' "$(le16 1)$(le16 1)$(le32 "$rate")$(le32 $((rate * 2)))$(le16 2)$(le16 16)"
    printf 'data'; printf '%b' "$(le32 "$data_bytes")"
    cat "$work/samples.raw"
} >"$here/AUDIO1.wav"

echo "make_media: wrote title.jpg Kom.jpg KomCer.jpg KomNop.jpg KomCerNop.jpg close.bmp AUDIO1.wav"
