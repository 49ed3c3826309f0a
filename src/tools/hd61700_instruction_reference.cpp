#include <iostream>
#include <string>

#include "common/text_file.h"
#include "reference/instruction_reference.h"

// Writes the reference whole or not at all, so a failed write leaves the
// committed file as it was.
int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: hd61700_instruction_reference FILE (docs/instructions.md)\n";
    return 1;
  }
  hd61700::TextFile file;
  if (file.Create(argv[1])) {
    file.WriteBytes(hd61700::InstructionReference());
    if (file.Close()) {
      return 0;
    }
  }
  std::cerr << "hd61700_instruction_reference: cannot write " << argv[1] << "\n";
  return 1;
}
