#!/usr/bin/env bash
# The README's backups of a server database ("Backups on a server"), its commands taken from the
# README as it prints them and run by root, as an administrator and cron run them, against a
# throwaway PostgreSQL server on another port than 5432, where a desk of this build works: the
# folder of the dumps made with its owner; a dump; dumps that fail (the wrong port, no port)
# leaving no file that looks like a backup; a restore stopped at dropdb while a desk is
# connected, and one of a file that is no dump stopped before dropdb, the database untouched; a
# restore with every desk closed, which brings the dump's data back; and, as the recipe ends,
# the desk started once on the restored database.
# Usage: tst_kopia_serwera.sh <build folder> (the program built there).
set -euo pipefail
build="$(cd "$1" && pwd)"
zrodla="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
# The server's system user reaches the folder of the dumps inside it.
chmod 711 "$tmp"
# shellcheck source=tests/scripts/ekran_programu.sh
source "$zrodla/tests/scripts/ekran_programu.sh"
# shellcheck source=scripts/pg-test-server
source "$zrodla/scripts/pg-test-server"
cleanup() {
  ekran_sprzatnij
  pg_test_stop
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "the recipe is root's (a folder owned by postgres, runuser): run as root"

# The section's fenced blocks, in order, each into $tmp/blok.<n>, its language in
# $tmp/blok.<n>.jezyk.
awk -v wyjscie="$tmp/blok" '
  /^### Backups on a server$/ { w = 1; next }
  w && /^#/ && !kod { exit }
  w && /^```/ {
    if (!kod) { kod = 1; n++; print substr($0, 4) > (wyjscie "." n ".jezyk"); printf "" > (wyjscie "." n) }
    else kod = 0
    next
  }
  w && kod { print > (wyjscie "." n) }
' "$zrodla/README.md"
bloki=()
for j in "$tmp"/blok.*.jezyk; do
  [ "$(cat "$j")" = sh ] && bloki+=("${j%.jezyk}")
done
[ "${#bloki[@]}" -eq 3 ] ||
  fail "the section has ${#bloki[@]} sh blocks, not 3 (the folder, the dump, the restore)"
folder="${bloki[0]}"
skrypt="${bloki[1]}"
odtworzenie="${bloki[2]}"
grep -q 'install -d' "$folder" || fail "the first block makes no folder: $(cat "$folder")"
head -n1 "$skrypt" | grep -q '^#!' || fail "the second block is no script: $(cat "$skrypt")"
grep -q 'dropdb' "$odtworzenie" || fail "the third block is no restore: $(cat "$odtworzenie")"
sed -n '/^### Backups on a server$/,/^## /p' "$zrodla/README.md" | tr '\n' ' ' |
  grep -q 'start the program once on every desk before the first new booking' ||
  fail "the recipe does not end with starting every desk once before the first new booking"

# The server, on its own port; the README's three variables with its values, and its login.
pg_test_start >"$tmp/pg.log"
[ -n "${PG_TEST_BIN:-}" ] || { cat "$tmp/pg.log" >&2; fail "no PostgreSQL test server"; }
export PGHOST="$PG_TEST_DIR" PGPORT="${KOLVERA_TEST_PG_SERVER##*:}" KOPIE="$tmp/kopie"
export PGUSER="$KOLVERA_TEST_PG_UID" PGPASSWORD="$KOLVERA_TEST_PG_PWD"
[ "$PGPORT" != 5432 ] || fail "the test server is on 5432"
sql() { "$PG_TEST_BIN/psql" -X -q -t -A -v ON_ERROR_STOP=1 -d Kolvera -c "$1"; }
# What the restore must bring back or keep: every table's rows and the numbering of its IDs, in
# a text that compares.
stan() {
  local t
  sql "SELECT string_agg(sequencename || '=' || coalesce(last_value::text, '-'), ' ' ORDER BY sequencename) FROM pg_sequences"
  for t in ts_klienci ts_wektor ts_ustawienia ts_zgloszenia ts_kraj ts_region ts_auta ts_ulubione \
           ts_kierowcy ts_auto_kierowca; do
    echo "$t $(sql "SELECT count(*), md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), '')) FROM $t x")"
  done
}

# A desk on the server: its first start makes the database "Kolvera", its tables and first
# values.
home="$tmp/dom"
mkdir -p "$home/.config/Kolvera" "$tmp/stanowisko"
cat >"$home/.config/Kolvera/Kolvera.conf" <<KONFIGURACJA
[Baza]
TypBazy=2
Kom1=1

[ODBC]
Driver=$KOLVERA_TEST_PG_DRIVER
Server=$KOLVERA_TEST_PG_SERVER
UID=$KOLVERA_TEST_PG_UID
PWD=$KOLVERA_TEST_PG_PWD
KONFIGURACJA
ekran_start
biurko() { uruchom "$1" "$build/Kolvera" KOLVERA_KATALOG="$tmp/stanowisko"; }
biurko "UWAGA !!!"
zakoncz
biurko "Kolvera"
okno_glowne "on the server"
zakoncz
[ "$(sql "SELECT count(*) FROM ts_kraj")" -gt 0 ] || fail "the desk wrote no countries"

# The folder, made by the README's block.
sh -c "$(cat "$folder")" || fail "the folder block failed"
[ "$(stat -c '%U:%G %a' "$KOPIE")" = "postgres:postgres 700" ] ||
  fail "the folder of the dumps is $(stat -c '%U:%G %a' "$KOPIE")"

# The dump, by the README's script, in the environment cron gives a job of root's crontab: its
# own few variables and those the job's line sets.
cp "$skrypt" "$tmp/kolvera-kopia"
chmod 700 "$tmp/kolvera-kopia"
cron() {
  env -i SHELL=/bin/sh PATH=/usr/bin:/bin HOME=/root LOGNAME=root \
    PGHOST="$PGHOST" PGPORT="$PGPORT" KOPIE="$KOPIE" PGUSER="$PGUSER" PGPASSWORD="$PGPASSWORD" "$@"
}
cron "$tmp/kolvera-kopia" >"$tmp/kopia.log" 2>&1 || { cat "$tmp/kopia.log" >&2; fail "the dump failed"; }
kopia="$KOPIE/Kolvera-$(date +%F).dump"
[ "$(ls -A "$KOPIE")" = "$(basename "$kopia")" ] || fail "the folder holds: $(ls -A "$KOPIE")"
"$PG_TEST_BIN/pg_restore" --list "$kopia" >/dev/null || fail "$kopia is no dump"
przed="$(stan)"

# A dump on the wrong port fails, says so and leaves nothing that looks like a backup; the
# earlier dump stays as it was.
mv "$kopia" "$tmp/kopia.dump"
if PGPORT=$((PGPORT + 1)) cron "$tmp/kolvera-kopia" >"$tmp/zly_port.log" 2>&1; then
  fail "the dump on the wrong port succeeded"
fi
grep -q 'not dumped' "$tmp/zly_port.log" || fail "the failed dump said: $(cat "$tmp/zly_port.log")"
[ -z "$(ls -A "$KOPIE")" ] || fail "a failed dump left: $(ls -A "$KOPIE")"
# A job whose line gives no port (a crontab line without it) dumps nothing either.
if PGPORT="" cron "$tmp/kolvera-kopia" >"$tmp/bez_portu.log" 2>&1; then
  fail "the dump ran with no port given"
fi
[ -z "$(ls -A "$KOPIE")" ] || fail "a dump with no port given left: $(ls -A "$KOPIE")"
mv "$tmp/kopia.dump" "$kopia"

# The database changes after the dump.
sql "INSERT INTO ts_ulubione (nazwa) VALUES ('po kopii')"
sql "UPDATE ts_kraj SET waluta = 'XXX'"
po="$(stan)"
[ "$po" != "$przed" ] || fail "the changes after the dump changed nothing"

# A restore while a desk is connected stops at dropdb: nothing dropped, nothing restored into
# the live database.
export plik="$kopia"
biurko "Kolvera"
okno_glowne "before the restore"
if sh -c "$(cat "$odtworzenie")" >"$tmp/odmowa.log" 2>&1; then
  fail "the restore ran with a desk connected"
fi
grep -q 'is being accessed by other users' "$tmp/odmowa.log" ||
  fail "the restore did not stop at dropdb: $(cat "$tmp/odmowa.log")"
grep -q 'createdb\|pg_restore' "$tmp/odmowa.log" &&
  fail "the restore went on past dropdb: $(cat "$tmp/odmowa.log")"
[ "$(stan)" = "$po" ] || fail "the refused restore changed the database"
zakoncz

# A dump that cannot be read stops the restore before anything is dropped.
echo "to nie jest kopia" >"$tmp/zla.dump"
if plik="$tmp/zla.dump" sh -c "$(cat "$odtworzenie")" >"$tmp/zla.log" 2>&1; then
  fail "the restore of a file that is no dump succeeded"
fi
[ "$(stan)" = "$po" ] || fail "the restore of a file that is no dump changed the database"

# With every desk closed the restore brings the dump's data back.
sh -c "$(cat "$odtworzenie")" >"$tmp/odtworzenie.log" 2>&1 ||
  { cat "$tmp/odtworzenie.log" >&2; fail "the restore failed"; }
[ "$(stan)" = "$przed" ] || fail "the restored database differs from the dump"
[ "$(sql "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'Kolvera'")" = kolvera ] ||
  fail "the restored database is not the program's login's"

# The recipe's last step: the desk started once on the restored database.
biurko "Kolvera"
okno_glowne "after the restore"
zakoncz
echo "PASS: the README's backup recipe dumps, refuses and restores on port $PGPORT"
