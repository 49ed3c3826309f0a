/*
 * Answers lookups in a finished index by scanning its statements in the order they were placed, so
 * the earliest match comes first.
 */
#include "asm/source_index.h"

#include <algorithm>
#include <iterator>

namespace hd61700 {

const StatementAddress* StatementAt(const SourceIndex& index, uint16_t address,
                                    Addressing addressing) {
  const auto holds = [&](const StatementAddress& statement) {
    const uint32_t addresses = addressing.AddressesOf(addressing.Occupied(statement.length));
    // The first test keeps the difference from going negative. A statement at 100 covering 3
    // addresses holds 100 to 102.
    return address >= statement.address &&
           static_cast<uint32_t>(address - statement.address) < addresses;
  };
  const auto found = std::find_if(index.statements.begin(), index.statements.end(), holds);
  // The pointer refers into index.statements and lasts only while that vector is unchanged.
  return found == index.statements.end() ? nullptr : &*found;
}

std::vector<StatementAddress> StatementsOfLine(const SourceIndex& index, uint32_t file,
                                               uint32_t line) {
  std::vector<StatementAddress> statements;
  std::copy_if(index.statements.begin(), index.statements.end(), std::back_inserter(statements),
               [&](const StatementAddress& statement) {
                 return statement.place.file == file && statement.place.line == line;
               });
  return statements;
}

}  // namespace hd61700
