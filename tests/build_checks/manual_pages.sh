#!/usr/bin/env bash
# Each tool's manual page renders without a warning, and every page and every
# tool's --version name the same revision; --help works on every tool.
# Exit status 77 (skipped) when groff is not installed.
# Arguments: the man folder, then each built tool's path.
set -uo pipefail
man_dir=$1
shift
if ! command -v groff > /dev/null; then
  echo "groff is not installed: the manual pages were not checked"
  exit 77
fi
failed=0
revision=
for program in "$@"; do
  tool=${program##*/}
  page=$man_dir/$tool.1
  if [[ ! -f $page ]]; then
    echo "$tool has no manual page $page"
    failed=1
    continue
  fi
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [[ -n $warnings ]]; then
    echo "$page: $warnings"
    failed=1
  fi
  # .TH NAME 1 "" "TOOL REVISION" ...
  page_revision=$(sed -n 's/^\.TH [^ ]* 1 "[^"]*" "'"$tool"' \([^"]*\)".*/\1/p' "$page")
  version=$("$program" --version)
  if [[ -z $page_revision || $version != *"$page_revision" ]]; then
    echo "$page names \"$page_revision\", $tool --version prints \"$version\""
    failed=1
  fi
  if [[ -n $revision && $page_revision != "$revision" ]]; then
    echo "$page names \"$page_revision\", another page \"$revision\""
    failed=1
  fi
  revision=$page_revision
  if ! "$program" --help | grep -q "$tool"; then
    echo "$tool --help does not show the usage"
    failed=1
  fi
done
exit $failed
