/*
 * Shared helpers for the unit tests: readable error codes, splitting of a command line, and a
 * fixture that owns a temporary directory. Tests derived from the fixture name files relative to
 * that directory, and its destructor removes them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/error_code.h"

namespace hd61700 {

// Shows error codes by number in test failures.
inline void PrintTo(ErrorCode code, std::ostream* out) {
  *out << static_cast<int>(code);
}

// The arguments of a command line written with one blank between them.
inline std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the caller's text, which must outlive them. Two blanks in a row give
  // an empty word, a single trailing blank does not.
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const size_t blank = line.find(' ');
    words.push_back(line.substr(0, blank));
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  return words;
}

// Gives each test a fresh directory of its own for the files it reads and
// writes, removed afterwards.
class ScratchDirectory : public ::testing::Test {
 protected:
  ScratchDirectory() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false when the directory already exists, so a number in use leads
    // to another draw.
    do {
      directory_ = base / ("hd61700_test_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(directory_));
  }

  ~ScratchDirectory() override {
    // With an error code the removal reports failure without throwing a filesystem error out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string PathOf(std::string_view name) const { return (directory_ / name).string(); }

  std::string WriteFile(std::string_view name, std::string_view text) const {
    const std::string path = PathOf(name);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
  }

  std::string WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) const {
    return WriteFile(name,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  std::string ReadFile(std::string_view name) const {
    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream file(PathOf(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  const std::filesystem::path& Directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

}  // namespace hd61700
