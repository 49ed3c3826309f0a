/*
 * Records where symbols, statements and macros come from while the passes run, and joins this with
 * the symbol table when Index is called. The entries of definitions_ run parallel to the symbol
 * numbers, so NoteDefinitions finds new symbols by comparing the two counts. It must run right
 * after each statement, while the processor still holds that statement and its scope. StartPass
 * must come before the statements of a pass, since source numbers are reused.
 */
#include "asm/source_indexer.h"

#include <algorithm>

#include "common/text_util.h"
#include "expr/local_names.h"

namespace hd61700 {

namespace {

// The column of a statement's label: its first character is the line's
// first that is no blank.
uint32_t LabelColumn(const Statement& statement) {
  if (!statement.label || statement.label->empty()) {
    return 0;
  }
  // Columns count from 1: with two blanks before "LOOP" the L is found at 2 and gives column 3.
  const size_t at = statement.line.find(statement.label->front());
  return at == std::string_view::npos ? 0 : static_cast<uint32_t>(at + 1);
}

// Whether `name` is the full name of the label written `label` in `scope`:
// a local label's is the scope's name followed by the label.
bool NamesLabel(std::string_view name, std::string_view label, std::string_view scope) {
  if (!IsLocalName(label)) {
    return name == label;
  }
  // The three tests together mean scope plus label without building a string: "MAIN" and ".loop"
  // fit only "MAIN.loop", 4 + 5 = 9 characters.
  return name.size() == scope.size() + label.size() && name.starts_with(scope) &&
         name.ends_with(label);
}

// A local label's scope: its full name up to the dot.
std::string ScopeOf(std::string_view name) {
  const size_t dot = name.find(kLocalMark);
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
}

bool IsData(StatementKind kind) {
  return kind == StatementKind::Db || kind == StatementKind::Dw || kind == StatementKind::Ds ||
         kind == StatementKind::Incbin;
}

}  // namespace

void SourceIndexer::NoteDefinitions(const StatementResult& result) {
  // The common case: the statement added no symbol.
  if (symbols_.count() == definitions_.size()) {
    return;
  }
  const Statement& statement = processor_.CurrentStatement();
  const Definition defined{
      EqualsUpper(statement.Field(0), "EQU") ? SymbolOrigin::Equ : SymbolOrigin::Label,
      {FileOf(result.line), result.line.number, LabelColumn(statement)}};
  for (size_t number = definitions_.size(); number < symbols_.count(); ++number) {
    // A new symbol that is not the statement's own label gets the default Definition, which marks
    // it as the command line's. An entry is added either way, or later symbol numbers would point
    // at the wrong one.
    const bool named = statement.label && NamesLabel(symbols_.NameOf(symbols_.Symbols()[number]),
                                                     *statement.label, processor_.Scope());
    definitions_.push_back(named ? defined : Definition{});
  }
}

void SourceIndexer::NotePlaced(const StatementResult& result) {
  // Statements without bytes, and ORG whatever its length, leave no record.
  if (result.length == 0 || result.kind == StatementKind::Org) {
    return;
  }
  StatementAddress statement{{FileOf(result.line), result.line.number, 0},
                             result.address,
                             result.length,
                             result.expanded,
                             {},
                             IsData(result.kind)};
  if (result.expanded) {
    // The source the line was read from knows the line that opened it, which for an expansion is
    // the macro call.
    const SourceLine call = processor_.Includes().Sources()[result.line.source].openedAt;
    statement.calledFrom = {FileOf(call), call.number, 0};
  }
  statements_.push_back(statement);
}

std::optional<SourcePlace> SourceIndexer::DefinitionOf(std::string_view name) const {
  const std::optional<size_t> number = symbols_.NumberOf(name);
  // A symbol may be unknown, not yet noted, or without a file, as the command line's are; all
  // three give no place.
  if (!number || *number >= definitions_.size() || definitions_[*number].place.file == kNoFile) {
    return std::nullopt;
  }
  return definitions_[*number].place;
}

uint32_t SourceIndexer::FileOf(const SourceLine& line) {
  if (line.source >= sourceFiles_.size()) {
    sourceFiles_.resize(line.source + 1, kNoFile);
  }
  // Taken after the resize, which may move the elements. A file that is not found stays kNoFile
  // and is searched again next time.
  uint32_t& file = sourceFiles_[line.source];
  if (file == kNoFile) {
    file = FindFileOf(line);
  }
  return file;
}

uint32_t SourceIndexer::FindFileOf(const SourceLine& line) const {
  const std::string_view path = processor_.Includes().FileOf(line);
  const std::vector<std::string>& files = processor_.Dependencies();
  const auto found = std::find(files.begin(), files.end(), path);
  // The number is the position in the processor's list of files read.
  return found == files.end() ? kNoFile : static_cast<uint32_t>(found - files.begin());
}

std::vector<MacroDefinition> SourceIndexer::Macros() const {
  std::vector<MacroDefinition> macros;
  for (const Macro* macro : processor_.Macros()) {
    // FindFileOf is used directly because this method is const and FileOf writes to the cache.
    macros.push_back({macro->name,
                      macro->parameters,
                      {FindFileOf(macro->definedAt), macro->definedAt.number, 0}});
  }
  return macros;
}

SourceIndex SourceIndexer::Index() const {
  SourceIndex index{statements_, {}, Macros()};
  index.symbols.reserve(symbols_.count());
  for (size_t number = 0; number < symbols_.count(); ++number) {
    const Symbol& symbol = symbols_.Symbols()[number];
    // Symbols beyond the noted ones also fall back to the command line's origin, with no place.
    const Definition defined = number < definitions_.size() ? definitions_[number] : Definition{};
    const std::string_view name = symbols_.NameOf(symbol);
    index.symbols.push_back({std::string(name), symbol.value, symbol.type, defined.origin,
                             ScopeOf(name), defined.place, symbol.used});
  }
  return index;
}

}  // namespace hd61700
