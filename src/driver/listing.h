#pragma once

#include <ostream>
#include <string>

#include "common/assembler_state.h"
#include "common/text_file.h"
#include "expr/symbol_table.h"
#include "source/tokenizer.h"

namespace hd61700 {

// The ".lst" file: a header, one line (or more) per listed statement, and at
// the end the map list and the address summary. While ListingEcho is set,
// listed lines also go to the console, always in the plain layout.
class Listing {
 public:
  Listing(const std::string& sourceName, bool tabLayout, std::ostream& console)
      : sourceName_(sourceName), tabLayout_(tabLayout), console_(console) {}

  bool Create(const std::string& path) { return file_.Create(path); }
  void Write(std::string_view text) { file_.Write(text); }
  void WriteHeader();
  void ListStatement(uint16_t lineNumber, AssemblerState& state, const Statement& statement);
  void WriteCompletion();
  void WriteMapList(const SymbolList& symbols);
  void WriteAddressSummary(const AssemblerState& state);

 private:
  std::string sourceName_;
  bool tabLayout_;
  std::ostream& console_;
  TextFile file_;
};

}  // namespace hd61700
