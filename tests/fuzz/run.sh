#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build: make fuzz calls it as
#   tests/fuzz/run.sh <build folder> <seconds per target> <targets at a time>
# Each target works on a fresh copy of tests/fuzz/seeds/<name>/ with tests/fuzz/dict/<name>.dict
# when there is one. A crash, leak, sanitizer report, timeout or memory overrun fails the run; the
# input that caused it stays in <build folder>/artifacts/<name>/ and the command replaying it is
# printed. Debug output of the targets is discarded (libFuzzer's own output and the sanitizer
# reports are kept).
set -uo pipefail
build=$1
seconds=$2
jobs=$3
source_dir=$(cd "$(dirname "$0")" && pwd)
logs="$build/fuzz-logs"
rm -rf "$logs" "$build/corpus" "$build/artifacts"
mkdir -p "$logs"
# The targets' scratch files live in memory where there is room: saves sync every file.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$shm/mousecfg-fuzz-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

run_target() {
  local binary=$1
  local name
  name=$(basename "$binary")
  name=${name#fuzz_}
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  [ -d "$source_dir/seeds/$name" ] && cp -R "$source_dir/seeds/$name/." "$corpus/"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2
                 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "$source_dir/dict/$name.dict" ] && options+=(-dict="$source_dir/dict/$name.dict")
  if "$binary" "${options[@]}" "$corpus" >"$logs/$name.log" 2>&1; then
    echo "ok" >"$logs/$name.result"
  else
    echo "failed" >"$logs/$name.result"
  fi
}

# The targets are the sources here (a binary left over from a removed source does not run).
binaries=()
for source in "$source_dir"/fuzz_*.cpp; do
  binary="$build/fuzz/$(basename "$source" .cpp)"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is not built" >&2
    exit 1
  fi
  binaries+=("$binary")
done
for binary in "${binaries[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_target "$binary" &
done
wait

failed=0
for binary in "${binaries[@]}"; do
  name=$(basename "$binary")
  name=${name#fuzz_}
  log="$logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ "$(cat "$logs/$name.result")" = ok ]; then
    printf 'fuzz %-16s ok      %10s runs %8s exec/s\n' "$name" "${runs:-?}" "${speed:-?}"
    continue
  fi
  failed=1
  printf 'fuzz %-16s FAILED  %10s runs %8s exec/s\n' "$name" "${runs:-?}" "${speed:-?}"
  grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 | sed 's/^/    /'
  for artifact in "$build/artifacts/$name"/*; do
    [ -f "$artifact" ] && echo "    replay: $binary $artifact"
  done
  echo "    log: $log"
done
exit $failed
