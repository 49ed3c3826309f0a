#include "incbin/raw_binary.h"

#include <utility>

#include "common/addressing.h"

namespace hd61700 {
namespace {

// The file's length, found by seeking to its end, with the position left at
// the start. False when a seek fails or the position cannot be told.
bool MeasureFile(std::FILE* file, uint64_t& length) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    return false;
  }
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    return false;
  }
  length = static_cast<uint64_t>(end);
  return true;
}

BinaryInclude ReadWholeFile(std::FILE* file, uint32_t length) {
  if (length == 0) {
    return FailedInclude(ErrorCode::IllegalBinaryFileFormat, "Output Buffer Not Allocated.\n");
  }
  BinaryInclude result;
  result.data.resize(length);
  if (std::fread(result.data.data(), 1, length, file) != length) {
    return FailedInclude(ErrorCode::IllegalBinaryFileFormat, "File read error.\n");
  }
  result.count = length;
  return result;
}

}  // namespace

BinaryInclude LoadRawBinary(std::FILE* file, uint32_t locationCounter, Pass pass) {
  uint64_t length = 0;
  if (!MeasureFile(file, length)) {
    return FailedInclude(ErrorCode::IllegalBinaryFileFormat);
  }
  if (!Addressing::Fits(locationCounter, length)) {
    return FailedInclude(ErrorCode::AssembleAddressOverflow);
  }
  // From here the length is at most 65536.
  const auto fileSize = static_cast<uint32_t>(length);
  if (pass == Pass::Second) {
    return ReadWholeFile(file, fileSize);
  }
  BinaryInclude measured;
  measured.count = fileSize;
  return measured;
}

}  // namespace hd61700
