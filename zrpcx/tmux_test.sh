#!/usr/bin/env bash
# zrpcx on a real terminal (tmux): the picture appears in colour, keys other
# than Enter and Esc leave it up, and afterwards the text screen is intact:
# the shell's lines after Esc, the message box after a mode switch.
set -u
bin=${1:?bin directory}
for tool in tmux ppmmake ppmtopcx; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
sock="zrpcx-test-$$"
T() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { T kill-server >/dev/null 2>&1; rm -rf "$dir"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- screen:"; T capture-pane -t t -p; exit 1; }

# Wait until the pane shows the pattern (grep -E), up to 30 s (slow sanitizer builds).
wait_for() {
  local flags=$1 pattern=$2
  for _ in $(seq 300); do
    T capture-pane -t t -p $flags | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}

# A session that outlives the test's own: killing one must not take the server down.
T new-session -d -s keep "sleep 600"

ppmmake red 64 48 | ppmtopcx -24bit > "$dir/red.pcx" 2>/dev/null
printf 'not a picture\n%.0s' $(seq 20) > "$dir/notes.txt"

# 1. The picture appears; a key that is not Enter or Esc leaves it; Esc ends.
T new-session -d -s t -x 90 -y 30 -e TERM=tmux-256color \
  "cd '$dir' && echo BEFORE-MARK; '$bin/zrpcx' red; echo EXIT=\$?; sleep 60"
# Red in any colour form the terminal was given: 256 colours, true colour, 16.
red='(5;196m|2;255;0;0m|4[1]m|10[1]m|3[1]m|9[1]m)'
wait_for -e "$red" || fail "no red picture on the screen"
T capture-pane -t t -p | grep -q BEFORE-MARK && fail "the picture is not full-window"
T send-keys -t t a
sleep 0.5
T capture-pane -t t -p | grep -q 'EXIT=' && fail "a key other than Enter or Esc ended the picture"
T send-keys -t t Escape
wait_for "" 'EXIT=1' || fail "Esc did not end the picture with status 1"
T capture-pane -t t -p | grep -q BEFORE-MARK || fail "the shell's screen did not come back"
T capture-pane -t t -p -e | grep -Eq "$red" && fail "picture left on the text screen"
T kill-session -t t

# 2. A file that is not a picture: graphics on and off, then the box in text mode.
T new-session -d -s t -x 90 -y 30 -e TERM=tmux-256color \
  "cd '$dir' && '$bin/zrpcx' notes.txt; echo EXIT=\$?; sleep 60"
wait_for "" 'File Is Not a PCX File' || fail "no message box"
screen=$(T capture-pane -t t -p)
expected_rows=(
  "                ┌─────────────────────────────────────────────┐"
  "                │                                             │"
  "                │           File Is Not a PCX File            │"
  "                │                                             │"
  "                │                                             │"
  "                │       [ Press Any Key To Continue ]         │"
  "                └─────────────────────────────────────────────┘"
)
for i in "${!expected_rows[@]}"; do
  row=$(sed -n "$((10 + i))p" <<<"$screen" | sed 's/ *$//')
  [ "$row" = "${expected_rows[$i]}" ] || fail "row $((10 + i)) is '$row'"
done
other=$(sed -e '10,16d' <<<"$screen" | tr -d ' \n')
[ -z "$other" ] || fail "text left outside the box: $other"
T send-keys -t t x
wait_for "" 'EXIT=0' || fail "the box did not end with status 0"
echo "PASS: zrpcx on tmux"
