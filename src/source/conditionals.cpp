#include "source/conditionals.h"

#include "common/named_code.h"

namespace hd61700 {

namespace {

constexpr std::array<NamedCode, 3> ConditionalTable{{
    {CondIf, "#IF"},
    {CondElse, "#ELSE"},
    {CondEndif, "#ENDIF"},
}};

ErrorCode ProcessIf(const Statement& statement, ConditionStack& stack, EvalContext& eval) {
  if (statement.label || statement.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue condition;
  const ErrorCode result = EvaluateExpression(statement.Field(1), eval, condition);
  if (result != ErrorCode::Ok) {
    return result;
  }
  if (condition.kind == ExprUnresolved) {
    return ErrorCode::UndefinedLabel;
  }
  stack.saved[stack.ConditionDepth + 1] = stack.ConditionState;
  if (stack.ConditionState == CondAssemble && condition.value == 0) {
    stack.ConditionState = CondSkipFirst;
  }
  ++stack.ConditionDepth;
  return stack.ConditionDepth > ConditionStack::kMaxDepth ? ErrorCode::IllegalIfEndif
                                                          : ErrorCode::Ok;
}

ErrorCode ProcessElse(const Statement& statement, ConditionStack& stack) {
  if (statement.label || statement.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  if (stack.ConditionDepth == 0) {
    return ErrorCode::IllegalIfEndif;
  }
  if (stack.saved[stack.ConditionDepth] == CondAssemble) {
    stack.ConditionState = stack.ConditionState == CondAssemble ? CondSkipFirst : CondAssemble;
  }
  return ErrorCode::Ok;
}

ErrorCode ProcessEndif(const Statement& statement, ConditionStack& stack) {
  if (statement.label || statement.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  if (stack.ConditionDepth == 0) {
    return ErrorCode::IllegalIfEndif;
  }
  --stack.ConditionDepth;
  stack.ConditionState = stack.saved[stack.ConditionDepth + 1];
  return ErrorCode::Ok;
}

}  // namespace

uint16_t FindConditional(std::string_view upperMnemonic) {
  return FindNamedCode(ConditionalTable, upperMnemonic, NotConditional);
}

ErrorCode ProcessConditional(uint16_t code, const Statement& statement, ConditionStack& stack,
                             EvalContext& eval) {
  switch (code) {
    case CondIf:
      return ProcessIf(statement, stack, eval);
    case CondElse:
      return ProcessElse(statement, stack);
    default:
      return ProcessEndif(statement, stack);
  }
}

}  // namespace hd61700
