#pragma once

#include <cstdint>
#include <optional>

namespace hd61700 {

// How a JR operand was written: as a target, or as +n / -n, the displacement
// itself.
enum class JumpSign : uint8_t { None, Forward, Backward };

// A relative jump counts from the address of its instruction's last byte
// (last word in word mode): the displacement byte holds the distance in bits
// 6..0 and the direction in bit 7.
constexpr uint8_t kBackward = 0x80;
constexpr uint8_t kDistanceMask = 0x7F;
constexpr uint16_t kDisplacementLimit = 128;

// The displacement byte that reaches `target` from an instruction at
// `address` whose last address is `last`, or nothing when the target is out
// of reach. A target after the instruction's own address counts forward.
constexpr std::optional<uint8_t> DisplacementTo(uint16_t address, uint16_t last, uint16_t target) {
  const bool forward = target > address;
  const auto distance = static_cast<uint16_t>(forward ? target - last : last - target);
  if (distance >= kDisplacementLimit) {
    return std::nullopt;
  }
  return static_cast<uint8_t>((forward ? 0 : kBackward) | distance);
}

// The target that `displacement` reaches from `last`.
constexpr uint16_t TargetOf(uint16_t last, uint8_t displacement) {
  return static_cast<uint16_t>((displacement & kBackward) != 0
                                   ? last - (displacement & kDistanceMask)
                                   : last + displacement);
}

// The displacement byte of a JR operand written +n or -n, or nothing when n
// is out of reach.
constexpr std::optional<uint8_t> WrittenDisplacement(JumpSign sign, uint16_t distance) {
  if (distance >= kDisplacementLimit) {
    return std::nullopt;
  }
  return static_cast<uint8_t>((sign == JumpSign::Backward ? kBackward : 0) | distance);
}

// The sign that writes `displacement` out as +n or -n.
constexpr JumpSign SignOf(uint8_t displacement) {
  return (displacement & kBackward) != 0 ? JumpSign::Backward : JumpSign::Forward;
}

}  // namespace hd61700
