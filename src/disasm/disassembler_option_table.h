/*
 * Describes the command line of hd61700dis in a single table. The argument reader matches against
 * its rows, ApplyOption switches on each row's id to fill the options, and the usage text is
 * formatted from the same rows, so parsing and help stay in agreement. A new option needs an
 * enumerator, a row, a case in that switch and a place in the synopsis.
 */
#pragma once

#include <cstdint>

#include "cli/option_table.h"

namespace hd61700 {

enum class DisassemblerOption : uint8_t {
  // Stands for the operand: its text arrives as a plain argument, so ApplyOption does nothing for
  // it.
  Input,
  Org,
  Raw,
  Program,
  Word,
  // Entry, Data and Words add one text to a list at each use. The texts stay unread until the
  // symbol file is loaded, since they may name its symbols; Org is read at once and so takes no
  // such names.
  Entry,
  Data,
  Words,
  Linear,
  NoDataLabels,
  Symbols,
  Output,
  Listing,
  Verbose,
  Help,
  Version,
};

// hd61700dis's options and its operand, in the order --help lists them.
inline constexpr cli::OptionEntry kDisassemblerOptions[] = {
    {DisassemblerOption::Input, "", "", "INPUT", cli::ValueUse::Operand,
     "a loader file (.bas, .pbf, .ql, .pas) or a raw binary"},
    {DisassemblerOption::Org, "", "--org", "ADDR", cli::ValueUse::Next,
     "load address of a raw binary or a .pas block (default 0);\n"
     "decimal, or hexadecimal after 0x or &H"},
    {DisassemblerOption::Raw, "", "--raw", "", cli::ValueUse::None,
     "read INPUT as a raw binary, whatever its name and content"},
    {DisassemblerOption::Program, "", "--program", "N|NAME", cli::ValueUse::Next,
     "the program to disassemble from a loader file holding\n"
     "several, by number (from 1) or name (default: the first)"},
    {DisassemblerOption::Word, "", "--word", "", cli::ValueUse::None,
     "addresses, --org's too, count 16-bit words (programs\n"
     "assembled with /w); a loader header that counts words\n"
     "is read so without it"},
    {DisassemblerOption::Entry, "", "--entry", "ADDR", cli::ValueUse::Each,
     "an address where code starts (repeatable): &H7000"},
    {DisassemblerOption::Data, "", "--data", "FIRST-LAST", cli::ValueUse::Each,
     "addresses to write as DB (repeatable): &H7100-&H71FF"},
    {DisassemblerOption::Words, "", "--words", "FIRST-LAST", cli::ValueUse::Each,
     "a table of 16-bit addresses, written as DW with labels;\n"
     "the addresses it holds are code unless --data names them"},
    {DisassemblerOption::Linear, "", "--linear", "", cli::ValueUse::None,
     "decode every byte in turn instead of following the code"},
    {DisassemblerOption::NoDataLabels, "", "--no-data-labels", "", cli::ValueUse::None,
     "keep the addresses that LDW, PRE and the like load as numbers"},
    {DisassemblerOption::Symbols, "", "--symbols", "FILE", cli::ValueUse::Next,
     "names, code and data ranges and entry points from a\n"
     "symbol file (as hd61700asm --symbols writes it)"},
    {DisassemblerOption::Output, "-o", "", "FILE", cli::ValueUse::Next,
     "write the source to FILE instead of standard output"},
    {DisassemblerOption::Listing, "", "--listing", "", cli::ValueUse::None,
     "show the assembler's listing columns instead of comments"},
    {DisassemblerOption::Verbose, "-v", "--verbose", "", cli::ValueUse::None,
     "say on standard error what was found as code and as data"},
    {DisassemblerOption::Help, "-h", "--help", "", cli::ValueUse::None, "show this text"},
    {DisassemblerOption::Version, "", "--version", "", cli::ValueUse::None,
     "show the name and revision"},
};
// Evaluated while compiling, so a malformed row stops the build instead of surfacing in a run.
static_assert(cli::IsWellFormedTable(kDisassemblerOptions));

}  // namespace hd61700
