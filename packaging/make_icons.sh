#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme from icons/cz.fyzika.Carnot.svg.
# The PNGs are committed, so building and packaging never run this; run it after changing
# the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
svg="$here/icons/cz.fyzika.Carnot.svg"
for size in 16 22 24 32 48 64 128 256; do
    dir="$here/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$dir"
    rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$dir/cz.fyzika.Carnot.png"
done
echo "make_icons: wrote icons/hicolor/*/apps/cz.fyzika.Carnot.png"
