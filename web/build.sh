#!/usr/bin/env bash
# Builds the web page into one folder (default build/web): the form's rules and the model
# compiled to WebAssembly with Debian's Emscripten, the page in every language (its HTML
# and style filled in from the core's description of the panel in that language), its
# vector pictures, icons and recordings, the two typefaces cut down to the characters each
# language's page shows, the diagram's style with its own typeface (loaded only when the
# diagram is shown), and the manifests and service worker that make it an installable page
# that works offline. The folder works opened as a file and from any static web server.
# Usage: web/build.sh [output folder [Emscripten build folder]]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/build/web}")
work=$(realpath -m "${2:-$out-wasm}")

source "$root/web/emscripten-env.sh"

if [[ ! -f "$work/build.ninja" ]]; then
    mkdir -p "$work"
    emcmake cmake -S "$root/web" -B "$work" -G Ninja >"$work/configure.log" 2>&1 \
        || { cat "$work/configure.log" >&2; exit 1; }
fi
cmake --build "$work"          # the page's modules, its generator, and the model's cases for Node.js

mkdir -p "$out"
page="$root/web/page"
cp "$page/start.js" "$page/carnot.js" "$page/robots.txt" "$out/"
rm -f "$out"/separator.js "$out"/index.*.html "$out"/index.*.css "$out"/manifest.*.webmanifest \
    "$out"/fonts-*.css "$out"/diagram-*.css "$out"/AUDIO1*.wav "$out"/practice* \
    "$out"/carnot_core*.wasm "$out"/carnot_wasm*.js "$out"/carnot_practice*      # what earlier builds made
cp "$work/carnot_core.js" "$work/carnot_practice.js" "$out/"
# One glue for every language's module: they differ in their words' table alone, so their
# glue is the same but for the name of its own .wasm, which the page never lets it fetch
# (carnot.js and practice.js hand it the module through instantiateWasm). The calculator's
# modules and the practice's alike.
for stem in carnot_core carnot_practice; do
    for glue in "$work/$stem".*.js; do
        module=$(basename "$glue" .js).wasm
        if ! sed "s/\"$module\"/\"$stem.wasm\"/" "$glue" | cmp -s - "$work/$stem.js"; then
            echo "web/build.sh: $(basename "$glue") is not $stem.js: the modules no longer share their glue" >&2
            exit 1
        fi
    done
done
# The WebAssembly also as a script, since a page from file:// may run scripts beside it but
# not fetch files; the page loads it only there. The practice panel's modules likewise.
wasm_script() {   # module, global, what it holds
    echo "'use strict';"
    echo "// carnot's $3 as WebAssembly, base64-encoded."
    echo "self.$2 = (() => {"
    echo "    const text = atob('$(base64 -w0 "$work/$1.wasm")');"
    echo "    const bytes = new Uint8Array(text.length);"
    echo "    for (let i = 0; i < text.length; ++i)"
    echo "        bytes[i] = text.charCodeAt(i);"
    echo "    return WebAssembly.compile(bytes);"
    echo "})();"
}
attribute() {   # name, file: the values of that attribute in the file
    grep -o " $1=\"[^\"]*\"" "$2" | sed 's/.*="\(.*\)"/\1/'
}
# A language's module (its page names it, see below), and the same as a script.
core() {   # module file, script file
    cp "$work/$1" "$out/$1"
    wasm_script "${1%.wasm}" carnotWasm "core (web/bindings.cpp, form/, calc/)" >"$out/$2"
}
practice_module() {   # module file, script file
    cp "$work/$1" "$out/$1"
    wasm_script "${1%.wasm}" carnotPracticeWasm "practice (web/practice_bindings.cpp, form/, calc/)" >"$out/$2"
}
cp "$root/packaging/icons/hicolor/64x64/apps/cz.fyzika.Carnot.png" "$out/icon.png"
# The icons of the installed page (web/make_icons.js draws them from the program's icon).
cp "$root/web/icons/"*.png "$out/"
rm -f "$out"/*.jpg "$out/close.bmp"      # the pictures of earlier builds
# The pictures as vectors, which stay sharp on any screen (Debian's fonttools; Python's
# own, not one that a version manager may put first on the PATH).
python=/usr/bin/python3
[[ -x $python ]] || python=python3
"$python" "$root/web/pictures.py" "$out"
# The page in every language, sharing every other file: its HTML with the panel written in
# (captions, names, descriptions, hover pictures with their sizes read from the pictures just
# drawn, the commentary's words, the typing pause, the page's own words), its manifest and,
# beside Czech, the style that places its captions; Czech is index.html, the others
# index.sk.html ... The shared style takes the Czech places. Each language's recording,
# which its page asks for when first played.
fill() {   # template, output, language
    node "$work/make_page.js" fill "$1" "$2.new" "$out" "$3"
    # A style sheet holds back the first paint: its comments go, so that it costs the page
    # no more bytes than its rules (within a slow line's first round trip).
    [[ $2 != *.css ]] || perl -0pi -e 's{^[ \t]*/\*.*?\*/\n}{}gms; s{/\*.*?\*/}{}gs' "$2.new"
    mv "$2.new" "$2"
}
fill "$page/carnot.css" "$out/carnot.css" cs
while read -r lang html; do
    fill "$page/index.html" "$out/$html" "$lang"
    # The script that holds early keys and picks the language, in the page's head and
    # admitted by its hash.
    node "$root/web/inline.js" "$page/hold.js" "$out/$html"
    if [[ $lang == cs ]]; then
        fill "$page/manifest.webmanifest" "$out/manifest.webmanifest" "$lang"
    else
        fill "$page/manifest.webmanifest" "$out/manifest.$lang.webmanifest" "$lang"
        fill "$page/language.css" "$out/index.$lang.css" "$lang"
    fi
    recording=$(grep -o 'id="AUDIO1" src="[^"]*"' "$out/$html" | sed 's/.*src="\(.*\)"/\1/')
    cp "$root/resources/$recording" "$out/"
    # The core with the language's words alone, as its page names it.
    core "$(attribute data-core "$out/$html")" "$(attribute data-core-script "$out/$html")"
    # The practice's module with the language's words alone, as the page's practice button
    # names it.
    practice_module "$(attribute data-module "$out/$html")" "$(attribute data-module-script "$out/$html")"
done < <(node "$work/make_page.js" languages)

# The typefaces travel inside the style sheet as data: URLs, since a page opened as a file
# may not load fonts from files beside it. The style sheet holds back the first paint, so
# they are WOFF2, a fifth smaller than WOFF (Debian's fonttools brings its Brotli).
# Liberation Sans Narrow keeps the letters the page shows; DejaVu Serif only what the
# Symbol captions show (η, ∈, = and space). Each language's page loads the subset of its
# own words: fonts.css has the Latin letters (Czech, Slovak, English), fonts-uk.css adds the
# Cyrillic ones for Ukrainian, so that no other page loads those glyphs.
# The core names the characters of each.
fonts=/usr/share/fonts/truetype
subset() {   # font file, Unicode ranges, CSS family, style
    local cut="$work/$(basename "$1" .ttf)-$5.woff2"
    pyftsubset "$1" --unicodes="$2" --flavor=woff2 --output-file="$cut" --layout-features='*' --drop-tables+=FFTM
    printf '@font-face { font-family: "%s"; font-style: %s; src: url("data:font/woff2;base64,%s") format("woff2"); }\n' \
        "$3" "$4" "$(base64 -w0 "$cut")"
}
# The diagram's style, which the page loads only when the diagram is first shown, with its
# paints' colours written in from the core and its own typeface at the end: DejaVu Sans,
# cut down to the diagram's characters in the language, as "Carnot Sans".
while read -r lang html; do
    { read -r narrow; read -r symbol; read -r file; } < <(node "$work/make_page.js" ranges "$lang")
    if [[ ! "$out/$file" -nt "$root/web/build.sh" || "$(cat "$work/$file.ranges" 2>/dev/null)" != "$narrow $symbol" ]]; then {
        subset "$fonts/liberation/LiberationSansNarrow-Regular.ttf" "$narrow" "Carnot Narrow" normal "$lang"
        subset "$fonts/dejavu/DejaVuSerif.ttf" "$symbol" "Carnot Serif" normal "$lang"
        subset "$fonts/dejavu/DejaVuSerif-Italic.ttf" "$symbol" "Carnot Serif" italic "$lang"
    } >"$out/$file.new" && mv "$out/$file.new" "$out/$file" && echo "$narrow $symbol" >"$work/$file.ranges"; fi

    { read -r diagram_ranges; read -r file; } < <(node "$work/make_page.js" diagram-ranges "$lang")
    if [[ ! "$work/$file.font" -nt "$root/web/build.sh" || "$(cat "$work/$file.ranges" 2>/dev/null)" != "$diagram_ranges" ]]; then
        subset "$fonts/dejavu/DejaVuSans.ttf" "$diagram_ranges" "Carnot Sans" normal "$lang" >"$work/$file.font"
        echo "$diagram_ranges" >"$work/$file.ranges"
    fi
    fill "$page/diagram.css" "$out/$file" "$lang"
    cat "$work/$file.font" >>"$out/$file"
done < <(node "$work/make_page.js" languages)

# The practice panel's glue and style, which the page loads only when the pupil asks for
# practice: the glue with the panel's rows written in, in the page's language. The style:
# its rows' places from the core, then its own typeface as "Carnot Practice", Liberation Sans
# Narrow cut to every letter a problem or its feedback may hold in the language (its
# alphabet, Greek for η, the dashes, arrows and signs of a formula), and as "Carnot Practice
# Sub" DejaVu Sans's subscript digits and the dot of a product, which the narrow face lacks.
practice_sub="U+2080-2089,U+22C5,U+2009,U+202F"
while read -r lang html; do
    own=""
    [[ $lang == cs ]] || own=.$lang
    fill "$page/practice.js" "$out/practice$own.js" "$lang"
    file=practice$own.css
    ranges="U+0020-007E,U+00A0-024F,U+0391-03C9,U+2010-2027,U+2190-2193,U+2212,U+2248,U+2260-2265"
    [[ $lang != uk ]] || ranges+=",U+0400-04FF"
    if [[ ! "$work/$file.font" -nt "$root/web/build.sh" || "$(cat "$work/$file.ranges" 2>/dev/null)" != "$ranges" ]]; then {
        subset "$fonts/liberation/LiberationSansNarrow-Regular.ttf" "$ranges" "Carnot Practice" normal "practice-$lang"
        subset "$fonts/dejavu/DejaVuSans.ttf" "$practice_sub" "Carnot Practice Sub" normal "practice-sub-$lang"
    } >"$work/$file.font" && echo "$ranges" >"$work/$file.ranges"; fi
    fill "$page/practice.css" "$out/$file" "$lang"
    cat "$work/$file.font" >>"$out/$file"
done < <(node "$work/make_page.js" languages)

# What the folder carries of others' work, with their terms: the typefaces travel in
# fonts.css and diagram.css, and fast_float's reader is compiled into the WebAssembly. Boost adds only
# compiled code, which its licence does not ask to carry a notice.
"$root/scripts/notice.sh" "$out" It \
    fonts-liberation:"Liberation Sans Narrow, in fonts.css and practice.css" \
    fonts-dejavu-core:"DejaVu Serif, in fonts.css, and DejaVu Sans, in diagram.css and practice.css" \
    fonts-dejavu-extra:"DejaVu Serif Italic, in fonts.css" \
    libfast-float-dev:"fast_float, compiled into the core's and the practice's WebAssembly (carnot_core*.wasm, carnot_wasm*.js, carnot_practice*.wasm, carnot_practice_wasm*.js)"

# The service worker last: its cache is named after everything else in the folder, so a
# page that changed in any file is a new version that replaces the old cache. The recording,
# the diagram's style, the practice's files and the core as a script, which the page asks
# for only later if at all, follow the rest.
files=$(cd "$out" && find . -maxdepth 1 -type f ! -name sw.js ! -name '*.new' -printf '%P\n' | LC_ALL=C sort)
version=$(cd "$out" && sha256sum $files | sha256sum | cut -c1-16)
quoted() { sed 's/.*/"&"/' | paste -sd, -; }
later_files='\.wav$|^diagram.*\.css$|^practice.*\.(css|js)$|^carnot_practice|^carnot_wasm.*\.js$'
# The cores of the languages the menu offers (the alternates) go with the rest, so that the
# menu works offline; one only for testing (the pseudo-language's) when its page asks.
offered=$(for page in $(attribute href "$out/index.html" | grep '^index.*\.html$' | sort -u); do
    attribute data-core "$out/$page"; done)
for module in $(cd "$out" && ls carnot_core*.wasm); do
    grep -qxF "$module" <<<"$offered" || later_files+="|^${module//./\\.}\$"
done
first=$(printf '%s\n' $files | grep -Ev "$later_files" | quoted)
later=$(printf '%s\n' $files | grep -E "$later_files" | quoted)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$first]|" -e "s|@LATER@|[$later]|" "$page/sw.js" >"$out/sw.js"
