#!/usr/bin/env bash
# Tests the bash completion of velkaro-check by calling its function the way
# bash does: COMP_WORDS holds the words as bash splits them (at "=" too),
# COMP_CWORD the word being completed.
# Usage: completion_test.sh COMPLETION_FILE (as the build writes it)
set -uo pipefail
. "$1"

# A folder with two subfolders and a file, to complete the FOLDER argument in.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/game data" "$scratch/gamma"
touch "$scratch/games.txt"
cd "$scratch"

failures=0
# expect "WORDS ..." -- "EXPECTED REPLY ..." : completes the last word.
expect() {
  local words=() want=()
  while [ "$1" != -- ]; do words+=("$1"); shift; done
  shift
  want=("$@")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _velkaro_check
  # In any order (folders come as the system lists them); one word a line, so
  # a folder with a space must stay one word.
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  if [ "$got" != "$(printf '%s\n' "${want[@]}" | sort)" ]; then
    echo "FAIL: [${words[*]}] gave [$(printf '<%s>' "${COMPREPLY[@]}")]," \
         "want [$(printf '<%s>' "${want[@]}")]"
    failures=$((failures + 1))
  fi
}

# The values of --format, split as bash splits them and not.
expect velkaro-check --format "" -- text tsv json gnu sarif codequality junit github
expect velkaro-check --format t -- text tsv
expect velkaro-check --format s -- sarif
expect velkaro-check --format c -- codequality
expect velkaro-check --format = -- text tsv json gnu sarif codequality junit github
expect velkaro-check --format = j -- json junit
expect velkaro-check --format = js -- json
expect velkaro-check --format=g -- --format=gnu --format=github
# Options.
expect velkaro-check --f -- --format
expect velkaro-check --r -- --raw
expect velkaro-check --w -- --warnings
expect velkaro-check --b -- --baseline
expect velkaro-check --o -- --output
expect velkaro-check -q -- -q
expect velkaro-check --v -- --version
# The check comes first, after any options and their values.
expect velkaro-check "" -- items npcs all lint
expect velkaro-check l -- lint
expect velkaro-check n -- npcs
expect velkaro-check --raw --format json a -- all
expect velkaro-check --format = tsv -q i -- items
# Then the folder: folders only, no files.
expect velkaro-check all gam -- "game data" gamma
expect velkaro-check --format tsv npcs gamm -- gamma
# A baseline is a file; its value is no check.
expect velkaro-check --baseline games -- games.txt
expect velkaro-check --baseline games.txt a -- all
# So is the report's file.
expect velkaro-check --output games -- games.txt
expect velkaro-check --output = games.txt --format junit l -- lint
# Nothing after the folder.
expect velkaro-check items gamma "" --

# bash itself loads the function for the command.
if [ "$(complete -p velkaro-check)" != "complete -F _velkaro_check velkaro-check" ]; then
  echo "FAIL: velkaro-check is not bound to _velkaro_check"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "completion: all cases pass"
exit $((failures > 0))
