#!/usr/bin/env bash
# The real program under Xvfb: it starts, opens its windows on the embedded
# pages, and the splash closes once the page reports ready, with the log
# line that says so. Given the program's desktop entry, its windows also bear
# the class and name the entry matches them by. It runs under the caller's
# locale.
# Usage: start_test.sh PROGRAM [DESKTOP_ENTRY]
set -euo pipefail
program=$1
desktop_entry=${2:-}
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  local code=$?
  for pid in $app_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
  exit $code
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number on the descriptor given.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=":$(tr -d '\n' < "$work/display")"

fail() {
  echo "FAIL: $*"
  echo "--- the program's standard error:"
  cat "$work/stderr"
  exit 1
}

# Sign-in off: no credential store or web call is involved in the start.
env -u WEBKIT_DISABLE_DMABUF_RENDERER -u WEBKIT_DISABLE_COMPOSITING_MODE \
  DISPLAY="$display" HOME="$work" KELMO_SHARED_SIGNIN=0 XDG_RUNTIME_DIR="$work" \
  "$program" > "$work/stdout" 2> "$work/stderr" &
app_pid=$!

for _ in $(seq 200); do
  grep -q '^splash: closed after' "$work/stderr" && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the splash closed"
  sleep 0.1
done

line=$(grep '^splash: closed after' "$work/stderr") || fail "the splash never closed"
[[ $line =~ ^splash:\ closed\ after\ ([0-9]+)\ ms\ \(page\ ready\)$ ]] || fail "unexpected line: $line"
ms=${BASH_REMATCH[1]}
# The first check comes 1.5 s after the start; a page ready by then closes
# the splash at that check, a later one at the next 100 ms poll.
(( ms >= 1500 && ms < 10000 )) || fail "closed after $ms ms"
grep -qx '\[kelmo-signin\] start: off' "$work/stderr" || fail "no sign-in start line"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after closing the splash"
# GTK reads the windows' own style (numbers written the C way under every locale).
! grep -q 'Theme parsing error' "$work/stderr" || fail "GTK could not read a window's style"
echo "ok: $line"

# A desktop finds a window's entry by the entry's StartupWMClass or, failing
# that, by the window's class instance as the entry's file name.
if [ -n "$desktop_entry" ]; then
  entry_name=$(basename "$desktop_entry" .desktop)
  entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
  windows=$(DISPLAY="$display" xdotool search --pid "$app_pid") || fail "no window of the program"
  for window in $windows; do
    class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS)
    [ "$class" = "WM_CLASS(STRING) = \"$entry_name\", \"$entry_class\"" ] ||
      fail "window $window has $class; the desktop entry expects \"$entry_name\", \"$entry_class\""
  done
  echo "ok: every window has the class \"$entry_name\", \"$entry_class\""
fi

# Without a display the application cannot run: a fatal stop that says so.
set +e
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" KELMO_SHARED_SIGNIN=0 "$program" \
  > /dev/null 2> "$work/no-display" < /dev/null
code=$?
set -e
(( code == 101 )) || { cat "$work/no-display"; echo "FAIL: exit code $code without a display"; exit 1; }
grep -q '^error while running kelmo desktop shell: ' "$work/no-display" ||
  { cat "$work/no-display"; echo "FAIL: no fatal line without a display"; exit 1; }
echo "ok: without a display: $(grep '^error while' "$work/no-display")"
