#!/usr/bin/env bash
# A remote-control session from the shell: opens hello.ztr in a running Zontara (starting one,
# hidden, when none runs), locks and starts it, changes and reads back a parameter of the counter,
# watches the greetings as events, then stops, unlocks and quits.
#
# Usage: session.sh [PATCH]    (PATCH defaults to examples/hello.ztr)
# Environment: ZONTARA (the program, default build/bin/zontara), ZONTARA_REGISTRY (as for the
# program), DBUS_SESSION_BUS_ADDRESS (the session bus to use).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
patch=$(realpath "${1:-$here/../hello.ztr}")
# The program by its plain path: started through a path with "..", it makes no blocks.
zontara=${ZONTARA:-$(cd "$here/../.." && pwd)/build/bin/zontara}
root=/Zontara/RemoteSystem

# The program's bus name is "Zontara.RemoteSystem", followed by a digest of ZONTARA_REGISTRY
# when that is set. Another Zontara of the user's, on another registry, may be on the bus too: ours
# is the one whose process was started with this ZONTARA_REGISTRY.
bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method "org.freedesktop.DBus.$1" "${@:2}"
}
registry_of() {
  tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | sed -n 's/^ZONTARA_REGISTRY=//p' || true
}
find_name() {
  local candidate pid
  for candidate in $(bus ListNames | grep -o "'Zontara\.RemoteSystem[^']*'" | tr -d "'" || true); do
    pid=$(bus GetConnectionUnixProcessID "$candidate" 2>/dev/null |
      sed -nE 's/^\(uint32 ([0-9]+),\)$/\1/p' || true)
    if [ -n "$pid" ] && [ "$(registry_of "$pid")" = "${ZONTARA_REGISTRY:-}" ]; then
      echo "$candidate"
      return
    fi
  done
}

name=$(find_name)
if [ -z "$name" ]; then
  "$zontara" -Embedding >/dev/null 2>&1 &
  for _ in $(seq 1 300); do
    name=$(find_name)
    [ -n "$name" ] && break
    sleep 0.1
  done
fi
[ -n "$name" ] || { echo "session.sh: Zontara did not come up on the session bus" >&2; exit 1; }

# call OBJECT INTERFACE.METHOD [ARGS...]: prints the reply, e.g. "(7,)".
call() {
  local object=$1 method=$2
  shift 2
  gdbus call --session --dest "$name" --object-path "$object" --method "Zontara.$method" "$@"
}
# The object path in a reply such as "(objectpath '/Zontara/RemoteSystem/Patch0',)".
path_of() { sed -E "s/^\(objectpath '([^']*)',\)$/\1/"; }
# The number in a reply such as "(7,)" or "(<7>,)".
number_of() { tr -dc '0-9-'; }

patches=$(call $root IRemoteSystem.GetPatches | path_of)
patch_object=$(call "$patches" IRemoteCollection.Add "$patch" | path_of)
blocks=$(call "$patch_object" IRemotePatch.GetBlocks | path_of)
count=$(call "$blocks" IRemoteBlockCollection.GetCount | number_of)
echo "opened $patch: $count blocks"

# The blocks by their instance names (their labels are a parameter of their own).
block_named() {
  local i block
  for ((i = 0; i < count; i++)); do
    block=$(call "$blocks" IRemoteBlockCollection.Item "$i" | path_of)
    if [ "$(call "$block" IRemoteBlock.GetName)" = "('$1',)" ]; then
      echo "$block"
      return
    fi
  done
  echo "session.sh: no block named '$1'" >&2
  exit 1
}
counter=$(block_named TimingInfo)
greeting=$(block_named Concatenate)
delay=$(block_named TimeDelay)

# Before the lock: the delayed quit waits a minute instead of four seconds.
delay_param=$(call "$delay" IRemoteBlock.Param 0 | path_of)
call "$delay_param" IRemoteParam.SetValue "<60000>" >/dev/null

call "$patch_object" IRemotePatch.Lock >/dev/null
call "$patch_object" IRemotePatch.Start >/dev/null
echo "locked and started"

# The counter's first system parameter (its data rate) is changed while it runs; the change is
# applied between passes, so it is read back until it shows.
rate_index=$(($(call "$counter" IRemoteBlock.GetParamCount | number_of) - 4))
rate=$(call "$counter" IRemoteBlock.Param "$rate_index" | path_of)
call "$rate" IRemoteParam.SetValue "<250>" >/dev/null
for _ in $(seq 1 50); do
  value=$(call "$rate" IRemoteParam.GetValue | number_of)
  [ "$value" = 250 ] && break
  sleep 0.1
done
echo "$(call "$rate" IRemoteParam.GetName | sed -E "s/^\(<'(.*)'>,\)$/\1/") of the counter: $value"

# The greetings arrive as the system object's OnOutput signal while the output is watched.
events=$(mktemp)
gdbus monitor --session --dest "$name" --object-path $root >"$events" &
monitor=$!
sleep 0.3
call $root LocalServer.Advise >/dev/null
output=$(call "$greeting" IRemoteBlock.Output 0 | path_of)
call "$output" IRemoteOutput.SetWatch 1 >/dev/null
sleep 1.6
call "$output" IRemoteOutput.SetWatch 0 >/dev/null
call $root LocalServer.Unadvise 1 >/dev/null
kill "$monitor"
wait "$monitor" 2>/dev/null || true
grep -o "Hello from Zontara, tick [0-9]*" "$events" | sed 's/^/event: /'
rm -f "$events"

call "$patch_object" IRemotePatch.Stop >/dev/null
call "$patch_object" IRemotePatch.Unlock >/dev/null
echo "stopped and unlocked"
call $root IRemoteSystem.Quit >/dev/null
echo "quit"
