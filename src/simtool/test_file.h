#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "simtool/machine_run.h"
#include "simtool/user_values.h"

namespace hd61700::sim {

// One expected value after the run and the line that asked for it.
struct Expectation {
  enum Kind : uint8_t { Register, Flag, Memory, MaxCycles, MaxSteps };
  Kind kind = Register;
  size_t line = 0;
  RegisterName name;           // Register
  uint8_t flagMask = 0;        // Flag: the bit of F, stored inverted for Z, LZ, UZ
  bool flagSet = false;        // Flag: the condition in its positive sense
  uint16_t address = 0;        // Memory
  std::vector<uint8_t> bytes;  // Memory
  uint16_t value = 0;          // Register
  uint64_t bound = 0;          // MaxCycles, MaxSteps
};

struct MemoryPoke {
  uint16_t address = 0;
  std::vector<uint8_t> bytes;
};

// A case of a test file, its names and addresses resolved.
struct TestCase {
  std::string name;
  size_t line = 0;  // of its "case" line
  std::optional<uint16_t> routine;
  size_t callLine = 0;
  std::vector<RegisterSetting> settings;
  std::vector<MemoryPoke> pokes;
  std::vector<Stub> stubs;
  std::optional<uint8_t> port;
  std::optional<uint16_t> key;
  std::optional<uint64_t> stepLimit;
  std::vector<Expectation> expectations;
};

// A warning about a statement that was taken: "LINE: TEXT".
struct TestFileWarning {
  size_t line = 0;
  std::string text;
};

struct TestFileRead {
  std::vector<TestCase> cases;
  size_t errorLine = 0;
  std::string error;  // empty when the file was read
  std::vector<TestFileWarning> warnings;
};

// The cases of one test file; addresses and values are expressions over
// the program's names.
TestFileRead ReadTestFile(std::string_view text, const UserValues& values);

// A value read from an argument, or why there is none; `warning` beside a
// value about an address that looks copied from a listing.
template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string error;
  std::string warning;
};

// NAME=VALUE for a register: the name, and a value within its limit.
// `scope` is the routine a bare local name belongs to.
Parsed<RegisterSetting> ParseRegisterSetting(std::string_view text, const UserValues& values,
                                             std::string_view scope = {});
// ADDR=HEX.
Parsed<MemoryPoke> ParsePoke(std::string_view text, const UserValues& values,
                             std::string_view scope = {});
// ADDR[:NAME=VALUE,...].
Parsed<Stub> ParseStub(std::string_view text, const UserValues& values);
// A count in decimal.
std::optional<uint64_t> ParseCount(std::string_view text);

}  // namespace hd61700::sim
