#!/usr/bin/env bash
# Runs a test program inside a D-Bus session of its own with a real
# gnome-keyring daemon whose login collection is unlocked, in a fresh HOME,
# so the tests store and look up real secrets and leave nothing behind.
#   com_chaveiro.sh <program> [arguments...]
set -euo pipefail
home="$(mktemp -d /tmp/ozra-chaveiro-XXXXXX)"
# The daemon forks away from the session and outlives its bus: it is found
# by the HOME it was started with, and stopped with the HOME's removal.
limpar() {
  local p
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/exe" 2>/dev/null)" == */gnome-keyring-daemon ]] || continue
    if tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "HOME=$home"; then
      kill "${p#/proc/}" 2>/dev/null || true
    fi
  done
  rm -rf -- "$home"
}
trap limpar EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export OZRA_TESTE_CHAVEIRO=1
# No display: a locked collection then fails at once instead of raising an
# unlock prompt that would wait on a person. The cases draw offscreen.
unset DISPLAY WAYLAND_DISPLAY
# Not exec'd: the clean-up above runs when the program ends.
dbus-run-session -- bash -c '
  printf "ozra-teste" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' chaveiro "$@"
