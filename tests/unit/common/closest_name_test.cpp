#include "common/closest_name.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace hd61700 {
namespace {

TEST(EditDistance, CountsEachKindOfEditOnceIgnoringCase) {
  const struct {
    std::string_view a, b;
    size_t expected;
  } cases[] = {
      {"MAIN", "main", 0}, {"MAIN", "MIAN", 1},   {"WAT", "WAIT", 1}, {"WAIT", "WAT", 1},
      {"LDX", "LDW", 1},   {"ifdf", "#IFDEF", 2}, {"", "ABC", 3},     {"KITTEN", "SITTING", 3},
      {"AB", "BA", 1},     {"ABC", "CBA", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.expected) << c.a << " " << c.b;
  }
}

// Only a name clearly closest is suggested: at most two edits away and
// nearer than every other; the name written itself is none.
TEST(ClosestName, SuggestsOnlyAClearWinner) {
  const struct {
    std::string_view written;
    std::vector<std::string_view> candidates;
    const char* expected;  // empty: no suggestion
  } cases[] = {
      {"MIAN", {"MAIN", "LOOP"}, "MAIN"},
      {"LDX", {"LD", "LDW", "ADW"}, ""},        // two at one edit
      {"WAT", {"WAIT", "WAITING"}, "WAIT"},     // one at one edit, one at four
      {"ELSEWHERE", {"MAIN"}, ""},              // too far
      {"IZZ", {"IZ", "Iz", "iz", "IX"}, "IZ"},  // one name in three cases counts once
      {"MAIN", {"MAIN", "MAIM"}, "MAIM"},       // the name written is no suggestion
      {"ABCD", {"ABXY", "ABCE"}, "ABCE"},       // two edits lose to one
      {"ABCD", {"ABXY", "ABYX"}, ""},           // two at two edits
  };
  for (const auto& c : cases) {
    ClosestName closest(c.written);
    closest.ConsiderAll(c.candidates);
    EXPECT_EQ(closest.Best().value_or(""), c.expected) << c.written;
  }
}

TEST(ClosestName, DidYouMeanIsEmptyWithoutSuggestion) {
  ClosestName closest("--hlep");
  EXPECT_EQ(DidYouMean(closest), "");
  closest.Consider("--help");
  EXPECT_EQ(DidYouMean(closest), " (did you mean --help?)");
}

}  // namespace
}  // namespace hd61700
