#include "common/closest_name.h"
#include "expr/local_names.h"
#include "mc/operand_names.h"
#include "source/conditionals.h"
#include "source/statement_processor.h"

namespace hd61700 {

// A failing statement's diagnostic with "did you mean" where the name it
// concerns is one edit or two from exactly one known name: a mnemonic,
// directive or macro for an unknown mnemonic, a symbol or a special
// register for an undefined symbol. Only failing statements get here.
Fault StatementProcessor::WithSuggestion(Fault fault) const {
  std::string suggestion;
  if (fault.code == ErrorCode::OperationTypeMismatch && statement_.HasField(0) &&
      fault.at.data() == statement_.fields[0].data()) {
    suggestion = MnemonicSuggestion(fault.at);
  } else if (fault.code == ErrorCode::UndefinedLabel && !fault.at.empty()) {
    suggestion = SymbolSuggestion(fault.at);
  }
  if (suggestion.empty()) {
    return fault;
  }
  const std::string_view at = fault.at;
  return {fault.code, std::string(fault.Detail()) + suggestion, at};
}

std::string StatementProcessor::MnemonicSuggestion(std::string_view written) const {
  ClosestName closest(written);
  closest.ConsiderAll(MnemonicsOf(dialect_));
  for (const NamedCode<StatementKind>& directive : DirectiveNames()) {
    closest.Consider(directive.name);
  }
  for (const NamedCode<ConditionalCode>& conditional : ConditionalNames()) {
    closest.Consider(conditional.name);
  }
  closest.Consider(kMacroWord);
  closest.Consider(kEndMacroWord);
  for (const Macro* macro : macros_.InOrder()) {
    closest.Consider(macro->name);
  }
  return DidYouMean(closest);
}

// A local name is compared with the local labels of its scope, and
// suggested as written (".loop").
std::string StatementProcessor::SymbolSuggestion(std::string_view written) const {
  const bool local = IsLocalName(written);
  const std::string scopePrefix = scope_ + ".";
  ClosestName closest(written);
  for (const Symbol& symbol : symbols_.Symbols()) {
    const std::string_view name = symbols_.NameOf(symbol);
    if (!local) {
      closest.Consider(name);
    } else if (name.starts_with(scopePrefix)) {
      closest.Consider(name.substr(scopePrefix.size() - 1));
    }
  }
  if (!local) {
    for (const OperandName& name : SpecialRegisterNames) {
      closest.Consider(name.name);
    }
  }
  return DidYouMean(closest);
}

}  // namespace hd61700
