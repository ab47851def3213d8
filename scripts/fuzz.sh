#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs them.
#
#   scripts/fuzz.sh --list                   names the targets
#   scripts/fuzz.sh --short [seconds]        every target in turn, sharing the seconds
#                                            (default 24): the pass ./test.sh runs
#   scripts/fuzz.sh <target> [options...]    one target until a finding or Ctrl-C; libFuzzer
#                                            options pass through (-max_total_time=3600, -jobs=4)
#   scripts/fuzz.sh <target> <file>...       runs the target once on each file (a finding)
#
# A target starts from its committed seeds (tests/fuzz/corpus/<target>/) and the inputs
# earlier runs kept (build-fuzz/corpus/<target>/); findings are saved in build-fuzz/artifacts/.
# NAVO_FUZZ_BUILD_DIR names another build folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NAVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"

usage() { sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }

build_targets() {
  command -v clang++ >/dev/null 2>&1 ||
    { echo "clang++ is missing: run scripts/setup.sh (or install clang and libclang-rt-14-dev)" >&2; exit 2; }
  cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}

targets() { grep -v '^$' "$build/fuzz_targets.txt" || true; }

# Reports from the sanitizers end the run; leak checks follow each input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for symbolizer in llvm-symbolizer /usr/lib/llvm-14/bin/llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null 2>&1; then
    export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v "$symbolizer")}"; break
  fi
done

# run_target <name> [options or files...]
run_target() {
  local name="$1"; shift
  local binary="$build/bin/$name"
  [ -x "$binary" ] || { echo "no fuzz target '$name'; targets: $(targets | tr '\n' ' ')" >&2; exit 2; }
  local defaults=()
  mapfile -t defaults < <(grep -v '^$' "$build/targets/$name.args" || true)
  local arg
  for arg in "$@"; do
    if [[ "$arg" != -* ]]; then
      "$binary" "${defaults[@]}" "$@"; return
    fi
  done
  local corpus="$build/corpus/$name" seeds="$root/tests/fuzz/corpus/$name"
  mkdir -p "$corpus" "$build/artifacts"
  local dirs=("$corpus")
  [ -d "$seeds" ] && dirs+=("$seeds")
  # From the build folder, where parallel jobs (-jobs=N) leave their logs.
  if ! (cd "$build" && "$binary" "${defaults[@]}" -artifact_prefix="$build/artifacts/$name-" "$@" "${dirs[@]}"); then
    echo "FUZZ FINDING in $name; the input is in $build/artifacts/ (named above)." >&2
    echo "Run it again with: scripts/fuzz.sh $name <that file>" >&2
    return 1
  fi
}

[ $# -ge 1 ] || usage
case "$1" in
  -h|--help) usage ;;
  --list) build_targets >/dev/null; targets ;;
  --short)
    total="${2:-24}"
    build_targets
    mapfile -t names < <(targets)
    [ ${#names[@]} -gt 0 ] || { echo "no fuzz targets" >&2; exit 1; }
    each=$(( total / ${#names[@]} )); [ "$each" -ge 2 ] || each=2
    failed=()
    for name in "${names[@]}"; do
      echo "=== $name: ${each} s"
      run_target "$name" -max_total_time="$each" -timeout=10 -print_final_stats=1 || failed+=("$name")
    done
    if [ ${#failed[@]} -gt 0 ]; then echo "FUZZ FINDINGS in: ${failed[*]}" >&2; exit 1; fi
    echo "fuzz pass: ${#names[@]} targets, ${each} s each, no findings" ;;
  -*) usage ;;
  *) build_targets; run_target "$@" ;;
esac
