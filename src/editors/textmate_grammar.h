#pragma once

#include <string>

#include "editors/editor_keywords.h"

namespace hd61700 {

// The TextMate grammar of the language (hd61700.tmLanguage.json), as VS Code
// and other editors read it.
std::string TextMateGrammar(const EditorKeywords& keywords);

}  // namespace hd61700
