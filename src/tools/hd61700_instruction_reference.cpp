#include <fstream>
#include <iostream>

#include "reference/instruction_reference.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hd61700_instruction_reference FILE (docs/instructions.md)\n";
    return 1;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << hd61700::InstructionReference();
  file.close();
  if (!file) {
    std::cerr << "hd61700_instruction_reference: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
