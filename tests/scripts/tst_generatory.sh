#!/usr/bin/env bash
# Benchmarks that generate the database of one size at once, into one cache folder, each end with
# the whole database, and the cache holds that one file and nothing half-made beside it.
# Usage: tst_generatory.sh <build folder> [runs at once]
set -euo pipefail
build="$(cd "$1" && pwd)"
ile="${2:-4}"
program="$build/bench_bench_data"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$program" ] || fail "bench_bench_data is not built in $build"

export KOLVERA_BENCH_CACHE="$tmp/cache"
export QT_QPA_PLATFORM=offscreen
klienci=300
zgloszenia=3000
pids=()
for i in $(seq 1 "$ile"); do
  mkdir -p "$tmp/run$i"
  # A plain file (no key), so that the engine's own shell can count its rows.
  "$program" "$tmp/run$i/Kolvera.db" "" "$klienci" "$zgloszenia" \
      >"$tmp/run$i/wyjscie" 2>"$tmp/run$i/bledy" &
  pids+=("$!")
done
zle=0
for i in $(seq 1 "$ile"); do
  rc=0
  wait "${pids[$((i - 1))]}" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "run $i ended with $rc:" >&2
    cat "$tmp/run$i/wyjscie" "$tmp/run$i/bledy" >&2
    zle=1
    continue
  fi
  wiersze="$(sqlite3 "$tmp/run$i/Kolvera.db" \
      'SELECT (SELECT COUNT(*) FROM TS_Klienci) || " " || (SELECT COUNT(*) FROM TS_Zgloszenia)' 2>&1)" || true
  if [ "$wiersze" != "$klienci $zgloszenia" ]; then
    echo "run $i: its database holds \"$wiersze\" clients and bookings, not $klienci $zgloszenia" >&2
    zle=1
  fi
done
[ "$zle" -eq 0 ] || fail "$ile runs generating one size at once did not each end with the whole database"

w_cache="$(cd "$KOLVERA_BENCH_CACHE" && ls -A)"
[ "$(echo "$w_cache" | wc -l)" -eq 1 ] && [[ "$w_cache" == bench-*.db ]] ||
  fail "the cache holds other than the one generated file: $(echo "$w_cache" | tr '\n' ' ')"
wiersze="$(sqlite3 "$KOLVERA_BENCH_CACHE/$w_cache" \
    'SELECT (SELECT COUNT(*) FROM TS_Klienci) || " " || (SELECT COUNT(*) FROM TS_Zgloszenia)')"
[ "$wiersze" = "$klienci $zgloszenia" ] || fail "the cached file holds \"$wiersze\" clients and bookings"
echo "$ile runs generating one size at once: each ended with the whole database, the cache holds it alone"
