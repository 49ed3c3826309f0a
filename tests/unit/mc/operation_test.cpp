/*
 * Compares what the instruction table says about behaviour (operation, data width and the role of
 * each operand) with a hand-written list of forms. Each listed form is looked up by its opcode and
 * second-byte template, and the three properties of the entry found are compared with the case.
 * Two further tests scan the whole table instead, one for the opcodes marked Unknown and one for
 * entries that contradict each other. Nothing is modified, so the tests are independent of one
 * another.
 */
#include "mc/operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "mc/instruction_table.h"

namespace hd61700 {
namespace {

using Role = OperandRole;

// Searches the table from the start and returns a pointer to the entry inside it, or null when the
// pair does not occur. The template has to match exactly, with the register bits clear: opcode
// 0x8A with 0x60 finds ADBW, whereas 0x61, which also holds register 1, finds nothing. The table
// holds each pair of opcode and template at most once, so the first match is the only one.
const InstructionEntry* FindEntry(uint8_t opcode, uint8_t secondByteTemplate) {
  const auto found = std::find_if(
      InstructionTable.begin(), InstructionTable.end(), [&](const InstructionEntry& e) {
        return e.opcode == opcode && e.secondByteTemplate == secondByteTemplate;
      });
  return found == InstructionTable.end() ? nullptr : &*found;
}

// One expected entry. The first two fields select it in the table and the last three are compared
// with it; a wrong text in the form field would mislead the reader of a failure but fail no test.
struct OperationCase {
  uint8_t opcode;
  // Holds the top three bits of byte 1. In the ADB form with a jump, 0xE0 is 0x80 for the jump
  // plus 0x60 for a second operand that is a numbered register. In the indexed forms 0x80 marks
  // the minus sign instead, as in LDI $r,(IX-$SX). Forms of a single byte, such as NOP, use 0.
  uint8_t secondByteTemplate;
  const char* form;  // the entry as the table writes it, for the failure message
  // The operation is independent of the data width and need not follow the mnemonic's spelling:
  // ADB, ADBW and ADBM are all AddBcd, JP and JR are both Jump, and CMPM is Negate.
  Operation operation;
  // Separates forms that share an operation: AddBcd is Byte for ADB, Word for ADBW and Multiple
  // for ADBM, which has a count operand. Byte also serves where no data is moved, so NOP, RTN and
  // even JP with its two-byte address are Byte.
  Width width;
  // Roles stand in the order the operands are written, which is not always destination first: ST
  // $r,($p) is Source then Destination, while LDW $r,($p) is the reverse. A register changed in
  // place, as by INV, is listed just as Destination although its old value is read too. Target is
  // where a jump or call itself goes, whereas JumpAfter is the extra jump attached to another
  // operation. Positions left out of a case are value-initialised.
  std::array<Role, 4> roles;
};

// One or more forms of every family, the operation and operand order as the
// CPU executes them: where the result goes, what is only read, what selects.
const OperationCase kOperationCases[] = {
    {0x00,
     0x00,
     "ADC $d,$SX",
     Operation::AddCompare,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x0A,
     0xE0,
     "ADB $d,$s,JR r",
     Operation::AddBcd,
     Width::Byte,
     {Role::Destination, Role::Source, Role::JumpAfter}},
    {0x4B,
     0x00,
     "SBB $d,n",
     Operation::SubtractBcd,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x8A, 0x60, "ADBW $d,$s", Operation::AddBcd, Width::Word, {Role::Destination, Role::Source}},
    {0x8D, 0x60, "NAW $d,$s", Operation::Nand, Width::Word, {Role::Destination, Role::Source}},
    {0x82, 0x60, "LDW $d,$s", Operation::Load, Width::Word, {Role::Destination, Role::Source}},
    {0x10, 0x60, "ST $r,($p)", Operation::Store, Width::Byte, {Role::Source, Role::Destination}},
    {0x91,
     0xE0,
     "LDW $r,($p),JR r",
     Operation::Load,
     Width::Word,
     {Role::Destination, Role::Source, Role::JumpAfter}},
    {0x14, 0x00, "PPO $r", Operation::PutLcdControl, Width::Byte, {Role::Source}},
    {0x14, 0x40, "PFL $r", Operation::PutFlags, Width::Byte, {Role::Source}},
    {0x1C, 0x00, "GPO $r", Operation::GetPort, Width::Byte, {Role::Destination}},
    {0x9C, 0x40, "GFLW $r", Operation::GetFlags, Width::Word, {Role::Destination}},
    {0x1B, 0x40, "INV $r", Operation::Invert, Width::Byte, {Role::Destination}},
    {0x98, 0x00, "RODW $r", Operation::RotateDown, Width::Word, {Role::Destination}},
    {0x1A,
     0xA0,
     "DIU $r,JR r",
     Operation::DigitShiftUp,
     Width::Byte,
     {Role::Destination, Role::JumpAfter}},
    {0x12, 0x00, "STL $r", Operation::LcdStore, Width::Byte, {Role::Source}},
    {0x93, 0x00, "LDLW $r", Operation::LcdLoad, Width::Word, {Role::Destination}},
    {0x15,
     0x20,
     "PSR SY,$r",
     Operation::PutSpecificIndex,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x1D,
     0x00,
     "GSR SX,$r",
     Operation::GetSpecificIndex,
     Width::Byte,
     {Role::Source, Role::Destination}},
    {0x16,
     0x60,
     "PST UA,$r",
     Operation::PutByteRegister,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x1F,
     0x60,
     "GST TM,$r",
     Operation::GetByteRegister,
     Width::Byte,
     {Role::Source, Role::Destination}},
    {0x96,
     0x00,
     "PRE IX,$r",
     Operation::PutWordRegister,
     Width::Word,
     {Role::Destination, Role::Source}},
    {0x9F,
     0x60,
     "GRE KY,$r",
     Operation::GetWordRegister,
     Width::Word,
     {Role::Source, Role::Destination}},
    {0x21, 0x60, "ST $r,(IZ+$o)", Operation::Store, Width::Byte, {Role::Source, Role::Destination}},
    {0x2A,
     0x80,
     "LDI $r,(IX-$SX)",
     Operation::LoadIncrement,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0xA5,
     0x60,
     "STDW $r,(IZ+$o)",
     Operation::StoreDecrement,
     Width::Word,
     {Role::Source, Role::Destination}},
    {0x3D, 0x60, "AD (IZ+$o),$r", Operation::Add, Width::Byte, {Role::Destination, Role::Source}},
    {0xBA,
     0x00,
     "SBCW (IX+$SX),$r",
     Operation::SubtractCompare,
     Width::Word,
     {Role::Destination, Role::Source}},
    {0x6C,
     0x80,
     "LDD $r,(IX-n)",
     Operation::LoadDecrement,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x7F,
     0x00,
     "SB (IZ+n),$r",
     Operation::Subtract,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x30, 0x00, "JP Z,nn", Operation::Jump, Width::Byte, {Role::Condition, Role::Target}},
    {0x37, 0x00, "JP nn", Operation::Jump, Width::Byte, {Role::Target}},
    {0x75, 0x00, "CAL C,nn", Operation::Call, Width::Byte, {Role::Condition, Role::Target}},
    {0xB6, 0x00, "JR LNZ,r", Operation::Jump, Width::Byte, {Role::Condition, Role::Target}},
    {0xB7, 0x00, "JR r", Operation::Jump, Width::Byte, {Role::Target}},
    {0xF0, 0x00, "RTN Z", Operation::Return, Width::Byte, {Role::Condition}},
    {0xF7, 0x00, "RTN", Operation::Return, Width::Byte, {}},
    {0xDE, 0x00, "JP $r", Operation::Jump, Width::Byte, {Role::Target}},
    {0xDF, 0x00, "JP ($r)", Operation::Jump, Width::Byte, {Role::Target}},
    {0xC0,
     0xE0,
     "ADBCM $d,$s,n,JR r",
     Operation::AddBcdCompare,
     Width::Multiple,
     {Role::Destination, Role::Source, Role::Count, Role::JumpAfter}},
    {0xC2,
     0x60,
     "LDM $d,$s,n",
     Operation::Load,
     Width::Multiple,
     {Role::Destination, Role::Source, Role::Count}},
    {0xCA,
     0x00,
     "ADBM $d,k,n",
     Operation::AddBcd,
     Width::Multiple,
     {Role::Destination, Role::Source, Role::Count}},
    {0xE4,
     0x60,
     "STDM $r,(IX+$o),n",
     Operation::StoreDecrement,
     Width::Multiple,
     {Role::Source, Role::Destination, Role::Count}},
    {0xDA,
     0x20,
     "DIUM $r,n",
     Operation::DigitShiftUp,
     Width::Multiple,
     {Role::Destination, Role::Count}},
    {0xDB, 0x00, "CMPM $r,n", Operation::Negate, Width::Multiple, {Role::Destination, Role::Count}},
    {0xD3,
     0x00,
     "LDLM $r,n",
     Operation::LcdLoad,
     Width::Multiple,
     {Role::Destination, Role::Count}},
    {0xE6, 0x00, "PHSM $r,n", Operation::PushSystem, Width::Multiple, {Role::Source, Role::Count}},
    {0xEF,
     0x00,
     "PPUM $r,n",
     Operation::PopUser,
     Width::Multiple,
     {Role::Destination, Role::Count}},
    {0xA7, 0x00, "PHUW $r", Operation::PushUser, Width::Word, {Role::Source}},
    {0x2E, 0x00, "PPS $r", Operation::PopSystem, Width::Byte, {Role::Destination}},
    {0xDC, 0x00, "SUP $r", Operation::SearchUp, Width::Byte, {Role::Source}},
    {0x5D, 0x00, "SDN n", Operation::SearchDown, Width::Byte, {Role::Source}},
    {0x58, 0x00, "BUPS n", Operation::BlockTransferUpStop, Width::Byte, {Role::Source}},
    {0xD9, 0x00, "BDN", Operation::BlockTransferDown, Width::Byte, {}},
    {0x50, 0x20, "ST n,($SY)", Operation::Store, Width::Byte, {Role::Source, Role::Destination}},
    {0x51, 0x00, "ST n,$r", Operation::Store, Width::Byte, {Role::Source, Role::Destination}},
    {0xD0, 0x40, "STW nn,($SZ)", Operation::Store, Width::Word, {Role::Source, Role::Destination}},
    {0xD1, 0x00, "LDW $r,nn", Operation::Load, Width::Word, {Role::Destination, Role::Source}},
    {0x55,
     0x40,
     "PSR SZ,k",
     Operation::PutSpecificIndex,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0x57,
     0x20,
     "PST IE,n",
     Operation::PutByteRegister,
     Width::Byte,
     {Role::Destination, Role::Source}},
    {0xD7,
     0x00,
     "PRE SS,nn",
     Operation::PutWordRegister,
     Width::Word,
     {Role::Destination, Role::Source}},
    {0x54, 0x40, "PFL n", Operation::PutFlags, Width::Byte, {Role::Source}},
    {0xF8, 0x00, "NOP", Operation::NoOperation, Width::Byte, {}},
    {0xF9, 0x00, "CLT", Operation::ClearTimer, Width::Byte, {}},
    {0xFC, 0x00, "CANI", Operation::CancelInterrupt, Width::Byte, {}},
    {0xFD, 0x00, "RTNI", Operation::ReturnFromInterrupt, Width::Byte, {}},
    {0xFE, 0x00, "OFF", Operation::PowerOff, Width::Byte, {}},
    {0xFF, 0x00, "TRP", Operation::Trap, Width::Byte, {}},
    {0x43,
     0x80,
     "LDC $d,n,JR r",
     Operation::Unknown,
     Width::Byte,
     {Role::Unknown, Role::Unknown, Role::JumpAfter}},
    {0xD5,
     0x20,
     "PSRM SY,$r,n",
     Operation::Unknown,
     Width::Multiple,
     {Role::Unknown, Role::Unknown, Role::Count}},
};

TEST(Operation, EachFormNamesItsOperationWidthAndRoles) {
  for (const OperationCase& c : kOperationCases) {
    const InstructionEntry* entry = FindEntry(c.opcode, c.secondByteTemplate);
    // This must stop the test, since the lines below dereference the pointer. It also ends the
    // loop, so the cases after a missing entry are not checked in that run.
    ASSERT_NE(entry, nullptr) << c.form;
    EXPECT_EQ(entry->operation, c.operation) << c.form;
    EXPECT_EQ(entry->width, c.width) << c.form;
    // All four positions are compared, including the unused ones, so an entry with a role too many
    // fails just like one with a role missing.
    EXPECT_EQ(entry->operandRoles, c.roles) << c.form;
  }
}

// The opcodes the table encodes but whose behaviour is not known, and no
// others, carry the Unknown operation.
TEST(Operation, UnknownExactlyForTheNineOpcodesWithoutKnownBehaviour) {
  // Several entries of one opcode collapse into one element here. Storing int rather than uint8_t
  // makes a failure print numbers instead of characters.
  std::set<int> unknown;
  for (const InstructionEntry& entry : InstructionTable) {
    // One Unknown entry is enough to put its opcode in the set, so this alone does not prove that
    // every form of the opcode is Unknown. For forms sharing a mnemonic, the next test closes that
    // gap.
    if (entry.operation == Operation::Unknown) {
      unknown.insert(entry.opcode);
    }
  }
  // Equality checks both directions: an opcode that gains a known operation has to leave this
  // list, and a newly Unknown one has to join it. LDC at 0x43 and PSRM at 0xD5 also appear among
  // the cases above, where their first two roles are Unknown but the jump and the count are still
  // named.
  EXPECT_EQ(unknown, (std::set<int>{0x03, 0x43, 0x83, 0xC3, 0x94, 0x95, 0x9D, 0xD4, 0xD5}));
}

// An instruction's behaviour does not depend on which operand form wrote it:
// all entries of one mnemonic on one opcode agree on operation and width.
TEST(Operation, FormsOfOneMnemonicAndOpcodeAgree) {
  // The opcode alone would not do as a key, because one opcode can carry several mnemonics: 0x14
  // holds both PPO, which is PutLcdControl, and PFL, which is PutFlags.
  std::map<std::pair<int, std::string>, std::pair<Operation, Width>> seen;
  for (const InstructionEntry& entry : InstructionTable) {
    const auto key = std::make_pair(int{entry.opcode}, std::string(entry.Mnemonic()));
    // Roles are left out on purpose, because they do differ between forms: a form with an attached
    // jump has a JumpAfter that the plain form lacks.
    const auto value = std::make_pair(entry.operation, entry.width);
    // The first entry with a given key is stored and becomes the reference. For later ones emplace
    // leaves the map unchanged and returns the stored pair, so they are compared with that first
    // entry. Of the eight ADC entries at opcode 0x00, seven are compared in this way.
    const auto [place, inserted] = seen.emplace(key, value);
    EXPECT_TRUE(inserted || place->second == value) << entry.Mnemonic() << " " << int{entry.opcode};
  }
}

}  // namespace
}  // namespace hd61700
