/*
 * Builds the grammar's JSON by appending text in a fixed order: the header with its include list,
 * one repository entry per kind of token, then the closing braces. The keyword lists are split by
 * whether names start with '#', joined into alternations and wrapped in guards that keep them from
 * matching inside longer names. No JSON library is involved, so every piece must carry its own
 * escaping and commas.
 */
#include "editors/textmate_grammar.h"

#include <algorithm>
#include <string_view>

namespace hd61700 {

namespace {

// Names joined as one alternation, longest first so that no name stops a
// longer one that starts with it; '#' is left to the caller's pattern.
std::string Alternation(std::vector<std::string> names) {
  // Names of equal length keep their incoming order, so the same keywords give the same text.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : "|") + name;
  }
  return text;
}

// With `withHash` the mark is cut off ("#IF" gives "IF"), because HashWords puts a single '#'
// before the whole group.
std::vector<std::string> Select(const std::vector<std::string>& names, bool withHash) {
  std::vector<std::string> selected;
  for (const std::string& name : names) {
    if (name.starts_with('#') == withHash) {
      selected.push_back(withHash ? name.substr(1) : name);
    }
  }
  return selected;
}

// One repository entry that gives a whole match one scope; `regex` is
// written as JSON holds it (backslashes doubled).
std::string Rule(std::string_view key, std::string_view scope, const std::string& regex,
                 bool last = false) {
  // The comma is there by default because another entry follows; JSON allows none after the last
  // one.
  return "    \"" + std::string(key) + "\": {\n      \"name\": \"" + std::string(scope) +
         ".hd61700\",\n      \"match\": \"" + regex + "\"\n    }" + (last ? "\n" : ",\n");
}

// A word not preceded by a name character, '#', '$' or '.', in either case.
std::string Words(const std::string& alternation) {
  // Four backslashes here are two in the JSON and one in the regex. The lookahead keeps a name
  // from matching the start of a longer word.
  return "(?i)(?<![\\\\w@#$.])(?:" + alternation + ")(?![\\\\w@])";
}

// The '#' stands outside the group, after the lookbehind; Words could not match these names, as it
// refuses a preceding '#'.
std::string HashWords(const std::string& alternation) {
  return "(?i)(?<![\\\\w@#$.])#(?:" + alternation + ")(?![\\\\w@])";
}

// Where two patterns match at the same position the earlier include wins, so a label spelt like a
// mnemonic is still coloured as a label.
constexpr std::string_view kGrammarHeader =
    "{\n"
    "  \"name\": \"HD61700 Assembly\",\n"
    "  \"scopeName\": \"source.hd61700\",\n"
    "  \"comment\": \"Written by hd61700_editor_syntax from the assembler's tables; do not "
    "edit.\",\n"
    "  \"fileTypes\": [\"asm\"],\n"
    "  \"patterns\": [\n"
    "    { \"include\": \"#comment\" },\n"
    "    { \"include\": \"#string\" },\n"
    "    { \"include\": \"#label\" },\n"
    "    { \"include\": \"#directive\" },\n"
    "    { \"include\": \"#mnemonic\" },\n"
    "    { \"include\": \"#register\" },\n"
    "    { \"include\": \"#condition\" },\n"
    "    { \"include\": \"#number\" }\n"
    "  ],\n"
    "  \"repository\": {\n";

// Written out because Rule gives the whole match one scope, while here the name and its colon get
// one each.
constexpr std::string_view kLabel =
    "    \"label\": {\n"
    "      \"match\": \"^\\\\s*([A-Za-z_@.][\\\\w@.]*)(:)\",\n"
    "      \"captures\": {\n"
    "        \"1\": { \"name\": \"entity.name.function.label.hd61700\" },\n"
    "        \"2\": { \"name\": \"punctuation.separator.label.hd61700\" }\n"
    "      }\n"
    "    },\n";

// This closes the repository, so it ends without a comma and must be appended last. The '$' in the
// decimal lookbehind leaves the digits of "$12" to the register rule.
constexpr std::string_view kNumber =
    "    \"number\": {\n"
    "      \"patterns\": [\n"
    "        { \"name\": \"constant.numeric.hex.hd61700\", \"match\": "
    "\"(?i)&H[0-9A-F]+(?![\\\\w@])\" },\n"
    "        { \"name\": \"constant.numeric.binary.hd61700\", \"match\": "
    "\"(?i)&B[01]+(?![\\\\w@])\" },\n"
    "        { \"name\": \"constant.numeric.decimal.hd61700\", \"match\": "
    "\"(?<![\\\\w@$#.])[0-9]+(?![\\\\w@])\" }\n"
    "      ]\n"
    "    }\n";

}  // namespace

std::string TextMateGrammar(const EditorKeywords& keywords) {
  std::string text(kGrammarHeader);
  text += Rule("comment", "comment.line.semicolon", ";.*$");
  text += Rule("string", "string.quoted", "'[^']*'|\\\"[^\\\"]*\\\"");
  text += kLabel;
  text += Rule("directive", "keyword.control.directive",
               HashWords(Alternation(Select(keywords.directives, true))) + "|" +
                   Words(Alternation(Select(keywords.directives, false))));
  text += Rule("mnemonic", "keyword.other.mnemonic", Words(Alternation(keywords.mnemonics)));
  // The group after '$' is optional, so "$12", "$SX", "$(SX)" and a bare "$" all match. The forms
  // "#0" to "#2" have their own branch, since Select drops names with a '#' here.
  text += Rule(
      "register", "variable.language.register",
      "\\\\$(?:[0-9]+|S[XYZ](?![\\\\w@])|\\\\(S[XYZ]\\\\))?|(?<![\\\\w@#$.])#[012](?![\\\\w@])|" +
          Words(Alternation(Select(keywords.registers, false))));
  text += Rule("condition", "keyword.operator.condition", Words(Alternation(keywords.conditions)));
  text += kNumber;
  text += "  }\n}\n";
  return text;
}

}  // namespace hd61700
