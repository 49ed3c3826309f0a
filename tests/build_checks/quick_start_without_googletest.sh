#!/usr/bin/env bash
# The first Quick start command on a machine without GoogleTest: configure
# with the package hidden from CMake, build the assembler alone and assemble
# the example. Arguments: source dir, cmake, generator, C++ compiler.
set -euo pipefail
source_dir=$1 cmake=$2 generator=$3 compiler=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$cmake" -S "$source_dir" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON > "$scratch/configure.log"
grep -q "GoogleTest not found" "$scratch/configure.log"
"$cmake" --build "$scratch/build" --parallel 2 --target hd61700asm > "$scratch/build.log"
cp "$source_dir/examples/hello.asm" "$scratch/"
cd "$scratch"
build/hd61700asm hello.asm
test -s hello.lst
test -s hello.bas
