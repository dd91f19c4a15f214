#!/usr/bin/env bash
# onnxruntime_tarball_check.sh <scripts folder>
# The SHA-256 check of scripts/common.sh, and scripts/onnxruntime refusing
# tarballs that do not carry the pinned sum while leaving the install alone.
set -uo pipefail
scripts="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck source=scripts/common.sh
source "$scripts/common.sh"

# --- the check itself, on files whose sums are known ---------------------
printf 'abc' >"$tmp/abc"
abc=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad
ozra_check_sha256 "$tmp/abc" "$abc" 2>/dev/null || fail "a file with the expected sum is refused"
ozra_check_sha256 "$tmp/abc" "${abc^^}" 2>/dev/null || fail "an upper-case expected sum is refused"
printf 'abd' >"$tmp/abd"
ozra_check_sha256 "$tmp/abd" "$abc" 2>"$tmp/err" && fail "a one-byte change is accepted"
grep -q "its SHA-256 is $(sha256sum "$tmp/abd" | cut -d' ' -f1), expected $abc" "$tmp/err" ||
  fail "the refusal does not name both sums: $(cat "$tmp/err")"
ozra_check_sha256 "$tmp/abc" "" 2>/dev/null && fail "an empty expected sum is accepted"
ozra_check_sha256 "$tmp/missing" "$abc" 2>/dev/null && fail "a missing file is accepted"
ozra_check_sha256 "$tmp" "$abc" 2>/dev/null && fail "a folder is accepted"

# --- the installer, on tarballs laid out like the real package -----------
# A package that would install if it were not checked.
pkg="$tmp/pkg/package"
mkdir -p "$pkg/Plugins/Linux/x64" \
  "$pkg/Plugins/iOS~/onnxruntime.xcframework/ios-arm64_x86_64-simulator/onnxruntime.framework/Headers"
echo substituted >"$pkg/Plugins/Linux/x64/libonnxruntime.so"
echo substituted >"$pkg/Plugins/iOS~/onnxruntime.xcframework/ios-arm64_x86_64-simulator/onnxruntime.framework/Headers/onnxruntime_c_api.h"
tar -czf "$tmp/tampered.tgz" -C "$tmp/pkg" package
head -c 4096 /dev/urandom >"$tmp/garbage.tgz"
: >"$tmp/empty.tgz"

for tarball in tampered garbage empty; do
  cache="$tmp/cache-$tarball"
  ort="$cache/onnxruntime-$OZRA_ORT_VERSION"
  # An earlier install missing its headers, so the installer goes to work.
  mkdir -p "$ort/lib"
  echo earlier >"$ort/lib/libonnxruntime.so.1"
  before="$(cd "$cache" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N | md5sum)"

  OZRA_CACHE_DIR="$cache" OZRA_ORT_TARBALL="$tmp/$tarball.tgz" \
    bash "$scripts/onnxruntime" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  echo "== $tarball.tgz: exit $rc"
  cat "$tmp/err"
  ((rc != 0)) || fail "$tarball.tgz: the installer exits 0"
  grep -q "setup: refusing the ONNX Runtime tarball $tmp/$tarball.tgz: its SHA-256 is [0-9a-f]\{64\}, expected $OZRA_ORT_SHA256; nothing was installed" "$tmp/err" ||
    fail "$tarball.tgz: no clear refusal on stderr"
  grep -q "installed in" "$tmp/out" && fail "$tarball.tgz: the installer says it installed"
  after="$(cd "$cache" && find . -print0 | sort -z | xargs -0 ls -ld --time-style=+%s.%N | md5sum)"
  [[ "$before" == "$after" ]] || fail "$tarball.tgz: the cache folder changed"
  [[ "$(cat "$ort/lib/libonnxruntime.so.1")" == earlier ]] || fail "$tarball.tgz: the earlier library was replaced"
done

# A tarball that is not there at all.
OZRA_CACHE_DIR="$tmp/cache-none" OZRA_ORT_TARBALL="$tmp/none.tgz" bash "$scripts/onnxruntime" >/dev/null 2>"$tmp/err" &&
  fail "a missing tarball is accepted"
grep -q "cannot read the ONNX Runtime tarball" "$tmp/err" || fail "a missing tarball gets no clear message"
[[ ! -e "$tmp/cache-none/onnxruntime-$OZRA_ORT_VERSION" ]] || fail "a missing tarball leaves an install behind"

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
echo "all checks passed"
