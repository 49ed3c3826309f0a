/*
 * Keeps a pass's macros and does the text work that defining and calling them needs. On a MACRO
 * line, StatementProcessor checks the name and parameters here, then stores the recorded body at
 * ENDM. On a call it splits the operands, qualifies local names in each argument, substitutes the
 * arguments into the body lines and takes a fresh scope name. The table is the only state; the
 * other functions work purely on their arguments. WrittenColumn goes the opposite way, from a
 * column in an expanded line to the body line it came from.
 */
#include "source/macros.h"

#include <algorithm>

#include "asmparser/dialects.h"
#include "common/text_util.h"
#include "expr/local_names.h"
#include "expr/symbol_table.h"
#include "source/conditionals.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

constexpr std::string_view kMacroWords[] = {kMacroWord, kEndMacroWord};

constexpr bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Characters after which a name is part of something else: a local part
// or suffix (".loop", "X.L"), a literal ("&HFF"), a directive ("#IF").
constexpr bool EndsNameContext(char c) {
  return c == kLocalMark || c == '&' || c == '#';
}

// The argument of the parameter named `name`, or none.
const std::string* ArgumentOf(std::string_view name, std::span<const std::string> parameters,
                              std::span<const std::string> arguments) {
  // Parameter names match by exact case, unlike macro names, which are looked up in upper case.
  for (size_t k = 0; k < parameters.size() && k < arguments.size(); ++k) {
    if (parameters[k] == name) {
      return &arguments[k];
    }
  }
  return nullptr;
}

size_t NameEnd(std::string_view text, size_t from) {
  while (from < text.size() && IsNameCharacter(text[from])) {
    ++from;
  }
  return from;
}

}  // namespace

const Macro* MacroTable::Find(std::string_view name) const {
  const auto found = macros_.find(CopyUpper(name));
  return found == macros_.end() ? nullptr : &found->second;
}

const Macro* MacroTable::Call(std::string_view name) {
  const auto found = macros_.find(CopyUpper(name));
  if (found == macros_.end()) {
    return nullptr;
  }
  // Unused() reads this mark, so lookups that are not calls go through Find.
  found->second.used = true;
  return &found->second;
}

void MacroTable::Define(Macro macro) {
  std::string key = CopyUpper(macro.name);
  // Must stay in step with macros_: for a name already present, emplace would keep the old macro
  // while the order listed it twice.
  definitionOrder_.push_back(key);
  macros_.emplace(std::move(key), std::move(macro));
}

std::vector<const Macro*> MacroTable::InOrder() const {
  std::vector<const Macro*> macros;
  macros.reserve(definitionOrder_.size());
  for (const std::string& key : definitionOrder_) {
    macros.push_back(&macros_.at(key));
  }
  return macros;
}

std::vector<const Macro*> MacroTable::Unused() const {
  std::vector<const Macro*> unused = InOrder();
  std::erase_if(unused, [](const Macro* macro) { return macro->used; });
  return unused;
}

ErrorCode CheckMacroName(std::string_view name) {
  if (CheckSymbolName(name) != ErrorCode::Ok) {
    return ErrorCode::IllegalMacroName;
  }
  const bool taken = std::any_of(std::begin(kMacroWords), std::end(kMacroWords),
                                 [&](std::string_view word) { return EqualsUpper(name, word); }) ||
                     FindDirective(name) != StatementKind::Instruction ||
                     FindConditional(name) != ConditionalCode::NotConditional ||
                     NamesInstructionInAnyDialect(name);
  return taken ? ErrorCode::IllegalMacroName : ErrorCode::Ok;
}

std::vector<std::string> SplitMacroOperands(std::string_view operands) {
  std::vector<std::string> items;
  // No text means no arguments, but a lone "," yields two empty ones.
  if (operands.empty()) {
    return items;
  }
  items.emplace_back();
  char quote = '\0';
  int depth = 0;
  for (const char c : operands) {
    if (quote != '\0') {
      // Only the mark that opened the string closes it, so 1,(2,3),"a,b" gives three items.
      quote = c == quote ? '\0' : quote;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      items.emplace_back();
      continue;
    }
    items.back() += c;
  }
  return items;
}

ParameterList ReadParameters(std::string_view operands) {
  ParameterList list{ErrorCode::Ok, SplitMacroOperands(operands)};
  for (auto name = list.names.begin(); name != list.names.end(); ++name) {
    // The search finds the first equal name, so the second A of "A,B,A" finds the earlier one and
    // is refused.
    if (CheckSymbolName(*name) != ErrorCode::Ok ||
        std::find(list.names.begin(), name, *name) != name) {
      return {ErrorCode::IllegalOperand, {}};
    }
  }
  return list;
}

std::string SubstituteParameters(std::string_view line, std::span<const std::string> parameters,
                                 std::span<const std::string> arguments) {
  std::string out;
  out.reserve(line.size());
  char quote = '\0';
  size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    // Tested before the quote state, which is what lets {NAME} work inside strings. A brace that
    // names no parameter is copied as text.
    if (c == '{') {
      const size_t close = line.find('}', pos);
      const std::string* argument =
          close == std::string_view::npos
              ? nullptr
              : ArgumentOf(line.substr(pos + 1, close - pos - 1), parameters, arguments);
      if (argument != nullptr) {
        out += *argument;
        pos = close + 1;
        continue;
      }
    } else if (quote != '\0') {
      quote = c == quote ? '\0' : quote;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == ';') {
      out.append(line.substr(pos));
      break;
    } else if (IsNameCharacter(c)) {
      // The whole run is taken at once, so parameter X leaves XY alone. Inserted text is not
      // scanned again: with A=B and B=1, "LD A,B" becomes "LD B,1".
      const size_t end = NameEnd(line, pos);
      const std::string_view name = line.substr(pos, end - pos);
      const bool nameContext = !IsDigit(c) && (pos == 0 || !EndsNameContext(line[pos - 1]));
      const std::string* argument = nameContext ? ArgumentOf(name, parameters, arguments) : nullptr;
      out += argument != nullptr ? std::string_view(*argument) : name;
      pos = end;
      continue;
    }
    out += c;
    ++pos;
  }
  return out;
}

QualifiedArgument QualifyLocalNames(std::string_view argument, std::string_view scope) {
  QualifiedArgument result;
  char quote = '\0';
  for (size_t pos = 0; pos < argument.size(); ++pos) {
    const char c = argument[pos];
    if (quote != '\0') {
      quote = c == quote ? '\0' : quote;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == kLocalMark && (pos == 0 || !IsNameCharacter(argument[pos - 1])) &&
               StartsLocalPart(argument.substr(pos + 1))) {
      // An empty scope fails only once a local name turns up. With scope FOLD, ".loop+1" becomes
      // "FOLD.loop+1".
      if (scope.empty()) {
        return {ErrorCode::LocalWithoutScope, {}};
      }
      result.text += scope;
    }
    result.text += c;
  }
  return result;
}

uint32_t WrittenColumn(std::string_view expanded, std::string_view written, uint32_t column,
                       bool endColumn) {
  if (column == 0) {
    return 0;
  }
  const size_t shorter = std::min(expanded.size(), written.size());
  size_t prefix = 0;
  while (prefix < shorter && expanded[prefix] == written[prefix]) {
    ++prefix;
  }
  size_t suffix = 0;
  // Stopping at the prefix keeps a character from counting in both parts, so the subtractions
  // below cannot wrap.
  while (suffix < shorter - prefix &&
         expanded[expanded.size() - 1 - suffix] == written[written.size() - 1 - suffix]) {
    ++suffix;
  }
  const size_t at = column - 1;
  size_t mapped = 0;
  if (at <= prefix) {
    mapped = at;
  } else if (at >= expanded.size() - suffix) {
    mapped = at - (expanded.size() - suffix) + (written.size() - suffix);
  } else {
    // For "LD X,1" expanded to "LD AB,1", prefix is 3 and suffix 2: column 5 (the B) maps to 4, or
    // to 5 as an end column, and the comma moves from 6 to 5.
    mapped = endColumn ? written.size() - suffix : prefix;
  }
  // An end column may stand one past the last character; a start column may not, and is 1 on an
  // empty line.
  const size_t last = endColumn ? written.size() : std::max<size_t>(written.size(), 1) - 1;
  return static_cast<uint32_t>(std::min(mapped, last) + 1);
}

std::string ExpansionScope(std::string_view name, uint32_t number) {
  std::string suffix = "#";
  AppendDecimal(suffix, number);
  // The name gives way to the suffix, never the reverse, since the number is what keeps two
  // expansions of one macro apart.
  std::string scope(name.substr(0, kMaxSymbolName - std::min(suffix.size(), kMaxSymbolName)));
  return scope + suffix;
}

}  // namespace hd61700
