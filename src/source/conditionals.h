#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/error_code.h"
#include "expr/evaluator.h"
#include "source/tokenizer.h"

namespace hd61700 {

enum ConditionState : uint8_t { CondAssemble = 0, CondSkipFirst = 1, CondSkipQuiet = 2 };
enum ConditionalCode : uint16_t { CondIf = 0, CondElse = 1, CondEndif = 2, NotConditional = 128 };

// The #IF nesting: the state in force and the states saved by open blocks.
struct ConditionStack {
  static constexpr int kMaxDepth = 254;
  uint8_t ConditionState = CondAssemble;
  int32_t ConditionDepth = 0;
  std::array<uint8_t, 256> saved{};

  void Reset() {
    ConditionState = CondAssemble;
    ConditionDepth = 0;
    saved.fill(0);
  }
};

// The conditional directive named by an upper-case mnemonic, or NotConditional.
uint16_t FindConditional(std::string_view upperMnemonic);

// Carries out #IF, #ELSE or #ENDIF for `statement`, whatever the state.
ErrorCode ProcessConditional(uint16_t code, const Statement& statement, ConditionStack& stack,
                             EvalContext& eval);

}  // namespace hd61700
