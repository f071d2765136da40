#!/usr/bin/env bash
# The Debian package of a build, installed by apt into a scratch root as a desk gets it: what it
# holds and declares, and the installed program started (on an X server of its own, whose windows
# can be listed): it finds its shipped data beside its installation and keeps its files in the
# user's data folder, never in the installed folders. The package is numbered by the release and
# the commits of the sources, and installs over an earlier one, keeping the user's files.
# Usage: tst_pakiet_deb.sh <build folder> (the program built there).
set -euo pipefail
build="$(cd "$1" && pwd)"
zrodla="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
# shellcheck source=tests/scripts/ekran_programu.sh
source "$zrodla/tests/scripts/ekran_programu.sh"
cleanup() {
  ekran_sprzatnij
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, from what the build made.
(cd "$build" && cpack -G DEB -B "$tmp/pakiet" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; fail "cpack did not make the package"; }
deb="$(ls "$tmp"/pakiet/kolvera_*.deb)"
wersja="$(dpkg-deb -f "$deb" Version)"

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

# A desk's root, where apt installs and dpkg keeps its records: the packages of this machine
# count as installed in it (the libraries the program needs are here), and no file of the
# machine's own apt or dpkg is written.
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" \
         "$root/var/log" "$tmp/apt/lists/partial" "$tmp/apt/cache/archives/partial" \
         "$tmp/apt/state" "$tmp/apt/log" "$tmp/apt/zrodla"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
apt_opcje=(-o "Dir::State=$tmp/apt/state" -o "Dir::State::status=$root/var/lib/dpkg/status"
           -o "Dir::State::Lists=$tmp/apt/lists" -o "Dir::Cache=$tmp/apt/cache"
           -o "Dir::Log=$tmp/apt/log" -o "Dir::Etc::SourceList=/dev/null"
           -o "Dir::Etc::SourceParts=$tmp/apt/zrodla" -o "APT::Sandbox::User=$(id -un)"
           -o "DPkg::Options::=--root=$root" -o "DPkg::Options::=--admindir=$root/var/lib/dpkg"
           -o "DPkg::Options::=--log=$root/var/log/dpkg.log")
[ "$(id -u)" -eq 0 ] || apt_opcje+=(-o "DPkg::Options::=--force-not-root")
# apt install ./<package> in the desk's root; its output in $tmp/apt.log.
zainstaluj() {
  (cd "$(dirname "$1")" && DEBIAN_FRONTEND=noninteractive \
     apt-get "${apt_opcje[@]}" install -y "./$(basename "$1")") >"$tmp/apt.log" 2>&1 ||
    { grep -v 'files list file for package' "$tmp/apt.log" >&2; fail "apt did not install $1"; }
}
zainstalowana() { dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' kolvera; }

# The desk has the program of an earlier build: this package's files under the number every
# build carried before builds were numbered by their commits.
stara="1.0.4"
dpkg-deb -R "$deb" "$tmp/stary"
sed -i "s/^Version: .*/Version: $stara/" "$tmp/stary/DEBIAN/control"
dpkg-deb -b "$tmp/stary" "$tmp/kolvera_${stara}_amd64.deb" >/dev/null
zainstaluj "$tmp/kolvera_${stara}_amd64.deb"
[ "$(zainstalowana)" = "$stara" ] || fail "the earlier package is not installed: $(zainstalowana)"
for f in usr/bin/kolvera usr/share/kolvera/Mapa/europe.basemap usr/share/kolvera/Mapa/places.gazetteer \
         usr/share/kolvera/Mapa/ATTRIBUTION.md usr/share/kolvera/P3.bmp \
         usr/share/applications/kolvera.desktop; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
grep -qx 'Exec=kolvera' "$root/usr/share/applications/kolvera.desktop" ||
  fail "the desktop entry does not start kolvera"
# What the installation holds, apart from dpkg's records and log.
instalacja() { find "$root" -path "$root/var" -prune -o -print | sort; }
instalacja >"$tmp/przed"

# A user of the desk: a home of its own, the file database chosen.
home="$tmp/dom"
mkdir -p "$home/.config/Kolvera"
printf '[Baza]\nTypBazy=1\n' >"$home/.config/Kolvera/Kolvera.conf"
dane="$home/.local/share/Kolvera/Kolvera"

ekran_start
kolvera="$root/usr/bin/kolvera"

# The first start makes the database in the user's data folder and greets with the notice of
# the first start's default values.
uruchom "UWAGA !!!" "$kolvera"
[ -f "$dane/Kolvera.db" ] || fail "no database in $dane"
zakoncz

# The next start, the single-monitor notice silenced: the main window and the map window, whose
# data (the base map, the gazetteer, the pushpin symbol) come from the installed share folder;
# no message of missing data.
printf 'Kom1=1\n' >>"$home/.config/Kolvera/Kolvera.conf"
uruchom "Mapa Europy" "$kolvera"
for _ in $(seq 120); do [ -d "$dane/Paczka" ] && break; sleep 0.5; done
okno_glowne "at the second start"
for d in GIF PTM Paczka; do [ -d "$dane/$d" ] || fail "no folder $d in $dane"; done
zakoncz

# Nothing written into the installation.
instalacja >"$tmp/po"
diff "$tmp/przed" "$tmp/po" >&2 || fail "the program wrote into its installed folders"

# This build's package over the earlier one, as an administrator brings a desk up to date: apt
# upgrades it and leaves the user's files as they were; the program then starts on the user's
# database (no notice of a first start's default values).
find "$home" -type f -exec md5sum {} + | sort -k2 >"$tmp/pliki_przed"
dpkg --compare-versions "$wersja" gt "$stara" ||
  fail "the package's version $wersja is not above the earlier builds' $stara"
zainstaluj "$deb"
grep -q "Unpacking kolvera ($wersja) over ($stara)" "$tmp/apt.log" ||
  { grep -v 'files list file for package' "$tmp/apt.log" >&2;
    fail "apt did not upgrade kolvera $stara to $wersja"; }
[ "$(zainstalowana)" = "$wersja" ] || fail "after the upgrade kolvera is $(zainstalowana), not $wersja"
find "$home" -type f -exec md5sum {} + | sort -k2 >"$tmp/pliki_po"
diff "$tmp/pliki_przed" "$tmp/pliki_po" >&2 || fail "the upgrade changed the user's files"
uruchom "Mapa Europy" "$kolvera"
okno_glowne "after the upgrade"
zakoncz

# Its version: the release's number and the count of the commits of the sources it was built
# from, so that every later commit makes a higher one. Sources without their history (a tarball,
# a shallow clone) are numbered by hand, and not checked here.
wydanie="$(sed -n 's/^project(Kolvera VERSION \([0-9.]*\) .*/\1/p' "$zrodla/CMakeLists.txt")"
[ -n "$wydanie" ] || fail "no release number in CMakeLists.txt"
if [ "$(git -C "$zrodla" rev-parse --is-shallow-repository 2>/dev/null)" = false ] &&
   [ "$(cd "$(git -C "$zrodla" rev-parse --show-toplevel)" && pwd -P)" = "$(cd "$zrodla" && pwd -P)" ]; then
  oczekiwana="$wydanie.$(git -C "$zrodla" rev-list --count HEAD)"
  [ "$wersja" = "$oczekiwana" ] ||
    fail "the package is version $wersja, the sources' release and commits make $oczekiwana"
fi
echo "PASS: the package $wersja installs over $stara a program that finds its data and keeps its files in $dane"
