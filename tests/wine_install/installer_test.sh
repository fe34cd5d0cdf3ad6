#!/usr/bin/env bash
# The Windows installer as an office uses it, under Wine: a standard user
# with a Wine prefix of their own (Wine needs the prefix to belong to the one
# who runs it). The "administrator" installs silently; this script then makes
# the program folder root's and read-only, as Program Files is for a
# standard user, and puts the administrator's ringdex.ini (the port) and
# shigai.txt into it. installed_programs_tests.exe looks at the result as the
# user, one phase at a time:
#
#   older version installed   FirstStart.*  the user's folder starts with the administrator's files
#   upgraded to this version  Installed*    shortcuts, list of programs, calls from the Start menu
#                                           and after a double click, log-off; the user's folder
#                                           kept byte for byte over the upgrade
#   silently removed          Removed.*     programs, shortcuts and entry gone, the user's folder kept
#
# The prefix's screen has 144 dpi (150 % scaling).
#
# Wine's netsh does nothing: a stand-in that records its command line takes
# its place, and the firewall rules asked for are checked here.
#
#   installer_test.sh MSI OLDER_MSI TEST_EXE END_SESSION_HELPER NETSH_STAND_IN WINE
# Needs root (a user of its own, the folder made root's) and the test
# command's display (RINGDEX_TEST_DISPLAY). Exit codes: 0 passed, 1 failed,
# 77 skipped.
set -euo pipefail
msi=$1 older_msi=$2 test_exe=$3 helper_exe=$4 netsh_exe=$5 wine=$6

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*" >&2; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root: a user of its own, and the program folder made root's"
for tool in setpriv useradd ss sha256sum; do
  command -v "$tool" > /dev/null || skip "$tool is missing"
done
[ -n "${RINGDEX_TEST_DISPLAY:-}" ] || fail "no display (tools/test-windows.sh starts one)"

user=ringdex-wine-test
id "$user" > /dev/null 2>&1 ||
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"

work=$(mktemp -d)
prefix=$work/prefix
run_as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$work/home" PATH=/usr/bin:/bin LC_ALL=ja_JP.UTF-8 DISPLAY="$RINGDEX_TEST_DISPLAY" \
    WINEPREFIX="$prefix" WINEDEBUG=-all RINGDEX_TEST_DPI=144 \
    WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=;netsh.exe=n" "$@"
}
cleanup() {
  run_as_user wineserver --kill > /dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -p "$prefix" "$work/home" "$work/files"
chown "$user:" "$prefix" "$work/home"
cp "$msi" "$work/files/yobelo.msi"
cp "$older_msi" "$work/files/yobelo-older.msi"
cp "$test_exe" "$work/files/installed_programs_tests.exe"
cp "$helper_exe" "$work/files/end_session_helper.exe"
chmod -R a+rX "$work/files"
files='Z:'${work//\//\\}'\files'

echo "== A Wine prefix of the user's own"
# One Wine server for the whole run: the logger's windows, the shortcuts'
# starts and the helper's messages meet in it.
run_as_user wineserver --persistent > /dev/null 2>&1
run_as_user "$wine" wineboot --init > "$work/wineboot.log" 2>&1 || fail "wineboot: $(cat "$work/wineboot.log")"
# 150 % scaling, as the office's PCs have it: Wine reads the dpi when its
# server starts.
run_as_user "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f > /dev/null 2>&1 ||
  fail "cannot set the prefix's dpi"
run_as_user wineserver --kill > /dev/null 2>&1 || true
run_as_user wineserver --wait > /dev/null 2>&1 || true
run_as_user wineserver --persistent > /dev/null 2>&1
system32=$prefix/drive_c/windows/system32
install -o "$user" -m 755 "$netsh_exe" "$system32/netsh.exe"
calls=$system32/netsh-calls.txt
program_folder="$prefix/drive_c/Program Files/Yobelo"

# msiexec as the administrator: the program folder the user's again meanwhile.
as_administrator() {
  if [ -d "$program_folder" ]; then
    chown -R "$user:" "$program_folder"
    chmod -R u+w "$program_folder"
  fi
  run_as_user "$wine" msiexec "$@" > "$work/msiexec.log" 2>&1 || fail "msiexec $*: $(cat "$work/msiexec.log")"
}
lock_program_folder() {
  chown -R root:root "$program_folder"
  chmod -R a-w,a+rX "$program_folder"
}
run_phase() {  # run_phase FILTER
  run_as_user "$wine" "$files\\installed_programs_tests.exe" --gtest_filter="$1" ||
    fail "installed_programs_tests.exe --gtest_filter=$1"
}
# The firewall rule's arguments as netsh got them (after the program's name).
netsh_arguments() { [ -f "$calls" ] && cut -d' ' -f2- "$calls" | tr -d '\r'; }
rule='program="C:\Program Files\Yobelo\ringdex.exe"'
delete_rule="advfirewall firewall delete rule name=\"Yobelo\" $rule"
add_rule="advfirewall firewall add rule name=\"Yobelo\" dir=in action=allow $rule protocol=UDP profile=any enable=yes"
expect_netsh() {  # expect_netsh WHEN LINE...: the lines netsh got since the last check
  local when=$1 expected got
  shift
  expected=$(printf '%s\n' "$@")
  got=$(netsh_arguments || true)
  [ "$got" = "$expected" ] || fail "netsh $when:"$'\n'"expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$got"
  rm -f "$calls"
}

echo "== Older version installed silently, for every user"
as_administrator /i "$files\\yobelo-older.msi" /qn
expect_netsh "at the installation" "$delete_rule" "$add_rule"
[ -f "$program_folder/ringdex.exe" ] || fail "no ringdex.exe in $program_folder"
port=
for candidate in $(shuf -i 20000-60000 -n 20); do
  if ! ss -Hlun "sport = :$candidate" | grep -q .; then port=$candidate; break; fi
done
[ -n "$port" ] || fail "no free UDP port"
printf '[SYSTEM]\r\nSERVERPORT=%s\r\n' "$port" > "$program_folder/ringdex.ini"
printf '\x92\x86\x89\x9b,06,061234,\x96k\x92\xac\r\n' > "$program_folder/shigai.txt"  # 中央,06,061234,北町
lock_program_folder
run_phase 'FirstStart.*'

echo "== Upgraded silently to this version"
users_folder="$prefix/drive_c/users/$user/AppData/Local/yobelo"
before=$(cd "$users_folder" && sha256sum -- *)
as_administrator /i "$files\\yobelo.msi" /qn
expect_netsh "at the upgrade" "$delete_rule" "$delete_rule" "$add_rule"
[ "$(cd "$users_folder" && sha256sum -- *)" = "$before" ] || fail "the upgrade changed the user's folder"
grep -q "SERVERPORT=$port" "$program_folder/ringdex.ini" || fail "the upgrade lost the administrator's ringdex.ini"
lock_program_folder
run_phase 'Installed*'

echo "== Removed silently"
as_administrator /x "$files\\yobelo.msi" /qn
expect_netsh "at the removal" "$delete_rule"
run_phase 'Removed.*'
echo "PASSED"
