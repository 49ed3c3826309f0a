#pragma once

#include <string>
#include <vector>

namespace hd61700 {

// The words an editor colours, each list sorted and without repeats; names
// are upper case as the tables hold them (the language ignores their case).
struct EditorKeywords {
  std::vector<std::string> mnemonics;   // every dialect's: AI, KC and EU
  std::vector<std::string> directives;  // with their '#' where they have one
  std::vector<std::string> registers;   // special register names, EU's too
  std::vector<std::string> conditions;  // the conditions of JR, JP, CAL, RTN
};

// The keywords taken from the instruction table, the dialect translation and
// the directive and operand name tables.
EditorKeywords CollectEditorKeywords();

}  // namespace hd61700
