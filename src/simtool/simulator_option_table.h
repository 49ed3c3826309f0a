/*
 * Holds the simulator's command line options as a constexpr table whose rows pair a
 * SimulatorOption id with the spellings, the value's name and use, and the help text. Most rows
 * are written out here, while four are copied by AssemblerRow from kAssemblerOptions, so that
 * those options keep one spelling and one help text in both tables. The table is built and checked
 * at compile time, so a missing assembler row or a malformed table stops the build.
 */
#pragma once

#include <cstdint>

#include "asm/assembler_option_table.h"
#include "cli/option_table.h"

namespace hd61700::sim {

// IncludeDirectory, Define, KeepGoing and NoWarnings also exist in AssemblerOption, a separate
// type whose numbers need not agree with these. An id of one enum must therefore be mapped by
// name, as the AssemblerRow calls do, and not cast.
enum class SimulatorOption : uint8_t {
  Call,
  Start,
  Org,
  Word,
  Set,
  Poke,
  Load,
  Steps,
  Break,
  Stub,
  Port,
  Key,
  Trace,
  Show,
  Cycles,
  StateIn,
  StateOut,
  Symbols,
  Test,
  Interactive,
  IncludeDirectory,
  Define,
  KeepGoing,
  NoWarnings,
  Help,
  Version,
};

// A row of the assembler's table under the simulator's own id: the
// simulator passes these options to the assembly of a source program.
constexpr cli::OptionEntry AssemblerRow(AssemblerOption option, SimulatorOption id) {
  // Finds the row by its assembler id and copies everything except that id, which becomes `id`. A
  // changed spelling, value use or help text in the assembler's table thus shows up here without
  // an edit.
  for (const cli::OptionEntry& entry : kAssemblerOptions) {
    if (entry.IdAs<AssemblerOption>() == option) {
      return {id, entry.shortName, entry.longName, entry.valueName, entry.valueUse, entry.help};
    }
  }
  // Reached only when no row matched. A throw cannot be part of a constant expression, so in the
  // initializer of kSimulatorOptions it makes an absent option a compile error.
  throw "the assembler has no such option";
}

// hd61700sim's options, in the order --help lists them.
inline constexpr cli::OptionEntry kSimulatorOptions[] = {
    {SimulatorOption::Call, "", "--call", "ADDR", cli::ValueUse::Next,
     "run the routine at ADDR until it returns"},
    {SimulatorOption::Start, "", "--start", "ADDR", cli::ValueUse::Next,
     "start at ADDR (default: the execute address)"},
    {SimulatorOption::Org, "", "--org", "ADDR", cli::ValueUse::Next, "the address of a raw binary"},
    {SimulatorOption::Word, "", "--word", "", cli::ValueUse::None,
     "a raw binary's addresses count 16-bit words"},
    {SimulatorOption::Set, "", "--set", "NAME=VALUE", cli::ValueUse::Each,
     "set a register first ($0..$31, SX SY SZ IX IY IZ US SS\n"
     "KY PE PD IB UA IA IE TM F PC; repeatable)"},
    {SimulatorOption::Poke, "", "--poke", "ADDR=HEX", cli::ValueUse::Each,
     "put bytes into memory (repeatable)"},
    {SimulatorOption::Load, "", "--load", "FILE@ADDR", cli::ValueUse::Each,
     "put a raw file into memory (repeatable)"},
    {SimulatorOption::Steps, "", "--steps", "N", cli::ValueUse::Next,
     "stop after N instructions (default 100000000)"},
    {SimulatorOption::Break, "", "--break", "ADDR", cli::ValueUse::Each,
     "stop when PC reaches ADDR (repeatable)"},
    {SimulatorOption::Stub, "", "--stub", "ADDR[:NAME=VALUE,...]", cli::ValueUse::Each,
     "a call to ADDR returns at once, setting those\n"
     "registers (repeatable)"},
    {SimulatorOption::Port, "", "--port", "VALUE", cli::ValueUse::Next,
     "what port reads return (default &HFF)"},
    {SimulatorOption::Key, "", "--key", "VALUE", cli::ValueUse::Next,
     "what KY reads return (default 0)"},
    {SimulatorOption::Trace, "", "--trace", "FILE", cli::ValueUse::Attached,
     "one line per instruction and what it changed"},
    {SimulatorOption::Show, "", "--show", "FIRST-LAST", cli::ValueUse::Each,
     "print that memory after the run (repeatable)"},
    {SimulatorOption::Cycles, "", "--cycles", "", cli::ValueUse::None, "print the cycle total"},
    {SimulatorOption::StateIn, "", "--state-in", "FILE", cli::ValueUse::Next,
     "read the state from a JSON file first"},
    {SimulatorOption::StateOut, "", "--state-out", "FILE", cli::ValueUse::Next,
     "write the state after the run as JSON"},
    {SimulatorOption::Symbols, "", "--symbols", "FILE", cli::ValueUse::Next,
     "names for a loader file or raw binary, from the symbol\n"
     "file hd61700asm --symbols wrote"},
    {SimulatorOption::Test, "", "--test", "FILE", cli::ValueUse::List,
     "run the test cases of the files (up to the next option)"},
    {SimulatorOption::Interactive, "-i", "--interactive", "", cli::ValueUse::None,
     "a debugger prompt on standard input"},
    AssemblerRow(AssemblerOption::IncludeDirectory, SimulatorOption::IncludeDirectory),
    AssemblerRow(AssemblerOption::Define, SimulatorOption::Define),
    AssemblerRow(AssemblerOption::KeepGoing, SimulatorOption::KeepGoing),
    AssemblerRow(AssemblerOption::NoWarnings, SimulatorOption::NoWarnings),
    {SimulatorOption::Help, "-h", "--help", "", cli::ValueUse::None, "show this text"},
    {SimulatorOption::Version, "", "--version", "", cli::ValueUse::None,
     "show the name and revision"},
};
// Covers the copied rows as well, so an edit to the assembler's table can also fail here.
static_assert(cli::IsWellFormedTable(kSimulatorOptions));

}  // namespace hd61700::sim
