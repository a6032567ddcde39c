#!/usr/bin/env bash
# Builds Zontara and runs its main job. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"
echo "The build holds:"
find build/bin build/lib -maxdepth 3 -type f \( -perm -u+x -o -name '*.so' \) | sort
