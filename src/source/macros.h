#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/error_code.h"
#include "source/include_stack.h"

namespace hd61700 {

// The mnemonics that open and close a definition, in either case.
constexpr std::string_view kMacroWord = "MACRO";
constexpr std::string_view kEndMacroWord = "ENDM";

// Expansions open inside one another at most; a macro that calls itself
// without end stops here.
constexpr size_t kMaxExpansionDepth = 32;

// A macro as its definition gave it: the name as written, the parameter
// names, the body lines as read (between the MACRO and ENDM lines) and the
// MACRO line, from which the body's lines are numbered.
struct Macro {
  std::string name;
  std::vector<std::string> parameters;
  std::vector<std::string> body;
  SourceLine definedAt;
  bool used = false;  // called in this pass
};

// The macros defined so far in a pass, found by name in either case.
class MacroTable {
 public:
  void Clear() { *this = MacroTable{}; }
  bool Empty() const { return macros_.empty(); }
  // The macro named `name`, or none.
  const Macro* Find(std::string_view name) const;
  // The macro named `name`, marked used, or none.
  const Macro* Call(std::string_view name);
  // Adds `macro`; its name must not be in the table yet.
  void Define(Macro macro);
  // Every macro, in the order of definition.
  std::vector<const Macro*> InOrder() const;
  // The macros no line of this pass called, in the order of definition.
  std::vector<const Macro*> Unused() const;

 private:
  std::unordered_map<std::string, Macro> macros_;  // by upper-case name
  std::vector<std::string> definitionOrder_;       // the keys of macros_
};

// Whether `name` (a MACRO line's label) may name a macro: Ok, or
// IllegalMacroName for a name that is not a plain name (a local one
// included) or that names a directive or, in any dialect, an instruction.
ErrorCode CheckMacroName(std::string_view name);

// The operand text of a MACRO line or a call split at the commas outside
// quotes and parentheses; no text, no items.
std::vector<std::string> SplitMacroOperands(std::string_view operands);

struct ParameterList {
  ErrorCode error = ErrorCode::Ok;
  std::vector<std::string> names;
};
// A MACRO line's parameters: names that pass the name check, none local,
// none twice (IllegalOperand otherwise).
ParameterList ReadParameters(std::string_view operands);

// `line` of a body with each parameter replaced by its argument: a
// parameter written as a whole name outside quotes (not after ".", "&" or
// "#", where a name is a local part, a literal or a directive), or written
// "{NAME}" anywhere, quotes included. The comment stays as it is.
std::string SubstituteParameters(std::string_view line, std::span<const std::string> parameters,
                                 std::span<const std::string> arguments);

struct QualifiedArgument {
  ErrorCode error = ErrorCode::Ok;
  std::string text;
};
// An argument whose local names (".loop") are made full names of the
// caller's `scope` ("FOLD.loop"), so that the expansion reads them as the
// caller meant; LocalWithoutScope when there is no scope.
QualifiedArgument QualifyLocalNames(std::string_view argument, std::string_view scope);

// The column (from 1) in the body line `written` of what stands at `column`
// in its expansion `expanded`: the same text before and after the
// substituted part keeps its place, a column inside it goes to where the
// parameter was written (its end for an end column). Never past the end of
// the written line; 0 stays 0.
uint32_t WrittenColumn(std::string_view expanded, std::string_view written, uint32_t column,
                       bool endColumn = false);

// The scope of the local labels of a pass's `number`th expansion of the
// macro `name`: the name (cut to leave room), "#" and the number. No
// written name can be it, and it leaves room for any local name.
std::string ExpansionScope(std::string_view name, uint32_t number);

}  // namespace hd61700
