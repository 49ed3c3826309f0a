#pragma once

#include <string>

#include "editors/editor_keywords.h"

namespace hd61700 {

// The Vim syntax file for the language (syntax/hd61700.vim).
std::string VimSyntax(const EditorKeywords& keywords);

}  // namespace hd61700
