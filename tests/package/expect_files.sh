# shellcheck shell=bash
# Sourced by the package tests: expect_files LIST WHAT compares the paths
# that WHAT lists on standard input with the paths of LIST, in any order.
expect_files() {
  local expected=$1 what=$2 found
  found=$(LC_ALL=C sort)
  if ! diff -u <(LC_ALL=C sort "$expected") - <<< "$found"; then
    echo "FAIL: $what holds other files than $expected (- missing, + unexpected)"
    exit 1
  fi
  echo "ok: $what holds exactly the $(wc -l < "$expected") expected files"
}
