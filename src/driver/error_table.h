#pragma once

#include <string_view>

#include "common/error_code.h"

namespace hd61700 {

// The fixed message of an error code.
std::string_view ErrorMessage(ErrorCode code);

}  // namespace hd61700
