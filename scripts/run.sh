#!/usr/bin/env bash
# Builds Zontara and runs its main job, the example patch. Installs what it needs first. The build
# registers the plug-ins into the build tree's own machine hive (build/lib/zontara/registry), so the
# program finds its blocks with nothing set up; the user's settings stay in ~/.config/zontara.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"

# A registry folder named for the whole program would hide the build's own machine hive.
unset ZONTARA_REGISTRY

# The example patch: opened in the editor when there is a display; otherwise run hidden, where it
# prints what it computes to the message log on standard error and ends by itself.
example="examples/hello.ztr"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
  echo "Opening $example in Zontara"
  exec build/bin/zontara "$example"
fi
echo "No display: running $example hidden"
exec build/bin/zontara -Hidden -AutoStart -AutoQuit "$example"
