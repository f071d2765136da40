#!/usr/bin/env bash
# The Debian package of a build, installed into a scratch folder as a desk gets it: what it holds
# and declares, and the installed program started (on an X server of its own, whose windows can
# be listed): it finds its shipped data beside its installation and keeps its files in the
# user's data folder, never in the installed folders.
# Usage: tst_pakiet_deb.sh <build folder> (the program built there).
set -euo pipefail
build="$(cd "$1" && pwd)"
tmp="$(mktemp -d)"
program=""
xvfb=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, from what the build made.
(cd "$build" && cpack -G DEB -B "$tmp/pakiet" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack did not make the package"; }
deb="$(ls "$tmp"/pakiet/kolvera_*.deb)"

# What a desk's apt reads: the libraries the program links and what it loads by name.
depends="$(dpkg-deb -f "$deb" Depends)"
for p in libqt6widgets6 libqt6webenginewidgets6 libsqlcipher0 libodbc2 libgif7 libcurl4 \
         libsodium23 libroutino0 libqt6sql6-odbc qt6-qpa-plugins libqt6webenginecore6-bin \
         qt6-translations-l10n fonts-liberation2; do
  grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done
recommends="$(dpkg-deb -f "$deb" Recommends)"
for p in odbc-postgresql tdsodbc routino; do
  grep -qE "(^|, )$p( |,|$)" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/kolvera usr/share/kolvera/Mapa/europe.basemap usr/share/kolvera/Mapa/places.gazetteer \
         usr/share/kolvera/Mapa/ATTRIBUTION.md usr/share/kolvera/P3.bmp \
         usr/share/applications/kolvera.desktop; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
grep -qx 'Exec=kolvera' "$root/usr/share/applications/kolvera.desktop" ||
  fail "the desktop entry does not start kolvera"
find "$root" | sort >"$tmp/przed"

# A user of the desk: a home of its own, the file database chosen.
home="$tmp/dom"
mkdir -p "$home/.config/Kolvera"
printf '[Baza]\nTypBazy=1\n' >"$home/.config/Kolvera/Kolvera.conf"
dane="$home/.local/share/Kolvera/Kolvera"

exec 4>"$tmp/ekran"
Xvfb -displayfd 4 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 4>&-
for _ in $(seq 100); do [ -s "$tmp/ekran" ] && break; sleep 0.1; done
[ -s "$tmp/ekran" ] || fail "Xvfb did not start"
display=":$(head -n1 "$tmp/ekran")"

okna() { DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -o '^ *0x[0-9a-f]* "[^"]*"' | sed 's/^ *0x[0-9a-f]* //' || true; }
# Starts the installed program and waits until the window named is up (at most 3 minutes).
uruchom() {
  # The browser's flags of the test run (no sandbox where the machine gives none) go through.
  env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$display" LANG=C.UTF-8 \
    QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-}" \
    "$root/usr/bin/kolvera" >>"$tmp/program.log" 2>&1 &
  program=$!
  for _ in $(seq 360); do
    okna | grep -qx "\"$1\"" && return 0
    kill -0 "$program" 2>/dev/null || { cat "$tmp/program.log" >&2; fail "the program ended"; }
    sleep 0.5
  done
  echo "windows:" >&2; okna >&2
  fail "no window \"$1\""
}
zakoncz() { kill "$program"; wait "$program" 2>/dev/null || true; program=""; }

# The first start makes the database in the user's data folder and greets with the notice of
# the first start's default values.
uruchom "UWAGA !!!"
[ -f "$dane/Kolvera.db" ] || fail "no database in $dane"
zakoncz

# The next start, the single-monitor notice silenced: the main window and the map window, whose
# data (the base map, the gazetteer, the pushpin symbol) come from the installed share folder;
# no message of missing data.
printf 'Kom1=1\n' >>"$home/.config/Kolvera/Kolvera.conf"
uruchom "Mapa Europy"
for _ in $(seq 120); do okna | grep -qx '"Kolvera"' && [ -d "$dane/Paczka" ] && break; sleep 0.5; done
sleep 2
lista="$(okna)"
grep -qx '"Kolvera"' <<<"$lista" || fail "no main window: $lista"
grep -qx '"UWAGA !!!"' <<<"$lista" && fail "a message is up: $lista"
for d in GIF PTM Paczka; do [ -d "$dane/$d" ] || fail "no folder $d in $dane"; done
zakoncz

# Nothing written into the installation.
find "$root" | sort >"$tmp/po"
diff "$tmp/przed" "$tmp/po" >&2 || fail "the program wrote into its installed folders"
echo "PASS: the package installs a program that finds its data and keeps its files in $dane"
