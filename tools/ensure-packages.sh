#!/usr/bin/env bash
# Installs those of the named Debian packages that are missing (apt-get, with
# sudo when not root). An argument @<set> stands for a set of tools/packages.txt
# ("@programs @tests"); other arguments are package names. Installs nothing
# when all are there. Without root and without sudo it says what to run as
# root, and stops.
set -euo pipefail
list="$(dirname "$0")/packages.txt"

wanted=()
for arg in "$@"; do
  if [[ $arg == @* ]]; then
    line=$(grep -E "^${arg#@}:" "$list") || { echo "No package set '${arg#@}' in $list" >&2; exit 2; }
    read -r -a names <<< "${line#*:}"
    wanted+=("${names[@]}")
  else
    wanted+=("$arg")
  fi
done

missing=()
for p in "${wanted[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue  # named by two sets
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "These Debian packages are missing, and installing them needs root." >&2
    echo "Run this as root (for example after 'su -'), then run this command again:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
