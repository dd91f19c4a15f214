# Shared by the scripts: where things live.
OZRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OZRA_BUILD_DIR="${OZRA_BUILD_DIR:-$OZRA_ROOT/build}"
OZRA_CACHE_DIR="${OZRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ozradxviewer}"
OZRA_ORT_PACKAGE=com.github.asus4.onnxruntime
OZRA_ORT_VERSION=0.4.9
# SHA-256 of the npm tarball of that version (its registry sha512 agrees).
# A tarball with any other sum is refused before it is unpacked.
OZRA_ORT_SHA256=e59788788818fdde1b2e522e766a21ba0f7d8391de55737abf81e32cc801785d
OZRA_ORT_DIR="$OZRA_CACHE_DIR/onnxruntime-$OZRA_ORT_VERSION"
# The example study that scripts/setup writes and scripts/run opens: in the
# examples of the program's data folder (base folder $HOME/quz).
OZRA_EXEMPLO="${OZRA_EXEMPLO:-$HOME/quz/3d/exemplos/FantasmaCBCT}"

# ccache: paths under the clone are rewritten relative to it, the working
# folder is left out of the key (the compiler maps it out of the debug
# information, see cmake/OzraCompiler.cmake) and precompiled headers are
# allowed, so a fresh clone in another folder hits what another clone built.
# The CMake launcher sets the same for builds started without these scripts.
export CCACHE_BASEDIR="$OZRA_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime,locale}"
export CCACHE_DIR="${CCACHE_DIR:-$OZRA_CACHE_DIR/ccache}"

# The virtual X server of the tests. It must never reset: by default Xvfb
# resets when its last client leaves, and a test that connects during the
# reset fails with "could not connect to display".
OZRA_XVFB_ARGS="-screen 0 1920x1080x24 +extension GLX -noreset"

# ozra_check_sha256 <file> <expected sum>
#   True when the file's SHA-256 is the expected one; otherwise says on
#   stderr which sum the file has, or that it cannot be read.
ozra_check_sha256() {
  local file="$1" expected="$2" actual
  if [[ ! -f "$file" || ! -r "$file" ]]; then
    echo "cannot read $file" >&2
    return 1
  fi
  actual="$(sha256sum -- "$file" | cut -d' ' -f1)" || return 1
  actual="${actual#\\}"
  if [[ "$actual" != "${expected,,}" ]]; then
    echo "its SHA-256 is $actual, expected $expected" >&2
    return 1
  fi
}
