#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "common/error_code.h"
#include "driver/file_names.h"
#include "driver/listing.h"
#include "driver/options.h"
#include "expr/symbol_table.h"
#include "output/relocation_list.h"
#include "source/statement_processor.h"

namespace hd61700 {

// One assembly run: owns every file, buffer and table of the run, so that
// many runs can share a process. Its parts refer to each other, so a run
// stays where it was built.
class Assembler {
 public:
  Assembler(Options options, std::ostream& console);
  Assembler(const Assembler&) = delete;
  Assembler& operator=(const Assembler&) = delete;

  // Both passes and the output files; returns the process exit status.
  int RunAssembly();

 private:
  int AssembleSource();
  bool OpenSource();
  ErrorCode DefinePredefinedSymbols();
  bool StartPass(Pass pass);
  // Every line of the source once; Ok at its end, else the first error
  // (already reported).
  ErrorCode RunPass();
  ErrorCode CheckEndOfFirstPass();
  bool StartSecondPass();
  ErrorCode PlaceStatement(const StatementResult& result);
  void CopyStatementBytes(const StatementResult& result);
  void ListWithKcFormWarning(const StatementResult& result);
  void ReportError(const StatementResult& result, ErrorCode code);
  int FinishAssembly();
  int PrepareOutputFiles(TextFile& loader);
  void WriteLoaderFile(TextFile& loader);
  int ReportWriteFailure(const std::string& fileName);

  Options options_;
  std::ostream& console_;
  OutputNames names_;
  SymbolList symbols_;
  StatementProcessor processor_;
  Listing listing_;
  RelocationList relocations_;
  std::vector<uint8_t> image_;
  uint32_t imageSize_ = 0;
  uint32_t imageOffset_ = 0;
  SourceLine lastLine_;
};

}  // namespace hd61700
