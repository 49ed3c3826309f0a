/*
 * Runs the assembler as a whole, from a source file on disk to its exit status, console text and
 * output file. A test writes its sources with WriteFile, then calls Run, which builds a new
 * Assembler for each call, and compares what comes back. SetUp gives the test a directory named
 * after it, and TearDown deletes that with the outputs.
 */
#include "driver/assembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

namespace hd61700 {
namespace {

// A run's parts refer to each other, so a run must stay where it was built.
static_assert(!std::is_copy_constructible_v<Assembler>);
static_assert(!std::is_move_constructible_v<Assembler>);

// Runs the assembler on sources written into a fresh temporary directory.
class AssemblerRun : public testing::Test {
 protected:
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() /
        ("hd61700_driver_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string Path(const std::string& name) const { return (directory_ / name).string(); }

  // The unnamed stream is closed at the end of the statement, so the text is on disk before Run
  // opens the file.
  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // Binary mode keeps the CR LF pairs that the .bas comparison spells out.
  std::string ReadFile(const std::string& name) const {
    std::ifstream file(Path(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  int Run(const std::string& source, std::string& console) const {
    Options options;
    options.SourceName = Path(source);
    std::ostringstream out;
    const int status = Assembler(options, out).RunAssembly();
    console = out.str();
    return status;
  }

  std::filesystem::path directory_;
};

// a.asm must run first: its A1 and its open #IF are what the second run would trip over if
// anything outlived the first.
TEST_F(AssemblerRun, RunsInOneProcessDoNotShareState) {
  WriteFile("a.asm", "        ORG &H100\nA1:     DB 1,2\n#IF 1\n");
  WriteFile("b.asm", "        ORG &H100\nA1:     DB 1,2\n");
  std::string console;
  EXPECT_EQ(Run("a.asm", console), 23);  // the #IF block is left open
  EXPECT_EQ(Run("b.asm", console), 0);   // no symbol, condition or image left over
  EXPECT_EQ(ReadFile("b.bas"), "999 DATA B.BIN,&H100,&H101,&H0\r\n1000 DATA 0102,03\r\n");
}

TEST_F(AssemblerRun, ConsoleTextGoesToTheRunsSink) {
  WriteFile("p.asm", "        ORG 0\n        NOP\n");
  std::string console;
  ASSERT_EQ(Run("p.asm", console), 0);
  EXPECT_EQ(console, "Input : " + Path("p.asm") +
                         " \n PASS 1 END \n PASS 2 END\nASSEMBLY COMPLETE, NO ERRORS FOUND\n");
}

}  // namespace
}  // namespace hd61700
