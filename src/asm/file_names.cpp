#include "asm/file_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/text_util.h"

namespace hd61700 {

namespace {

constexpr size_t kMaxProgramStem = 8;

std::string InDirectory(const std::string& directory, const std::string& name) {
  return (std::filesystem::path(directory) / std::filesystem::path(name).filename()).string();
}

// Without an output directory the names are compared as written, as they
// always were; with one, "out/./prog.lst" and "out/prog.lst" are one file.
bool SameFile(const std::string& output, const std::string& source, bool inOutputDirectory) {
  if (!inOutputDirectory) {
    return output == source;
  }
  std::error_code ignored;
  return std::filesystem::weakly_canonical(std::filesystem::absolute(output, ignored), ignored) ==
         std::filesystem::weakly_canonical(std::filesystem::absolute(source, ignored), ignored);
}

void MoveIntoDirectory(const std::string& directory, OutputNames& names) {
  for (std::string* name :
       {&names.ListingName, &names.LoaderName, &names.RelocationName, &names.RawImageName}) {
    if (!name->empty()) {
      *name = InDirectory(directory, *name);
    }
  }
}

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
  if (options.WriteRawImage) {
    names.RawImageName = ReplaceExtension(source, ".bin");
  }
  const bool inDirectory = !options.OutputDirectory.empty();
  if (inDirectory) {
    MoveIntoDirectory(options.OutputDirectory, names);
  }
  bool overwritesSource = false;
  for (const std::string* name :
       {&names.ListingName, &names.LoaderName, &names.RelocationName, &names.RawImageName}) {
    overwritesSource = overwritesSource || (!name->empty() && SameFile(*name, source, inDirectory));
  }
  if (overwritesSource) {
    console << "Invalid Source File Name.\n";
    return false;
  }
  if (!IsUsableProgramName(names.ProgramName)) {
    console << "Invalid Program Name. Commas, quotes and control characters are not allowed.\n";
    return false;
  }
  return true;
}

bool WarnLongProgramName(const std::string& programName, std::ostream& console) {
  const size_t dot = programName.rfind('.');
  if (dot == std::string::npos || dot <= kMaxProgramStem) {
    return false;
  }
  console << "Warning! File Name Over 8 Chracters.\n";
  return true;
}

}  // namespace hd61700
