#!/bin/sh
# velkaro-check writes the same bytes whatever language the system is in:
# people and scripts read its output byte for byte. Every output form, the
# lint, an error, the help, in English and in Russian surroundings.
#   cli_same_in_every_language.sh VELKARO_CHECK SAMPLE_FOLDER
set -u
check=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

run() {  # NAME LANGUAGE_ENV... -- ARGUMENTS...
  name=$1
  shift
  environment=
  while [ "$1" != -- ]; do
    environment="$environment $1"
    shift
  done
  shift
  # shellcheck disable=SC2086
  (cd "$work" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES $environment "$check" "$@" \
    >"$work/$name.out" 2>"$work/$name.err")
  echo $? >"$work/$name.status"
}

compare() {  # ARGUMENTS...
  run english LANG=C -- "$@"
  run russian LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru:en -- "$@"
  for part in out err status; do
    if ! cmp -s "$work/english.$part" "$work/russian.$part"; then
      echo "velkaro-check $*: standard $part differs between English and Russian" >&2
      diff "$work/english.$part" "$work/russian.$part" | head -20 >&2
      failed=1
    fi
  done
}

for format in text tsv json gnu sarif codequality junit; do
  compare all --warnings --format "$format" "$sample"
done
compare items --raw "$sample"
compare lint "$sample"
compare checks "$sample"
compare npcs "$work/no-such-folder"
compare --help
compare --no-such-option
exit $failed
