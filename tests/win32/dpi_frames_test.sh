#!/usr/bin/env bash
# tests/win32/dpi_frames_test.sh TEST_EXE [PICTURES]: the window's DPI tests
# (Win32Dpi*) under Wine at 96, 120 and 144 dpi, each with the frames Wine
# draws by default and with Windows 10-sized ones, and with Windows 10's
# frames at 96 and 144 dpi also with a Russian interface language. With
# PICTURES, a folder, each run also saves the window after Check all on the
# sample data there as window-DPI-FRAMES[-ru].png, with Windows 10's frames
# also maximized (-maximized); with VELKARO_PICTURES_OPEN=1 also with
# "More checks…", the warnings, About, the editor command, the record limit
# and --help open (-more, -warnings, -about, -editor, -limit, -help). Runs
# in the prefix of WINEPREFIX on DISPLAY (no window manager: Wine draws the
# frames by the metrics set here), restarting its wineserver for each
# setting, and puts the settings back at the end.
set -euo pipefail
test_exe=$1
pictures=${2:-}
: "${WINEPREFIX:?}" "${DISPLAY:?}"
desktop='HKCU\Control Panel\Desktop'
metrics="$desktop\\WindowMetrics"
fonts='HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'

restart() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  wineboot -i </dev/null >/dev/null 2>&1 || true
}
set_dpi() {
  wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine reg add "$fonts" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
# Windows 10's frames: a padded border and a taller caption.
set_frames() {
  if [ "$1" = windows10 ]; then
    wine reg add "$metrics" /v PaddedBorderWidth /t REG_SZ /d -60 /f >/dev/null 2>&1
    wine reg add "$metrics" /v BorderWidth /t REG_SZ /d -15 /f >/dev/null 2>&1
    wine reg add "$metrics" /v CaptionHeight /t REG_SZ /d -330 /f >/dev/null 2>&1
  else
    for name in PaddedBorderWidth BorderWidth CaptionHeight; do
      wine reg delete "$metrics" /v "$name" /f >/dev/null 2>&1 || true
    done
  fi
}
# No window manager: Wine draws the frames itself, by the metrics above.
set_managed() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$1" /f >/dev/null 2>&1
}
put_back() {
  set_dpi 96
  set_frames wine
  set_managed Y
  restart
}
trap put_back EXIT
# The window names its folder in the status line: the sample data as a
# user's C:\Game.
if [ -n "$pictures" ]; then
  mkdir -p "$pictures"
  rm -rf "$WINEPREFIX/drive_c/Game"
  cp -r "$(dirname "$0")/../../data/sample" "$WINEPREFIX/drive_c/Game"
fi

set_managed N
# The pointer out of the pictures' way, where it would bring up a tool tip.
if [ -n "$pictures" ] && command -v xdotool >/dev/null; then xdotool mousemove 4000 4000; fi
failed=0
for frames in wine windows10; do
  for dpi in 96 120 144; do
    set_dpi "$dpi"
    set_frames "$frames"
    restart
    languages=(en)
    [ "$frames" = windows10 ] && [ "$dpi" != 120 ] && languages+=(ru)
    for language in "${languages[@]}"; do
      # With Windows 10's frames also maximized and with what opens beside
      # it, for their pictures.
      shapes=(start)
      if [ -n "$pictures" ] && [ "$frames" = windows10 ]; then
        shapes+=(maximized)
        [ "${VELKARO_PICTURES_OPEN:-0}" = 1 ] && shapes+=(more warnings about editor limit help)
      fi
      for shape in "${shapes[@]}"; do
        run=(env VELKARO_EXPECT_DPI="$dpi" VELKARO_EXPECT_FRAMES="$frames")
        # The interface language Wine gives programs, as the system's.
        [ "$language" = ru ] && run+=(LC_ALL=ru_RU.UTF-8)
        filter='Win32Dpi*'
        place=
        if [ -n "$pictures" ]; then
          place=$(mktemp)
          rm -f "$place"
          run+=(VELKARO_SHOT="$(winepath -w "$place")" VELKARO_SHOT_FOLDER='C:\Game')
        fi
        if [ "$shape" != start ]; then
          filter='Win32DpiWindowTest.HeldForAPicture*'
          if [ "$shape" = maximized ]; then
            run+=(VELKARO_SHOT_MAXIMIZED=1)
          else
            run+=(VELKARO_SHOT_SHOW="$shape")
          fi
        fi
        name="window-$dpi-$frames"
        [ "$language" = ru ] && name+=-ru
        [ "$shape" != start ] && name+="-$shape"
        echo "dpi_frames_test: $dpi dpi, $frames frames, $language, $shape" >&2
        "${run[@]}" wine "$test_exe" --gtest_filter="$filter" --gtest_brief=1 </dev/null &
        test_pid=$!
        if [ -n "$place" ]; then
          for _ in $(seq 1 300); do [ -s "$place" ] && break; sleep 0.1; done
          if read -r left top width height <"$place"; then
            # A maximized frame reaches past the screen's edges.
            if [ "$left" -lt 0 ]; then width=$((width + 2 * left)); left=0; fi
            if [ "$top" -lt 0 ]; then height=$((height + top)); top=0; fi
            sleep 1
            import -window root -crop "${width}x${height}+${left}+${top}" +repage \
              "$pictures/$name.png"
          fi
          rm -f "$place"
        fi
        if ! wait "$test_pid"; then
          echo "dpi_frames_test: fails at $dpi dpi with $frames frames, $language, $shape" >&2
          failed=1
        fi
      done
    done
  done
done
[ "$failed" = 0 ] && echo "dpi_frames_test: laid out at every DPI and frame" >&2
exit "$failed"
