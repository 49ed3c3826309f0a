#include "driver/file_names.h"

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxProgramStem = 8;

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
  return true;
}

void WarnLongProgramName(const std::string& programName, std::ostream& console) {
  const size_t dot = programName.rfind('.');
  if (dot != std::string::npos && dot > kMaxProgramStem) {
    console << "Warning! File Name Over 8 Chracters.\n";
  }
}

}  // namespace hd61700
