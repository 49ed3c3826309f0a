#!/usr/bin/env bash
# A machine without GoogleTest, with the package hidden from CMake:
# - a build that asks for the tests where GoogleTest is (AUTO) configures,
#   and its unit tests are one test that CTest reports as skipped, with the
#   reason;
# - the dev preset's settings stop at configure with one line saying what to
#   install;
# - every preset builds in a folder of its own under build/, never in the
#   Quick start's build/ itself.
# Arguments: source dir, cmake, ctest, generator, C++ compiler.
set -euo pipefail
source_dir=$1 cmake=$2 ctest=$3 generator=$4 compiler=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
hidden=(-G "$generator" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

"$cmake" -S "$source_dir" -B "$scratch/quick" "${hidden[@]}" -DHD61700_TESTS=AUTO > "$scratch/quick.log"
grep -q "GoogleTest was not found" "$scratch/quick.log"
(cd "$scratch/quick" && "$ctest" -R '^unit_tests' -V) > "$scratch/ctest.log"
grep -q "unit_tests.need_googletest .*Skipped" "$scratch/ctest.log"
grep -q "GoogleTest was not found when this build was configured: install it" "$scratch/ctest.log"

if "$cmake" -S "$source_dir" -B "$scratch/dev" "${hidden[@]}" -DHD61700_TESTS=ON \
  > "$scratch/dev.log" 2> "$scratch/dev.err"; then
  echo "the dev preset's settings configured without GoogleTest"
  exit 1
fi
message=$(grep -v '^CMake Error at\|^$' "$scratch/dev.err")
if [[ $message != "  GoogleTest is missing: install the package libgtest-dev (Debian, Ubuntu)" ]]; then
  echo "the dev preset's settings without GoogleTest said:"
  cat "$scratch/dev.err"
  exit 1
fi

"$cmake" -DPRESETS="$source_dir/CMakePresets.json" -P "$(dirname "$0")/preset_folders.cmake"
