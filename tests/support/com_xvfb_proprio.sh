#!/usr/bin/env bash
# Runs a test program on an X server of its own: the hover tests move the
# pointer (QCursor::setPos), which on a server shared with tests running in
# parallel would move theirs too, and theirs this one's. The server picks a
# free display itself (-displayfd), so parallel runs never race for one.
#   com_xvfb_proprio.sh <program> [arguments...]
set -euo pipefail
dir="$(mktemp -d /tmp/ozra-xvfb-XXXXXX)"
fifo="$dir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension GLX -noreset -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf -- "$dir"' EXIT
read -r numero <"$fifo"
export DISPLAY=":$numero"
unset XAUTHORITY
"$@"
