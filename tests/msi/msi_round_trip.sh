#!/usr/bin/env bash
# tests/msi/msi_round_trip.sh MSI: installs velkaro.msi under Wine as a
# user would (msiexec /i, no questions), checks what it put in place, runs
# the installed velkaro-check.exe, removes it again (msiexec /x) and checks
# that all of it is gone: the files (the README as README.txt, which Windows
# opens), the Start menu entry, "Open with Velkaro" on folders, on a
# folder's background and on drives, and the entry in installed programs
# with its icon, folder and size. Runs in the Wine prefix of WINEPREFIX.
set -euo pipefail
msi=$(realpath "$1")
: "${WINEPREFIX:?WINEPREFIX names the Wine prefix}"
drive_c="$WINEPREFIX/drive_c"
install="$drive_c/Program Files/Velkaro"
# The install is for all users (ALLUSERS=1), where Windows takes the common
# Start menu; Wine's installer puts it in the user's.
menus=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velkaro.lnk"
       "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Velkaro.lnk")
shortcut() { [ -f "${menus[0]}" ] || [ -f "${menus[1]}" ]; }
classes='HKLM\Software\Classes'
# Each place "Open with Velkaro" stands, and the folder argument it passes:
# %1 for a folder or drive, %V for the folder whose background was clicked.
declare -A verbs=([Directory]=%1 ['Directory\Background']=%V [Drive]=%1)
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
failed=0
fail() { echo "msi_round_trip: $*" >&2; failed=1; }

# The value a registry key has, by Wine's reg.exe; empty when there is none.
value_of() {
  local which=(/ve)
  [ -n "${2:-}" ] && which=(/v "$2")
  wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *[^ ]* *REG_[A-Z_]* *//p' | head -n 1
}

# An entry of installed programs named Velkaro, by its DisplayName.
velkaro_entry() {
  local key
  for key in $(wine reg query "$uninstall" 2>/dev/null | tr -d '\r' | grep -i '^HKEY'); do
    [ "$(value_of "$key" DisplayName)" = Velkaro ] && { echo "$key"; return 0; }
  done
  return 1
}

wine msiexec /i "$(winepath -w "$msi")" /qn
for file in velkaro.exe velkaro-check.exe README.txt LICENSE; do
  [ -f "$install/$file" ] || fail "no $file in Program Files\\Velkaro after the install"
done
[ ! -e "$install/README.md" ] || fail "README.md, which Windows has no program for, is installed"
# The README as Notepad reads it on any version: a byte order mark, CR LF.
[ "$(head -c 3 "$install/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt has no UTF-8 byte order mark"
! grep -q -v $'\r$' "$install/README.txt" || fail "README.txt has lines that do not end in CR LF"
shortcut || fail "no Start menu shortcut after the install"
for place in "${!verbs[@]}"; do
  verb="$classes\\$place\\shell\\Velkaro"
  [ "$(value_of "$verb")" = "Open with Velkaro" ] || fail "no \"Open with Velkaro\" in $verb"
  command=$(value_of "$verb\\command")
  [ "$command" = "\"C:\\Program Files\\Velkaro\\velkaro.exe\" \"${verbs[$place]}\"" ] ||
    fail "$verb runs: $command"
done
entry=$(velkaro_entry) || fail "no Velkaro in installed programs"
if [ -n "${entry:-}" ]; then
  [ -n "$(value_of "$entry" UninstallString)" ] || fail "$entry has no UninstallString"
  [ -n "$(value_of "$entry" DisplayVersion)" ] || fail "$entry has no DisplayVersion"
  icon=$(value_of "$entry" DisplayIcon)
  [ "$icon" = 'C:\Program Files\Velkaro\velkaro.exe,0' ] || fail "$entry has DisplayIcon $icon"
  location=$(value_of "$entry" InstallLocation)
  [ "$location" = 'C:\Program Files\Velkaro\' ] || fail "$entry has InstallLocation $location"
  # In KiB, within one of what the files take.
  size=$(value_of "$entry" EstimatedSize)
  bytes=$(cat "$install"/* | wc -c)
  if ! [[ $size == 0x* ]] || [ $((size - (bytes + 1023) / 1024)) -lt -1 ] ||
     [ $((size - (bytes + 1023) / 1024)) -gt 1 ]; then
    fail "$entry has EstimatedSize $size, not the $(((bytes + 1023) / 1024)) KiB installed"
  fi
fi
# The installed checker runs, on the sample data.
status=0
wine "C:\\Program Files\\Velkaro\\velkaro-check.exe" --version </dev/null >/dev/null || status=$?
[ "$status" = 0 ] || fail "the installed velkaro-check.exe --version exits $status"

wine msiexec /x "$(winepath -w "$msi")" /qn
[ ! -e "$install" ] || fail "Program Files\\Velkaro is still there after the removal"
! shortcut || fail "the Start menu shortcut is still there after the removal"
for place in "${!verbs[@]}"; do
  verb="$classes\\$place\\shell\\Velkaro"
  [ -z "$(value_of "$verb")" ] && [ -z "$(value_of "$verb\\command")" ] ||
    fail "$verb is still there after the removal"
done
velkaro_entry >/dev/null && fail "Velkaro is still in installed programs after the removal"
[ "$failed" = 0 ] && echo "velkaro.msi installs and removes cleanly" >&2
exit "$failed"
