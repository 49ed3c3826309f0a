#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/error_code.h"
#include "incbin/binary_include.h"

namespace hd61700 {

inline void PrintTo(ErrorCode code, std::ostream* out) {
  *out << static_cast<int>(code);
}

constexpr uint16_t kPass1 = 0;
constexpr uint16_t kPass2 = 1;

// What one IncludeBinary call gave back.
struct IncludeResult {
  ErrorCode code = ErrorCode::Ok;
  uint32_t count = 0;
  std::vector<uint8_t> data;
  std::string console;
};

// Gives each test its own scratch directory for the files it includes.
class IncludeTest : public ::testing::Test {
 protected:
  IncludeTest() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      directory_ = base / ("hd61700_incbin_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(directory_));
  }

  ~IncludeTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string PathOf(std::string_view name) const { return (directory_ / name).string(); }

  std::string WriteFile(std::string_view name, const std::vector<uint8_t>& bytes) const {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  static IncludeResult Include(const std::string& path, uint16_t pass,
                               uint32_t locationCounter = 0) {
    std::ostringstream console;
    const IncludeContext context{locationCounter, pass, console};
    IncludeResult result;
    result.data = {0xAA};  // leftovers from an earlier line must not survive
    result.code = IncludeBinary(path, context, result.count, result.data);
    result.console = console.str();
    return result;
  }

  // Both passes fail alike: `code`, nothing counted or handed over, `console` printed.
  static void ExpectRefusedInBothPasses(const std::string& path, ErrorCode code,
                                        const std::string& console = "") {
    for (const uint16_t pass : {kPass1, kPass2}) {
      SCOPED_TRACE("pass " + std::to_string(pass + 1));
      const IncludeResult result = Include(path, pass);
      EXPECT_EQ(result.code, code);
      EXPECT_EQ(result.count, 0u);
      EXPECT_TRUE(result.data.empty());
      EXPECT_EQ(result.console, console);
    }
  }

 private:
  std::filesystem::path directory_;
};

}  // namespace hd61700
