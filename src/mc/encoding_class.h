#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace hd61700 {

// How bytes 1 to 3 of an instruction are built; `kClassLayouts` below says
// which byte and bits hold which operand. The names spell the layout:
// "Select" is the second-byte template ORed with a register number or value,
// "Template" the template alone, V1..V4 the operand values, "Byte" and "Imm"
// a low byte tested below 256 (or 32 for Imm5), "Word" a low byte then a high
// byte, "Count" a count of 2 to 8 in bits 7..5, "Jump" a relative
// displacement and "Displacement" a JR displacement that may be written as
// +n or -n.
struct EncodingClass {
  enum : uint8_t {
    OpcodeOnly = 0,
    SelectV1 = 1,
    SelectV1JumpV2 = 2,
    SelectV2 = 3,
    SelectV2JumpV3 = 4,
    SelectImm5V2 = 5,
    TemplateByteV2 = 6,
    SelectV1ByteV2 = 7,
    SelectV2ByteV1 = 8,
    SelectV1CountV2 = 9,
    SelectV1CountV3 = 10,
    SelectV1CountV3JumpV4 = 11,
    SelectV1JumpV3 = 12,
    SelectV1Imm8V2 = 13,
    SelectV1Imm8V2JumpV3 = 14,
    SelectV2Imm8V1 = 15,
    SelectV2CountV3 = 16,
    TemplateWordV2 = 17,
    DisplacementV1 = 18,
    DisplacementV2 = 19,
    WordV2 = 20,
    SelectImm8V1 = 21,
    SelectWordV1 = 22,
    TemplateWordV1 = 23,
    SelectV1WordV2 = 24,
    TemplateByteV1 = 25,
    SelectV1CountV3Imm5V2 = 26,
    SelectV1CountV3Imm5V2JumpV4 = 27,
  };
};

constexpr size_t kEncodingClassCount = 28;

// How a field holds its operand's value. A register that a short form
// implies (SX, SY, SZ) is written in no field: its bits stay clear.
enum class FieldShape : uint8_t {
  Register,      // bits 4..0, ORed into the byte
  Imm5,          // bits 4..0, a value below 32
  Byte,          // the whole byte, a value below 256
  Word,          // the low byte here, the high byte in the next
  Count,         // bits 7..5, a count of 2 to 8 as 1 to 7
  Jump,          // a displacement to a target
  Displacement,  // a JR displacement to a target, or written as +n or -n
};

// What the value of a Word field is to the rest of the system.
enum class WordUse : uint8_t {
  Data,     // a plain 16-bit value (STW)
  Address,  // an address that a relocation follows (LDW, PRE)
  Branch,   // where JP and CAL go
};

// One operand's place in the bytes.
struct OperandField {
  uint8_t operand = 0;  // 1 to 4
  uint8_t byte = 0;     // 1 to 3; byte 0 is the opcode
  FieldShape shape = FieldShape::Register;
  WordUse use = WordUse::Data;  // for a Word field
};

// The fields of one class in the order the encoder writes them: by byte, and
// within a byte in the order their ranges are tested. Bits of byte 1 that no
// field holds come from the entry's second-byte template.
struct ClassLayout {
  uint8_t fieldCount = 0;
  std::array<OperandField, 4> fields{};
};

// The byte whose bits 7..5 hold an M form's count.
constexpr uint8_t kCountByte = 2;

namespace layout_detail {
constexpr OperandField Reg(uint8_t operand, uint8_t byte) {
  return {operand, byte, FieldShape::Register};
}
constexpr OperandField Imm5(uint8_t operand, uint8_t byte) {
  return {operand, byte, FieldShape::Imm5};
}
constexpr OperandField Byte(uint8_t operand, uint8_t byte) {
  return {operand, byte, FieldShape::Byte};
}
constexpr OperandField Word(uint8_t operand, uint8_t byte, WordUse use) {
  return {operand, byte, FieldShape::Word, use};
}
constexpr OperandField Count(uint8_t operand) {
  return {operand, kCountByte, FieldShape::Count};
}
constexpr OperandField Jump(uint8_t operand, uint8_t byte) {
  return {operand, byte, FieldShape::Jump};
}
constexpr OperandField Displacement(uint8_t operand) {
  return {operand, 1, FieldShape::Displacement};
}
template <typename... Fields>
constexpr ClassLayout Layout(Fields... fields) {
  return {static_cast<uint8_t>(sizeof...(fields)), {fields...}};
}
}  // namespace layout_detail

// The layout of every class, indexed by the class.
inline constexpr std::array<ClassLayout, kEncodingClassCount> kClassLayouts = [] {
  using namespace layout_detail;
  return std::array<ClassLayout, kEncodingClassCount>{{
      /* OpcodeOnly */ Layout(),
      /* SelectV1 */ Layout(Reg(1, 1)),
      /* SelectV1JumpV2 */ Layout(Reg(1, 1), Jump(2, 2)),
      /* SelectV2 */ Layout(Reg(2, 1)),
      /* SelectV2JumpV3 */ Layout(Reg(2, 1), Jump(3, 2)),
      /* SelectImm5V2 */ Layout(Imm5(2, 1)),
      /* TemplateByteV2 */ Layout(Byte(2, 2)),
      /* SelectV1ByteV2 */ Layout(Reg(1, 1), Byte(2, 2)),
      /* SelectV2ByteV1 */ Layout(Reg(2, 1), Byte(1, 2)),
      /* SelectV1CountV2 */ Layout(Reg(1, 1), Count(2)),
      /* SelectV1CountV3 */ Layout(Reg(1, 1), Reg(2, 2), Count(3)),
      /* SelectV1CountV3JumpV4 */ Layout(Reg(1, 1), Reg(2, 2), Count(3), Jump(4, 3)),
      /* SelectV1JumpV3 */ Layout(Reg(1, 1), Jump(3, 2)),
      /* SelectV1Imm8V2 */ Layout(Reg(1, 1), Byte(2, 2)),
      /* SelectV1Imm8V2JumpV3 */ Layout(Reg(1, 1), Byte(2, 2), Jump(3, 3)),
      /* SelectV2Imm8V1 */ Layout(Reg(2, 1), Byte(1, 2)),
      /* SelectV2CountV3 */ Layout(Reg(2, 1), Count(3)),
      /* TemplateWordV2 */ Layout(Word(2, 2, WordUse::Address)),
      /* DisplacementV1 */ Layout(Displacement(1)),
      /* DisplacementV2 */ Layout(Displacement(2)),
      /* WordV2 */ Layout(Word(2, 1, WordUse::Branch)),
      /* SelectImm8V1 */ Layout(Byte(1, 1)),
      /* SelectWordV1 */ Layout(Word(1, 1, WordUse::Branch)),
      /* TemplateWordV1 */ Layout(Word(1, 2, WordUse::Data)),
      /* SelectV1WordV2 */ Layout(Reg(1, 1), Word(2, 2, WordUse::Address)),
      /* TemplateByteV1 */ Layout(Byte(1, 2)),
      /* SelectV1CountV3Imm5V2 */ Layout(Reg(1, 1), Imm5(2, 2), Count(3)),
      /* SelectV1CountV3Imm5V2JumpV4 */ Layout(Reg(1, 1), Imm5(2, 2), Count(3), Jump(4, 3)),
  }};
}();

constexpr const ClassLayout& LayoutOf(uint8_t encodingClass) {
  return kClassLayouts[encodingClass];
}

// The bits of its byte that a field fills.
constexpr uint8_t FieldBits(FieldShape shape) {
  switch (shape) {
    case FieldShape::Register:
    case FieldShape::Imm5:
      return 0x1F;
    case FieldShape::Count:
      return 0xE0;
    default:
      return 0xFF;
  }
}

// How a field's value is read from an instruction's operand bytes taken as
// one number, b1 | b2 << 8 | b3 << 16 (byte-addressed layout):
// ((operands >> shift) & mask) + bias. A jump field reads its displacement
// byte; the target it reaches is `TargetOf` that byte.
struct FieldReader {
  uint8_t shift = 0;
  uint8_t bias = 0;
  uint16_t mask = 0;

  constexpr uint16_t Read(uint32_t operands) const {
    return static_cast<uint16_t>(((operands >> shift) & mask) + bias);
  }
};

// The reader of a field: the count's bits 7..5 hold the count less one.
constexpr FieldReader ReaderOf(const OperandField& field) {
  const auto shift = static_cast<uint8_t>((field.byte - 1) * 8);
  switch (field.shape) {
    case FieldShape::Count:
      return {static_cast<uint8_t>(shift + 5), 1,
              static_cast<uint16_t>(FieldBits(field.shape) >> 5)};
    case FieldShape::Word:
      return {shift, 0, 0xFFFF};
    default:
      return {shift, 0, FieldBits(field.shape)};
  }
}

// The bytes of an instruction of the class.
constexpr uint8_t LengthOf(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  uint8_t length = 1;
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    const uint8_t end = field.byte + (field.shape == FieldShape::Word ? 2 : 1);
    length = end > length ? end : length;
  }
  return length;
}

// The bits of byte 1 that the entry's template fixes: those no field fills.
constexpr uint8_t TemplateMask(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  uint8_t mask = 0xFF;
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    if (layout.fields[i].byte == 1) {
      mask = static_cast<uint8_t>(mask & ~FieldBits(layout.fields[i].shape));
    }
  }
  return mask;
}

// The field of operand `operand` (1-based), if the class writes it.
constexpr std::optional<OperandField> FieldOf(uint8_t encodingClass, size_t operand) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    if (layout.fields[i].operand == operand) {
      return layout.fields[i];
    }
  }
  return std::nullopt;
}

// A 16-bit field that holds an absolute address: the operand (1-based) it
// comes from and the byte where its low byte sits.
struct AddressField {
  uint8_t operand = 0;
  uint8_t byte = 0;
  WordUse use = WordUse::Address;  // Address (a value loaded) or Branch
};

// The address field of a class: JP and CAL (with or without a condition),
// LDW with a 16-bit value and PRE. STW's 16-bit value is data.
constexpr std::optional<AddressField> AddressFieldOf(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    if (field.shape == FieldShape::Word && field.use != WordUse::Data) {
      return AddressField{field.operand, field.byte, field.use};
    }
  }
  return std::nullopt;
}

// The field that names where the instruction branches to: JP's and CAL's
// address or a relative jump's target.
constexpr std::optional<OperandField> BranchFieldOf(uint8_t encodingClass) {
  const ClassLayout& layout = LayoutOf(encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    if (field.shape == FieldShape::Jump || field.shape == FieldShape::Displacement ||
        (field.shape == FieldShape::Word && field.use == WordUse::Branch)) {
      return field;
    }
  }
  return std::nullopt;
}

// A three-byte class whose last byte is a displacement or an address high
// byte: in word mode that byte starts the second word, after a 0.
constexpr bool MovesLastByteInWordMode(uint8_t encodingClass) {
  if (LengthOf(encodingClass) != 3) {
    return false;
  }
  const ClassLayout& layout = LayoutOf(encodingClass);
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    if ((field.shape == FieldShape::Jump && field.byte == 2) ||
        (field.shape == FieldShape::Word && field.byte == 1)) {
      return true;
    }
  }
  return false;
}

namespace layout_detail {
// Fields lie in bytes 1 to 3 in ascending order, name each operand once,
// and fill no bit of a byte twice; at most one field says where the
// instruction branches.
constexpr bool WellFormed(const ClassLayout& layout) {
  std::array<uint8_t, 5> bits{};
  std::array<bool, 5> named{};
  uint8_t lastByte = 1;
  int branches = 0;
  for (size_t i = 0; i < layout.fieldCount; ++i) {
    const OperandField& field = layout.fields[i];
    const bool word = field.shape == FieldShape::Word;
    if (field.operand < 1 || field.operand > 4 || named[field.operand] || field.byte < 1 ||
        field.byte + (word ? 1 : 0) > 3 || field.byte < lastByte) {
      return false;
    }
    named[field.operand] = true;
    lastByte = field.byte;
    for (uint8_t byte = field.byte; byte <= field.byte + (word ? 1 : 0); ++byte) {
      if ((bits[byte] & FieldBits(field.shape)) != 0) {
        return false;
      }
      bits[byte] = static_cast<uint8_t>(bits[byte] | FieldBits(field.shape));
    }
    branches += (field.shape == FieldShape::Jump || field.shape == FieldShape::Displacement ||
                 (word && field.use == WordUse::Branch))
                    ? 1
                    : 0;
  }
  return branches <= 1;
}

constexpr bool AllWellFormed() {
  for (const ClassLayout& layout : kClassLayouts) {
    if (!WellFormed(layout)) {
      return false;
    }
  }
  return true;
}
}  // namespace layout_detail

static_assert(layout_detail::AllWellFormed(),
              "each class's fields must lie in order in bytes 1 to 3 and share no bit");

}  // namespace hd61700
