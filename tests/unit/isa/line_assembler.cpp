/*
 * Takes one instruction from text to machine code for the tests. The line is cut into mnemonic and
 * operands, each operand is turned into a kind and a value, the kinds select a table entry, and
 * the values are encoded into it. An error at any stage ends the run and is returned in the
 * result, with no bytes.
 */
#include "line_assembler.h"

#include <array>

#include "common/text_util.h"
#include "isa/encoder.h"
#include "isa/matcher.h"
#include "isa/operand_kind.h"
#include "isa/operand_recognition.h"

namespace hd61700 {

namespace {

// Blanks are kept, and commas split even inside parentheses. Empty text gives no operands; a
// trailing comma adds none, but a leading one gives an empty first operand.
std::vector<std::string> SplitOperands(std::string_view text) {
  std::vector<std::string> operands;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    operands.emplace_back(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return operands;
}

}  // namespace

LineResult AssembleOperands(std::string_view mnemonic, const std::vector<std::string>& operands,
                            const LineSetup& setup, SymbolList& symbols) {
  LineResult out;
  EvalContext eval{symbols, setup.passNumber};
  const std::string upper = CopyUpper(mnemonic);
  // Slot 0 stays unused, so operand j is stored at index j.
  std::array<uint16_t, 5> kinds{};
  std::array<uint16_t, 5> values{};
  bool named = false;
  uint16_t jumpSign = 0;
  for (size_t j = 1; j <= operands.size(); ++j) {
    const OperandContext context{upper, setup.dialect, named, eval};
    RecognizedOperand operand;
    const ErrorCode result =
        RecognizeOperand(static_cast<int>(j), operands[j - 1], context, operand, jumpSign);
    if (result == ErrorCode::OperandNotEntry) {
      break;
    }
    if (result != ErrorCode::Ok) {
      out.result = result;
      return out;
    }
    // Operand 1 was classified before operand 2 named a register, so its kind has to be adjusted
    // afterwards.
    if (j == 2 && operand.named) {
      kinds[1] = GeneralRegisterKind(kinds[1]);
    }
    named = named || operand.named;
    kinds[j] = operand.kind;
    values[j] = operand.value;
  }

  const MnemonicInput input{mnemonic,
                            !operands.empty(),
                            operands.empty() ? std::string_view() : operands[0],
                            operands.size() >= 3,
                            setup.parenSplit,
                            kinds[1],
                            setup.dialect};
  MatchResult match;
  for (const KindMasks& masks : MatchingAttempts(named, setup.level)) {
    // Each attempt starts again from the statement's address. If none matches, the result of the
    // last one is returned.
    uint32_t locationCounter = setup.address;
    out.result = MatchInstruction(input, kinds, masks, locationCounter, match, out.kcFormWarning);
    if (out.result == ErrorCode::Ok) {
      break;
    }
  }
  if (out.result != ErrorCode::Ok || setup.passNumber == 0) {
    return out;
  }

  // Word mode rounds an odd length up to even: 3 becomes 4, while 2 stays 2.
  const uint32_t length = setup.wordMode ? (match.length + 1u) & ~1u : match.length;
  const EncodeInput encode{match.entryIndex, values, jumpSign,
                           setup.address,    length, setup.wordMode};
  std::array<uint8_t, kEmitBufferSize> emit{};
  out.result = EncodeInstruction(encode, emit);
  if (out.result == ErrorCode::Ok) {
    out.bytes.assign(emit.begin(), emit.begin() + length);
  }
  return out;
}

LineResult AssembleLine(std::string_view line, const LineSetup& setup, SymbolList& symbols) {
  // Later blanks stay in the operands, so "ADC $1,$2,JR OFS" keeps "JR OFS" as its third operand.
  const size_t blank = line.find(' ');
  const std::string_view mnemonic = line.substr(0, blank);
  const std::string_view operands =
      blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  return AssembleOperands(mnemonic, SplitOperands(operands), setup, symbols);
}

}  // namespace hd61700
