#!/usr/bin/env bash
# Builds Zontara and runs its main job. Installs what it needs first. The plug-ins are registered
# into a registry folder of the build's own (build/registry), never the user's.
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

echo "The build holds:"
find build/bin build/lib -maxdepth 3 -type f \( -perm -u+x -o -name '*.so' \) | sort
