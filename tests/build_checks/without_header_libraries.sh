#!/usr/bin/env bash
# A machine without CLI11, the package hidden from CMake: configuring stops
# with one line saying what to install.
# Arguments: source dir, cmake, generator, C++ compiler.
set -euo pipefail
source_dir=$1 cmake=$2 generator=$3 compiler=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
while read -r package message; do
  if "$cmake" -S "$source_dir" -B "$scratch/$package" -G "$generator" \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_DISABLE_FIND_PACKAGE_"$package"=ON \
    > /dev/null 2> "$scratch/$package.err"; then
    echo "configured without $package"
    failed=1
  elif [[ $(grep -v '^CMake Error at\|^$' "$scratch/$package.err") != "  $message" ]]; then
    echo "without $package configuring said:"
    cat "$scratch/$package.err"
    failed=1
  fi
done << 'LIST'
CLI11 CLI11 is missing: install the package libcli11-dev (Debian, Ubuntu)
LIST
exit $failed
