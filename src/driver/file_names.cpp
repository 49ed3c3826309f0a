#include "driver/file_names.h"

#include <algorithm>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxProgramStem = 8;

// The program name is a field of the loader file's header line: a comma
// would add a field, a quote would open a string and a control character
// (a line end above all) would forge a line.
bool IsUsableProgramName(const std::string& name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == ',' || c == '"' || c == '\'';
  });
}

}  // namespace

std::string DeriveProgramName(const std::string& sourceName) {
  const size_t separator = sourceName.find_last_of("\\/");
  return CopyUpper(separator == std::string::npos ? sourceName : sourceName.substr(separator + 1));
}

bool DeriveOutputNames(const Options& options, OutputNames& names, std::ostream& console) {
  const std::string& source = options.SourceName;
  names.ListingName = ReplaceExtension(source, ".lst");
  names.LoaderName = ReplaceExtension(source, LoaderExtension(options.Format));
  names.ProgramName =
      options.ProgramNameGiven ? options.ProgramName : DeriveProgramName(options.SourceName);
  if (options.RelocationList) {
    names.RelocationName = ReplaceExtension(source, ".roc");
  }
  if (names.LoaderName == source || names.ListingName == source ||
      (options.RelocationList && names.RelocationName == source)) {
    console << "Invalid Source File Name.\n";
    return false;
  }
  if (!IsUsableProgramName(names.ProgramName)) {
    console << "Invalid Program Name. Commas, quotes and control characters are not allowed.\n";
    return false;
  }
  return true;
}

void WarnLongProgramName(const std::string& programName, std::ostream& console) {
  const size_t dot = programName.rfind('.');
  if (dot != std::string::npos && dot > kMaxProgramStem) {
    console << "Warning! File Name Over 8 Chracters.\n";
  }
}

}  // namespace hd61700
