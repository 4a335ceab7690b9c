#!/usr/bin/env bash
# Tests the Debian packages and the install rules without installing
# anything on the machine:
#  - builds velkaro-check_*.deb and velkaro_*.deb with tools/package and
#    unpacks them into a temporary root with dpkg-deb -x; checks their files
#    and dependencies: velkaro-check's name no Qt, velkaro's name Qt and
#    velkaro-check of its own version;
#  - installs velkaro-check with apt into a fresh Debian root made by
#    mmdebstrap (where it is installed; VELKARO_TEST_CLEAN_ROOT=0 skips
#    it), finds no Qt there, and runs it there on data/sample;
#  - runs the unpacked velkaro-check on data/sample and compares its output
#    and exit status with REFERENCE_BUILD/bin/velkaro-check's; starts the
#    unpacked window;
#  - opens both manual pages with man -l (text, no warnings), validates the
#    desktop entry, completes --format with the unpacked bash completion,
#    finds every page the installed README links, and runs lintian on each
#    package, which must report no error and no warning;
#  - builds without the window (and without tests and benchmarks) in
#    build-package-cli/, which must need neither Qt, GoogleTest nor Google
#    Benchmark, and checks what it installs and packages.
# Usage: tests/package/check_package.sh [REFERENCE_BUILD]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
reference="${1:-build}/bin/velkaro-check"
[ -x "$reference" ] || { echo "check_package: $reference is missing" >&2; exit 2; }
reference="$(cd "$(dirname "$reference")" && pwd)/velkaro-check"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

debs=$(tools/package)
check_deb=$(sed -n 1p <<<"$debs")
window_deb=$(sed -n 2p <<<"$debs")
echo "packages: $check_deb $window_deb"
root="$scratch/root"
dpkg-deb -x "$check_deb" "$root"
check_files=$(dpkg-deb -c "$check_deb")
dpkg-deb -x "$window_deb" "$root"
window_files=$(dpkg-deb -c "$window_deb")

# Files that each package must hold.
holds() {  # holds LISTING FILE...: each FILE is in the package's LISTING
  local listing=$1 file
  shift
  for file in "$@"; do
    grep -q " \./$file\$" <<<"$listing" || fail "$(basename "$deb") lacks /$file"
  done
}
deb=$check_deb holds "$check_files" \
  usr/bin/velkaro-check usr/share/man/man1/velkaro-check.1.gz \
  usr/share/bash-completion/completions/velkaro-check \
  usr/share/doc/velkaro-check/README.md usr/share/doc/velkaro-check/LICENSE \
  usr/share/doc/velkaro-check/copyright usr/share/doc/velkaro-check/changelog.gz
deb=$window_deb holds "$window_files" \
  usr/bin/velkaro usr/share/applications/velkaro.desktop \
  usr/share/icons/hicolor/scalable/apps/velkaro.svg \
  usr/share/icons/hicolor/32x32/apps/velkaro.png \
  usr/share/man/man1/velkaro.1.gz \
  usr/share/doc/velkaro/copyright usr/share/doc/velkaro/changelog.gz
if grep -Eq 'usr/bin/velkaro$|applications|icons|velkaro\.1\.gz' <<<"$check_files"; then
  fail "velkaro-check holds a part of the window"
fi

# Dependencies: the checker's name no Qt (it carries its C++ runtime); the
# window's name the libraries it links, Qt's display plugins, which Qt loads
# at run time, and the checker of the same version.
version=$(dpkg-deb -f "$check_deb" Version)
check_depends=$(dpkg-deb -f "$check_deb" Depends)
if grep -Eiq 'qt|libx11|libgl|libxcb' <<<"$check_depends"; then
  fail "velkaro-check depends on a window system: $check_depends"
fi
[[ ", $check_depends," == *", libc6 "* ]] || fail "velkaro-check's Depends lacks libc6: $check_depends"
depends=$(dpkg-deb -f "$window_deb" Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
               qt6-qpa-plugins "velkaro-check (= $version)"; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "velkaro's Depends lacks $package: $depends"
done

# velkaro-check installed by apt into a fresh Debian root: it installs and
# runs where no Qt is, and gives the build's output there.
if [ "${VELKARO_TEST_CLEAN_ROOT:-1}" != 0 ] && command -v mmdebstrap >/dev/null &&
   [ "$(id -u)" -eq 0 ]; then
  clean="$scratch/clean-root"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # apt in the new root installs the package file and what it depends on.
  if mmdebstrap --quiet --variant=apt \
       --customize-hook="copy-in $check_deb /tmp" \
       --customize-hook="chroot \"\$1\" apt-get install -y -q --no-install-recommends /tmp/$(basename "$check_deb")" \
       "$suite" "$clean" >"$scratch/mmdebstrap.log" 2>&1; then
    qt=$(chroot "$clean" dpkg-query -W -f='${Package}\n' 2>/dev/null | grep -i qt || true)
    [ -z "$qt" ] || fail "installing velkaro-check brought Qt: $qt"
    cp -r data/sample "$clean/sample"
    want_status=0 got_status=0
    want=$(cd data && "$reference" --format json --warnings all sample 2>&1) || want_status=$?
    got=$(chroot "$clean" sh -c 'cd / && velkaro-check --format json --warnings all sample' 2>&1) ||
      got_status=$?
    [ "$want" == "$got" ] && [ "$want_status" == "$got_status" ] ||
      fail "velkaro-check in a clean root: exit $got_status, want $want_status; $got"
    echo "clean root: velkaro-check installed by apt without Qt and runs"
  else
    fail "mmdebstrap could not make a root with velkaro-check: $(tail -n 5 "$scratch/mmdebstrap.log")"
  fi
else
  echo "clean root: skipped (needs mmdebstrap and root; VELKARO_TEST_CLEAN_ROOT=0 skips it)"
fi

# The unpacked velkaro-check gives what the built one gives: every check,
# every form, raw bytes, an error.
installed="$root/usr/bin/velkaro-check"
compare() {  # compare ARGS...: same standard output and exit status
  local want got want_status=0 got_status=0
  want=$("$reference" "$@" 2>/dev/null) || want_status=$?
  got=$("$installed" "$@" 2>/dev/null) || got_status=$?
  [ "$want" == "$got" ] || fail "velkaro-check $*: the output differs"
  [ "$want_status" == "$got_status" ] ||
    fail "velkaro-check $*: exit $got_status, want $want_status"
}
for check in items npcs all; do
  for format in text tsv json gnu codequality junit; do
    compare --format "$format" "$check" data/sample
  done
  compare --raw "$check" data/sample
done
compare all data/sample/client  # a folder without Script and client
compare all data/sample/no-such-folder
status=0
"$installed" all data/sample >/dev/null || status=$?
[ "$status" -eq 1 ] || fail "velkaro-check all data/sample: exit $status, want 1"
[[ $("$installed" --version) == *"$version"* ]] ||
  fail "velkaro-check --version does not say $version"

# The unpacked window starts and keeps running (Qt draws into memory here);
# a library it cannot load would end it at once.
status=0
(cd data/sample && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" \
   timeout 3 "$root/usr/bin/velkaro" >/dev/null 2>&1) || status=$?
[ "$status" -eq 124 ] || fail "the unpacked velkaro ended at once with exit $status"

# Manual pages: text and no warnings from man or groff.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err") ||
    fail "man -l $name failed"
  [[ $text == *NAME*"$name"* ]] || fail "man -l $name shows no NAME section"
  [ ! -s "$scratch/man.err" ] || fail "man -l $name warns: $(cat "$scratch/man.err")"
done

# The desktop entry.
desktop="$root/usr/share/applications/velkaro.desktop"
if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
grep -qx 'Exec=velkaro %f' "$desktop" || fail "velkaro.desktop does not run velkaro %f"
# A checker must never become the program that opens folders.
! grep -q '^MimeType=.*inode/directory' "$desktop" || fail "velkaro.desktop claims folders"

# Every page and picture the installed README links by a relative path is
# installed beside it.
docs="$root/usr/share/doc/velkaro-check"
links=$(grep -o '\]([^)#]*' "$docs/README.md" | sed 's/^](//' | grep -v '^[a-z]*:' || true)
[ -n "$links" ] || fail "the README links nothing"
while read -r link; do
  [ -z "$link" ] || [ -f "$docs/$link" ] || fail "the installed README links $link, which is not installed"
done <<<"$links"
# It is read in about ten minutes.
words=$(wc -w <"$docs/README.md")
[ "$words" -le 3000 ] || fail "the README has $words words, more than 3000"

# The installed completion completes --format, and the checks as the
# unpacked velkaro-check lists them.
bash tests/package/completion_test.sh \
    "$root/usr/share/bash-completion/completions/velkaro-check" "$root/usr/bin" >/dev/null ||
  fail "the installed bash completion fails tests/package/completion_test.sh"

# lintian: no errors, no warnings (informational tags are only listed).
lintian_check() {  # lintian_check DEB: lists the tags; fails on E: or W:
  local tags status=0
  tags=$(lintian --display-info "$1" 2>&1) || status=$?
  tags=$(grep -v 'running with root privileges is not recommended' <<<"$tags" || true)
  [ -z "$tags" ] || sed 's/^/lintian:   /' <<<"$tags"
  if [ "$status" -ne 0 ] || grep -q '^[EW]:' <<<"$tags"; then
    fail "lintian $(basename "$1"): exit $status, errors or warnings above"
  fi
}
lintian_check "$check_deb"
lintian_check "$window_deb"

# A build without the window, tests and benchmarks.
cli=build-package-cli
cmake -S . -B "$cli" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKARO_WINDOW=OFF \
      -DVELKARO_TESTS=OFF -DVELKARO_BENCH=OFF >/dev/null
if grep -Eq '^(Qt6_DIR|GTEST_INCLUDE_DIR|GTest_DIR|benchmark_DIR):' "$cli/CMakeCache.txt"; then
  fail "the build without window, tests and benchmarks looked for Qt, GoogleTest or Google Benchmark"
fi
cmake --build "$cli" >/dev/null
cli_root="$scratch/cli-root"
DESTDIR="$cli_root" cmake --install "$cli" --prefix /usr >/dev/null
[ -x "$cli_root/usr/bin/velkaro-check" ] || fail "the CLI build installs no velkaro-check"
for absent in usr/bin/velkaro usr/share/applications usr/share/icons \
              usr/share/man/man1/velkaro.1.gz; do
  [ ! -e "$cli_root/$absent" ] || fail "the CLI build installs /$absent"
done
[ -f "$cli_root/usr/share/man/man1/velkaro-check.1.gz" ] ||
  fail "the CLI build installs no velkaro-check.1.gz"
if readelf -d "$cli_root/usr/bin/velkaro-check" | grep -q 'libQt'; then
  fail "the CLI build's velkaro-check links Qt"
fi
installed="$cli_root/usr/bin/velkaro-check"
for format in text json; do compare --format "$format" all data/sample; done
rm -f "$cli"/*.deb
(cd "$cli" && cpack -G DEB >/dev/null 2>&1)
cli_deb=$(ls "$cli"/*.deb)
[ "$(dpkg-deb -f "$cli_deb" Package)" == velkaro-check ] ||
  fail "the CLI build packs $(basename "$cli_deb"), not velkaro-check"
[[ $(dpkg-deb -f "$cli_deb" Depends) != *qt6* ]] ||
  fail "the CLI package depends on Qt: $(dpkg-deb -f "$cli_deb" Depends)"
lintian_check "$cli_deb"

if [ "$failures" -gt 0 ]; then
  echo "check_package: $failures failures" >&2
  exit 1
fi
echo "check_package: the package passes"
