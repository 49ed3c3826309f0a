#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "disasm/source_text.h"
#include "mc/decoder.h"
#include "mc/encoder.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "reassembly.h"

namespace hd61700 {
namespace {

const DisassemblyRequest kLinear{.linear = true};

// Which register numbers a general register operand is sampled at.
enum class Registers { All, AvoidShortFormNumbers };

// Samples of one operand of an entry whose last byte (last word in word
// mode) E lies at `last`: the edges of its range and a value between. A jump
// target is sampled at the ends of its reach: from E forward to E + 127,
// backward to E - 127, and the instruction's own address.
std::vector<uint16_t> SamplesOf(uint16_t kind, uint16_t address, uint16_t last,
                                Registers registers) {
  if (IsRegisterKind(kind)) {
    if (IsImpliedRegister(kind)) {
      return {0};  // SX, SY or SZ: the register is implied
    }
    return registers == Registers::All ? std::vector<uint16_t>{0, 1, 17, 30, 31}
                                       : std::vector<uint16_t>{1, 17, 29};
  }
  if ((kind & kFormMask) != 0 && (kind & kFormMask) < OperandKind::Pe) {
    return {0, 1, 0x80, 0xFF};  // an index offset
  }
  switch (kind) {
    case OperandKind::Count:
      return {2, 5, 8};
    case OperandKind::Imm5:
      return {0, 1, 16, 31};
    case OperandKind::Imm8:
      return {0, 1, 0x80, 0xFF};
    case OperandKind::Imm16:
      return {0, 0x00FF, 0x8000, 0xFFFF};
    case OperandKind::Rel:
      return {static_cast<uint16_t>(last + 1),    static_cast<uint16_t>(last + 64),
              static_cast<uint16_t>(last + 127),  address,
              static_cast<uint16_t>(address - 1), static_cast<uint16_t>(last - 127)};
    default:
      return {0};  // a special register or a condition
  }
}

// Operand value sets of an entry: each operand in turn over its samples,
// the others at a sample between their edges.
std::vector<std::array<uint16_t, kMaxOperands>> SampleValues(const InstructionEntry& entry,
                                                             uint16_t address, uint16_t last,
                                                             Registers registers) {
  std::array<std::vector<uint16_t>, kMaxOperands> samples;
  std::array<uint16_t, kMaxOperands> middle{};
  for (size_t i = 0; i < kMaxOperands; ++i) {
    if (entry.operandKinds[i] != OperandKind::None) {
      samples[i] = SamplesOf(entry.operandKinds[i], address, last, registers);
      middle[i] = samples[i][samples[i].size() / 2];
    }
  }
  std::vector<std::array<uint16_t, kMaxOperands>> sets{middle};
  for (size_t i = 0; i < kMaxOperands; ++i) {
    for (const uint16_t value : samples[i]) {
      std::array<uint16_t, kMaxOperands> values = middle;
      values[i] = value;
      sets.push_back(values);
    }
  }
  return sets;
}

class TableRoundTrip : public Reassembly {
 protected:
  // Encodes samples of every entry one after another from `origin`; each
  // must read back as its own entry and the same bytes.
  ProgramImage EncodeEverySample(uint16_t origin, Registers registers, bool wordMode = false) {
    ProgramImage image;
    image.start = origin;
    image.wordMode = wordMode;
    for (uint16_t index = 0; index < kInstructionCount; ++index) {
      const InstructionEntry& entry = InstructionTable[index];
      const uint16_t base = Address(image);
      const Placement first{base, image.Units()};
      const uint8_t occupied = first.Occupied(entry.length);
      const uint16_t last = first.Last(entry.length);
      for (auto values : SampleValues(entry, base, last, registers)) {
        const uint16_t address = Address(image);
        MoveTargets(entry, values, static_cast<uint16_t>(address - base));
        const Placement placement{address, image.Units()};
        const EncodedInstruction encoded = EncodeInstruction({index, values}, placement);
        EXPECT_EQ(encoded.error, ErrorCode::Ok) << "entry " << index;
        const std::span<const uint8_t> bytes(encoded.bytes.data(), occupied);
        const DecodeResult decoded = DecodeReproducible(bytes, placement);
        EXPECT_TRUE(decoded.instruction && decoded.instruction->entryIndex == index)
            << "entry " << index << " " << entry.Mnemonic() << " at " << address;
        image.bytes.insert(image.bytes.end(), bytes.begin(), bytes.end());
      }
    }
    return image;
  }

  // Jump targets sampled for the first set keep their distance when a set
  // lands further on.
  static void MoveTargets(const InstructionEntry& entry, std::array<uint16_t, kMaxOperands>& values,
                          uint16_t shift) {
    for (size_t i = 0; i < kMaxOperands; ++i) {
      if (entry.operandKinds[i] == OperandKind::Rel) {
        values[i] = static_cast<uint16_t>(values[i] + shift);
      }
    }
  }

  static uint16_t Address(const ProgramImage& image) {
    return static_cast<uint16_t>(image.EndAddress());
  }
};

TEST_F(TableRoundTrip, EveryEntryAtItsEdgesAssemblesBackFromItsText) {
  const ProgramImage image = EncodeEverySample(0x1000, Registers::All);
  ASSERT_LE(image.start + image.bytes.size(), 0x10000u);
  const Disassembly disassembly = DisassembleImage(image, kLinear);
  EXPECT_EQ(disassembly.level, 0);  // general forms name $0, $30 and $31
  EXPECT_TRUE(std::all_of(
      disassembly.lines.begin(), disassembly.lines.end(),
      [](const DisassembledLine& line) { return line.content == LineContent::Instruction; }));
  EXPECT_TRUE(RoundTrips(image, kLinear));
  EXPECT_TRUE(RoundTrips(image));
}

TEST_F(TableRoundTrip, EveryEntryAtItsEdgesAssemblesBackInWordMode) {
  const ProgramImage image = EncodeEverySample(0x0100, Registers::All, true);
  ASSERT_LE(image.start + image.bytes.size(), 0x10000u);
  const Disassembly disassembly = DisassembleImage(image, kLinear);
  EXPECT_TRUE(std::all_of(
      disassembly.lines.begin(), disassembly.lines.end(),
      [](const DisassembledLine& line) { return line.content == LineContent::Instruction; }));
  EXPECT_TRUE(RoundTrips(image, kLinear));
  EXPECT_TRUE(RoundTrips(image));
}

TEST_F(TableRoundTrip, WithoutGeneralFormsOfShortFormRegistersTheDefaultLevelServes) {
  const ProgramImage image = EncodeEverySample(0x2000, Registers::AvoidShortFormNumbers);
  ASSERT_LE(image.start + image.bytes.size(), 0x10000u);
  EXPECT_EQ(DisassembleImage(image, kLinear).level, 1);
  EXPECT_TRUE(RoundTrips(image, kLinear));
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t count) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> bytes(count);
  std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<uint8_t>(byte(random)); });
  return bytes;
}

// In word mode the last origin's image also reaches the top: the start word
// plus the byte count is 0x10000, the most the assembler holds.
TEST_F(Reassembly, RandomBytesAssembleBackIdentically) {
  std::mt19937 random(61700);
  const uint16_t origins[] = {0x0000, 0x0001, 0x4000, 0x7FC0, 0x8000, 0xC123, 0xFE00};
  for (const bool wordMode : {false, true}) {
    for (const uint16_t origin : origins) {
      const ProgramImage image{origin, RandomBytes(random, 0x200), std::nullopt, wordMode};
      EXPECT_TRUE(RoundTrips(image)) << "origin " << origin << (wordMode ? " in word mode" : "");
      EXPECT_TRUE(RoundTrips(image, kLinear))
          << "origin " << origin << (wordMode ? " in word mode" : "") << ", linear";
      // Entries all over the image make many paths meet inside instructions.
      DisassemblyRequest entries;
      for (uint32_t address = origin; address < image.EndAddress(); address += 7) {
        entries.entries.push_back(static_cast<uint16_t>(address));
      }
      EXPECT_TRUE(RoundTrips(image, entries))
          << "origin " << origin << (wordMode ? " in word mode" : "") << ", entries";
    }
  }
}

TEST_F(Reassembly, EveryFirstByteFollowedByRandomBytesAssemblesBackIdentically) {
  std::mt19937 random(700);
  for (const bool wordMode : {false, true}) {
    for (int opcode = 0; opcode < 256; ++opcode) {
      // The origins spread over the address space, up to an image that ends
      // at the very top.
      const auto origin = static_cast<uint16_t>(std::min(opcode * 0x101, 0x10000 - 8));
      ProgramImage image{origin, RandomBytes(random, 8), std::nullopt, wordMode};
      image.bytes[0] = static_cast<uint8_t>(opcode);
      EXPECT_TRUE(RoundTrips(image))
          << "first byte " << opcode << (wordMode ? " in word mode" : "");
      EXPECT_TRUE(RoundTrips(image, kLinear))
          << "first byte " << opcode << (wordMode ? " in word mode" : "") << ", linear";
    }
  }
}

// The source names every short form, uses no mnemonic that the KC dialect
// reads differently, and sets LEVEL 0 itself where it needs it.
TEST_F(Reassembly, SourceAssemblesTheSameInTheKcDialectAndAtLevelZero) {
  std::mt19937 random(1700);
  const ProgramImage image{0x4000, RandomBytes(random, 0x1000), std::nullopt};
  const std::string source = FormatSource(image, DisassembleImage(image, kLinear));
  const AssemblySettings settings[] = {{Dialect::Kc, 1}, {Dialect::Ai, 0}};
  for (const AssemblySettings& setting : settings) {
    const std::optional<AssembledImage> again = Assemble(source, setting);
    ASSERT_TRUE(again) << console;
    EXPECT_EQ(again->bytes, image.bytes) << "level " << int{setting.level};
  }
}

}  // namespace
}  // namespace hd61700
