#include <array>

#include "common/named_code.h"
#include "incbin/binary_include.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

constexpr std::array<NamedCode, 15> DirectiveTable{{
    {KindEqu, "EQU"},
    {KindOrg, "ORG"},
    {KindStart, "START"},
    {KindDs, "DS"},
    {KindDb, "DB"},
    {KindDw, "DW"},
    {KindLevel, "LEVEL"},
    {KindInclude, "#INCLUDE"},
    {KindList, "#LIST"},
    {KindNolist, "#NOLIST"},
    {KindEject, "#EJECT"},
    {KindIncbin, "#INCBIN"},
    {KindAi, "#AI"},
    {KindKc, "#KC"},
    {KindEu, "#EU"},
}};

constexpr size_t kMinNameOperand = 3;

bool IsQuotedString(std::string_view text) {
  return !text.empty() && (text.front() == '\'' || text.front() == '"') &&
         text.back() == text.front();
}

}  // namespace

uint16_t FindDirective(std::string_view upperMnemonic) {
  return FindNamedCode(DirectiveTable, upperMnemonic, KindInstruction);
}

ErrorCode StatementProcessor::CarryOutDirective(uint16_t kind) {
  switch (kind) {
    case KindEqu:
      return state_.PassNumber == 0 ? ErrorCode::EquWithoutLabel : ErrorCode::Ok;
    case KindOrg:
      return Org();
    case KindStart:
      return Start();
    case KindDs:
      return Ds();
    case KindDb:
      return DataBytes(false);
    case KindDw:
      return DataBytes(true);
    case KindLevel:
      return Level();
    case KindInclude:
      return Include();
    case KindIncbin:
      return IncludeBinaryFile();
    case KindList:
    case KindNolist:
    case KindEject:
    case KindAi:
    case KindKc:
    case KindEu:
      return SwitchWithoutOperand(kind);
    default:
      return Instruction();
  }
}

ErrorCode StatementProcessor::Org() {
  if (statement_.HasField(2) || !statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue target;
  const ErrorCode evaluated = Evaluate(statement_.Field(1), target);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  if (target.kind == ExprUnresolved) {
    return ErrorCode::UndefinedLabel;
  }
  const uint16_t location = static_cast<uint16_t>(state_.LocationCounter);
  if (target.value < location) {
    return ErrorCode::OperandRangeOver;
  }
  if (!state_.OrgSeen) {
    state_.StartAddress = target.value;
    state_.OrgSeen = true;
  } else {
    state_.StatementLength = static_cast<uint16_t>(target.value - location);
  }
  state_.StatementAddress = target.value;
  state_.LocationCounter = target.value;
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::Start() {
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  if (state_.StartGiven) {
    return ErrorCode::StartAlreadyDefined;
  }
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue address;
  const ErrorCode evaluated = Evaluate(statement_.Field(1), address);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  // An address not yet known in pass 1 is taken in pass 2.
  if (address.kind == ExprResolved) {
    state_.ExecuteAddress = address.value;
    state_.StartGiven = true;
  }
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::Ds() {
  if (!state_.OrgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue size;
  if (Evaluate(statement_.Field(1), size) != ErrorCode::Ok) {
    return ErrorCode::IllegalOperand;
  }
  if (size.kind == ExprUnresolved) {
    return ErrorCode::UndefinedLabel;
  }
  state_.StatementLength = size.value;
  if (state_.LocationCounter + size.value > kAddressSpace) {
    return ErrorCode::AssembleAddressOverflow;
  }
  state_.LocationCounter += size.value;
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::DataBytes(bool words) {
  if (!state_.OrgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  ErrorCode result = ErrorCode::Ok;
  for (size_t k = 1; k < statement_.fields.size() && result == ErrorCode::Ok; ++k) {
    std::string_view text = statement_.Field(k);
    if (k >= 2) {
      if (text.front() != ',') {
        result = ErrorCode::IllegalComma;
        break;
      }
      text.remove_prefix(1);
    }
    result = AppendDataField(text, words);
  }
  if (state_.LocationCounter + state_.StatementLength > kAddressSpace) {
    return ErrorCode::AssembleAddressOverflow;
  }
  state_.LocationCounter += state_.StatementLength;
  return result;
}

ErrorCode StatementProcessor::AppendDataField(std::string_view text, bool words) {
  const auto append = [this](uint8_t byte) {
    if (state_.StatementLength >= kEmitBufferSize) {
      return false;
    }
    state_.EmitBuffer[state_.StatementLength++] = byte;
    return true;
  };
  if (!words && IsQuotedString(text)) {
    if (text.size() < 3) {
      return ErrorCode::IllegalOperand;
    }
    for (char c : text.substr(1, text.size() - 2)) {
      if (!append(static_cast<uint8_t>(c))) {
        return ErrorCode::OperandTooLong;
      }
    }
    return ErrorCode::Ok;
  }
  ExprValue value;
  const ErrorCode evaluated = Evaluate(text, value);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  if (!words && value.value > 0xFF) {
    return ErrorCode::OperandRangeOver;
  }
  const bool stored = append(static_cast<uint8_t>(value.value)) &&
                      (!words || append(static_cast<uint8_t>(value.value >> 8)));
  return stored ? ErrorCode::Ok : ErrorCode::OperandTooLong;
}

ErrorCode StatementProcessor::Level() {
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  ExprValue level;
  const ErrorCode evaluated = Evaluate(statement_.Field(1), level);
  if (evaluated != ErrorCode::Ok) {
    return evaluated;
  }
  if (level.kind == ExprUnresolved) {
    return ErrorCode::UndefinedLabel;
  }
  state_.CurrentLevel = level.value != 0 ? 1 : 0;
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::ParenthesisedName(std::string& name) const {
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  const std::string_view operand = statement_.Field(1);
  if (operand.size() < kMinNameOperand) {
    return ErrorCode::InvalidIncludeFileName;
  }
  if (operand.front() != '(' || operand.back() != ')') {
    return ErrorCode::IllegalOperand;
  }
  name = std::string(operand.substr(1, operand.size() - 2));
  return ErrorCode::Ok;
}

ErrorCode StatementProcessor::Include() {
  if (includes_.IncludeLevel() >= IncludeStack::kMaxLevel) {
    return ErrorCode::CouldNotNestInclude;
  }
  std::string name;
  const ErrorCode form = ParenthesisedName(name);
  if (form != ErrorCode::Ok) {
    return form;
  }
  return includes_.Push(name) ? ErrorCode::Ok : ErrorCode::InvalidIncludeFileName;
}

// A file placed before the first ORG would land at the start of the image
// while its addresses counted from 0, so it needs an ORG like DS and DB.
ErrorCode StatementProcessor::IncludeBinaryFile() {
  std::string name;
  const ErrorCode form = ParenthesisedName(name);
  if (form != ErrorCode::Ok) {
    return form;
  }
  if (!state_.OrgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  uint32_t count = 0;
  const IncludeContext context{state_.LocationCounter, state_.PassNumber, console_};
  const ErrorCode result = IncludeBinary(name, context, count, state_.IncludedData);
  state_.StatementLength = count;
  state_.LocationCounter += count;
  return result;
}

ErrorCode StatementProcessor::SwitchWithoutOperand(uint16_t kind) {
  switch (kind) {
    case KindList:
      state_.ListingSuppressed = false;
      break;
    case KindNolist:
      state_.ListingSuppressed = true;
      break;
    case KindEject:
      state_.EjectPending = true;
      break;
    case KindAi:
      state_.CurrentDialect = DialectAi;
      break;
    case KindKc:
      state_.CurrentDialect = DialectKc;
      break;
    default:
      state_.CurrentDialect = DialectEu;
      break;
  }
  return statement_.HasField(1) ? ErrorCode::IllegalOperand : ErrorCode::Ok;
}

}  // namespace hd61700
