#!/usr/bin/env bash
# Runs a test program on an X server of its own whose screen has the size
# named in the arguments (a "<width>x<height>" such as the 1366x768 of a test
# name in --gtest_filter), 1920x1080 when none is named: the screen-fit
# tests check the window against a screen of that size. The server picks a
# free display itself (-displayfd), so parallel runs never race for one.
# The program run whole (no filter) runs once per screen size its cases
# name, each time with those cases only, on a server of that size.
#   com_tela.sh <program> [arguments...]
set -euo pipefail

xvfb=""
dir=""
parar() {
  if [[ -n "$xvfb" ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  [[ -z "$dir" ]] || rm -rf -- "$dir"
  xvfb="" dir=""
}
trap parar EXIT

# na_tela <width>x<height> <program> [arguments...]
na_tela() {
  local tela="$1" fifo numero status=0
  shift
  dir="$(mktemp -d /tmp/ozra-tela-XXXXXX)"
  fifo="$dir/display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${tela}x24" +extension GLX -noreset -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb=$!
  read -r numero <"$fifo"
  env -u XAUTHORITY DISPLAY=":$numero" "$@" || status=$?
  parar
  return "$status"
}

tela=""
filtro=0
for a in "$@"; do
  [[ "$a" == --gtest_filter=* || "$a" == --gtest_list_tests ]] && filtro=1
  if [[ -z "$tela" && "$a" =~ ([0-9]{3,4})x([0-9]{3,4}) ]]; then
    tela="${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"
  fi
done
if [[ -n "$tela" || "$filtro" == 1 ]]; then
  na_tela "${tela:-1920x1080}" "$@"
  exit
fi
mapfile -t telas < <("$@" --gtest_list_tests | grep -oE '[0-9]{3,4}x[0-9]{3,4}' | sort -u)
((${#telas[@]})) || telas=(1920x1080)
status=0
for t in "${telas[@]}"; do
  na_tela "$t" "$@" "--gtest_filter=*$t*" || status=$?
done
exit "$status"
