prog.bas: prog.asm c\:d\#e.asm

c\:d\#e.asm:
