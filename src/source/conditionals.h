#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/error_code.h"
#include "common/named_code.h"
#include "expr/evaluator.h"
#include "source/tokenizer.h"

namespace hd61700 {

// Whether lines are assembled: CondSkipFirst is the state right after the
// line that starts a skipped block (that line is still listed), CondSkipQuiet
// the rest of the block.
enum class ConditionState : uint8_t { CondAssemble, CondSkipFirst, CondSkipQuiet };
enum class ConditionalCode : uint8_t { If, Else, Endif, Ifdef, Ifndef, NotConditional };

// The #IF nesting: the state in force and the states saved by open blocks.
// definitionTestDepth is the depth of the outermost open block that an
// #IFDEF or #IFNDEF opened, 0 when there is none: only inside such a block
// do they nest in skipped lines, so that a source without them keeps the
// nesting it always had.
struct ConditionStack {
  static constexpr int kMaxDepth = 254;
  ConditionState state = ConditionState::CondAssemble;
  int32_t depth = 0;
  int32_t definitionTestDepth = 0;
  std::array<ConditionState, 256> saved{};

  void Reset() { *this = ConditionStack{}; }
  // Whether an #IFDEF or #IFNDEF on this line opens a block.
  [[nodiscard]] bool OpensDefinitionTest() const {
    return state == ConditionState::CondAssemble || definitionTestDepth != 0;
  }
};

// The conditional directive named by a mnemonic in either case, or
// NotConditional.
ConditionalCode FindConditional(std::string_view mnemonic);

// Every conditional directive's name and code.
std::span<const NamedCode<ConditionalCode>> ConditionalNames();

// Carries out #IF, #ELSE or #ENDIF for `statement`, whatever the state.
Fault ProcessConditional(ConditionalCode code, const Statement& statement, ConditionStack& stack,
                         const EvalContext& eval);

// The name an #IFDEF or #IFNDEF tests: Ok with the name, or IllegalOperand
// for a label on the line or an operand missing or too many.
struct TestedName {
  ErrorCode error = ErrorCode::Ok;
  std::string_view name;
};
TestedName NameOfDefinitionTest(const Statement& statement);

// Opens the block of an #IFDEF (or #IFNDEF) whose name is `defined` (or
// not), as #IF opens one.
ErrorCode OpenDefinitionTest(ConditionalCode code, bool defined, ConditionStack& stack);

}  // namespace hd61700
