#include "disasm/disassembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "test_support.h"

namespace hd61700 {
namespace {

static_assert(!std::is_copy_constructible_v<Disassembler>);
static_assert(!std::is_move_constructible_v<Disassembler>);

class DisassemblerRun : public ScratchDirectory {
 protected:
  int Run(DisassemblerOptions options) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = Disassembler(std::move(options), out, err).Run();
    output = out.str();
    diagnostics = err.str();
    return status;
  }

  DisassemblerOptions OptionsFor(const std::string& input) const {
    DisassemblerOptions options;
    options.inputName = PathOf(input);
    return options;
  }

  std::string output;
  std::string diagnostics;
};

TEST_F(DisassemblerRun, RawBinaryLoadsAtTheGivenOrigin) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8, 0xF7});
  DisassemblerOptions options = OptionsFor("p.bin");
  options.org = 0x7000;
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output,
            "        ORG     &H7000\n"
            "        NOP                             ; 7000: F8\n"
            "        RTN                             ; 7001: F7\n");
  EXPECT_EQ(diagnostics, "");
}

TEST_F(DisassemblerRun, WordOptionCountsTheOriginAndTheAddressesInWords) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8, 0x00, 0xB7, 0x80});
  DisassemblerOptions options = OptionsFor("p.bin");
  options.org = 0x7000;
  options.wordMode = true;
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output,
            "; addresses count 16-bit words: assemble with the /w option\n"
            "        ORG     &H7000\n"
            "        NOP                             ; 7000: F8 00\n"
            "L7001:  JR      L7001                   ; 7001: B7 80\n");
}

TEST_F(DisassemblerRun, OutputFileGetsTheSourceWithCrLf) {
  WriteFile("p.bin", std::vector<uint8_t>{0xF8});
  DisassemblerOptions options = OptionsFor("p.bin");
  options.outputName = PathOf("p.asm");
  ASSERT_EQ(Run(options), 0) << diagnostics;
  EXPECT_EQ(output, "");
  EXPECT_EQ(ReadFile("p.asm"),
            "        ORG     &H0000\r\n"
            "        NOP                             ; 0000: F8\r\n");
}

struct InputFault {
  std::string name;
  std::vector<uint8_t> content;  // not written when empty and `name` is "missing"
  std::optional<uint16_t> org;
  std::string message;  // after "hd61700dis: " and the input path
  bool wordMode = false;
};

std::vector<uint8_t> Text(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST_F(DisassemblerRun, UnreadableInputIsReportedAndNothingIsWritten) {
  const InputFault faults[] = {
      {"missing.bin", {}, std::nullopt, ""},
      {"empty.bin", {}, std::nullopt, ": the input is empty"},
      {"top.bin", std::vector<uint8_t>(0x11, 0xF8), 0xFFF0, ": 17 bytes at &HFFF0 run past &HFFFF"},
      {"odd.bin",
       {0xF8, 0x00, 0xF7},
       std::nullopt,
       ": 3 bytes are no whole number of 16-bit words",
       true},
      // 0x7FF8 words and 0x8010 bytes: the assembler's image would pass 0x10000.
      {"wordtop.bin", std::vector<uint8_t>(0x8010, 0xF8), 0x7FF8,
       ": 32784 bytes at word &H7FF8 do not fit: the start word and the byte count may add up "
       "to &H10000 at most",
       true},
      // The end &H101 fits two bytes from &H100; counted in words it would
      // lie below the start.
      {"bytes.bas", Text("999 DATA P.BIN,&H100,&H101,&H0\n1000 DATA F8F7,EF\n"), std::nullopt,
       ": --word: the header's addresses count bytes, not words", true},
  };
  for (const InputFault& fault : faults) {
    if (fault.name != "missing.bin") {
      WriteFile(fault.name, fault.content);
    }
    DisassemblerOptions options = OptionsFor(fault.name);
    options.org = fault.org;
    options.wordMode = fault.wordMode;
    options.outputName = PathOf("out.asm");
    EXPECT_EQ(Run(options), 1) << fault.name;
    const std::string expected = fault.name == "missing.bin"
                                     ? "hd61700dis: cannot read " + PathOf(fault.name) + "\n"
                                     : "hd61700dis: " + PathOf(fault.name) + fault.message + "\n";
    EXPECT_EQ(diagnostics, expected);
    EXPECT_EQ(output, "");
    EXPECT_FALSE(std::filesystem::exists(PathOf("out.asm"))) << fault.name;
  }
}

}  // namespace
}  // namespace hd61700
