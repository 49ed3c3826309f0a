#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "disasm/disassembler_options.h"
#include "disasm/disassembly.h"
#include "loader/symbol_file.h"

namespace hd61700 {

// One disassembler run: reads the input, disassembles it and writes the
// source (or its listing) to standard output or the -o file. Nothing is
// written when the input cannot be read.
class Disassembler {
 public:
  Disassembler(DisassemblerOptions options, std::ostream& output, std::ostream& diagnostics);
  Disassembler(const Disassembler&) = delete;
  Disassembler& operator=(const Disassembler&) = delete;

  // Returns the process exit status: 0, or 1 after a reported error.
  int Run();

 private:
  bool RefuseOverlappingFiles();
  bool ReadInput();
  bool ReadSymbols();
  bool ReadAddresses();
  void WarnOfHexReading(const std::string& where, std::string_view text, uint16_t value);
  bool AddressesInsideImage();
  bool WordTablesFitAddressing();
  DisassemblyRequest Request() const;
  std::string SummaryText(const DisassemblySummary& summary) const;
  bool WriteOutput(const std::string& text);
  int Fail(const std::string& message);

  DisassemblerOptions options_;
  std::ostream& output_;
  std::ostream& diagnostics_;
  std::optional<ProgramImage> image_;
  SymbolFile symbols_;
  RecordLines symbolLines_;  // where the symbol file's ranges and entries stand
  // The command line's --entry, --data and --words, read.
  std::vector<uint16_t> entries_;
  std::vector<AddressRange> dataRanges_;
  std::vector<AddressRange> wordTables_;
};

}  // namespace hd61700
