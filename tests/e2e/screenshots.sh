#!/usr/bin/env bash
# Makes the README pictures, docs/splash.png and docs/main-window.png, with the
# end-to-end tooling: the real program in its own Xvfb and openbox, driven by xdotool.
#   tests/e2e/screenshots.sh [path/to/velistra]    (default: build/default/velistra)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
binary=${1:-$root/build/default/velistra}
[ -x "$binary" ] || { echo "no program at $binary: build it first (cmake --build --preset default)" >&2; exit 2; }
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH=$root/tests/support exec /usr/bin/python3 "$root/tests/e2e/velistra_e2e.py" "$binary" screenshots "$root/docs"
