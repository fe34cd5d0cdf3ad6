#!/usr/bin/env bash
# Tests of wine_e2e_tests.exe that only a standard user's run can show (the
# test command runs as root, whom Wine lets open any port): run again as the
# user nobody, in a Wine prefix of that user's own (Wine needs the prefix to
# belong to the one who runs it), with a Wine server of its own, on the test
# command's display. The tests asked for must run and pass, not be skipped.
#
#   standard_user_test.sh TEST_EXE FILTER WINE
# Needs root (to become nobody) and the test command's display
# (RINGDEX_TEST_DISPLAY). Exit codes: 0 passed, 1 failed, 77 skipped.
set -euo pipefail
test_exe=$1 filter=$2 wine=$3

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*" >&2; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root to run the tests as the user nobody; run as $(id -un) they ran already"
command -v setpriv > /dev/null || skip "setpriv is missing"
[ -n "${RINGDEX_TEST_DISPLAY:-}" ] || fail "no display (tools/test-windows.sh starts one)"

work=$(mktemp -d)
run_as_user() {
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i HOME="$work/home" PATH=/usr/bin:/bin LC_ALL="${LC_ALL:-ja_JP.UTF-8}" DISPLAY="$RINGDEX_TEST_DISPLAY" \
    WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" "$@"
}
cleanup() {
  run_as_user wineserver --kill > /dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -p "$work/prefix" "$work/home"
chown 65534:65534 "$work/prefix" "$work/home"
run_as_user test -r "$test_exe" || skip "$test_exe is out of reach of the user nobody"

run_as_user wineserver --persistent > /dev/null 2>&1
run_as_user "$wine" wineboot --init > "$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
status=0
output=$(run_as_user "$wine" "$test_exe" --gtest_filter="$filter" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "wine_e2e_tests.exe --gtest_filter=$filter as nobody (exit $status)"
! grep -q '^\[  SKIPPED \]' <<< "$output" || fail "a test was skipped for the user nobody"
grep -q '^\[  PASSED  \] [1-9]' <<< "$output" || fail "no test ran for the user nobody"
echo "PASSED"
