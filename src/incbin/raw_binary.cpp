#include "incbin/raw_binary.h"

#include <utility>

#include "incbin/address_room.h"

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

ErrorCode ReadWholeFile(std::FILE* file, uint32_t length, std::ostream& console,
                        std::vector<uint8_t>& bytes) {
  if (length == 0) {
    console << "Output Buffer Not Allocated.\n";
    return ErrorCode::IllegalBinaryFileFormat;
  }
  bytes.resize(length);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    console << "File read error.\n";
    return ErrorCode::IllegalBinaryFileFormat;
  }
  return ErrorCode::Ok;
}

}  // namespace

ErrorCode LoadRawBinary(std::FILE* file, const IncludeContext& context, uint32_t& size,
                        std::vector<uint8_t>& data) {
  size = 0;
  uint64_t length = 0;
  if (!MeasureFile(file, length)) {
    return ErrorCode::IllegalBinaryFileFormat;
  }
  if (!FitsBelowAddressTop(length, context.locationCounter)) {
    return ErrorCode::AssembleAddressOverflow;
  }
  // From here the length is at most 65536.
  const auto fileSize = static_cast<uint32_t>(length);
  if (context.passNumber != 0) {
    std::vector<uint8_t> bytes;
    const ErrorCode result = ReadWholeFile(file, fileSize, context.console, bytes);
    if (result != ErrorCode::Ok) {
      return result;
    }
    data = std::move(bytes);
  }
  size = fileSize;
  return ErrorCode::Ok;
}

}  // namespace hd61700
