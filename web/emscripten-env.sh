# Sourced by the scripts that run Debian's Emscripten. Its compiler runs JavaScript helpers
# that need acorn, which Debian installs as node-acorn where only Debian's own Node.js looks
# by default; a Node.js from elsewhere finds it through NODE_PATH.
if ! node -e 'require("acorn")' 2>/dev/null; then
    acorn_dir=$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)
    if [[ -z "$acorn_dir" ]]; then
        echo "emscripten-env: node-acorn is not installed" >&2
        return 1
    fi
    export NODE_PATH="$(dirname "$(dirname "$acorn_dir")")${NODE_PATH:+:$NODE_PATH}"
fi
# Debian ships Emscripten's system libraries prebuilt in a frozen, read-only cache, which
# serves root and users alike; a cache of one's own (EM_CACHE) is used when it is set.
