#include "asm/assembler.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "asm/assembler_option_table.h"
#include "asm/dependency_rules.h"
#include "asm/diagnostics.h"
#include "asm/error_table.h"
#include "asm/program_symbols.h"
#include "common/address_space.h"
#include "common/text_util.h"
#include "expr/literal.h"
#include "expr/local_names.h"
#include "loader/loader_formats.h"
#include "loader/symbol_file.h"

namespace hd61700 {

Assembler::Assembler(Options options, std::ostream& console, std::ostream& diagnostics)
    : Assembler(std::move(options), console) {
  diagnostics_ = &diagnostics;
}

namespace {

ProcessorSettings SettingsOf(const Options& options, const SourceFiles& files) {
  ProcessorSettings settings{Addressing(options.WordMode), options.DefaultDialect,
                             options.DefaultLevel, options.Definitions, options.IncludeDirectories};
  settings.files = &files;
  settings.keepSizes = options.KeepGoing;
  return settings;
}

}  // namespace

Assembler::Assembler(Options options, std::ostream& console, const SourceFiles& files)
    : options_(std::move(options)),
      console_(console),
      diagnostics_(nullptr),
      processor_(symbols_, SettingsOf(options_, files)),
      listing_(options_.SourceName, options_.TabListing, console) {
  // The symbol file tells code from data and labels from values, which
  // the index gathers.
  if (options_.IndexSource || !options_.SymbolFile.empty()) {
    indexer_.emplace(processor_, symbols_);
  }
}

void Assembler::ReportProgress(std::string_view text) {
  if (!options_.Quiet) {
    console_ << text;
  }
}

void Assembler::Diagnose(const DiagnosticPlace& place, Severity severity, std::string_view message,
                         ErrorCode code) {
  Diagnose(Diagnostic{std::string(place.path),
                      place.line,
                      place.column,
                      severity,
                      std::string(message),
                      code,
                      0,
                      {}});
}

void Assembler::Diagnose(Diagnostic diagnostic) {
  if (diagnostic.endColumn == 0) {
    diagnostic.endColumn = diagnostic.column;
  }
  if (diagnostics_ != nullptr) {
    *diagnostics_ << FormatDiagnostic(diagnostic);
  }
  diagnosticValues_.push_back(std::move(diagnostic));
}

// A failure that concerns a whole file: the classic console line, and the
// file's name for tools.
void Assembler::ReportFileError(const std::string& path, std::string_view message) {
  console_ << message << "\n";
  Diagnose({path}, Severity::Error, message);
}

std::string_view Assembler::FileName(const SourceLine& line) const {
  const std::string_view file = processor_.Includes().FileOf(line);
  return file.empty() ? std::string_view(options_.SourceName) : file;
}

// A line of an include file or an expansion also says where that was
// opened: in its text, and as notes naming each opening line.
void Assembler::DiagnoseLine(const SourceLine& line, Diagnostic diagnostic) {
  if (diagnostic.severity == Severity::Warning && options_.NoWarnings) {
    return;
  }
  const std::string trail = processor_.Includes().OriginTrail(line);
  if (!trail.empty()) {
    diagnostic.message += " (" + trail + ")";
  }
  diagnostic.path = FileName(line);
  diagnostic.line = line.number;
  for (const SourceOpening& opening : processor_.Includes().Openings(line)) {
    std::string note = opening.kind == SourceKind::Expansion
                           ? "macro " + std::string(opening.name) + " called here"
                           : std::string(opening.name) + " included here";
    if (opening.levels > 1) {
      note += Format(" (%u levels)", opening.levels);
    }
    diagnostic.notes.push_back(
        {std::string(FileName(opening.at)), opening.at.number, 0, std::move(note)});
  }
  Diagnose(std::move(diagnostic));
}

void Assembler::WarnOfLine(const SourceLine& line, std::string message) {
  Diagnostic warning;
  warning.severity = Severity::Warning;
  warning.message = std::move(message);
  DiagnoseLine(line, std::move(warning));
}

// The places an error names besides its line, where the run knows them: the
// first definition of a label or macro defined again.
std::vector<DiagnosticNote> Assembler::RelatedNotes(const StatementResult& result) const {
  std::vector<DiagnosticNote> notes;
  const Statement& statement = processor_.CurrentStatement();
  if (!statement.label) {
    return notes;
  }
  if (result.error.code == ErrorCode::LabelAlreadyDefined) {
    if (std::optional<DiagnosticNote> note = FirstDefinitionNote(*statement.label)) {
      notes.push_back(std::move(*note));
    }
  }
  if (result.error.code == ErrorCode::IllegalMacroName &&
      EqualsUpper(statement.Field(0), kMacroWord)) {
    if (const Macro* macro = processor_.FindMacro(*statement.label)) {
      notes.push_back({std::string(FileName(macro->definedAt)), macro->definedAt.number, 0,
                       "first definition of macro " + macro->name});
    }
  }
  return notes;
}

// A run that indexes its source knows the column too (an index kept only
// for the symbol file leaves the messages as they are without it).
std::optional<DiagnosticNote> Assembler::FirstDefinitionNote(std::string_view label) const {
  const FullName name = ResolveFullName(label, processor_.Scope());
  if (name.error != ErrorCode::Ok) {
    return std::nullopt;
  }
  const std::string message = "first definition of " + name.name;
  if (indexer_ && options_.IndexSource) {
    if (const std::optional<SourcePlace> place = indexer_->DefinitionOf(name.name)) {
      return DiagnosticNote{processor_.Dependencies()[place->file], place->line, place->column,
                            message};
    }
  }
  if (const std::optional<SourceLine> line = processor_.DefinitionLine(name.name)) {
    return DiagnosticNote{std::string(FileName(*line)), line->number, 0, message};
  }
  return std::nullopt;
}

// "label MAIN is already defined at prog.asm:3".
std::string Assembler::LabelDefinedTwice(const std::vector<DiagnosticNote>& notes) const {
  const std::string& written = *processor_.CurrentStatement().label;
  const FullName name = ResolveFullName(written, processor_.Scope());
  std::string text =
      "label " + (name.error == ErrorCode::Ok ? name.name : written) + " is already defined";
  if (!notes.empty() && notes.front().message.starts_with("first definition")) {
    text += Format(" at %s:%u", notes.front().path.c_str(), notes.front().line);
  }
  return text;
}

int Assembler::RunAssembly() {
  int status = AssembleSource();
  // The listing is closed on every path, and its failure fails the run.
  if (listing_.IsOpen() && !listing_.Close()) {
    ReportWriteFailure(names_.ListingName);
    status = status != 0 ? status : 1;
  }
  if (status == 0) {
    ReportProgress("ASSEMBLY COMPLETE, NO ERRORS FOUND\n");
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
  if (options_.InMemory) {
    listing_.KeepInMemory();
  } else if (!listing_.Create(names_.ListingName)) {
    return ReportCreateFailure(names_.ListingName);
  }
  StartPass(Pass::First);
  if (RunPass() != ErrorCode::Ok || CheckEndOfFirstPass() != ErrorCode::Ok) {
    return static_cast<int>(firstError_);
  }
  if (!StartSecondPass()) {
    return firstError_ != ErrorCode::Ok ? static_cast<int>(firstError_) : 1;
  }
  if (RunPass() != ErrorCode::Ok) {
    return static_cast<int>(firstError_);
  }
  WarnUnusedNames();
  // After errors (only a keep-going run gets here with them) nothing more
  // is written.
  if (firstError_ != ErrorCode::Ok) {
    return static_cast<int>(firstError_);
  }
  return FinishAssembly();
}

bool Assembler::OpenSource() {
  std::ostringstream refusal;
  const bool named = DeriveOutputNames(options_, names_, refusal);
  console_ << refusal.str();
  if (!named) {
    std::string message = refusal.str();
    while (!message.empty() && message.back() == '\n') {
      message.pop_back();
    }
    Diagnose({options_.SourceName}, Severity::Error, message);
    return false;
  }
  ListRunFiles();
  if (!processor_.OpenSource(options_.SourceName, files_.Outputs())) {
    console_ << "Invalid Source File Name.\n";
    DiagnoseSourceNotOpened();
    return false;
  }
  // Nothing is written while an output is the same file as another file.
  const std::optional<FileOverlap> overlap = files_.FindOverlap();
  if (overlap) {
    ReportFileError(options_.SourceName, overlap->Message());
    return false;
  }
  ReportProgress("Input : " + options_.SourceName + " \n");
  if (WarnLongProgramName(names_.ProgramName, console_) && !options_.NoWarnings) {
    Diagnose({options_.SourceName}, Severity::Warning,
             "the program name " + names_.ProgramName +
                 " has more than 8 characters before its extension");
  }
  if (!options_.OutputDirectory.empty() && !options_.InMemory) {
    std::error_code ignored;  // a directory that cannot be made fails at the listing
    std::filesystem::create_directories(options_.OutputDirectory, ignored);
  }
  return true;
}

// What standard error says of a source that cannot be opened: a name that
// looks like an option is one the command line does not know, a file that
// is not there has "no such file", any other keeps the classic message.
void Assembler::DiagnoseSourceNotOpened() {
  const std::string& name = options_.SourceName;
  if (processor_.Files().Exists(name)) {
    Diagnose({name}, Severity::Error, "Invalid Source File Name.");
  } else if (name.size() > 1 && name.starts_with('-')) {
    Diagnose({kProgramName}, Severity::Error, cli::UnknownOptionText(kAssemblerOptions, name));
  } else {
    Diagnose({name}, Severity::Error, "cannot open the source " + name + ": no such file");
  }
}

// A run kept in memory writes nothing, so no file of its can clash.
void Assembler::ListRunFiles() {
  files_.Reads(options_.SourceName, "source");
  if (options_.InMemory) {
    return;
  }
  files_.Writes(names_.ListingName, "listing");
  files_.Writes(names_.LoaderName, "loader file");
  if (WritesRelocationList()) {
    files_.Writes(names_.RelocationName, "relocation list");
  }
  if (options_.WriteRawImage) {
    files_.Writes(names_.RawImageName, "raw image");
  }
  if (!options_.DependencyFile.empty()) {
    files_.Writes(options_.DependencyFile, "dependency file");
  }
}

// Every name is checked first, whatever its value. Literal values are
// defined now; any other value names a source symbol whose EQU will bind
// the definition in the first pass.
ErrorCode Assembler::DefinePredefinedSymbols() {
  for (const PredefinedSymbol& definition : options_.Definitions) {
    uint16_t value = 0;
    ErrorCode result = CheckSymbolName(definition.name);
    if (result == ErrorCode::Ok) {
      result = ParseLiteral(definition.value, value) == ErrorCode::Ok
                   ? symbols_.InsertSymbol(definition.name, value, SymbolType::Constant)
                   : CheckSymbolName(definition.value);
    }
    if (result != ErrorCode::Ok) {
      console_ << "Invalid /SET name.\n";
      Diagnose({kProgramName}, Severity::Error, InvalidDefinitionText(definition), result);
      return result;
    }
  }
  return ErrorCode::Ok;
}

// "--bogus=1" is read as a definition, as it always was; an option
// misspelt that way is named as one.
std::string Assembler::InvalidDefinitionText(const PredefinedSymbol& definition) {
  const std::string text = definition.name + "=" + definition.value;
  if (definition.name.size() > 1 && definition.name.starts_with('-')) {
    return cli::UnknownOptionText(kAssemblerOptions, text) + ", read as the invalid definition " +
           text;
  }
  return "invalid definition " + text;
}

bool Assembler::StartPass(Pass pass) {
  listing_.ResetControls();
  if (indexer_) {
    indexer_->StartPass();
  }
  return processor_.StartPass(pass);
}

ErrorCode Assembler::RunPass() {
  return processor_.RunPass([this](const StatementResult& result) {
    lastLine_ = result.line;
    if (indexer_) {
      indexer_->NoteDefinitions(result);
    }
    listing_.ApplyControl(result.kind);
    if (!result.warning.empty()) {
      WarnOfLine(result.line, result.warning);
    }
    if (result.error.Failed()) {
      ReportFailedLine(result);
      PlaceFailedStatement(result);
      return GoOnAfter(result.error.code);
    }
    const ErrorCode placed =
        processor_.CurrentPass() == Pass::Second ? PlaceStatement(result) : ErrorCode::Ok;
    return placed == ErrorCode::Ok ? placed : GoOnAfter(placed);
  });
}

// A failing line is reported once, when first found: a keep-going run's
// second pass lists a line the first pass reported like any other line.
void Assembler::ReportFailedLine(const StatementResult& result) {
  const std::pair<size_t, uint32_t> where{result.line.source, result.line.number};
  if (processor_.CurrentPass() == Pass::Second && reportedLines_.contains(where)) {
    listing_.ListStatement(result.line.number, result, processor_.CurrentStatement());
    return;
  }
  console_ << result.notice;
  ReportError(result);
  if (options_.KeepGoing && processor_.CurrentPass() == Pass::First) {
    reportedLines_.insert(where);
  }
}

// A keep-going run's second pass places a failing statement's filled
// bytes, so that the image stays in step with the addresses.
void Assembler::PlaceFailedStatement(const StatementResult& result) {
  if (!options_.KeepGoing || processor_.CurrentPass() != Pass::Second ||
      result.listing != ListingNeed::Assembled || imageOffset_ + result.length > imageSize_) {
    return;
  }
  CopyStatementBytes(result);
  imageOffset_ += result.length;
}

// The first error is the run's status. A keep-going run goes on after
// every error but a pass grown past its line bound.
ErrorCode Assembler::GoOnAfter(ErrorCode error) {
  if (firstError_ == ErrorCode::Ok) {
    firstError_ = error;
  }
  return options_.KeepGoing && error != ErrorCode::TooManySourceLines ? ErrorCode::Ok : error;
}

// The checks between the passes; they report on the end of the source.
ErrorCode Assembler::CheckEndOfFirstPass() {
  StatementResult end;
  end.line = lastLine_;
  end.address = processor_.Counter().Address();
  imageSize_ = processor_.Counter().ByteEnd() - processor_.Program().start;
  if (processor_.OpenConditionals() != 0) {
    end.error = ErrorCode::IllegalIfEndif;
    ReportError(end);
    const ErrorCode next = GoOnAfter(ErrorCode::IllegalIfEndif);
    if (next != ErrorCode::Ok) {
      return next;
    }
  }
  if (imageSize_ > kAddressSpace) {
    end.error = ErrorCode::OutputBufferOverflow;
    ReportError(end);
    return GoOnAfter(ErrorCode::OutputBufferOverflow);
  }
  return ErrorCode::Ok;
}

// After a complete second pass: the command-line definitions, the local
// labels and the macros the source never used.
void Assembler::WarnUnusedNames() {
  if (options_.NoWarnings) {
    return;
  }
  for (size_t i = 0; i < options_.Definitions.size(); ++i) {
    const PredefinedSymbol& definition = options_.Definitions[i];
    const Symbol* symbol = symbols_.Find(definition.name);
    if (!processor_.DefinitionUsed(i) && (symbol == nullptr || !symbol->used)) {
      Diagnose(
          {options_.SourceName}, Severity::Warning,
          "command-line definition " + definition.name + "=" + definition.value + " is never used");
    }
  }
  for (const LabelDefinition& local : processor_.LocalLabels()) {
    const Symbol* symbol = symbols_.Find(local.name);
    if (symbol != nullptr && !symbol->used) {
      WarnOfLine(local.line, "local label " + local.name + " is never used");
    }
  }
  for (const Macro* macro : processor_.UnusedMacros()) {
    WarnOfLine(macro->definedAt, "macro " + macro->name + " is never used");
  }
}

bool Assembler::StartSecondPass() {
  if (!StartPass(Pass::Second)) {
    ReportFileError(options_.SourceName, "Source File Seek Error.");
    return false;
  }
  ReportProgress(" PASS 1 END \n");
  image_.assign(imageSize_ + 1, 0);
  imageOffset_ = 0;
  listing_.WriteHeader();
  if (WritesRelocationList() && !relocations_.Open(names_.RelocationName)) {
    ReportFileError(names_.RelocationName, "Roc File Create Error.");
    return false;
  }
  return true;
}

// The second pass, after each line: list and store an assembled line, or
// list the line that starts a skipped block.
ErrorCode Assembler::PlaceStatement(const StatementResult& result) {
  const Statement& statement = processor_.CurrentStatement();
  if (result.listing == ListingNeed::SkipStart) {
    listing_.ListStatement(result.line.number, result, statement);
  }
  if (result.listing != ListingNeed::Assembled) {
    return ErrorCode::Ok;
  }
  if (imageOffset_ + result.length > imageSize_) {
    StatementResult overflow = result;
    overflow.error = ErrorCode::OutputBufferOverflow;
    ReportError(overflow);
    return ErrorCode::OutputBufferOverflow;
  }
  if (!result.kcFormName.empty()) {
    ListWithKcFormWarning(result);
  } else {
    listing_.ListStatement(result.line.number, result, statement);
  }
  CopyStatementBytes(result);
  imageOffset_ += result.length;
  if (indexer_) {
    indexer_->NotePlaced(result);
  }
  return ErrorCode::Ok;
}

// ORG and DS leave their bytes zero.
void Assembler::CopyStatementBytes(const StatementResult& result) {
  const std::span<const uint8_t> bytes = result.Bytes();
  std::copy_n(bytes.begin(), std::min<size_t>(result.length, bytes.size()),
              image_.begin() + imageOffset_);
  if (WritesRelocationList()) {
    relocations_.WriteRelocationEntries(result.addressReferences.Items(),
                                        processor_.Program().start, imageSize_);
  }
}

void Assembler::ListWithKcFormWarning(const StatementResult& result) {
  const Statement& statement = processor_.CurrentStatement();
  console_ << "LINE ";
  listing_.ListStatement(result.line.number, result, statement, true);
  const std::string written(statement.Field(0));
  const std::string kcForm(result.kcFormName);
  const std::string warning =
      Format("'%s' was interpreted to '%s' of the KC form.", written.c_str(), kcForm.c_str());
  console_ << "WARNING: " << warning << "\n";
  WarnOfLine(result.line, warning);
}

// The console and the listing show the code's message (an #ERROR line's
// text stands in for it); standard error says what the fault's detail says.
void Assembler::ReportError(const StatementResult& result) {
  const ErrorCode code = result.error.code;
  const std::string_view detail = result.error.Detail();
  listing_.Resume();
  listing_.ListStatement(result.line.number, result, processor_.CurrentStatement(), true);
  const std::string_view message =
      detail.empty() || code != ErrorCode::ErrorDirective ? ErrorMessage(code) : detail;
  std::string line = "LINE:";
  AppendDecimal(line, result.line.number);
  line += " ERROR CODE:";
  AppendDecimal(line, static_cast<uint32_t>(code), 3);
  line += ' ';
  line += message;
  line += '\n';
  console_ << line;
  listing_.Write(line);
  Diagnostic error;
  error.column = processor_.ColumnAsWritten(result.line, result.column);
  error.endColumn = processor_.ColumnAsWritten(
      result.line, EndColumnOf(processor_.CurrentStatement(), result.error.at), true);
  error.message = detail.empty() ? ErrorMessage(code) : detail;
  error.code = code;
  error.notes = RelatedNotes(result);
  if (code == ErrorCode::LabelAlreadyDefined && processor_.CurrentStatement().label) {
    error.message = LabelDefinedTwice(error.notes);
  }
  DiagnoseLine(result.line, std::move(error));
}

// Every output is written in full before any of them replaces an earlier
// file; the completion message waits for the listing to close.
int Assembler::FinishAssembly() {
  ReportProgress(" PASS 2 END\n");
  if (options_.InMemory) {
    outputs_ = FinalOutputs();
    WriteListingEnd();
    return 0;
  }
  FinalFiles files;
  const int prepared = PrepareOutputFiles(files);
  if (prepared != 0) {
    return prepared;
  }
  WriteListingEnd();
  if (!listing_.Flush()) {
    return 1;  // reported when the listing is closed
  }
  if (WritesRelocationList() && !relocations_.Close()) {
    return ReportWriteFailure(names_.RelocationName);
  }
  if (const std::optional<OutputFailure> failed = files.Commit()) {
    return ReportWriteFailure(failed->path);
  }
  return 0;
}

// The completion line, the map list and the address summary.
void Assembler::WriteListingEnd() {
  listing_.WriteCompletion();
  if (symbols_.count() != 0) {
    listing_.WriteMapList(symbols_);
  }
  const ProgramAddresses& program = processor_.Program();
  listing_.WriteAddressSummary(program.start, processor_.Counter().Value() - 1, program.execute);
}

// A dependency file make could not read is refused, with nothing written.
bool Assembler::DependencyNamesWritable() {
  if (options_.DependencyFile.empty()) {
    return true;
  }
  const std::optional<UnwritableMakeName> unwritable =
      FindNameMakeCannotRead(names_.LoaderName, processor_.Dependencies());
  if (unwritable) {
    ReportFileError(options_.DependencyFile, "cannot write the dependency file " +
                                                 options_.DependencyFile +
                                                 ": make has no escape for " + unwritable->reason +
                                                 " in the name " + unwritable->name);
  }
  return !unwritable;
}

// The relocation list and the files written after pass 2, complete under
// their temporary names.
int Assembler::PrepareOutputFiles(FinalFiles& files) {
  if (!DependencyNamesWritable()) {
    return 1;
  }
  if (WritesRelocationList()) {
    const ProgramAddresses& program = processor_.Program();
    relocations_.Finish(imageOffset_, program.startGiven, program.execute, program.start);
    if (!relocations_.Flush()) {
      return ReportWriteFailure(names_.RelocationName);
    }
  }
  for (const FinalOutput& output : FinalOutputs()) {
    if (const std::optional<OutputFailure> failed = files.Stage(output)) {
      return failed->creating ? ReportCreateFailure(failed->path)
                              : ReportWriteFailure(failed->path);
    }
  }
  return 0;
}

// The files a finished run writes whole, in the order they are written: no
// loader file or raw image when the image is empty.
std::vector<FinalOutput> Assembler::FinalOutputs() const {
  std::vector<FinalOutput> outputs;
  if (imageOffset_ != 0) {
    outputs.push_back(WriteLoaderFile());
  }
  if (options_.WriteRawImage && imageOffset_ != 0) {
    outputs.push_back({names_.RawImageName, std::string(RawImage()), false});
  }
  if (!options_.DependencyFile.empty()) {
    outputs.push_back({options_.DependencyFile,
                       FormatDependencyRules(names_.LoaderName, processor_.Dependencies()), false});
  }
  if (!options_.SymbolFile.empty()) {
    outputs.push_back({options_.SymbolFile,
                       FormatSymbolFile(ProgramSymbols(indexer_->Index(), Program().execute,
                                                       Addressing(options_.WordMode)),
                                        options_.SourceName),
                       false});
  }
  return outputs;
}

// The loader file, its text in the chosen format.
FinalOutput Assembler::WriteLoaderFile() const {
  const ProgramAddresses& program = processor_.Program();
  const LoaderImage image{
      std::span<const uint8_t>(image_.data(), imageOffset_), program.start,
      processor_.Counter().ByteEnd() - 1, program.execute,
      CompleteProgramName(names_.ProgramName, options_.ProgramNameGiven, program.startGiven)};
  return {names_.LoaderName, FormatLoaderFile(options_.Format, image), true};
}

AssembledProgram Assembler::Program() const {
  const ProgramAddresses& program = processor_.Program();
  std::optional<uint16_t> execute;
  if (program.startGiven && program.execute < kAddressSpace) {
    execute = static_cast<uint16_t>(program.execute);
  }
  return {static_cast<uint16_t>(program.start),
          std::span<const uint8_t>(image_.data(), imageOffset_), execute, options_.WordMode};
}

// The bytes the loader file carries, from the start address, unchanged.
std::string_view Assembler::RawImage() const {
  return std::string_view(reinterpret_cast<const char*>(image_.data()), imageOffset_);
}

int Assembler::ReportCreateFailure(const std::string& fileName) {
  ReportFileError(fileName, "File Create Error.");
  return 1;
}

// The listing, while it can still take text, records the failure as well.
int Assembler::ReportWriteFailure(const std::string& fileName) {
  const std::string line = "File Write Error: " + fileName + "\n";
  console_ << line;
  if (fileName != names_.ListingName) {
    listing_.Write(line);
  }
  Diagnose({fileName}, Severity::Error, "File Write Error.");
  return 1;
}

}  // namespace hd61700
