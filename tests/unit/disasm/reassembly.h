#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "asmparser/dialects.h"
#include "disasm/disassembly.h"
#include "test_support.h"

namespace hd61700 {

// What one whole assembler run placed: the image from the ORG on.
struct AssembledImage {
  uint16_t start = 0;
  std::vector<uint8_t> bytes;
  uint16_t execute = 0;
};

// Runs the assembler on sources written into a scratch directory, as the
// command line does, and reads back the bytes it placed.
// The command line's starting dialect and level, and /w.
struct AssemblySettings {
  Dialect dialect = Dialect::Ai;
  uint8_t level = 1;
  bool wordMode = false;
};

class Reassembly : public ScratchDirectory {
 protected:
  // The image of `source`, or nothing when the run failed (`console` then
  // holds the assembler's report).
  std::optional<AssembledImage> Assemble(const std::string& source,
                                         const AssemblySettings& settings = {});

  // Disassembles `image` and assembles the source again (with /w for a
  // word-addressed image); true when the
  // bytes come back at the same addresses and no decoded instruction had to
  // fall back to DB. Failures show the source around the fault.
  ::testing::AssertionResult RoundTrips(const ProgramImage& image,
                                        const DisassemblyRequest& request = {});

  std::string console;
  std::string lastSource;
};

}  // namespace hd61700
