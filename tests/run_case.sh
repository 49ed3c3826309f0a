#!/usr/bin/env bash
# Runs one whole-run case: copies the case folder to a scratch directory,
# runs the program (the assembler or the disassembler) there with the
# arguments in `cmd`, and compares the console text, the exit status and
# every file under expected/ (folders too) byte for byte; standard error too
# when expected/stderr exists. A case's `stdin` file, when it has one, is
# the program's standard input.
# A file the run creates that expected/ does not list is a failure too.
# An input listed under expected/ as well must still hold its old bytes, so
# "left untouched" is checked like any output.
# Inputs git cannot hold: a case's `fifos` file names (one a line) the FIFOs
# made in the scratch folder before the run. A symbolic link of the case
# (dangling or not) is copied as a link and must still be that link after
# the run: an output written through it lands in the file it names.
# A case's `stdout_device` file names a device (such as /dev/full) that
# standard output goes to instead of being captured; the captured text is
# then empty.
set -u
program=$1
case_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp -R "$case_dir"/. "$scratch"/
rm -rf "$scratch/expected" "$scratch/cmd" "$scratch/fifos" "$scratch/stdout_device"
if [[ -e $case_dir/fifos ]]; then
  while IFS= read -r fifo; do
    mkfifo "$scratch/$fifo"
  done < "$case_dir/fifos"
fi
inputs=$(cd "$scratch" && find . -type f | sort)

read -r -a arguments < "$case_dir/cmd" || true
input=/dev/stdin
[[ -e $case_dir/stdin ]] && input=$case_dir/stdin
output=$scratch/.stdout
if [[ -e $case_dir/stdout_device ]]; then
  read -r output < "$case_dir/stdout_device"
  : > "$scratch/.stdout"
fi
(cd "$scratch" && "$program" "${arguments[@]}" < "$input" > "$output" 2> "$scratch/.stderr"; echo $? > "$scratch/.status")

failed=0
compare() {  # expected-file actual-file label
  if ! cmp -s "$1" "$2"; then
    echo "--- $3 differs (expected vs actual):"
    diff <(od -c "$1" 2>/dev/null | head -c 2000) <(od -c "$2" 2>/dev/null | head -c 2000) | head -20
    diff -a "$1" "$2" | head -40
    failed=1
  fi
}

compare "$case_dir/expected/stdout" "$scratch/.stdout" "console text"
compare "$case_dir/expected/status" "$scratch/.status" "exit status"
if [[ -e $case_dir/expected/stderr ]]; then
  compare "$case_dir/expected/stderr" "$scratch/.stderr" "standard error"
fi
while IFS= read -r name; do
  [[ $name == stdout || $name == status || $name == stderr ]] && continue
  if [[ ! -e $scratch/$name ]]; then
    echo "--- $name was not written"
    failed=1
  else
    compare "$case_dir/expected/$name" "$scratch/$name" "$name"
  fi
done < <(cd "$case_dir/expected" && find . -type f | sed 's|^\./||' | sort)
while IFS= read -r link; do
  name=${link#./}
  if [[ ! -L $scratch/$name || $(readlink "$scratch/$name") != $(readlink "$case_dir/$name") ]]; then
    echo "--- the link $name no longer names $(readlink "$case_dir/$name")"
    failed=1
  fi
done < <(cd "$case_dir" && find . -path ./expected -prune -o -type l -print)
while IFS= read -r produced; do
  name=${produced#./}
  [[ $name == .stdout || $name == .status || $name == .stderr ]] && continue
  if ! grep -qxF "./$name" <<< "$inputs" && [[ ! -e $case_dir/expected/$name ]]; then
    echo "--- $name was written but is not expected"
    failed=1
  fi
done < <(cd "$scratch" && find . -type f | sort)
exit $failed
