/*
 * Carries one disassembly from file names to written text. Run chains steps that report their own
 * errors and return false, so the first failure ends the run with status 1. The image comes first,
 * because later steps measure addresses against it; the symbol file comes next, because the
 * command line's address expressions may use its names. Request merges both sources, and the text
 * is complete in memory before WriteOutput sends it anywhere.
 */
#include "disasm/disassembler.h"

#include <map>
#include <vector>

#include "common/input_file.h"
#include "common/run_files.h"
#include "common/text_file.h"
#include "common/text_util.h"
#include "disasm/listing_text.h"
#include "disasm/source_text.h"
#include "disasm/symbol_names.h"
#include "expr/value_text.h"
#include "loader/program_input.h"

namespace hd61700 {

namespace {

// Success is told by `bytes` having a value, not by its length: an empty string in it still counts
// as read.
struct FileContent {
  std::optional<std::string> bytes;
  std::string error;  // when there are no bytes
};

FileContent ReadWholeFile(const std::string& path) {
  WholeInput input = ReadWholeInput(path);
  switch (input.failure) {
    case InputFailure::None:
      return {std::move(input.bytes), {}};
    case InputFailure::NotRegular:
      return {std::nullopt, path + ": not a regular file"};
    case InputFailure::TooLarge:
      return {std::nullopt, path + ": larger than any program or loader file (16 MiB)"};
    // Leaves the switch for the general message below. With no default label, a compiler that
    // checks enum switches can point out a failure kind added later.
    case InputFailure::Unreadable:
      break;
  }
  return {std::nullopt, "cannot read " + path};
}

}  // namespace

// Both streams are held by reference, so they must outlive this object.
Disassembler::Disassembler(DisassemblerOptions options, std::ostream& output,
                           std::ostream& diagnostics)
    : options_(std::move(options)), output_(output), diagnostics_(diagnostics) {}

int Disassembler::Run() {
  // The order matters: ReadInput sets image_, which the address steps dereference without a test,
  // and ReadSymbols fills symbols_ before ReadAddresses builds its name list from it.
  if (!RefuseOverlappingFiles() || !ReadInput() || !ReadSymbols() || !ReadAddresses() ||
      !AddressesInsideImage() || !WordTablesFitAddressing()) {
    return 1;
  }
  const Disassembly disassembly = DisassembleImage(*image_, Request());
  const std::string text =
      options_.listing ? FormatListing(*image_, disassembly) : FormatSource(*image_, disassembly);
  if (!WriteOutput(text)) {
    return 1;
  }
  // The summary follows a successful write, so a run that could not deliver its text prints the
  // error alone.
  if (options_.verbose) {
    diagnostics_ << SummaryText(disassembly.summary);
  }
  return 0;
}

// Nothing is read or written while the output is the input.
bool Disassembler::RefuseOverlappingFiles() {
  RunFiles files;
  files.Reads(options_.inputName, "input");
  if (options_.symbolsName) {
    files.Reads(*options_.symbolsName, "symbol file");
  }
  if (options_.outputName) {
    files.Writes(*options_.outputName, "output");
  }
  const std::optional<FileOverlap> overlap = files.FindOverlap();
  if (overlap) {
    Fail("-o " + overlap->output.path + " names the " + overlap->other.role +
         " file; it is left as it is");
    return false;
  }
  return true;
}

bool Disassembler::ReadSymbols() {
  if (!options_.symbolsName) {
    return true;
  }
  const std::string& name = *options_.symbolsName;
  const FileContent content = ReadWholeFile(name);
  if (!content.bytes) {
    // Fail returns 1, so comparing it with 0 yields false: the message is reported and the bool
    // result given in one expression.
    return Fail(content.error) == 0;
  }
  SymbolFileReading reading = ReadSymbolFile(*content.bytes);
  if (reading.failedLine != 0) {
    return Fail(name + ": line " + std::to_string(reading.failedLine) + ": " + reading.reason) == 0;
  }
  // Records and line numbers are kept in step: entry i of a list in symbols_ stands on the line at
  // index i of the matching list in symbolLines_. AddressesInsideImage relies on this for its
  // messages.
  symbols_ = std::move(reading.file);
  symbolLines_ = std::move(reading.lines);
  return true;
}

// --entry, --data and --words as expressions over the symbol file's names.
bool Disassembler::ReadAddresses() {
  SymbolList list;
  for (const SymbolFileEntry& symbol : symbols_.symbols) {
    // A name the list refuses is left out; naming it then says so.
    static_cast<void>(list.InsertSymbol(symbol.name, symbol.value, symbol.type));
  }
  const ValueReader names(std::move(list));
  for (const std::string& text : options_.entries) {
    const ValueRead entry = names.Read(text);
    if (!entry.value) {
      return Fail("--entry " + text + ": " + entry.error) == 0;
    }
    WarnOfHexReading("--entry " + text, text, *entry.value);
    entries_.push_back(*entry.value);
  }
  const auto ranges = [&](const std::vector<std::string>& texts, const char* option,
                          std::vector<AddressRange>& into) {
    for (const std::string& text : texts) {
      const RangeRead read = names.ReadRange(text, true);
      if (!read.range) {
        return Fail(std::string(option) + " " + text + ": " + read.error) == 0;
      }
      // The hexadecimal check needs each end as it was written, not just its value, so the text is
      // split again after it has been read.
      const RangeParts parts = SplitRange(text);
      WarnOfHexReading(std::string(option) + " " + text, parts.first, read.range->first);
      if (parts.separator == '-') {
        WarnOfHexReading(std::string(option) + " " + text, parts.second, read.range->last);
      }
      into.push_back({read.range->first, read.range->last});
    }
    return true;
  };
  return ranges(options_.dataRanges, "--data", dataRanges_) &&
         ranges(options_.wordTables, "--words", wordTables_);
}

// A bare decimal address outside the image whose hexadecimal reading lies
// inside was probably copied from a listing: it is read as decimal, with a
// warning.
void Disassembler::WarnOfHexReading(const std::string& where, std::string_view text,
                                    uint16_t value) {
  // With an image at 7000-7FFF hexadecimal, the text 7100 is read as decimal, which is 1BBC and
  // outside, while 7100 read as hexadecimal is inside, so the warning appears. The value itself
  // stays decimal, and the run goes on.
  const std::optional<uint16_t> hex = HexReadingOf(text);
  const auto inside = [&](uint32_t address) {
    return address >= image_->start && address < image_->EndAddress();
  };
  if (hex && !inside(value) && inside(*hex)) {
    diagnostics_ << "hd61700dis: warning: " << where << ": "
                 << HexReadingWarning(text, value, *hex, "the image") << "\n";
  }
}

// The command line and the symbol file together.
DisassemblyRequest Disassembler::Request() const {
  // Command-line ranges and entries come first in their lists and the symbol file's are appended;
  // the word tables come from the command line alone.
  DisassemblyRequest request;
  request.data = dataRanges_;
  request.words = wordTables_;
  request.entries = entries_;
  request.linear = options_.linear;
  request.dataLabels = options_.dataLabels;
  for (const RangeRecord& range : symbols_.code) {
    request.code.push_back({range.first, range.last});
  }
  for (const RangeRecord& range : symbols_.data) {
    request.data.push_back({range.first, range.last});
  }
  request.entries.insert(request.entries.end(), symbols_.entries.begin(), symbols_.entries.end());
  // Finds the one symbol that labels each address. A later symbol replaces the chosen one only
  // with a strictly lower rank, so at equal rank the earlier in the file stays. The pointers lead
  // into symbols_.symbols, which must not change while they are in use.
  std::map<uint16_t, const SymbolFileEntry*> namers;
  for (const SymbolFileEntry& symbol : symbols_.symbols) {
    if (symbol.type != SymbolType::Address) {
      continue;
    }
    const auto [chosen, first] = namers.emplace(symbol.value, &symbol);
    if (!first && NamingRank(symbol) < NamingRank(*chosen->second)) {
      chosen->second = &symbol;
    }
  }
  // A second pass is needed because the choice is final only after all symbols are seen. Those not
  // chosen still pass on as constants: with A and B both at 7000 and equal in rank, A becomes the
  // label and B a constant. The type test must come before at(), since the map holds address
  // symbols only.
  for (const SymbolFileEntry& symbol : symbols_.symbols) {
    if (symbol.type == SymbolType::Address && namers.at(symbol.value) == &symbol) {
      request.names.emplace(symbol.value, symbol.name);
    } else {
      request.constants.push_back({symbol.name, symbol.value});
    }
  }
  return request;
}

// An address the command line gives must lie inside the image: one outside
// is more likely a typing error than a wish.
bool Disassembler::AddressesInsideImage() {
  const ProgramImage& image = *image_;
  // The end is exclusive and kept in 32 bits: an image reaching FFFF ends at 10000, which 16 bits
  // cannot hold. Messages show the last address instead, so an end of 7100 prints as 70FF.
  const uint32_t end = image.EndAddress();
  const auto inside = [&](uint32_t address) { return address >= image.start && address < end; };
  const std::string extent = Format("%04X-%04X", image.start, end - 1);
  const auto outside = [&](const std::string& what) {
    Fail(what + " lies outside the image (" + extent + ")");
    return false;
  };
  for (const uint16_t entry : entries_) {
    if (!inside(entry)) {
      return outside(Format("--entry %04X", entry));
    }
  }
  const auto ranges = [&](const std::vector<AddressRange>& list, const char* option) {
    for (const AddressRange& range : list) {
      // Testing the two ends is enough, as the image is one unbroken span of addresses.
      if (!inside(range.first) || !inside(range.last)) {
        return outside(Format("%s %04X-%04X", option, range.first, range.last));
      }
    }
    return true;
  };
  // A symbol file's records are checked the same way, named by their line.
  const auto records = [&](const std::vector<RangeRecord>& list, const std::vector<size_t>& lines,
                           const char* keyword) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (!inside(list[i].first) || !inside(list[i].last)) {
        // symbolsName has a value whenever this is reached, because the lists hold records only
        // after a symbol file was read.
        return outside(Format("%s: line %zu: %s %04X %04X", options_.symbolsName->c_str(), lines[i],
                              keyword, list[i].first, list[i].last));
      }
    }
    return true;
  };
  for (size_t i = 0; i < symbols_.entries.size(); ++i) {
    if (!inside(symbols_.entries[i])) {
      return outside(Format("%s: line %zu: ENTRY %04X", options_.symbolsName->c_str(),
                            symbolLines_.entries[i], symbols_.entries[i]));
    }
  }
  return ranges(dataRanges_, "--data") && ranges(wordTables_, "--words") &&
         records(symbols_.code, symbolLines_.code, "CODE") &&
         records(symbols_.data, symbolLines_.data, "DATA");
}

// --words reads tables of byte-addressed programs only (two bytes at two
// addresses a word); a word-addressed program is refused rather than have
// the option ignored.
bool Disassembler::WordTablesFitAddressing() {
  if (image_->wordMode && !wordTables_.empty()) {
    Fail(
        "--words reads tables of byte-addressed programs only; this program counts 16-bit "
        "words (--data and --entry work for it)");
    return false;
  }
  return true;
}

std::string Disassembler::SummaryText(const DisassemblySummary& summary) const {
  const size_t total = summary.codeBytes + summary.dataBytes;
  const auto share = [total](size_t bytes, const char* what) {
    // Adding half the total rounds to the nearest percent: 2 of 3 bytes give (200 + 1) / 3 = 67,
    // not 66. Each share is rounded by itself, so 1 and 7 of 8 bytes show 13% and 88%. A total of
    // zero gives 0 instead of a division by zero.
    const size_t percent = total == 0 ? 0 : (bytes * 100 + total / 2) / total;
    return Format("%zu %s (%zu%%)", bytes, what, percent);
  };
  std::string text = "hd61700dis: " + options_.inputName + ": " + std::to_string(total) +
                     " bytes: " + share(summary.codeBytes, "code") + ", " +
                     share(summary.dataBytes, "data") + ", " + std::to_string(summary.textBytes) +
                     " of them text\n";
  // A linear sweep decodes every byte in turn without following code, so it has no entry points or
  // jump targets to report.
  if (!options_.linear) {
    text += "hd61700dis: entry points:";
    for (const uint16_t entry : summary.entries) {
      text += Format(" %04X", entry);
    }
    text += "\nhd61700dis: indirect jumps with unknown targets: " +
            std::to_string(summary.indirectJumps) + "\n";
  }
  return text;
}

bool Disassembler::ReadInput() {
  const FileContent content = ReadWholeFile(options_.inputName);
  if (!content.bytes) {
    Fail(content.error);
    return false;
  }
  ProgramInput input =
      ReadProgramImage(AsBytes(*content.bytes), options_.inputName,
                       {options_.org, options_.wordMode, options_.raw, options_.program});
  if (!input.image) {
    Fail(options_.inputName + ": " + input.error);
    return false;
  }
  // Notes are printed only for an accepted image and do not affect the exit status.
  for (const std::string& note : input.notes) {
    diagnostics_ << "hd61700dis: " << options_.inputName << ": note: " << note << "\n";
  }
  image_ = std::move(input.image);
  return true;
}

bool Disassembler::WriteOutput(const std::string& text) {
  if (!options_.outputName) {
    output_ << text;
    // Buffered text may fail only when it is flushed, so the stream's state is tested after the
    // flush.
    output_.flush();
    if (!output_) {
      Fail("cannot write the standard output");
      return false;
    }
    return true;
  }
  // The file reaches its name only when complete: a failed write leaves an
  // earlier file of that name as it was.
  TextFile file;
  if (!file.Create(*options_.outputName)) {
    Fail("cannot create " + *options_.outputName);
    return false;
  }
  file.Write(text);
  // Success is decided here, after Close, and not directly after Write.
  if (!file.Close()) {
    Fail("cannot write " + *options_.outputName);
    return false;
  }
  return true;
}

// Messages go to the diagnostics stream, which keeps them out of source text written to the output
// stream.
int Disassembler::Fail(const std::string& message) {
  diagnostics_ << "hd61700dis: " << message << "\n";
  return 1;
}

}  // namespace hd61700
