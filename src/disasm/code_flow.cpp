/*
 * Splits a program image into instructions and data by walking the paths execution can take. Trace
 * hands start addresses to FollowPath, which decodes one instruction after another, claims its
 * addresses in `owner_` and queues its targets in `pending_`. The instruction claimed first keeps
 * its addresses; a later path that disagrees with it only leaves a note. Code ranges are walked
 * after the entry points, and the pass that builds the units has to come last, because it takes
 * whatever is still free for data.
 */
#include "disasm/code_flow.h"

#include <set>

#include "common/text_util.h"
#include "mc/control_flow.h"
#include "mc/instruction_table.h"
#include "mc/operand_kind.h"

namespace hd61700 {

namespace {

// What an instruction does to the path that runs through it.
struct PathStep {
  std::vector<uint16_t> targets;  // addresses it may go to besides the next one
  bool continues = true;          // the next instruction may run after it
  bool indirect = false;          // it jumps to an address held in a register
};

// Reads the jump targets from the operands by their role, and whether the path goes on from the
// table entry's control flow. The two are independent: an instruction may have targets and still
// continue.
PathStep StepOf(const Instruction& instruction) {
  const InstructionEntry& entry = InstructionTable[instruction.entryIndex];
  PathStep step;
  for (size_t i = 0; i < entry.operandRoles.size(); ++i) {
    const OperandRole role = entry.operandRoles[i];
    if (role != OperandRole::Target && role != OperandRole::JumpAfter) {
      continue;
    }
    const uint16_t kind = entry.operandKinds[i];
    if (kind == OperandKind::Imm16 || kind == OperandKind::Rel) {
      // A displacement written as +n or -n lands inside the instruction.
      if (kind == OperandKind::Imm16 || instruction.jumpSign == JumpSign::None) {
        step.targets.push_back(instruction.values[i]);
      }
    } else {
      // The operand is no address known from the code, so there is no target to queue; the caller
      // counts and notes the jump.
      step.indirect = true;
    }
  }
  step.continues = MayGoOn(ControlFlowOf(entry));
  return step;
}

std::string Hex4(uint32_t address) {
  return Format("%04X", address);
}

class FlowTracer {
 public:
  // `owner_` has one element per address, not per byte, and `units_` is sized from it, so `owner_`
  // must stay declared first.
  FlowTracer(const ProgramImage& image, const ImageReader& reader)
      : image_(image),
        reader_(reader),
        owner_(image.bytes.size() / image.Units().BytesPerAddress(), kFree),
        units_(owner_.size()) {}

  CodeFlow Trace(std::span<const uint16_t> entries, std::span<const AddressRange> code) {
    CodeFlow flow;
    for (const uint16_t entry : entries) {
      if (reader_.Inside(entry)) {
        pending_.insert(entry);
      }
    }
    // The first address stands in only when the caller gave neither a usable entry nor a code
    // range.
    if (pending_.empty() && code.empty()) {
      pending_.insert(image_.start);
    }
    flow.entries.assign(pending_.begin(), pending_.end());
    FollowPending(flow);
    for (const AddressRange& range : code) {
      // The counter is wider than an address, so a range ending at 0xFFFF ends the loop instead of
      // wrapping to 0.
      for (uint32_t address = range.first; address <= range.last; ++address) {
        // Checked afresh for each address, since the path just followed may have claimed the ones
        // after it. The queue is emptied before moving on, so targets take precedence over the
        // next free address.
        if (reader_.Inside(address) && owner_[IndexOf(address)] == kFree) {
          FollowPath(address, flow);
          FollowPending(flow);
        }
      }
    }
    for (size_t index = 0; index < owner_.size(); ++index) {
      const auto address = static_cast<uint16_t>(image_.start + index);
      // Addresses inside an instruction match neither case and are skipped, as the unit at its
      // start already covers them.
      if (owner_[index] == kFree) {
        flow.units.push_back(reader_.DataAt(address));
      } else if (owner_[index] == address) {
        flow.units.push_back(units_[index]);
      }
    }
    return flow;
  }

 private:
  // One more than the highest 16-bit address, so it can never be mistaken for the start of an
  // instruction.
  static constexpr uint32_t kFree = 0x10000;

  size_t IndexOf(uint32_t address) const { return address - image_.start; }

  void FollowPending(CodeFlow& flow) {
    while (!pending_.empty()) {
      const uint16_t start = *pending_.begin();
      pending_.erase(pending_.begin());
      FollowPath(start, flow);
    }
  }

  // Runs from `address` until the path ends, recording what it finds.
  void FollowPath(uint32_t address, CodeFlow& flow) {
    while (reader_.Inside(address)) {
      const uint32_t owner = owner_[IndexOf(address)];
      if (owner == address) {
        return;  // this path joins one already followed
      }
      if (owner != kFree) {
        Note(flow, address,
             "a path reaches " + Hex4(address) + ", inside the instruction at " + Hex4(owner));
        return;
      }
      const Unit unit = reader_.At(static_cast<uint16_t>(address));
      if (unit.content == LineContent::ForcedData) {
        Note(flow, address, "a path runs into data here");
        return;
      }
      if (unit.content != LineContent::Instruction) {
        Note(flow, address, "a path reaches bytes that are no instruction here");
        return;
      }
      // The unit's length is in bytes: at two bytes an address, a 4-byte instruction moves the
      // path on by 2.
      const uint32_t next = address + unit.length / image_.Units().BytesPerAddress();
      // The first address is known to be free here. The rest is tested before claiming, so that an
      // instruction found earlier is never partly overwritten.
      if (const uint32_t taken = FirstTaken(address + 1, next); taken != kFree) {
        Note(flow, address,
             "a path reaches " + Hex4(address) + ", whose instruction would overlap the one at " +
                 Hex4(owner_[IndexOf(taken)]));
        return;
      }
      // Claimed before the targets are looked at, so that a jump to itself counts as followed and
      // is not queued.
      Claim(unit, next);
      const PathStep step = StepOf(unit.instruction);
      for (const uint16_t target : step.targets) {
        // A target inside another instruction is queued all the same: following it is what
        // produces the note. One outside the image is dropped.
        if (reader_.Inside(target) && owner_[IndexOf(target)] != target) {
          pending_.insert(target);
        }
      }
      if (step.indirect) {
        ++flow.indirectJumps;
        Note(flow, address, "jumps to an address held in a register: target unknown");
      }
      if (!step.continues) {
        return;
      }
      address = next;
    }
  }

  // The first address from `first` to before `end` that an instruction
  // already holds, or kFree.
  uint32_t FirstTaken(uint32_t first, uint32_t end) const {
    for (uint32_t address = first; address < end; ++address) {
      if (owner_[IndexOf(address)] != kFree) {
        return address;
      }
    }
    return kFree;
  }

  void Claim(const Unit& unit, uint32_t end) {
    for (uint32_t address = unit.address; address < end; ++address) {
      owner_[IndexOf(address)] = unit.address;
    }
    units_[IndexOf(unit.address)] = unit;
  }

  static void Note(CodeFlow& flow, uint32_t address, std::string text) {
    // The first note at an address stays; later ones are discarded.
    std::string& note = flow.notes[static_cast<uint16_t>(address)];
    if (note.empty()) {
      note = std::move(text);
    }
  }

  const ProgramImage& image_;
  const ImageReader& reader_;
  std::vector<uint32_t> owner_;  // per address: where its instruction starts, or kFree
  std::vector<Unit> units_;      // the instruction starting at each address
  // Start addresses still to follow; the set drops duplicates and hands them out lowest first.
  std::set<uint16_t> pending_;
};

}  // namespace

CodeFlow FollowFlow(const ProgramImage& image, const ImageReader& reader,
                    std::span<const uint16_t> entries, std::span<const AddressRange> code) {
  return FlowTracer(image, reader).Trace(entries, code);
}

}  // namespace hd61700
