#!/usr/bin/env bash
# Unzips the release into the end-to-end tests' Wine prefix as a player would:
# into a folder whose path holds blanks and non-ASCII letters. A second copy
# goes beside it without 169.txt.
#   unpack_in_prefix.sh E2E_STATE ZIP
# kibbo.exe is then C:\users\Łukasz\Poker Tools\kibbo-<version>\kibbo.exe,
# the copy without 169.txt the same under ...\Poker Tools\no ranking\.
set -euo pipefail
state=$(cd "${1:?e2e state folder}" && pwd)
zip=$(realpath "${2:?release zip}")
drive_c=$state/wineprefix/drive_c
[ -d "$drive_c" ] || { echo "no Wine prefix in $state: run the e2e setup first" >&2; exit 1; }
export LC_ALL=C.UTF-8
folder=$(basename "$zip" -win64.zip)

home="users/Łukasz/Poker Tools"
rm -rf "$drive_c/users/Łukasz"
mkdir -p "$drive_c/$home/no ranking"
python3 -m zipfile -e "$zip" "$drive_c/$home/"
python3 -m zipfile -e "$zip" "$drive_c/$home/no ranking/"
rm "$drive_c/$home/no ranking/$folder/169.txt"
[ -f "$drive_c/$home/$folder/kibbo.exe" ] && [ -f "$drive_c/$home/$folder/169.txt" ] ||
    { echo "the zip did not unpack to $folder/kibbo.exe and 169.txt" >&2; exit 1; }

echo "unpacked $(basename "$zip") into C:\\${home//\//\\} (and a copy without 169.txt)"
