#pragma once

#include <cstdint>

#include "common/addressing.h"
#include "common/error_code.h"

namespace hd61700 {

// Where the next statement goes, counted as `Addressing` says; statement
// lengths stay in bytes.
class LocationCounter {
 public:
  explicit LocationCounter(Addressing addressing) : addressing_(addressing) {}

  uint32_t Value() const { return value_; }
  uint16_t Address() const { return static_cast<uint16_t>(value_); }
  Addressing Units() const { return addressing_; }

  // The bytes that a statement of `byteLength` bytes occupies.
  uint32_t Occupied(uint32_t byteLength) const { return addressing_.Occupied(byteLength); }

  // Moves past a statement of `byteLength` bytes; AssembleAddressOverflow,
  // with the counter unchanged, when it would pass the top of memory.
  [[nodiscard]] ErrorCode Advance(uint32_t byteLength) {
    if (!Addressing::Fits(value_, byteLength)) {
      return ErrorCode::AssembleAddressOverflow;
    }
    value_ += addressing_.AddressesOf(Occupied(byteLength));
    return ErrorCode::Ok;
  }

  // Moves forward to `target` (an ORG) and returns the bytes of the gap.
  uint32_t MoveTo(uint16_t target) {
    const auto gap = static_cast<uint16_t>(target - Address());
    value_ = target;
    return addressing_.BytesOf(gap);
  }

  // The address after the last byte, counted in bytes.
  uint32_t ByteEnd() const { return addressing_.BytesOf(value_); }

  void Reset() { value_ = 0; }
  // Back to where an earlier pass stood after the same statement.
  void Restore(uint32_t value) { value_ = value; }

 private:
  Addressing addressing_;
  uint32_t value_ = 0;
};

}  // namespace hd61700
