#!/usr/bin/env bash
# Builds the Debian package with CPack, as scripts/package.sh does, and checks
# its control fields and that it holds exactly the expected files.
# Usage: deb_package_test.sh BUILD_DIR OUT_DIR EXPECTED_FILES
set -euo pipefail
build=$1
out=$2
expected=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=expect_files.sh
source "$here/expect_files.sh"

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" > "$out.log" 2>&1 ||
  { cat "$out.log"; echo "FAIL: cpack"; exit 1; }
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: not one package in $out"
  exit 1
fi
deb=${debs[0]}
[ "$(basename "$deb")" = "kelmo-file-manager_1.0.0_$(dpkg --print-architecture).deb" ] ||
  { echo "FAIL: package file $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
expect_field() {
  [ "$(field "$1")" = "$2" ] || { echo "FAIL: $1 is '$(field "$1")', not '$2'"; exit 1; }
}
expect_field Package kelmo-file-manager
expect_field Version 1.0.0
expect_field Maintainer Kelmo
expect_field Description "Kelmo desktop standalone — file-manager"
expect_field Section utils
expect_field Recommends speech-dispatcher
# The libraries come from dpkg-shlibdeps; libcurl, which the program opens
# itself, and the opener of files and installers from the package's own list.
depends=", $(field Depends),"
for needed in libcurl4 xdg-utils libwebkit2gtk-4.1-0 libgtk-3-0 libsecret-1-0; do
  [[ $depends == *", $needed"[\ ,]* ]] || { echo "FAIL: Depends lacks $needed: $depends"; exit 1; }
done
echo "ok: control fields; Depends: $(field Depends)"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' |
  expect_files "$expected" "the package"
