// A source program is assembled with the assembler's own options: -k
// reports every failing line, -w keeps the warnings back.

#include "simtool/program_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700::sim {
namespace {

class ProgramSourceTest : public ScratchDirectory {
 protected:
  ProgramLoad Load(std::string_view source, const std::vector<std::string>& options) const {
    return LoadProgram(WriteFile("main.asm", source), options, {});
  }
};

size_t Count(const std::vector<std::string>& lines, std::string_view part) {
  size_t found = 0;
  for (const std::string& line : lines) {
    found += line.find(part) != std::string::npos ? 1 : 0;
  }
  return found;
}

TEST_F(ProgramSourceTest, KeepGoingReportsEveryFailingLine) {
  constexpr std::string_view kTwoFaults =
      "        ORG &H7000\n"
      "MAIN:   LD $1,NOWHERE\n"
      "        LD $2,ELSEWHERE\n"
      "        RTN\n";
  const ProgramLoad first = Load(kTwoFaults, {});
  EXPECT_FALSE(first.program);
  EXPECT_NE(first.error.find("NOWHERE"), std::string::npos) << first.error;
  EXPECT_EQ(Count(first.messages, "error:"), 0u);

  const ProgramLoad every = Load(kTwoFaults, {"-k"});
  EXPECT_FALSE(every.program);
  ASSERT_EQ(Count(every.messages, "error:"), 2u);
  EXPECT_EQ(Count(every.messages, "ELSEWHERE"), 1u);
}

TEST_F(ProgramSourceTest, DefinitionsAndWarningsAsTheAssemblerTakesThem) {
  // VALUE comes from -D; the local label is never used, which warns.
  constexpr std::string_view kSource =
      "        ORG &H7000\n"
      "MAIN:   LD $1,VALUE\n"
      ".spare: RTN\n";
  const ProgramLoad warned = Load(kSource, {"-D", "VALUE=&H41"});
  ASSERT_TRUE(warned.program) << warned.error;
  EXPECT_EQ(warned.program->image.bytes, (std::vector<uint8_t>{0x42, 0x01, 0x41, 0xF7}));
  EXPECT_EQ(Count(warned.messages, "warning: local label MAIN.spare is never used"), 1u);

  const ProgramLoad quiet = Load(kSource, {"-w", "-D", "VALUE=&H41"});
  ASSERT_TRUE(quiet.program) << quiet.error;
  EXPECT_TRUE(quiet.messages.empty());
}

TEST_F(ProgramSourceTest, AssemblerOptionsMeanNothingForABinary) {
  const std::vector<std::string> keepGoing{"-k"};
  const ProgramLoad load =
      LoadProgram(WriteFile("p.bin", std::vector<uint8_t>{0xF7}), keepGoing, {});
  EXPECT_FALSE(load.program);
  EXPECT_EQ(load.error,
            PathOf("p.bin") + ": assembler options -k given for a program that is not source");
}

// A symbol file is sorted by name, so an EQU of a label's value (BASE)
// comes before the label (MAIN); the label still names the address, and
// every name still reads as a value.
TEST(LabelsOfSymbolFile, ALabelNamesItsAddressBeforeAnEqu) {
  SymbolFile file;
  file.symbols = {{"BASE", 0x7000, SymbolType::Address, SymbolKind::Equ},
                  {"MAIN", 0x7000, SymbolType::Address, SymbolKind::Code},
                  {"OLD", 0x7010, SymbolType::Address, SymbolKind::Unknown}};
  const Labels labels = LabelsOfSymbolFile(file);
  EXPECT_EQ(DescribeAddress(0x7000, labels), "&H7000 (MAIN)");
  EXPECT_EQ(DescribeAddress(0x7010, labels), "&H7010 (OLD)");
}

}  // namespace
}  // namespace hd61700::sim
