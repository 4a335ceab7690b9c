#!/usr/bin/env bash
# tests/msi/msi_round_trip.sh MSI: installs velkaro.msi under Wine as a
# user would (msiexec /i, no questions), checks what it put in place, runs
# the installed velkaro-check.exe, removes it again (msiexec /x) and checks
# that all of it is gone. Runs in the Wine prefix of WINEPREFIX.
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
verb='HKLM\Software\Classes\Directory\shell\Velkaro'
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
for file in velkaro.exe velkaro-check.exe README.md LICENSE; do
  [ -f "$install/$file" ] || fail "no $file in Program Files\\Velkaro after the install"
done
shortcut || fail "no Start menu shortcut after the install"
[ "$(value_of "$verb")" = "Open with Velkaro" ] || fail "no folder verb \"Open with Velkaro\""
command=$(value_of "$verb\\command")
[ "$command" = '"C:\Program Files\Velkaro\velkaro.exe" "%1"' ] ||
  fail "the folder verb runs: $command"
entry=$(velkaro_entry) || fail "no Velkaro in installed programs"
if [ -n "${entry:-}" ]; then
  [ -n "$(value_of "$entry" UninstallString)" ] || fail "$entry has no UninstallString"
  [ -n "$(value_of "$entry" DisplayVersion)" ] || fail "$entry has no DisplayVersion"
fi
# The installed checker runs, on the sample data.
status=0
wine "C:\\Program Files\\Velkaro\\velkaro-check.exe" --version </dev/null >/dev/null || status=$?
[ "$status" = 0 ] || fail "the installed velkaro-check.exe --version exits $status"

wine msiexec /x "$(winepath -w "$msi")" /qn
[ ! -e "$install" ] || fail "Program Files\\Velkaro is still there after the removal"
! shortcut || fail "the Start menu shortcut is still there after the removal"
[ -z "$(value_of "$verb")" ] && [ -z "$(value_of "$verb\\command")" ] ||
  fail "the folder verb is still there after the removal"
velkaro_entry >/dev/null && fail "Velkaro is still in installed programs after the removal"
[ "$failed" = 0 ] && echo "velkaro.msi installs and removes cleanly" >&2
exit "$failed"
