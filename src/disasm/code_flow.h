#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "disasm/image_units.h"

namespace hd61700 {

// The image as the paths of execution found it.
struct CodeFlow {
  std::vector<Unit> units;                // the whole image in address order
  std::map<uint16_t, std::string> notes;  // what a path met at an address
  std::vector<uint16_t> entries;          // the entry points inside the image
  size_t indirectJumps = 0;               // reached jumps through a register
};

// Follows every path from the entry points (the image's first address when
// none lies inside it): on after each instruction, to every target of a
// jump, call or an instruction's optional jump, until a return, an
// unconditional jump, a byte that starts no instruction, a data range, the
// middle of an instruction already found, or the end of the image. The
// addresses no path reaches are data. Inside a `code` range every address
// that no path reached starts a path of its own.
CodeFlow FollowFlow(const ProgramImage& image, const ImageReader& reader,
                    std::span<const uint16_t> entries, std::span<const AddressRange> code);

}  // namespace hd61700
