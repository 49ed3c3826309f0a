#!/usr/bin/env bash
# `cmake --install BUILD --prefix P` leaves a working P/bin/hd61700asm and
# P/bin/hd61700dis beside it.
# Arguments: source dir, build dir, cmake.
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build_dir" --prefix "$prefix" > /dev/null
"$prefix/bin/hd61700asm" --version | grep -q "HD61700 ASSEMBLER"
cp "$source_dir/examples/hello.asm" "$prefix/"
cd "$prefix"
bin/hd61700asm hello.asm
test -s hello.bas
bin/hd61700dis hello.bas -o back.asm
bin/hd61700asm back.asm /o HELLO.EXE > /dev/null
cmp hello.bas back.bas
