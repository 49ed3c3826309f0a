#pragma once

#include <bitset>

#include "sim/bus.h"
#include "sim/machine_state.h"
#include "sim/watch.h"

namespace hd61700::sim {

// The data addresses the core looks at on each access: those the bus
// claims and those a watchpoint watches. Made once per run (or kept by a
// caller that steps many times), so that a step does not gather them again.
struct DataClaims {
  DataClaims(const Bus* bus, const MemoryWatch* watch) : watch(watch) {
    if (bus != nullptr) {
      device = bus->ClaimedMemory();
    }
    if (device != nullptr) {
      reads = *device;
      writes = *device;
    }
    if (watch != nullptr) {
      reads |= watch->ReadAddresses();
      writes |= watch->WriteAddresses();
    }
    any_ = reads.any() || writes.any();
  }

  // Kept, not counted: a traced run asks before every step.
  bool Any() const { return any_; }

  std::bitset<kMemorySize> reads;
  std::bitset<kMemorySize> writes;
  const std::bitset<kMemorySize>* device = nullptr;  // the bus's own claims
  const MemoryWatch* watch = nullptr;

 private:
  bool any_ = false;
};

}  // namespace hd61700::sim
