#!/usr/bin/env bash
# Vim, with the syntax file of the editors folder, gives each part of a
# sample line the group meant for it. Exit status 77 (skipped) without Vim.
# Argument: the editors folder.
set -uo pipefail
editors=$1
if ! command -v vim > /dev/null; then
  echo "vim is not installed: the syntax file was not tried"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat > "$scratch/sample.asm" <<'SOURCE'
LOOP:   LD      $1,&H7B         ; comment "with" 'quotes'
        jr      nz,LOOP
        PST     PE,&B101
        #IF     DEBUG
        DB      'A',"A;B",12
        OCBL    $1,(IZ+$SX),4
        PRE     IX,$(SY)
        #ifdef  DEBUG
        PRA     #0,$2
        MACRO
SOURCE
# line column group: the group expected at that place of the sample.
cat > "$scratch/expected" <<'TABLE'
1 1 hd61700Label
1 9 hd61700Mnemonic
1 17 hd61700Register
1 20 hd61700Number
1 33 hd61700Comment
1 45 hd61700Comment
2 9 hd61700Mnemonic
2 17 hd61700Condition
2 20 
3 17 hd61700Register
3 20 hd61700Number
4 9 hd61700Directive
4 17 
5 9 hd61700Directive
5 17 hd61700String
5 23 hd61700String
5 28 hd61700Number
6 9 hd61700Mnemonic
6 22 hd61700Register
6 25 hd61700Register
6 29 hd61700Number
7 17 hd61700Register
7 20 hd61700Register
8 9 hd61700Directive
9 9 hd61700Mnemonic
9 17 hd61700Register
10 9 hd61700Directive
TABLE
cat > "$scratch/check.vim" <<'SCRIPT'
let s:out = []
for s:entry in readfile(expand('$SCRATCH/expected'))
  let s:parts = split(s:entry, ' ', 1)
  let s:group = synIDattr(synID(str2nr(s:parts[0]), str2nr(s:parts[1]), 1), 'name')
  call add(s:out, s:parts[0] . ' ' . s:parts[1] . ' ' . s:group)
endfor
call writefile(s:out, expand('$SCRATCH/actual'))
qall!
SCRIPT
SCRATCH=$scratch vim -u NONE -i NONE -N -n -es --cmd "set runtimepath^=$editors/vim" \
  --cmd 'filetype on' --cmd 'syntax on' -c "source $scratch/check.vim" "$scratch/sample.asm" < /dev/null
if ! diff "$scratch/expected" "$scratch/actual"; then
  echo "(line column group: expected, then what Vim gave)"
  exit 1
fi
