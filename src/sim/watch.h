#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/machine_state.h"

namespace hd61700::sim {

// What a watchpoint stops on, as gdb's watch, rwatch and awatch: a write
// that changes the value, a read, or either (any write, changed or not).
enum class WatchKind : uint8_t { Write, Read, Access };

struct Watchpoint {
  uint16_t first = 0;
  uint16_t length = 1;  // addresses from `first` on, wrapping past &HFFFF
  WatchKind kind = WatchKind::Write;
};

// The first access of an instruction that a watchpoint stops on. The
// instruction runs to its end; the run stops after it.
struct WatchHit {
  size_t watch = 0;  // index into the watch list
  uint16_t address = 0;
  bool write = false;
  uint8_t before = 0;  // the value read, or the value before the write
  uint8_t after = 0;   // the value read, or the value written
};

// The data addresses watched for reads and for writes, and the first hit.
class MemoryWatch {
 public:
  explicit MemoryWatch(std::vector<Watchpoint> watches);

  bool Empty() const { return watches_.empty(); }
  const std::vector<Watchpoint>& Watches() const { return watches_; }
  // Addresses where some watchpoint looks at reads, or at writes.
  const std::bitset<kMemorySize>& ReadAddresses() const { return reads_; }
  const std::bitset<kMemorySize>& WriteAddresses() const { return writes_; }

  // The hit of an access, if a watchpoint stops on it.
  std::optional<WatchHit> OnRead(uint16_t address, uint8_t value) const;
  // `changed`: whether the write changed what a read gives back.
  std::optional<WatchHit> OnWrite(uint16_t address, uint8_t before, uint8_t after,
                                  bool changed) const;

 private:
  std::optional<size_t> Find(uint16_t address, bool write, bool changed) const;

  std::vector<Watchpoint> watches_;
  std::bitset<kMemorySize> reads_;
  std::bitset<kMemorySize> writes_;
};

}  // namespace hd61700::sim
