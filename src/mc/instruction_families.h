/*
 * Expands compact rules into one table entry for every pair of opcode and second-byte template.
 * ExpandInstructionRules walks kFamilies, hands each rule to the expander that its Expansion
 * names, and then appends the single entries. All of them pass through ExpandedEntries::Add, which
 * also derives the operand roles from the operation and the operand kinds. BuildInstructionTable
 * sorts the result by opcode and template. The number of entries must match kInstructionCount, and
 * no two entries may share both opcode and template, so a changed rule has to be checked against
 * the opcodes of the other families.
 */
#pragma once

// The instruction set as family rules: each family lists its operand forms
// once and its members with their opcodes; BuildInstructionTable expands them
// into the sorted InstructionTable at compile time.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "mc/encoding_class.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"
#include "mc/operation.h"

namespace hd61700 {

// One operand form of a family.
struct FormRule {
  // The fixed bits of byte 1, before the expansion adds a member's slot or the minus bit. Bits
  // that the encoding class fills with an operand must be 0 here, because the encoder ORs the
  // operand in.
  uint8_t secondByteTemplate = 0;
  // Counted in byte-addressed layout with the opcode included; it has to agree with LengthOf the
  // encoding class, since jump distances are measured from the last byte that this length gives.
  uint8_t length = 0;
  // A value of EncodingClass, whose enumerators are unscoped inside their struct and so convert to
  // uint8_t without a cast.
  uint8_t encodingClass = 0;
  // In the order the operands are written in the source line. Places left out stay zero and are
  // taken as OperandKind::None, as in the empty list of the unconditional RTN.
  std::array<uint16_t, 4> operandKinds{};
};

// Stands in a form for the operand that the member supplies: its special
// register, or the condition of its opcode.
constexpr uint16_t kMemberOperand = 0xFFFF;

// One mnemonic on one base opcode. A mnemonic may appear in several members and families, as PST
// does on 0x16 and 0x17 and LD in several families; the operand kinds of the forms then tell the
// entries apart.
struct FamilyMember {
  std::string_view mnemonic;
  uint8_t opcode = 0;
  Operation operation = Operation::None;
  Width width = Width::Byte;
  uint8_t slot = 0;  // template selector of a mnemonic sharing its opcode
  // Replaces kMemberOperand in the family's forms. It stays None for members whose forms hold no
  // placeholder, and for the condition families, where the expander supplies the condition itself.
  uint16_t memberOperand = OperandKind::None;
};

// Chooses the expander. The choice also decides which member fields count: ExpandDirect reads slot
// and memberOperand, while the other two expanders ignore both, so setting them on an index or
// condition member has no effect.
enum class Expansion : uint8_t {
  // Every form for every member, the template raised by slot × 0x20.
  Direct,
  // Every form on the member's even opcode (IX) and the next odd one (IZ),
  // each with "+" and with "-" (template + 0x80).
  IndexVariants,
  // Form 0 with each condition on opcodes + 0..6, form 1 on opcode + 7.
  Conditions,
};

// Pairs a list of forms with a list of members. The spans only refer to the namespace-scope
// arrays, so one form list can serve several rules, as kJumpForms does for JP and CAL. A rule with
// Expansion::Conditions must have two forms, the conditional one first.
struct FamilyRule {
  Expansion expansion = Expansion::Direct;
  std::span<const FormRule> forms;
  std::span<const FamilyMember> members;
};

// An entry outside the families, written out in full.
struct SingleEntry {
  // The rows of kSingleEntries fill these fields by position, so their order here is the order of
  // every row; swapping two fields of convertible types would compile and change the table.
  uint8_t opcode = 0;
  uint8_t secondByteTemplate = 0;
  std::string_view mnemonic;
  Operation operation = Operation::None;
  Width width = Width::Byte;
  uint8_t length = 0;
  uint8_t encodingClass = 0;
  // Taken over as written: single entries pass through neither WithMemberOperand nor
  // WithIndexPrefix, so a kMemberOperand placed here would end up in the table.
  std::array<uint16_t, 4> operandKinds{};
};

// Index forms are written with "(IX+"; the expansion moves them to the other
// three prefixes.
constexpr uint16_t kIxReg = OperandKind::IxPlus | OperandKind::Reg;
// The prefix sits in the high byte and the kind of offset in the low byte. WithIndexPrefix
// compares the whole high byte with IxPlus, so whatever is ORed in must leave that byte alone.
constexpr uint16_t kIxImm8 = OperandKind::IxPlus | OperandKind::Imm8;

// Family A: two registers.
inline constexpr FormRule kTwoRegisterForms[] = {
    {0x00, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::RegSx}},
    {0x20, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::RegSy}},
    {0x40, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::RegSz}},
    {0x60, 3, EncodingClass::SelectV1ByteV2, {OperandKind::Reg, OperandKind::Reg}},
    {0x80,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::RegSx, OperandKind::Rel}},
    {0xA0,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::RegSy, OperandKind::Rel}},
    {0xC0,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::RegSz, OperandKind::Rel}},
    {0xE0,
     4,
     EncodingClass::SelectV1Imm8V2JumpV3,
     {OperandKind::Reg, OperandKind::Reg, OperandKind::Rel}},
};
// The second half repeats the first at word width, with 0x80 added to the opcode: ADC is 0x00 and
// ADCW 0x80. The forms use bits 7..5 of the template for all eight operand shapes, so no slot is
// left and a member here needs an opcode of its own. LDC and LDCW carry Operation::Unknown, which
// gives their data operands the role Unknown.
inline constexpr FamilyMember kTwoRegisterMembers[] = {
    {"ADC", 0x00, Operation::AddCompare},
    {"SBC", 0x01, Operation::SubtractCompare},
    {"LD", 0x02, Operation::Load},
    {"LDC", 0x03, Operation::Unknown},
    {"ANC", 0x04, Operation::AndCompare},
    {"NAC", 0x05, Operation::NandCompare},
    {"ORC", 0x06, Operation::OrCompare},
    {"XRC", 0x07, Operation::XorCompare},
    {"AD", 0x08, Operation::Add},
    {"SB", 0x09, Operation::Subtract},
    {"ADB", 0x0A, Operation::AddBcd},
    {"SBB", 0x0B, Operation::SubtractBcd},
    {"AN", 0x0C, Operation::And},
    {"NA", 0x0D, Operation::Nand},
    {"OR", 0x0E, Operation::Or},
    {"XR", 0x0F, Operation::Xor},
    {"ADCW", 0x80, Operation::AddCompare, Width::Word},
    {"SBCW", 0x81, Operation::SubtractCompare, Width::Word},
    {"LDW", 0x82, Operation::Load, Width::Word},
    {"LDCW", 0x83, Operation::Unknown, Width::Word},
    {"ANCW", 0x84, Operation::AndCompare, Width::Word},
    {"NACW", 0x85, Operation::NandCompare, Width::Word},
    {"ORCW", 0x86, Operation::OrCompare, Width::Word},
    {"XRCW", 0x87, Operation::XorCompare, Width::Word},
    {"ADW", 0x88, Operation::Add, Width::Word},
    {"SBW", 0x89, Operation::Subtract, Width::Word},
    {"ADBW", 0x8A, Operation::AddBcd, Width::Word},
    {"SBBW", 0x8B, Operation::SubtractBcd, Width::Word},
    {"ANW", 0x8C, Operation::And, Width::Word},
    {"NAW", 0x8D, Operation::Nand, Width::Word},
    {"ORW", 0x8E, Operation::Or, Width::Word},
    {"XRW", 0x8F, Operation::Xor, Width::Word},
};

// Family A': register and register indirect.
inline constexpr FormRule kRegisterIndirectForms[] = {
    {0x00, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::IndSx}},
    {0x20, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::IndSy}},
    {0x40, 2, EncodingClass::SelectV1, {OperandKind::Reg, OperandKind::IndSz}},
    {0x60, 3, EncodingClass::SelectV1ByteV2, {OperandKind::Reg, OperandKind::Ind}},
    {0x80,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::IndSx, OperandKind::Rel}},
    {0xA0,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::IndSy, OperandKind::Rel}},
    {0xC0,
     3,
     EncodingClass::SelectV1JumpV3,
     {OperandKind::Reg, OperandKind::IndSz, OperandKind::Rel}},
    {0xE0,
     4,
     EncodingClass::SelectV1Imm8V2JumpV3,
     {OperandKind::Reg, OperandKind::Ind, OperandKind::Rel}},
};
// Both directions write the register first and the memory operand second, so the forms can be
// shared. The direction comes from the operation: Store makes the register the source and the
// memory operand the destination, Load the reverse.
inline constexpr FamilyMember kRegisterIndirectMembers[] = {
    {"ST", 0x10, Operation::Store},
    {"LD", 0x11, Operation::Load},
    {"STW", 0x90, Operation::Store, Width::Word},
    {"LDW", 0x91, Operation::Load, Width::Word},
};

// Family B: one register with an optional jump.
inline constexpr FormRule kOneRegisterForms[] = {
    {0x00, 2, EncodingClass::SelectV1, {OperandKind::Reg}},
    {0x80, 3, EncodingClass::SelectV1JumpV2, {OperandKind::Reg, OperandKind::Rel}},
};
// The forms use bit 7 of the template for the jump and bits 4..0 for the register, which leaves
// bits 6..5 to the slot. Members on one opcode must therefore have different slots from 0 to 3: on
// 0x18, ROD has template 0x00, ROU 0x20, BID 0x40 and BIU 0x60. A slot of 4 would add 0x80 and
// turn the plain form into the jump form.
inline constexpr FamilyMember kOneRegisterMembers[] = {
    {"STL", 0x12, Operation::LcdStore},
    {"LDL", 0x13, Operation::LcdLoad},
    {"STLW", 0x92, Operation::LcdStore, Width::Word},
    {"LDLW", 0x93, Operation::LcdLoad, Width::Word},
    {"PPOW", 0x94, Operation::Unknown, Width::Word},
    {"PPO", 0x14, Operation::PutLcdControl, Width::Byte, 0},
    {"PFL", 0x14, Operation::PutFlags, Width::Byte, 2},
    {"CMP", 0x1B, Operation::Negate, Width::Byte, 0},
    {"INV", 0x1B, Operation::Invert, Width::Byte, 2},
    {"GPO", 0x1C, Operation::GetPort, Width::Byte, 0},
    {"GFL", 0x1C, Operation::GetFlags, Width::Byte, 2},
    {"CMPW", 0x9B, Operation::Negate, Width::Word, 0},
    {"INVW", 0x9B, Operation::Invert, Width::Word, 2},
    {"GPOW", 0x9C, Operation::GetPort, Width::Word, 0},
    {"GFLW", 0x9C, Operation::GetFlags, Width::Word, 2},
    {"ROD", 0x18, Operation::RotateDown, Width::Byte, 0},
    {"ROU", 0x18, Operation::RotateUp, Width::Byte, 1},
    {"BID", 0x18, Operation::ShiftDown, Width::Byte, 2},
    {"BIU", 0x18, Operation::ShiftUp, Width::Byte, 3},
    {"DID", 0x1A, Operation::DigitShiftDown, Width::Byte, 0},
    {"DIU", 0x1A, Operation::DigitShiftUp, Width::Byte, 1},
    {"BYD", 0x1A, Operation::ByteShiftDown, Width::Byte, 2},
    {"BYU", 0x1A, Operation::ByteShiftUp, Width::Byte, 3},
    {"RODW", 0x98, Operation::RotateDown, Width::Word, 0},
    {"ROUW", 0x98, Operation::RotateUp, Width::Word, 1},
    {"BIDW", 0x98, Operation::ShiftDown, Width::Word, 2},
    {"BIUW", 0x98, Operation::ShiftUp, Width::Word, 3},
    {"DIDW", 0x9A, Operation::DigitShiftDown, Width::Word, 0},
    {"DIUW", 0x9A, Operation::DigitShiftUp, Width::Word, 1},
    {"BYDW", 0x9A, Operation::ByteShiftDown, Width::Word, 2},
    {"BYUW", 0x9A, Operation::ByteShiftUp, Width::Word, 3},
};

// Family C: special register and register with an optional jump.
inline constexpr FormRule kSpecialRegisterForms[] = {
    {0x00, 2, EncodingClass::SelectV2, {kMemberOperand, OperandKind::Reg}},
    {0x80, 3, EncodingClass::SelectV2JumpV3, {kMemberOperand, OperandKind::Reg, OperandKind::Rel}},
};
// No field holds the special register: the encoding classes write operand 2 and the jump, so
// opcode and slot alone identify it. Slot and memberOperand must therefore be changed together.
// PST on 0x16 with slot 2 gives templates 0x40 and 0xC0, both with Ib as first operand; the same
// slot number on 0x17 would mean a different register. GST and GRE have a slot 3 on their odd
// opcodes that PST and PRE lack there.
inline constexpr FamilyMember kSpecialRegisterMembers[] = {
    {"PSR", 0x15, Operation::PutSpecificIndex, Width::Byte, 0, OperandKind::Sx},
    {"PSR", 0x15, Operation::PutSpecificIndex, Width::Byte, 1, OperandKind::Sy},
    {"PSR", 0x15, Operation::PutSpecificIndex, Width::Byte, 2, OperandKind::Sz},
    {"GSR", 0x1D, Operation::GetSpecificIndex, Width::Byte, 0, OperandKind::Sx},
    {"GSR", 0x1D, Operation::GetSpecificIndex, Width::Byte, 1, OperandKind::Sy},
    {"GSR", 0x1D, Operation::GetSpecificIndex, Width::Byte, 2, OperandKind::Sz},
    {"PSRW", 0x95, Operation::Unknown, Width::Word, 0, OperandKind::Sx},
    {"PSRW", 0x95, Operation::Unknown, Width::Word, 1, OperandKind::Sy},
    {"PSRW", 0x95, Operation::Unknown, Width::Word, 2, OperandKind::Sz},
    {"GSRW", 0x9D, Operation::Unknown, Width::Word, 0, OperandKind::Sx},
    {"GSRW", 0x9D, Operation::Unknown, Width::Word, 1, OperandKind::Sy},
    {"GSRW", 0x9D, Operation::Unknown, Width::Word, 2, OperandKind::Sz},
    {"PST", 0x16, Operation::PutByteRegister, Width::Byte, 0, OperandKind::Pe},
    {"PST", 0x16, Operation::PutByteRegister, Width::Byte, 1, OperandKind::Pd},
    {"PST", 0x16, Operation::PutByteRegister, Width::Byte, 2, OperandKind::Ib},
    {"PST", 0x16, Operation::PutByteRegister, Width::Byte, 3, OperandKind::Ua},
    {"GST", 0x1E, Operation::GetByteRegister, Width::Byte, 0, OperandKind::Pe},
    {"GST", 0x1E, Operation::GetByteRegister, Width::Byte, 1, OperandKind::Pd},
    {"GST", 0x1E, Operation::GetByteRegister, Width::Byte, 2, OperandKind::Ib},
    {"GST", 0x1E, Operation::GetByteRegister, Width::Byte, 3, OperandKind::Ua},
    {"PST", 0x17, Operation::PutByteRegister, Width::Byte, 0, OperandKind::Ia},
    {"PST", 0x17, Operation::PutByteRegister, Width::Byte, 1, OperandKind::Ie},
    {"GST", 0x1F, Operation::GetByteRegister, Width::Byte, 0, OperandKind::Ia},
    {"GST", 0x1F, Operation::GetByteRegister, Width::Byte, 1, OperandKind::Ie},
    {"GST", 0x1F, Operation::GetByteRegister, Width::Byte, 3, OperandKind::Tm},
    {"PRE", 0x96, Operation::PutWordRegister, Width::Word, 0, OperandKind::Ix},
    {"PRE", 0x96, Operation::PutWordRegister, Width::Word, 1, OperandKind::Iy},
    {"PRE", 0x96, Operation::PutWordRegister, Width::Word, 2, OperandKind::Iz},
    {"PRE", 0x96, Operation::PutWordRegister, Width::Word, 3, OperandKind::Us},
    {"GRE", 0x9E, Operation::GetWordRegister, Width::Word, 0, OperandKind::Ix},
    {"GRE", 0x9E, Operation::GetWordRegister, Width::Word, 1, OperandKind::Iy},
    {"GRE", 0x9E, Operation::GetWordRegister, Width::Word, 2, OperandKind::Iz},
    {"GRE", 0x9E, Operation::GetWordRegister, Width::Word, 3, OperandKind::Us},
    {"PRE", 0x97, Operation::PutWordRegister, Width::Word, 0, OperandKind::Ss},
    {"GRE", 0x9F, Operation::GetWordRegister, Width::Word, 0, OperandKind::Ss},
    {"GRE", 0x9F, Operation::GetWordRegister, Width::Word, 3, OperandKind::Ky},
};

// Family D: register and indexed register.
inline constexpr FormRule kIndexedLoadForms[] = {
    {0x00, 2, EncodingClass::SelectV1, {OperandKind::Reg, kIxReg | RegisterSubKind::Sx}},
    {0x20, 2, EncodingClass::SelectV1, {OperandKind::Reg, kIxReg | RegisterSubKind::Sy}},
    {0x40, 2, EncodingClass::SelectV1, {OperandKind::Reg, kIxReg | RegisterSubKind::Sz}},
    {0x60, 3, EncodingClass::SelectV1ByteV2, {OperandKind::Reg, kIxReg}},
};
// Opcodes must be even, with the next odd one free, because the expansion claims both. The gaps at
// 0x26, 0x2E, 0xA6 and 0xAE are taken by the push and pop members of kTwoByteRegisterMembers. LDI
// with (IZ-SY) comes out as opcode 0x2B and template 0x20 + 0x80 = 0xA0.
inline constexpr FamilyMember kIndexedLoadMembers[] = {
    {"ST", 0x20, Operation::Store},
    {"STI", 0x22, Operation::StoreIncrement},
    {"STD", 0x24, Operation::StoreDecrement},
    {"LD", 0x28, Operation::Load},
    {"LDI", 0x2A, Operation::LoadIncrement},
    {"LDD", 0x2C, Operation::LoadDecrement},
    {"STW", 0xA0, Operation::Store, Width::Word},
    {"STIW", 0xA2, Operation::StoreIncrement, Width::Word},
    {"STDW", 0xA4, Operation::StoreDecrement, Width::Word},
    {"LDW", 0xA8, Operation::Load, Width::Word},
    {"LDIW", 0xAA, Operation::LoadIncrement, Width::Word},
    {"LDDW", 0xAC, Operation::LoadDecrement, Width::Word},
};

// Family D': indexed register and register.
inline constexpr FormRule kIndexedArithmeticForms[] = {
    {0x00, 2, EncodingClass::SelectV2, {kIxReg | RegisterSubKind::Sx, OperandKind::Reg}},
    {0x20, 2, EncodingClass::SelectV2, {kIxReg | RegisterSubKind::Sy, OperandKind::Reg}},
    {0x40, 2, EncodingClass::SelectV2, {kIxReg | RegisterSubKind::Sz, OperandKind::Reg}},
    {0x60, 3, EncodingClass::SelectV2ByteV1, {kIxReg, OperandKind::Reg}},
};
// Here memory is the first operand and the destination, so the plain register is operand 2 and
// goes into byte 1 through the SelectV2 classes. An index register written out as a number goes
// into byte 2. Each opcode again claims the odd one after it, which fills 0x38 to 0x3F and 0xB8 to
// 0xBF.
inline constexpr FamilyMember kIndexedArithmeticMembers[] = {
    {"ADC", 0x38, Operation::AddCompare},
    {"SBC", 0x3A, Operation::SubtractCompare},
    {"AD", 0x3C, Operation::Add},
    {"SB", 0x3E, Operation::Subtract},
    {"ADCW", 0xB8, Operation::AddCompare, Width::Word},
    {"SBCW", 0xBA, Operation::SubtractCompare, Width::Word},
    {"ADW", 0xBC, Operation::Add, Width::Word},
    {"SBW", 0xBE, Operation::Subtract, Width::Word},
};

// Family E: register and 8-bit immediate with an optional jump.
inline constexpr FormRule kImmediateForms[] = {
    {0x00, 3, EncodingClass::SelectV1Imm8V2, {OperandKind::Reg, OperandKind::Imm8}},
    {0x80,
     4,
     EncodingClass::SelectV1Imm8V2JumpV3,
     {OperandKind::Reg, OperandKind::Imm8, OperandKind::Rel}},
};
// These are the byte members of kTwoRegisterMembers with 0x40 added to the opcode. Adding 16 to
// register 5 with AD encodes as 48 05 10; with a jump the second byte becomes 0x85 and a
// displacement follows.
inline constexpr FamilyMember kImmediateMembers[] = {
    {"ADC", 0x40, Operation::AddCompare}, {"SBC", 0x41, Operation::SubtractCompare},
    {"LD", 0x42, Operation::Load},        {"LDC", 0x43, Operation::Unknown},
    {"ANC", 0x44, Operation::AndCompare}, {"NAC", 0x45, Operation::NandCompare},
    {"ORC", 0x46, Operation::OrCompare},  {"XRC", 0x47, Operation::XorCompare},
    {"AD", 0x48, Operation::Add},         {"SB", 0x49, Operation::Subtract},
    {"ADB", 0x4A, Operation::AddBcd},     {"SBB", 0x4B, Operation::SubtractBcd},
    {"AN", 0x4C, Operation::And},         {"NA", 0x4D, Operation::Nand},
    {"OR", 0x4E, Operation::Or},          {"XR", 0x4F, Operation::Xor},
};

// Family F: register and index with an immediate offset.
inline constexpr FormRule kOffsetLoadForms[] = {
    {0x00, 3, EncodingClass::SelectV1Imm8V2, {OperandKind::Reg, kIxImm8}},
};
// The opcodes are those of the byte members in kIndexedLoadMembers plus 0x40, and the even and odd
// pairing is the same. The offset is a byte without a sign: the direction sits in template bit 7,
// so an offset of 255 is possible both ways.
inline constexpr FamilyMember kOffsetLoadMembers[] = {
    {"ST", 0x60, Operation::Store},           {"STI", 0x62, Operation::StoreIncrement},
    {"STD", 0x64, Operation::StoreDecrement}, {"LD", 0x68, Operation::Load},
    {"LDI", 0x6A, Operation::LoadIncrement},  {"LDD", 0x6C, Operation::LoadDecrement},
};

// Family F': index with an immediate offset and register.
inline constexpr FormRule kOffsetArithmeticForms[] = {
    {0x00, 3, EncodingClass::SelectV2ByteV1, {kIxImm8, OperandKind::Reg}},
};
// The operands are stored in the opposite order to their writing. SB on (IZ-7) with register 3
// gives opcode 0x7F, then 0x80 | 3 = 0x83 for the sign and register, then the offset: 7F 83 07.
inline constexpr FamilyMember kOffsetArithmeticMembers[] = {
    {"ADC", 0x78, Operation::AddCompare},
    {"SBC", 0x7A, Operation::SubtractCompare},
    {"AD", 0x7C, Operation::Add},
    {"SB", 0x7E, Operation::Subtract},
};

// Family G: jumps, calls and returns, the condition in the opcode's low bits.
inline constexpr FormRule kJumpForms[] = {
    {0x00, 3, EncodingClass::WordV2, {kMemberOperand, OperandKind::Imm16}},
    {0x00, 3, EncodingClass::SelectWordV1, {OperandKind::Imm16}},
};
// The opcode must have its low three bits clear, because the expansion claims it and the seven
// after it: 0x30 to 0x36 with a condition and 0x37 without.
inline constexpr FamilyMember kJumpMembers[] = {{"JP", 0x30, Operation::Jump}};
// Shares kJumpForms with JP, so a change to those forms alters both. It occupies 0x70 to 0x77.
inline constexpr FamilyMember kCallMembers[] = {{"CAL", 0x70, Operation::Call}};
inline constexpr FormRule kRelativeJumpForms[] = {
    {0x00, 2, EncodingClass::DisplacementV2, {kMemberOperand, OperandKind::Rel}},
    {0x00, 2, EncodingClass::DisplacementV1, {OperandKind::Rel}},
};
// Occupies 0xB0 to 0xB7. The condition lives in the opcode, so the conditional form is no longer
// than the plain one: both have a single displacement byte.
inline constexpr FamilyMember kRelativeJumpMembers[] = {{"JR", 0xB0, Operation::Jump}};
inline constexpr FormRule kReturnForms[] = {
    {0x00, 1, EncodingClass::OpcodeOnly, {kMemberOperand}},
    {0x00, 1, EncodingClass::OpcodeOnly, {}},
};
// Occupies 0xF0 to 0xF7, directly below the one-byte instructions that begin at 0xF8.
inline constexpr FamilyMember kReturnMembers[] = {{"RTN", 0xF0, Operation::Return}};

// The condition selected by opcode bits 2..0 (0 to 6).
inline constexpr uint16_t kConditionOfOpcode[] = {
    OperandKind::CondZ,  OperandKind::CondNc, OperandKind::CondLz,  OperandKind::CondUz,
    OperandKind::CondNz, OperandKind::CondC,  OperandKind::CondLnz,
};

// Family H: multi-byte register operations with a count.
inline constexpr FormRule kMultiByteForms[] = {
    {0x00,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, OperandKind::RegSx, OperandKind::Count}},
    {0x20,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, OperandKind::RegSy, OperandKind::Count}},
    {0x40,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, OperandKind::RegSz, OperandKind::Count}},
    {0x60,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, OperandKind::Reg, OperandKind::Count}},
    {0x80,
     4,
     EncodingClass::SelectV1CountV3JumpV4,
     {OperandKind::Reg, OperandKind::RegSx, OperandKind::Count, OperandKind::Rel}},
    {0xA0,
     4,
     EncodingClass::SelectV1CountV3JumpV4,
     {OperandKind::Reg, OperandKind::RegSy, OperandKind::Count, OperandKind::Rel}},
    {0xC0,
     4,
     EncodingClass::SelectV1CountV3JumpV4,
     {OperandKind::Reg, OperandKind::RegSz, OperandKind::Count, OperandKind::Rel}},
    {0xE0,
     4,
     EncodingClass::SelectV1CountV3JumpV4,
     {OperandKind::Reg, OperandKind::Reg, OperandKind::Count, OperandKind::Rel}},
};
// Opcodes 0xCA and 0xCB are left out because kMultiByteImmediateMembers uses them. Register and
// count share byte 2: ANM on registers 2 and 9 with a count of 3 is CC, then 0x60 | 2 = 0x62, then
// 9 | 2 << 5 = 0x49, giving CC 62 49.
inline constexpr FamilyMember kMultiByteMembers[] = {
    {"ADBCM", 0xC0, Operation::AddBcdCompare, Width::Multiple},
    {"SBBCM", 0xC1, Operation::SubtractBcdCompare, Width::Multiple},
    {"LDM", 0xC2, Operation::Load, Width::Multiple},
    {"LDCM", 0xC3, Operation::Unknown, Width::Multiple},
    {"ANCM", 0xC4, Operation::AndCompare, Width::Multiple},
    {"NACM", 0xC5, Operation::NandCompare, Width::Multiple},
    {"ORCM", 0xC6, Operation::OrCompare, Width::Multiple},
    {"XRCM", 0xC7, Operation::XorCompare, Width::Multiple},
    {"ADBM", 0xC8, Operation::AddBcd, Width::Multiple},
    {"SBBM", 0xC9, Operation::SubtractBcd, Width::Multiple},
    {"ANM", 0xCC, Operation::And, Width::Multiple},
    {"NAM", 0xCD, Operation::Nand, Width::Multiple},
    {"ORM", 0xCE, Operation::Or, Width::Multiple},
    {"XRM", 0xCF, Operation::Xor, Width::Multiple},
};

// Family H': multi-byte with a 5-bit immediate.
inline constexpr FormRule kMultiByteImmediateForms[] = {
    {0x00,
     3,
     EncodingClass::SelectV1CountV3Imm5V2,
     {OperandKind::Reg, OperandKind::Imm5, OperandKind::Count}},
    {0x80,
     4,
     EncodingClass::SelectV1CountV3Imm5V2JumpV4,
     {OperandKind::Reg, OperandKind::Imm5, OperandKind::Count, OperandKind::Rel}},
};
// The mnemonics repeat those on 0xC8 and 0xC9, so the second operand's kind decides which opcode
// applies. The immediate takes the place of the second register beside the count: ADBM on register
// 3 with value 10 and count 4 is CA 03 6A, where 0x6A is 10 | 3 << 5.
inline constexpr FamilyMember kMultiByteImmediateMembers[] = {
    {"ADBM", 0xCA, Operation::AddBcd, Width::Multiple},
    {"SBBM", 0xCB, Operation::SubtractBcd, Width::Multiple}};

// Family I: multi-byte indexed load and store.
inline constexpr FormRule kMultiByteIndexedForms[] = {
    {0x00,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, kIxReg | RegisterSubKind::Sx, OperandKind::Count}},
    {0x20,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, kIxReg | RegisterSubKind::Sy, OperandKind::Count}},
    {0x40,
     3,
     EncodingClass::SelectV1CountV3,
     {OperandKind::Reg, kIxReg | RegisterSubKind::Sz, OperandKind::Count}},
    {0x60, 3, EncodingClass::SelectV1CountV3, {OperandKind::Reg, kIxReg, OperandKind::Count}},
};
// These opcodes are the byte ones of kIndexedLoadMembers plus 0xC0. The odd opcodes up to 0xED
// belong to IZ; 0xE6, 0xE7, 0xEE and 0xEF stay free for the multi-byte push and pop.
inline constexpr FamilyMember kMultiByteIndexedMembers[] = {
    {"STM", 0xE0, Operation::Store, Width::Multiple},
    {"STIM", 0xE2, Operation::StoreIncrement, Width::Multiple},
    {"STDM", 0xE4, Operation::StoreDecrement, Width::Multiple},
    {"LDM", 0xE8, Operation::Load, Width::Multiple},
    {"LDIM", 0xEA, Operation::LoadIncrement, Width::Multiple},
    {"LDDM", 0xEC, Operation::LoadDecrement, Width::Multiple},
};

// Family J: multi-byte single register with a count.
inline constexpr FormRule kMultiByteOneRegisterForms[] = {
    {0x00, 3, EncodingClass::SelectV1CountV2, {OperandKind::Reg, OperandKind::Count}},
};
// The register is in byte 1 and the count alone in byte 2, whose low five bits stay clear. BYUM
// has slot 3, so on register 4 with a count of 5 it encodes as DA 64 80. There is no jump form,
// yet the slots still stay below 4, as bit 7 of the template is not used here.
inline constexpr FamilyMember kMultiByteOneRegisterMembers[] = {
    {"STLM", 0xD2, Operation::LcdStore, Width::Multiple},
    {"LDLM", 0xD3, Operation::LcdLoad, Width::Multiple},
    {"PPOM", 0xD4, Operation::Unknown, Width::Multiple},
    {"PHSM", 0xE6, Operation::PushSystem, Width::Multiple},
    {"PHUM", 0xE7, Operation::PushUser, Width::Multiple},
    {"PPSM", 0xEE, Operation::PopSystem, Width::Multiple},
    {"PPUM", 0xEF, Operation::PopUser, Width::Multiple},
    {"DIDM", 0xDA, Operation::DigitShiftDown, Width::Multiple, 0},
    {"DIUM", 0xDA, Operation::DigitShiftUp, Width::Multiple, 1},
    {"BYDM", 0xDA, Operation::ByteShiftDown, Width::Multiple, 2},
    {"BYUM", 0xDA, Operation::ByteShiftUp, Width::Multiple, 3},
    {"CMPM", 0xDB, Operation::Negate, Width::Multiple, 0},
    {"INVM", 0xDB, Operation::Invert, Width::Multiple, 2},
};

// Family K: single register in two bytes.
inline constexpr FormRule kTwoByteRegisterForms[] = {
    {0x00, 2, EncodingClass::SelectV1, {OperandKind::Reg}},
};
// With no jump form and no slots, each member owns its opcode and has the single template 0x00. JP
// here takes its address from a register; its operand is not a relative jump, but gets the role
// Target because the operation is Jump.
inline constexpr FamilyMember kTwoByteRegisterMembers[] = {
    {"PHS", 0x26, Operation::PushSystem},
    {"PHU", 0x27, Operation::PushUser},
    {"PPS", 0x2E, Operation::PopSystem},
    {"PPU", 0x2F, Operation::PopUser},
    {"PHSW", 0xA6, Operation::PushSystem, Width::Word},
    {"PHUW", 0xA7, Operation::PushUser, Width::Word},
    {"PPSW", 0xAE, Operation::PopSystem, Width::Word},
    {"PPUW", 0xAF, Operation::PopUser, Width::Word},
    {"SUP", 0xDC, Operation::SearchUp},
    {"SDN", 0xDD, Operation::SearchDown},
    {"JP", 0xDE, Operation::Jump},
};

// Family L: one byte without operand.
inline constexpr FormRule kNoOperandForms[] = {
    {0x00, 1, EncodingClass::OpcodeOnly, {}},
};
// The template is 0x00 merely to complete the entry: the encoder writes a second byte for lengths
// of 2 and more, so these stay one byte long.
inline constexpr FamilyMember kNoOperandMembers[] = {
    {"BUP", 0xD8, Operation::BlockTransferUp},  {"BDN", 0xD9, Operation::BlockTransferDown},
    {"NOP", 0xF8, Operation::NoOperation},      {"CLT", 0xF9, Operation::ClearTimer},
    {"FST", 0xFA, Operation::FastClock},        {"SLW", 0xFB, Operation::SlowClock},
    {"CANI", 0xFC, Operation::CancelInterrupt}, {"RTNI", 0xFD, Operation::ReturnFromInterrupt},
    {"OFF", 0xFE, Operation::PowerOff},         {"TRP", 0xFF, Operation::Trap},
};

// The order of the rules does not reach the finished table, since that is sorted afterwards. A new
// rule does change the number of entries: a Direct rule adds members times forms, an IndexVariants
// rule four times that, and a Conditions rule eight entries for each member.
inline constexpr FamilyRule kFamilies[] = {
    {Expansion::Direct, kTwoRegisterForms, kTwoRegisterMembers},
    {Expansion::Direct, kRegisterIndirectForms, kRegisterIndirectMembers},
    {Expansion::Direct, kOneRegisterForms, kOneRegisterMembers},
    {Expansion::Direct, kSpecialRegisterForms, kSpecialRegisterMembers},
    {Expansion::IndexVariants, kIndexedLoadForms, kIndexedLoadMembers},
    {Expansion::IndexVariants, kIndexedArithmeticForms, kIndexedArithmeticMembers},
    {Expansion::Direct, kImmediateForms, kImmediateMembers},
    {Expansion::IndexVariants, kOffsetLoadForms, kOffsetLoadMembers},
    {Expansion::IndexVariants, kOffsetArithmeticForms, kOffsetArithmeticMembers},
    {Expansion::Conditions, kJumpForms, kJumpMembers},
    {Expansion::Conditions, kJumpForms, kCallMembers},
    {Expansion::Conditions, kRelativeJumpForms, kRelativeJumpMembers},
    {Expansion::Conditions, kReturnForms, kReturnMembers},
    {Expansion::Direct, kMultiByteForms, kMultiByteMembers},
    {Expansion::Direct, kMultiByteImmediateForms, kMultiByteImmediateMembers},
    {Expansion::IndexVariants, kMultiByteIndexedForms, kMultiByteIndexedMembers},
    {Expansion::Direct, kMultiByteOneRegisterForms, kMultiByteOneRegisterMembers},
    {Expansion::Direct, kTwoByteRegisterForms, kTwoByteRegisterMembers},
    {Expansion::Direct, kNoOperandForms, kNoOperandMembers},
};

// Mostly immediate operands whose templates or lengths follow no shared rule. Many rows mirror a
// register form 0x40 lower: PST with a value on 0x56 uses the same templates for Pe, Pd, Ib and Ua
// as PST with a register on 0x16. Where SelectImm8V1 applies, the value fills all of byte 1, so
// the template has to be 0x00. In the PSR rows it shares the byte: a value of 5 for Sy gives 0x20
// | 5 = 0x25.
inline constexpr SingleEntry kSingleEntries[] = {
    {0x50,
     0x00,
     "ST",
     Operation::Store,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV1,
     {OperandKind::Imm8, OperandKind::IndSx}},
    {0x50,
     0x20,
     "ST",
     Operation::Store,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV1,
     {OperandKind::Imm8, OperandKind::IndSy}},
    {0x50,
     0x40,
     "ST",
     Operation::Store,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV1,
     {OperandKind::Imm8, OperandKind::IndSz}},
    {0x51,
     0x00,
     "ST",
     Operation::Store,
     Width::Byte,
     3,
     EncodingClass::SelectV2Imm8V1,
     {OperandKind::Imm8, OperandKind::Reg}},
    {0x52,
     0x00,
     "STL",
     Operation::LcdStore,
     Width::Byte,
     2,
     EncodingClass::SelectImm8V1,
     {OperandKind::Imm8}},
    {0x54,
     0x00,
     "PPO",
     Operation::PutLcdControl,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV1,
     {OperandKind::Imm8}},
    {0x54,
     0x40,
     "PFL",
     Operation::PutFlags,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV1,
     {OperandKind::Imm8}},
    {0x55,
     0x00,
     "PSR",
     Operation::PutSpecificIndex,
     Width::Byte,
     2,
     EncodingClass::SelectImm5V2,
     {OperandKind::Sx, OperandKind::Imm5}},
    {0x55,
     0x20,
     "PSR",
     Operation::PutSpecificIndex,
     Width::Byte,
     2,
     EncodingClass::SelectImm5V2,
     {OperandKind::Sy, OperandKind::Imm5}},
    {0x55,
     0x40,
     "PSR",
     Operation::PutSpecificIndex,
     Width::Byte,
     2,
     EncodingClass::SelectImm5V2,
     {OperandKind::Sz, OperandKind::Imm5}},
    {0x56,
     0x00,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Pe, OperandKind::Imm8}},
    {0x56,
     0x20,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Pd, OperandKind::Imm8}},
    {0x56,
     0x40,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Ib, OperandKind::Imm8}},
    {0x56,
     0x60,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Ua, OperandKind::Imm8}},
    {0x57,
     0x00,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Ia, OperandKind::Imm8}},
    {0x57,
     0x20,
     "PST",
     Operation::PutByteRegister,
     Width::Byte,
     3,
     EncodingClass::TemplateByteV2,
     {OperandKind::Ie, OperandKind::Imm8}},
    {0x58,
     0x00,
     "BUPS",
     Operation::BlockTransferUpStop,
     Width::Byte,
     2,
     EncodingClass::SelectImm8V1,
     {OperandKind::Imm8}},
    {0x59,
     0x00,
     "BDNS",
     Operation::BlockTransferDownStop,
     Width::Byte,
     2,
     EncodingClass::SelectImm8V1,
     {OperandKind::Imm8}},
    {0x5C,
     0x00,
     "SUP",
     Operation::SearchUp,
     Width::Byte,
     2,
     EncodingClass::SelectImm8V1,
     {OperandKind::Imm8}},
    {0x5D,
     0x00,
     "SDN",
     Operation::SearchDown,
     Width::Byte,
     2,
     EncodingClass::SelectImm8V1,
     {OperandKind::Imm8}},
    {0xD0,
     0x00,
     "STW",
     Operation::Store,
     Width::Word,
     4,
     EncodingClass::TemplateWordV1,
     {OperandKind::Imm16, OperandKind::IndSx}},
    {0xD0,
     0x20,
     "STW",
     Operation::Store,
     Width::Word,
     4,
     EncodingClass::TemplateWordV1,
     {OperandKind::Imm16, OperandKind::IndSy}},
    {0xD0,
     0x40,
     "STW",
     Operation::Store,
     Width::Word,
     4,
     EncodingClass::TemplateWordV1,
     {OperandKind::Imm16, OperandKind::IndSz}},
    {0xD1,
     0x00,
     "LDW",
     Operation::Load,
     Width::Word,
     4,
     EncodingClass::SelectV1WordV2,
     {OperandKind::Reg, OperandKind::Imm16}},
    {0xD5,
     0x00,
     "PSRM",
     Operation::Unknown,
     Width::Multiple,
     3,
     EncodingClass::SelectV2CountV3,
     {OperandKind::Sx, OperandKind::Reg, OperandKind::Count}},
    {0xD5,
     0x20,
     "PSRM",
     Operation::Unknown,
     Width::Multiple,
     3,
     EncodingClass::SelectV2CountV3,
     {OperandKind::Sy, OperandKind::Reg, OperandKind::Count}},
    {0xD5,
     0x40,
     "PSRM",
     Operation::Unknown,
     Width::Multiple,
     3,
     EncodingClass::SelectV2CountV3,
     {OperandKind::Sz, OperandKind::Reg, OperandKind::Count}},
    {0xD6,
     0x00,
     "PRE",
     Operation::PutWordRegister,
     Width::Word,
     4,
     EncodingClass::TemplateWordV2,
     {OperandKind::Ix, OperandKind::Imm16}},
    {0xD6,
     0x20,
     "PRE",
     Operation::PutWordRegister,
     Width::Word,
     4,
     EncodingClass::TemplateWordV2,
     {OperandKind::Iy, OperandKind::Imm16}},
    {0xD6,
     0x40,
     "PRE",
     Operation::PutWordRegister,
     Width::Word,
     4,
     EncodingClass::TemplateWordV2,
     {OperandKind::Iz, OperandKind::Imm16}},
    {0xD6,
     0x60,
     "PRE",
     Operation::PutWordRegister,
     Width::Word,
     4,
     EncodingClass::TemplateWordV2,
     {OperandKind::Us, OperandKind::Imm16}},
    {0xD7,
     0x00,
     "PRE",
     Operation::PutWordRegister,
     Width::Word,
     4,
     EncodingClass::TemplateWordV2,
     {OperandKind::Ss, OperandKind::Imm16}},
    {0xDF,
     0x00,
     "JP",
     Operation::Jump,
     Width::Byte,
     2,
     EncodingClass::SelectV1,
     {OperandKind::Ind}},
};

// The roles of an operation's data operands (those that are not a count,
// a condition or a jump), in the order the table writes them.
struct DataOperandRoles {
  // The role of the first data operand met from left to right, whichever position it has in the
  // entry.
  OperandRole first = OperandRole::None;
  // Stays None for operations with one data operand; if a form then had two, the second would be
  // left without a role.
  OperandRole second = OperandRole::None;
};

// Maps an operation to the direction its data moves. It looks at the operation alone, so all
// entries that share one must write their operands in the same direction.
constexpr DataOperandRoles DataOperandRolesOf(Operation operation) {
  constexpr DataOperandRoles kDestinationSource{OperandRole::Destination, OperandRole::Source};
  constexpr DataOperandRoles kSourceDestination{OperandRole::Source, OperandRole::Destination};
  constexpr DataOperandRoles kDestination{OperandRole::Destination};
  constexpr DataOperandRoles kSource{OperandRole::Source};
  // There is no default case, which lets a compiler that warns about unhandled enumerators point
  // out an Operation added later. One that is not listed would fall through to empty roles.
  switch (operation) {
    case Operation::Add:
    case Operation::AddCompare:
    case Operation::Subtract:
    case Operation::SubtractCompare:
    case Operation::AddBcd:
    case Operation::AddBcdCompare:
    case Operation::SubtractBcd:
    case Operation::SubtractBcdCompare:
    case Operation::And:
    case Operation::AndCompare:
    case Operation::Nand:
    case Operation::NandCompare:
    case Operation::Or:
    case Operation::OrCompare:
    case Operation::Xor:
    case Operation::XorCompare:
    case Operation::Load:
    case Operation::LoadIncrement:
    case Operation::LoadDecrement:
    // The put operations name the special register first and write to it; the matching get
    // operations also name it first but read from it, and so belong to the next group.
    case Operation::PutSpecificIndex:
    case Operation::PutByteRegister:
    case Operation::PutWordRegister:
      return kDestinationSource;
    case Operation::Store:
    case Operation::StoreIncrement:
    case Operation::StoreDecrement:
    case Operation::GetSpecificIndex:
    case Operation::GetByteRegister:
    case Operation::GetWordRegister:
      return kSourceDestination;
    case Operation::RotateDown:
    case Operation::RotateUp:
    case Operation::ShiftDown:
    case Operation::ShiftUp:
    case Operation::DigitShiftDown:
    case Operation::DigitShiftUp:
    case Operation::ByteShiftDown:
    case Operation::ByteShiftUp:
    case Operation::Negate:
    case Operation::Invert:
    case Operation::GetFlags:
    case Operation::GetPort:
    case Operation::LcdLoad:
    case Operation::PopSystem:
    case Operation::PopUser:
      return kDestination;
    case Operation::PutFlags:
    case Operation::LcdStore:
    case Operation::PutLcdControl:
    case Operation::PushSystem:
    case Operation::PushUser:
    case Operation::BlockTransferUpStop:
    case Operation::BlockTransferDownStop:
    case Operation::SearchUp:
    case Operation::SearchDown:
      return kSource;
    // Unknown is a role of its own, distinct from None, so operands whose direction is not
    // described still count as having a role.
    case Operation::Unknown:
      return {OperandRole::Unknown, OperandRole::Unknown};
    // Operations without data operands. Jump, Call and Return do have operands, but OperandRolesOf
    // gives them their roles before it would use this result.
    case Operation::None:
    case Operation::Jump:
    case Operation::Call:
    case Operation::Return:
    case Operation::ReturnFromInterrupt:
    case Operation::Trap:
    case Operation::BlockTransferUp:
    case Operation::BlockTransferDown:
    case Operation::NoOperation:
    case Operation::ClearTimer:
    case Operation::FastClock:
    case Operation::SlowClock:
    case Operation::CancelInterrupt:
    case Operation::PowerOff:
      break;
  }
  return {};
}

// ReturnFromInterrupt and Trap are not included; their entries have no operands, so the answer
// would make no difference to their roles.
constexpr bool TransfersControl(Operation operation) {
  return operation == Operation::Jump || operation == Operation::Call ||
         operation == Operation::Return;
}

// Each operand's role: a jump, call or return has conditions and a target;
// elsewhere a relative operand is the optional jump and the rest are data.
// An operand left without a role fails the table's compile-time check.
constexpr std::array<OperandRole, 4> OperandRolesOf(Operation operation,
                                                    const std::array<uint16_t, 4>& kinds) {
  const DataOperandRoles data = DataOperandRolesOf(operation);
  std::array<OperandRole, 4> roles{};
  // Counts the data operands met so far, so that a count or jump standing among them does not
  // shift the roles.
  int dataOperands = 0;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const uint16_t kind = kinds[i];
    // The order of the tests matters: control transfer is asked before the kind Rel, so the
    // relative operand of JR becomes Target, while the one of LD becomes JumpAfter.
    if (kind == OperandKind::None) {
      roles[i] = OperandRole::None;
    } else if (TransfersControl(operation)) {
      // Condition kinds must have high bytes at or above that of CondZ, and every kind used as a
      // jump target must lie below it. JP with a condition and an address thus gets Condition,
      // Target.
      roles[i] =
          (kind & 0xFF00) >= OperandKind::CondZ ? OperandRole::Condition : OperandRole::Target;
    } else if (kind == OperandKind::Count) {
      roles[i] = OperandRole::Count;
    } else if (kind == OperandKind::Rel) {
      roles[i] = OperandRole::JumpAfter;
    } else {
      // ADBM with a register, a value, a count and a jump gets Destination, Source, Count,
      // JumpAfter. A third data operand would repeat the second role; no form in the tables has
      // one.
      roles[i] = dataOperands++ == 0 ? data.first : data.second;
    }
  }
  return roles;
}

// The entries of the families and single entries in the order they are
// expanded; `count` is the number produced, also when it exceeds the capacity.
struct ExpandedEntries {
  // Value-initialized, so Add can leave parts of an entry untouched, such as the end of a short
  // mnemonic.
  std::array<InstructionEntry, kInstructionCount> entries{};
  size_t count = 0;

  // The one place where entries are made, used by the three expanders and for the single entries
  // alike, so a derived field needs to be filled in here alone.
  constexpr void Add(std::string_view mnemonic, Operation operation, Width width, uint8_t opcode,
                     uint8_t secondByteTemplate, uint8_t length, uint8_t encodingClass,
                     const std::array<uint16_t, 4>& operandKinds) {
    // Entries past the capacity are counted but not stored. The count can then be compared with
    // kInstructionCount to see how many are too many, rather than stopping at the limit.
    if (count < entries.size()) {
      InstructionEntry& entry = entries[count];
      entry.opcode = opcode;
      entry.secondByteTemplate = secondByteTemplate;
      entry.length = length;
      entry.encodingClass = encodingClass;
      // No terminator is copied; the characters behind the name keep their initial value. The name
      // must fit the mnemonic field, as nothing here shortens it; the longest in these tables have
      // five letters.
      std::copy(mnemonic.begin(), mnemonic.end(), entry.mnemonic.begin());
      entry.operandKinds = operandKinds;
      entry.operation = operation;
      entry.width = width;
      // Derived from the kinds after placeholders and prefixes have been replaced, since the test
      // for conditions would not recognise the real kind otherwise.
      entry.operandRoles = OperandRolesOf(operation, operandKinds);
    }
    ++count;
  }
};

// The kinds are taken by value, so the form shared by the family stays as it is for the next
// member. Lists without the placeholder come back unchanged.
constexpr std::array<uint16_t, 4> WithMemberOperand(std::array<uint16_t, 4> kinds,
                                                    uint16_t memberOperand) {
  for (uint16_t& kind : kinds) {
    if (kind == kMemberOperand) {
      kind = memberOperand;
    }
  }
  return kinds;
}

// Moves the "(IX+" forms of `kinds` to the prefix chosen by the index
// register (IZ for an odd opcode) and the sign.
constexpr std::array<uint16_t, 4> WithIndexPrefix(std::array<uint16_t, 4> kinds, bool iz,
                                                  bool minus) {
  // The sum counts prefixes in steps of one high-byte unit: IX plus 0x000, IX minus 0x100, IZ plus
  // 0x200, IZ minus 0x300. The four prefix constants of OperandKind must follow each other in this
  // order for the addition to land on the right one.
  const uint16_t shift = static_cast<uint16_t>(((iz ? 2 : 0) + (minus ? 1 : 0)) << 8);
  for (uint16_t& kind : kinds) {
    // Plain registers and counts have another high byte and pass through. The low byte, with the
    // offset kind and any SX, SY or SZ marking, survives the addition.
    if ((kind & 0xFF00) == OperandKind::IxPlus) {
      kind = static_cast<uint16_t>(kind + shift);
    }
  }
  return kinds;
}

// Produces the full product of members and forms. BIU, with slot 3 on opcode 0x18, becomes two
// entries: template 0x60 for the plain form and 0x80 + 0x60 = 0xE0 for the one with a jump. The
// sum is cut to a byte, so a member with a slot needs forms that leave bits 6..5 clear.
constexpr void ExpandDirect(const FamilyRule& family, ExpandedEntries& out) {
  for (const FamilyMember& member : family.members) {
    for (const FormRule& form : family.forms) {
      out.Add(member.mnemonic, member.operation, member.width, member.opcode,
              static_cast<uint8_t>(form.secondByteTemplate + member.slot * 0x20), form.length,
              form.encodingClass, WithMemberOperand(form.operandKinds, member.memberOperand));
    }
  }
}

// Turns each form into four entries, spread over two opcodes and both signs. STI on 0x22 with its
// four forms gives sixteen entries: eight on 0x22 for IX and eight on 0x23 for IZ. The sign is
// added as 0x80, so the forms must keep bit 7 of the template clear; otherwise the sum would wrap
// and repeat a plus entry.
constexpr void ExpandIndexVariants(const FamilyRule& family, ExpandedEntries& out) {
  for (const FamilyMember& member : family.members) {
    for (const bool iz : {false, true}) {
      for (const bool minus : {false, true}) {
        for (const FormRule& form : family.forms) {
          out.Add(member.mnemonic, member.operation, member.width,
                  static_cast<uint8_t>(member.opcode + (iz ? 1 : 0)),
                  static_cast<uint8_t>(form.secondByteTemplate + (minus ? 0x80 : 0)), form.length,
                  form.encodingClass, WithIndexPrefix(form.operandKinds, iz, minus));
        }
      }
    }
  }
}

// Gives every member eight entries. For CAL these are 0x70 to 0x76 with the conditions of
// kConditionOfOpcode and 0x77 without one. The templates are used as the forms state them, with no
// slot added.
constexpr void ExpandConditions(const FamilyRule& family, ExpandedEntries& out) {
  const FormRule& conditional = family.forms[0];
  const FormRule& unconditional = family.forms[1];
  for (const FamilyMember& member : family.members) {
    // The position in the array is the number added to the opcode, so reordering
    // kConditionOfOpcode would attach the conditions to the wrong opcodes. JP with index 1 is 0x31
    // and gets CondNc.
    for (size_t condition = 0; condition < std::size(kConditionOfOpcode); ++condition) {
      out.Add(member.mnemonic, member.operation, member.width,
              static_cast<uint8_t>(member.opcode + condition), conditional.secondByteTemplate,
              conditional.length, conditional.encodingClass,
              WithMemberOperand(conditional.operandKinds, kConditionOfOpcode[condition]));
    }
    // The array's size, 7, is the first opcode offset without a condition. This form must not hold
    // kMemberOperand, because its kinds are passed on without a replacement.
    out.Add(member.mnemonic, member.operation, member.width,
            static_cast<uint8_t>(member.opcode + std::size(kConditionOfOpcode)),
            unconditional.secondByteTemplate, unconditional.length, unconditional.encodingClass,
            unconditional.operandKinds);
  }
}

// Returns the entries unsorted together with their number, so the count can be examined before
// BuildInstructionTable reduces the result to the array.
constexpr ExpandedEntries ExpandInstructionRules() {
  ExpandedEntries out;
  for (const FamilyRule& family : kFamilies) {
    switch (family.expansion) {
      case Expansion::Direct:
        ExpandDirect(family, out);
        break;
      case Expansion::IndexVariants:
        ExpandIndexVariants(family, out);
        break;
      case Expansion::Conditions:
        ExpandConditions(family, out);
        break;
    }
  }
  // The single entries share opcodes with no family, so appending them last has no influence
  // beyond their place before sorting.
  for (const SingleEntry& single : kSingleEntries) {
    out.Add(single.mnemonic, single.operation, single.width, single.opcode,
            single.secondByteTemplate, single.length, single.encodingClass, single.operandKinds);
  }
  return out;
}

// Keeps all entries of an opcode next to each other, in ascending order of template. Two entries
// with the same opcode and template compare as equal, and neither comes first.
constexpr bool OrderedBefore(const InstructionEntry& a, const InstructionEntry& b) {
  return a.opcode != b.opcode ? a.opcode < b.opcode : a.secondByteTemplate < b.secondByteTemplate;
}

// Positions in the sorted array are what Instruction::entryIndex refers to, so adding an entry
// moves the index of everything behind it; indices should not be stored as lasting constants.
constexpr std::array<InstructionEntry, kInstructionCount> BuildInstructionTable() {
  // Takes the array and drops the count. If the rules produced fewer entries than
  // kInstructionCount, the blank rest would be sorted in among the real ones, so the numbers must
  // match exactly.
  std::array<InstructionEntry, kInstructionCount> table = ExpandInstructionRules().entries;
  // std::sort does not keep the order of equal elements. The result is well defined because the
  // pair of opcode and template is meant to be unique.
  std::sort(table.begin(), table.end(), OrderedBefore);
  return table;
}

}  // namespace hd61700
