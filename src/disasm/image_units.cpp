/*
 * Cuts the image into units, each an instruction or a single address of data with the reason it is
 * data. At asks the data ranges first, then the decoder, and falls back to data where either
 * stands in the way. LinearUnits repeats this from offset 0, stepping by the length of the unit
 * just read.
 */
#include "disasm/image_units.h"

#include <algorithm>

namespace hd61700 {

namespace {

LineContent ContentOf(DecodeFailure failure) {
  switch (failure) {
    case DecodeFailure::CutOff:
      return LineContent::CutOff;
    case DecodeFailure::NotReproducible:
      return LineContent::NotReproducible;
    case DecodeFailure::NotInTable:
      break;
  }
  return LineContent::NotInTable;
}

}  // namespace

bool ImageReader::Forced(uint32_t first, uint32_t last) const {
  // Two closed ranges overlap when each starts no later than the other ends: a range &H7010 to
  // &H701F holds part of &H700F to &H7010, but nothing of &H700E to &H700F.
  return std::any_of(data_.begin(), data_.end(), [&](const AddressRange& range) {
    return range.first <= last && first <= range.last;
  });
}

Unit ImageReader::DataAt(uint16_t address) const {
  const LineContent content =
      Forced(address, address) ? LineContent::ForcedData : LineContent::Data;
  return {address, static_cast<uint16_t>(image_.Units().BytesPerAddress()), content, {}};
}

Unit ImageReader::At(uint16_t address) const {
  const auto dataLength = static_cast<uint16_t>(image_.Units().BytesPerAddress());
  if (Forced(address, address)) {
    return {address, dataLength, LineContent::ForcedData, {}};
  }
  // The address has to lie inside the image, as subspan needs an offset within the bytes. The
  // decoder sees everything up to the image's end and knows nothing of data ranges, hence the
  // second test below.
  const DecodeResult decoded =
      DecodeReproducible(std::span<const uint8_t>(image_.bytes).subspan(image_.OffsetOf(address)),
                         {address, image_.Units()});
  if (!decoded.instruction) {
    return {address, dataLength, ContentOf(decoded.failure), {}};
  }
  // An instruction may not reach into a data range: it is cut off there.
  const uint32_t last = address + image_.Units().AddressesOf(decoded.length) - 1;
  // In byte mode, a three-byte instruction at &H7000 ends at &H7002; a data range starting there
  // turns &H7000 into one byte of data.
  if (Forced(address, last)) {
    return {address, dataLength, LineContent::CutOff, {}};
  }
  return {address, decoded.length, LineContent::Instruction, *decoded.instruction};
}

std::vector<Unit> ImageReader::LinearUnits() const {
  std::vector<Unit> units;
  size_t offset = 0;
  while (offset < image_.bytes.size()) {
    units.push_back(At(image_.AddressOf(offset)));
    // A data unit moves on by one address only, so decoding is tried again right behind it.
    offset += units.back().length;
  }
  return units;
}

}  // namespace hd61700
