#!/usr/bin/env bash
# Runs a test program on an X server of its own whose screen has the size
# named in the arguments (a "<width>x<height>" such as the 1366x768 of a test
# name in --gtest_filter), 1920x1080 when none is named: the screen-fit
# tests check the window against a screen of that size. The server picks a
# free display itself (-displayfd), so parallel runs never race for one.
#   com_tela.sh <program> [arguments...]
set -euo pipefail
tela=1920x1080
for a in "$@"; do
  if [[ "$a" =~ ([0-9]{3,4})x([0-9]{3,4}) ]]; then
    tela="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
    break
  fi
done
dir="$(mktemp -d /tmp/ozra-tela-XXXXXX)"
fifo="$dir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${tela}x24" +extension GLX -noreset -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf -- "$dir"' EXIT
read -r numero <"$fifo"
export DISPLAY=":$numero"
unset XAUTHORITY
"$@"
