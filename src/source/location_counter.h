#pragma once

#include <cstdint>

#include "common/address_space.h"
#include "common/error_code.h"

namespace hd61700 {

// Where the next statement goes. In word mode the counter counts 16-bit
// words while statement lengths stay in bytes, each statement rounded up to
// whole words; the room check compares the byte length with the counter in
// both modes.
class LocationCounter {
 public:
  explicit LocationCounter(bool wordMode) : wordMode_(wordMode) {}

  uint32_t Value() const { return value_; }
  uint16_t Address() const { return static_cast<uint16_t>(value_); }
  bool WordMode() const { return wordMode_; }

  // The bytes that a statement of `byteLength` bytes occupies.
  uint32_t Occupied(uint32_t byteLength) const {
    return wordMode_ ? (byteLength + 1) & ~1U : byteLength;
  }

  // Moves past a statement of `byteLength` bytes; AssembleAddressOverflow,
  // with the counter unchanged, when it would pass the top of memory.
  ErrorCode Advance(uint32_t byteLength) {
    if (value_ + byteLength > kAddressSpace) {
      return ErrorCode::AssembleAddressOverflow;
    }
    value_ += wordMode_ ? Occupied(byteLength) / 2 : byteLength;
    return ErrorCode::Ok;
  }

  // Moves forward to `target` (an ORG) and returns the bytes of the gap.
  uint32_t MoveTo(uint16_t target) {
    const auto gap = static_cast<uint16_t>(target - Address());
    value_ = target;
    return wordMode_ ? gap * 2U : gap;
  }

  // The address after the last byte, counted in bytes.
  uint32_t ByteEnd() const { return wordMode_ ? value_ * 2 : value_; }

  void Reset() { value_ = 0; }

 private:
  bool wordMode_;
  uint32_t value_ = 0;
};

}  // namespace hd61700
