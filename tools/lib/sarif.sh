# Used by tools/test: installs the SARIF validator that the velkaro-check
# tests run on its sarif logs (tests/sarif) into build/sarif-validator, from
# the npm registry with the versions of tests/sarif/package-lock.json. The
# machine's own node and npm are used; only where there are none are
# Debian's installed.
velkaro_sarif_validator() {
  local dir=build/sarif-validator
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    velkaro_ensure_packages nodejs npm
  fi
  if [ -d "$dir/node_modules" ] &&
     cmp -s tests/sarif/package-lock.json "$dir/package-lock.json"; then
    return 0
  fi
  rm -rf "$dir"
  mkdir -p "$dir"
  cp tests/sarif/package.json tests/sarif/package-lock.json "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}
