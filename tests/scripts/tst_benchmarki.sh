#!/usr/bin/env bash
# One benchmark of this build run once to its end at a small size, in one of its modes: a
# benchmark that a new rule of the program stops (a save refused, a restore or an import
# refused, a question at a start) fails here, where CI sees it, not first in a long run.
# The benchmark's generated database goes to a cache folder of the test's own, removed after.
# The test fails when the benchmark ends other than with 0, prints no figure, or tells on its
# error output of a step that failed (a line with "fail" in it).
# Usage: tst_benchmarki.sh <build folder> <benchmark name> [arguments...]
set -euo pipefail
build="$(cd "$1" && pwd)"
nazwa="$2"
shift 2
program="$build/bench_$nazwa"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: bench_$nazwa $*" >&2; exit 1; }
[ -x "$program" ] || fail "is not built in $build"

cd "$tmp"
# The road route needs an extract: without one of the caller's, a small road network near
# Kraków and Tarnów, as an OpenStreetMap file.
if [ "$nazwa" = route_bench ] && [ -z "${KOLVERA_OSM_EXTRACT:-}" ]; then
  cat >"$tmp/siec.osm" <<'OSM'
<?xml version="1.0" encoding="UTF-8"?>
<osm version="0.6" generator="kolvera-test">
 <node id="1" lat="50.0614" lon="19.9366" version="1"/>
 <node id="2" lat="50.0300" lon="20.4000" version="1"/>
 <node id="3" lat="50.0121" lon="20.9858" version="1"/>
 <node id="4" lat="50.0412" lon="21.9991" version="1"/>
 <way id="10" version="1"><nd ref="1"/><nd ref="2"/><nd ref="3"/><tag k="highway" v="primary"/></way>
 <way id="11" version="1"><nd ref="3"/><nd ref="4"/><tag k="highway" v="primary"/></way>
</osm>
OSM
  export KOLVERA_OSM_EXTRACT="$tmp/siec.osm"
fi
export KOLVERA_BENCH_CACHE="$tmp/cache"
export QT_QPA_PLATFORM=offscreen
rc=0
"$program" "$@" >"$tmp/wyjscie" 2>"$tmp/bledy" || rc=$?
cat "$tmp/wyjscie"
cat "$tmp/bledy" >&2
[ "$rc" -eq 0 ] || fail "$*: ended with $rc"
# Every benchmark prints its figures in milliseconds, or the route planner's quality table;
# bench_data the file it wrote.
grep -Eq '[0-9] ms|ratio|[0-9]%|^written: ' "$tmp/wyjscie" || fail "$*: printed no figure"
if grep -Eiq 'fail' "$tmp/bledy"; then
  fail "$*: a step failed: $(grep -Ei 'fail' "$tmp/bledy" | head -3 | tr '\n' ' ')"
fi
echo "bench_$nazwa $*: ran to its end"
