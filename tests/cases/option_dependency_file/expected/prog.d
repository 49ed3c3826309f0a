prog.bas: prog.asm inc/defs.asm logo.bin

inc/defs.asm:

logo.bin:
