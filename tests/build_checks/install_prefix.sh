#!/usr/bin/env bash
# `cmake --install BUILD --prefix P` installs every tool the build has, with
# its manual page, the README and every document under docs/; the installed
# tools assemble the example, take it apart and assemble it again.
# Arguments: source dir, build dir, cmake, the names of the tools built.
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3
shift 3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build_dir" --prefix "$prefix" > /dev/null
for tool in "$@"; do
  "$prefix/bin/$tool" --version > /dev/null
  cmp "$source_dir/man/$tool.1" "$prefix/share/man/man1/$tool.1"
done
cmp "$source_dir/README.md" "$prefix/share/doc/hd61700asm/README.md"
for document in "$source_dir"/docs/*; do
  cmp "$document" "$prefix/share/doc/hd61700asm/${document##*/}"
done
"$prefix/bin/hd61700asm" --version | grep -q "HD61700 ASSEMBLER"
cp "$source_dir/examples/hello.asm" "$prefix/"
cd "$prefix"
bin/hd61700asm hello.asm
test -s hello.bas
bin/hd61700dis hello.bas -o back.asm
bin/hd61700asm back.asm /o HELLO.EXE > /dev/null
cmp hello.bas back.bas
if [[ -x bin/hd61700sim ]]; then
  bin/hd61700sim hello.bas | grep -q "^stop: returned"
fi
