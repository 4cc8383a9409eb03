#!/usr/bin/env bash
# The floor check passes on the tree and fails, naming the line, on a copy with one include that
# points up.
set -euo pipefail
check=$1
tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$tree" >/dev/null || { echo "check-layers fails on the tree itself"; exit 1; }

cp -r "$tree/src" "$tree/sim" "$work/"
planted=src/config/record/device_folder.h
echo '#include "device/transport/device_link.h"' >>"$work/$planted"
line=$(wc -l <"$work/$planted")
if out=$("$check" "$work"); then
  echo "check-layers passed a config header that includes the device floor"
  exit 1
fi
expected="$planted:$line: includes \"device/transport/device_link.h\": floor config may not include floor device"
[ "$out" = "$expected" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$out"; exit 1; }
echo "check-layers: the planted include is named"
