#!/usr/bin/env bash
# Tests velkaro_apt_get of tools/lib/setup.sh against a stand-in apt-get
# that, like the real one, fails with "Could not get lock" (exit 100) while
# another program holds its lock; here a scratch file held with flock. No
# real apt-get runs and no system lock is touched.
#  - a lock released while it waits: it runs apt-get again and succeeds;
#  - a lock held for good: it gives up after its limit and says why;
#  - any other failure: it fails at once, without retrying.
# Usage: tests/setup/apt_lock_test.sh
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
command -v flock >/dev/null || { echo "apt_lock_test: needs flock" >&2; exit 77; }
scratch=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$scratch"' EXIT
export FAKE_LOCK="$scratch/lists/lock" FAKE_CALLS="$scratch/calls"
mkdir -p "$scratch/bin" "$scratch/lists"
: >"$FAKE_LOCK"
cat >"$scratch/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_CALLS"
if [ -n "${FAKE_FAIL:-}" ]; then
  echo "E: Unable to locate package $FAKE_FAIL" >&2
  exit 100
fi
exec 9<"$FAKE_LOCK"
if ! flock -n 9; then
  echo "E: Could not get lock $FAKE_LOCK. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to lock directory ${FAKE_LOCK%/lock}/" >&2
  exit 100
fi
echo "Reading package lists..."
FAKE
chmod +x "$scratch/bin/apt-get"
export PATH="$scratch/bin:$PATH"
. "$source_dir/tools/lib/setup.sh"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
calls() { [ -f "$FAKE_CALLS" ] && wc -l <"$FAKE_CALLS" || echo 0; }
# hold SECONDS: holds the lock in the background for that long.
hold() {
  flock "$FAKE_LOCK" sleep "$1" &
  holder=$!
  # Until the holder has it.
  while flock -n "$FAKE_LOCK" true; do sleep 0.05; done
}

# A lock released after a second: waited for, then apt-get succeeds.
rm -f "$FAKE_CALLS"
hold 1
status=0
out=$(VELKARO_APT_WAIT_SECONDS=20 VELKARO_APT_RETRY_SECONDS=0.2 velkaro_apt_get update -qq 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "a lock released after 1 s: exit $status: $out"
[ "$(calls)" -ge 2 ] || fail "a lock released after 1 s: apt-get ran $(calls) times, not again"
[[ $out == *"Waiting for another apt or dpkg"*"$FAKE_LOCK"* ]] ||
  fail "the wait does not say what it waits for: $out"
[[ $out == *"Reading package lists"* ]] || fail "apt-get's own output is lost: $out"
grep -q -- '-o DPkg::Lock::Timeout=20 update -qq' "$FAKE_CALLS" ||
  fail "apt-get is not asked to wait for dpkg's lock too: $(cat "$FAKE_CALLS")"
wait "$holder"

# A lock held for good: a bounded wait, then a clear message and apt's exit.
rm -f "$FAKE_CALLS"
hold 30
started=$SECONDS status=0
out=$(VELKARO_APT_WAIT_SECONDS=1 VELKARO_APT_RETRY_SECONDS=0.2 velkaro_apt_get install -y hello 2>&1) || status=$?
[ "$status" -eq 100 ] || fail "a lock held for good: exit $status, not apt-get's 100"
[ $((SECONDS - started)) -le 5 ] || fail "a lock held for good: waited $((SECONDS - started)) s, not about 1"
[[ $out == *"still holds apt's lock after 1 s"* && $out == *"Could not get lock $FAKE_LOCK"* ]] ||
  fail "a lock held for good does not name the lock and the limit: $out"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=

# Another failure is apt-get's own answer: no retry.
rm -f "$FAKE_CALLS"
status=0
out=$(FAKE_FAIL=no-such-package VELKARO_APT_WAIT_SECONDS=20 VELKARO_APT_RETRY_SECONDS=0.2 \
        velkaro_apt_get install -y no-such-package 2>&1) || status=$?
[ "$status" -eq 100 ] || fail "another failure: exit $status, not 100"
[ "$(calls)" -eq 1 ] || fail "another failure was tried $(calls) times"
[[ $out == *"Unable to locate package no-such-package"* ]] || fail "another failure's message is lost: $out"

[ "$failures" -eq 0 ] || { echo "apt_lock_test: $failures failures" >&2; exit 1; }
echo "apt_lock_test: waits for a held lock, gives up after its limit, retries nothing else"
