#include <iostream>

#include "editors/editor_files.h"

int main(int argc, char** argv) {
  // An option-like argument is a mistake, not a folder to fill.
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: hd61700_editor_syntax EDITORS_DIR\n";
    return 1;
  }
  if (!hd61700::WriteEditorFiles(argv[1], std::cerr)) {
    std::cerr << "hd61700_editor_syntax: the editor files were not all written\n";
    return 1;
  }
  return 0;
}
