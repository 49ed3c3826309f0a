#include "editors/vim_syntax.h"

#include <string_view>

namespace hd61700 {

namespace {

constexpr size_t kLineWidth = 78;

constexpr std::string_view kSyntaxHeader =
    "\" Vim syntax file\n"
    "\" Language: HD61700 assembler source (hd61700asm)\n"
    "\" Written by hd61700_editor_syntax from the assembler's tables; do not edit.\n"
    "\n"
    "if exists('b:current_syntax')\n"
    "  finish\n"
    "endif\n"
    "let s:cpo_save = &cpo\n"
    "set cpo&vim\n"
    "\n"
    "syntax case ignore\n"
    "setlocal iskeyword=@,48-57,_,@-@\n"
    "\n";

// The patterns that are not keyword lists. Later patterns win where two
// start at the same place, so labels and literals come after the keywords.
constexpr std::string_view kPatterns =
    "syntax match hd61700Register \"\\$\\%(\\d\\+\\|S[XYZ]\\>\\|(S[XYZ])\\)\\=\"\n"
    "syntax match hd61700Register \"#[012]\\>\"\n"
    "syntax match hd61700Number \"\\<\\d\\+\\>\"\n"
    "syntax match hd61700Number \"&H\\x\\+\\>\"\n"
    "syntax match hd61700Number \"&B[01]\\+\\>\"\n"
    "syntax region hd61700String start=+'+ end=+'+ oneline\n"
    "syntax region hd61700String start=+\"+ end=+\"+ oneline\n"
    "syntax match hd61700Label \"^\\s*[A-Za-z_@.][A-Za-z0-9_@.]*:\"\n"
    "syntax match hd61700Comment \";.*$\" contains=@Spell\n"
    "\n";

constexpr std::string_view kFooter =
    "highlight default link hd61700Mnemonic Statement\n"
    "highlight default link hd61700Directive PreProc\n"
    "highlight default link hd61700Register Identifier\n"
    "highlight default link hd61700Condition Type\n"
    "highlight default link hd61700Number Number\n"
    "highlight default link hd61700String String\n"
    "highlight default link hd61700Label Label\n"
    "highlight default link hd61700Comment Comment\n"
    "\n"
    "let b:current_syntax = 'hd61700'\n"
    "let &cpo = s:cpo_save\n"
    "unlet s:cpo_save\n";

// "syntax keyword GROUP a b c", continued on lines of at most kLineWidth.
std::string KeywordLines(std::string_view group, const std::vector<std::string>& words) {
  const std::string start = "syntax keyword " + std::string(group);
  std::string text = start;
  size_t lineStart = 0;
  for (const std::string& word : words) {
    if (text.size() - lineStart + 1 + word.size() > kLineWidth) {
      text += "\n";
      lineStart = text.size();
      text += "      \\";
    }
    text += " " + word;
  }
  return text + "\n";
}

// "syntax match GROUP" for names that start with '#', which a keyword can
// not hold: the alternatives are tried in order, each a whole word.
std::string HashWordMatch(std::string_view group, const std::vector<std::string>& words) {
  std::string alternatives;
  for (const std::string& word : words) {
    if (word.starts_with('#') && word.size() > 2) {
      alternatives += (alternatives.empty() ? "" : "\\|") + word.substr(1);
    }
  }
  return "syntax match " + std::string(group) + " \"#\\%(" + alternatives + "\\)\\>\"\n";
}

std::vector<std::string> Words(const std::vector<std::string>& names) {
  std::vector<std::string> words;
  for (const std::string& name : names) {
    if (!name.starts_with('#')) {
      words.push_back(name);
    }
  }
  return words;
}

}  // namespace

std::string VimSyntax(const EditorKeywords& keywords) {
  std::string text(kSyntaxHeader);
  text += KeywordLines("hd61700Mnemonic", keywords.mnemonics);
  text += KeywordLines("hd61700Directive", Words(keywords.directives));
  text += HashWordMatch("hd61700Directive", keywords.directives);
  text += KeywordLines("hd61700Register", Words(keywords.registers));
  text += KeywordLines("hd61700Condition", keywords.conditions);
  text += "\n";
  text += kPatterns;
  text += kFooter;
  return text;
}

}  // namespace hd61700
