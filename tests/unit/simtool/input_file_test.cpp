// Inputs are read only from regular files: a FIFO without a writer would
// block the run, a device could never end.

#include "simtool/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "test_support.h"

namespace hd61700::sim {
namespace {

class InputFile : public ScratchDirectory {};

TEST_F(InputFile, ReadsARegularFileWhole) {
  const std::string path = WriteFile("input.bin", std::string("a\0b", 3));
  const InputRead read = ReadInputFile(path);
  ASSERT_TRUE(read.bytes) << read.error;
  EXPECT_EQ(*read.bytes, std::string("a\0b", 3));
}

TEST_F(InputFile, RefusesWhatIsNotARegularFile) {
  const std::string fifo = PathOf("input.fifo");
  const std::string folder = PathOf("");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {fifo, fifo + ": not a regular file"},
      {"/dev/null", "/dev/null: not a regular file"},
      {folder, folder + ": not a regular file"},
      {fifo + ".missing", fifo + ".missing: cannot be read"},
  };
  for (const auto& c : cases) {
    const InputRead read = ReadInputFile(c.path);
    EXPECT_FALSE(read.bytes) << c.path;
    EXPECT_EQ(read.error, c.error);
  }
}

}  // namespace
}  // namespace hd61700::sim
