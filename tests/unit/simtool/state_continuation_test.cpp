#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "simtool/simulator_command_line.h"
#include "test_support.h"

namespace hd61700::sim {
namespace {

// A loop that keeps its running total in memory at &H8000, which nothing
// loads: only the written bytes of a state carry it from one run to the
// next.
constexpr std::string_view kLoop =
    "        ORG &H7000\n"
    "MAIN:   PRE IX,&H8000\n"
    "        LD $2,5\n"
    ".loop:  LD $1,(IX+$SZ)\n"
    "        AD $1,$2\n"
    "        ST $1,(IX+$SZ)\n"
    "        SB $2,1\n"
    "        JR NZ,.loop\n"
    "DONE:   RTN\n";

class StateContinuation : public ScratchDirectory {
 protected:
  StateContinuation() { WriteFile("loop.asm", kLoop); }

  struct Outcome {
    int status = 0;
    std::string output;
  };

  Outcome Simulate(const std::string& line) {
    std::vector<std::string> words{PathOf("loop.asm")};
    for (const std::string_view word : Words(line)) {
      words.push_back(word.ends_with(".json") ? PathOf(word) : std::string(word));
    }
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::istringstream input;
    std::ostringstream output;
    std::ostringstream errors;
    const int status = RunSimulatorCommandLine(arguments, input, output, errors);
    return {status, output.str() + errors.str()};
  }

  // A report or a state file without its count of steps and cycles, which
  // start afresh with every run.
  static std::string WithoutCounts(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("steps ") && !line.starts_with("  \"steps\"") &&
          !line.starts_with("  \"cycles\"")) {
        kept += line + "\n";
      }
    }
    return kept;
  }
};

// Stopped after five instructions (PRE, LD and the first pass's LD, AD,
// ST: the total 5 is in memory), written out and read back, the loop ends
// where one uninterrupted run of 2 + 5 x 5 instructions ends: the same
// registers, the same memory (the total 15 at &H8000 included), the same
// stop, and the steps of the two parts add up.
TEST_F(StateContinuation, StateOfAStoppedRunContinuesToTheSameEnd) {
  const Outcome whole = Simulate("--start MAIN --break DONE --state-out whole.json");
  ASSERT_EQ(whole.status, 0) << whole.output;
  ASSERT_NE(whole.output.find("steps 27\n"), std::string::npos) << whole.output;

  const Outcome first = Simulate("--start MAIN --steps 5 --state-out part.json");
  ASSERT_EQ(first.status, 2) << first.output;
  const Outcome rest = Simulate("--state-in part.json --break DONE --state-out rest.json");
  ASSERT_EQ(rest.status, 0) << rest.output;
  EXPECT_NE(rest.output.find("steps 22\n"), std::string::npos) << rest.output;
  EXPECT_EQ(WithoutCounts(rest.output), WithoutCounts(whole.output));
  EXPECT_EQ(WithoutCounts(ReadFile("rest.json")), WithoutCounts(ReadFile("whole.json")));
  EXPECT_NE(ReadFile("part.json").find("{\"address\": 32768, \"bytes\": \"05\"}"),
            std::string::npos)
      << ReadFile("part.json");
}

}  // namespace
}  // namespace hd61700::sim
