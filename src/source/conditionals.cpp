/*
 * Tracks nested conditional blocks and so decides whether lines are assembled. Opening a block
 * saves the state in force, #ELSE switches between assembling and skipping, and #ENDIF restores
 * what was saved. #IF, #ELSE and #ENDIF go through ProcessConditional. #IFDEF and #IFNDEF take two
 * calls: NameOfDefinitionTest gives the name, and OpenDefinitionTest is told whether it is
 * defined.
 */
#include "source/conditionals.h"

#include "common/named_code.h"

namespace hd61700 {

namespace {

using enum ConditionState;

constexpr std::array<NamedCode<ConditionalCode>, 5> ConditionalTable{{
    {ConditionalCode::If, "#IF"},
    {ConditionalCode::Else, "#ELSE"},
    {ConditionalCode::Endif, "#ENDIF"},
    {ConditionalCode::Ifdef, "#IFDEF"},
    {ConditionalCode::Ifndef, "#IFNDEF"},
}};

// Saves the state in force and assembles the block when `condition` holds
// and the lines around it are assembled.
ErrorCode OpenBlock(ConditionStack& stack, bool condition) {
  // Slot depth + 1 belongs to the new block, so slot 0 stays unused. Inside skipped lines the
  // state is left alone, and even a true condition does not resume assembling.
  stack.saved[stack.depth + 1] = stack.state;
  if (stack.state == CondAssemble && !condition) {
    stack.state = CondSkipFirst;
  }
  ++stack.depth;
  return stack.depth > ConditionStack::kMaxDepth ? ErrorCode::IllegalIfEndif : ErrorCode::Ok;
}

// Every error returns before OpenBlock, so a faulty #IF leaves the nesting as it was.
Fault ProcessIf(const Statement& statement, ConditionStack& stack, const EvalContext& eval) {
  if (statement.label || statement.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  const Evaluation evaluated = EvaluateExpression(statement.Field(1), eval);
  if (evaluated.error != ErrorCode::Ok) {
    return evaluated.error;
  }
  const ExprValue& condition = evaluated.value;
  if (!condition.resolved) {
    return NotYetDefined(evaluated);
  }
  return OpenBlock(stack, condition.value != 0);
}

ErrorCode ProcessElse(const Statement& statement, ConditionStack& stack) {
  if (statement.label || statement.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  if (stack.depth == 0) {
    return ErrorCode::IllegalIfEndif;
  }
  // Only a block whose surrounding lines are assembled may switch; in a skipped one, #ELSE changes
  // nothing.
  if (stack.saved[stack.depth] == CondAssemble) {
    stack.state = stack.state == CondAssemble ? CondSkipFirst : CondAssemble;
  }
  return ErrorCode::Ok;
}

ErrorCode ProcessEndif(const Statement& statement, ConditionStack& stack) {
  if (statement.label || statement.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  if (stack.depth == 0) {
    return ErrorCode::IllegalIfEndif;
  }
  --stack.depth;
  stack.state = stack.saved[stack.depth + 1];
  // With an #IF at depth 1 and an #IFDEF at depth 2, the mark is 2; closing the #IFDEF leaves
  // depth 1 and clears it.
  if (stack.depth < stack.definitionTestDepth) {
    stack.definitionTestDepth = 0;
  }
  return ErrorCode::Ok;
}

}  // namespace

ConditionalCode FindConditional(std::string_view mnemonic) {
  return FindNamedCodeIgnoringCase<ConditionalTable>(mnemonic, ConditionalCode::NotConditional);
}

std::span<const NamedCode<ConditionalCode>> ConditionalNames() {
  return ConditionalTable;
}

Fault ProcessConditional(ConditionalCode code, const Statement& statement, ConditionStack& stack,
                         const EvalContext& eval) {
  switch (code) {
    case ConditionalCode::If:
      return ProcessIf(statement, stack, eval);
    case ConditionalCode::Else:
      return ProcessElse(statement, stack);
    case ConditionalCode::Endif:
      return ProcessEndif(statement, stack);
    // These do nothing here because the statement alone does not tell whether the name is defined.
    case ConditionalCode::Ifdef:
    case ConditionalCode::Ifndef:
    case ConditionalCode::NotConditional:
      break;
  }
  return ErrorCode::Ok;
}

TestedName NameOfDefinitionTest(const Statement& statement) {
  if (statement.label || !statement.HasField(1) || statement.HasField(2)) {
    return {ErrorCode::IllegalOperand, {}};
  }
  return {ErrorCode::Ok, statement.Field(1)};
}

ErrorCode OpenDefinitionTest(ConditionalCode code, bool defined, ConditionStack& stack) {
  const ErrorCode opened = OpenBlock(stack, code == ConditionalCode::Ifdef ? defined : !defined);
  // Read after OpenBlock has raised the depth. A mark already set stays, since it belongs to the
  // outermost such block.
  if (stack.definitionTestDepth == 0) {
    stack.definitionTestDepth = stack.depth;
  }
  return opened;
}

}  // namespace hd61700
