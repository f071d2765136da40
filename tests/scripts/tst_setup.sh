#!/usr/bin/env bash
# scripts/setup installs by purpose: without an argument what building and running needs and no
# test server, print scheduler or virtual display; with --tests those too; nothing and no word
# when everything is there. Judged with stand-ins for dpkg-query and apt-get that record what
# would be installed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$tmp/bin"
cat >"$tmp/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# Every package missing, or every package there when ALL_INSTALLED is set.
[ -n "${ALL_INSTALLED:-}" ] && printf 'install ok installed' && exit 0
exit 1
EOF
cat >"$tmp/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$APT_LOG"
EOF
cat >"$tmp/bin/sudo" <<'EOF'
#!/usr/bin/env bash
exec "$@"
EOF
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"

# The packages `scripts/setup "$@"` would install, one a line.
installs() {
  export APT_LOG="$tmp/apt.log"
  : >"$APT_LOG"
  "$here/scripts/setup" "$@" >/dev/null
  grep '^install ' "$APT_LOG" | tr ' ' '\n' | grep -v '^-' | grep -v '^install$' || true
}

test_only=(postgresql cups-daemon cups-client xvfb x11-utils poppler-utils python3-pyftpdlib
           python3-openssl gpsbabel dpkg-dev openbox xdotool wmctrl)
for_running=(cmake ninja-build qt6-base-dev qt6-webengine-dev libqt6sql6-odbc libsqlcipher-dev
             unixodbc-dev odbc-postgresql tdsodbc libgif-dev libcurl4-openssl-dev libsodium-dev
             routino libroutino-dev fonts-liberation2 qt6-translations-l10n)

run="$(installs)"
for p in "${for_running[@]}"; do grep -qx "$p" <<<"$run" || fail "scripts/setup does not install $p"; done
for p in "${test_only[@]}"; do
  grep -qx "$p" <<<"$run" && fail "scripts/setup installs $p, which only the tests need"
done

tests="$(installs --tests)"
for p in "${for_running[@]}" "${test_only[@]}"; do
  grep -qx "$p" <<<"$tests" || fail "scripts/setup --tests does not install $p"
done

# Unknown argument: refused, nothing installed.
export APT_LOG="$tmp/apt.log"
: >"$APT_LOG"
if "$here/scripts/setup" --test >/dev/null 2>&1; then fail "scripts/setup took --test"; fi
[ -s "$APT_LOG" ] && fail "scripts/setup --test installed: $(cat "$APT_LOG")"

# All there: no apt-get, no word.
for a in "" --tests; do
  out="$(ALL_INSTALLED=1 "$here/scripts/setup" $a 2>&1)"
  [ -z "$out" ] || fail "scripts/setup $a spoke with everything installed: $out"
  [ -s "$APT_LOG" ] && fail "scripts/setup $a ran apt-get with everything installed"
done
echo "PASS: scripts/setup installs by purpose"
