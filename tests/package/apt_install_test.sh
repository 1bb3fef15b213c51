#!/usr/bin/env bash
# The Debian package on the machine itself, as a user installs it: apt
# installs it with its dependencies, the installed program starts from the
# menu's entry and reports ready, and apt removes every file of it again.
# Only in CI (CI=true), whose machine is thrown away: it changes the system.
# Usage: apt_install_test.sh PACKAGE_DIR EXPECTED_FILES START_TEST
set -euo pipefail
if [ "${CI:-}" != "true" ]; then
  echo "skipped: installs system-wide, so it runs only in CI (CI=true)"
  exit 77
fi
deb=$(echo "$1"/*.deb)
expected=$2
start_test=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=expect_files.sh
source "$here/expect_files.sh"
name=$(dpkg-deb -f "$deb" Package)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
# A package that was there before is not this test's to replace or remove.
if installed "$name"; then
  echo "FAIL: $name is already installed; remove it first"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
# apt's own lines only when a step fails.
quietly() { "$@" > "$log" 2>&1 || { cat "$log"; echo "FAIL: $*"; exit 1; }; }

quietly apt-get update
# A user's apt takes the recommended speech program too; it must resolve.
plan=$(apt-get install -s "$deb")
installed speech-dispatcher || grep -q '^Inst speech-dispatcher ' <<< "$plan" ||
  { echo "$plan"; echo "FAIL: apt would not install the recommended speech-dispatcher"; exit 1; }
trap 'installed "$name" && apt-get purge -y "$name" > /dev/null 2>&1; rm -f "$log"' EXIT
quietly apt-get install -y --no-install-recommends "$deb"
installed "$name" || { echo "FAIL: apt did not install $name"; exit 1; }
echo "ok: apt installed $name"

mapfile -t files < <(dpkg -L "$name" | while read -r path; do [ -d "$path" ] || echo "$path"; done)
printf '%s\n' "${files[@]#/}" | expect_files "$expected" "the installed package"
command -v xdg-open > /dev/null || { echo "FAIL: no xdg-open after the install"; exit 1; }
entry=$(printf '%s\n' "${files[@]}" | grep '^/usr/share/applications/.*\.desktop$')
program=$(command -v "$(sed -n 's/^Exec=//p' "$entry")") ||
  { echo "FAIL: the entry's program is not on PATH"; exit 1; }
"$start_test" "$program" "$entry"

quietly apt-get purge -y "$name"
! installed "$name" || { echo "FAIL: $name still installed"; exit 1; }
for file in "${files[@]}"; do
  [ ! -e "$file" ] || { echo "FAIL: $file is left after the removal"; exit 1; }
done
echo "ok: apt removed $name and all ${#files[@]} of its files"
