#!/usr/bin/env python3
"""Writes large HD61700 programs for timing the assembler.

Each shape stresses one part of the per-line path:

  program   N EQU constants, then N labelled instructions with comments,
            relative and absolute jumps (the main yardstick; N = 20000 gives
            the 40,000-line program)
  program6502
            the same program for a 6502 assembler (64tass syntax), so that
            both can be timed on equal work
  db        a long DB table: lines of eight bytes, each listed on two rows
  includes  a chain of nested include files, each with constants and code
  symbols   N symbols: EQU constants that name earlier constants picked at
            random, with a labelled instruction every 25 lines
  listing   long comments, labels and 16-byte DB rows (meant for /tab)

Every program is the same for the same shape and size (fixed seeds), so
runs of two builds can be compared byte for byte.

  bench/generate.py SHAPE [--size N] [--out DIR]
"""

import argparse
import os
import random
import sys

# The lowest address of the code; every shape keeps its image below 0x10000.
ORIGIN = 0x0100

def constant_name(i):
    return "C%06d" % i


def label_name(i):
    return "L%06d" % i


def constant_definitions(count, rng):
    """(name, expression, comment) of each constant: literals and sums that
    name an earlier constant. `hexadecimal` spells a literal in the target
    assembler's syntax."""
    for i in range(count):
        kind = i % 3
        if kind == 0 or i == 0:
            yield constant_name(i), ("dec", rng.randrange(65536)), "constant %d" % i
        elif kind == 1:
            yield constant_name(i), ("hex", rng.randrange(65536)), None
        else:
            earlier = constant_name(rng.randrange(i))
            yield constant_name(i), ("sum", earlier, i % 97), "from an earlier one"


def expression_text(expression, hex_format):
    if expression[0] == "dec":
        return "%d" % expression[1]
    if expression[0] == "hex":
        return hex_format % expression[1]
    return "%s/2+%d" % (expression[1], expression[2])


def constant_lines(count, rng):
    lines = []
    for name, expression, comment in constant_definitions(count, rng):
        line = "%s:\tEQU\t%s" % (name, expression_text(expression, "&H%04X"))
        lines.append(line + ("\t\t; " + comment if comment else ""))
    return lines


# The instructions of the main program in both syntaxes, by kind (i % 8);
# three bytes on average. Fields: HD61700, 6502.
INSTRUCTION_KINDS = [
    ("LDW\t$2,{constant}", "lda\t{constant}"),
    ("ADW\t$2,$3", "adc\t$11"),
    ("JR\tNZ,{back}", "bne\t{back}"),
    ("JP\t{far}", "jmp\t{far}"),
    ("LD\t$5,&H{byte:02X}", "ldx\t#${byte:02x}"),
    ("ST\t$0,($4)", "sta\t($10),y"),
    ("CAL\t{far}", "jsr\t{far}"),
    ("SB\t$6,1", "dey"),
]


def instruction_line(i, count, constants, rng, syntax=0, colon=":"):
    """Labelled instruction `i` of `count`, with a comment; `constants` are
    defined before it. A backward jump reaches two instructions back, well
    inside the reach of a relative jump."""
    kind = i % 8
    if kind == 2 and i < 2:
        kind = 1
    operands = {"back": label_name(i - 2)}
    if kind == 0:
        operands["constant"] = constant_name(rng.randrange(constants))
    elif kind in (3, 6):
        operands["far"] = label_name(rng.randrange(count))
    elif kind == 4:
        operands["byte"] = rng.randrange(256)
    body = INSTRUCTION_KINDS[kind][syntax].format(**operands)
    return "%s%s\t%s\t\t; step %d of the loop" % (label_name(i), colon, body, i)


def program(size):
    rng = random.Random(1)
    lines = ["; %d constants and %d instructions" % (size, size)]
    lines += constant_lines(size, rng)
    lines += ["", "\tORG\t&H%04X" % ORIGIN, "\tSTART\t%s" % label_name(0)]
    lines += [instruction_line(i, size, size, rng) for i in range(size)]
    return {"prog.asm": lines}


def program6502(size):
    """The same program for 64tass, drawn from the same random sequence."""
    rng = random.Random(1)
    lines = ["; %d constants and %d instructions" % (size, size)]
    for name, expression, comment in constant_definitions(size, rng):
        line = "%s\t= %s" % (name, expression_text(expression, "$%04x"))
        lines.append(line + ("\t\t; " + comment if comment else ""))
    lines += ["", "\t* = $%04x" % ORIGIN]
    lines += [instruction_line(i, size, size, rng, syntax=1, colon="") for i in range(size)]
    return {"prog.s": lines}


def db_table(size):
    """`size` lines of eight bytes (at most 8000 fit below 0x10000)."""
    rng = random.Random(2)
    lines = ["\tORG\t&H%04X" % ORIGIN]
    for i in range(size):
        values = ",".join("&H%02X" % rng.randrange(256) for _ in range(8))
        label = "T%06d:" % i if i % 16 == 0 else ""
        lines.append("%s\tDB\t%s" % (label, values))
    return {"prog.asm": lines}


def includes(depth):
    """A chain of `depth` include files; each holds 100 constants, includes
    the next, then holds 100 instructions."""
    rng = random.Random(3)
    files = {"prog.asm": ["\tORG\t&H%04X" % ORIGIN, "\t#INCLUDE\t(inc0001.asm)"]}
    per_file = 100
    for level in range(depth):
        first = level * per_file
        lines = ["; level %d" % (level + 1)]
        for i in range(first, first + per_file):
            lines.append("%s:\tEQU\t%d\t; constant" % (constant_name(i), rng.randrange(65536)))
        if level + 1 < depth:
            lines.append("\t#INCLUDE\t(inc%04d.asm)" % (level + 2))
        total = depth * per_file
        for i in range(first, first + per_file):
            lines.append(instruction_line(i, total, total, rng))
        files["inc%04d.asm" % (level + 1)] = lines
    return files


def symbols(size):
    """`size` lines, each defining one symbol: EQU constants naming an
    earlier constant picked at random, and every 25th line a labelled
    instruction (the image stays below 0x10000 up to 400,000 lines)."""
    rng = random.Random(4)
    lines = ["\tORG\t0"]
    constants = 0
    for i in range(size):
        if i % 25 == 24 and constants:
            target = constant_name(rng.randrange(constants))
            lines.append("%s:\tLDW\t$2,%s\t\t; load" % (label_name(i), target))
        elif constants == 0:
            lines.append("%s:\tEQU\t1" % constant_name(constants))
            constants += 1
        else:
            earlier = constant_name(rng.randrange(constants))
            lines.append("%s:\tEQU\t%s+%d\t; sum" % (constant_name(constants), earlier, i % 89))
            constants += 1
    return {"prog.asm": lines}


def listing(size):
    """`size` groups of a comment line, a labelled instruction with a long
    comment and a 16-byte DB line (at most 3000 groups fit)."""
    rng = random.Random(5)
    lines = ["\tORG\t&H%04X" % ORIGIN]
    for i in range(size):
        lines.append(";---------------- part %d of the table, described at length ----" % i)
        lines.append(
            "%s:\tLD\t$%d,&H%02X\t\t; a comment long enough to fill the listing line"
            % (label_name(i), i % 32, rng.randrange(256))
        )
        values = ",".join("%d" % rng.randrange(256) for _ in range(16))
        lines.append("D%06d:\tDB\t%s\t; data" % (i, values))
    return {"prog.asm": lines}


SHAPES = {
    "program": (program, 20000),
    "program6502": (program6502, 20000),
    "db": (db_table, 7500),
    "includes": (includes, 200),
    "symbols": (symbols, 400000),
    "listing": (listing, 3000),
}


def generate(shape, size, directory):
    """Writes the files of `shape` into `directory`; returns the main file's
    name and the number of source lines over all files."""
    make, default_size = SHAPES[shape]
    files = make(size if size is not None else default_size)
    os.makedirs(directory, exist_ok=True)
    line_count = 0
    for name, lines in files.items():
        with open(os.path.join(directory, name), "w", newline="\n") as out:
            out.write("\n".join(lines) + "\n")
        line_count += len(lines)
    return next(iter(files)), line_count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shape", choices=sorted(SHAPES))
    parser.add_argument("--size", type=int, help="the shape's size (see above)")
    parser.add_argument("--out", default=".", help="directory for the files")
    args = parser.parse_args()
    main_file, line_count = generate(args.shape, args.size, args.out)
    print("%s: %d lines" % (os.path.join(args.out, main_file), line_count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
