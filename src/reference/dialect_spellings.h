#pragma once

#include <map>
#include <string>
#include <vector>

namespace hd61700 {

// How the KC and EU dialects write a table mnemonic where they differ from
// the table's name, found by asking the dialect translation about every name
// the editors list: "`LDM` with at most two operands" (KC), "`OCB`" (EU),
// and where the EU dialect reads the table's own name otherwise, "not `STL`,
// which is STM there" or "not `ADBM`".
struct Spellings {
  std::vector<std::string> kc;
  std::vector<std::string> eu;
};

// Keyed by the table mnemonic.
using DialectSpellings = std::map<std::string, Spellings>;

DialectSpellings CollectDialectSpellings();

}  // namespace hd61700
