#!/usr/bin/env bash
# serwer_x.sh <screen> <log>: an X server of a test's own (Xvfb, no window manager) for the
# tests whose programs must really draw or stack their windows, in C++ (SerwerX) and in shell
# (ekran_programu.sh) alike. It prints the display (":N") once an X client has been served on
# it, and runs until it is told to end (TERM) or the server ends; the server ends with it. What
# every server said goes to <log>, with a line of this script's before each try; where no server
# came up, it ends with status 1 printing nothing.
#
# Xvfb chooses its own display number, one whose socket no other server holds, and writes it to
# its -displayfd: the number and its newline in two writes. A reader that takes the number and
# hangs up before the newline ends the server ("Cannot write display number to fd N"), which a
# loaded machine brings about now and then: the line is read to its end here.
set -u
ekran="$1"
log="$2"
xvfb=""

zatrzymaj() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  xvfb=""
}
trap 'zatrzymaj; exit 0' TERM INT HUP

for proba in 1 2 3; do
  echo "serwer_x.sh: Xvfb, try $proba" >>"$log"
  # The server ends with this script, however this script ends.
  exec {numer_fd}< <(exec setpriv --pdeathsig TERM Xvfb -displayfd 3 -noreset -screen 0 "$ekran" \
                        -nolisten tcp 3>&1 >/dev/null 2>>"$log" </dev/null)
  xvfb=$!
  numer=""
  read -r -t 120 -u "$numer_fd" numer || numer=""
  exec {numer_fd}<&-
  # Served, not only accepted: the display is the server's and the server answers on it.
  if [[ "$numer" =~ ^[0-9]+$ ]] &&
     timeout 120 xdpyinfo -display ":$numer" >/dev/null 2>>"$log"; then
    echo ":$numer"
    # A trap interrupts the wait; the server's end ends it.
    wait "$xvfb"
    exit 0
  fi
  echo "serwer_x.sh: the display \":$numer\" took no connection" >>"$log"
  zatrzymaj
done
exit 1
