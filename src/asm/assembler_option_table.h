/*
 * Ties each AssemblerOption value to its spellings, the value it takes and its help text, in one
 * compile-time table. A new option needs both an enumerator and a row, since the row alone carries
 * what users type and read. RunCommandLine also passes the table to the code that words the
 * unknown-option message.
 */
#pragma once

#include <cstdint>

#include "cli/option_table.h"

namespace hd61700 {

// The options of today's build tools, beside the classic "/x" forms
// (driver/options.cpp): they may stand anywhere on the command line.
enum class AssemblerOption : uint8_t {
  IncludeDirectory,
  Define,
  RawImage,
  OutputDirectory,
  DependencyFile,
  SymbolFile,
  KeepGoing,
  NoWarnings,
  // Drops the banner only when the command line was read and asks for an assembly; a bad command
  // line, --help and --version still print it.
  Quiet,
  Help,
  Version,
};

// In the order --help lists them.
inline constexpr cli::OptionEntry kAssemblerOptions[] = {
    {AssemblerOption::IncludeDirectory, "-I", "", "DIR", cli::ValueUse::Each,
     "look for #INCLUDE and #INCBIN files in DIR (repeatable)"},
    {AssemblerOption::Define, "-D", "", "NAME[=VALUE]", cli::ValueUse::Each,
     "define a symbol (NAME alone is NAME=1)"},
    {AssemblerOption::RawImage, "", "--bin", "", cli::ValueUse::None,
     "also write the raw image NAME.bin"},
    {AssemblerOption::OutputDirectory, "", "--out-dir", "DIR", cli::ValueUse::Next,
     "write every output file into DIR"},
    {AssemblerOption::DependencyFile, "-M", "", "FILE", cli::ValueUse::Next,
     "write a make dependency file"},
    {AssemblerOption::SymbolFile, "", "--symbols", "FILE", cli::ValueUse::Next,
     "write every symbol with its value and kind"},
    {AssemblerOption::KeepGoing, "-k", "--keep-going", "", cli::ValueUse::None,
     "go on after a failing line and report every one;\n"
     "the run still fails and writes no loader file"},
    {AssemblerOption::NoWarnings, "-w", "", "", cli::ValueUse::None,
     "no warnings on standard error"},
    {AssemblerOption::Quiet, "-q", "--quiet", "", cli::ValueUse::None,
     "no banner and no progress lines"},
    {AssemblerOption::Help, "-h", "--help", "", cli::ValueUse::None, "show this text"},
    {AssemblerOption::Version, "", "--version", "", cli::ValueUse::None,
     "show the name and revision"},
};
// Checked while compiling, so a malformed row stops the build.
static_assert(cli::IsWellFormedTable(kAssemblerOptions));

}  // namespace hd61700
