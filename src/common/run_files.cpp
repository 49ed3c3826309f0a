/*
 * Checks whether files of one run collide, comparing what their names lead to rather than how they
 * are spelled. A tool records paths with their roles first, then asks for an output that is
 * another file of the run or whose target is of an unfit kind. The overlap checks rest on
 * SameFile, which asks the file system when both files exist and compares resolved paths when
 * neither does. No answer is kept, so each holds for the moment of the call.
 */
#include "common/run_files.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace hd61700 {

namespace {

namespace fs = std::filesystem;

// More links than this in a row is a loop: the path is taken as it stands.
constexpr int kMaxLinks = 40;

}  // namespace

fs::path ResolvedPath(const fs::path& path) {
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
  // weakly_canonical follows links only as far as the path exists, so a dangling link is left
  // standing as the last name and has to be read here, link by link.
  for (int links = 0; links < kMaxLinks; ++links) {
    if (!fs::is_symlink(fs::symlink_status(resolved, error))) {
      break;
    }
    const fs::path target = fs::read_symlink(resolved, error);
    if (error) {
      break;
    }
    // A relative target counts from the link's folder: /out/a linking to b/c gives /out/b/c. An
    // absolute target replaces the folder altogether.
    resolved = fs::weakly_canonical(resolved.parent_path() / target, error);
  }
  return resolved.lexically_normal();
}

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  const bool aExists = Exists(a);
  const bool bExists = Exists(b);
  if (aExists && bExists) {
    std::error_code error;
    return fs::equivalent(a, b, error);
  }
  // When just one of the two exists they cannot be the same file, so paths are compared only when
  // both are absent.
  return !aExists && !bExists && ResolvedPath(a) == ResolvedPath(b);
}

void RunFiles::Reads(std::string path, std::string role) {
  inputs_.push_back({std::move(path), std::move(role)});
}

void RunFiles::Writes(std::string path, std::string role) {
  outputs_.push_back({std::move(path), std::move(role)});
}

std::string FileOverlap::Message() const {
  return "cannot write the " + output.role + " " + output.path + ": it is the " + other.role + " " +
         other.path + " too";
}

std::optional<FileOverlap> RunFiles::FindOverlap() const {
  for (size_t i = 0; i < outputs_.size(); ++i) {
    const RunFile& output = outputs_[i];
    for (const RunFile& input : inputs_) {
      if (SameFile(output.path, input.path)) {
        return FileOverlap{output, input, true};
      }
    }
    // Looking only at earlier outputs meets each pair once and keeps an output from matching
    // itself: with outputs A, B, A the third is reported against the first.
    for (size_t j = 0; j < i; ++j) {
      if (SameFile(output.path, outputs_[j].path)) {
        return FileOverlap{output, outputs_[j], false};
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> RunFiles::FindSpecialOutput() const {
  for (const RunFile& output : outputs_) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(output.path, error);
    // A target that does not exist yet is no obstacle.
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
        std::filesystem::is_character_file(status)) {
      continue;
    }
    const char* what = std::filesystem::is_fifo(status) ? "a FIFO, which would wait for a reader"
                       : std::filesystem::is_directory(status) ? "a folder"
                                                               : "no regular file";
    return "cannot write the " + output.role + " " + output.path + ": it is " + what;
  }
  return std::nullopt;
}

// The result points into `outputs`, so it is good only as long as the storage behind the span
// stays unchanged.
const RunFile* FindWritten(std::span<const RunFile> outputs, const std::string& path) {
  for (const RunFile& output : outputs) {
    if (SameFile(path, output.path)) {
      return &output;
    }
  }
  return nullptr;
}

std::string ReadRefusal(const RunFile& read, const RunFile& written) {
  return "cannot read the " + read.role + " " + read.path + ": the run writes it as the " +
         written.role + " " + written.path;
}

}  // namespace hd61700
