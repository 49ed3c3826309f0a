#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
  }
  EXPECT_NE(programs, 0u);
}

}  // namespace
}  // namespace hd61700
