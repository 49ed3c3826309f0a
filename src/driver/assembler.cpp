/*
 * Runs a two-pass assembly from the source to the output files. The first pass settles the symbols
 * and the image size; the second fills the image, the listing and the relocation list, and the
 * loader file is written from the finished image. The passes share the statement processor, the
 * symbol table and the listing. Their order is fixed, because the image buffer is sized by the
 * check between them. The first source error ends the run, and its code becomes the exit status.
 */
#include "driver/assembler.h"

#include <algorithm>

#include "common/address_space.h"
#include "common/text_util.h"
#include "driver/error_table.h"
#include "expr/literal.h"
#include "output/loader_formats.h"

namespace hd61700 {

// The processor is given symbols_, which the class declares before it, as members are built in
// declaration order. The other members read options_ and not the parameter, which has been moved
// from by then.
Assembler::Assembler(Options options, std::ostream& console)
    : options_(std::move(options)),
      console_(console),
      processor_(symbols_, ProcessorSettings{options_.WordMode, options_.DefaultDialect,
                                             options_.DefaultLevel, options_.Definitions}),
      listing_(options_.SourceName, options_.TabListing, console) {}

int Assembler::RunAssembly() {
  int status = AssembleSource();
  // The listing is closed on every path, and its failure fails the run.
  if (listing_.IsOpen() && !listing_.Close()) {
    ReportWriteFailure(names_.ListingName);
    // An error code from the assembly is kept; a run that had succeeded until now turns into 1.
    status = status != 0 ? status : 1;
  }
  if (status == 0) {
    console_ << "ASSEMBLY COMPLETE, NO ERRORS FOUND\n";
  }
  return status;
}

int Assembler::AssembleSource() {
  if (!OpenSource()) {
    return 1;
  }
  const ErrorCode defined = DefinePredefinedSymbols();
  if (defined != ErrorCode::Ok) {
    return static_cast<int>(defined);
  }
  // The listing is created ahead of the first pass because ReportError writes to it in either
  // pass.
  if (!listing_.Create(names_.ListingName)) {
    console_ << "File Create Error.\n";
    return 1;
  }
  StartPass(Pass::First);
  ErrorCode result = RunPass();
  // The end checks make sense after a complete pass alone; an earlier error has already been
  // reported.
  if (result == ErrorCode::Ok) {
    result = CheckEndOfFirstPass();
  }
  if (result != ErrorCode::Ok) {
    return static_cast<int>(result);
  }
  if (!StartSecondPass()) {
    return 1;
  }
  result = RunPass();
  if (result != ErrorCode::Ok) {
    return static_cast<int>(result);
  }
  return FinishAssembly();
}

bool Assembler::OpenSource() {
  // The names come first: DeriveOutputNames refuses a source that has the name of one of its own
  // outputs, before the listing could be created over it.
  if (!DeriveOutputNames(options_, names_, console_)) {
    return false;
  }
  if (!processor_.OpenSource(options_.SourceName)) {
    console_ << "Invalid Source File Name.\n";
    return false;
  }
  console_ << "Input : " << options_.SourceName << " \n";
  WarnLongProgramName(names_.ProgramName, console_);
  return true;
}

// Literal values are defined now; any other value names a source symbol
// whose EQU will bind the definition in the first pass.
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
      // The value is then itself a symbol name and has to pass as one.
      result = CheckSymbolName(definition.value);
    }
    if (result != ErrorCode::Ok) {
      console_ << "Invalid /SET name.\n";
      return result;
    }
  }
  return ErrorCode::Ok;
}

bool Assembler::StartPass(Pass pass) {
  // A NOLIST or EJECT still in force at the end of the first pass would otherwise affect the start
  // of the second.
  listing_.ResetControls();
  return processor_.StartPass(pass);
}

ErrorCode Assembler::RunPass() {
  for (;;) {
    const StatementResult result = processor_.ProcessStatement();
    // Kept for CheckEndOfFirstPass, which reports errors when no statement is at hand any more.
    lastLine_ = result.line;
    // Applied before the line is placed, so NOLIST already hides its own line and LIST no longer
    // hides its own.
    listing_.ApplyControl(result.kind);
    if (result.error != ErrorCode::Ok) {
      console_ << result.notice;
      ReportError(result, result.error);
      return result.error;
    }
    // The first pass stores nothing in the image and lists nothing but a line with an error.
    if (processor_.CurrentPass() == Pass::Second) {
      const ErrorCode placed = PlaceStatement(result);
      if (placed != ErrorCode::Ok) {
        return placed;
      }
    }
    // Tested last, so that a final statement is still placed.
    if (result.endOfSource) {
      return ErrorCode::Ok;
    }
  }
}

// The checks between the passes; they report on the end of the source.
ErrorCode Assembler::CheckEndOfFirstPass() {
  // An otherwise empty result with the last line and the current address lets ReportError show
  // where the source ended.
  StatementResult end;
  end.line = lastLine_;
  end.address = processor_.Counter().Address();
  if (processor_.OpenConditionals() != 0) {
    ReportError(end, ErrorCode::IllegalIfEndif);
    return ErrorCode::IllegalIfEndif;
  }
  // The size runs from the program start to the counter's byte end: 7000 to 7123 hex gives 123
  // hex, or 291 bytes. A size equal to kAddressSpace still passes.
  imageSize_ = processor_.Counter().ByteEnd() - processor_.Program().start;
  if (imageSize_ > kAddressSpace) {
    ReportError(end, ErrorCode::OutputBufferOverflow);
    return ErrorCode::OutputBufferOverflow;
  }
  return ErrorCode::Ok;
}

bool Assembler::StartSecondPass() {
  if (!StartPass(Pass::Second)) {
    console_ << "Source File Seek Error.\n";
    return false;
  }
  console_ << " PASS 1 END \n";
  // Zeros from the start serve the bytes that CopyStatementBytes leaves out. The extra byte keeps
  // the buffer from being empty when the image size is 0.
  image_.assign(imageSize_ + 1, 0);
  imageOffset_ = 0;
  listing_.WriteHeader();
  if (options_.RelocationList && !relocations_.Open(names_.RelocationName)) {
    console_ << "Roc File Create Error.\n";
    return false;
  }
  return true;
}

// The second pass, after each line: list and store an assembled line, or
// list the line that starts a skipped block.
ErrorCode Assembler::PlaceStatement(const StatementResult& result) {
  const Statement& statement = processor_.CurrentStatement();
  // Such a line is listed but takes no room in the image, so it leaves at the next test.
  if (result.listing == ListingNeed::SkipStart) {
    listing_.ListStatement(result.line.number, result, statement);
  }
  if (result.listing != ListingNeed::Assembled) {
    return ErrorCode::Ok;
  }
  // This must precede the copy, since the buffer was sized by the first pass. With an image size
  // of 10 and an offset of 8, a length of 2 fits and a length of 3 is refused.
  if (imageOffset_ + result.length > imageSize_) {
    ReportError(result, ErrorCode::OutputBufferOverflow);
    return ErrorCode::OutputBufferOverflow;
  }
  if (!result.kcFormName.empty()) {
    ListWithKcFormWarning(result);
  } else {
    listing_.ListStatement(result.line.number, result, statement);
  }
  CopyStatementBytes(result);
  // The offset moves by the length and not by the bytes copied, so a DS of 16 moves it by 16.
  imageOffset_ += result.length;
  return ErrorCode::Ok;
}

// ORG and DS leave their bytes zero.
void Assembler::CopyStatementBytes(const StatementResult& result) {
  const std::span<const uint8_t> bytes = result.Bytes();
  // The smaller count is taken because a statement's length may exceed its stored bytes.
  std::copy_n(bytes.begin(), std::min<size_t>(result.length, bytes.size()),
              image_.begin() + imageOffset_);
  if (options_.RelocationList) {
    relocations_.WriteRelocationEntries(result.addressReferences, processor_.Program().start,
                                        imageSize_);
  }
}

void Assembler::ListWithKcFormWarning(const StatementResult& result) {
  const Statement& statement = processor_.CurrentStatement();
  console_ << "LINE ";
  // The echo completes the "LINE " just written to the console.
  listing_.ListStatement(result.line.number, result, statement, true);
  const std::string written(statement.Field(0));
  const std::string kcForm(result.kcFormName);
  console_ << Format("WARNING: '%s' was interpreted to '%s' of the KC form.\n", written.c_str(),
                     kcForm.c_str());
}

void Assembler::ReportError(const StatementResult& result, ErrorCode code) {
  // ListStatement returns at once while the listing is suppressed, so this has to come before it.
  listing_.Resume();
  listing_.ListStatement(result.line.number, result, processor_.CurrentStatement(), true);
  const std::string_view message = ErrorMessage(code);
  const std::string line =
      Format("LINE:%u ERROR CODE:%03d %.*s\n", result.line.number, static_cast<int>(code),
             static_cast<int>(message.size()), message.data());
  console_ << line;
  listing_.Write(line);
}

// Every output is written in full before any of them replaces an earlier
// file; the completion message waits for the listing to close.
int Assembler::FinishAssembly() {
  console_ << " PASS 2 END\n";
  TextFile loader;
  // Done before the completion text is written, so a failure here leaves the listing without it.
  const int prepared = PrepareOutputFiles(loader);
  if (prepared != 0) {
    return prepared;
  }
  listing_.WriteCompletion();
  if (symbols_.count() != 0) {
    listing_.WriteMapList(symbols_);
  }
  const ProgramAddresses& program = processor_.Program();
  // The counter stands one past the last address used: 7010 hex gives an end address of 700F.
  listing_.WriteAddressSummary(program.start, processor_.Counter().Value() - 1, program.execute);
  if (!listing_.Flush()) {
    return 1;  // reported when the listing is closed
  }
  if (options_.RelocationList && !relocations_.Close()) {
    return ReportWriteFailure(names_.RelocationName);
  }
  if (loader.IsOpen() && !loader.Close()) {
    return ReportWriteFailure(names_.LoaderName);
  }
  return 0;
}

// The relocation list and the loader file, complete under their temporary
// names; no loader file when the image is empty.
int Assembler::PrepareOutputFiles(TextFile& loader) {
  if (options_.RelocationList) {
    const ProgramAddresses& program = processor_.Program();
    // By now imageOffset_ is the number of bytes the second pass has placed.
    relocations_.Finish(imageOffset_, program.startGiven, program.execute, program.start);
    if (!relocations_.Flush()) {
      return ReportWriteFailure(names_.RelocationName);
    }
  }
  // The loader then stays unopened, which is why FinishAssembly asks IsOpen before closing it.
  if (imageOffset_ == 0) {
    return 0;
  }
  if (!loader.Create(names_.LoaderName)) {
    console_ << "File Create Error.\n";
    return 1;
  }
  WriteLoaderFile(loader);
  return loader.Flush() ? 0 : ReportWriteFailure(names_.LoaderName);
}

void Assembler::WriteLoaderFile(TextFile& loader) {
  const ProgramAddresses& program = processor_.Program();
  // The span ends at imageOffset_ and so leaves out the buffer's extra byte.
  const LoaderImage image{
      std::span<const uint8_t>(image_.data(), imageOffset_), program.start,
      processor_.Counter().ByteEnd() - 1, program.execute,
      CompleteProgramName(names_.ProgramName, options_.ProgramNameGiven, program.startGiven)};
  loader.Write(FormatLoaderFile(options_.Format, image));
}

// The listing, while it can still take text, records the failure as well.
int Assembler::ReportWriteFailure(const std::string& fileName) {
  const std::string line = "File Write Error: " + fileName + "\n";
  console_ << line;
  // When the listing itself has failed, the console alone gets the message. The result is always
  // 1, so callers can return it directly as the exit status.
  if (fileName != names_.ListingName) {
    listing_.Write(line);
  }
  return 1;
}

}  // namespace hd61700
