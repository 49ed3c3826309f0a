#!/usr/bin/env bash
# Builds the seed corpus of each fuzz target from the whole-run cases and the
# examples: OUT/whole_run/ and OUT/bitmap/; the simulator's state and test
# files of its whole-run cases and examples: OUT/state_file/, OUT/test_file/
# and OUT/test_run/.
# The symbol files the cases expect and the saved inputs: OUT/symbol_file/.
# The loader files the cases expect, each behind a byte that picks its name:
# OUT/program_image/. The saved inputs of the machine core: OUT/machine/.
#
#   tests/fuzz/gather_corpus.sh OUT
#
# A whole-run seed is one option-set byte, the case's source, the separator,
# another source of the case as the include file, the separator and the
# case's first binary or bitmap file. Include and binary names in the sources
# are renamed to the files the whole-run target writes (inc.asm, data.bin,
# pic.bmp).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: $0 OUT}"
separator=$'\n@@SPLIT@@\n'
option_sets=8

mkdir -p "$out/whole_run" "$out/bitmap" "$out/state_file" "$out/test_file" "$out/test_run" \
  "$out/symbol_file" "$out/program_image" "$out/machine"

rename_includes() {
  sed -E -e 's/(#INCLUDE[[:space:]]*\()[^)]*\)/\1inc.asm)/I' \
    -e 's/(#INCBIN[[:space:]]*\()[^)]*\.bmp\)/\1@PIC@)/I' \
    -e 's/(#INCBIN[[:space:]]*\()[^@)][^)]*\)/\1data.bin)/I' \
    -e 's/@PIC@/pic.bmp/' "$1"
}

seed=0
add_whole_run_seed() {  # NAME SOURCE [INCLUDE] [BINARY]
  local name="$1" source="$2" include="${3:-}" binary="${4:-}"
  {
    printf "\\x$(printf %02x $((seed % option_sets)))"
    rename_includes "$source"
    printf '%s' "$separator"
    [[ -n "$include" ]] && rename_includes "$include"
    printf '%s' "$separator"
    [[ -n "$binary" ]] && cat "$binary"
  } >"$out/whole_run/$name"
  seed=$((seed + 1))
}

for case_dir in "$root"/tests/cases/*/; do
  name="$(basename "$case_dir")"
  read -r source_name _ <"$case_dir/cmd" || true
  source="$case_dir$source_name"
  [[ -f "$source" ]] || continue
  include=""
  binary=""
  for file in "$case_dir"*; do
    [[ -f "$file" && "$file" != "$source" && "$(basename "$file")" != cmd ]] || continue
    case "${file,,}" in
      *.asm) [[ -n "$include" ]] || include="$file" ;;
      *.bmp | *.bin) [[ -n "$binary" ]] || binary="$file" ;;
    esac
    case "${file,,}" in
      *.bmp | *.bm) cp "$file" "$out/bitmap/${name}_$(basename "$file")" ;;
    esac
  done
  add_whole_run_seed "$name" "$source" "$include" "$binary"
done

for symbols in "$root"/tests/cases/*/expected/*.sym "$root"/tests/fuzz/regressions/symbol_file/*; do
  [[ -f "$symbols" ]] || continue
  cp "$symbols" "$out/symbol_file/$(basename "$(dirname "$(dirname "$symbols")")")_$(basename "$symbols")"
done

loaders=0
# The name byte: 0 .bas, 1 .pbf, 2 .ql, 3 .pas (the order of the target's names).
for loader in "$root"/tests/cases/*/expected/*.{bas,pbf,ql,pas}; do
  [[ -f "$loader" ]] || continue
  case "$loader" in
    *.bas) pick='\x00' ;; *.pbf) pick='\x01' ;; *.ql) pick='\x02' ;; *.pas) pick='\x03' ;;
  esac
  loaders=$((loaders + 1))
  { printf "$pick"; cat "$loader"; } >"$out/program_image/loader_$loaders"
done
cp "$root"/tests/fuzz/regressions/machine/* "$out/machine/"

for example in "$root"/examples/*.asm; do
  add_whole_run_seed "example_$(basename "$example" .asm)" "$example"
done

for file in "$root"/tests/sim_cases/*/*.json "$root"/tests/sim_cases/*/expected/*.json; do
  [[ -f "$file" ]] && cp "$file" "$out/state_file/$(basename "$(dirname "$file")")_$(basename "$file")"
done
for file in "$root"/tests/sim_cases/*/*.test "$root"/examples/*.test; do
  [[ -f "$file" ]] || continue
  cp "$file" "$out/test_file/$(basename "$(dirname "$file")")_$(basename "$file")"
  cp "$file" "$out/test_run/$(basename "$(dirname "$file")")_$(basename "$file")"
done
exit 0
