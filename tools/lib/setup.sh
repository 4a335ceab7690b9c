# Shared by tools/run and tools/test: makes sure the Debian packages that the
# build needs are there, then configures and builds into build/.

# Packages for building and testing.
VELKARO_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  fonts-dejavu-core
)

# Packages that tests run as the readers of velkaro-check's reports and
# hooks: Python's junitparser reads its JUnit XML, pre-commit (with git)
# runs the hooks of .pre-commit-hooks.yaml; gettext's tools check the
# windows' catalog, ui/po/ru.po.
VELKARO_TEST_PACKAGES=(python3 python3-junitparser pre-commit git gettext)

# Packages for building the Debian package (tools/package): dpkg-shlibdeps
# and dpkg-buildflags, and file, which CPack uses to find the programs.
VELKARO_PACKAGE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  dpkg-dev file
)

# Packages for testing the Debian packages (tests/package/check_package.sh);
# mmdebstrap makes the fresh Debian root that velkaro-check is installed in.
VELKARO_PACKAGE_TEST_PACKAGES=(
  lintian man-db desktop-file-utils bash mmdebstrap
)

# Packages for the Windows programs: cross-building them, packing
# velkaro.msi (wixl) and testing them under Wine (tools/lib/windows.sh).
# The window's tests need an X display (Xvfb, through xvfb-run and xauth),
# Wine's own fonts, MS Sans Serif among them, and a window manager
# (openbox) for the frames a user sees; the pictures of the window at each
# DPI are converted to PNG with ImageMagick.
VELKARO_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix wine wine64
  xvfb xauth fonts-wine
  wixl openbox perl imagemagick
)
# Packages for the fuzzers and sanitizer builds of tools/lib/hardening.sh.
VELKARO_HARDENING_PACKAGES=(clang libclang-rt-dev)

# For bench/process_bench.sh, which times whole processes.
VELKARO_BENCH_PACKAGES=(hyperfine time)

velkaro_missing_packages() {
  local pkg missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  echo "${missing[@]}"
}

# Runs apt-get with the arguments given. Another apt or dpkg (a second
# build, the system's daily update) may hold one of apt's locks: dpkg's,
# which DPkg::Lock::Timeout waits for, or the package lists' lock
# (/var/lib/apt/lists/lock) or the archives' one, which apt-get gives up on
# at once. While apt-get fails only for a lock, it is run again every
# VELKARO_APT_RETRY_SECONDS (5) seconds, for at most VELKARO_APT_WAIT_SECONDS
# (600) in all; then the lock is named and the function fails.
velkaro_apt_get() {
  local limit=${VELKARO_APT_WAIT_SECONDS:-600} step=${VELKARO_APT_RETRY_SECONDS:-5}
  local started=$SECONDS errors status said=
  errors=$(mktemp)
  while :; do
    status=0
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$limit" "$@" \
      2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || ! grep -q -E 'Could not get lock|Unable to lock' "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ $((SECONDS - started)) -ge "$limit" ]; then
      cat "$errors" >&2
      echo "Another program still holds apt's lock after $limit s (above); let it end, then run this again." >&2
      rm -f "$errors"
      return "$status"
    fi
    if [ -z "$said" ]; then
      echo "Waiting for another apt or dpkg to end (up to $limit s): $(grep -m 1 -E 'Could not get lock|Unable to lock' "$errors")" >&2
      said=1
    fi
    sleep "$step"
  done
}

# Installs the named packages that are missing: as root with apt-get,
# otherwise by telling the user the command and failing.
velkaro_ensure_packages() {
  local missing
  missing=$(velkaro_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing" >&2
    velkaro_apt_get update -qq
    # shellcheck disable=SC2086
    velkaro_apt_get install -y -qq --no-install-recommends $missing
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install $missing" >&2
    return 1
  fi
}

# velkaro_build [--werror] [TARGET...]: configures build/ and builds the
# targets named, or every one. With --werror (tools/test) a compiler warning
# in Velkaro's code fails the build; without, build/ keeps what it was
# configured with.
velkaro_build() {
  local configure=(-S . -B build -G Ninja)
  if [ "${1:-}" = --werror ]; then
    configure+=(-DVELKARO_WERROR=ON)
    shift
  fi
  velkaro_ensure_packages "${VELKARO_BUILD_PACKAGES[@]}"
  cmake "${configure[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
  else
    cmake --build build
  fi
}
