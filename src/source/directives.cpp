/*
 * Maps directive names to statement kinds and carries out the directive of the current statement.
 * CarryOutDirective picks a handler by result.kind; the handlers check the operand fields, then
 * move the location counter, change program, level or dialect state, or open an include source,
 * and fill result with the outcome. SetOrigin sets program_.orgSeen, which DS, DB, DW and #INCBIN
 * need before they place anything. Both passes run the same handlers, with a few checks tied to
 * one pass.
 */
#include <algorithm>
#include <array>

#include "common/named_code.h"
#include "common/text_util.h"
#include "incbin/binary_include.h"
#include "source/data_operands.h"
#include "source/include_search.h"
#include "source/statement_processor.h"

namespace hd61700 {

namespace {

// The size is written out, so an added entry compiles only when the 15 is raised with it; a new
// kind also needs a case in CarryOutDirective.
constexpr std::array<NamedCode<StatementKind>, 15> DirectiveTable{{
    {StatementKind::Equ, "EQU"},
    {StatementKind::Org, "ORG"},
    {StatementKind::Start, "START"},
    {StatementKind::Ds, "DS"},
    {StatementKind::Db, "DB"},
    {StatementKind::Dw, "DW"},
    {StatementKind::Level, "LEVEL"},
    {StatementKind::Include, "#INCLUDE"},
    {StatementKind::List, "#LIST"},
    {StatementKind::Nolist, "#NOLIST"},
    {StatementKind::Eject, "#EJECT"},
    {StatementKind::Incbin, "#INCBIN"},
    {StatementKind::Ai, "#AI"},
    {StatementKind::Kc, "#KC"},
    {StatementKind::Eu, "#EU"},
}};

// Two parentheses with at least one character between them.
constexpr size_t kMinNameOperand = 3;
}  // namespace

// A word without an entry counts as Instruction, so a misspelt directive goes on to
// AssembleInstruction instead of failing here.
StatementKind FindDirective(std::string_view mnemonic) {
  return FindNamedCodeIgnoringCase<DirectiveTable>(mnemonic, StatementKind::Instruction);
}

std::span<const NamedCode<StatementKind>> DirectiveNames() {
  return DirectiveTable;
}

Fault StatementProcessor::CarryOutDirective(StatementResult& result) {
  switch (result.kind) {
    case StatementKind::Equ:
      // An EQU that gets this far in the first pass is reported as lacking a label; the second
      // pass lets it through, so the fault is raised once.
      return pass_ == Pass::First ? ErrorCode::EquWithoutLabel : ErrorCode::Ok;
    case StatementKind::Org:
      return SetOrigin(result);
    case StatementKind::Start:
      return SetExecuteAddress();
    case StatementKind::Ds:
      return ReserveSpace(result);
    case StatementKind::Db:
      return DataBytes(result, false);
    case StatementKind::Dw:
      return DataBytes(result, true);
    case StatementKind::Level:
      return SetLevel();
    case StatementKind::Include:
      return IncludeSource(result);
    case StatementKind::Incbin:
      return IncludeBinaryFile(result);
    case StatementKind::List:
    case StatementKind::Nolist:
    case StatementKind::Eject:
    case StatementKind::Ai:
    case StatementKind::Kc:
    case StatementKind::Eu:
      return SwitchWithoutOperand(result.kind);
    case StatementKind::Instruction:
      break;
  }
  return AssembleInstruction(result);
}

Fault StatementProcessor::SetOrigin(StatementResult& result) {
  if (statement_.HasField(2) || !statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  Evaluation target = Evaluate(statement_.Field(1), true);
  if (target.error.Failed()) {
    return std::move(target.error);
  }
  // The address must be known in the pass at hand, because the addresses of the lines that follow
  // are counted from it.
  if (!target.value.resolved) {
    return NotYetDefined(target);
  }
  // ORG moves forward only; one that names the current address is accepted.
  if (target.value.value < counter_.Address()) {
    return {ErrorCode::OperandRangeOver,
            Format("ORG &H%04X is below the current address &H%04X", target.value.value,
                   counter_.Address()),
            statement_.Field(1)};
  }
  const uint32_t gap = counter_.MoveTo(target.value.value);
  // The first ORG fixes where the image starts and gives the line no length. A later one leaves
  // program_.start alone and reports the gap it skipped as its length.
  if (!program_.orgSeen) {
    program_.start = target.value.value;
    program_.orgSeen = true;
  } else {
    result.length = gap;
  }
  result.address = target.value.value;
  return ErrorCode::Ok;
}

Fault StatementProcessor::SetExecuteAddress() {
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  // startGiven is set only once the operand is resolved, so a START still waiting for its symbol
  // does not make a later one a duplicate.
  if (program_.startGiven) {
    return ErrorCode::StartAlreadyDefined;
  }
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  Evaluation address = Evaluate(statement_.Field(1));
  if (address.error.Failed()) {
    return std::move(address.error);
  }
  // An address not yet known in the first pass is taken in the second.
  if (address.value.resolved) {
    program_.execute = address.value.value;
    program_.startGiven = true;
  }
  // Left to the second pass, since in the first a START above the first ORG runs before SetOrigin
  // has stored program_.start. An execute address equal to the start is accepted.
  if (pass_ == Pass::Second && program_.startGiven && program_.start > program_.execute) {
    return ErrorCode::ExecuteAddressIllegal;
  }
  return ErrorCode::Ok;
}

Fault StatementProcessor::ReserveSpace(StatementResult& result) {
  if (!program_.orgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  const Evaluation size = Evaluate(statement_.Field(1));
  // Every evaluation error comes out as IllegalOperand here, where ORG, START and LEVEL hand on
  // the evaluator's own fault.
  if (size.error != ErrorCode::Ok) {
    return ErrorCode::IllegalOperand;
  }
  if (!size.value.resolved) {
    return NotYetDefined(size);
  }
  // The length is taken while the counter still stands before the reserved space, and it is set
  // even when Advance then fails.
  result.length = counter_.Occupied(size.value.value);
  return counter_.Advance(size.value.value);
}

Fault StatementProcessor::DataBytes(StatementResult& result, bool words) {
  if (!program_.orgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  DataOperands data = AssembleDataOperands(statement_, words, ExpressionContext(), result.address);
  // Bytes, references and length are taken over even when an operand failed, so the operands
  // before it are still listed and the counter moves past them.
  result.code = data.bytes;
  result.addressReferences = data.addressReferences;
  result.length = counter_.Occupied(data.length);
  const ErrorCode advanced = counter_.Advance(data.length);
  // A fault from the counter takes precedence over one from an operand.
  return advanced != ErrorCode::Ok ? Fault(advanced) : std::move(data.error);
}

Fault StatementProcessor::SetLevel() {
  if (statement_.HasField(2)) {
    return ErrorCode::IllegalOperand;
  }
  Evaluation level = Evaluate(statement_.Field(1));
  if (level.error.Failed()) {
    return std::move(level.error);
  }
  // The level takes part in matching instructions in both passes, so it cannot wait for a symbol
  // defined further down.
  if (!level.value.resolved) {
    return NotYetDefined(level);
  }
  // Any value other than zero counts as level 1: LEVEL 5 has the same effect as LEVEL 1.
  level_ = level.value.value != 0 ? 1 : 0;
  return ErrorCode::Ok;
}

// Strips the parentheses from the operand of #INCLUDE and #INCBIN: (a.asm) gives a.asm. On an
// error `name` is left untouched.
ErrorCode StatementProcessor::ParenthesisedName(std::string& name) const {
  if (!statement_.HasField(1)) {
    return ErrorCode::IllegalOperand;
  }
  const std::string_view operand = statement_.Field(1);
  // Tested before the parentheses, so () is reported as a bad file name, not as an illegal
  // operand.
  if (operand.size() < kMinNameOperand) {
    return ErrorCode::InvalidIncludeFileName;
  }
  if (operand.front() != '(' || operand.back() != ')') {
    return ErrorCode::IllegalOperand;
  }
  name = std::string(operand.substr(1, operand.size() - 2));
  return ErrorCode::Ok;
}

Fault StatementProcessor::IncludeSource(StatementResult& result) {
  // Depth counts open macro expansions as well as files, so both use up the same limit.
  if (includes_.Depth() >= IncludeStack::kMaxDepth) {
    return ErrorCode::CouldNotNestInclude;
  }
  std::string name;
  const ErrorCode form = ParenthesisedName(name);
  if (form != ErrorCode::Ok) {
    return form;
  }
  const std::string path = ResolveIncludeName(name);
  const ErrorCode refused = RefuseWrittenFile(path, "include file", result);
  if (refused != ErrorCode::Ok) {
    return refused;
  }
  // From here on ReadLine takes its lines from the new file; the including source resumes after
  // Pop.
  if (!includes_.PushFile(*settings_.files, path)) {
    return IncludeNotFound(name);
  }
  RecordDependency(path);
  return ErrorCode::Ok;
}

// Within a macro expansion, the file that defines the macro counts as the including one, as
// CurrentFileName gives it, so the search looks beside the definition and not beside the call.
std::string StatementProcessor::ResolveIncludeName(const std::string& name) const {
  return ResolveIncludePath(*settings_.files, name, includes_.CurrentFileName(),
                            settings_.includeDirectories);
}

// InvalidIncludeFileName naming the file and every place it was looked for.
Fault StatementProcessor::IncludeNotFound(const std::string& name) const {
  return {ErrorCode::InvalidIncludeFileName, NotFoundText("include file", name),
          statement_.Field(1)};
}

// "cannot open include file nope.asm: no such file; looked for nope.asm,
// inc/nope.asm", without "no such file" where one of the places holds a
// file that could not be opened.
std::string StatementProcessor::NotFoundText(std::string_view role, const std::string& name) const {
  const std::vector<std::string> places =
      IncludeSearchPlaces(name, includes_.CurrentFileName(), settings_.includeDirectories);
  const bool nowhere = std::none_of(places.begin(), places.end(), [&](const std::string& place) {
    return settings_.files->Exists(place);
  });
  std::string detail = "cannot open " + std::string(role) + " " + name;
  detail += nowhere ? ": no such file; looked for" : "; looked for";
  for (size_t i = 0; i < places.size(); ++i) {
    detail += i == 0 ? " " : ", ";
    detail += places[i];
  }
  return detail;
}

// Keeps a path found in writtenFiles_ from being read as input. Both include directives call it
// with the resolved path before they open anything. The returned code only says that the name is
// invalid; the explanation travels in result.notice.
ErrorCode StatementProcessor::RefuseWrittenFile(const std::string& path, std::string_view role,
                                                StatementResult& result) {
  const RunFile* written = FindWritten(writtenFiles_, path);
  if (written == nullptr) {
    return ErrorCode::Ok;
  }
  refusal_ = ReadRefusal({path, std::string(role)}, *written) + "\n";
  result.notice = refusal_;
  return ErrorCode::InvalidIncludeFileName;
}

void StatementProcessor::RecordDependency(const std::string& path) {
  // Keeps the paths in the order first seen, and a file included repeatedly is listed once.
  if (std::find(dependencies_.begin(), dependencies_.end(), path) == dependencies_.end()) {
    dependencies_.push_back(path);
  }
}

// A file placed before the first ORG would land at the start of the image
// while its addresses counted from 0, so it needs an ORG like DS and DB.
Fault StatementProcessor::IncludeBinaryFile(StatementResult& result) {
  std::string name;
  const ErrorCode form = ParenthesisedName(name);
  if (form != ErrorCode::Ok) {
    return form;
  }
  if (!program_.orgSeen) {
    return ErrorCode::OrgNotEntry;
  }
  const std::string path = ResolveIncludeName(name);
  const ErrorCode refused = RefuseWrittenFile(path, "binary include file", result);
  if (refused != ErrorCode::Ok) {
    return refused;
  }
  BinaryInclude included = IncludeBinary(*settings_.files, path, counter_.Value(), pass_);
  if (included.error == ErrorCode::Ok) {
    RecordDependency(path);
  } else if (!settings_.files->Exists(path)) {
    result.notice = included.notice;
    return {included.error, NotFoundText("binary file", name), statement_.Field(1)};
  }
  result.length = counter_.Occupied(included.count);
  result.includedData = std::move(included.data);
  result.notice = included.notice;
  const ErrorCode advanced = counter_.Advance(included.count);
  // The include's own error comes before one from the counter, the reverse of DataBytes.
  return included.error != ErrorCode::Ok ? included.error : advanced;
}

ErrorCode StatementProcessor::SwitchWithoutOperand(StatementKind kind) {
  switch (kind) {
    case StatementKind::Ai:
      dialect_ = Dialect::Ai;
      break;
    case StatementKind::Kc:
      dialect_ = Dialect::Kc;
      break;
    case StatementKind::Eu:
      dialect_ = Dialect::Eu;
      break;
    default:
      // #LIST, #NOLIST and #EJECT act on the listing, which the driver keeps.
      break;
  }
  // Tested after the switch has taken effect: #KC with an operand changes the dialect and still
  // reports IllegalOperand.
  return statement_.HasField(1) ? ErrorCode::IllegalOperand : ErrorCode::Ok;
}

}  // namespace hd61700
