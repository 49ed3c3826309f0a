#include (prog.asm)
