#!/usr/bin/env bash
# Tests the hooks of .pre-commit-hooks.yaml with pre-commit, as a team that
# keeps its game data in git would use them, in scratch repositories:
#  - `pre-commit try-repo` runs the hooks on what is staged: data that
#    agree pass, data with a finding fail and show it;
#  - installed through a .pre-commit-config.yaml, the hook refuses a commit
#    that adds a finding, lets one without pass, and keeps out of a commit
#    that changes no data file.
# Everything is local (the hooks run the velkaro-check of BIN_DIR); no
# network is used. Exits 77 (skipped) without pre-commit or git.
# Usage: tests/precommit/pre_commit_test.sh BIN_DIR
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
bin_dir=$(cd "$1" && pwd)
command -v pre-commit >/dev/null && command -v git >/dev/null || {
  echo "pre_commit_test: needs pre-commit and git" >&2
  exit 77
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export PATH="$bin_dir:$PATH" HOME="$scratch/home" PRE_COMMIT_HOME="$scratch/cache"
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.invalid
export GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@example.invalid
export GIT_CONFIG_NOSYSTEM=1
mkdir -p "$HOME"
git config --global init.defaultBranch main
git config --global advice.detachedHead false

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The hooks' repository: the project's hook file, committed.
hooks="$scratch/hooks"
mkdir -p "$hooks"
cp "$source_dir/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" init -q && git -C "$hooks" add . && git -C "$hooks" commit -qm hooks
rev=$(git -C "$hooks" rev-parse HEAD)

# A data repository whose data agree.
data="$scratch/data"
mkdir -p "$data/Script" "$data/client"
cd "$data" || exit 1
printf 'item_begin\tweapon\t1001\t[sword]\titem_end\n' > Script/Itemdata.txt
printf 'item_name_begin\tid=1001\tname=[Sword]\titem_name_end\n' > client/Itemname-e.txt
printf 'weapon_begin\tobject_id=1001\tobject_name=[sword]\tweapon_end\n' > client/weapongrp.txt
: > client/armorgrp.txt
: > client/etcitemgrp.txt
printf 'npc_begin\twarrior\t20001\t[orc]\tnpc_end\n' > Script/npcdata.txt
printf 'npcgrp_begin\tnpc_id=20001\tnpc_name=[orc]\tnpcgrp_end\n' > client/npcgrp.txt
git init -q && git add .

# try-repo on what is staged.
out=$(pre-commit try-repo "$hooks" velkaro-check 2>&1) ||
  fail "try-repo on agreeing data failed: $out"
printf 'npc_begin\twarrior\t20002\t[troll]\tnpc_end\n' >> Script/npcdata.txt
git add Script/npcdata.txt
status=0
out=$(pre-commit try-repo "$hooks" velkaro-check 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "try-repo passed data with a finding"
[[ $out == *"Npc id= 20002"* ]] || fail "try-repo does not show the finding: $out"
printf 'npc_begin\twarrior\t20001\t[orc]\tnpc_end\n' > Script/npcdata.txt

# The hooks installed as a team installs them.
cat > .pre-commit-config.yaml <<YAML
repos:
  - repo: $hooks
    rev: $rev
    hooks:
      - id: velkaro-check
      - id: velkaro-check-lint
YAML
git add . && pre-commit install >/dev/null || fail "pre-commit install failed"
git commit -qm "agreeing data" >"$scratch/log" 2>&1 ||
  fail "a commit of agreeing data was refused: $(cat "$scratch/log")"
good=$(git rev-parse HEAD)

# A commit that adds a finding is refused, and says which.
printf 'npcgrp_begin\tnpc_id=30001\tnpc_name=[ghost]\tnpcgrp_end\n' >> client/npcgrp.txt
git add client/npcgrp.txt
if git commit -qm "a stale NPC" >"$scratch/log" 2>&1; then
  fail "a commit that adds a finding went in"
fi
[ "$(git rev-parse HEAD)" == "$good" ] || fail "HEAD moved after a refused commit"
grep -q 'Npc id= 30001' "$scratch/log" ||
  fail "the refused commit does not show the finding: $(cat "$scratch/log")"

# So is one whose data warn (lint): an id with a leading zero.
git checkout -q HEAD -- client/npcgrp.txt
printf 'etc_begin\tobject_id=01001\tobject_name=[potion]\tetc_end\n' > client/etcitemgrp.txt
git add client/etcitemgrp.txt
if git commit -qm "a warning" >"$scratch/log" 2>&1; then
  fail "a commit whose data warn went in"
fi
grep -q 'leading zero' "$scratch/log" ||
  fail "the lint hook does not say why: $(cat "$scratch/log")"
git checkout -q HEAD -- client/etcitemgrp.txt

# A commit without a data file does not run the checks.
echo "notes" > notes.md
git add notes.md
git commit -qm "notes" >"$scratch/log" 2>&1 ||
  fail "a commit of notes was refused: $(cat "$scratch/log")"
grep -q 'Skipped' "$scratch/log" || fail "the hooks ran on a commit of notes: $(cat "$scratch/log")"

if [ "$failures" -gt 0 ]; then
  echo "pre_commit_test: $failures failures" >&2
  exit 1
fi
echo "pre_commit_test: the hooks refuse findings and pass agreeing data"
