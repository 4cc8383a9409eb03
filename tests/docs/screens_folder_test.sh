#!/usr/bin/env bash
# docs/screens holds the pictures tools/make-screens makes and no others: a picture no script
# remakes would go stale unseen. Usage: screens_folder_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
expected=$(bash tools/make-screens --list | sort)
actual=$(find docs/screens -maxdepth 1 -name '*.png' -printf '%f\n' | sort)
if [ "$expected" != "$actual" ]; then
  echo "docs/screens differs from what tools/make-screens makes (< made, > in the folder):"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
