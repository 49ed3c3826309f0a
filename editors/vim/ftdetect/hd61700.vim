" Every .asm file is HD61700 assembler source once this folder is installed.
autocmd BufRead,BufNewFile *.asm set filetype=hd61700
