#!/usr/bin/env bash
# Times whole processes, as users and CI meet velkaro-check: a check of a
# folder at the table limits against `wc -l` and `cat` over the same seven
# files, the same for a folder ten times larger (100,000 records a table,
# checked with --max-records 100000), and `velkaro-check --version` against
# a C++ hello world built the same way. Prints hyperfine's table, the
# ratios, page faults and peak memory.
#
#   bench/process_bench.sh [BUILD_DIR]     (default: build)
#
# BUILD_DIR must hold bin/velkaro-check, bin/hello and bin/make_bench_data
# (the benchmarks are built unless VELKARO_BENCH=OFF). RUNS and WARMUP set
# hyperfine's runs and warm-up runs for each command, ROUNDS how many times
# the four are timed in turn: on a shared machine the speed drifts within
# seconds, so each round's ratios compare commands timed close together,
# and the median round is the figure to quote.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/lib/setup.sh
velkaro_ensure_packages "${VELKARO_BENCH_PACKAGES[@]}"

bin=${1:-build}/bin
for exe in velkaro-check hello make_bench_data; do
  if [ ! -x "$bin/$exe" ]; then
    echo "process_bench: no $bin/$exe; build it first:" >&2
    echo "  cmake --build ${1:-build} --target velkaro-check hello make_bench_data" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
big=$work/big
"$bin/make_bench_data" "$data"
"$bin/make_bench_data" "$big" 100000
# Dated back, as data saved earlier: a check waits for files written a
# moment ago.
find "$data" "$big" -type f -exec touch -d '1 minute ago' {} +
files_of() {
  local d=$1
  echo "$d/Script/Itemdata.txt $d/client/Itemname-e.txt $d/client/armorgrp.txt" \
    "$d/client/weapongrp.txt $d/client/etcitemgrp.txt $d/Script/npcdata.txt" \
    "$d/client/npcgrp.txt"
}
read -r -a files <<<"$(files_of "$data")"
read -r -a big_files <<<"$(files_of "$big")"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# hyperfine writes one "command", "mean", ..., "min" block per command.
read_times() {
  awk -F': ' '
    /"command":/ { gsub(/[",]/, "", $2); name = $2 }
    /"mean":/    { gsub(/,/, "", $2); mean[name] = $2 }
    /"min":/     { gsub(/,/, "", $2); min[name] = $2 }
    /"user":/    { gsub(/,/, "", $2); cpu[name] += $2 }
    /"system":/  { gsub(/,/, "", $2); cpu[name] += $2 }
    END {
      for (n in mean) {
        printf "%s %s %s %s\n", n, mean[n] * 1000, min[n] * 1000, cpu[n] * 1000
      }
    }' "$1"
}

rounds=${ROUNDS:-3}
declare -A mean min cpu
: >"$work/rounds"
for ((round = 1; round <= rounds; ++round)); do
  # -N: no shell between hyperfine and the program; -i: velkaro-check exits
  # with 1 when it has findings, as it has here.
  hyperfine -N -i --warmup "${WARMUP:-10}" --runs "${RUNS:-60}" \
    --export-json "$work/times.json" \
    -n check "$bin/velkaro-check --format tsv all $data" \
    -n wc "wc -l ${files[*]}" \
    -n cat "cat ${files[*]}" \
    -n version "$bin/velkaro-check --version" \
    -n hello "$bin/hello"
  while read -r name m n c; do
    mean[$name]=$m; min[$name]=$n; cpu[$name]=$c
  done < <(read_times "$work/times.json")
  # The big folder takes a second a run: fewer runs.
  hyperfine -N -i --warmup 1 --runs "${BIG_RUNS:-5}" \
    --export-json "$work/big.json" \
    -n check_big "$bin/velkaro-check --max-records 100000 --format tsv all $big" \
    -n wc_big "wc -l ${big_files[*]}"
  while read -r name m n c; do
    mean[$name]=$m; min[$name]=$n; cpu[$name]=$c
  done < <(read_times "$work/big.json")
  printf '%s %s %s %s %s %s %s %s %s\n' \
    "$(ratio "${mean[check]}" "${mean[wc]}")" "$round" \
    "$(ratio "${min[check]}" "${min[wc]}")" \
    "$(ratio "${cpu[check]}" "${cpu[wc]}")" \
    "$(ratio "${mean[version]}" "${mean[hello]}")" \
    "$(ratio "${min[version]}" "${min[hello]}")" \
    "$(ratio "${cpu[version]}" "${cpu[hello]}")" \
    "$(ratio "${mean[check]}" "${mean[cat]}")" \
    "$(ratio "${mean[check_big]}" "${mean[wc_big]}")" >>"$work/rounds"
done

# Each round's ratios, then the medians of the rounds' means.
echo
printf '  %-6s %-28s %-31s %-6s %s\n' "" "check / wc -l" "--version / hello" \
  "/ cat" "big / wc -l"
printf '  %-6s %8s %9s %9s   %8s %9s %9s   %6s %9s\n' round mean fastest processor \
  mean fastest processor mean mean
while read -r m r n c vm vn vc cm bm; do
  printf '  %-6s %7sx %8sx %8sx   %7sx %8sx %8sx   %5sx %8sx\n' "$r" "$m" "$n" "$c" \
    "$vm" "$vn" "$vc" "$cm" "$bm"
done <"$work/rounds"
median() {  # median COLUMN: the middle value of that column over the rounds
  sort -n -k"$1,$1" "$work/rounds" | awk -v c="$1" -v n="$rounds" \
    'NR == int((n + 1) / 2) { print $c }'
}
echo "  median of the rounds' means: check $(median 1)x wc -l" \
     "(goal 1.5x, aim 1.2x), $(median 8)x cat; ten times larger $(median 9)x" \
     "wc -l (goal 1.5x); --version $(median 5)x hello (goal 1.5x)"

# Peak memory and page faults of single runs.
measure() {  # prints "max-resident-KB minor-faults"
  /usr/bin/time -f '%M %R' -o "$work/time.out" "$@" >/dev/null || true
  tail -n 1 "$work/time.out"  # after "Command exited with non-zero status"
}
read -r check_kb check_faults < <(measure "$bin/velkaro-check" --format tsv all "$data")
read -r big_kb big_faults < <(measure "$bin/velkaro-check" --max-records 100000 \
  --format tsv all "$big")
read -r _ version_faults < <(measure "$bin/velkaro-check" --version)
read -r _ hello_faults < <(measure "$bin/hello")
echo
echo "page faults: --version $version_faults, hello $hello_faults, check $check_faults," \
     "ten times larger $big_faults"
for size in limits big; do
  if [ $size = limits ]; then kb=$check_kb; set -- "${files[@]}"; else kb=$big_kb; set -- "${big_files[@]}"; fi
  largest_kb=$(du -k --apparent-size "$@" | sort -n | tail -1 | cut -f1)
  limit_kb=$((2 * largest_kb + 4096))
  echo "peak memory of the check ($size): $kb KB; limit 2 x largest file" \
       "($largest_kb KB) + 4 MB = $limit_kb KB"
  [ "$kb" -lt "$limit_kb" ] || echo "  over the limit" >&2
done
