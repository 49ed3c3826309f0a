#pragma once

#include <string_view>

#include "common/error_code.h"

namespace hd61700 {

// The classic message of an error code, from the one list of errors in
// common/error_code.h; the console, the listing and the diagnostics lines
// all print it. "Unknown" for Ok.
std::string_view ErrorMessage(ErrorCode code);

}  // namespace hd61700
