#!/usr/bin/env bash
# The VS Code problem matcher reads the assembler's own diagnostics: an
# error with its code, in an include file, an error with its column, and a
# warning without a code.
# Exit status 77 (skipped) without Node.js, which runs the matcher's regular
# expression as VS Code does. Arguments: the editors folder, the assembler.
set -uo pipefail
editors=$1 assembler=$2
if ! command -v node > /dev/null; then
  echo "node is not installed: the problem matcher was not tried"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/lib"
printf '\tORG\t&H100\n#INCLUDE (lib/inner.asm)\n' > "$scratch/prog.asm"
printf '\tNOP\n\tNOP\n\tLD\t$1,\n' > "$scratch/lib/inner.asm"
printf '\tORG\t&H100\n\tLDM\t$1,(IX+$2)\n' > "$scratch/kc.asm"
printf '\tORG\t&H100\n\tJP\tNOWHERE\n' > "$scratch/undef.asm"
(cd "$scratch" && "$assembler" prog.asm -q; "$assembler" undef.asm -q; "$assembler" kc.asm -q) \
  > /dev/null 2> "$scratch/stderr"

node - "$editors/vscode/package.json" "$scratch/stderr" <<'SCRIPT'
const fs = require('fs');
const [packageFile, stderrFile] = process.argv.slice(2);
const matcher = JSON.parse(fs.readFileSync(packageFile, 'utf8')).contributes.problemMatchers[0];
const pattern = matcher.pattern;
const regexp = new RegExp(pattern.regexp);
const found = fs.readFileSync(stderrFile, 'utf8').split('\n').filter((l) => l).map((line) => {
  const m = regexp.exec(line);
  if (!m) return { line };
  return { file: m[pattern.file], line: m[pattern.line], column: m[pattern.column],
           severity: m[pattern.severity], message: m[pattern.message], code: m[pattern.code] };
});
const expected = [
  { file: 'lib/inner.asm', line: '3', column: '7', severity: 'error',
    message: 'operand 2 of LD is empty; LD takes: ' +
      'LD $r,$r|($r)|n[,JR label]; ' +
      'LD $r,(IX+$r)|(IX+n) (IX or IZ, + or -) ' +
      '(in file included from prog.asm:2)', code: '009' },
  { file: 'undef.asm', line: '2', column: '5', severity: 'error',
    message: 'undefined symbol NOWHERE', code: '015' },
  { file: 'kc.asm', line: '2', column: undefined, severity: 'warning',
    message: "'LDM' was interpreted to 'LDD' of the KC form.", code: undefined },
];
if (JSON.stringify(found) !== JSON.stringify(expected)) {
  console.log('expected: ' + JSON.stringify(expected, null, 1));
  console.log('matched:  ' + JSON.stringify(found, null, 1));
  process.exit(1);
}
SCRIPT
