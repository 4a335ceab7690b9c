# Used by tools/test: builds the Debian package and tests it, after the main
# build (its velkaro-check is the reference). Installs nothing but, run as
# root on a fresh machine, the Debian packages that the test needs.
velkaro_test_package() {
  velkaro_ensure_packages "${VELKARO_PACKAGE_TEST_PACKAGES[@]}"
  tests/package/check_package.sh build
}
