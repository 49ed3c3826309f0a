// The one decoder and the executor agree on every first and second byte:
// the executor fetches the decoded length and uses the decoded operands.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "mc/control_flow.h"
#include "mc/decoder.h"
#include "mc/encoding_class.h"
#include "mc/operand_kind.h"
#include "sim/form_table.h"
#include "sim/step.h"
#include "sim_fixture.h"

namespace hd61700::sim {
namespace {

constexpr uint16_t kByteAddress = 0x7000;
constexpr uint16_t kWordAddress = 0x0100;

// Bytes 2 to 5: clear and set count, register, immediate, address and jump
// fields, forward and backward displacements.
constexpr std::array<std::array<uint8_t, 4>, 4> kTails = {{
    {0x00, 0x00, 0x00, 0x00},
    {0x21, 0x02, 0x9C, 0x05},
    {0xFF, 0xFF, 0xFF, 0xFF},
    {0xE5, 0x81, 0x40, 0x83},
}};

// The machine of every run: stacks and block pointers where a write does no
// harm, the specific index registers as after a reset.
void Reset(MachineState& m, uint16_t pc) {
  m.pc = pc;
  m.r = {};
  m.f = FlagBit::Switch;
  m.sir = {31, 30, 0};
  m.ix = 0x8000;
  m.iy = 0x8004;
  m.iz = 0x9000;
  m.ss = 0x8000;
  m.us = 0x6000;
  m.ua = 0;
  m.ib = 0;
  m.ie = 0;
}

std::string NameOf(const std::vector<uint8_t>& bytes, bool wordMode) {
  std::string name = wordMode ? "words" : "bytes";
  for (const uint8_t byte : bytes) {
    name += ' ' + std::to_string(byte);
  }
  return name;
}

// The value the executor uses for the operand of `kind` that `field` holds,
// read as its form says, a jump's counted from `last`.
uint16_t ExecutorValue(const Form& form, uint16_t kind, const OperandField& field,
                       uint32_t operands, uint16_t last) {
  if (IsRegisterKind(kind)) {
    return field.byte == 1 ? kFirstRegister.Read(operands) : kSecondRegister.Read(operands);
  }
  switch (field.shape) {
    case FieldShape::Count:
      return kCount.Read(operands);
    case FieldShape::Jump:
      return TargetOf(last, static_cast<uint8_t>(form.jump.Read(operands)));
    case FieldShape::Displacement:
      return TargetOf(last, static_cast<uint8_t>(form.value.Read(operands)));
    default:
      return form.value.Read(operands);
  }
}

// Operands in fields are read where the executor reads them; a register
// reached through SX, SY or SZ is the one that bits 6..5 of byte 1 select.
void ExpectSameOperands(const Instruction& instruction, const std::vector<uint8_t>& bytes,
                        const std::string& name) {
  const InstructionEntry& entry = instruction.Entry();
  const Form& form = Forms().FormOf(instruction.entryIndex);
  const uint32_t operands = bytes[1] | bytes[2] << 8 | bytes[3] << 16;
  const uint16_t last = static_cast<uint16_t>(kByteAddress + entry.length - 1);
  const ClassLayout& layout = LayoutOf(entry.encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    const uint16_t kind = entry.operandKinds[field.operand - 1];
    if (!IsImpliedRegister(kind)) {
      ASSERT_EQ(instruction.values[field.operand - 1],
                ExecutorValue(form, kind, field, operands, last))
          << name << " operand " << int{field.operand};
    }
  }
  for (const uint16_t kind : entry.operandKinds) {
    if (IsImpliedRegister(kind)) {
      ASSERT_EQ(form.specificIndex, (bytes[1] >> 5) & 3) << name;
    }
  }
}

// Runs the bytes at `address` (in the word area: as words) and checks
// where PC goes against the decoded length and branch target.
void ExpectSameLengthAndTarget(MachineState& m, const std::vector<uint8_t>& bytes, bool wordMode) {
  const uint16_t address = wordMode ? kWordAddress : kByteAddress;
  const std::string name = NameOf(bytes, wordMode);
  const DecodeResult decoded = DecodeInstruction(bytes, {address, Addressing(wordMode)});
  Reset(m, address);
  if (wordMode) {
    PutWords(m, address, {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]});
  } else {
    Put(m, address, {bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]});
  }
  const StepResult step = Step(m);
  if (!decoded.instruction) {
    ASSERT_EQ(step.stop, StopReason::Undefined) << name;
    return;
  }
  ASSERT_NE(step.stop, StopReason::Undefined) << name;
  if (step.stop != StopReason::None) {
    return;
  }
  const auto next =
      static_cast<uint16_t>(address + Addressing(wordMode).AddressesOf(decoded.length));
  const ControlFlow flow = ControlFlowOf(decoded.instruction->Entry());
  const std::optional<uint16_t> target = BranchTarget(*decoded.instruction);
  if (!MovesPc(flow)) {
    ASSERT_EQ(m.pc, next) << name;
  } else if (target && flow == ControlFlow::Jumps) {
    ASSERT_EQ(m.pc, *target) << name;
  } else if (target) {
    ASSERT_TRUE(m.pc == *target || m.pc == next) << name;
  }
}

TEST(DecoderAgreement, EveryFirstTwoBytesWithSeveralTails) {
  auto m = ExampleMachine();
  for (uint32_t pair = 0; pair < 0x10000; ++pair) {
    for (const std::array<uint8_t, 4>& tail : kTails) {
      const std::vector<uint8_t> bytes = {static_cast<uint8_t>(pair >> 8),
                                          static_cast<uint8_t>(pair),
                                          tail[0],
                                          tail[1],
                                          tail[2],
                                          tail[3]};
      const DecodeResult decoded = DecodeInstruction(bytes, {kByteAddress, Addressing(false)});
      if (decoded.instruction) {
        ExpectSameOperands(*decoded.instruction, bytes, NameOf(bytes, false));
      }
      ExpectSameLengthAndTarget(*m, bytes, false);
      ExpectSameLengthAndTarget(*m, bytes, true);
    }
  }
}

}  // namespace
}  // namespace hd61700::sim
