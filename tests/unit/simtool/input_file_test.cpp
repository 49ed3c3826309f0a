// Inputs are read only from regular files: a FIFO without a writer would
// block the run, a device could never end.

#include "simtool/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace hd61700::sim {
namespace {

TEST(InputFile, ReadsARegularFileWhole) {
  const std::string path = testing::TempDir() + "input_file_test.bin";
  std::ofstream(path, std::ios::binary) << std::string("a\0b", 3);
  const InputRead read = ReadInputFile(path);
  std::remove(path.c_str());
  ASSERT_TRUE(read.bytes) << read.error;
  EXPECT_EQ(*read.bytes, std::string("a\0b", 3));
}

TEST(InputFile, RefusesWhatIsNotARegularFile) {
  const std::string fifo = testing::TempDir() + "input_file_test.fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {fifo, fifo + ": not a regular file"},
      {"/dev/null", "/dev/null: not a regular file"},
      {testing::TempDir(), testing::TempDir() + ": not a regular file"},
      {fifo + ".missing", fifo + ".missing: cannot be read"},
  };
  for (const auto& c : cases) {
    const InputRead read = ReadInputFile(c.path);
    EXPECT_FALSE(read.bytes) << c.path;
    EXPECT_EQ(read.error, c.error);
  }
  std::remove(fifo.c_str());
}

}  // namespace
}  // namespace hd61700::sim
