#!/usr/bin/env bash
# `cmake --install` into a temporary root: exactly the expected files, a valid
# desktop entry, icons of the sizes their folders name, and an installed
# program that starts and whose windows match the entry.
# Usage: install_prefix_test.sh BUILD_DIR EXPECTED_FILES START_TEST
set -euo pipefail
build=$1
expected=$2
start_test=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=expect_files.sh
source "$here/expect_files.sh"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr > /dev/null
(cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | expect_files "$expected" "the install"

entry=$(echo "$root"/usr/share/applications/*.desktop)
report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || { echo "FAIL: desktop-file-validate: $report"; exit 1; }
echo "ok: desktop-file-validate has nothing to say of the installed entry"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "${width}x${height}" = "$size" ] || { echo "FAIL: $png is ${width}x${height}"; exit 1; }
done
echo "ok: every PNG icon has the size of its folder"

program="$root/usr/bin/$(sed -n 's/^Exec=//p' "$entry")"
[ -x "$program" ] || { echo "FAIL: the entry's Exec is no installed program: $program"; exit 1; }
"$start_test" "$program" "$entry"
