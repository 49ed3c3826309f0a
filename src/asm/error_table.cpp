#include "asm/error_table.h"

#include <algorithm>
#include <array>

namespace hd61700 {

namespace {

struct ErrorEntry {
  ErrorCode code;
  std::string_view message;
};

constexpr std::array kErrorTable = {
#define HD61700_ERROR_ENTRY(name, number, message) ErrorEntry{ErrorCode::name, message},
    HD61700_ERROR_CODES(HD61700_ERROR_ENTRY)
#undef HD61700_ERROR_ENTRY
};

// In ascending order of number (so each number is used once), every entry
// with a message of its own.
constexpr bool WellFormed() {
  for (size_t i = 0; i < kErrorTable.size(); ++i) {
    if (kErrorTable[i].message.empty() || kErrorTable[i].code == ErrorCode::Ok ||
        (i != 0 && kErrorTable[i - 1].code >= kErrorTable[i].code)) {
      return false;
    }
  }
  return true;
}
static_assert(WellFormed());

}  // namespace

std::string_view ErrorMessage(ErrorCode code) {
  const auto found = std::lower_bound(
      kErrorTable.begin(), kErrorTable.end(), code,
      [](const ErrorEntry& entry, ErrorCode wanted) { return entry.code < wanted; });
  return found != kErrorTable.end() && found->code == code ? found->message : "Unknown";
}

}  // namespace hd61700
