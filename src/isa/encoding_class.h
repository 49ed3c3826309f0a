#pragma once

#include <cstdint>
#include <optional>

namespace hd61700 {

// How bytes 1 to 3 of an instruction are built. The names spell the layout:
// "Select" is the second-byte template ORed with a register number or value,
// "Template" the template alone, V1..V4 the operand values, "Byte" and "Imm"
// a low byte tested below 256 (or 32 for Imm5), "Word" a low byte then a high
// byte, "Count" a count of 2 to 8 in bits 7..5, "Jump" a relative
// displacement and "Displacement" a JR displacement that may be written as
// +n or -n.
enum EncodingClass : uint8_t {
  ClassOpcodeOnly = 0,
  ClassSelectV1 = 1,
  ClassSelectV1JumpV2 = 2,
  ClassSelectV2 = 3,
  ClassSelectV2JumpV3 = 4,
  ClassSelectImm5V2 = 5,
  ClassTemplateByteV2 = 6,
  ClassSelectV1ByteV2 = 7,
  ClassSelectV2ByteV1 = 8,
  ClassSelectV1CountV2 = 9,
  ClassSelectV1CountV3 = 10,
  ClassSelectV1CountV3JumpV4 = 11,
  ClassSelectV1JumpV3 = 12,
  ClassSelectV1Imm8V2 = 13,
  ClassSelectV1Imm8V2JumpV3 = 14,
  ClassSelectV2Imm8V1 = 15,
  ClassSelectV2CountV3 = 16,
  ClassTemplateWordV2 = 17,
  ClassDisplacementV1 = 18,
  ClassDisplacementV2 = 19,
  ClassWordV2 = 20,
  ClassSelectImm8V1 = 21,
  ClassSelectWordV1 = 22,
  ClassTemplateWordV1 = 23,
  ClassSelectV1WordV2 = 24,
  ClassTemplateByteV1 = 25,
  ClassSelectV1CountV3Imm5V2 = 26,
  ClassSelectV1CountV3Imm5V2JumpV4 = 27,
};

// A 16-bit field that holds an absolute address: the operand (1-based) it
// comes from and the byte where its low byte sits.
struct AddressField {
  uint8_t operand = 0;
  uint8_t byte = 0;
};

// The address field of an encoding class: JP and CAL (with or without a
// condition), LDW with a 16-bit value and PRE. The 16-bit value of STW
// (ClassTemplateWordV1) is data, not an address.
constexpr std::optional<AddressField> AddressFieldOf(uint8_t encodingClass) {
  switch (encodingClass) {
    case ClassWordV2:
      return AddressField{2, 1};
    case ClassSelectWordV1:
      return AddressField{1, 1};
    case ClassTemplateWordV2:
    case ClassSelectV1WordV2:
      return AddressField{2, 2};
    default:
      return std::nullopt;
  }
}

// The classes of a three-byte instruction whose last byte is a displacement
// or an address high byte: in word mode that byte starts the second word,
// after a 0.
constexpr bool MovesLastByteInWordMode(uint8_t encodingClass) {
  switch (encodingClass) {
    case ClassSelectV1JumpV2:
    case ClassSelectV2JumpV3:
    case ClassSelectV1JumpV3:
    case ClassWordV2:
    case ClassSelectWordV1:
      return true;
    default:
      return false;
  }
}

}  // namespace hd61700
