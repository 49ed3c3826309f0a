#pragma once

#include <cstdint>

namespace hd61700 {

// What an instruction does when it runs, one value per distinct behaviour:
// code that acts on an instruction switches on this, never on its mnemonic.
// Where the data comes from and goes to is said by the entry's operand kinds
// and roles, so `AD $1,$2`, `AD $1,5` and `AD (IX+$2),$1` are all Add; how
// many bytes it moves is the entry's Width.
enum class Operation : uint8_t {
  None,  // no entry carries it: the table's compile-time check rejects it

  // Register and memory arithmetic; the Compare forms compute and set the
  // flags like their partner but write nothing.
  Add,
  AddCompare,
  Subtract,
  SubtractCompare,
  AddBcd,
  AddBcdCompare,
  SubtractBcd,
  SubtractBcdCompare,
  And,
  AndCompare,
  Nand,
  NandCompare,
  Or,
  OrCompare,
  Xor,
  XorCompare,

  // Transfers between registers, memory and immediates. The Increment forms
  // leave the index register one past the last byte accessed; the Decrement
  // forms access memory downward and leave it at the last byte.
  Load,
  LoadIncrement,
  LoadDecrement,
  Store,
  StoreIncrement,
  StoreDecrement,

  // One register (or a pair, or a run of n) shifted, negated or inverted in
  // place. Rotates go through the carry.
  RotateDown,
  RotateUp,
  ShiftDown,
  ShiftUp,
  DigitShiftDown,
  DigitShiftUp,
  ByteShiftDown,
  ByteShiftUp,
  Negate,
  Invert,

  // The specific index registers SX, SY, SZ; the 8-bit registers PE, PD,
  // IB, UA, IA, IE, TM; the 16-bit registers IX, IY, IZ, US, SS, KY; the
  // flag register; the port.
  PutSpecificIndex,
  GetSpecificIndex,
  PutByteRegister,
  GetByteRegister,
  PutWordRegister,
  GetWordRegister,
  PutFlags,
  GetFlags,
  GetPort,

  // The display controller's bus.
  LcdStore,
  LcdLoad,
  PutLcdControl,

  // The system stack (SS) and the user stack (US).
  PushSystem,
  PushUser,
  PopSystem,
  PopUser,

  // Control transfer; a condition operand makes it conditional.
  Jump,
  Call,
  Return,
  ReturnFromInterrupt,
  Trap,

  // Block transfer from IX to IZ and search from IX, both ending at IY; the
  // Stop forms also end on the byte given.
  BlockTransferUp,
  BlockTransferDown,
  BlockTransferUpStop,
  BlockTransferDownStop,
  SearchUp,
  SearchDown,

  // Processor control.
  NoOperation,
  ClearTimer,
  FastClock,
  SlowClock,
  CancelInterrupt,
  PowerOff,

  // An encoding the table accepts but whose behaviour is not known.
  Unknown,
};

constexpr int kOperationCount = static_cast<int>(Operation::Unknown) + 1;

// How many bytes the data operands span: one, a register pair or 16-bit
// value, or the count operand's n. Operations without data are Byte.
enum class Width : uint8_t {
  Byte,
  Word,
  Multiple,
};

// What an operand is to its operation.
enum class OperandRole : uint8_t {
  None,         // no operand in this position
  Destination,  // receives the result; read too where the operation reads it
                // (a Compare operation computes it without writing)
  Source,       // only read
  Count,        // the number of bytes of a Multiple operation
  Condition,    // the flag condition of a conditional jump, call or return
  Target,       // where a jump or call goes: absolute, relative or via a register
  JumpAfter,    // the optional relative jump taken after the operation
  Unknown,      // a data operand of an Unknown operation
};

}  // namespace hd61700
