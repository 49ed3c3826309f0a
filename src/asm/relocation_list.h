#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/address_reference.h"
#include "common/text_file.h"

namespace hd61700 {

// The ".roc" list of absolute references to addresses inside the program.
class RelocationList {
 public:
  // Creates the file and writes the two opening lines.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_.IsOpen(); }
  // Records the fields that refer to [startAddress, startAddress + imageSize).
  void WriteRelocationEntries(std::span<const AddressReference> fields, uint32_t startAddress,
                              uint32_t imageSize);
  // Writes the closing size line and rewrites the first line.
  void Finish(uint32_t imageOffset, bool startGiven, uint32_t executeAddress,
              uint32_t startAddress);
  // True when every line written so far has reached the file.
  bool Flush() { return file_.Flush(); }
  // Puts the finished list in place of any earlier one; false on a failure.
  bool Close() { return file_.Close(); }

 private:
  TextFile file_;
  uint32_t byteCount_ = 0;
};

}  // namespace hd61700
