/*
 * Replays saved fuzz inputs in the normal test run, without libFuzzer. Each row of kTargets
 * becomes one test, which feeds the files of its folder below HD61700_FUZZ_REGRESSIONS to the
 * entry function and expects an empty answer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_inputs.h"

namespace hd61700 {
namespace {

// A fuzz target: the folder of its saved inputs and its entry function.
struct Target {
  std::string_view folder;
  std::string (*entry)(std::span<const uint8_t>);
};

// A new row needs a folder with at least one saved input, or its test fails.
constexpr Target kTargets[] = {
    {"whole_run", AssembleFuzzInput},
    {"bitmap", LoadBitmapFuzzInput},
    {"state_file", ReadStateFuzzInput},
    {"test_file", ReadTestFileFuzzInput},
    {"test_run", RunTestFileFuzzInput},
    {"symbol_file", ReadSymbolFileFuzzInput},
    {"program_image", ReadProgramImageFuzzInput},
    {"machine", RunMachineFuzzInput},
};

// A file that cannot be opened reads as empty.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FuzzRegressions : public testing::TestWithParam<Target> {};

TEST_P(FuzzRegressions, SavedInputsRunWithoutFault) {
  const std::filesystem::path folder =
      std::filesystem::path(HD61700_FUZZ_REGRESSIONS) / GetParam().folder;
  size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Names the input in a failure message.
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(GetParam().entry(ReadBytes(entry.path())), "");
    ++replayed;
  }
  // Without this, an empty folder would pass with nothing tested.
  EXPECT_NE(replayed, 0u) << "no saved inputs in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                           // GoogleTest allows only letters, digits and underscores here, which
                           // limits the folder names.
                           return std::string(info.param.folder);
                         });

}  // namespace
}  // namespace hd61700
