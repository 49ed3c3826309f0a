#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "mc/operation.h"

namespace hd61700 {

// The family of handlers that carries an operation out.
enum class OperationGroup : uint8_t {
  Arithmetic,        // a register, pair, run or memory byte with a second operand; flags
  Transfer,          // loads and stores between registers, memory and immediates
  OneRegister,       // a register, pair or run shifted, negated or inverted in place
  SpecificIndex,     // SX, SY, SZ
  SpecialRegister,   // the 8-bit and 16-bit registers by their slot
  Flags,             // the flag register
  Port,              // the 8-bit port
  Display,           // the display controller's bus
  Stack,             // the system and user stacks
  ControlTransfer,   // jumps, calls, returns
  Block,             // block transfer and search
  ProcessorControl,  // the timer, clock modes, interrupts, power
  Unknown,           // no known behaviour
};

// What an operation does to the path of execution when its condition, if
// any, holds. How a form's condition or optional jump changes it is
// `ControlFlowOf` (mc/control_flow.h).
enum class Branch : uint8_t {
  None,    // the next instruction follows
  Jump,    // elsewhere
  Call,    // elsewhere, and back to the next instruction
  Return,  // to where the stack says
};

// The arithmetic of an operation that computes a result from two operands.
enum class Arithmetic : uint8_t {
  None,
  Binary,   // with the carry or borrow out of the top bit
  Decimal,  // two BCD digits a byte, with the decimal carry or borrow
  Logic,    // bit by bit, a fixed carry
};

// The flags an operation changes. Whatever sets flags from a result sets
// Z, C, LZ and UZ together; SW, APO and bits 1..0 are left alone.
enum class FlagChange : uint8_t {
  None,
  FromResult,   // Z, C, LZ and UZ from the result
  FromOperand,  // Z, C, LZ and UZ from bits 7..4 of the operand (F's bits 7..4)
  PowerOff,     // APO, from SW
};

// Which registers a pair or run covers: the named one and those above it,
// or the named one and those below it (the "down" forms, pushes). An
// indexed transfer walks memory the same way, and so do block transfers
// and searches.
enum class RunDirection : uint8_t { Up, Down };

// What an indexed transfer leaves in its index register (IX or IZ).
enum class IndexUpdate : uint8_t {
  None,      // unchanged
  PastLast,  // one past the last byte accessed (the run went up)
  AtLast,    // at the last byte accessed (the run went down)
};

// The stack an operation moves and which way: a push lowers its pointer by
// the bytes pushed, a pop raises it. A call pushes its return address (two
// bytes), a return pops it.
enum class StackUse : uint8_t { None, PushSystem, PopSystem, PushUser, PopUser };

constexpr bool Pushes(StackUse use) {
  return use == StackUse::PushSystem || use == StackUse::PushUser;
}
// The user stack (US), else the system stack (SS).
constexpr bool OnUserStack(StackUse use) {
  return use == StackUse::PushUser || use == StackUse::PopUser;
}

// How the Z flag is judged from a result.
enum class ZeroRule : uint8_t {
  None,             // Z is left alone
  AllBytes,         // every result byte is 0
  BytesAndCarries,  // every result byte is 0 and no byte carried or borrowed
  LastByte,         // the last byte written is 0
};

// An operation's Z rule by width; binary word arithmetic on memory through
// IX or IZ has its own.
struct ZeroRules {
  ZeroRule byte = ZeroRule::None;
  ZeroRule word = ZeroRule::None;
  ZeroRule multiple = ZeroRule::None;
  ZeroRule wordInMemory = ZeroRule::None;
};

// Whether a result is zero by `rule`: `all` is the OR of its bytes, `last`
// the last byte written, `carried` whether any byte carried or borrowed.
constexpr bool ZeroBy(ZeroRule rule, uint8_t all, uint8_t last, bool carried) {
  switch (rule) {
    case ZeroRule::AllBytes:
      return all == 0;
    case ZeroRule::BytesAndCarries:
      return all == 0 && !carried;
    case ZeroRule::LastByte:
      return last == 0;
    case ZeroRule::None:
      break;
  }
  return false;
}

// Where a form's data lie, as far as its time goes: memory through an
// index register, memory through a register pair, an immediate (or a jump's
// address or displacement), or registers alone.
enum class DataPlace : uint8_t { Registers, Immediate, Pointer, Indexed };
constexpr size_t kDataPlaceCount = 4;

// The processor's charge for a form, its fetch included, by width; an M form
// adds `perByte` for each byte of its count, a block transfer or search for
// each byte after the first.
struct Timing {
  uint8_t byte = 0;
  uint8_t word = 0;
  uint8_t multiple = 0;
  uint8_t perByte = 0;
};

// An operation's timing at each data place.
struct Timings {
  std::array<Timing, kDataPlaceCount> byPlace{};

  constexpr Timings With(DataPlace place, Timing timing) const {
    Timings changed = *this;
    changed.byPlace[static_cast<size_t>(place)] = timing;
    return changed;
  }
};

constexpr Timings Everywhere(Timing timing) {
  return {{timing, timing, timing, timing}};
}

// One width only, one charge.
constexpr Timings Fixed(uint8_t cycles) {
  return Everywhere({cycles, cycles, cycles, 0});
}

// The extra charge of an optional jump after the operation.
constexpr uint8_t kOptionalJumpCycles = 3;

// One record per operation, in the order of `Operation`.
struct OperationFacts {
  Operation operation = Operation::None;
  OperationGroup group = OperationGroup::Unknown;
  Branch branch = Branch::None;
  Arithmetic arithmetic = Arithmetic::None;
  bool writesResult = false;  // false: the Compare forms, which only set the flags
  Timings timings;
  ZeroRules zero;
  uint8_t takenCharge = 0;  // added when a call is taken
  FlagChange flags = FlagChange::None;
  RunDirection run = RunDirection::Up;
  IndexUpdate index = IndexUpdate::None;
  StackUse stack = StackUse::None;

  constexpr OperationFacts Changing(FlagChange change) const {
    OperationFacts changed = *this;
    changed.flags = change;
    return changed;
  }
  constexpr OperationFacts Running(RunDirection direction) const {
    OperationFacts changed = *this;
    changed.run = direction;
    return changed;
  }
  constexpr OperationFacts Updating(IndexUpdate update) const {
    OperationFacts changed = *this;
    changed.index = update;
    return changed;
  }
  constexpr OperationFacts Using(StackUse use) const {
    OperationFacts changed = *this;
    changed.stack = use;
    return changed;
  }
};

namespace facts_detail {
constexpr OperationFacts Compute(Operation operation, Arithmetic arithmetic, bool writes,
                                 Timings timings, ZeroRules zero) {
  return OperationFacts{
      operation, OperationGroup::Arithmetic, Branch::None, arithmetic, writes, timings, zero}
      .Changing(FlagChange::FromResult);
}
constexpr OperationFacts Plain(Operation operation, OperationGroup group, Timings timings) {
  return {operation, group, Branch::None, Arithmetic::None, true, timings, {}};
}
// An operation that sets the flags from its result, Z judged by `zero`.
constexpr OperationFacts Flagged(Operation operation, OperationGroup group, Timings timings,
                                 ZeroRules zero) {
  return OperationFacts{operation, group, Branch::None, Arithmetic::None, true, timings, zero}
      .Changing(FlagChange::FromResult);
}
constexpr OperationFacts Control(Operation operation, Branch branch, Timings timings,
                                 uint8_t takenCharge = 0) {
  return {operation,  OperationGroup::ControlTransfer, branch, Arithmetic::None, false, timings, {},
          takenCharge};
}

constexpr ZeroRule kAll = ZeroRule::AllBytes;
constexpr ZeroRule kCarries = ZeroRule::BytesAndCarries;
// A carry or borrow out of either byte of a word in memory counts as a
// non-zero result.
constexpr ZeroRules kBinaryZero = {kAll, kAll, kAll, kCarries};
// So does a decimal carry or borrow out of either byte of a pair, but not
// one out of an M form's bytes.
constexpr ZeroRules kDecimalZero = {kAll, kCarries, kAll, kAll};
constexpr ZeroRules kAllZero = {kAll, kAll, kAll, kAll};
// The M digit shifts judge Z by the last byte alone.
constexpr ZeroRules kDigitZero = {kAll, kAll, ZeroRule::LastByte, kAll};

// Binary arithmetic on memory through an index register takes longer.
constexpr Timings kBinary = Everywhere({6, 11, 5, 5}).With(DataPlace::Indexed, {12, 18, 0, 0});
constexpr Timings kDecimal = Everywhere({6, 11, 5, 5});
constexpr Timings kLogic = Everywhere({6, 11, 3, 3});
// ST n,$r takes a memory instruction's time, LD $r,n not; LDW $r,nn does.
constexpr Timings kTransferUp = Everywhere({6, 11, 5, 5})
                                    .With(DataPlace::Pointer, {11, 14, 0, 0})
                                    .With(DataPlace::Indexed, {11, 14, 8, 3});
constexpr Timings kLoad = kTransferUp.With(DataPlace::Immediate, {6, 14, 0, 0});
constexpr Timings kStore = kTransferUp.With(DataPlace::Immediate, {11, 11, 0, 0});
constexpr Timings kTransferDown = Everywhere({9, 12, 6, 3});
constexpr Timings kShift = Everywhere({6, 14, 3, 5});
constexpr Timings kComplement = Everywhere({6, 11, 3, 5});
constexpr Timings kRegisterRead = Everywhere({6, 11, 6, 0});
constexpr Timings kDisplay = Everywhere({14, 22, 6, 8});
constexpr Timings kPush = Everywhere({12, 15, 6, 3});
constexpr Timings kPop = Everywhere({14, 17, 8, 3});
// A jump through a register takes longer than to an address in the bytes.
constexpr Timings kJump =
    Fixed(6).With(DataPlace::Registers, {8, 8, 8, 0}).With(DataPlace::Pointer, {8, 8, 8, 0});
constexpr Timings kBlock = Everywhere({12, 12, 12, 6});
}  // namespace facts_detail

inline constexpr std::array<OperationFacts, kOperationCount> kOperationFacts = [] {
  using namespace facts_detail;
  using enum Operation;
  using Group = OperationGroup;
  return std::array<OperationFacts, kOperationCount>{{
      {None, Group::Unknown, Branch::None, Arithmetic::None, false, Fixed(0), {}},
      Compute(Add, Arithmetic::Binary, true, kBinary, kBinaryZero),
      Compute(AddCompare, Arithmetic::Binary, false, kBinary, kBinaryZero),
      Compute(Subtract, Arithmetic::Binary, true, kBinary, kBinaryZero),
      Compute(SubtractCompare, Arithmetic::Binary, false, kBinary, kBinaryZero),
      Compute(AddBcd, Arithmetic::Decimal, true, kDecimal, kDecimalZero),
      Compute(AddBcdCompare, Arithmetic::Decimal, false, kDecimal, kDecimalZero),
      Compute(SubtractBcd, Arithmetic::Decimal, true, kDecimal, kDecimalZero),
      Compute(SubtractBcdCompare, Arithmetic::Decimal, false, kDecimal, kDecimalZero),
      Compute(And, Arithmetic::Logic, true, kLogic, kAllZero),
      Compute(AndCompare, Arithmetic::Logic, false, kLogic, kAllZero),
      Compute(Nand, Arithmetic::Logic, true, kLogic, kAllZero),
      Compute(NandCompare, Arithmetic::Logic, false, kLogic, kAllZero),
      Compute(Or, Arithmetic::Logic, true, kLogic, kAllZero),
      Compute(OrCompare, Arithmetic::Logic, false, kLogic, kAllZero),
      Compute(Xor, Arithmetic::Logic, true, kLogic, kAllZero),
      Compute(XorCompare, Arithmetic::Logic, false, kLogic, kAllZero),
      Plain(Load, Group::Transfer, kLoad),
      Plain(LoadIncrement, Group::Transfer, kTransferUp).Updating(IndexUpdate::PastLast),
      Plain(LoadDecrement, Group::Transfer, kTransferDown)
          .Running(RunDirection::Down)
          .Updating(IndexUpdate::AtLast),
      Plain(Store, Group::Transfer, kStore),
      Plain(StoreIncrement, Group::Transfer, kTransferUp).Updating(IndexUpdate::PastLast),
      Plain(StoreDecrement, Group::Transfer, kTransferDown)
          .Running(RunDirection::Down)
          .Updating(IndexUpdate::AtLast),
      Flagged(RotateDown, Group::OneRegister, kShift, kAllZero).Running(RunDirection::Down),
      Flagged(RotateUp, Group::OneRegister, kShift, kAllZero),
      Flagged(ShiftDown, Group::OneRegister, kShift, kAllZero).Running(RunDirection::Down),
      Flagged(ShiftUp, Group::OneRegister, kShift, kAllZero),
      Flagged(DigitShiftDown, Group::OneRegister, kShift, kDigitZero).Running(RunDirection::Down),
      Flagged(DigitShiftUp, Group::OneRegister, kShift, kDigitZero),
      Flagged(ByteShiftDown, Group::OneRegister, kShift, kAllZero).Running(RunDirection::Down),
      Flagged(ByteShiftUp, Group::OneRegister, kShift, kAllZero),
      Flagged(Negate, Group::OneRegister, kComplement, kAllZero),
      Flagged(Invert, Group::OneRegister, kComplement, kAllZero),
      Plain(PutSpecificIndex, Group::SpecificIndex, Fixed(6)),
      Plain(GetSpecificIndex, Group::SpecificIndex, Fixed(6)),
      Plain(PutByteRegister, Group::SpecialRegister, Fixed(6)),
      Plain(GetByteRegister, Group::SpecialRegister, Fixed(6)),
      Plain(PutWordRegister, Group::SpecialRegister, Fixed(11)),
      Plain(GetWordRegister, Group::SpecialRegister, Fixed(11)),
      Plain(PutFlags, Group::Flags, Fixed(6)).Changing(FlagChange::FromOperand),
      Plain(GetFlags, Group::Flags, kRegisterRead),
      Plain(GetPort, Group::Port, kRegisterRead),
      Plain(LcdStore, Group::Display, kDisplay.With(DataPlace::Immediate, {15, 15, 15, 0})),
      Plain(LcdLoad, Group::Display, kDisplay),
      Plain(PutLcdControl, Group::Display, Fixed(6)),
      Plain(PushSystem, Group::Stack, kPush)
          .Running(RunDirection::Down)
          .Using(StackUse::PushSystem),
      Plain(PushUser, Group::Stack, kPush).Running(RunDirection::Down).Using(StackUse::PushUser),
      Plain(PopSystem, Group::Stack, kPop).Using(StackUse::PopSystem),
      Plain(PopUser, Group::Stack, kPop).Using(StackUse::PopUser),
      Control(Jump, Branch::Jump, kJump),
      Control(Call, Branch::Call, Fixed(6), 6).Using(StackUse::PushSystem),
      Control(Return, Branch::Return, Fixed(6)).Using(StackUse::PopSystem),
      Control(ReturnFromInterrupt, Branch::Return, Fixed(11)).Using(StackUse::PopSystem),
      Control(Trap, Branch::Call, Fixed(12)).Using(StackUse::PushSystem),
      Plain(BlockTransferUp, Group::Block, kBlock),
      Plain(BlockTransferDown, Group::Block, kBlock).Running(RunDirection::Down),
      Flagged(BlockTransferUpStop, Group::Block, kBlock, kAllZero),
      Flagged(BlockTransferDownStop, Group::Block, kBlock, kAllZero).Running(RunDirection::Down),
      Flagged(SearchUp, Group::Block, kBlock, kAllZero),
      Flagged(SearchDown, Group::Block, kBlock, kAllZero).Running(RunDirection::Down),
      Plain(NoOperation, Group::ProcessorControl, Fixed(6)),
      Plain(ClearTimer, Group::ProcessorControl, Fixed(6)),
      Plain(FastClock, Group::ProcessorControl, Fixed(6)),
      Plain(SlowClock, Group::ProcessorControl, Fixed(6)),
      Plain(CancelInterrupt, Group::ProcessorControl, Fixed(6)),
      Plain(PowerOff, Group::ProcessorControl, Fixed(6)).Changing(FlagChange::PowerOff),
      // An Unknown entry never runs: the simulator stops before it.
      {Unknown, Group::Unknown, Branch::None, Arithmetic::None, false, Fixed(0), {}},
  }};
}();

constexpr const OperationFacts& FactsOf(Operation operation) {
  return kOperationFacts[static_cast<size_t>(operation)];
}

namespace facts_detail {
// Each record sits at its operation's place; arithmetic is exactly the
// Arithmetic group's, and only control transfers move PC. Arithmetic and
// one-register operations judge Z at every width, a block operation with a
// stop byte or key at its one; no other operation judges it.
constexpr bool JudgesZeroAtEveryWidth(const ZeroRules& zero) {
  return zero.byte != ZeroRule::None && zero.word != ZeroRule::None &&
         zero.multiple != ZeroRule::None && zero.wordInMemory != ZeroRule::None;
}
constexpr bool JudgesZeroNowhere(const ZeroRules& zero) {
  return zero.byte == ZeroRule::None && zero.word == ZeroRule::None &&
         zero.multiple == ZeroRule::None && zero.wordInMemory == ZeroRule::None;
}
// Flags come from a result exactly where Z is judged; an index register
// moves only in a transfer, past the last byte of a run that went up, at
// the last byte of one that went down; a stack moves for the stack
// operations, the calls (a push) and the returns (a pop) alone.
constexpr bool EffectsAgree(const OperationFacts& facts) {
  const bool stackMoves = facts.group == OperationGroup::Stack || facts.branch == Branch::Call ||
                          facts.branch == Branch::Return;
  const bool indexAgrees =
      facts.index == IndexUpdate::None ||
      (facts.group == OperationGroup::Transfer &&
       (facts.index == IndexUpdate::AtLast) == (facts.run == RunDirection::Down));
  return (facts.flags == FlagChange::FromResult) == !JudgesZeroNowhere(facts.zero) && indexAgrees &&
         stackMoves == (facts.stack != StackUse::None) &&
         (facts.branch != Branch::Call || facts.stack == StackUse::PushSystem) &&
         (facts.branch != Branch::Return || facts.stack == StackUse::PopSystem);
}
constexpr bool Consistent() {
  for (size_t i = 0; i < kOperationFacts.size(); ++i) {
    const OperationFacts& facts = kOperationFacts[i];
    const bool arithmetic = facts.group == OperationGroup::Arithmetic;
    const bool control = facts.group == OperationGroup::ControlTransfer;
    const bool judgesZero = arithmetic || facts.group == OperationGroup::OneRegister;
    if (static_cast<size_t>(facts.operation) != i ||
        arithmetic != (facts.arithmetic != Arithmetic::None) ||
        control != (facts.branch != Branch::None) ||
        (judgesZero && !JudgesZeroAtEveryWidth(facts.zero)) ||
        (!judgesZero && facts.group != OperationGroup::Block && !JudgesZeroNowhere(facts.zero)) ||
        !EffectsAgree(facts)) {
      return false;
    }
  }
  return true;
}
}  // namespace facts_detail

static_assert(
    facts_detail::Consistent(),
    "one record per operation, in order, its arithmetic, branch and Z rule matching its group, "
    "its flags, index and stack effects agreeing with them");

}  // namespace hd61700
