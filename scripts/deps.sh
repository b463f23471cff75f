#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are missing, and the Czech
# locale the tests use. Quiet and quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

wanted=$(grep -v -E '^\s*(#|$)' "$here/packages.txt" | xargs)
missing=()
for pkg in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

# The browser tests install their pinned packages with npm. A Node.js from elsewhere
# (NodeSource's, for one) carries npm itself; Debian's own nodejs needs the npm package.
if ! command -v npm >/dev/null; then
    status=$(dpkg-query -W -f='${Status}' npm 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=(npm)
fi

need_locale=0
locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' || need_locale=1

if (( ${#missing[@]} == 0 && need_locale == 0 )); then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "deps: missing packages (${missing[*]}) and no root or sudo to install them" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if (( ${#missing[@]} > 0 )); then
    echo "deps: installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if (( need_locale )); then
    echo "deps: generating the cs_CZ.UTF-8 locale"
    "${as_root[@]}" sed -i 's/^# *\(cs_CZ.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
fi
