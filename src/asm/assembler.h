#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asm/diagnostics.h"
#include "asm/file_names.h"
#include "asm/final_files.h"
#include "asm/listing.h"
#include "asm/options.h"
#include "asm/relocation_list.h"
#include "asm/source_indexer.h"
#include "common/error_code.h"
#include "common/source_files.h"
#include "expr/symbol_table.h"
#include "source/statement_processor.h"

namespace hd61700 {

// The program a finished run built, as its loader file carries it.
struct AssembledProgram {
  uint16_t start = 0;
  std::span<const uint8_t> bytes;  // two per address in word mode
  std::optional<uint16_t> execute;
  bool wordMode = false;
};

// One assembly run: owns every file, buffer and table of the run, so that
// many runs can share a process. Its parts refer to each other, so a run
// stays where it was built.
class Assembler {
 public:
  // `console` gets the classic text; `diagnostics` the same errors and
  // warnings as "PATH:LINE: error: ..." lines for editors and build tools.
  Assembler(Options options, std::ostream& console, std::ostream& diagnostics);
  // A run whose diagnostics lines are dropped, reading its source and the
  // files it includes from `files`.
  Assembler(Options options, std::ostream& console, const SourceFiles& files = Disk());
  Assembler(const Assembler&) = delete;
  Assembler& operator=(const Assembler&) = delete;

  // Both passes and the output files; returns the process exit status.
  int RunAssembly();
  // After a run that succeeded: its program and symbols, for a tool that
  // assembles in-process.
  AssembledProgram Program() const;
  const SymbolList& Symbols() const { return symbols_; }
  // Every file the run read: the source, then its include and binary files.
  const std::vector<std::string>& FilesRead() const { return processor_.Dependencies(); }
  // Every diagnostic of the run, in the order reported (warnings that -w
  // silences are left out).
  const std::vector<Diagnostic>& Diagnostics() const { return diagnosticValues_; }
  // A run kept in memory (Options::InMemory): the listing, and the files a
  // complete run would have written after pass 2 (none after a failure).
  const std::string& ListingText() const { return listing_.Text(); }
  const std::vector<FinalOutput>& Outputs() const { return outputs_; }
  // A run that indexes its source (Options::IndexSource): the line map and
  // the definitions; empty for any other.
  SourceIndex Index() const {
    return indexer_ && options_.IndexSource ? indexer_->Index() : SourceIndex{};
  }

 private:
  int AssembleSource();
  bool OpenSource();
  void DiagnoseSourceNotOpened();
  // Lists the files the run reads and writes.
  void ListRunFiles();
  // The banner's companions; -q drops them.
  void ReportProgress(std::string_view text);
  void ReportFileError(const std::string& path, std::string_view message);
  void Diagnose(const DiagnosticPlace& place, Severity severity, std::string_view message,
                ErrorCode code = ErrorCode::Ok);
  void Diagnose(Diagnostic diagnostic);
  ErrorCode DefinePredefinedSymbols();
  static std::string InvalidDefinitionText(const PredefinedSymbol& definition);
  bool StartPass(Pass pass);
  // Every line of the source once; Ok at its end, else the first error
  // (already reported).
  ErrorCode RunPass();
  void ReportFailedLine(const StatementResult& result);
  void PlaceFailedStatement(const StatementResult& result);
  ErrorCode GoOnAfter(ErrorCode error);
  ErrorCode CheckEndOfFirstPass();
  void WarnUnusedNames();
  bool StartSecondPass();
  ErrorCode PlaceStatement(const StatementResult& result);
  void CopyStatementBytes(const StatementResult& result);
  void ListWithKcFormWarning(const StatementResult& result);
  void ReportError(const StatementResult& result);
  int FinishAssembly();
  void WriteListingEnd();
  // The relocation list is a file of its own, which a run kept in memory
  // does not write.
  bool WritesRelocationList() const { return options_.RelocationList && !options_.InMemory; }
  bool DependencyNamesWritable();
  int PrepareOutputFiles(FinalFiles& files);
  std::vector<FinalOutput> FinalOutputs() const;
  FinalOutput WriteLoaderFile() const;
  std::string_view RawImage() const;
  int ReportCreateFailure(const std::string& fileName);
  int ReportWriteFailure(const std::string& fileName);
  std::string_view FileName(const SourceLine& line) const;
  // `diagnostic` of `line`: its path, line and notes are filled in here.
  void DiagnoseLine(const SourceLine& line, Diagnostic diagnostic);
  void WarnOfLine(const SourceLine& line, std::string message);
  std::vector<DiagnosticNote> RelatedNotes(const StatementResult& result) const;
  std::optional<DiagnosticNote> FirstDefinitionNote(std::string_view label) const;
  std::string LabelDefinedTwice(const std::vector<DiagnosticNote>& notes) const;

  Options options_;
  std::ostream& console_;
  std::ostream* diagnostics_;  // none: the lines are dropped
  OutputNames names_;
  SymbolList symbols_;
  StatementProcessor processor_;
  Listing listing_;
  RelocationList relocations_;
  std::vector<uint8_t> image_;
  uint32_t imageSize_ = 0;
  uint32_t imageOffset_ = 0;
  SourceLine lastLine_;
  ErrorCode firstError_ = ErrorCode::Ok;  // the run's status
  // Keep-going: the lines the first pass reported (source, line number).
  std::set<std::pair<size_t, uint32_t>> reportedLines_;
  RunFiles files_;  // the source and the outputs, each once
  std::vector<Diagnostic> diagnosticValues_;
  std::vector<FinalOutput> outputs_;      // a run kept in memory
  std::optional<SourceIndexer> indexer_;  // a run that indexes its source
};

}  // namespace hd61700
