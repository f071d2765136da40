#!/usr/bin/env bash
# scripts/include-order over a copy of src/ with includes planted in it: every spelling of an
# include that compiles is read, folders of one rank may not include each other, a downward
# include passes however it is spelled, and a folder without a rank is refused.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/src" "$work/src"

# Each planted include in a file of its own, "file|line"; the check runs once over all of a list.
refused=(
  'planning/Cudzyslow.cpp|#include "routes/Przystanki.h"'
  'planning/Nawiasy.cpp|#include <routes/Przystanki.h>'
  'planning/Wzgledna.cpp|#include "../routes/Przystanki.h"'
  'planning/OdstepPoKrzyzyku.cpp|#  include "routes/Przystanki.h"'
  'planning/DwaOdstepy.cpp|#include  "routes/Przystanki.h"'
  'planning/Wciecie.cpp|  #include "routes/Przystanki.h"'
  'planning/czesc/Podfolder.cpp|#include "../../routes/Przystanki.h"'
  'labels/TenSamPoziom.cpp|#include "publishing/ObrazTrasy.h"'
  'nowy/BezPoziomu.cpp|#include "core/Utils.h"'
)
allowed=(
  'routes/WzglednaNizej.cpp|#include "../planning/BazaDnia.h"'
  'routes/NawiasyNizej.cpp|#include <planning/BazaDnia.h>'
  'routes/Obok.cpp|#include "Przystanki.h"'
  'planning/Komentarz.cpp|// #include "routes/Przystanki.h"'
  'planning/Biblioteka.cpp|#include <sqlcipher/sqlite3.h>'
)

plant() {
  local c
  for c in "$@"; do
    mkdir -p "$work/src/$(dirname "${c%%|*}")"
    printf '%s\n' "${c#*|}" > "$work/src/${c%%|*}"
  done
}
unplant() {
  local c
  for c in "$@"; do
    rm -f "$work/src/${c%%|*}"
  done
  rm -rf "$work/src/nowy" "$work/src/planning/czesc"
}

failures=0
fail() {
  echo "FAIL: $1"
  sed 's/^/    /' <<< "$2"
  failures=$((failures + 1))
}

out="$("$root/scripts/include-order" "$work/src" 2>&1)" || fail "src/ as it is refused" "$out"

plant "${allowed[@]}"
out="$("$root/scripts/include-order" "$work/src" 2>&1)" || fail "allowed includes refused" "$out"
unplant "${allowed[@]}"

plant "${refused[@]}"
out="$("$root/scripts/include-order" "$work/src" 2>&1)" && fail "planted includes passed" "$out"
for c in "${refused[@]}"; do
  f="${c%%|*}"
  # A folder without a rank is named as a folder; the others by their file.
  [ "${f%%/*}" = nowy ] && f="folder nowy"
  grep -qF "$f" <<< "$out" || fail "not refused: ${c#*|}  (in ${c%%|*})" "$out"
done
unplant "${refused[@]}"

[ "$failures" = 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "every planted include judged right"
