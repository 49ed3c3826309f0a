#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "loader/loader_reader.h"
#include "loader/program_input.h"
#include "reassembly.h"

namespace hd61700 {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every example program, assembled, disassembled and assembled again.
TEST_F(Reassembly, ExampleProgramsComeBackByteIdentical) {
  const std::filesystem::path examples = std::filesystem::path(HD61700_SOURCE_DIR) / "examples";
  size_t programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".asm") {
      continue;
    }
    ++programs;
    const std::optional<AssembledImage> first = Assemble(ReadText(entry.path()));
    ASSERT_TRUE(first) << entry.path() << "\n" << console;
    const ProgramImage image{first->start, first->bytes, first->execute};
    EXPECT_TRUE(RoundTrips(image)) << entry.path();
    EXPECT_TRUE(RoundTrips(image, {.linear = true})) << entry.path() << ", linear";
  }
  EXPECT_NE(programs, 0u);
}

bool IsLoaderFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".bas" || extension == ".pbf" || extension == ".ql" || extension == ".pas";
}

// Every loader file that a whole-run case expects, read as hd61700dis reads
// its input, disassembled and assembled again (with /w where the header
// counts words). A ".pas" block, which holds no address, is placed at 0.
// Some cases keep a line of text under a loader file's name, to show that a
// failed run leaves it alone; those are no programs.
TEST_F(Reassembly, WholeRunLoaderFilesComeBackByteIdentical) {
  const std::filesystem::path cases = std::filesystem::path(HD61700_SOURCE_DIR) / "tests/cases";
  size_t files = 0;
  size_t wordAddressed = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(cases)) {
    if (!IsLoaderFile(entry.path()) || entry.path().parent_path().filename() != "expected") {
      continue;
    }
    const std::string text = ReadText(entry.path());
    if (!LooksLikeLoaderFile(text)) {
      continue;
    }
    const std::vector<uint8_t> content(text.begin(), text.end());
    const ProgramInput input = ReadProgramImage(content, entry.path().string(), {});
    ASSERT_TRUE(input.image) << entry.path() << ": " << input.error;
    ++files;
    wordAddressed += input.image->wordMode ? 1 : 0;
    EXPECT_TRUE(RoundTrips(*input.image)) << entry.path();
    EXPECT_TRUE(RoundTrips(*input.image, {.linear = true})) << entry.path() << ", linear";
  }
  EXPECT_NE(files, 0u);
  // The cases assembled with /w (two when this was written) are among them.
  EXPECT_NE(wordAddressed, 0u);
}

}  // namespace
}  // namespace hd61700
