#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "asm/source_index.h"
#include "expr/symbol_table.h"
#include "source/statement_processor.h"

namespace hd61700 {

// Gathers a run's SourceIndex as its passes go, for a run that indexes its
// source: the run hands it every statement, and it reads what the processor
// and the symbol table hold at that moment.
class SourceIndexer {
 public:
  SourceIndexer(const StatementProcessor& processor, const SymbolList& symbols)
      : processor_(processor), symbols_(symbols) {}
  SourceIndexer(const SourceIndexer&) = delete;
  SourceIndexer& operator=(const SourceIndexer&) = delete;

  // Each pass numbers its sources afresh.
  void StartPass() { sourceFiles_.clear(); }
  // After every statement of either pass: the symbols it defined, which are
  // those the table gained (the symbols defined before the first statement
  // are the command line's).
  void NoteDefinitions(const StatementResult& result);
  // A statement the second pass placed.
  void NotePlaced(const StatementResult& result);
  // Where the symbol `name` was defined in a file, if it was.
  std::optional<SourcePlace> DefinitionOf(std::string_view name) const;
  // The index as the run left it.
  SourceIndex Index() const;

 private:
  struct Definition {
    SymbolOrigin origin = SymbolOrigin::CommandLine;
    SourcePlace place;
  };

  // The number of the file `line` belongs to, found once per source of a
  // pass.
  uint32_t FileOf(const SourceLine& line);
  uint32_t FindFileOf(const SourceLine& line) const;
  std::vector<MacroDefinition> Macros() const;

  const StatementProcessor& processor_;
  const SymbolList& symbols_;
  std::vector<uint32_t> sourceFiles_;    // by source number; kNoFile: not looked up yet
  std::vector<Definition> definitions_;  // by symbol number
  std::vector<StatementAddress> statements_;
};

}  // namespace hd61700
