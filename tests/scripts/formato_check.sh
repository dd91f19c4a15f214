#!/usr/bin/env bash
# scripts/formato in a repository of its own: a formatted tree passes, an
# unformatted tracked file fails the check and is named, --corrigir formats
# it, and an untracked file is not the check's business.
set -euo pipefail
scripts="$1"
raiz="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" "$tmp/source"
cp "$scripts/formato" "$tmp/scripts/"
cp "$raiz/.clang-format" "$tmp/"
cd "$tmp"
git init -q
git config user.email teste@example.invalid
git config user.name teste
printf 'int soma(int a, int b) {\n    return a + b;\n}\n' > source/bom.cpp
printf 'int  ruim( int a ){return a;}\n' > fora.cpp  # untracked
git add .clang-format scripts source
git commit -qm inicio

bash scripts/formato >/dev/null || { echo "a formatted tree failed the check"; exit 1; }

printf 'int  ruim( int a ){return a;}\n' > source/ruim.h
git add source/ruim.h
if saida=$(bash scripts/formato 2>&1); then
  echo "an unformatted file passed the check"; exit 1
fi
grep -q 'source/ruim.h' <<<"$saida" || { echo "the unformatted file is not named: $saida"; exit 1; }
grep -q 'source/bom.cpp' <<<"$saida" && { echo "a formatted file is named: $saida"; exit 1; }

bash scripts/formato --corrigir
bash scripts/formato >/dev/null || { echo "--corrigir left the file unformatted"; exit 1; }
[[ "$(cat source/ruim.h)" == $'int ruim(int a) {\n    return a;\n}' ]] || { echo "unexpected format: $(cat source/ruim.h)"; exit 1; }
echo "formato check: ok"
