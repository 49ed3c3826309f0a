#include "driver/assembler.h"

#include <algorithm>

#include "common/text_util.h"
#include "driver/error_table.h"
#include "expr/literal.h"
#include "output/loader_formats.h"

namespace hd61700 {

Assembler::Assembler(Options options, std::ostream& console)
    : options_(std::move(options)),
      console_(console),
      processor_(state_, symbols_, source_, options_.Definitions, options_.WordMode, console),
      listing_(options_.SourceName, options_.TabListing, console) {}

int Assembler::RunAssembly() {
  if (!DeriveFileNames()) {
    return 1;
  }
  const ErrorCode defined = DefinePredefinedSymbols();
  if (defined != ErrorCode::Ok) {
    return static_cast<int>(defined);
  }
  if (!listing_.Create(names_.ListingName)) {
    console_ << "File Create Error.\n";
    return 1;
  }
  StartPass(0);
  ErrorCode result = RunPass();
  if (result == ErrorCode::EndOfSource) {
    result = CheckEndOfPass1();
  }
  if (result != ErrorCode::EndOfSource) {
    return static_cast<int>(result);
  }
  if (!source_.Rewind()) {
    console_ << "Source File Seek Error.\n";
    return 1;
  }
  console_ << " PASS 1 END \n";
  image_.assign(imageSize_ + 1, 0);
  if (!StartPass2()) {
    return 1;
  }
  result = RunPass();
  return result == ErrorCode::EndOfSource ? FinishAssembly() : static_cast<int>(result);
}

bool Assembler::DeriveFileNames() {
  ResetPassState();
  symbols_.Clear();
  if (!DeriveOutputNames(options_, names_, console_)) {
    return false;
  }
  if (!source_.Open(options_.SourceName)) {
    console_ << "Invalid Source File Name.\n";
    return false;
  }
  console_ << "Input : " << options_.SourceName << " \n";
  WarnLongProgramName(names_.ProgramName, console_);
  return true;
}

// Literal values are defined now; any other value names a source symbol
// whose EQU will bind the definition in pass 1.
ErrorCode Assembler::DefinePredefinedSymbols() {
  for (const PredefinedSymbol& definition : options_.Definitions) {
    uint16_t value = 0;
    ErrorCode result = ErrorCode::Ok;
    if (ParseLiteral(definition.value, value) == ErrorCode::Ok) {
      result = CheckSymbolName(definition.name);
      if (result == ErrorCode::Ok) {
        result = symbols_.InsertSymbol(definition.name, value, Constant);
      }
    } else {
      result = CheckSymbolName(definition.value);
    }
    if (result != ErrorCode::Ok) {
      console_ << "Invalid /SET name.\n";
      return result;
    }
  }
  return ErrorCode::Ok;
}

void Assembler::ResetPassState() {
  processor_.ResetPass();
  state_.ListingSuppressed = false;
  state_.EjectPending = false;
  state_.LocationCounter = 0;
  state_.StartAddress = 0;
  state_.ExecuteAddress = 0;
  state_.OrgSeen = false;
  state_.StartGiven = false;
}

void Assembler::StartPass(uint16_t passNumber) {
  state_.CurrentLevel = options_.DefaultLevel;
  state_.CurrentDialect = options_.DefaultDialect;
  state_.PassNumber = passNumber;
  lineNumber_ = 0;
}

// Processes every line of the source once. Returns EndOfSource after the
// last line, or the first error (already reported).
ErrorCode Assembler::RunPass() {
  for (;;) {
    const ErrorCode result = processor_.ProcessStatement();
    if (options_.WordMode) {
      ApplyWordMode();
    }
    if (result != ErrorCode::Ok && result != ErrorCode::EndOfSource) {
      ReportError(lineNumber_, result);
      return result;
    }
    if (state_.PassNumber == 1) {
      const ErrorCode placed = PlaceStatement();
      if (placed != ErrorCode::Ok) {
        return placed;
      }
    }
    AdvanceLineCount();
    if (result == ErrorCode::EndOfSource) {
      return result;
    }
  }
}

// The checks between the passes; they report on the line after the last.
ErrorCode Assembler::CheckEndOfPass1() {
  const uint16_t lineAfterEnd = static_cast<uint16_t>(lineNumber_ - 1);
  if (processor_.Conditions().ConditionDepth != 0) {
    ReportError(lineAfterEnd, ErrorCode::IllegalIfEndif);
    return ErrorCode::IllegalIfEndif;
  }
  const uint32_t end = options_.WordMode ? state_.LocationCounter * 2 : state_.LocationCounter;
  imageSize_ = end - state_.StartAddress;
  if (imageSize_ > kAddressSpace) {
    ReportError(lineAfterEnd, ErrorCode::OutputBufferOverflow);
    return ErrorCode::OutputBufferOverflow;
  }
  return ErrorCode::EndOfSource;
}

bool Assembler::StartPass2() {
  ResetPassState();
  StartPass(1);
  imageOffset_ = 0;
  listing_.WriteHeader();
  if (options_.RelocationList && !relocations_.Open(names_.RelocationName)) {
    console_ << "Roc File Create Error.\n";
    return false;
  }
  return true;
}

// Pass 2, after each line: encode, list and store it, or list the line that
// starts a skipped block.
ErrorCode Assembler::PlaceStatement() {
  ConditionStack& conditions = processor_.Conditions();
  if (conditions.ConditionState == CondSkipFirst) {
    listing_.ListStatement(lineNumber_, state_, processor_.CurrentStatement());
    conditions.ConditionState = CondSkipQuiet;
  }
  if (conditions.ConditionState != CondAssemble) {
    return ErrorCode::Ok;
  }
  const ErrorCode encoded = processor_.EncodeStatement();
  if (encoded != ErrorCode::Ok) {
    ReportError(lineNumber_, encoded);
    return encoded;
  }
  if (imageOffset_ + state_.StatementLength > imageSize_) {
    ReportError(lineNumber_, ErrorCode::OutputBufferOverflow);
    return ErrorCode::OutputBufferOverflow;
  }
  if (state_.CurrentDialect == DialectAi && state_.KcFormWarning) {
    ListWithKcFormWarning();
  } else {
    listing_.ListStatement(lineNumber_, state_, processor_.CurrentStatement());
  }
  CopyStatementBytes();
  imageOffset_ += state_.StatementLength;
  return ErrorCode::Ok;
}

// ORG and DS leave their bytes zero; #INCBIN brings its own buffer.
void Assembler::CopyStatementBytes() {
  const uint32_t length = state_.StatementLength;
  if (length == 0 || state_.StatementKind == KindOrg || state_.StatementKind == KindDs) {
    return;
  }
  uint8_t* target = image_.data() + imageOffset_;
  if (state_.StatementKind == KindIncbin) {
    const size_t count = std::min<size_t>(length, state_.IncludedData.size());
    std::copy_n(state_.IncludedData.begin(), count, target);
    state_.IncludedData = {};
    return;
  }
  std::copy_n(state_.EmitBuffer.begin(), std::min<size_t>(length, kEmitBufferSize), target);
  if (options_.RelocationList &&
      (state_.StatementKind == KindDw || state_.StatementKind == KindInstruction)) {
    const Statement& statement = processor_.CurrentStatement();
    RelocationStatement placed{
        state_.StatementKind, {}, &state_.EmitBuffer, state_.StatementAddress, length};
    for (size_t k = 1; k < statement.fields.size(); ++k) {
      std::string_view operand = statement.fields[k];
      if (k >= 2 && operand.starts_with(',')) {
        operand.remove_prefix(1);
      }
      placed.operands.push_back(operand);
    }
    EvalContext eval{symbols_, state_.PassNumber};
    relocations_.WriteRelocationEntries(placed, state_.StartAddress, imageSize_, eval);
  }
}

void Assembler::ListWithKcFormWarning() {
  const Statement& statement = processor_.CurrentStatement();
  state_.ListingEcho = true;
  console_ << "LINE ";
  listing_.ListStatement(lineNumber_, state_, statement);
  const std::string written(statement.Field(0));
  std::string kcForm = CopyUpper(written);
  if (kcForm.size() >= 3) {
    kcForm[2] = 'D';
  }
  console_ << Format("WARNING: '%s' was interpreted to '%s' of the KC form.\n", written.c_str(),
                     kcForm.c_str());
  state_.ListingEcho = false;
}

// The location counter counts 16-bit words while lengths stay in bytes. A
// later ORG has already moved the counter to its operand; its gap, counted
// in words, becomes bytes.
void Assembler::ApplyWordMode() {
  if (state_.StatementKind == KindOrg) {
    state_.StatementLength *= 2;
    return;
  }
  const uint32_t length = state_.StatementLength;
  state_.LocationCounter -= length;
  state_.StatementLength = (length + 1) & ~1U;
  state_.LocationCounter += state_.StatementLength / 2;
}

void Assembler::AdvanceLineCount() {
  IncludeStack& includes = processor_.Includes();
  uint16_t& counter = includes.LineCounters[includes.IncludeLevel()];
  ++counter;
  lineNumber_ = counter;
}

void Assembler::ReportError(uint16_t lineNumber, ErrorCode code) {
  state_.ListingEcho = true;
  state_.ListingSuppressed = false;
  listing_.ListStatement(lineNumber, state_, processor_.CurrentStatement());
  const uint16_t number = static_cast<uint16_t>(code);
  const std::string line =
      Format("LINE:%d ERROR CODE:%03d %.*s\n", lineNumber + 1, number,
             static_cast<int>(ErrorMessage(number).size()), ErrorMessage(number).data());
  console_ << line;
  listing_.Write(line);
}

int Assembler::FinishAssembly() {
  console_ << " PASS 2 END\n"
           << "ASSEMBLY COMPLETE, NO ERRORS FOUND\n";
  listing_.WriteCompletion();
  if (symbols_.count() != 0) {
    listing_.WriteMapList(symbols_);
  }
  listing_.WriteAddressSummary(state_);
  if (options_.RelocationList) {
    relocations_.Finish(imageOffset_, state_.StartGiven, state_.ExecuteAddress,
                        state_.StartAddress);
  }
  if (imageOffset_ != 0 && !WriteLoaderFile()) {
    return 1;
  }
  return 0;
}

bool Assembler::WriteLoaderFile() {
  if (options_.WordMode) {
    state_.LocationCounter *= 2;
  }
  TextFile loader;
  if (!loader.Create(names_.LoaderName)) {
    console_ << "File Create Error.\n";
    return false;
  }
  const LoaderImage image{
      std::span<const uint8_t>(image_.data(), imageOffset_), state_.StartAddress,
      state_.LocationCounter - 1, state_.ExecuteAddress,
      CompleteProgramName(names_.ProgramName, options_.ProgramNameGiven, state_.StartGiven)};
  loader.Write(FormatLoaderFile(static_cast<OutputFormat>(options_.OutputFormat), image));
  return true;
}

}  // namespace hd61700
