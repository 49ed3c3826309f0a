/*
 * Turns the operand fields of a DB or DW line into bytes in a buffer of fixed size.
 * AssembleDataOperands takes the fields in order, and AppendOperand either copies a quoted string
 * or evaluates an expression and stores its value. The first fault ends the walk, and what was
 * stored before it stays in the result.
 */
#include "source/data_operands.h"

#include <optional>
#include <string_view>

#include "asmparser/operand_recognition.h"
#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr uint16_t kMaxByte = 0xFF;

bool IsQuotedString(std::string_view text) {
  return !text.empty() && (text.front() == '\'' || text.front() == '"') &&
         text.back() == text.front();
}

// Appends `byte`; false when the line holds no more.
bool Append(DataOperands& data, uint8_t byte) {
  if (data.length >= kMaxDataBytes) {
    return false;
  }
  data.bytes[data.length++] = byte;
  return true;
}

Fault AppendOperand(DataOperands& data, std::string_view text, bool words,
                    const EvalContext& context, uint16_t address) {
  if (!words && IsQuotedString(text)) {
    // A lone quote passes IsQuotedString as its own front and back, so size 1 is refused here
    // along with the empty string of size 2.
    if (text.size() < 3) {
      return ErrorCode::IllegalOperand;
    }
    for (const char c : text.substr(1, text.size() - 2)) {
      if (!Append(data, static_cast<uint8_t>(c))) {
        return ErrorCode::OperandTooLong;
      }
    }
    return ErrorCode::Ok;
  }
  Evaluation evaluated = EvaluateExpression(text, context);
  if (evaluated.error.Failed()) {
    return std::move(evaluated.error);
  }
  const uint16_t value = evaluated.value.value;
  if (!words && value > kMaxByte) {
    return {ErrorCode::OperandRangeOver,
            Format("byte value %u is outside 0 to %u", value, kMaxByte), text};
  }
  // Must run before the bytes are stored, while data.length is still the offset of the low byte:
  // on a line at &H1000 the third word is recorded at &H1004.
  if (words && evaluated.value.namesAddress && context.pass == Pass::Second &&
      !data.addressReferences.Add({static_cast<uint16_t>(address + data.length), value})) {
    return ErrorCode::OperandTooLong;
  }
  // Low byte first: &H1234 is stored as &H34, &H12.
  const bool stored = Append(data, static_cast<uint8_t>(value)) &&
                      (!words || Append(data, static_cast<uint8_t>(value >> 8)));
  return stored ? ErrorCode::Ok : ErrorCode::OperandTooLong;
}

}  // namespace

DataOperands AssembleDataOperands(const Statement& statement, bool words,
                                  const EvalContext& context, uint16_t address) {
  DataOperands data;
  // Field 0 is the mnemonic, so operands start at 1.
  for (size_t k = 1; k < statement.fields.size() && !data.error.Failed(); ++k) {
    const std::optional<std::string_view> text = OperandText(statement.Field(k), k, false);
    data.error = text ? AppendOperand(data, *text, words, context, address).At(*text)
                      : Fault(ErrorCode::IllegalComma, {}, statement.Field(k));
  }
  return data;
}

}  // namespace hd61700
