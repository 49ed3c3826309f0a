/*
 * Generates the keyword-based editor files from one shared keyword collection, stopping at the
 * first file that cannot be written.
 */
#include "editors/editor_files.h"

#include <fstream>
#include <string>

#include "editors/editor_keywords.h"
#include "editors/textmate_grammar.h"
#include "editors/vim_syntax.h"

namespace hd61700 {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& errors) {
  // A failure here is not reported on its own: without the folder the open below fails and gives
  // the message.
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes the buffered text, so the test below also catches late write errors.
  file.close();
  if (!file) {
    errors << "cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool WriteEditorFiles(const std::filesystem::path& root, std::ostream& errors) {
  const EditorKeywords keywords = CollectEditorKeywords();
  return WriteFile(root / "vim/syntax/hd61700.vim", VimSyntax(keywords), errors) &&
         WriteFile(root / "vscode/syntaxes/hd61700.tmLanguage.json", TextMateGrammar(keywords),
                   errors);
}

}  // namespace hd61700
