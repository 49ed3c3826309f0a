/*
 * Scores candidate names against a written one and words a suggestion from a clear winner.
 * Consider keeps the nearest name and the two smallest distances within reach; Best judges from
 * these, so it comes after the gathering. The written name is held as a view, so its text must
 * outlive the object.
 */
#include "common/closest_name.h"

#include <algorithm>
#include <vector>

#include "common/text_util.h"

namespace hd61700 {

size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: two back for a swap of neighbours.
  std::vector<size_t> before(b.size() + 1);
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = UpperCase(a[i - 1]) == UpperCase(b[j - 1]);
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && UpperCase(a[i - 1]) == UpperCase(b[j - 2]) &&
          UpperCase(a[i - 2]) == UpperCase(b[j - 1])) {
        // Two rows back plus one edit: DL against LD costs 1 here, not the 2 of two replacements.
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    // The finished row becomes previous and the oldest is reused as current, so the answer ends in
    // previous even when a is empty.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCase(x) == UpperCase(y);
         });
}

}  // namespace

// Tables that hold a name in several cases offer it once.
void ClosestName::Consider(std::string_view candidate) {
  // A repeat of the best name would otherwise tie with itself and cancel the suggestion.
  if (candidate.empty() || SameIgnoringCase(candidate, best_)) {
    return;
  }
  // Lengths that differ by more than the edits allowed need more edits.
  const size_t longer = std::max(candidate.size(), written_.size());
  const size_t shorter = std::min(candidate.size(), written_.size());
  if (longer - shorter > kMaxDistance) {
    return;
  }
  const size_t distance = EditDistance(written_, candidate);
  if (distance == 0) {
    return;
  }
  if (distance < bestDistance_) {
    // The old best stays on as a rival: distances 2 then 1 leave a clear winner, while 1 then 1
    // tie and give none.
    runnerUpDistance_ = bestDistance_;
    bestDistance_ = distance;
    best_ = std::string(candidate);
  } else if (distance < runnerUpDistance_) {
    runnerUpDistance_ = distance;
  }
}

std::optional<std::string> ClosestName::Best() const {
  if (bestDistance_ > kMaxDistance || runnerUpDistance_ <= bestDistance_) {
    return std::nullopt;
  }
  return best_;
}

std::string DidYouMean(const ClosestName& closest) {
  const std::optional<std::string> best = closest.Best();
  return best ? " (did you mean " + *best + "?)" : std::string();
}

}  // namespace hd61700
