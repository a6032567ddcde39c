#!/usr/bin/env bash
# Builds Zontara and runs its main job, the example patch. Installs what it needs first. The
# plug-ins are registered into a registry folder of the build's own (build/registry), never the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"

export ZONTARA_REGISTRY="$PWD/build/registry"
mkdir -p "$ZONTARA_REGISTRY"
echo "Registering the plug-ins into $ZONTARA_REGISTRY:"
for plugin in build/lib/zontara/plugins/*.so; do
  build/bin/ztr-regsvr "$plugin"
done

# The example patch: opened in the editor when there is a display; otherwise run hidden, where it
# prints what it computes to the message log on standard error and ends by itself.
example="examples/hello.ztr"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
  echo "Opening $example in Zontara"
  exec build/bin/zontara "$example"
fi
echo "No display: running $example hidden"
exec build/bin/zontara -Hidden -AutoStart -AutoQuit "$example"
