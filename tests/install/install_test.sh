#!/usr/bin/env bash
# The programs as installed: a staged install (DESTDIR) with the files a
# desktop needs, desktop entries that pass desktop-file-validate, the Debian
# package and its control data, and the installed programs run by a normal
# user from another current folder: the editor writes the user's own
# ringdex.ini, the logger reads it, receives the router's datagram on port
# 514 through the helper that alone has the capability the package's
# postinst sets (also once a program that held the port lets it go), and
# keeps its history and settings in that same folder, the user's alone,
# also when it is started in its own folder, which the user may not write;
# a style plugin the user loads into the logger (QT_PLUGIN_PATH) cannot bind
# a port below 1024 from there; a new user's folder starts with the
# administrator's ringdex.ini from /etc/yobelo. Every program the test
# starts ends with it, however it ends (a time-out's kill included).
#
#   install_test.sh BUILD_DIR STYLE_PLUGIN
# Exit codes: 0 passed, 1 failed, 77 skipped (the machine cannot do it).
set -euo pipefail
build=$(cd "$1" && pwd)
style_plugin=$2

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*" >&2; exit 77; }
expect_in() {  # expect_in TEXT NEEDLE WHAT
  grep -qF -- "$2" <<< "$1" || fail "$3: no '$2' in:"$'\n'"$1"
}
# Waits up to 30 s for a command to succeed.
wait_for() {
  local i
  for ((i = 0; i < 300; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

[ "$(id -u)" -eq 0 ] || skip "needs root: setcap, and starting the programs as another user"
for tool in cpack dpkg-deb desktop-file-validate setcap getcap setpriv unshare nsenter ip Xvfb xdotool mount python3; do
  command -v "$tool" > /dev/null || skip "$tool is missing (tools/test.sh installs it)"
done

work=$(mktemp -d)
# Every program started in the background: each is also started with the
# parent-death signal (setpriv --pdeathsig KILL), so that a kill of this
# script, which runs no trap, ends them too.
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# A program that outlives the test holds a port or a display for the next.
check_ended() {  # check_ended PID WHAT
  ! kill -0 "$1" 2> /dev/null || fail "$2 ($1) still runs"
}
chmod 755 "$work"  # the normal user reaches the staged programs through it
stage=$work/stage

echo "== Staged install"
DESTDIR=$stage cmake --install "$build" --prefix /usr > "$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
expected=(
  etc/xdg/autostart/ringdex.desktop
  etc/yobelo/ringdex.ini
  usr/bin/ringcfg
  usr/bin/ringdex
  usr/libexec/yobelo/ringcfg
  usr/libexec/yobelo/ringdex
  usr/libexec/yobelo/ringdex-port
  usr/share/applications/ringcfg.desktop
  usr/share/applications/ringdex.desktop
  usr/share/icons/hicolor/scalable/apps/ringdex.svg
  usr/share/yobelo/shigai-NOTICE.txt
  usr/share/yobelo/shigai.txt
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/ringdex.png")
done
installed=$(cd "$stage" && find . ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "installed files differ:"$'\n'"$(diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed"))"
[ "$(readlink "$stage/usr/bin/ringcfg")" = ../libexec/yobelo/ringcfg ] || fail "ringcfg link"
[ "$(cat "$stage/etc/yobelo/ringdex.ini")" = "$(printf '[SYSTEM]\r\nSERVERPORT=514\r\nDETECT=Detect call at bri1 from\r\n[DIC]\r\nDIR=\r\nAUTOCPY=0\r')" ] ||
  fail "the administrator's ringdex.ini: $(od -c "$stage/etc/yobelo/ringdex.ini")"
for program in usr/bin/ringdex usr/libexec/yobelo/ringdex usr/libexec/yobelo/ringcfg usr/libexec/yobelo/ringdex-port; do
  [ -x "$stage/$program" ] || fail "$program is not executable"
done
for file in shigai.txt shigai-NOTICE.txt; do
  cmp -s "$stage/usr/share/yobelo/$file" "$build/bin/$file" ||
    fail "the installed $file is not the one beside the built programs"
done
for size in 16 22 24 32 48 64 128 256; do
  # A PNG's width and height: big-endian 32-bit numbers at bytes 16 and 20.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 \
    "$stage/usr/share/icons/hicolor/${size}x${size}/apps/ringdex.png")
  width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
  height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
  [ "$width $height" = "$size $size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done

echo "== Desktop entries"
for entry in usr/share/applications/ringdex.desktop usr/share/applications/ringcfg.desktop \
             etc/xdg/autostart/ringdex.desktop; do
  out=$(desktop-file-validate "$stage/$entry" 2>&1) || fail "$entry: $out"
  [ -z "$out" ] || fail "$entry: $out"
  exec_name=$(sed -n 's/^Exec=//p' "$stage/$entry")
  [ -x "$stage/usr/bin/$exec_name" ] || fail "$entry starts '$exec_name', which is not installed"
  [ "$(sed -n 's/^Icon=//p' "$stage/$entry")" = ringdex ] || fail "$entry: icon"
done
[ "$(sed -n 's/^Name=//p' "$stage/usr/share/applications/ringdex.desktop")" = Yobelo ] ||
  fail "the logger's menu name"
[ "$(sed -n 's/^Name=//p' "$stage/usr/share/applications/ringcfg.desktop")" = "Yobelo設定プログラム" ] ||
  fail "the editor's menu name"

echo "== Package"
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" > cpack.log 2>&1) ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/ringdex_*.deb)
info=$(dpkg-deb -I "$deb")
expect_in "$info" "Package: ringdex" "dpkg-deb -I"
depends=$(dpkg-deb -f "$deb" Depends)
# The receiving socket is the system's own (watched by the toolkit's loop):
# the package needs no network library of the toolkit.
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins \
                  fonts-noto-cjk libcap2-bin; do
  expect_in "$depends" "$dependency" "Depends"
done
expect_in "$info" "postinst" "dpkg-deb -I"
contents=$(dpkg-deb -c "$deb")
for file in "${expected[@]}"; do expect_in "$contents" "./$file" "dpkg-deb -c"; done
expect_in "$contents" "root/root" "dpkg-deb -c"
! grep -v 'root/root' <<< "$contents" | grep -q . || fail "files not owned by root: $contents"
dpkg-deb -e "$deb" "$work/control"
expect_in "$(cat "$work/control/conffiles")" /etc/xdg/autostart/ringdex.desktop "conffiles"
expect_in "$(cat "$work/control/conffiles")" /etc/yobelo/ringdex.ini "conffiles"
postinst=$(cat "$work/control/postinst")
expect_in "$postinst" "helper=/usr/libexec/yobelo/ringdex-port" "postinst"
expect_in "$postinst" 'setcap cap_net_bind_service=+ep "$helper"' "postinst"
readelf -d "$stage/usr/libexec/yobelo/ringdex-port" > "$work/helper-dynamic" || fail "readelf on the helper"
[ "$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' "$work/helper-dynamic")" = libc.so.6 ] ||
  fail "the helper links more than the C library: $(grep NEEDED "$work/helper-dynamic")"

echo "== The package's postinst on the staged helper"
cp /bin/true "$work/probe"
setcap cap_net_bind_service=+ep "$work/probe" 2> /dev/null ||
  skip "the file system of $work keeps no file capabilities"
helper=$stage/usr/libexec/yobelo/ringdex-port
sed "s|^helper=.*|helper=$helper|" "$work/control/postinst" > "$work/postinst"
sh "$work/postinst" configure || fail "postinst configure"
caps=$(getcap "$helper")
[[ "$caps" == *cap_net_bind_service=ep* ]] || fail "postinst set no capability on the helper ($caps)"
for program in ringdex ringcfg; do
  [ -z "$(getcap "$stage/usr/libexec/yobelo/$program")" ] || fail "$program has a capability: only the helper gets it"
done

echo "== Installed programs run by a normal user"
user=nobody
uid=$(id -u "$user")
gid=$(id -g "$user")
home=$work/home                  # the user's private home; no XDG_DATA_HOME set
elsewhere=$work/elsewhere        # the current folder the programs are started from
runtime=$work/runtime
mkdir -p "$home" "$elsewhere" "$runtime"
chown "$uid:$gid" "$home" "$elsewhere" "$runtime"
chmod 700 "$runtime"
folder=$home/.local/share/yobelo
# start_as_user LOG [nsenter ARGS --] ENV=VALUE... PROGRAM: starts the
# program in the background as the user, from the folder $from (the other
# folder unless set), with a clean environment; its process id is written to
# $started.
start_as_user() {
  local log=$1 enter=()
  shift
  if [ "$1" = nsenter ]; then
    while [ "$1" != -- ]; do enter+=("$1"); shift; done
    shift
  fi
  (cd "${from:-$elsewhere}" && exec "${enter[@]}" setpriv --reuid="$uid" --regid="$gid" --clear-groups \
     --pdeathsig KILL env -i HOME="$home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@") \
    > "$log" 2>&1 &
  started=$!
  pids+=("$started")
}

# The editor, on an X display, saves its defaults (port 514): the "設定保存"
# button at its designed place.
exec 3> "$work/display"
setpriv --pdeathsig KILL Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1024x768x24 > "$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -1 "$work/display")
start_as_user "$work/ringcfg.log" DISPLAY="$display" QT_QPA_PLATFORM=xcb "$stage/usr/bin/ringcfg"
ringcfg_pid=$started
wait_for env DISPLAY="$display" xdotool search --onlyvisible --name "Yobelo設定プログラム" > "$work/window" ||
  fail "ringcfg showed no window: $(cat "$work/ringcfg.log")"
window=$(head -1 "$work/window")
[ "$(stat -c %u /proc/$ringcfg_pid)" = "$uid" ] || fail "ringcfg does not run as $user"
DISPLAY=$display xdotool mousemove --window "$window" 141 444 click 1
wait_for grep -q SERVERPORT=514 "$folder/ringdex.ini" 2> /dev/null ||
  fail "ringcfg wrote no $folder/ringdex.ini: $(cat "$work/ringcfg.log")"
kill "$ringcfg_pid"
wait "$ringcfg_pid" 2> /dev/null || true
[ "$(stat -c %u "$folder/ringdex.ini")" = "$uid" ] || fail "ringdex.ini does not belong to $user"

# The logger, in a network namespace of its own: there port 514 is free and
# binding below 1024 needs the capability whatever this machine allows.
unshare -n true 2> /dev/null || skip "cannot create a private network namespace (unshare -n)"
setpriv --pdeathsig KILL unshare -n sh -c 'echo $$ > "$0"; exec sleep 600' "$work/netns" &
pids+=($!)
wait_for test -s "$work/netns" || fail "unshare -n"
netns=$(cat "$work/netns")
in_netns() { nsenter -t "$netns" -n "$@"; }
in_netns ip link set lo up || skip "cannot set up a private network namespace"
[ "$(in_netns cat /proc/sys/net/ipv4/ip_unprivileged_port_start)" -gt 514 ] ||
  fail "port 514 is open to every user in the private namespace"
bound() { in_netns grep -q ':0202 ' /proc/net/udp; }
# A program of root's holds port 514 when the logger starts (a syslog
# daemon): the logger reports it as it reports a port in use, and once the
# port is free its retry opens it through the helper.
in_netns setpriv --pdeathsig KILL python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 514))
open(sys.argv[1], "w").close()
time.sleep(600)' "$work/held" &
holder_pid=$!
pids+=("$holder_pid")
wait_for test -e "$work/held" || fail "could not hold port 514"
# A style plugin of the user's, loaded into the logger: it tries to bind
# port 1023 from inside it and writes down what came of it.
mkdir -p "$work/plugins/styles"
cp "$style_plugin" "$work/plugins/styles/"
chmod -R a+rX "$work/plugins"
start_as_user "$work/ringdex.log" nsenter -t "$netns" -n -- QT_QPA_PLATFORM=offscreen \
  QT_PLUGIN_PATH="$work/plugins" QT_STYLE_OVERRIDE=hostile RINGDEX_TEST_PROBE="$runtime/probe" \
  "$stage/usr/bin/ringdex"
ringdex_pid=$started
wait_for grep -qF "UDPポート 514 を開けません: 他のプログラムが使用中です." "$work/ringdex.log" ||
  fail "ringdex did not report port 514 in use: $(cat "$work/ringdex.log")"
wait_for test -s "$runtime/probe" || fail "the style plugin was not loaded: $(cat "$work/ringdex.log")"
[ "$(cat "$runtime/probe")" = "refused 13" ] ||
  fail "the plugin inside the logger tried port 1023: $(cat "$runtime/probe") (13 is EACCES)"
kill "$holder_pid"
wait "$holder_pid" 2> /dev/null || true
wait_for bound || fail "ringdex did not bind port 514 once it was free: $(cat "$work/ringdex.log")"
in_netns bash -c 'printf "<190>Jun 10 14:03:27 192.168.0.1 [ISDN] Detect call at bri1 from 0312345678" \
  > /dev/udp/127.0.0.1/514'
# The number hyphenated by the area codes the user's folder took from the
# package: 0312345678 is Tokyo's.
wait_for grep -q 03-1234-5678 "$folder/history.txt" 2> /dev/null ||
  fail "the call did not reach $folder/history.txt: $(cat "$work/ringdex.log")"
kill -TERM "$ringdex_pid"
wait "$ringdex_pid" || fail "ringdex ended with $?: $(cat "$work/ringdex.log")"
# No helper is left behind: each ended once it had handed the port over.
! pgrep -x ringdex-port > /dev/null || fail "a helper still runs: $(pgrep -a -x ringdex-port)"

ini=$(cat "$folder/ringdex.ini")
expect_in "$ini" "SERVERPORT=514" "ringdex.ini (the editor's keys)"
expect_in "$ini" "DETECT=Detect call at bri1 from" "ringdex.ini (the editor's keys)"
expect_in "$ini" "[POS]" "ringdex.ini (the logger's keys at its end)"
[ "$(stat -c %u "$folder/history.txt")" = "$uid" ] || fail "history.txt does not belong to $user"
# The call records are the user's alone, whatever the file mode mask lets
# through: the folders made for them and every file the programs made.
for made in "$home/.local" "$home/.local/share" "$folder"; do
  [ "$(stat -c %a "$made")" = 700 ] || fail "$made is open to others: $(stat -c %A "$made")"
done
for file in ringdex.ini history.txt shigai.txt; do
  [ "$(stat -c %a "$folder/$file")" = 600 ] || fail "$file is open to others: $(stat -c %A "$folder/$file")"
done
[ -z "$(ls -A "$elsewhere")" ] || fail "files were written to the current folder: $(ls -A "$elsewhere")"
[ ! -e "$stage/usr/libexec/yobelo/ringdex.ini" ] || fail "a ringdex.ini beside the installed programs"

echo "== The logger started in its own folder, as a file manager starts it"
# The folder is root's: every call would be lost there, and the end could
# not save. The logger keeps its data files in the user's folder instead.
programs=$stage/usr/libexec/yobelo
from=$programs start_as_user "$work/ringdex-own-folder.log" nsenter -t "$netns" -n -- \
  QT_QPA_PLATFORM=offscreen "$programs/ringdex"
ringdex_pid=$started
wait_for bound || fail "ringdex did not bind port 514: $(cat "$work/ringdex-own-folder.log")"
in_netns bash -c 'printf "<190>Jun 10 14:03:28 192.168.0.1 [ISDN] Detect call at bri1 from 0399999999" \
  > /dev/udp/127.0.0.1/514'
wait_for grep -q 03-9999-9999 "$folder/history.txt" ||
  fail "the call did not reach $folder/history.txt: $(cat "$work/ringdex-own-folder.log")"
kill -TERM "$ringdex_pid"
wait "$ringdex_pid" || fail "ringdex ended with $?: $(cat "$work/ringdex-own-folder.log")"
[ -z "$(ls -A "$programs" | grep -v -x -e ringdex -e ringcfg -e ringdex-port)" ] ||
  fail "files were written beside the programs: $(ls -A "$programs")"
head -1 "$folder/history.txt" | LC_ALL=C grep -qF "$(printf '\x8fI\x97\xb9----')" ||  # 終了----
  fail "no stop marker on top of $folder/history.txt"

echo "== A new user's folder starts with the administrator's settings and the area codes"
# The package's /etc/yobelo as the installed package lays it out, seen by
# the programs alone: /etc with the staged files over it, in a mount
# namespace of their own (and a network namespace, for the port).
new_home=$work/new-home
mkdir -p "$new_home"
chown "$uid:$gid" "$new_home"
(cd "$elsewhere" && exec unshare -m -n sh -c \
   'mount -t overlay overlay -o "lowerdir=$0/etc:/etc" /etc && shift && exec "$@"' "$stage" -- \
   setpriv --reuid="$uid" --regid="$gid" --clear-groups --pdeathsig KILL \
   env -i HOME="$new_home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 \
   QT_QPA_PLATFORM=offscreen "$stage/usr/bin/ringdex") > "$work/ringdex-new-user.log" 2>&1 &
new_pid=$!
pids+=("$new_pid")
new_folder=$new_home/.local/share/yobelo
wait_for nsenter -t "$new_pid" -n grep -q ':0202 ' /proc/net/udp ||
  fail "the new user's logger did not start: $(cat "$work/ringdex-new-user.log")"
cmp "$stage/etc/yobelo/ringdex.ini" "$new_folder/ringdex.ini" ||
  fail "the new user's ringdex.ini is no copy of the administrator's: $(cat "$work/ringdex-new-user.log")"
cmp "$stage/usr/share/yobelo/shigai.txt" "$new_folder/shigai.txt" ||
  fail "the new user's shigai.txt is no copy of the package's"
kill -TERM "$new_pid"
wait "$new_pid" || fail "ringdex ended with $?: $(cat "$work/ringdex-new-user.log")"
for pid in "$ringcfg_pid" "$ringdex_pid" "$new_pid" "$holder_pid"; do check_ended "$pid" "a program the test ended"; done
echo "PASSED"
