# shellcheck shell=bash
# Sourced by the tests that start the program on an X server of their own, whose windows they
# list by name. The sourcing test has its scratch folder in $tmp, the desk user's home in $home
# and a function fail; it calls ekran_sprzatnij when it ends.
# shellcheck disable=SC2154
program=""
xvfb=""
ekran_wsparcie="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
ekran_pomocnik="$ekran_wsparcie/serwer_x.sh"

# Never stops half-way: what comes after it (the test's servers, its folder) is cleaned too.
ekran_sprzatnij() {
  local p
  for p in "$program" "$xvfb"; do
    if [ -n "$p" ]; then
      kill "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  program=""
  xvfb=""
}

# Starts the X server, by the helper the C++ tests start theirs with; sets $display. What the
# servers said goes to $tmp/xvfb.log, printed where none came up.
ekran_start() {
  local wyjscie
  # The helper ends with this test, and its server with it.
  exec {wyjscie}< <(exec setpriv --pdeathsig TERM bash "$ekran_pomocnik" 1600x1000x24 "$tmp/xvfb.log")
  xvfb=$!
  display=""
  read -r -t 900 -u "$wyjscie" display || display=""
  exec {wyjscie}<&-
  [ -n "$display" ] && return 0
  cat "$tmp/xvfb.log" >&2
  fail "Xvfb did not start"
}

okna() { DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -o '^ *0x[0-9a-f]* "[^"]*"' | sed 's/^ *0x[0-9a-f]* //' || true; }

# uruchom <window> <program> [variable=value...]: starts the program with only the environment
# a desk's session gives it (and the variables named), and waits until the window named is up
# (at most 3 minutes). Its output goes to $tmp/program.log. Where the X server went away under a
# program that ended, a new one is started and the program once more: that is the machine's
# fault, not the program's.
uruchom() {
  local okno="$1" plik="$2" proba
  shift 2
  for proba in 1 2; do
    # The browser's flags of the test run (no sandbox where the machine gives none) go through.
    env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$display" LANG=C.UTF-8 \
      QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-}" "$@" \
      "$plik" >>"$tmp/program.log" 2>&1 &
    program=$!
    for _ in $(seq 360); do
      okna | grep -qx "\"$okno\"" && return 0
      kill -0 "$program" 2>/dev/null || break
      sleep 0.5
    done
    kill -0 "$program" 2>/dev/null && break
    wait "$program" 2>/dev/null || true
    program=""
    cat "$tmp/program.log" >&2
    DISPLAY="$display" xwininfo -root >/dev/null 2>&1 && fail "the program ended"
    echo "the display $display no longer answers; Xvfb said:" >&2
    cat "$tmp/xvfb.log" >&2
    [ "$proba" = 2 ] && fail "the program ended"
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    ekran_start
  done
  echo "windows:" >&2; okna >&2
  fail "no window \"$okno\""
}

# The main window: of the windows named "Kolvera" (the start's progress and the window that
# leads the program's windows bear its name too) the one shown maximised. Its id, or nothing.
okno_glowne_id() {
  local id
  for id in $(DISPLAY="$display" xwininfo -root -tree 2>/dev/null |
                sed -n 's/^ *\(0x[0-9a-f]*\) "Kolvera".*/\1/p'); do
    DISPLAY="$display" xprop -id "$id" _NET_WM_STATE 2>/dev/null |
      grep -q '_NET_WM_STATE_MAXIMIZED_VERT' && { echo "$id"; return 0; }
  done
  return 0
}

# Whether the window is on the screen and drawn: its left column, where no other window of the
# program opens (the start's progress is above it, a message in the middle of the screen, the
# map in its lower right), in more colours than the one the server fills an undrawn place with.
narysowane() {
  local kolory
  DISPLAY="$display" xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
  kolory="$(python3 "$ekran_wsparcie/kolory_okna.py" "$display" "$1" 0 150 90 400 2>/dev/null)" ||
    return 1
  [ "$kolory" -gt 8 ]
}

# Waits until the main window is drawn (at most 3 minutes) and no message is up then. Every
# message of the start comes before the main window is shown, and the window's first drawing
# comes after the first step of its showing (the clients' list read), which may say something
# too: a message is up by then or not at all.
okno_glowne() {
  local koniec=$((SECONDS + 180)) id lista
  while :; do
    lista="$(okna)"
    # A message of the start stops it before the main window: no use waiting for that.
    grep -qx '"UWAGA !!!"' <<<"$lista" && fail "a message is up $1: $lista"
    id="$(okno_glowne_id)"
    [ -n "$id" ] && narysowane "$id" && break
    kill -0 "$program" 2>/dev/null || { cat "$tmp/program.log" >&2; fail "the program ended $1"; }
    [ "$SECONDS" -lt "$koniec" ] || fail "no main window drawn $1: $lista"
    sleep 0.5
  done
  lista="$(okna)"
  grep -qx '"UWAGA !!!"' <<<"$lista" && fail "a message is up $1: $lista"
  return 0
}

# Ends the program and waits until its windows are gone from the display (the server drops them
# a moment after the program's end): the next start's windows are then its own.
zakoncz() {
  local koniec=$((SECONDS + 120))
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
  until [ -z "$(okna)" ]; do
    [ "$SECONDS" -lt "$koniec" ] || fail "the ended program's windows stay: $(okna)"
    sleep 0.2
  done
}
