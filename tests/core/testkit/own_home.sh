#!/usr/bin/env bash
# Runs a test command in a home of its own, as every test program runs (own_home.cpp):
# HOME, the XDG folders and TMPDIR point into a fresh folder under HOMES (in the build
# tree), so that nothing the command or Qt writes reaches the user's home or the shared
# temporary folder; the folder is removed when the command ends. The compiler cache stays
# the user's.
#   own_home.sh HOMES COMMAND [ARGUMENT]...
set -euo pipefail
homes="$1"; shift
if [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null 2>&1; then
  CCACHE_DIR="$(ccache -k cache_dir)" && export CCACHE_DIR
fi
mkdir -p "$homes"
home="$(mktemp -d "$homes/$(basename "$1").XXXXXX")"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
  TMPDIR="$home/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$@"
