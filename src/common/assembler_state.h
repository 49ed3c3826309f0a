#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hd61700 {

enum Dialect : uint16_t { DialectAi = 0, DialectKc = 1, DialectEu = 2 };

// Kind of the current statement: the directive code, or KindInstruction for
// an instruction and for every line whose mnemonic is not a directive.
enum StatementKind : uint16_t {
  KindEqu = 0,
  KindOrg = 1,
  KindStart = 2,
  KindDs = 3,
  KindDb = 4,
  KindDw = 5,
  KindLevel = 6,
  KindInclude = 7,
  KindList = 8,
  KindNolist = 9,
  KindEject = 10,
  KindIncbin = 11,
  KindAi = 12,
  KindKc = 13,
  KindEu = 14,
  KindInstruction = 128,
};

constexpr uint32_t kAddressSpace = 0x10000;
constexpr size_t kEmitBufferSize = 256;

// The state one assembly run shares between statement processing, encoding,
// the listing and the output files. Per-statement fields are cleared by
// ClearStatement() when a line begins.
struct AssemblerState {
  uint16_t PassNumber = 0;
  uint32_t LocationCounter = 0;
  uint32_t StartAddress = 0;
  uint32_t ExecuteAddress = 0;
  bool OrgSeen = false;
  bool StartGiven = false;
  uint16_t CurrentDialect = DialectAi;
  uint16_t CurrentLevel = 1;
  bool ListingSuppressed = false;
  bool EjectPending = false;
  bool ListingEcho = false;

  // Per statement. StatementLength is 32-bit so that an included file of
  // 65536 bytes, or a word-mode length rounded up to 65536, is held exactly.
  uint16_t StatementAddress = 0;
  uint32_t StatementLength = 0;
  uint16_t StatementKind = KindInstruction;
  std::array<uint8_t, kEmitBufferSize> EmitBuffer{};
  bool KcFormWarning = false;
  std::array<uint16_t, 5> OperandKinds{};   // index 1..4
  std::array<uint16_t, 5> OperandValues{};  // index 1..4
  bool SpecificRegisterNamed = false;
  uint16_t JumpSign = 0;
  uint16_t EntryIndex = 0;
  std::vector<uint8_t> IncludedData;

  void ClearStatement() {
    StatementLength = 0;
    StatementKind = KindInstruction;
    EmitBuffer.fill(0);
    KcFormWarning = false;
    OperandKinds.fill(0);
    OperandValues.fill(0);
    SpecificRegisterNamed = false;
    JumpSign = 0;
    EntryIndex = 0;
    IncludedData.clear();
    StatementAddress = static_cast<uint16_t>(LocationCounter);
  }
};

}  // namespace hd61700
