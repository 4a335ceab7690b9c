# The hardening steps of tools/test, after the ordinary build and tests:
#   1. the whole test suite once more, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer into build-asan/, leak checking on (the
#      window tests too, on Qt's offscreen platform; they report no leaks,
#      so no suppressions are needed);
#   2. each libFuzzer harness of fuzz/ for VELKARO_FUZZ_SECONDS (30) seconds,
#      built with clang and both sanitizers into build-fuzz/, starting from
#      the seed corpus in fuzz/corpus/.
# Each step prints how long it took.

VELKARO_SANITIZERS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# Light optimisation and line tables only: quicker to build than -O2 -g, and
# reports still name files and lines. Assertions stay on.
VELKARO_SANITIZER_OPT="-O1 -g1"
VELKARO_FUZZERS=(line_reader_fuzzer line_fields_fuzzer text_file_fuzzer warnings_fuzzer
                 check_file_fuzzer)

# Sanitizer reports end the program with a failure; leaks count as errors.
velkaro_sanitizer_env() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

velkaro_sanitizer_suite() {
  local start=$SECONDS
  # The sanitizers' runtimes stand in for parts of the shared C++ runtime,
  # so the checker loads it here rather than carrying its own.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
    -DVELKARO_BENCH=OFF -DVELKARO_STATIC_CXX_RUNTIME=OFF -DVELKARO_WERROR=ON \
    -DCMAKE_CXX_FLAGS="$VELKARO_SANITIZERS $VELKARO_SANITIZER_OPT" \
    -DCMAKE_EXE_LINKER_FLAGS="$VELKARO_SANITIZERS" >/dev/null
  cmake --build build-asan
  echo "sanitizer build: $((SECONDS - start)) s" >&2
  start=$SECONDS
  (velkaro_sanitizer_env
   QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j2)
  echo "sanitizer tests: $((SECONDS - start)) s" >&2
}

velkaro_fuzz() {
  local seconds=${VELKARO_FUZZ_SECONDS:-30} start=$SECONDS name work
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_COMPILER=clang++ -DVELKARO_FUZZ=ON \
    -DVELKARO_WINDOW=OFF -DVELKARO_BENCH=OFF -DVELKARO_STATIC_CXX_RUNTIME=OFF \
    -DVELKARO_WERROR=ON -DCMAKE_CXX_FLAGS="$VELKARO_SANITIZERS -O2 -g1 -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$VELKARO_SANITIZERS" >/dev/null
  cmake --build build-fuzz --target "${VELKARO_FUZZERS[@]}"
  echo "fuzzer build: $((SECONDS - start)) s" >&2
  for name in "${VELKARO_FUZZERS[@]}"; do
    start=$SECONDS
    # New inputs go to a scratch folder; the seeds in the repository stay.
    work=$(mktemp -d)
    if ! (velkaro_sanitizer_env
          "build-fuzz/bin/$name" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$work/" "$work/" "fuzz/corpus/${name%_fuzzer}" \
            >"$work/log" 2>&1); then
      tail -n 60 "$work/log" >&2
      echo "$name failed; its input is kept in $work" >&2
      return 1
    fi
    grep -E '^stat::number_of_executed_units' "$work/log" >&2 || true
    rm -rf "$work"
    echo "$name: $((SECONDS - start)) s" >&2
  done
}

velkaro_hardening() {
  velkaro_ensure_packages "${VELKARO_HARDENING_PACKAGES[@]}"
  velkaro_sanitizer_suite
  velkaro_fuzz
}
