#!/usr/bin/env bash
# velkaro-check on files that another program rewrites in place while the
# check runs, RUNS times (default 100) for each of two writers:
#   pieces:  client/npcgrp.txt cut to nothing and written again in 4 KB
#            pieces, 10 ms apart, over and over, with a pause of 0 to 1.5 s
#            between rewrites;
#   records: Script/npcdata.txt cut to nothing and written again one record
#            every 20 ms for its first 60 records, then the rest at once,
#            with a pause of 0 to 2 s between rewrites.
# Every run must list exactly the findings of the whole files, or stop with
# status 2 and "... changed while it was read; check again". Prints how many
# runs did which, and exits 1 if any run did something else.
#
#   bench/rewrite_while_checking.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
check=${1:-build}/bin/velkaro-check
[ -x "$check" ] || { echo "rewrite_while_checking: no $check; build it first" >&2; exit 2; }
runs=${RUNS:-100}

work=$(mktemp -d)
writer=
cleanup() {
  [ -n "$writer" ] && kill "$writer" 2>/dev/null && wait "$writer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data/Script" "$work/data/client"
# 2,000 NPCs a side; one in ten missing on the client, one in ten named
# otherwise, so that a part of either file gives other lists.
for i in $(seq 1 2000); do
  printf 'npc_begin\twarrior\t%d\t[npc_%d]\tnpc_end\n' $((20000 + i)) "$i"
done > "$work/npcdata.txt"
for i in $(seq 1 2000); do
  [ $((i % 10)) -eq 3 ] && continue
  name=npc_$i
  [ $((i % 10)) -eq 7 ] && name=other_$i
  printf 'npcgrp_begin\tnpc_id=%d\tnpc_name=[%s]\tnpcgrp_end\n' $((20000 + i)) "$name"
done > "$work/npcgrp.txt"
cp "$work/npcdata.txt" "$work/data/Script/npcdata.txt"
cp "$work/npcgrp.txt" "$work/data/client/npcgrp.txt"
touch -d '1 minute ago' "$work"/data/*/*
"$check" --format tsv npcs "$work/data" > "$work/expected" || [ $? -eq 1 ]

rewrite_in_pieces() {
  local target=$work/data/client/npcgrp.txt pieces
  pieces=$(( ($(stat -c %s "$work/npcgrp.txt") + 4095) / 4096 ))
  while :; do
    : > "$target"
    for ((p = 0; p < pieces; p++)); do
      dd if="$work/npcgrp.txt" bs=4096 skip=$p count=1 status=none >> "$target"
      sleep 0.01
    done
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", r % 150 / 100 }')"
  done
}

rewrite_by_records() {
  local target=$work/data/Script/npcdata.txt line
  while :; do
    : > "$target"
    while IFS= read -r line; do
      printf '%s\n' "$line" >> "$target"
      sleep 0.02
    done < <(head -n 60 "$work/npcdata.txt")
    tail -n +61 "$work/npcdata.txt" >> "$target"
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", r % 200 / 100 }')"
  done
}

failed=0
for pattern in pieces records; do
  cp "$work/npcdata.txt" "$work/data/Script/npcdata.txt"
  cp "$work/npcgrp.txt" "$work/data/client/npcgrp.txt"
  if [ "$pattern" = pieces ]; then rewrite_in_pieces & else rewrite_by_records & fi
  writer=$!
  whole=0 changed=0 wrong=0
  for ((run = 0; run < runs; run++)); do
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", r % 500 / 1000 }')"
    status=0
    "$check" --format tsv npcs "$work/data" > "$work/out" 2> "$work/err" || status=$?
    if [ $status -eq 1 ] && cmp -s "$work/out" "$work/expected" && [ ! -s "$work/err" ]; then
      whole=$((whole + 1))
    elif [ $status -eq 2 ] && grep -q 'changed while it was read; check again' "$work/err"; then
      changed=$((changed + 1))
    else
      wrong=$((wrong + 1))
      echo "$pattern run $run: status $status, $(wc -l < "$work/out") lines: $(head -c 200 "$work/err")" >&2
    fi
  done
  kill "$writer"; wait "$writer" 2>/dev/null || true
  writer=
  echo "$pattern: $runs runs: $whole whole lists, $changed stopped as changed, $wrong wrong"
  [ $wrong -eq 0 ] || failed=1
done
exit $failed
