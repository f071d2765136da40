#!/usr/bin/env bash
# The README's backups of a server database ("Backups on a server"), its commands taken from the
# README as it prints them and run as an administrator and cron run them, against a throwaway
# PostgreSQL server on another port than 5432, where a desk of this build works. They log in as
# the README says a server on another machine is logged in to: as the program's login, made by
# the README's own statement (no superuser), its password read from ~/.pgpass of the user who
# runs them (a home of the test's own, the file readable by its owner alone), PGHOST naming the
# server and nothing else of a login in their environment. The throwaway server listens on no
# TCP port: PGHOST names its socket folder, on which it asks the password (scram-sha-256) as a
# server on another machine asks it over the network, and ~/.pgpass is matched to PGHOST as
# written either way. What runs: the folder of the dumps made with its owner; a dump; dumps that
# fail (the wrong port, no port, no password file, a wrong password) leaving no file that looks
# like a backup; a restore stopped at dropdb while a desk is connected, and one of a file that is
# no dump stopped before dropdb, the database untouched; a restore with every desk closed, which
# brings the dump's data back; and, as the recipe ends, the desk started once on the restored
# database.
# Usage: tst_kopia_serwera.sh <build folder> (the program built there).
set -euo pipefail
build="$(cd "$1" && pwd)"
zrodla="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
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
# The section in one line (its sentences run over lines), read whole before it is looked into:
# a look that stops at its first match would end the pipe under a writer still writing.
sekcja="$(sed -n '/^### Backups on a server$/,/^## /p' "$zrodla/README.md")"
grep -q 'start the program once on every desk before the first new booking' <<<"${sekcja//$'\n'/ }" ||
  fail "the recipe does not end with starting every desk once before the first new booking"

# The server, on its own port, and the README's variables with its values.
pg_test_start >"$tmp/pg.log"
[ -n "${PG_TEST_BIN:-}" ] || { cat "$tmp/pg.log" >&2; fail "no PostgreSQL test server"; }
PGHOST="$PG_TEST_DIR" PGPORT="${KOLVERA_TEST_PG_SERVER##*:}" KOPIE="$tmp/kopie"
[ "$PGPORT" != 5432 ] || fail "the test server is on 5432"
# The server's administrator: a superuser of the test's own, for the test's own looks only. The
# superuser the throwaway server was made with is named as the program's login; it is renamed,
# and the program's login made as the README makes it.
admin=serwer_testu
admin_haslo="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
sql_jako() {
  local uzytkownik="$1" haslo="$2" baza="$3"
  shift 3
  PGHOST="$PGHOST" PGPORT="$PGPORT" PGUSER="$uzytkownik" PGPASSWORD="$haslo" \
    "$PG_TEST_BIN/psql" -X -q -t -A -v ON_ERROR_STOP=1 -d "$baza" -c "$1"
}
sql_jako "$KOLVERA_TEST_PG_UID" "$KOLVERA_TEST_PG_PWD" postgres \
  "CREATE ROLE $admin LOGIN SUPERUSER PASSWORD '$admin_haslo'"
sql_jako "$admin" "$admin_haslo" postgres "ALTER ROLE $KOLVERA_TEST_PG_UID RENAME TO serwer_testu_zalozyciel"
# The README's login: the statement as it prints it.
rola="$(awk '/^## A database on a server, step by step$/ { w = 1; next }
  w && /^## / { exit }
  w && /^ *CREATE ROLE kolvera / { sub(/^ */, ""); print; exit }' "$zrodla/README.md")"
[ -n "$rola" ] || fail "the README makes no login kolvera"
sql_jako "$admin" "$admin_haslo" postgres "$rola"
haslo="$(sed -n "s/.* PASSWORD '\([^']*\)'.*/\1/p" <<<"$rola")"
[ -n "$haslo" ] || fail "the README's login has no password: $rola"
[ "$(sql_jako "$admin" "$admin_haslo" postgres "SELECT rolsuper FROM pg_roles WHERE rolname = 'kolvera'")" = f ] ||
  fail "the README's login is a superuser"
sql() { sql_jako "$admin" "$admin_haslo" Kolvera "$1"; }
# The home of the user who runs the recipe, and its ~/.pgpass: the server as PGHOST and PGPORT
# name it, any database, the login and its password; readable by its owner alone.
dom_kopii="$tmp/dom_kopii"
mkdir -m 700 "$dom_kopii"
pgpass() { (umask 077 && printf '%s:%s:*:kolvera:%s\n' "$PGHOST" "$PGPORT" "$1" >"$dom_kopii/.pgpass"); }
pgpass "$haslo"
# What a job of root's crontab gets (its own few variables and those the job's line sets), and
# what an administrator's shell gives the restore: no password, no login but the README's
# PGUSER.
czysto() {
  env -i SHELL=/bin/sh PATH=/usr/bin:/bin HOME="$dom_kopii" LOGNAME="$(id -un)" \
    PGHOST="$PGHOST" PGPORT="$PGPORT" PGUSER=kolvera KOPIE="$KOPIE" plik="${plik:-}" "$@"
}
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
UID=kolvera
PWD=$haslo
KONFIGURACJA
ekran_start
biurko() { uruchom "$1" "$build/Kolvera" KOLVERA_KATALOG="$tmp/stanowisko"; }
biurko "UWAGA !!!"
zakoncz
# A desk without the office's mark, on a server database with no key yet, is told once what to
# do where the office's data are elsewhere; its next start says nothing.
biurko "UWAGA !!!"
zakoncz
biurko "Kolvera"
okno_glowne "on the server"
zakoncz
[ "$(sql "SELECT count(*) FROM ts_kraj")" -gt 0 ] || fail "the desk wrote no countries"

# The folder, made by the README's block.
czysto sh -c "$(cat "$folder")" || fail "the folder block failed"
[ "$(stat -c '%a' "$KOPIE")" = 700 ] ||
  fail "the folder of the dumps is open to others: $(stat -c '%U %a' "$KOPIE")"

# The dump, by the README's script, in the environment cron gives a job of root's crontab: its
# own few variables and those the job's line sets.
cp "$skrypt" "$tmp/kolvera-kopia"
chmod 700 "$tmp/kolvera-kopia"
czysto "$tmp/kolvera-kopia" >"$tmp/kopia.log" 2>&1 || { cat "$tmp/kopia.log" >&2; fail "the dump failed"; }
kopia="$KOPIE/Kolvera-$(date +%F).dump"
[ "$(ls -A "$KOPIE")" = "$(basename "$kopia")" ] || fail "the folder holds: $(ls -A "$KOPIE")"
"$PG_TEST_BIN/pg_restore" --list "$kopia" >/dev/null || fail "$kopia is no dump"
[ "$(stat -c '%U' "$kopia")" = "$(stat -c '%U' "$KOPIE")" ] ||
  fail "the dump is $(stat -c '%U' "$kopia")'s, its folder $(stat -c '%U' "$KOPIE")'s"
przed="$(stan)"

# A dump on the wrong port fails, says so and leaves nothing that looks like a backup; the
# earlier dump stays as it was.
mv "$kopia" "$tmp/kopia.dump"
if PGPORT=$((PGPORT + 1)) czysto "$tmp/kolvera-kopia" >"$tmp/zly_port.log" 2>&1; then
  fail "the dump on the wrong port succeeded"
fi
grep -q 'not dumped' "$tmp/zly_port.log" || fail "the failed dump said: $(cat "$tmp/zly_port.log")"
[ -z "$(ls -A "$KOPIE")" ] || fail "a failed dump left: $(ls -A "$KOPIE")"
# A job whose line gives no port (a crontab line without it) dumps nothing either.
if PGPORT="" czysto "$tmp/kolvera-kopia" >"$tmp/bez_portu.log" 2>&1; then
  fail "the dump ran with no port given"
fi
[ -z "$(ls -A "$KOPIE")" ] || fail "a dump with no port given left: $(ls -A "$KOPIE")"
# Without the password file the dump logs in to nothing, and with a wrong password in it
# neither: the password the dump used came from that file.
mv "$dom_kopii/.pgpass" "$tmp/pgpass"
if czysto "$tmp/kolvera-kopia" >"$tmp/bez_hasla.log" 2>&1; then
  fail "the dump ran without the password file"
fi
grep -q 'no password supplied' "$tmp/bez_hasla.log" ||
  fail "the dump without the password file said: $(cat "$tmp/bez_hasla.log")"
[ -z "$(ls -A "$KOPIE")" ] || fail "a dump without the password file left: $(ls -A "$KOPIE")"
pgpass "inne-$haslo"
if czysto "$tmp/kolvera-kopia" >"$tmp/zle_haslo.log" 2>&1; then
  fail "the dump ran with a wrong password"
fi
grep -q 'password authentication failed for user "kolvera"' "$tmp/zle_haslo.log" ||
  fail "the dump with a wrong password said: $(cat "$tmp/zle_haslo.log")"
[ -z "$(ls -A "$KOPIE")" ] || fail "a dump with a wrong password left: $(ls -A "$KOPIE")"
pgpass "$haslo"
mv "$tmp/kopia.dump" "$kopia"

# The database changes after the dump.
sql "INSERT INTO ts_ulubione (nazwa) VALUES ('po kopii')"
sql "UPDATE ts_kraj SET waluta = 'XXX'"
po="$(stan)"
[ "$po" != "$przed" ] || fail "the changes after the dump changed nothing"

# A restore while a desk is connected stops at dropdb: nothing dropped, nothing restored into
# the live database.
plik="$kopia"
biurko "Kolvera"
okno_glowne "before the restore"
if czysto sh -c "$(cat "$odtworzenie")" >"$tmp/odmowa.log" 2>&1; then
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
if plik="$tmp/zla.dump" czysto sh -c "$(cat "$odtworzenie")" >"$tmp/zla.log" 2>&1; then
  fail "the restore of a file that is no dump succeeded"
fi
[ "$(stan)" = "$po" ] || fail "the restore of a file that is no dump changed the database"

# Without the password file the restore stops at its first login, before anything is dropped,
# and at once: none of its tools waits for a password no one types (a minute is far more than a
# refused login takes).
mv "$dom_kopii/.pgpass" "$tmp/pgpass"
wynik=0
czysto timeout 60 sh -c "$(cat "$odtworzenie")" </dev/null >"$tmp/odtw_bez_hasla.log" 2>&1 ||
  wynik=$?
[ "$wynik" != 124 ] || fail "the restore without the password file waited: $(head -c 300 "$tmp/odtw_bez_hasla.log")"
[ "$wynik" != 0 ] || fail "the restore ran without the password file"
grep -q 'no password supplied' "$tmp/odtw_bez_hasla.log" ||
  fail "the restore without the password file said: $(head -c 300 "$tmp/odtw_bez_hasla.log")"
[ "$(stan)" = "$po" ] || fail "the restore without the password file changed the database"
pgpass "$haslo"

# With every desk closed the restore brings the dump's data back.
czysto sh -c "$(cat "$odtworzenie")" >"$tmp/odtworzenie.log" 2>&1 ||
  { cat "$tmp/odtworzenie.log" >&2; fail "the restore failed"; }
[ "$(stan)" = "$przed" ] || fail "the restored database differs from the dump"
[ "$(sql "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'Kolvera'")" = kolvera ] ||
  fail "the restored database is not the program's login's"

# The recipe's last step: the desk started once on the restored database.
biurko "Kolvera"
okno_glowne "after the restore"
zakoncz
# The file the password came from and the login's variable are the README's.
grep -q '~/\.pgpass' <<<"$sekcja" || fail "the recipe names no ~/.pgpass"
grep -q 'PGUSER=kolvera' <<<"$sekcja" || fail "the recipe's variables name no PGUSER=kolvera"
echo "PASS: the README's backup recipe dumps, refuses and restores on port $PGPORT"
