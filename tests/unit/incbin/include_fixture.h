#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/error_code.h"
#include "common/pass.h"
#include "incbin/binary_include.h"
#include "test_support.h"

namespace hd61700 {

constexpr Pass kPass1 = Pass::First;
constexpr Pass kPass2 = Pass::Second;

// What one IncludeBinary call gave back.
struct IncludeResult {
  ErrorCode code = ErrorCode::Ok;
  uint32_t count = 0;
  std::vector<uint8_t> data;
  std::string console;  // the notice that goes with an error
};

// Each test includes files from its own scratch directory.
class IncludeTest : public ScratchDirectory {
 protected:
  static IncludeResult Include(const std::string& path, Pass pass, uint32_t locationCounter = 0) {
    BinaryInclude included = IncludeBinary(Disk(), path, locationCounter, pass);
    return {included.error, included.count, std::move(included.data), std::string(included.notice)};
  }

  // Both passes fail alike: `code`, nothing counted or handed over, `console` printed.
  static void ExpectRefusedInBothPasses(const std::string& path, ErrorCode code,
                                        const std::string& console = "") {
    for (const Pass pass : {kPass1, kPass2}) {
      SCOPED_TRACE(pass == kPass1 ? "first pass" : "second pass");
      const IncludeResult result = Include(path, pass);
      EXPECT_EQ(result.code, code);
      EXPECT_EQ(result.count, 0u);
      EXPECT_TRUE(result.data.empty());
      EXPECT_EQ(result.console, console);
    }
  }
};

}  // namespace hd61700
