#!/usr/bin/env bash
# Real X input into a drawn window (run under xvfb-run -a): xdotool clicks the demo's button,
# clicks its edit, types 42 and presses Return; the demo reports what its controls notified.
# Without a display the demo must say so and exit 1.
set -u
demo=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$(env -u DISPLAY "$demo" 2>&1); status=$?
[ $status -eq 1 ] || fail "without a display the demo exited $status"
[[ $out == "drawn-demo: no display ("* ]] || fail "without a display it said: $out"

log=$(mktemp)
trap 'rm -f "$log" "$log.err"' EXIT
"$demo" >"$log" 2>"$log.err" &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^drawn-demo$' | head -n 1)
[ -n "$window" ] || { kill $pid; fail "the demo window did not appear"; }
# Each step waits until the demo has reported the one before it, so a loaded machine only slows the
# test down.
await() {
  for _ in $(seq 200); do grep -qx "$1" "$log" && return 0; sleep 0.05; done
  kill $pid; cat "$log" "$log.err"; fail "the demo never reported $1"
}
sleep 1
xdotool mousemove --window "$window" 100 20 click 1
await click
xdotool mousemove --window "$window" 100 60 click 1
await setfocus
xdotool type --delay 50 42
xdotool key Return
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then kill $pid; cat "$log" "$log.err"; fail "the demo did not end after Return"; fi
wait $pid; status=$?
expected=$'click\nsetfocus\ntextchanged\ntextchanged\nreturn\n42'
actual=$(cat "$log")
[ "$actual" == "$expected" ] || fail "the demo printed:"$'\n'"$actual"
[ $status -eq 0 ] || fail "the demo exited $status"
echo "end to end: the demo saw every input"
