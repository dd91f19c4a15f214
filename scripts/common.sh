# Shared by the scripts: where things live.
OZRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OZRA_BUILD_DIR="${OZRA_BUILD_DIR:-$OZRA_ROOT/build}"
OZRA_CACHE_DIR="${OZRA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ozradxviewer}"
OZRA_ORT_PACKAGE=com.github.asus4.onnxruntime
OZRA_ORT_VERSION=0.4.9
OZRA_ORT_DIR="$OZRA_CACHE_DIR/onnxruntime-$OZRA_ORT_VERSION"
export CCACHE_BASEDIR="$OZRA_ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$OZRA_CACHE_DIR/ccache}"
