#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/assembler_state.h"
#include "common/text_file.h"
#include "expr/evaluator.h"

namespace hd61700 {

// What the relocation list needs of one placed statement.
struct RelocationStatement {
  uint16_t kind = KindInstruction;
  // Operand texts without their leading commas, in order.
  std::vector<std::string_view> operands;
  const std::array<uint8_t, kEmitBufferSize>* emit = nullptr;
  uint16_t statementAddress = 0;
  uint32_t statementLength = 0;
};

// The ".roc" list of absolute references to addresses inside the program.
class RelocationList {
 public:
  // Creates the file and writes the two opening lines.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  // Records the 16-bit fields of a DW or an absolute-address instruction
  // that refer to [startAddress, startAddress + imageSize).
  void WriteRelocationEntries(const RelocationStatement& statement, uint32_t startAddress,
                              uint32_t imageSize, EvalContext& eval);
  // Writes the closing size line and rewrites the first line.
  void Finish(uint32_t imageOffset, bool startGiven, uint32_t executeAddress,
              uint32_t startAddress);
  void Close() { file_.Close(); }

 private:
  TextFile file_;
  uint32_t byteCount_ = 0;
};

}  // namespace hd61700
