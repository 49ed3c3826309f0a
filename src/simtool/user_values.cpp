/*
 * Reads values, addresses and ranges through the program's labels and adds a warning where a
 * decimal address was probably meant as hexadecimal. The labels and the loaded map are held by
 * reference and must outlive the object.
 */
#include "simtool/user_values.h"

namespace hd61700::sim {

UserValue UserValues::Value(std::string_view text, std::string_view scope) const {
  ValueRead read = labels_.values.Read(text, scope);
  return {read.value, std::move(read.error), {}};
}

UserValue UserValues::Address(std::string_view text, std::string_view scope) const {
  UserValue read = Value(text, scope);
  if (read.value) {
    read.warning = WarningFor(text, *read.value);
  }
  return read;
}

UserRange UserValues::Range(std::string_view text, std::string_view scope) const {
  RangeRead read = labels_.values.ReadRange(text, false, scope);
  if (!read.range) {
    return {std::nullopt, std::move(read.error), {}};
  }
  const RangeParts parts = SplitRange(text);
  std::string warning = WarningFor(parts.first, read.range->first);
  // After '+' the second part is a count, not an address, so it is not checked.
  if (warning.empty() && parts.separator == '-') {
    warning = WarningFor(parts.second, read.range->last);
  }
  return {read.range, {}, std::move(warning)};
}

// "7000" means address 7000; it warns only if 7000 is not loaded but &H7000, 28672, is.
std::string UserValues::WarningFor(std::string_view text, uint16_t value) const {
  const std::optional<uint16_t> hex = HexReadingOf(text);
  if (!hex || loaded_[value] || !loaded_[*hex]) {
    return {};
  }
  return HexReadingWarning(text, value, *hex, "what is loaded");
}

}  // namespace hd61700::sim
