# Sourced by the Windows tests and ./run.sh windows: a Wine prefix of the project's own in
# the given build folder, made once (about 45 s) and quick and headless from then on.
# Usage: source tests/windows/wine-env.sh <folder for the prefix>; then wine_prefix.
export WINEPREFIX="$1/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts, and no menu entries written into the user's home
# when the installer test adds a Start-menu shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEARCH=win64

wine_prefix() {
    [[ -f "$WINEPREFIX/.carnot-ready" ]] && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    # No window manager decorations or management (the tests run without one), and no
    # audio driver: PlaySound returns at once without a sound device.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
    # Debian's Wine ships its own fonts (fonts-wine: Tahoma and the like for dialogs and
    # message boxes), but a new prefix does not see them.
    local font
    for font in $(dpkg -L fonts-wine 2>/dev/null | grep -E '/fonts/[^/]+\.(ttf|ttc|fon)$'); do
        cp -f "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
    done
    wineserver --wait
    touch "$WINEPREFIX/.carnot-ready"
}
