// Each tool's manual page lists in its OPTIONS section exactly the options
// of the tool's table, each as --help labels it ("--org ADDR"); a tag may
// name several, separated by ", ". The assembler's classic "/x" options
// stand there too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "asm/assembler_option_table.h"
#include "asm/options.h"
#include "cli/option_table.h"
#include "disasm/disassembler_option_table.h"
#include "simtool/simulator_option_table.h"

namespace hd61700::cli {
namespace {

// The text of one roff escape sequence after its backslash, and its length.
std::pair<std::string, size_t> ReadEscape(std::string_view rest) {
  if (rest.starts_with('f') && rest.size() >= 2) {
    return {"", 2};  // a change of font
  }
  if (rest.starts_with('&')) {
    return {"", 1};
  }
  if (rest.starts_with('e')) {
    return {"\\", 1};
  }
  return {std::string(rest.substr(0, 1)), 1};  // \- \  and the like
}

std::string WithoutEscapes(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    const auto [replacement, length] = ReadEscape(text.substr(i + 1));
    plain += replacement;
    i += length;
  }
  return plain;
}

// The arguments of a macro line: words, or text in double quotes.
std::vector<std::string> MacroArguments(std::string_view text) {
  std::vector<std::string> arguments;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
    } else if (text[i] == '"') {
      const size_t close = text.find('"', i + 1);
      arguments.emplace_back(text.substr(i + 1, close - i - 1));
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else {
      const size_t blank = std::min(text.find(' ', i), text.size());
      arguments.emplace_back(text.substr(i, blank - i));
      i = blank;
    }
  }
  return arguments;
}

// A line of the page as groff shows it: a font macro's arguments joined
// (with blanks by .B and .I, without by .BR, .BI and the like).
std::string LineText(std::string_view line) {
  if (!line.starts_with('.')) {
    return WithoutEscapes(line);
  }
  const size_t blank = std::min(line.find(' '), line.size());
  const std::string_view macro = line.substr(1, blank - 1);
  const std::vector<std::string> arguments = MacroArguments(line.substr(blank));
  const bool alternating = macro.size() == 2 && macro.find_first_not_of("BIR") == std::string::npos;
  std::string text;
  for (const std::string& argument : arguments) {
    text += (text.empty() || alternating) ? "" : " ";
    text += WithoutEscapes(argument);
  }
  return text;
}

// The tags of the OPTIONS section: the line after each .TP.
std::vector<std::string> OptionTags(const std::filesystem::path& page) {
  std::ifstream file(page);
  std::vector<std::string> tags;
  bool inOptions = false;
  bool tagNext = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(".SH")) {
      inOptions = line == ".SH OPTIONS";
    } else if (inOptions && tagNext) {
      tags.push_back(LineText(line));
    }
    tagNext = inOptions && line == ".TP";
  }
  return tags;
}

// Reads a tag as labels of the table, the longest first at each place,
// counting each in `named`; false when part of it is no label.
bool ReadTag(std::string_view tag, std::span<const OptionEntry> table,
             std::map<std::string, int>& named) {
  while (!tag.empty()) {
    std::string label;
    for (const OptionEntry& entry : table) {
      const std::string candidate = OptionLabel(entry);
      const bool starts =
          entry.valueUse != ValueUse::Operand && tag.starts_with(candidate) &&
          (tag.size() == candidate.size() || tag.substr(candidate.size()).starts_with(", "));
      if (starts && candidate.size() > label.size()) {
        label = candidate;
      }
    }
    if (label.empty()) {
      return false;
    }
    ++named[label];
    tag.remove_prefix(std::min(tag.size(), label.size() + 2));
  }
  return true;
}

struct Page {
  const char* tool;
  std::span<const OptionEntry> table;
  bool classicOptions;
};

void PrintTo(const Page& page, std::ostream* out) {
  *out << page.tool;
}

class ManualPage : public testing::TestWithParam<Page> {};

TEST_P(ManualPage, ListsTheOptionsOfTheToolsTable) {
  const Page& page = GetParam();
  const std::vector<std::string> tags = OptionTags(std::filesystem::path(HD61700_SOURCE_DIR) /
                                                   "man" / (std::string(page.tool) + ".1"));
  ASSERT_FALSE(tags.empty());
  std::map<std::string, int> named;
  for (const std::string& tag : tags) {
    if (!page.classicOptions || !tag.starts_with('/')) {
      EXPECT_TRUE(ReadTag(tag, page.table, named)) << "not an option of the table: " << tag;
      continue;
    }
    std::istringstream words(tag);
    for (std::string word; words >> word;) {
      if (word.starts_with('/')) {
        EXPECT_TRUE(IsClassicOption(word.substr(0, word.find(',')))) << tag;
      }
    }
  }
  std::map<std::string, int> expected;
  for (const OptionEntry& entry : page.table) {
    if (entry.valueUse != ValueUse::Operand) {
      expected[OptionLabel(entry)] = 1;
    }
  }
  EXPECT_EQ(named, expected);
}

INSTANTIATE_TEST_SUITE_P(Tools, ManualPage,
                         testing::Values(Page{"hd61700asm", kAssemblerOptions, true},
                                         Page{"hd61700dis", kDisassemblerOptions, false},
                                         Page{"hd61700sim", sim::kSimulatorOptions, false}),
                         [](const auto& info) { return std::string(info.param.tool); });

}  // namespace
}  // namespace hd61700::cli
