#pragma once

// The instruction interpreter behind Step and Run. Recording what an
// instruction writes and looking at claimed data addresses are template
// parameters, so the plain loop carries no trace of either.

#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "mc/decoder.h"
#include "mc/operation_facts.h"
#include "mc/relative_jump.h"
#include "sim/bcd.h"
#include "sim/bus.h"
#include "sim/data_claims.h"
#include "sim/form_table.h"
#include "sim/machine_state.h"
#include "sim/step.h"
#include "sim/watch.h"

namespace hd61700::sim::detail {

constexpr uint16_t kTrapVector = 0x0022;
constexpr uint8_t kRequestBits = 0x1F;
constexpr uint8_t kBankBitsOfIb = 0xC0;
constexpr uint8_t kWritableBitsOfIb = 0xE0;
constexpr uint16_t kInterruptVectors[] = {0x0032, 0x0042, 0x0052, 0x0062, 0x0072};
constexpr uint8_t kInterruptEntryCycles = 12;

// The bytes of one fetched instruction, the opcode in the low byte: one
// register carries them to the handler.
struct Fetched {
  uint32_t bytes = 0;
  constexpr uint8_t opcode() const { return static_cast<uint8_t>(bytes); }
  constexpr uint32_t operands() const { return bytes >> 8; }  // b1 | b2 << 8 | b3 << 16
  constexpr unsigned FirstRegister() const { return kFirstRegister.Read(operands()); }
  constexpr unsigned Count() const { return kCount.Read(operands()); }
};

// One result byte of an arithmetic or logic operation.
struct ByteResult {
  uint8_t value = 0;
  bool carry = false;
};

constexpr ByteResult Calculate(Operation operation, uint8_t a, uint8_t b, bool carryIn) {
  switch (operation) {
    case Operation::Add:
    case Operation::AddCompare: {
      const unsigned t = a + b + (carryIn ? 1u : 0u);
      return {static_cast<uint8_t>(t), t > 0xFF};
    }
    case Operation::Subtract:
    case Operation::SubtractCompare: {
      const unsigned subtrahend = b + (carryIn ? 1u : 0u);
      return {static_cast<uint8_t>(a - subtrahend), a < subtrahend};
    }
    case Operation::AddBcd:
    case Operation::AddBcdCompare: {
      const BcdByte r = BcdAdd(a, static_cast<uint8_t>(b + (carryIn ? 1 : 0)));
      return {r.value, r.carry};
    }
    case Operation::SubtractBcd:
    case Operation::SubtractBcdCompare: {
      const BcdByte r = BcdSubtract(a, static_cast<uint8_t>(b + (carryIn ? 1 : 0)));
      return {r.value, r.carry};
    }
    case Operation::And:
    case Operation::AndCompare:
      return {static_cast<uint8_t>(a & b), false};
    case Operation::Nand:
    case Operation::NandCompare:
      return {static_cast<uint8_t>(~(a & b)), true};
    case Operation::Or:
    case Operation::OrCompare:
      return {static_cast<uint8_t>(a | b), true};
    case Operation::Xor:
    case Operation::XorCompare:
      return {static_cast<uint8_t>(a ^ b), false};
    default:
      return {b, false};  // Load
  }
}

// Records writes when kRecord is set; otherwise every member is empty.
template <bool kRecord>
struct Recorder {
  void Memory(uint16_t) {}
  void Out(OutputKind, uint8_t) {}
  Changes changes;
};

template <>
struct Recorder<true> {
  void Memory(uint16_t address) {
    if (changes.memoryCount == 0) {
      changes.memoryFirst = address;
      changes.memoryCount = 1;
    } else if (address == static_cast<uint16_t>(changes.memoryFirst + changes.memoryCount)) {
      ++changes.memoryCount;
    } else if (address == static_cast<uint16_t>(changes.memoryFirst - 1)) {
      changes.memoryFirst = address;
      ++changes.memoryCount;
    }
  }
  void Out(OutputKind kind, uint8_t value) {
    if (changes.outputCount < changes.outputs.size()) {
      changes.outputs[changes.outputCount++] = {kind, value};
    }
  }
  Changes changes;
};

template <bool kRecord, bool kChecked = false>
class Executor {
 public:
  // `bus` may be null (nothing attached); `claims` is needed when kChecked.
  Executor(MachineState& state, Bus* bus, const DecodeTable& decoding, const FormTable& forms,
           const DataClaims* claims = nullptr)
      : s_(state), bus_(bus), claims_(claims), decoding_(decoding), forms_(forms) {}

  // One instruction at PC with every check: a pending interrupt, code loaded
  // there, the word area's fetch.
  StepResult Step() {
    const uint64_t before = cycles_;
    if (InterruptPending()) {
      AcceptInterrupt();
      cycles_ += kInterruptEntryCycles;
    }
    StepResult result;
    if (!s_.loaded[s_.pc]) {
      result.address = s_.pc;
      result.stop = s_.pc < kWordAreaEnd ? StopReason::Rom : StopReason::NoCode;
    } else if (s_.pc < kWordAreaEnd) {
      result = StepInWords();
    } else {
      result = StepInBytes();
    }
    result.cycles = static_cast<uint32_t>(cycles_ - before);
    return result;
  }

  bool InterruptPending() const { return (s_.ib & kRequestBits & ~s_.inService) != 0; }

  // The outcome of RunInBytes: the stop (None when PC reached a watched
  // address or the budget ran out) and the instructions run.
  struct Burst {
    StepResult last;
    uint64_t steps = 0;
  };

  // The usual case of a run, kept apart so that nothing else weighs on it:
  // instructions in byte memory where code is loaded, up to `budget` of
  // them, until PC reaches an address of `watched` (which holds the word
  // area and every address without code). The caller starts it with no
  // interrupt pending, and none becomes pending within: no instruction sets
  // a request bit of IB, they only clear them (IE, RTI) or mark a line in
  // service.
  // A checked run also ends after `cycleBudget` cycles (the bus's next
  // event) and after an instruction a watchpoint stopped on.
  Burst RunInBytes(const std::bitset<kMemorySize>& watched, uint64_t budget,
                   uint64_t cycleBudget = 0) {
    static_assert((kWritableBitsOfIb & kRequestBits) == 0);
    // PC stays in a register from one instruction to the next unless the
    // instruction may move it: the next address then hangs on the fetched
    // bytes and their length alone, not on the handler.
    uint16_t pc = s_.pc;
    uint64_t cycles = 0;
    [[maybe_unused]] const uint64_t chargedBefore = cycles_;  // per-byte charges add to cycles_
    uint64_t left = budget;
    StepResult last{StopReason::None, pc};
    for (; left != 0; --left) {
      if (watched[pc]) {
        break;
      }
      const uint32_t bytes = FourBytesAt(pc);
      const uint16_t firstTwo = static_cast<uint16_t>(bytes);
      const uint16_t entry = decoding_.EntryOfBytes(firstTwo);
      if (entry == kUndefined) {
        last = {StopReason::Undefined, pc};
        break;
      }
      const Form& form = forms_.FormOf(entry);
      const uint16_t next = static_cast<uint16_t>(pc + decoding_.LengthOfBytes(firstTwo));
      start_ = pc;
      s_.pc = next;
      const StopReason stop = Execute(form, Fetched{bytes});
      if (stop != StopReason::None) {
        last = {stop, pc, entry};
        break;
      }
      cycles += form.cycles;
      if (form.movesPc) {
        pc = s_.pc;
      } else {
        pc = next;
      }
      if constexpr (kChecked) {
        if (hit_ || cycles + (cycles_ - chargedBefore) >= cycleBudget) {
          --left;
          break;
        }
      }
    }
    if (last.stop == StopReason::None) {
      last.address = pc;  // a watched address, or where the budget ran out
    }
    cycles_ += cycles;
    return {last, budget - left};
  }

  // The cycles of every instruction this executor ran, interrupt entries
  // included.
  uint64_t Cycles() const { return cycles_; }

  // The first access a watchpoint stopped on since the executor was made.
  const std::optional<WatchHit>& Hit() const { return hit_; }

  Recorder<kRecord> recorder;

 private:
  // One instruction at PC in byte memory where code is loaded.
  StepResult StepInBytes() {
    start_ = s_.pc;
    const uint32_t bytes = FourBytesAt(start_);
    const uint16_t entry = decoding_.EntryOfBytes(static_cast<uint16_t>(bytes));
    if (entry == kUndefined) {
      return {StopReason::Undefined, start_};
    }
    const Form& form = forms_.FormOf(entry);
    if (!AllLoaded(start_, form.length)) {
      return {StopReason::Incomplete, start_, entry};
    }
    s_.pc = static_cast<uint16_t>(start_ + form.length);
    return Finish(form, Fetched{bytes}, entry);
  }

  StepResult StepInWords() {
    start_ = s_.pc;
    const uint8_t opcode = s_.wordHigh[start_];
    const uint16_t entry = decoding_.EntryOf(opcode, s_.memory[start_]);
    if (entry == kUndefined) {
      return {StopReason::Undefined, start_};
    }
    const Form& form = forms_.FormOf(entry);
    if (!AllLoaded(start_, WordsOf(form.length))) {
      return {StopReason::Incomplete, start_, entry};
    }
    return Finish(form, FetchWords(form, opcode), entry);
  }

  // Whether the `count` addresses from `first` on hold content.
  bool AllLoaded(uint16_t first, unsigned count) const {
    return FirstUnloaded(s_, first, count) == std::nullopt;
  }

  // A stop leaves the cycles as they were before the instruction.
  StepResult Finish(const Form& form, Fetched fetched, uint16_t entry) {
    cycles_ += form.cycles;
    const StopReason stop = Execute(form, fetched);
    if (stop != StopReason::None) {
      cycles_ -= form.cycles;  // the stopping operations add nothing of their own
    }
    return {stop, start_, entry};
  }

  // --- fetch ---------------------------------------------------------------

  // The bytes at `a` on, the first in the low byte: one load, except where
  // the instruction wraps past &HFFFF.
  uint32_t FourBytesAt(uint16_t a) const {
    uint32_t bytes = 0;
    if (std::endian::native == std::endian::little && a <= kMemorySize - 4) {
      std::memcpy(&bytes, &s_.memory[a], sizeof bytes);
      return bytes;
    }
    for (unsigned i = 0; i < 4; ++i) {
      bytes |= static_cast<uint32_t>(s_.memory[static_cast<uint16_t>(a + i)]) << (8 * i);
    }
    return bytes;
  }

  // Word area: two bytes per address, the high half first; an odd length
  // skips the rest of its last word, and some three-byte forms skip the
  // first half of their second word.
  Fetched FetchWords(const Form& form, uint8_t opcode) {
    const uint16_t pc = s_.pc;
    const auto high = [this](uint16_t a) { return a < kWordAreaEnd ? s_.wordHigh[a] : 0; };
    const auto low = [this](uint16_t a) { return s_.memory[a]; };
    const uint16_t next = static_cast<uint16_t>(pc + 1);
    uint32_t operands = 0;
    if (form.length == 3 && form.movesLastByteInWordMode) {
      operands = low(pc) | low(next) << 8;
    } else {
      operands = low(pc) | high(next) << 8 | low(next) << 16;
    }
    s_.pc = static_cast<uint16_t>(pc + WordsOf(form.length));
    return {opcode | operands << 8};
  }

  // The address of the instruction's last byte (its last word in the word
  // area), where relative jumps count from: PC has moved just past it.
  uint16_t LastAddress() const { return static_cast<uint16_t>(s_.pc - 1); }

  // --- state access ----------------------------------------------------------

  uint8_t& R(unsigned n) { return s_.r[n & 31]; }
  uint16_t RW(unsigned n) { return static_cast<uint16_t>(R(n) | R(n + 1) << 8); }
  uint8_t Read(uint16_t a) {
    if constexpr (kChecked) {
      if (claims_->reads[a]) {
        return ClaimedRead(a);
      }
    }
    return s_.memory[a];
  }
  uint16_t ReadWord(uint16_t a) {
    return static_cast<uint16_t>(Read(a) | Read(static_cast<uint16_t>(a + 1)) << 8);
  }
  // The word area is read-only to data writes.
  void Write(uint16_t a, uint8_t value) {
    if (a < kWordAreaEnd) {
      return;
    }
    recorder.Memory(a);
    if constexpr (kChecked) {
      if (claims_->writes[a]) {
        ClaimedWrite(a, value);
        return;
      }
    }
    s_.memory[a] = value;
  }

  bool DeviceClaims(uint16_t a) const { return claims_->device && (*claims_->device)[a]; }

  uint8_t ClaimedRead(uint16_t a) {
    const uint8_t value = DeviceClaims(a) ? bus_->ReadMemory(a) : s_.memory[a];
    if (claims_->watch && !hit_) {
      hit_ = claims_->watch->OnRead(a, value);
    }
    return value;
  }

  // A device's register may read back other than what was written, so a
  // write there counts as a change.
  void ClaimedWrite(uint16_t a, uint8_t value) {
    const bool device = DeviceClaims(a);
    const uint8_t before = device ? value : s_.memory[a];
    if (device) {
      bus_->WriteMemory(a, value);
    } else {
      s_.memory[a] = value;
    }
    if (claims_->watch && !hit_) {
      hit_ = claims_->watch->OnWrite(a, before, value, device || before != value);
    }
  }

  // A write to the outside world: to the bus, and to the record.
  void Out(OutputKind kind, uint8_t value) {
    recorder.Out(kind, value);
    if (bus_ != nullptr) {
      bus_->Output(kind, value);
    }
  }
  uint8_t PortPins() { return bus_ != nullptr ? bus_->ReadPort() : 0xFF; }
  uint8_t LcdData() { return bus_ != nullptr ? bus_->ReadLcd() : 0xFF; }
  uint16_t KeyLines() { return bus_ != nullptr ? bus_->ReadKeys(s_.ky) : s_.ky; }

  void Push(uint16_t& pointer, uint8_t value) {
    --pointer;
    Write(pointer, value);
  }
  uint8_t Pop(uint16_t& pointer) { return Read(pointer++); }
  void Push16(uint16_t value) {
    Push(s_.ss, static_cast<uint8_t>(value >> 8));
    Push(s_.ss, static_cast<uint8_t>(value));
  }
  uint16_t Pop16() {
    const uint8_t low = Pop(s_.ss);
    return static_cast<uint16_t>(low | Pop(s_.ss) << 8);
  }

  void SetFlags(bool zero, uint8_t last, bool carry) {
    s_.f = static_cast<uint8_t>((s_.f & 0x0F) | (zero ? 0 : FlagBit::NotZero) |
                                (carry ? FlagBit::Carry : 0) |
                                ((last & 0x0F) != 0 ? FlagBit::LowNotZero : 0) |
                                ((last & 0xF0) != 0 ? FlagBit::HighNotZero : 0));
  }
  bool Carry() const { return (s_.f & FlagBit::Carry) != 0; }

  // Whether a pair's two result bytes are zero by `rule`.
  static constexpr bool ZeroOfWord(ZeroRule rule, ByteResult lo, ByteResult hi) {
    return ZeroBy(rule, static_cast<uint8_t>(lo.value | hi.value), hi.value, lo.carry || hi.carry);
  }

  // The form's condition, "always" for an unconditional one.
  bool ConditionHolds(const Form& form) const {
    return (s_.f & form.conditionMask) == form.conditionWant;
  }

  // --- operands --------------------------------------------------------------

  // The bytes a form's data span: one, a pair, or the count of an M form.
  static unsigned BytesOf(const Form& form, Fetched f) {
    switch (form.width) {
      case Width::Word:
        return 2;
      case Width::Multiple:
        return f.Count();
      default:
        return 1;
    }
  }

  // The register that SX, SY or SZ names, or the one byte 2 names.
  unsigned SecondRegister(const Form& form, Fetched f) const {
    return form.specificIndex != kNoSpecificIndex ? s_.sir[form.specificIndex]
                                                  : kSecondRegister.Read(f.operands());
  }
  uint16_t& IndexRegister(const Form& form) { return form.throughIz ? s_.iz : s_.ix; }
  // X + o or X - o.
  uint16_t IndexedAddress(const Form& form, Fetched f) {
    const uint8_t offset = form.registerOffset
                               ? R(SecondRegister(form, f))
                               : static_cast<uint8_t>(form.value.Read(f.operands()));
    const uint16_t base = IndexRegister(form);
    return static_cast<uint16_t>(form.offsetBackward ? base - offset : base + offset);
  }

  // --- execution ---------------------------------------------------------------

  using Handler = StopReason (*)(Executor&, const Form&, Fetched);

  template <Operation kOp>
  static StopReason Handle(Executor& executor, const Form& form, Fetched f) {
    return executor.Dispatch<kOp>(form, f);
  }

  template <size_t... kIndex>
  static constexpr std::array<Handler, kOperationCount> HandlersOf(std::index_sequence<kIndex...>) {
    return {&Executor::Handle<static_cast<Operation>(kIndex)>...};
  }

  // The handler of each operation, its operation a constant within.
  StopReason Execute(const Form& form, Fetched f) {
    static constexpr std::array<Handler, kOperationCount> kHandlers =
        HandlersOf(std::make_index_sequence<kOperationCount>{});
    const StopReason stop = kHandlers[static_cast<size_t>(form.operation)](*this, form, f);
    if (stop != StopReason::None) {
      return stop;
    }
    if (form.width == Width::Multiple) {
      cycles_ += uint64_t{form.cyclesPerByte} * f.Count();
    }
    if (form.jumpAfter) {
      s_.pc = TargetOf(LastAddress(), static_cast<uint8_t>(form.jump.Read(f.operands())));
    }
    return stop;
  }

  template <Operation kOp>
  StopReason Dispatch(const Form& form, Fetched f) {
    switch (FactsOf(kOp).group) {
      case OperationGroup::Arithmetic:
        Arithmetic<kOp>(form, f);
        return StopReason::None;
      case OperationGroup::Transfer:
        return Transfer<kOp>(form, f);
      case OperationGroup::OneRegister:
        OneRegister<kOp>(form, f);
        return StopReason::None;
      case OperationGroup::SpecificIndex:
        SpecificIndex<kOp>(form, f);
        return StopReason::None;
      case OperationGroup::Block:
        Block<kOp>(form, f);
        return StopReason::None;
      default:
        return DispatchSingle<kOp>(form, f);
    }
  }

  // The operations with a handler of their own.
  template <Operation kOp>
  StopReason DispatchSingle(const Form& form, Fetched f) {
    switch (kOp) {
      case Operation::PutByteRegister:
        return PutByteRegister(form, f);
      case Operation::GetByteRegister:
        R(f.FirstRegister()) = ByteRegister(IndexOfSpecial(f));
        return StopReason::None;
      case Operation::PutWordRegister:
        PutWordRegister(form, f);
        return StopReason::None;
      case Operation::GetWordRegister:
        GetWordRegister(f);
        return StopReason::None;
      case Operation::PutFlags:
        s_.f = static_cast<uint8_t>((s_.f & 0x0F) | (SourceByte(form, f) & 0xF0));
        return StopReason::None;
      case Operation::GetFlags:
        R(f.FirstRegister()) = s_.f;
        if (form.width == Width::Word) {
          R(f.FirstRegister() + 1u) = s_.f;
        }
        return StopReason::None;
      case Operation::GetPort:
        R(f.FirstRegister()) = static_cast<uint8_t>(PortPins() & ~s_.pe);
        if (form.width == Width::Word) {
          R(f.FirstRegister() + 1u) = R(f.FirstRegister());
        }
        return StopReason::None;
      case Operation::LcdStore:
        LcdStore(form, f);
        return StopReason::None;
      case Operation::LcdLoad:
        LcdLoad(form, f);
        return StopReason::None;
      case Operation::PutLcdControl:
        Out(OutputKind::LcdControl, SourceByte(form, f));
        return StopReason::None;
      case Operation::PushSystem:
      case Operation::PushUser:
      case Operation::PopSystem:
      case Operation::PopUser:
        StackRegisters<kOp>(form, f);
        return StopReason::None;
      case Operation::Jump:
        if (ConditionHolds(form)) {
          s_.pc = JumpTarget(form, f);
        }
        return StopReason::None;
      case Operation::Call:
        if (ConditionHolds(form)) {
          Push16(LastAddress());
          s_.pc = JumpTarget(form, f);
          cycles_ += FactsOf(kOp).takenCharge;
        }
        return StopReason::None;
      case Operation::Return:
        if (ConditionHolds(form)) {
          s_.pc = static_cast<uint16_t>(Pop16() + 1);
        }
        return StopReason::None;
      case Operation::Trap:
        Push16(LastAddress());
        s_.pc = kTrapVector;
        return StopReason::None;
      case Operation::ReturnFromInterrupt:
        s_.pc = Pop16();
        CancelInterrupt();
        return StopReason::None;
      case Operation::ClearTimer:
        s_.tm = 0;
        return StopReason::None;
      case Operation::CancelInterrupt:
        CancelInterrupt();
        return StopReason::None;
      case Operation::NoOperation:
      case Operation::FastClock:
      case Operation::SlowClock:
        return StopReason::None;
      case Operation::PowerOff:
        return Unrun(StopReason::Off);
      default:
        break;
    }
    return Unrun(StopReason::Unmodelled);
  }

  // A stop leaves the instruction unrun: PC back at its first byte.
  StopReason Unrun(StopReason stop) {
    s_.pc = start_;
    return stop;
  }

  uint16_t JumpTarget(const Form& form, Fetched f) {
    switch (form.target) {
      case Place::Register:
        return RW(f.FirstRegister());
      case Place::Indirect:
        return ReadWord(RW(f.FirstRegister()));
      default:
        return form.relativeTarget
                   ? TargetOf(LastAddress(), static_cast<uint8_t>(form.value.Read(f.operands())))
                   : form.value.Read(f.operands());
    }
  }

  void AcceptInterrupt() {
    const uint8_t pending = s_.ib & kRequestBits & ~s_.inService;
    unsigned line = 4;
    while ((pending & (1u << line)) == 0) {
      --line;
    }
    s_.inService = static_cast<uint8_t>(s_.inService | (1u << line));
    Push16(s_.pc);
    s_.pc = kInterruptVectors[line];
  }

  // Clears the highest pending request and its in-service mark.
  void CancelInterrupt() {
    for (int line = 4; line >= 0; --line) {
      const uint8_t bit = static_cast<uint8_t>(1u << line);
      if ((s_.ib & bit) != 0) {
        s_.ib = static_cast<uint8_t>(s_.ib & ~bit);
        s_.inService = static_cast<uint8_t>(s_.inService & ~bit);
        return;
      }
    }
  }

  // --- arithmetic and logic --------------------------------------------------

  template <Operation kOp>
  void Arithmetic(const Form& form, Fetched f) {
    if (form.destination == Place::Indexed) {
      MemoryArithmetic<kOp>(form, f);
      return;
    }
    const unsigned d = f.FirstRegister();
    switch (form.width) {
      case Width::Byte: {
        const uint8_t b = form.source == Place::Immediate
                              ? static_cast<uint8_t>(form.value.Read(f.operands()))
                              : R(SecondRegister(form, f));
        const ByteResult r = Calculate(kOp, R(d), b, false);
        if (FactsOf(kOp).writesResult) {
          R(d) = r.value;
        }
        SetFlags(ZeroBy(FactsOf(kOp).zero.byte, r.value, r.value, r.carry), r.value, r.carry);
        return;
      }
      case Width::Word:
        WordArithmetic<kOp>(d, SecondRegister(form, f));
        return;
      case Width::Multiple:
        MultipleArithmetic<kOp>(form, f, d);
        return;
    }
  }

  template <Operation kOp>
  void WordArithmetic(unsigned d, unsigned s) {
    const bool writes = FactsOf(kOp).writesResult;
    if (FactsOf(kOp).arithmetic == hd61700::Arithmetic::Binary) {
      // Both words are read before either byte is written.
      const uint8_t a0 = R(d), a1 = R(d + 1), b0 = R(s), b1 = R(s + 1);
      const ByteResult lo = Calculate(kOp, a0, b0, false);
      const ByteResult hi = Calculate(kOp, a1, b1, lo.carry);
      if (writes) {
        R(d) = lo.value;
        R(d + 1) = hi.value;
      }
      SetFlags(ZeroOfWord(FactsOf(kOp).zero.word, lo, hi), hi.value, hi.carry);
      return;
    }
    // Byte by byte, each source byte read after the previous result is written.
    const bool bcd = FactsOf(kOp).arithmetic == hd61700::Arithmetic::Decimal;
    const ByteResult lo = Calculate(kOp, R(d), R(s), false);
    if (writes) {
      R(d) = lo.value;
    }
    const ByteResult hi = Calculate(kOp, R(d + 1), R(s + 1), bcd && lo.carry);
    if (writes) {
      R(d + 1) = hi.value;
    }
    SetFlags(ZeroOfWord(FactsOf(kOp).zero.word, lo, hi), hi.value, hi.carry);
  }

  template <Operation kOp>
  void MultipleArithmetic(const Form& form, Fetched f, unsigned d) {
    const unsigned n = f.Count();
    const bool writes = FactsOf(kOp).writesResult;
    const bool bcd = FactsOf(kOp).arithmetic == hd61700::Arithmetic::Decimal;
    const bool immediate = form.source == Place::Immediate;
    const uint8_t k = static_cast<uint8_t>(form.value.Read(f.operands()));
    const unsigned s = immediate ? 0 : SecondRegister(form, f);
    bool carry = false;
    bool carried = false;
    uint8_t all = 0;
    uint8_t last = 0;
    for (unsigned i = 0; i < n; ++i) {
      ByteResult r;
      if (immediate) {
        // The immediate goes into the lowest byte, the carry alone above it.
        r = Calculate(kOp, R(d + i), i == 0 ? k : 0, i != 0 && carry);
      } else {
        r = Calculate(kOp, R(d + i), R(s + i), bcd && carry);
      }
      if (writes) {
        R(d + i) = r.value;
      }
      carry = r.carry;
      carried = carried || carry;
      all |= r.value;
      last = r.value;
    }
    SetFlags(ZeroBy(FactsOf(kOp).zero.multiple, all, last, carried), last, carry);
  }

  template <Operation kOp>
  void MemoryArithmetic(const Form& form, Fetched f) {
    const uint16_t a = IndexedAddress(form, f);
    const unsigned r = f.FirstRegister();
    const bool writes = FactsOf(kOp).writesResult;
    const ByteResult lo = Calculate(kOp, Read(a), R(r), false);
    if (form.width == Width::Byte) {
      if (writes) {
        Write(a, lo.value);
      }
      SetFlags(ZeroBy(FactsOf(kOp).zero.byte, lo.value, lo.value, lo.carry), lo.value, lo.carry);
      return;
    }
    const uint16_t a1 = static_cast<uint16_t>(a + 1);
    const ByteResult hi = Calculate(kOp, Read(a1), R(r + 1), lo.carry);
    if (writes) {
      Write(a, lo.value);
      Write(a1, hi.value);
    }
    SetFlags(ZeroOfWord(FactsOf(kOp).zero.wordInMemory, lo, hi), hi.value, hi.carry);
  }

  // --- loads and stores ------------------------------------------------------

  template <Operation kOp>
  StopReason Transfer(const Form& form, Fetched f) {
    const bool load = kOp == Operation::Load || kOp == Operation::LoadIncrement ||
                      kOp == Operation::LoadDecrement;
    const Place memory = load ? form.source : form.destination;
    if (memory == Place::Indexed) {
      IndexedTransfer<kOp>(form, f, load);
      return StopReason::None;
    }
    if (form.source == Place::Immediate) {
      // ST n,($SIR) and STW nn,($SIR): the pointer is SX, SY or SZ only.
      if (form.destination == Place::Indirect) {
        const uint16_t a = RW(s_.sir[form.specificIndex]);
        const uint16_t value = form.value.Read(f.operands());
        Write(a, static_cast<uint8_t>(value));
        if (form.width == Width::Word) {
          Write(static_cast<uint16_t>(a + 1), static_cast<uint8_t>(value >> 8));
        }
        return StopReason::None;
      }
      // LD $r,n, ST n,$r and LDW $r,nn put the value into the register.
      const unsigned r = f.FirstRegister();
      const uint16_t value = form.value.Read(f.operands());
      R(r) = static_cast<uint8_t>(value);
      if (form.width == Width::Word) {
        R(r + 1) = static_cast<uint8_t>(value >> 8);
      }
      return StopReason::None;
    }
    const unsigned r = f.FirstRegister();
    if (memory == Place::Indirect) {
      const uint16_t a = RW(SecondRegister(form, f));
      const unsigned bytes = form.width == Width::Word ? 2 : 1;
      for (unsigned i = 0; i < bytes; ++i) {
        const uint16_t ai = static_cast<uint16_t>(a + i);
        if (load) {
          R(r + i) = Read(ai);
        } else {
          Write(ai, R(r + i));
        }
      }
      return StopReason::None;
    }
    // Register to register, each byte copied after the previous one.
    const unsigned s = SecondRegister(form, f);
    const unsigned bytes = BytesOf(form, f);
    for (unsigned i = 0; i < bytes; ++i) {
      R(r + i) = R(s + i);
    }
    return StopReason::None;
  }

  template <Operation kOp>
  void IndexedTransfer(const Form& form, Fetched f, bool load) {
    const uint16_t a = IndexedAddress(form, f);
    const unsigned r = f.FirstRegister();
    const unsigned bytes = BytesOf(form, f);
    constexpr bool down = FactsOf(kOp).run == RunDirection::Down;
    for (unsigned i = 0; i < bytes; ++i) {
      const uint16_t ai = static_cast<uint16_t>(down ? a - i : a + i);
      const unsigned ri = down ? r - i : r + i;
      if (load) {
        R(ri) = Read(ai);
      } else {
        Write(ai, R(ri));
      }
    }
    uint16_t& x = IndexRegister(form);
    if constexpr (FactsOf(kOp).index == IndexUpdate::AtLast) {
      x = static_cast<uint16_t>(a - bytes + 1);
    } else if constexpr (FactsOf(kOp).index == IndexUpdate::PastLast) {
      x = static_cast<uint16_t>(a + bytes);
    }
  }

  // --- one register, pair or run: shifts, negate, invert --------------------

  template <Operation kOp>
  void OneRegister(const Form& form, Fetched f) {
    const unsigned r = f.FirstRegister();
    switch (form.width) {
      case Width::Byte:
        OneByte<kOp>(r);
        return;
      case Width::Word:
        OneWord<kOp>(r);
        return;
      case Width::Multiple:
        OneRun<kOp>(r, f.Count());
        return;
    }
  }

  template <Operation operation>
  void OneByte(unsigned r) {
    const uint8_t x = R(r);
    const unsigned carryIn = Carry() ? 1 : 0;
    uint8_t v = 0;
    bool carry = false;
    switch (operation) {
      case Operation::RotateDown:
        v = static_cast<uint8_t>((x >> 1) | (carryIn << 7));
        carry = (x & 1) != 0;
        break;
      case Operation::RotateUp:
        v = static_cast<uint8_t>((x << 1) | carryIn);
        carry = (x & 0x80) != 0;
        break;
      case Operation::ShiftDown:
        v = static_cast<uint8_t>(x >> 1);
        carry = (x & 1) != 0;
        break;
      case Operation::ShiftUp:
        v = static_cast<uint8_t>(x << 1);
        carry = (x & 0x80) != 0;
        break;
      case Operation::DigitShiftDown:
        v = static_cast<uint8_t>(x >> 4);
        break;
      case Operation::DigitShiftUp:
        v = static_cast<uint8_t>(x << 4);
        break;
      case Operation::Negate:
        v = static_cast<uint8_t>(0 - x);
        carry = v != 0;
        break;
      case Operation::Invert:
        v = static_cast<uint8_t>(~x);
        carry = true;
        break;
      default:  // the byte shifts move the byte out entirely
        break;
    }
    R(r) = v;
    SetFlags(ZeroBy(FactsOf(operation).zero.byte, v, v, carry), v, carry);
  }

  // The down forms work on the pair whose high byte is the named register,
  // the up forms on the pair whose low byte it is; the flags' last byte is
  // the one processed last (low for down, high for up).
  template <Operation operation>
  void OneWord(unsigned r) {
    constexpr bool down = FactsOf(operation).run == RunDirection::Down;
    const unsigned low = down ? r - 1 : r;
    const unsigned carryIn = Carry() ? 1 : 0;
    const unsigned w = RW(low);
    unsigned v = 0;
    bool carry = false;
    switch (operation) {
      case Operation::RotateDown:
        v = (w >> 1) | (carryIn << 15);
        carry = (w & 1) != 0;
        break;
      case Operation::RotateUp:
        v = (w << 1) | carryIn;
        carry = (w & 0x8000) != 0;
        break;
      case Operation::ShiftDown:
        v = w >> 1;
        carry = (w & 1) != 0;
        break;
      case Operation::ShiftUp:
        v = w << 1;
        carry = (w & 0x8000) != 0;
        break;
      case Operation::DigitShiftDown:
        v = w >> 4;
        break;
      case Operation::DigitShiftUp:
        v = w << 4;
        break;
      case Operation::ByteShiftDown:
        v = w >> 8;
        break;
      case Operation::ByteShiftUp:
        v = w << 8;
        break;
      case Operation::Negate:
        v = (0u - w) & 0xFFFF;
        carry = v != 0;
        break;
      default:  // Invert
        v = ~w;
        carry = true;
        break;
    }
    v &= 0xFFFF;
    R(low) = static_cast<uint8_t>(v);
    R(low + 1) = static_cast<uint8_t>(v >> 8);
    const auto all = static_cast<uint8_t>(R(low) | R(low + 1));
    const uint8_t last = down ? R(low) : R(low + 1);
    SetFlags(ZeroBy(FactsOf(operation).zero.word, all, last, carry), last, carry);
  }

  template <Operation operation>
  void OneRun(unsigned r, unsigned n) {
    constexpr bool down = FactsOf(operation).run == RunDirection::Down;
    uint8_t previous = 0;
    uint8_t all = 0;
    uint8_t last = 0;
    bool increment = true;  // Negate: add 1 until a result byte is non-zero
    for (unsigned i = 0; i < n; ++i) {
      uint8_t& byte = R(down ? r - i : r + i);
      const uint8_t x = byte;
      switch (operation) {
        case Operation::DigitShiftDown:
          byte = static_cast<uint8_t>((x >> 4) | ((previous << 4) & 0xF0));
          break;
        case Operation::DigitShiftUp:
          byte = static_cast<uint8_t>(((x << 4) & 0xF0) | (previous >> 4));
          break;
        case Operation::ByteShiftDown:
        case Operation::ByteShiftUp:
          byte = previous;
          break;
        case Operation::Negate:
          byte = static_cast<uint8_t>(~x + (increment ? 1 : 0));
          increment = increment && byte == 0;
          break;
        default:  // Invert
          byte = static_cast<uint8_t>(~x);
          break;
      }
      previous = x;
      all |= byte;
      last = byte;
    }
    bool carry = false;
    if (operation == Operation::Negate) {
      carry = all != 0;
    } else if (operation == Operation::Invert) {
      carry = true;
    }
    SetFlags(ZeroBy(FactsOf(operation).zero.multiple, all, last, carry), last, carry);
  }

  // --- special registers -------------------------------------------------------

  // PE PD IB UA IA IE - TM, or IX IY IZ US SS KY KY KY.
  static unsigned IndexOfSpecial(Fetched f) {
    return SpecialRegisterSlot(f.opcode(), static_cast<uint8_t>(f.operands()));
  }

  uint8_t SourceByte(const Form& form, Fetched f) {
    return form.source == Place::Immediate ? static_cast<uint8_t>(form.value.Read(f.operands()))
                                           : R(f.FirstRegister());
  }

  template <Operation kOp>
  void SpecificIndex(const Form& form, Fetched f) {
    if (kOp == Operation::GetSpecificIndex) {
      R(f.FirstRegister()) = s_.sir[form.specificIndex];
    } else {
      s_.sir[form.specificIndex] = static_cast<uint8_t>(SourceByte(form, f) & 0x1F);
    }
  }

  uint8_t ByteRegister(unsigned index) const {
    switch (index) {
      case 0:
        return s_.pe;
      case 1:
        return s_.pd;
      case 2:
        return s_.ib;
      case 3:
        return s_.ua;
      case 4:
        return s_.ia;
      case 5:
        return s_.ie;
      case 7:
        return s_.tm;
      default:
        return 0;
    }
  }

  StopReason PutByteRegister(const Form& form, Fetched f) {
    const uint8_t value = SourceByte(form, f);
    switch (IndexOfSpecial(f)) {
      case 0:
        s_.pe = value;
        Out(OutputKind::Port, static_cast<uint8_t>(s_.pd & s_.pe));
        break;
      case 1:
        s_.pd = value;
        Out(OutputKind::Port, static_cast<uint8_t>(s_.pd & s_.pe));
        break;
      case 2:
        if (((value ^ s_.ib) & kBankBitsOfIb) != 0) {
          return Unrun(StopReason::Banking);
        }
        s_.ib = static_cast<uint8_t>((value & kWritableBitsOfIb) | (s_.ib & kRequestBits));
        break;
      case 3:
        if (value != 0) {
          return Unrun(StopReason::Banking);
        }
        s_.ua = value;
        break;
      case 4:
        s_.ia = value;
        Out(OutputKind::KeyStrobe, value);
        break;
      case 5: {
        s_.ie = value;
        // A line whose enable bit (IE bit 3 + line) is now 0 loses its
        // request and its in-service mark.
        const uint8_t disabled = static_cast<uint8_t>(~(value >> 3) & kRequestBits);
        s_.ib = static_cast<uint8_t>(s_.ib & ~disabled);
        s_.inService = static_cast<uint8_t>(s_.inService & ~disabled);
        break;
      }
      default:  // no register, or TM, which is read-only
        break;
    }
    return StopReason::None;
  }

  void PutWordRegister(const Form& form, Fetched f) {
    const uint16_t value =
        form.source == Place::Immediate ? form.value.Read(f.operands()) : RW(f.FirstRegister());
    switch (IndexOfSpecial(f)) {
      case 0:
        s_.ix = value;
        break;
      case 1:
        s_.iy = value;
        break;
      case 2:
        s_.iz = value;
        break;
      case 3:
        s_.us = value;
        break;
      case 4:
        s_.ss = value;
        break;
      default:  // KY cannot be written
        break;
    }
  }

  void GetWordRegister(Fetched f) {
    uint16_t value = 0;
    switch (IndexOfSpecial(f)) {
      case 0:
        value = s_.ix;
        break;
      case 1:
        value = s_.iy;
        break;
      case 2:
        value = s_.iz;
        break;
      case 3:
        value = s_.us;
        break;
      case 4:
        value = s_.ss;
        break;
      default:
        value = KeyLines();
        break;
    }
    const unsigned r = f.FirstRegister();
    R(r) = static_cast<uint8_t>(value);
    R(r + 1) = static_cast<uint8_t>(value >> 8);
  }

  // --- display bus -------------------------------------------------------------

  void LcdStore(const Form& form, Fetched f) {
    if (form.source == Place::Immediate) {
      Out(OutputKind::LcdData, static_cast<uint8_t>(form.value.Read(f.operands())));
      return;
    }
    const unsigned r = f.FirstRegister();
    const unsigned bytes = BytesOf(form, f);
    for (unsigned i = 0; i < bytes; ++i) {
      Out(OutputKind::LcdData, R(r + i));
    }
  }

  // LDLM reads n bytes, all into the named register.
  void LcdLoad(const Form& form, Fetched f) {
    const unsigned r = f.FirstRegister();
    const unsigned bytes = BytesOf(form, f);
    for (unsigned i = 0; i < bytes; ++i) {
      R(form.width == Width::Word ? r + i : r) = LcdData();
    }
  }

  // --- stacks ------------------------------------------------------------------

  // Pushes name the highest register and go down, pops the lowest and go
  // up, as the operation's run says.
  template <Operation kOp>
  void StackRegisters(const Form& form, Fetched f) {
    constexpr StackUse use = FactsOf(kOp).stack;
    constexpr bool push = Pushes(use);
    constexpr bool down = FactsOf(kOp).run == RunDirection::Down;
    uint16_t& pointer = OnUserStack(use) ? s_.us : s_.ss;
    const unsigned r = f.FirstRegister();
    const unsigned bytes = BytesOf(form, f);
    for (unsigned i = 0; i < bytes; ++i) {
      const unsigned ri = down ? r - i : r + i;
      if constexpr (push) {
        Push(pointer, R(ri));
      } else {
        R(ri) = Pop(pointer);
      }
    }
  }

  // --- block transfer and search ---------------------------------------------

  template <Operation kOp>
  void Block(const Form& form, Fetched f) {
    constexpr Operation op = kOp;
    const bool transfer = op == Operation::BlockTransferUp || op == Operation::BlockTransferDown ||
                          op == Operation::BlockTransferUpStop ||
                          op == Operation::BlockTransferDownStop;
    constexpr bool up = FactsOf(op).run == RunDirection::Up;
    const bool keyed = form.source != Place::None;
    const uint8_t key = !keyed ? 0
                        : form.source == Place::Immediate
                            ? static_cast<uint8_t>(form.value.Read(f.operands()))
                            : R(f.FirstRegister());
    const uint16_t step = up ? 1 : 0xFFFF;
    // Locals, not the state's members, so that a byte written does not make
    // the compiler read them again.
    [[maybe_unused]] uint8_t* const memory = s_.memory.data();
    uint16_t x = s_.ix;
    uint16_t z = s_.iz;
    const uint16_t y = s_.iy;
    uint32_t further = 0;
    uint8_t t = 0;
    for (;;) {
      if constexpr (kChecked) {
        t = Read(x);
        if (transfer) {
          Write(z, t);
        }
      } else {
        t = memory[x];
        if (transfer && z >= kWordAreaEnd) {
          memory[z] = t;
          recorder.Memory(z);
        }
      }
      if (x == y || (keyed && t == key)) {
        break;
      }
      x = static_cast<uint16_t>(x + step);
      if (transfer) {
        z = static_cast<uint16_t>(z + step);
      }
      ++further;
    }
    s_.ix = x;
    s_.iz = z;
    cycles_ += uint64_t{form.cyclesPerByte} * further;
    if (keyed) {
      const uint8_t u = static_cast<uint8_t>(t - key);
      SetFlags(ZeroBy(FactsOf(kOp).zero.byte, u, u, t < key), u, t < key);
    }
  }

  MachineState& s_;
  Bus* const bus_;
  const DataClaims* const claims_;
  std::optional<WatchHit> hit_;
  const DecodeTable& decoding_;
  const FormTable& forms_;
  uint64_t cycles_ = 0;
  uint16_t start_ = 0;
};

}  // namespace hd61700::sim::detail
