#pragma once

#include <bitset>
#include <cstdint>
#include <limits>

#include "sim/machine_state.h"

namespace hd61700::sim {

// A write to the outside world, in order.
enum class OutputKind : uint8_t {
  LcdData,     // STL, STLW, STLM
  LcdControl,  // PPO
  Port,        // PST PE or PD: the pins now carry PD AND PE
  KeyStrobe,   // PST IA; the last kind
};
constexpr size_t kOutputKindCount = static_cast<size_t>(OutputKind::KeyStrobe) + 1;

// What the processor reaches besides its registers and plain RAM: the
// display controller, the 8-bit port, the keyboard, the timer and any memory
// a device answers for. The core calls it from its fast loop and from its
// recorded steps alike, so a machine model sees every access whichever way
// it is run. The defaults are a machine with nothing attached: open pins
// read &HFF, writes go nowhere, no memory is claimed and time changes
// nothing.
class Bus {
 public:
  Bus() = default;
  Bus(const Bus&) = default;
  Bus& operator=(const Bus&) = default;
  virtual ~Bus() = default;

  virtual void Output(OutputKind /*kind*/, uint8_t /*value*/) {}
  virtual uint8_t ReadPort() { return 0xFF; }  // GPO: the pins
  virtual uint8_t ReadLcd() { return 0xFF; }   // LDL: the controller's data
  // GRE KY: the key lines; `latched` is the state's KY, which is what a
  // machine without a keyboard model reads.
  virtual uint16_t ReadKeys(uint16_t latched) { return latched; }

  // The data addresses whose reads and writes go to ReadMemory and
  // WriteMemory instead of RAM; null when the bus claims none. Instruction
  // fetches always read RAM. The set must not change during a run.
  virtual const std::bitset<kMemorySize>* ClaimedMemory() const { return nullptr; }
  virtual uint8_t ReadMemory(uint16_t /*address*/) { return 0xFF; }
  virtual void WriteMemory(uint16_t /*address*/, uint8_t /*value*/) {}

  // Time: the core calls Advance with the cycles run since its last call,
  // never more than CyclesUntilEvent() plus one instruction's, so a timer
  // can move TM or raise an interrupt request in IB on time.
  virtual uint64_t CyclesUntilEvent() const { return std::numeric_limits<uint64_t>::max(); }
  virtual void Advance(MachineState& /*state*/, uint64_t /*cycles*/) {}
};

// A bus whose inputs hold fixed values: what the command line and the test
// files give.
class FixedInputs : public Bus {
 public:
  uint8_t port = 0xFF;  // the pins, read by GPO
  uint8_t lcd = 0xFF;   // the controller's data, read by LDL

  uint8_t ReadPort() override { return port; }
  uint8_t ReadLcd() override { return lcd; }
};

}  // namespace hd61700::sim
