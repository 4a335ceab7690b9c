# The Windows side of tools/test: cross-builds the Windows programs into
# build-windows/ (executables in build-windows/bin/) with mingw-w64, runs
# their tests under Wine, and checks that velkaro-check.exe writes the very
# bytes the Linux build writes. Expects setup.sh to be sourced and the Linux
# build to be in build/.
#
# Wine's prefix lives in build-windows/wine, so a clean clone makes its own.
# A persistent wineserver with the prefix started before anything runs keeps
# Wine's background services from holding a test's output pipe open (which
# would make CTest's test discovery wait until it times out). One virtual
# display serves the whole step: Wine's desktop process, started with the
# prefix, keeps the display it found, so it must find the one the window
# tests use.

velkaro_test_windows() {
  if [ "${VELKARO_TEST_WINDOWS:-1}" = 0 ]; then
    echo "tools/test: Windows side skipped (VELKARO_TEST_WINDOWS=0)" >&2
    return 0
  fi
  velkaro_ensure_packages "${VELKARO_BUILD_PACKAGES[@]}" "${VELKARO_WINDOWS_PACKAGES[@]}"
  (
    set -euo pipefail
    local started=$SECONDS
    export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
    # No Mono or Gecko: nothing here needs them, and asking for them stalls.
    export WINEDLLOVERRIDES="mscoree=;mshtml="
    mkdir -p "$WINEPREFIX"
    cmake -S . -B build-windows -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVELKARO_WINDOW=ON >/dev/null
    # The window tests open real windows: Wine needs a display for them.
    local display_file xvfb
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp \
      3>"$display_file" >/dev/null 2>&1 &
    xvfb=$!
    trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
    while [ ! -s "$display_file" ]; do
      kill -0 "$xvfb" 2>/dev/null || { echo "tools/test: Xvfb did not start" >&2; exit 1; }
      sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$display_file")"
    wineserver -p
    wineboot -i </dev/null >/dev/null 2>&1
    cmake --build build-windows
    ctest --test-dir build-windows --output-on-failure -j2
    # The window at 96, 120 and 144 dpi, with Wine's and Windows 10's
    # frames; its pictures land in build-windows/pictures.
    tests/win32/dpi_frames_test.sh build-windows/bin/win32_window_test.exe \
      build-windows/pictures
    cmake --build build-windows --target windows-zip
    tests/msi/msi_round_trip.sh build-windows/velkaro.msi
    velkaro_compare_windows_output
    echo "tools/test: Windows side took $((SECONDS - started)) s" >&2
  )
}

# velkaro-check.exe under Wine and build/bin/velkaro-check give the same
# bytes and exit status on the sample data and on a copy of it whose folder
# and file names are in other letter case, but for the paths: Windows
# writes the folder with '\' for each '/', and '\' below it in gnu, json and
# junit (Code Quality's paths are the repository's, with '/' on every
# system). Standard error is the same but for the lines with Windows' own
# words for an error's code.
# The Linux build's output on standard input as the Windows build writes
# it: gnu's "FOLDER/Script/x.txt:", json's "FOLDER/Script/x.txt" (a "path"
# value) and junit's "FOLDER/Script/x.txt:" (a failure's record) with '\'
# between the parts, and FOLDER alone (an error's text, json's "folder")
# with '\' for '/'. A second argument, json or codequality, says that the
# output is JSON, whose '\' is written "\\"; codequality keeps its paths.
velkaro_windows_paths() {
  FOLDER="$1" FORM="${2:-}" perl -pe '
    BEGIN {
      $F = $ENV{FOLDER};
      ($W = $F) =~ tr{/}{\\};
      ($J = $W) =~ s{\\}{\\\\}g;
      $R = $ENV{FORM} ne "" ? $J : $W;
      $paths = $ENV{FORM} ne "codequality";
    }
    if ($paths) {
      s{^\Q$F\E/([^/:]+)/([^/:]+):}{$W\\$1\\$2:};
      s{("(?:client_)?path": ?")\Q$F\E/([^/"]+)/([^/"]+)"}{$1$J\\\\$2\\\\$3"}g;
      s{(>|client record: )\Q$F\E/([^/:<]+)/([^/:<]+):}{$1$W\\$2\\$3:}g;
    }
    s{\Q$F\E(?!/)}{$R}g;'
}

velkaro_compare_windows_output() {
  local other_case failed=0 folder args linux windows linux_err windows_err
  local status_l status_w form
  other_case=$(mktemp -d)
  mkdir -p "$other_case/SCRIPT" "$other_case/Client"
  cp -p data/sample/Script/Itemdata.txt "$other_case/SCRIPT/ITEMDATA.TXT"
  cp -p data/sample/Script/npcdata.txt "$other_case/SCRIPT/NpcData.txt"
  cp -p data/sample/client/Itemname-e.txt "$other_case/Client/itemname-E.TXT"
  cp -p data/sample/client/armorgrp.txt "$other_case/Client/ArmorGrp.txt"
  cp -p data/sample/client/weapongrp.txt "$other_case/Client/WEAPONGRP.txt"
  cp -p data/sample/client/etcitemgrp.txt "$other_case/Client/etcItemGrp.txt"
  cp -p data/sample/client/npcgrp.txt "$other_case/Client/NPCGRP.TXT"
  linux=$(mktemp) windows=$(mktemp) linux_err=$(mktemp) windows_err=$(mktemp)
  # The last folder lacks Script: an error, on standard error.
  for folder in data/sample "$other_case" "$other_case/Client"; do
    for args in "--format tsv --raw all" "--format text all" "--format gnu --raw all" \
      "--format json items" "--format codequality --warnings all" "--format junit all"; do
      status_l=0 status_w=0
      form=
      [[ $args == *json* ]] && form=json
      [[ $args == *codequality* ]] && form=codequality
      # shellcheck disable=SC2086
      build/bin/velkaro-check $args "$folder" 2>"$linux_err.all" |
        velkaro_windows_paths "$folder" $form >"$linux" || status_l=$?
      velkaro_windows_paths "$folder" <"$linux_err.all" >"$linux_err"
      # shellcheck disable=SC2086
      wine build-windows/bin/velkaro-check.exe $args "$folder" \
        >"$windows" 2>"$windows_err.all" </dev/null || status_w=$?
      grep -v '^velkaro-check: Windows says: ' "$windows_err.all" >"$windows_err" || true
      if ! cmp -s "$linux" "$windows" || ! cmp -s "$linux_err" "$windows_err" ||
        [ "$status_l" != "$status_w" ]; then
        echo "velkaro-check.exe $args $folder differs from the Linux build (status $status_w, not $status_l):" >&2
        diff <(od -c "$linux"; cat "$linux_err") <(od -c "$windows"; cat "$windows_err") |
          head -20 >&2 || true
        failed=1
      fi
    done
  done
  rm -rf "$other_case" "$linux" "$windows" "$linux_err" "$windows_err" \
    "$windows_err.all" "$linux_err.all"
  [ "$failed" = 0 ] && echo "velkaro-check.exe writes what the Linux build writes" >&2
  return "$failed"
}
