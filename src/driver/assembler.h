#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/assembler_state.h"
#include "common/error_code.h"
#include "driver/file_names.h"
#include "driver/listing.h"
#include "driver/options.h"
#include "expr/symbol_table.h"
#include "output/relocation_list.h"
#include "source/line_reader.h"
#include "source/statement_processor.h"

namespace hd61700 {

// One assembly run: owns every file, buffer and table of the run, so that
// many runs can share a process.
class Assembler {
 public:
  Assembler(Options options, std::ostream& console);

  // Both passes and the output files; returns the process exit status.
  int RunAssembly();

 private:
  bool DeriveFileNames();
  ErrorCode DefinePredefinedSymbols();
  void ResetPassState();
  void StartPass(uint16_t passNumber);
  ErrorCode RunPass();
  ErrorCode CheckEndOfPass1();
  bool StartPass2();
  ErrorCode PlaceStatement();
  void CopyStatementBytes();
  void ListWithKcFormWarning();
  void ApplyWordMode();
  void AdvanceLineCount();
  void ReportError(uint16_t lineNumber, ErrorCode code);
  int FinishAssembly();
  bool WriteLoaderFile();

  Options options_;
  std::ostream& console_;
  OutputNames names_;
  AssemblerState state_;
  SymbolList symbols_;
  SourceReader source_;
  StatementProcessor processor_;
  Listing listing_;
  RelocationList relocations_;
  std::vector<uint8_t> image_;
  uint32_t imageSize_ = 0;
  uint32_t imageOffset_ = 0;
  uint16_t lineNumber_ = 0;
};

}  // namespace hd61700
