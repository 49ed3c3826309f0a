#include "output/relocation_list.h"

#include <optional>
#include <vector>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr uint32_t kOpeningBytes = 4;
constexpr uint32_t kPairBytes = 4;
constexpr uint32_t kClosingWordBytes = 2;
constexpr size_t kLongFormLength = 4;

// "%04X": at least four digits; the 32-bit closing value may need more.
std::string Hex4Digits(uint32_t value) {
  return Format("%04X", value);
}

std::string SingleLine(uint32_t value) {
  return "DW &H" + Hex4Digits(value) + "\n";
}

// The operand field (1 or 2) holding the 16-bit address of an absolute
// jump, call, LDW or PRE, recognised by its first byte; none for the rest.
std::optional<size_t> AddressField(uint8_t firstByte) {
  if ((firstByte >= 0x30 && firstByte <= 0x36) || (firstByte >= 0x70 && firstByte <= 0x76) ||
      firstByte == 0xD1 || firstByte == 0xD6 || firstByte == 0xD7) {
    return 2;
  }
  if (firstByte == 0x37 || firstByte == 0x77) {
    return 1;
  }
  return std::nullopt;
}

// Evaluates `text` afresh and tells whether it names an address symbol and
// lands inside the program. The end is not truncated to 16 bits, so a
// program reaching 0xFFFF keeps all its addresses.
bool RefersInsideProgram(std::string_view text, uint32_t startAddress, uint32_t imageSize,
                         EvalContext& eval, uint16_t& value) {
  eval.relocatableFlag = false;
  ExprValue result;
  if (EvaluateExpression(text, eval, result) != ErrorCode::Ok || !eval.relocatableFlag) {
    return false;
  }
  value = result.value;
  return value >= startAddress && value < startAddress + imageSize;
}

// One line of the list: where the 16-bit field sits and what it refers to,
// both relative to the start of the program.
struct RelocationPair {
  uint16_t position = 0;
  uint16_t target = 0;
};

// Each DW operand is a 16-bit word of its own, at twice its index.
std::vector<RelocationPair> DataPairs(const RelocationStatement& statement, uint32_t startAddress,
                                      uint32_t imageSize, EvalContext& eval) {
  std::vector<RelocationPair> pairs;
  for (size_t j = 0; j < statement.operands.size(); ++j) {
    uint16_t value = 0;
    if (RefersInsideProgram(statement.operands[j], startAddress, imageSize, eval, value)) {
      pairs.push_back({static_cast<uint16_t>(statement.statementAddress + 2 * j - startAddress),
                       static_cast<uint16_t>(value - startAddress)});
    }
  }
  return pairs;
}

// The evaluated operand decides whether a pair is written; the address
// written is the one the encoder placed in the instruction.
std::optional<RelocationPair> InstructionPair(const RelocationStatement& statement,
                                              uint32_t startAddress, uint32_t imageSize,
                                              EvalContext& eval) {
  if (statement.emit == nullptr || statement.statementLength == 0) {
    return std::nullopt;
  }
  const std::array<uint8_t, kEmitBufferSize>& emit = *statement.emit;
  const std::optional<size_t> field = AddressField(emit[0]);
  if (!field || statement.operands.size() < *field) {
    return std::nullopt;
  }
  uint16_t value = 0;
  if (!RefersInsideProgram(statement.operands[*field - 1], startAddress, imageSize, eval, value)) {
    return std::nullopt;
  }
  const size_t q = statement.statementLength == kLongFormLength ? 2 : 1;
  const uint16_t placed = static_cast<uint16_t>(emit[q] | (emit[q + 1] << 8));
  return RelocationPair{static_cast<uint16_t>(statement.statementAddress - startAddress + q),
                        static_cast<uint16_t>(placed - startAddress)};
}

}  // namespace

bool RelocationList::Open(const std::string& path) {
  if (!file_.Create(path)) {
    return false;
  }
  file_.Write(SingleLine(0));
  file_.Write(SingleLine(0xFFFF));
  byteCount_ = kOpeningBytes;
  return true;
}

void RelocationList::WriteRelocationEntries(const RelocationStatement& statement,
                                            uint32_t startAddress, uint32_t imageSize,
                                            EvalContext& eval) {
  std::vector<RelocationPair> pairs;
  if (statement.kind == KindDw) {
    pairs = DataPairs(statement, startAddress, imageSize, eval);
  } else if (statement.kind == KindInstruction) {
    if (const std::optional<RelocationPair> pair =
            InstructionPair(statement, startAddress, imageSize, eval)) {
      pairs.push_back(*pair);
    }
  }
  for (const RelocationPair& pair : pairs) {
    file_.Write("DW &H" + Hex4Digits(pair.position) + ",&H" + Hex4Digits(pair.target) + "\n");
    byteCount_ += kPairBytes;
  }
}

void RelocationList::Finish(uint32_t imageOffset, bool startGiven, uint32_t executeAddress,
                            uint32_t startAddress) {
  file_.Write(SingleLine(imageOffset + byteCount_ + kClosingWordBytes));
  // The first line keeps its length, so rewriting it leaves the rest intact.
  if (file_.Rewind()) {
    file_.Write(SingleLine(startGiven ? (executeAddress - startAddress) & 0xFFFF : 0));
  }
}

}  // namespace hd61700
