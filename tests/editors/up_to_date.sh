#!/usr/bin/env bash
# The editor files in the repository are the ones hd61700_editor_syntax
# writes from the tables now, and the VS Code extension carries the
# toolchain's revision. Arguments: the editors folder, the generator, the
# assembler.
set -uo pipefail
editors=$1 generator=$2 assembler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$generator" "$scratch" || exit 1
failed=0
while IFS= read -r name; do
  if ! cmp -s "$scratch/$name" "$editors/$name"; then
    echo "editors/$name is out of date: run 'build/hd61700_editor_syntax editors' in the" \
      "repository's top folder and commit the result"
    diff "$editors/$name" "$scratch/$name" | head -20
    failed=1
  fi
done < <(cd "$scratch" && find . -type f | sed 's|^\./||' | sort)

# "HD61700 ASSEMBLER Rev 0.45" is version 0.45.0 of the extension.
revision=$("$assembler" --version | sed -n 's/.* Rev \([0-9.]*\)$/\1/p')
if ! grep -q "^  \"version\": \"$revision.0\",$" "$editors/vscode/package.json"; then
  echo "editors/vscode/package.json does not carry the version $revision.0"
  failed=1
fi
exit $failed
