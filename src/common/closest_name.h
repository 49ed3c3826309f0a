#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The edits (a character inserted, deleted, replaced, or two neighbours
// swapped) that turn `a` into `b`, letters compared in either case.
size_t EditDistance(std::string_view a, std::string_view b);

// Gathers the candidate names for a "did you mean" and keeps the one
// clearly closest to the name written: at most two edits away, and nearer
// than every other candidate. Computed only when an error is reported.
class ClosestName {
 public:
  static constexpr size_t kMaxDistance = 2;

  explicit ClosestName(std::string_view written) : written_(written) {}

  // A candidate equal to the name written (in either case) is no
  // suggestion.
  void Consider(std::string_view candidate);
  void ConsiderAll(std::span<const std::string_view> candidates) {
    for (const std::string_view candidate : candidates) {
      Consider(candidate);
    }
  }
  // The clear winner, or none when no candidate is close or two are as
  // close.
  std::optional<std::string> Best() const;

 private:
  std::string_view written_;
  std::string best_;
  size_t bestDistance_ = kMaxDistance + 1;
  size_t runnerUpDistance_ = kMaxDistance + 1;
};

// " (did you mean X?)" for `written` among what `closest` gathered, or
// empty.
std::string DidYouMean(const ClosestName& closest);

}  // namespace hd61700
