#!/usr/bin/env bash
# Tests the hooks of .pre-commit-hooks.yaml with pre-commit, as a team that
# keeps its game data in git would use them, in scratch repositories:
#  - `pre-commit try-repo` runs the hooks on what is staged: data that
#    agree pass, data with a finding fail and show it;
#  - installed through a .pre-commit-config.yaml, the hook refuses a commit
#    that adds a finding, lets one without pass, and keeps out of a commit
#    that changes no data file.
#  - the README's .pre-commit-config.yaml, as written, in a repository of
#    its own: the findings and warnings come in the gnu form with the
#    summary, and with `args: [--baseline, FILE]` only new ones refuse.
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

# The README's configuration as it stands there, in a new data repository.
readme="$scratch/readme"
mkdir -p "$readme"
cp -r "$data/Script" "$data/client" "$readme/"
cd "$readme" || exit 1
git init -q
awk '/^### Before each commit/ { found = 1 }
     found && /^```yaml/ { copying = 1; next }
     copying && /^```/ { exit }
     copying' "$source_dir/README.md" > .pre-commit-config.yaml
grep -q 'repo: local' .pre-commit-config.yaml ||
  fail "no repo: local configuration in the README: $(cat .pre-commit-config.yaml)"
git add . && pre-commit install >/dev/null || fail "pre-commit install of the README's configuration failed"
git commit -qm "agreeing data" >"$scratch/log" 2>&1 ||
  fail "the README's hooks refused agreeing data: $(cat "$scratch/log")"
printf 'npcgrp_begin\tnpc_id=30001\tnpc_name=[ghost]\tnpcgrp_end\n' >> client/npcgrp.txt
printf 'etc_begin\tobject_id=01001\tobject_name=[potion]\tetc_end\n' > client/etcitemgrp.txt
git add client
if git commit -qm "a stale NPC and a warning" >"$scratch/log" 2>&1; then
  fail "the README's hooks let a finding in"
fi
# Each line as FILE:LINE: TEXT, then the summary; not the text form.
grep -q '^client/npcgrp.txt:2: Npc id= 30001 ' "$scratch/log" ||
  fail "the README's hook does not print the finding in the gnu form: $(cat "$scratch/log")"
grep -q '^Items: no findings; NPCs: 1 missing in script$' "$scratch/log" ||
  fail "the README's hook does not print the summary: $(cat "$scratch/log")"
grep -q '^client/etcitemgrp.txt:1: warning: .*leading zero' "$scratch/log" ||
  fail "the README's lint hook does not print the warning in the gnu form: $(cat "$scratch/log")"
! grep -q ' 0 lines' "$scratch/log" || fail "the README's hook prints the text form: $(cat "$scratch/log")"

# What is known today, recorded as the README says: then passes, and only
# something new refuses.
velkaro-check --format json --warnings all > velkaro-known.json
sed -i 's/^\( *\)files: .*/&\n\1args: [--baseline, velkaro-known.json]/' .pre-commit-config.yaml
[ "$(grep -c 'args: \[--baseline, velkaro-known.json\]' .pre-commit-config.yaml)" = 2 ] ||
  fail "the baseline was not given to both hooks: $(cat .pre-commit-config.yaml)"
git add . && git commit -qm "known findings" >"$scratch/log" 2>&1 ||
  fail "with the baseline, known findings were refused: $(cat "$scratch/log")"
printf 'npcgrp_begin\tnpc_id=30002\tnpc_name=[wraith]\tnpcgrp_end\n' >> client/npcgrp.txt
git add client
if git commit -qm "a new stale NPC" >"$scratch/log" 2>&1; then
  fail "with the baseline, a new finding went in"
fi
grep -q '^client/npcgrp.txt:3: Npc id= 30002 ' "$scratch/log" ||
  fail "with the baseline, the new finding is not shown: $(cat "$scratch/log")"
! grep -q 'Npc id= 30001 ' "$scratch/log" ||
  fail "with the baseline, a known finding is shown: $(cat "$scratch/log")"

if [ "$failures" -gt 0 ]; then
  echo "pre_commit_test: $failures failures" >&2
  exit 1
fi
echo "pre_commit_test: the hooks, and the README's, refuse findings and pass agreeing data"
