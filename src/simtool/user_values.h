#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expr/value_text.h"
#include "sim/machine_state.h"
#include "simtool/program_source.h"

namespace hd61700::sim {

// An address or a value read, or why there is none; `warning` is set beside
// a value that looks like an address copied from a listing.
struct UserValue {
  std::optional<uint16_t> value;
  std::string error;
  std::string warning;
};

struct UserRange {
  std::optional<ValueRange> range;
  std::string error;
  std::string warning;
};

// Reads what a user writes to the simulator (its options, test files,
// state files, the debugger's commands) with the program's names. An
// address that is a bare decimal number outside everything loaded, whose
// hexadecimal reading lies inside, keeps its decimal value with a warning.
class UserValues {
 public:
  UserValues(const Labels& labels, const std::bitset<kMemorySize>& loaded)
      : labels_(labels), loaded_(loaded) {}

  // A value: a register's, a port's, a key's.
  UserValue Value(std::string_view text, std::string_view scope = {}) const;
  // An address, with the warning.
  UserValue Address(std::string_view text, std::string_view scope = {}) const;
  // FIRST-LAST or FIRST+COUNT, with the warning for either address.
  UserRange Range(std::string_view text, std::string_view scope = {}) const;

  const Labels& Names() const { return labels_; }

 private:
  std::string WarningFor(std::string_view text, uint16_t value) const;

  const Labels& labels_;
  const std::bitset<kMemorySize>& loaded_;
};

}  // namespace hd61700::sim
