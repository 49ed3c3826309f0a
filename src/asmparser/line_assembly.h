#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "asmparser/matcher.h"
#include "common/address_reference.h"
#include "common/addressing.h"
#include "common/error_code.h"
#include "mc/encoder.h"
#include "mc/instruction.h"

namespace hd61700 {

// One instruction line carried through this layer.
struct AssembledLine {
  Fault error;  // concerning the operand or mnemonic that failed
  // A form was chosen and fits below the top of memory: the location
  // counter moves past it even when its operands then fail to encode.
  bool matched = false;
  // The bytes the chosen form fills (whole words in word mode), also when
  // it does not fit.
  uint8_t length = 0;
  Instruction instruction;
  // In the second pass: the bytes, and the address field when its operand
  // named an Address symbol.
  std::array<uint8_t, kMaxInstructionLength> bytes{};
  std::optional<AddressReference> addressReference;
};

// Matches the instruction part of a statement standing at
// `context.locationCounter` and, in the second pass, encodes it: the one road
// from a line's fields to its bytes, for the assembler, the disassembler's
// check and the tests alike.
AssembledLine AssembleInstructionLine(const InstructionFields& fields, const MatchContext& context,
                                      Addressing addressing);

}  // namespace hd61700
