#!/usr/bin/env bash
# Peak memory of velkaro-check over a record with a very long name, in every
# output form: one NPC whose name is SIZE_MB megabytes (default 100) and a
# client record with the same id and another name, so that the name is in a
# finding of list 6 (and, with --warnings, quoted by none: warnings cut it).
# Prints each form's peak resident memory and its ratio to the file's size.
#
#   bench/long_name_memory.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/setup.sh
velkaro_ensure_packages "${VELKARO_BENCH_PACKAGES[@]}"

check=${1:-build}/bin/velkaro-check
[ -x "$check" ] || { echo "long_name_memory: no $check; build it first" >&2; exit 2; }
size_mb=${SIZE_MB:-100}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Script" "$work/client"
{
  printf 'npc_begin\tgiant\t1\t['
  head -c $((size_mb * 1024 * 1024)) /dev/zero | tr '\0' 'a'
  printf ']\tnpc_end\n'
} > "$work/Script/npcdata.txt"
printf 'npcgrp_begin\tnpc_id=1\tnpc_name=[b]\tnpcgrp_end\n' > "$work/client/npcgrp.txt"
bytes=$(stat -c %s "$work/Script/npcdata.txt")
touch -d '1 minute ago' "$work"/*/*  # as data saved earlier: no wait

printf '%-18s %12s %8s\n' form "peak KiB" "x file"
for form in text tsv json gnu sarif "tsv --raw" "json --warnings" "text -q"; do
  # shellcheck disable=SC2086
  /usr/bin/time -f %M -o "$work/peak" "$check" --format $form npcs "$work" \
    > /dev/null || [ $? -eq 1 ]
  peak=$(tail -n 1 "$work/peak")  # after any "exited with non-zero status"
  printf '%-18s %12s %8s\n' "$form" "$peak" \
    "$(awk -v p="$peak" -v b="$bytes" 'BEGIN { printf "%.2f", p * 1024 / b }')"
done
