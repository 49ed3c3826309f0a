#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "common/text_file.h"
#include "expr/symbol_table.h"
#include "source/statement_result.h"
#include "source/tokenizer.h"

namespace hd61700 {

// The ".lst" file: a header, one line (or more) per listed statement, and at
// the end the map list and the address summary. A statement listed with
// `echo` also goes to the console, always in the plain layout.
class Listing {
 public:
  Listing(const std::string& sourceName, bool tabLayout, std::ostream& console)
      : sourceName_(sourceName), tabLayout_(tabLayout), console_(console) {}

  // Written in place, so that a failed run leaves the listing that shows
  // the failing line.
  bool Create(const std::string& path) { return file_.Create(path, WriteMode::InPlace); }
  // Kept in memory instead of a file, for a host that assembles in-process.
  void KeepInMemory() { inMemory_ = true; }
  bool IsOpen() const { return inMemory_ || file_.IsOpen(); }
  bool Flush() { return inMemory_ || file_.Flush(); }
  bool Close() { return inMemory_ || file_.Close(); }
  void Write(std::string_view text);
  // What a listing kept in memory holds, with "\n" line ends.
  const std::string& Text() const { return text_; }
  void WriteHeader();

  // #LIST, #NOLIST and #EJECT; any other kind leaves the listing as it is.
  void ApplyControl(StatementKind kind);
  // Lists again after #NOLIST, so that an error line is always shown.
  void Resume() { suppressed_ = false; }
  // A new pass starts listed, with no page break pending.
  void ResetControls();

  void ListStatement(uint32_t lineNumber, const StatementResult& result, const Statement& statement,
                     bool echo = false);
  void WriteCompletion();
  void WriteMapList(const SymbolList& symbols);
  void WriteAddressSummary(uint32_t startAddress, uint32_t endAddress, uint32_t executeAddress);

 private:
  // A header line: `before`, the banner, `title`, the source name and "]".
  void WriteTitle(std::string_view before, std::string_view title);

  std::string sourceName_;
  bool tabLayout_;
  std::ostream& console_;
  TextFile file_;
  bool inMemory_ = false;
  std::string text_;  // the listing kept in memory
  bool suppressed_ = false;
  bool ejectPending_ = false;
  std::string line_;  // the text being written, kept for its capacity
};

}  // namespace hd61700
