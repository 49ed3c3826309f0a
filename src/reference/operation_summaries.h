/*
 * Holds one short English description for each processor operation and looks it up by the
 * operation's enumerator value. The table is a constant array whose row number equals the numeric
 * value of the operation it describes, so a lookup is a plain index with no search. A check run by
 * the compiler walks the table and stops the build when a row is out of place or has no text. The
 * reference generator fetches a text for each distinct operation among a mnemonic's entries and
 * joins them into the paragraph under its heading.
 */
#pragma once

#include <array>
#include <string_view>

#include "mc/operation.h"

namespace hd61700 {

// What an operation does, in a few words, for the instruction reference;
// what it changes beyond its destination (flags, index and stack registers)
// comes from the operation facts, not from these texts.
struct OperationSummary {
  // Repeats the row's own position, so that the order can be checked; the lookup itself does not
  // read it. The default has the value 0, so a row left out at the end of the table cannot pass
  // for the right one.
  Operation operation = Operation::None;
  // A phrase without a final full stop, since MnemonicSummary raises a lower-case first letter and
  // adds the stop: "jumps" is printed as "Jumps."
  std::string_view text;
};

// A new operation needs its row at the same position as its enumerator, not just anywhere in the
// list. The array size is kOperationCount, so a surplus row does not compile, while a shortage
// leaves empty rows at the end, which SummariesInOrder rejects.
inline constexpr std::array<OperationSummary, kOperationCount> kOperationSummaries{{
    {Operation::None, "no operation carries this"},
    {Operation::Add, "adds the source to the destination"},
    {Operation::AddCompare, "adds like AD and sets the flags, writing nothing"},
    {Operation::Subtract, "subtracts the source from the destination"},
    {Operation::SubtractCompare, "subtracts like SB and sets the flags, writing nothing"},
    {Operation::AddBcd, "adds two binary-coded decimal digits a byte"},
    {Operation::AddBcdCompare, "adds in decimal like ADB and sets the flags, writing nothing"},
    {Operation::SubtractBcd, "subtracts two binary-coded decimal digits a byte"},
    {Operation::SubtractBcdCompare,
     "subtracts in decimal like SBB and sets the flags, writing nothing"},
    {Operation::And, "ANDs the source into the destination; C is 0"},
    {Operation::AndCompare, "ANDs like AN and sets the flags, writing nothing"},
    {Operation::Nand, "NANDs the source into the destination; C is 1"},
    {Operation::NandCompare, "NANDs like NA and sets the flags, writing nothing"},
    {Operation::Or, "ORs the source into the destination; C is 1"},
    {Operation::OrCompare, "ORs like OR and sets the flags, writing nothing"},
    {Operation::Xor, "exclusive-ORs the source into the destination; C is 0"},
    {Operation::XorCompare, "exclusive-ORs like XR and sets the flags, writing nothing"},
    {Operation::Load, "loads the destination from the source"},
    {Operation::LoadIncrement, "loads from memory through IX or IZ, moving it up"},
    {Operation::LoadDecrement, "loads from memory through IX or IZ, downward, moving it down"},
    {Operation::Store, "stores the source into the destination"},
    {Operation::StoreIncrement, "stores into memory through IX or IZ, moving it up"},
    {Operation::StoreDecrement, "stores into memory through IX or IZ, downward, moving it down"},
    {Operation::RotateDown, "rotates right through the carry"},
    {Operation::RotateUp, "rotates left through the carry"},
    {Operation::ShiftDown, "shifts right one bit; C is the bit shifted out"},
    {Operation::ShiftUp, "shifts left one bit; C is the bit shifted out"},
    {Operation::DigitShiftDown, "shifts right one decimal digit (four bits); C is 0"},
    {Operation::DigitShiftUp, "shifts left one decimal digit (four bits); C is 0"},
    {Operation::ByteShiftDown, "shifts right one byte; C is 0"},
    {Operation::ByteShiftUp, "shifts left one byte; C is 0"},
    {Operation::Negate, "negates (two's complement); C is 1 unless the result is 0"},
    {Operation::Invert, "inverts every bit (one's complement); C is 1"},
    {Operation::PutSpecificIndex, "puts a register number (low five bits) into SX, SY or SZ"},
    {Operation::GetSpecificIndex, "gets the register number SX, SY or SZ holds"},
    {Operation::PutByteRegister, "puts a byte into an 8-bit register"},
    {Operation::GetByteRegister, "gets an 8-bit register"},
    {Operation::PutWordRegister, "puts a word into a 16-bit register"},
    {Operation::GetWordRegister, "gets a 16-bit register"},
    {Operation::PutFlags, "puts bits 7..4 of the source into the flag register"},
    {Operation::GetFlags, "gets the flag register"},
    {Operation::GetPort, "gets the 8-bit port's input lines"},
    {Operation::LcdStore, "writes to the display controller"},
    {Operation::LcdLoad, "reads from the display controller"},
    {Operation::PutLcdControl, "writes the display controller's control lines"},
    {Operation::PushSystem, "pushes registers on the system stack"},
    {Operation::PushUser, "pushes registers on the user stack"},
    {Operation::PopSystem, "pops registers from the system stack"},
    {Operation::PopUser, "pops registers from the user stack"},
    {Operation::Jump, "jumps"},
    {Operation::Call, "calls a routine, pushing the address of its own last byte"},
    {Operation::Return, "returns to the address popped plus one"},
    {Operation::ReturnFromInterrupt, "returns from an interrupt to the address popped"},
    {Operation::Trap, "calls the routine at &H0022"},
    {Operation::BlockTransferUp,
     "copies memory from IX to IZ upward until IX reaches IY; IX and IZ end at the last byte"},
    {Operation::BlockTransferDown,
     "copies memory from IX to IZ downward until IX reaches IY; IX and IZ end at the last byte"},
    {Operation::BlockTransferUpStop,
     "copies upward as BUP, also stopping after the byte given; IX and IZ end at the last byte"},
    {Operation::BlockTransferDownStop,
     "copies downward as BDN, also stopping after the byte given; IX and IZ end at the last "
     "byte"},
    {Operation::SearchUp,
     "searches upward from IX for the byte given, up to IY; IX ends at the last byte read"},
    {Operation::SearchDown,
     "searches downward from IX for the byte given, down to IY; IX ends at the last byte read"},
    {Operation::NoOperation, "does nothing"},
    {Operation::ClearTimer, "clears the timer TM"},
    {Operation::FastClock, "selects the fast clock"},
    {Operation::SlowClock, "selects the slow clock"},
    {Operation::CancelInterrupt, "clears the highest pending interrupt request"},
    {Operation::PowerOff, "powers the processor down until a wake-up"},
    {Operation::Unknown, "an encoding whose behaviour is not known; the simulator stops at it"},
}};

// Being constexpr, it can run inside the static_assert below and costs nothing when the program
// runs.
constexpr bool SummariesInOrder() {
  for (size_t i = 0; i < kOperationSummaries.size(); ++i) {
    // With the rows of Add and AddCompare swapped, i = 1 would find AddCompare, whose value is 2,
    // and the check would fail. The second test catches a row that names the right operation but
    // has an empty text.
    if (static_cast<size_t>(kOperationSummaries[i].operation) != i ||
        kOperationSummaries[i].text.empty()) {
      return false;
    }
  }
  return true;
}
// SummaryOf relies on this: without it a misplaced row would compile and put the wrong description
// in the reference.
static_assert(SummariesInOrder(), "one summary per operation, in the order of Operation");

// The operation must be one of the enumerators counted by kOperationCount, because the array index
// is not range-checked at run time. The view returned points at a string literal, so it stays
// valid for the whole program.
constexpr std::string_view SummaryOf(Operation operation) {
  return kOperationSummaries[static_cast<size_t>(operation)].text;
}

}  // namespace hd61700
