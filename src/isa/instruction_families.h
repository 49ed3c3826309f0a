/*
 * Produces the instruction rows by crossing lists of mnemonics with lists of operand forms.
 * kFamilies pairs each form list with a member list and an expansion kind; ExpandInstructionRules
 * sends each pair to the matching expander, then appends kSingleEntries. All rows pass through
 * ExpandedEntries::Add, which fills a fixed array and counts what it was given.
 * BuildInstructionTable sorts the rows by opcode and second-byte template, so the order of the
 * rules does not decide a row's place, but adding or removing a rule shifts the index of the rows
 * sorted after it.
 */
#pragma once

// The instruction set as family rules: each family lists its operand forms
// once and its members with their opcodes; BuildInstructionTable expands them
// into the sorted InstructionTable at compile time.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "isa/encoding_class.h"
#include "isa/instruction_table.h"
#include "isa/operand_kind.h"

namespace hd61700 {

// One operand form of a family.
struct FormRule {
  // Bits 6..5 tell apart forms that share an opcode. Bit 7 marks the jump form in the Direct
  // families and the "-" sign in the index families.
  uint8_t secondByteTemplate = 0;
  // Counts the opcode byte too, so a form made of the opcode alone has length 1.
  uint8_t length = 0;
  // Holds an EncodingClass value. The V numbers in its name are positions in operandKinds, so
  // reordering the operands of a form means choosing another class.
  uint8_t encodingClass = 0;
  // Places a form does not list are initialised to 0.
  std::array<uint16_t, 4> operandKinds{};
};

// Stands in a form for the operand that the member supplies: its special
// register, or the condition of its opcode.
constexpr uint16_t kMemberOperand = 0xFFFF;

// The last two fields matter to Direct families alone: ExpandIndexVariants and ExpandConditions
// read just the mnemonic and the opcode.
struct FamilyMember {
  std::string_view mnemonic;
  uint8_t opcode = 0;
  uint8_t slot = 0;  // template selector of a mnemonic sharing its opcode
  // Replaces kMemberOperand in the forms, so it must be given when a Direct family's forms hold
  // that placeholder.
  uint16_t memberOperand = OperandNone;
};

// Decides how many rows a member yields: Direct gives one per form, IndexVariants four per form,
// and Conditions eight in all, seven conditional and one unconditional.
enum class Expansion : uint8_t {
  // Every form for every member, the template raised by slot × 0x20.
  Direct,
  // Every form on the member's even opcode (IX) and the next odd one (IZ),
  // each with "+" and with "-" (template + 0x80).
  IndexVariants,
  // Form 0 with each condition on opcodes + 0..6, form 1 on opcode + 7.
  Conditions,
};

// The spans only view the form and member arrays, which must therefore have static storage, as the
// inline constexpr arrays below do.
struct FamilyRule {
  Expansion expansion = Expansion::Direct;
  std::span<const FormRule> forms;
  std::span<const FamilyMember> members;
};

// An entry outside the families, written out in full.
struct SingleEntry {
  // The initialisers in kSingleEntries follow this field order, with the opcode and template
  // before the mnemonic, whereas a FamilyMember starts with its mnemonic.
  uint8_t opcode = 0;
  uint8_t secondByteTemplate = 0;
  std::string_view mnemonic;
  uint8_t length = 0;
  uint8_t encodingClass = 0;
  std::array<uint16_t, 4> operandKinds{};
};

// Index forms are written with "(IX+"; the expansion moves them to the other
// three prefixes.
constexpr uint16_t kIxReg = OperandIxPlus | OperandReg;
// The index prefix lives in the high byte and the rest of the kind in the low byte, which is why
// the two can be joined by OR and the prefix later changed alone.
constexpr uint16_t kIxImm8 = OperandIxPlus | OperandImm8;

// Family A: two registers.
inline constexpr FormRule kTwoRegisterForms[] = {
    {0x00, 2, ClassSelectV1, {OperandReg, OperandRegSx}},
    {0x20, 2, ClassSelectV1, {OperandReg, OperandRegSy}},
    {0x40, 2, ClassSelectV1, {OperandReg, OperandRegSz}},
    {0x60, 3, ClassSelectV1ByteV2, {OperandReg, OperandReg}},
    {0x80, 3, ClassSelectV1JumpV3, {OperandReg, OperandRegSx, OperandRel}},
    {0xA0, 3, ClassSelectV1JumpV3, {OperandReg, OperandRegSy, OperandRel}},
    {0xC0, 3, ClassSelectV1JumpV3, {OperandReg, OperandRegSz, OperandRel}},
    {0xE0, 4, ClassSelectV1Imm8V2JumpV3, {OperandReg, OperandReg, OperandRel}},
};
// The eight forms already use every template from 0x00 to 0xE0 in steps of 0x20, so no two members
// here can share an opcode and slot stays 0. A name with a final W has the opcode of the plain
// name plus 0x80: ADC is 0x00 and ADCW 0x80.
inline constexpr FamilyMember kTwoRegisterMembers[] = {
    {"ADC", 0x00}, {"SBC", 0x01},  {"LD", 0x02},   {"LDC", 0x03},  {"ANC", 0x04},  {"NAC", 0x05},
    {"ORC", 0x06}, {"XRC", 0x07},  {"AD", 0x08},   {"SB", 0x09},   {"ADB", 0x0A},  {"SBB", 0x0B},
    {"AN", 0x0C},  {"NA", 0x0D},   {"OR", 0x0E},   {"XR", 0x0F},   {"ADCW", 0x80}, {"SBCW", 0x81},
    {"LDW", 0x82}, {"LDCW", 0x83}, {"ANCW", 0x84}, {"NACW", 0x85}, {"ORCW", 0x86}, {"XRCW", 0x87},
    {"ADW", 0x88}, {"SBW", 0x89},  {"ADBW", 0x8A}, {"SBBW", 0x8B}, {"ANW", 0x8C},  {"NAW", 0x8D},
    {"ORW", 0x8E}, {"XRW", 0x8F},
};

// Family A': register and register indirect.
inline constexpr FormRule kRegisterIndirectForms[] = {
    {0x00, 2, ClassSelectV1, {OperandReg, OperandIndSx}},
    {0x20, 2, ClassSelectV1, {OperandReg, OperandIndSy}},
    {0x40, 2, ClassSelectV1, {OperandReg, OperandIndSz}},
    {0x60, 3, ClassSelectV1ByteV2, {OperandReg, OperandInd}},
    {0x80, 3, ClassSelectV1JumpV3, {OperandReg, OperandIndSx, OperandRel}},
    {0xA0, 3, ClassSelectV1JumpV3, {OperandReg, OperandIndSy, OperandRel}},
    {0xC0, 3, ClassSelectV1JumpV3, {OperandReg, OperandIndSz, OperandRel}},
    {0xE0, 4, ClassSelectV1Imm8V2JumpV3, {OperandReg, OperandInd, OperandRel}},
};
// LD and LDW also appear in the two-register family; the operand kinds of the forms, not the
// mnemonic, keep the rows apart.
inline constexpr FamilyMember kRegisterIndirectMembers[] = {
    {"ST", 0x10},
    {"LD", 0x11},
    {"STW", 0x90},
    {"LDW", 0x91},
};

// Family B: one register with an optional jump.
inline constexpr FormRule kOneRegisterForms[] = {
    {0x00, 2, ClassSelectV1, {OperandReg}},
    {0x80, 3, ClassSelectV1JumpV2, {OperandReg, OperandRel}},
};
// The forms leave template bits 6..5 free, so up to four members fit on one opcode. On 0x1A, DID,
// DIU, BYD and BYU get templates 0x00, 0x20, 0x40 and 0x60, and their jump forms the same plus
// 0x80.
inline constexpr FamilyMember kOneRegisterMembers[] = {
    {"STL", 0x12},     {"LDL", 0x13},     {"STLW", 0x92},    {"LDLW", 0x93},    {"PPOW", 0x94},
    {"PPO", 0x14, 0},  {"PFL", 0x14, 2},  {"CMP", 0x1B, 0},  {"INV", 0x1B, 2},  {"GPO", 0x1C, 0},
    {"GFL", 0x1C, 2},  {"CMPW", 0x9B, 0}, {"INVW", 0x9B, 2}, {"GPOW", 0x9C, 0}, {"GFLW", 0x9C, 2},
    {"ROD", 0x18, 0},  {"ROU", 0x18, 1},  {"BID", 0x18, 2},  {"BIU", 0x18, 3},  {"DID", 0x1A, 0},
    {"DIU", 0x1A, 1},  {"BYD", 0x1A, 2},  {"BYU", 0x1A, 3},  {"RODW", 0x98, 0}, {"ROUW", 0x98, 1},
    {"BIDW", 0x98, 2}, {"BIUW", 0x98, 3}, {"DIDW", 0x9A, 0}, {"DIUW", 0x9A, 1}, {"BYDW", 0x9A, 2},
    {"BYUW", 0x9A, 3},
};

// Family C: special register and register with an optional jump.
inline constexpr FormRule kSpecialRegisterForms[] = {
    {0x00, 2, ClassSelectV2, {kMemberOperand, OperandReg}},
    {0x80, 3, ClassSelectV2JumpV3, {kMemberOperand, OperandReg, OperandRel}},
};
// The special register is fixed by opcode and slot, so it needs no bits from an operand value and
// the forms encode operand 2 instead. A slot has just four values, which is why PST, GST, PRE and
// GRE continue on a second opcode. GST with OperandTm, for example, is 0x1F with template 3 × 0x20
// = 0x60.
inline constexpr FamilyMember kSpecialRegisterMembers[] = {
    {"PSR", 0x15, 0, OperandSx},  {"PSR", 0x15, 1, OperandSy},  {"PSR", 0x15, 2, OperandSz},
    {"GSR", 0x1D, 0, OperandSx},  {"GSR", 0x1D, 1, OperandSy},  {"GSR", 0x1D, 2, OperandSz},
    {"PSRW", 0x95, 0, OperandSx}, {"PSRW", 0x95, 1, OperandSy}, {"PSRW", 0x95, 2, OperandSz},
    {"GSRW", 0x9D, 0, OperandSx}, {"GSRW", 0x9D, 1, OperandSy}, {"GSRW", 0x9D, 2, OperandSz},
    {"PST", 0x16, 0, OperandPe},  {"PST", 0x16, 1, OperandPd},  {"PST", 0x16, 2, OperandIb},
    {"PST", 0x16, 3, OperandUa},  {"GST", 0x1E, 0, OperandPe},  {"GST", 0x1E, 1, OperandPd},
    {"GST", 0x1E, 2, OperandIb},  {"GST", 0x1E, 3, OperandUa},  {"PST", 0x17, 0, OperandIa},
    {"PST", 0x17, 1, OperandIe},  {"GST", 0x1F, 0, OperandIa},  {"GST", 0x1F, 1, OperandIe},
    {"GST", 0x1F, 3, OperandTm},  {"PRE", 0x96, 0, OperandIx},  {"PRE", 0x96, 1, OperandIy},
    {"PRE", 0x96, 2, OperandIz},  {"PRE", 0x96, 3, OperandUs},  {"GRE", 0x9E, 0, OperandIx},
    {"GRE", 0x9E, 1, OperandIy},  {"GRE", 0x9E, 2, OperandIz},  {"GRE", 0x9E, 3, OperandUs},
    {"PRE", 0x97, 0, OperandSs},  {"GRE", 0x9F, 0, OperandSs},  {"GRE", 0x9F, 3, OperandKy},
};

// Family D: register and indexed register.
inline constexpr FormRule kIndexedLoadForms[] = {
    {0x00, 2, ClassSelectV1, {OperandReg, kIxReg | SubKindSx}},
    {0x20, 2, ClassSelectV1, {OperandReg, kIxReg | SubKindSy}},
    {0x40, 2, ClassSelectV1, {OperandReg, kIxReg | SubKindSz}},
    {0x60, 3, ClassSelectV1ByteV2, {OperandReg, kIxReg}},
};
// Opcodes here must be even, with the next odd one left free for IZ: LD at 0x28 also takes 0x29.
// Twelve members with four forms in four variants make 192 rows.
inline constexpr FamilyMember kIndexedLoadMembers[] = {
    {"ST", 0x20},  {"STI", 0x22},  {"STD", 0x24},  {"LD", 0x28},  {"LDI", 0x2A},  {"LDD", 0x2C},
    {"STW", 0xA0}, {"STIW", 0xA2}, {"STDW", 0xA4}, {"LDW", 0xA8}, {"LDIW", 0xAA}, {"LDDW", 0xAC},
};

// Family D': indexed register and register.
inline constexpr FormRule kIndexedArithmeticForms[] = {
    {0x00, 2, ClassSelectV2, {kIxReg | SubKindSx, OperandReg}},
    {0x20, 2, ClassSelectV2, {kIxReg | SubKindSy, OperandReg}},
    {0x40, 2, ClassSelectV2, {kIxReg | SubKindSz, OperandReg}},
    {0x60, 3, ClassSelectV2ByteV1, {kIxReg, OperandReg}},
};
// The plain register is operand 2 here, so the forms select with V2, and the general form puts the
// index register from operand 1 into byte 2.
inline constexpr FamilyMember kIndexedArithmeticMembers[] = {
    {"ADC", 0x38},  {"SBC", 0x3A},  {"AD", 0x3C},  {"SB", 0x3E},
    {"ADCW", 0xB8}, {"SBCW", 0xBA}, {"ADW", 0xBC}, {"SBW", 0xBE},
};

// Family E: register and 8-bit immediate with an optional jump.
inline constexpr FormRule kImmediateForms[] = {
    {0x00, 3, ClassSelectV1Imm8V2, {OperandReg, OperandImm8}},
    {0x80, 4, ClassSelectV1Imm8V2JumpV3, {OperandReg, OperandImm8, OperandRel}},
};
// The opcodes are those of the same names in the two-register family plus 0x40: XR is 0x0F there
// and 0x4F here.
inline constexpr FamilyMember kImmediateMembers[] = {
    {"ADC", 0x40}, {"SBC", 0x41}, {"LD", 0x42}, {"LDC", 0x43}, {"ANC", 0x44}, {"NAC", 0x45},
    {"ORC", 0x46}, {"XRC", 0x47}, {"AD", 0x48}, {"SB", 0x49},  {"ADB", 0x4A}, {"SBB", 0x4B},
    {"AN", 0x4C},  {"NA", 0x4D},  {"OR", 0x4E}, {"XR", 0x4F},
};

// Family F: register and index with an immediate offset.
inline constexpr FormRule kOffsetLoadForms[] = {
    {0x00, 3, ClassSelectV1Imm8V2, {OperandReg, kIxImm8}},
};
// The opcodes are those of the byte-sized indexed loads and stores plus 0x40, again even so that
// IZ can take the next one. The offset fills byte 2, so one form is enough for each prefix.
inline constexpr FamilyMember kOffsetLoadMembers[] = {
    {"ST", 0x60}, {"STI", 0x62}, {"STD", 0x64}, {"LD", 0x68}, {"LDI", 0x6A}, {"LDD", 0x6C},
};

// Family F': index with an immediate offset and register.
inline constexpr FormRule kOffsetArithmeticForms[] = {
    {0x00, 3, ClassSelectV2ByteV1, {kIxImm8, OperandReg}},
};
// As with the loads, each opcode is the indexed one plus 0x40: ADC goes from 0x38 to 0x78. The
// offset is operand 1, so the class takes byte 2 from V1.
inline constexpr FamilyMember kOffsetArithmeticMembers[] = {
    {"ADC", 0x78},
    {"SBC", 0x7A},
    {"AD", 0x7C},
    {"SB", 0x7E},
};

// Family G: jumps, calls and returns, the condition in the opcode's low bits.
inline constexpr FormRule kJumpForms[] = {
    {0x00, 3, ClassWordV2, {kMemberOperand, OperandImm16}},
    {0x00, 3, ClassSelectWordV1, {OperandImm16}},
};
// Only the first of eight opcodes is listed: 0x30 to 0x36 take a condition and 0x37 is the
// unconditional JP.
inline constexpr FamilyMember kJumpMembers[] = {{"JP", 0x30}};
// Shares kJumpForms with JP and fills 0x70 to 0x77 in the same way.
inline constexpr FamilyMember kCallMembers[] = {{"CAL", 0x70}};
// The conditional form must come first, since ExpandConditions picks the forms by index. The
// condition takes operand 1 there, which moves the target to operand 2 and calls for a different
// class than the unconditional form.
inline constexpr FormRule kRelativeJumpForms[] = {
    {0x00, 2, ClassDisplacementV2, {kMemberOperand, OperandRel}},
    {0x00, 2, ClassDisplacementV1, {OperandRel}},
};
// Fills 0xB0 to 0xB7, with the unconditional JR on 0xB7.
inline constexpr FamilyMember kRelativeJumpMembers[] = {{"JR", 0xB0}};
// The condition is carried by the opcode alone, so both forms are one byte long and the encoder
// has no operand to store.
inline constexpr FormRule kReturnForms[] = {
    {0x00, 1, ClassOpcodeOnly, {kMemberOperand}},
    {0x00, 1, ClassOpcodeOnly, {}},
};
// Fills 0xF0 to 0xF7, directly below the first operandless opcode at 0xF8.
inline constexpr FamilyMember kReturnMembers[] = {{"RTN", 0xF0}};

// The condition selected by opcode bits 2..0 (0 to 6).
inline constexpr uint16_t kConditionOfOpcode[] = {
    OperandCondZ,  OperandCondNc, OperandCondLz,  OperandCondUz,
    OperandCondNz, OperandCondC,  OperandCondLnz,
};

// Family H: multi-byte register operations with a count.
inline constexpr FormRule kMultiByteForms[] = {
    {0x00, 3, ClassSelectV1CountV3, {OperandReg, OperandRegSx, OperandCount}},
    {0x20, 3, ClassSelectV1CountV3, {OperandReg, OperandRegSy, OperandCount}},
    {0x40, 3, ClassSelectV1CountV3, {OperandReg, OperandRegSz, OperandCount}},
    {0x60, 3, ClassSelectV1CountV3, {OperandReg, OperandReg, OperandCount}},
    {0x80, 4, ClassSelectV1CountV3JumpV4, {OperandReg, OperandRegSx, OperandCount, OperandRel}},
    {0xA0, 4, ClassSelectV1CountV3JumpV4, {OperandReg, OperandRegSy, OperandCount, OperandRel}},
    {0xC0, 4, ClassSelectV1CountV3JumpV4, {OperandReg, OperandRegSz, OperandCount, OperandRel}},
    {0xE0, 4, ClassSelectV1CountV3JumpV4, {OperandReg, OperandReg, OperandCount, OperandRel}},
};
// 0xCA and 0xCB are skipped because the immediate forms of ADBM and SBBM below use them. All eight
// templates are taken by the forms, so slot must stay 0.
inline constexpr FamilyMember kMultiByteMembers[] = {
    {"ADBCM", 0xC0}, {"SBBCM", 0xC1}, {"LDM", 0xC2},  {"LDCM", 0xC3}, {"ANCM", 0xC4},
    {"NACM", 0xC5},  {"ORCM", 0xC6},  {"XRCM", 0xC7}, {"ADBM", 0xC8}, {"SBBM", 0xC9},
    {"ANM", 0xCC},   {"NAM", 0xCD},   {"ORM", 0xCE},  {"XRM", 0xCF},
};

// Family H': multi-byte with a 5-bit immediate.
inline constexpr FormRule kMultiByteImmediateForms[] = {
    {0x00, 3, ClassSelectV1CountV3Imm5V2, {OperandReg, OperandImm5, OperandCount}},
    {0x80,
     4,
     ClassSelectV1CountV3Imm5V2JumpV4,
     {OperandReg, OperandImm5, OperandCount, OperandRel}},
};
// The same mnemonics as 0xC8 and 0xC9, but with a 5-bit value in place of the second register.
// Value and count share byte 2: value 3 with count 4 gives 0x63.
inline constexpr FamilyMember kMultiByteImmediateMembers[] = {{"ADBM", 0xCA}, {"SBBM", 0xCB}};

// Family I: multi-byte indexed load and store.
inline constexpr FormRule kMultiByteIndexedForms[] = {
    {0x00, 3, ClassSelectV1CountV3, {OperandReg, kIxReg | SubKindSx, OperandCount}},
    {0x20, 3, ClassSelectV1CountV3, {OperandReg, kIxReg | SubKindSy, OperandCount}},
    {0x40, 3, ClassSelectV1CountV3, {OperandReg, kIxReg | SubKindSz, OperandCount}},
    {0x60, 3, ClassSelectV1CountV3, {OperandReg, kIxReg, OperandCount}},
};
// Even opcodes with the next odd one for IZ, so STM covers 0xE0 and 0xE1. The "-" variant of the
// general form has template 0xE0, whose bits 6..5 still read as general, so the encoder stores the
// index register with the count.
inline constexpr FamilyMember kMultiByteIndexedMembers[] = {
    {"STM", 0xE0}, {"STIM", 0xE2}, {"STDM", 0xE4}, {"LDM", 0xE8}, {"LDIM", 0xEA}, {"LDDM", 0xEC},
};

// Family J: multi-byte single register with a count.
inline constexpr FormRule kMultiByteOneRegisterForms[] = {
    {0x00, 3, ClassSelectV1CountV2, {OperandReg, OperandCount}},
};
// PHSM, PHUM, PPSM and PPUM sit on 0xE6, 0xE7, 0xEE and 0xEF, which the indexed family above
// leaves free. The members on 0xDA and 0xDB are told apart by slot: BYUM has template 0x60.
inline constexpr FamilyMember kMultiByteOneRegisterMembers[] = {
    {"STLM", 0xD2},    {"LDLM", 0xD3},    {"PPOM", 0xD4},    {"PHSM", 0xE6},    {"PHUM", 0xE7},
    {"PPSM", 0xEE},    {"PPUM", 0xEF},    {"DIDM", 0xDA, 0}, {"DIUM", 0xDA, 1}, {"BYDM", 0xDA, 2},
    {"BYUM", 0xDA, 3}, {"CMPM", 0xDB, 0}, {"INVM", 0xDB, 2},
};

// Family K: single register in two bytes.
inline constexpr FormRule kTwoByteRegisterForms[] = {
    {0x00, 2, ClassSelectV1, {OperandReg}},
};
// These have no jump form, so each member yields one row with template 0. The stack-like gaps of
// the indexed families are used here too: 0x26 and 0x27 lie between STD with IZ at 0x25 and LD at
// 0x28.
inline constexpr FamilyMember kTwoByteRegisterMembers[] = {
    {"PHS", 0x26},  {"PHU", 0x27},  {"PPS", 0x2E}, {"PPU", 0x2F}, {"PHSW", 0xA6}, {"PHUW", 0xA7},
    {"PPSW", 0xAE}, {"PPUW", 0xAF}, {"SUP", 0xDC}, {"SDN", 0xDD}, {"JP", 0xDE},
};

// Family L: one byte without operand.
inline constexpr FormRule kNoOperandForms[] = {
    {0x00, 1, ClassOpcodeOnly, {}},
};
// With no operand and template 0, the opcode alone identifies each of these rows.
inline constexpr FamilyMember kNoOperandMembers[] = {
    {"BUP", 0xD8}, {"BDN", 0xD9},  {"NOP", 0xF8},  {"CLT", 0xF9}, {"FST", 0xFA},
    {"SLW", 0xFB}, {"CANI", 0xFC}, {"RTNI", 0xFD}, {"OFF", 0xFE}, {"TRP", 0xFF},
};

// Each row must pair a form list with the expansion it was written for: Conditions needs exactly
// the two forms in conditional, unconditional order, and IndexVariants needs operands with the
// "(IX+" prefix and templates with bit 7 clear. The rows may stand in any order, since the table
// is sorted afterwards.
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

// Nothing is added to these rows, so templates are given in full: PFL at 0x54 states 0x40 itself,
// where a family member would use slot 2. Rows of one opcode need different templates, and
// placeholders such as kMemberOperand would not be replaced here.
inline constexpr SingleEntry kSingleEntries[] = {
    {0x50, 0x00, "ST", 3, ClassTemplateByteV1, {OperandImm8, OperandIndSx}},
    {0x50, 0x20, "ST", 3, ClassTemplateByteV1, {OperandImm8, OperandIndSy}},
    {0x50, 0x40, "ST", 3, ClassTemplateByteV1, {OperandImm8, OperandIndSz}},
    {0x51, 0x00, "ST", 3, ClassSelectV2Imm8V1, {OperandImm8, OperandReg}},
    {0x52, 0x00, "STL", 2, ClassSelectImm8V1, {OperandImm8}},
    {0x54, 0x00, "PPO", 3, ClassTemplateByteV1, {OperandImm8}},
    {0x54, 0x40, "PFL", 3, ClassTemplateByteV1, {OperandImm8}},
    {0x55, 0x00, "PSR", 2, ClassSelectImm5V2, {OperandSx, OperandImm5}},
    {0x55, 0x20, "PSR", 2, ClassSelectImm5V2, {OperandSy, OperandImm5}},
    {0x55, 0x40, "PSR", 2, ClassSelectImm5V2, {OperandSz, OperandImm5}},
    {0x56, 0x00, "PST", 3, ClassTemplateByteV2, {OperandPe, OperandImm8}},
    {0x56, 0x20, "PST", 3, ClassTemplateByteV2, {OperandPd, OperandImm8}},
    {0x56, 0x40, "PST", 3, ClassTemplateByteV2, {OperandIb, OperandImm8}},
    {0x56, 0x60, "PST", 3, ClassTemplateByteV2, {OperandUa, OperandImm8}},
    {0x57, 0x00, "PST", 3, ClassTemplateByteV2, {OperandIa, OperandImm8}},
    {0x57, 0x20, "PST", 3, ClassTemplateByteV2, {OperandIe, OperandImm8}},
    {0x58, 0x00, "BUPS", 2, ClassSelectImm8V1, {OperandImm8}},
    {0x59, 0x00, "BDNS", 2, ClassSelectImm8V1, {OperandImm8}},
    {0x5C, 0x00, "SUP", 2, ClassSelectImm8V1, {OperandImm8}},
    {0x5D, 0x00, "SDN", 2, ClassSelectImm8V1, {OperandImm8}},
    {0xD0, 0x00, "STW", 4, ClassTemplateWordV1, {OperandImm16, OperandIndSx}},
    {0xD0, 0x20, "STW", 4, ClassTemplateWordV1, {OperandImm16, OperandIndSy}},
    {0xD0, 0x40, "STW", 4, ClassTemplateWordV1, {OperandImm16, OperandIndSz}},
    {0xD1, 0x00, "LDW", 4, ClassSelectV1WordV2, {OperandReg, OperandImm16}},
    {0xD5, 0x00, "PSRM", 3, ClassSelectV2CountV3, {OperandSx, OperandReg, OperandCount}},
    {0xD5, 0x20, "PSRM", 3, ClassSelectV2CountV3, {OperandSy, OperandReg, OperandCount}},
    {0xD5, 0x40, "PSRM", 3, ClassSelectV2CountV3, {OperandSz, OperandReg, OperandCount}},
    {0xD6, 0x00, "PRE", 4, ClassTemplateWordV2, {OperandIx, OperandImm16}},
    {0xD6, 0x20, "PRE", 4, ClassTemplateWordV2, {OperandIy, OperandImm16}},
    {0xD6, 0x40, "PRE", 4, ClassTemplateWordV2, {OperandIz, OperandImm16}},
    {0xD6, 0x60, "PRE", 4, ClassTemplateWordV2, {OperandUs, OperandImm16}},
    {0xD7, 0x00, "PRE", 4, ClassTemplateWordV2, {OperandSs, OperandImm16}},
    {0xDF, 0x00, "JP", 2, ClassSelectV1, {OperandInd}},
};

// The entries of the families and single entries in the order they are
// expanded; `count` is the number produced, also when it exceeds the capacity.
struct ExpandedEntries {
  // Has the size of the final table; if fewer rows are added, the tail keeps its initial values
  // and would be sorted in with the real rows.
  std::array<InstructionEntry, kInstructionCount> entries{};
  size_t count = 0;

  // Appends one finished row. All expanders go through here, which keeps the capacity test and the
  // count in one place.
  constexpr void Add(std::string_view mnemonic, uint8_t opcode, uint8_t secondByteTemplate,
                     uint8_t length, uint8_t encodingClass,
                     const std::array<uint16_t, 4>& operandKinds) {
    // Rows past the capacity are dropped but still counted, so a comparison of count with
    // kInstructionCount shows a surplus as well as a shortage.
    if (count < entries.size()) {
      InstructionEntry& entry = entries[count];
      entry.opcode = opcode;
      entry.secondByteTemplate = secondByteTemplate;
      entry.length = length;
      entry.encodingClass = encodingClass;
      // The copy has no bound of its own, so the mnemonic must fit the entry's field; after a
      // shorter one the rest of the field keeps its initial value.
      std::copy(mnemonic.begin(), mnemonic.end(), entry.mnemonic.begin());
      entry.operandKinds = operandKinds;
    }
    ++count;
  }
};

// Works on a copy, so the shared form stays intact for the next member. For PSR with OperandSy,
// {kMemberOperand, OperandReg} becomes {OperandSy, OperandReg}; kinds without the placeholder come
// back unchanged, which lets ExpandDirect call this for every family.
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
  // Relies on the four prefix kinds lying 0x100 apart in the order IX+, IX-, IZ+, IZ-. IZ with "-"
  // gives (2 + 1) << 8 = 0x300.
  const uint16_t shift = static_cast<uint16_t>(((iz ? 2 : 0) + (minus ? 1 : 0)) << 8);
  for (uint16_t& kind : kinds) {
    // Compares the high byte alone, so a prefix joined with a register, sub-kind or immediate
    // still matches, while plain registers and counts are left as they are.
    if ((kind & 0xFF00) == OperandIxPlus) {
      kind = static_cast<uint16_t>(kind + shift);
    }
  }
  return kinds;
}

// Crosses members with forms and adds slot × 0x20 to each template. PFL with slot 2 turns 0x00 and
// 0x80 into 0x40 and 0xC0. A nonzero slot is possible only where the forms leave bits 6..5 clear;
// otherwise two rows would get the same opcode and template.
constexpr void ExpandDirect(const FamilyRule& family, ExpandedEntries& out) {
  for (const FamilyMember& member : family.members) {
    for (const FormRule& form : family.forms) {
      out.Add(member.mnemonic, member.opcode,
              static_cast<uint8_t>(form.secondByteTemplate + member.slot * 0x20), form.length,
              form.encodingClass, WithMemberOperand(form.operandKinds, member.memberOperand));
    }
  }
}

// Yields four variants of each form. LDI at 0x2A with form template 0x20 becomes 0x2A/0x20 for
// IX+, 0x2A/0xA0 for IX-, 0x2B/0x20 for IZ+ and 0x2B/0xA0 for IZ-. The opcode, template and
// operand prefix must change together, or a row would describe another addressing form than its
// bytes.
constexpr void ExpandIndexVariants(const FamilyRule& family, ExpandedEntries& out) {
  for (const FamilyMember& member : family.members) {
    for (const bool iz : {false, true}) {
      for (const bool minus : {false, true}) {
        for (const FormRule& form : family.forms) {
          out.Add(member.mnemonic, static_cast<uint8_t>(member.opcode + (iz ? 1 : 0)),
                  static_cast<uint8_t>(form.secondByteTemplate + (minus ? 0x80 : 0)), form.length,
                  form.encodingClass, WithIndexPrefix(form.operandKinds, iz, minus));
        }
      }
    }
  }
}

// Needs at least two forms, read by position. CAL at 0x70 yields 0x70 with OperandCondZ up to 0x76
// with OperandCondLnz, then 0x77 without a condition.
constexpr void ExpandConditions(const FamilyRule& family, ExpandedEntries& out) {
  const FormRule& conditional = family.forms[0];
  const FormRule& unconditional = family.forms[1];
  for (const FamilyMember& member : family.members) {
    // The loop index is both the position in kConditionOfOpcode and the amount added to the
    // opcode, so the base opcode must have bits 2..0 clear for them to equal the condition.
    for (size_t condition = 0; condition < std::size(kConditionOfOpcode); ++condition) {
      out.Add(member.mnemonic, static_cast<uint8_t>(member.opcode + condition),
              conditional.secondByteTemplate, conditional.length, conditional.encodingClass,
              WithMemberOperand(conditional.operandKinds, kConditionOfOpcode[condition]));
    }
    // The table of conditions has seven elements, so this lands on opcode + 7, right after the
    // last conditional one.
    out.Add(member.mnemonic, static_cast<uint8_t>(member.opcode + std::size(kConditionOfOpcode)),
            unconditional.secondByteTemplate, unconditional.length, unconditional.encodingClass,
            unconditional.operandKinds);
  }
}

// Gathers the unsorted rows together with their number; the caller that needs to check the total
// must use this result, because the sorted table no longer carries the count.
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
  for (const SingleEntry& single : kSingleEntries) {
    out.Add(single.mnemonic, single.opcode, single.secondByteTemplate, single.length,
            single.encodingClass, single.operandKinds);
  }
  return out;
}

// Orders by opcode first and template second: PPO at 0x14/0x00 comes before PFL at 0x14/0x40,
// which comes before the jump form of PPO at 0x14/0x80. Two rows equal in both would have no
// defined order under std::sort, so each pair has to be unique.
constexpr bool OrderedBefore(const InstructionEntry& a, const InstructionEntry& b) {
  return a.opcode != b.opcode ? a.opcode < b.opcode : a.secondByteTemplate < b.secondByteTemplate;
}

// Takes the rows without looking at count, so this step does not notice a total that differs from
// kInstructionCount. The position after sorting is the index by which the encoder finds an entry.
// Sorting in a constant expression needs the constexpr std::sort of C++20.
constexpr std::array<InstructionEntry, kInstructionCount> BuildInstructionTable() {
  std::array<InstructionEntry, kInstructionCount> table = ExpandInstructionRules().entries;
  std::sort(table.begin(), table.end(), OrderedBefore);
  return table;
}

}  // namespace hd61700
