// Each tool's options are listed exactly once each, as --help labels them
// ("--org ADDR"), in three places: the tool's --help text, the OPTIONS
// section of its manual page (a tag may name several, separated by ", ")
// and the option table of its README section (`-I DIR`, `-IDIR`: a row may
// give the attached spelling too). The assembler's classic "/x" options
// stand in all three as well. A failure names the tool, the place and the
// option, so that an option added to a table shows where it is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "asm/assembler_option_table.h"
#include "asm/options.h"
#include "cli/option_table.h"
#include "disasm/disassembler_option_table.h"
#include "disasm/disassembler_options.h"
#include "simtool/sim_options.h"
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

// The label's spelling with its value attached ("-IDIR" for "-I DIR",
// "--out-dir=DIR" for "--out-dir DIR"), built by appending: GCC 12's
// -Wrestrict misreads an in-place replace.
std::string AttachedSpelling(const std::string& label) {
  const size_t blank = label.find(' ');
  if (blank == std::string::npos || label.find(", ") != std::string::npos) {
    return label;
  }
  std::string attached = label.substr(0, blank);
  attached += label.starts_with("--") ? "=" : "";
  attached.append(label, blank + 1);
  return attached;
}

// The label of the table's option that `text` names at its start, as
// labelled or with its value attached, and the length of that spelling; the
// longest wins. An empty label when none does.
std::pair<std::string, size_t> LabelAt(std::string_view text, std::span<const OptionEntry> table) {
  std::pair<std::string, size_t> found;
  for (const OptionEntry& entry : table) {
    if (entry.valueUse == ValueUse::Operand) {
      continue;
    }
    const std::string label = OptionLabel(entry);
    for (const std::string& spelling : {label, AttachedSpelling(label)}) {
      const bool starts =
          text.starts_with(spelling) &&
          (text.size() == spelling.size() || text.substr(spelling.size()).starts_with(", "));
      if (starts && spelling.size() > found.second) {
        found = {label, spelling.size()};
      }
    }
  }
  return found;
}

// The options one place lists: how often each label, and the texts that
// name no option of the table.
struct Listing {
  std::map<std::string, int> named;
  std::vector<std::string> strays;
  std::set<std::string> classic;  // the "/x" options
};

// A tag (a manual page's, or a README row's first cell) read as labels of
// the table; a label spelt twice in it counts once.
void ReadTag(std::string_view tag, std::span<const OptionEntry> table, Listing& listing) {
  std::set<std::string> labels;
  while (!tag.empty()) {
    const auto [label, length] = LabelAt(tag, table);
    if (label.empty()) {
      listing.strays.emplace_back(tag);
      return;
    }
    if (labels.insert(label).second) {
      ++listing.named[label];
    }
    tag.remove_prefix(std::min(tag.size(), length + 2));
  }
}

void AddClassicWords(std::string_view text, Listing& listing) {
  std::istringstream words{std::string(text)};
  for (std::string word; words >> word;) {
    if (word.starts_with('/')) {
      listing.classic.insert(word.substr(0, word.find(',')));
    }
  }
}

struct Tool {
  const char* name;
  std::span<const OptionEntry> table;
  bool classicOptions;
  const char* readmeHeading;  // the README section that lists its options
  std::string (*usage)();
};

void PrintTo(const Tool& tool, std::ostream* out) {
  *out << tool.name;
}

std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(HD61700_SOURCE_DIR) / relative;
}

Listing ManualPageListing(const Tool& tool) {
  Listing listing;
  for (const std::string& tag : OptionTags(SourcePath("man/" + std::string(tool.name) + ".1"))) {
    if (tool.classicOptions && tag.starts_with('/')) {
      AddClassicWords(tag, listing);
    } else {
      ReadTag(tag, tool.table, listing);
    }
  }
  return listing;
}

// The lines of the README section under `heading`, up to the next "## ".
std::vector<std::string> ReadmeSection(std::string_view heading) {
  std::ifstream file(SourcePath("README.md"));
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("## ")) {
      inside = line == heading;
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The texts in backquotes of a table row's first cell, "\|" read as "|".
std::vector<std::string> FirstCellItems(std::string_view row) {
  const size_t end = row.find(" | ", 1);
  const std::string_view cell = row.substr(1, end == std::string_view::npos ? 0 : end - 1);
  std::vector<std::string> items;
  for (size_t open = cell.find('`'); open != std::string_view::npos;) {
    const size_t close = cell.find('`', open + 1);
    if (close == std::string_view::npos) {
      break;
    }
    std::string item(cell.substr(open + 1, close - open - 1));
    for (size_t bar = item.find("\\|"); bar != std::string::npos; bar = item.find("\\|", bar)) {
      item.erase(bar, 1);
    }
    items.push_back(std::move(item));
    open = cell.find('`', close + 1);
  }
  return items;
}

Listing ReadmeListing(const Tool& tool) {
  Listing listing;
  for (const std::string& line : ReadmeSection(tool.readmeHeading)) {
    if (!line.starts_with("| `")) {
      continue;
    }
    std::string options;
    for (const std::string& item : FirstCellItems(line)) {
      if (tool.classicOptions && (item.starts_with('/') || item == "NAME=VALUE")) {
        AddClassicWords(item, listing);
        continue;
      }
      options += options.empty() ? "" : ", ";
      options += item;
    }
    ReadTag(options, tool.table, listing);
  }
  return listing;
}

// The options the --help text shows at the start of a line: two blanks,
// the label, then a blank or the line's end.
Listing HelpListing(const Tool& tool) {
  const std::string usage = tool.usage();
  Listing listing;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("  ") || line.starts_with("   ")) {
      continue;
    }
    const std::string_view shown = std::string_view(line).substr(2);
    if (tool.classicOptions && shown.starts_with('/')) {
      AddClassicWords(shown.substr(0, shown.find("  ")), listing);
      continue;
    }
    for (const OptionEntry& entry : tool.table) {
      const std::string label = OptionLabel(entry);
      if (entry.valueUse != ValueUse::Operand && shown.starts_with(label) &&
          (shown.size() == label.size() || shown[label.size()] == ' ')) {
        ++listing.named[label];
      }
    }
  }
  return listing;
}

// Every option of the table once, nothing else, and the same classic
// options as the --help text, each one the assembler takes.
void ExpectListsTheTable(const Tool& tool, const Listing& listing, std::string_view place) {
  for (const OptionEntry& entry : tool.table) {
    if (entry.valueUse == ValueUse::Operand) {
      continue;
    }
    const std::string label = OptionLabel(entry);
    const auto found = listing.named.find(label);
    if (found == listing.named.end()) {
      ADD_FAILURE() << place << " does not list " << tool.name << "'s option " << label;
    } else if (found->second != 1) {
      ADD_FAILURE() << place << " lists " << tool.name << "'s option " << label << " "
                    << found->second << " times";
    }
  }
  for (const std::string& stray : listing.strays) {
    ADD_FAILURE() << place << " lists \"" << stray << "\", which is no option of " << tool.name;
  }
  if (!tool.classicOptions) {
    return;
  }
  const std::set<std::string> shown = HelpListing(tool).classic;
  EXPECT_FALSE(shown.empty());
  for (const std::string& option : shown) {
    EXPECT_TRUE(listing.classic.contains(option))
        << place << " does not list " << tool.name << "'s classic option " << option;
  }
  for (const std::string& option : listing.classic) {
    EXPECT_TRUE(shown.contains(option) && IsClassicOption(option))
        << place << " lists the classic option " << option << ", which " << tool.name
        << " --help does not show";
  }
}

class OptionLists : public testing::TestWithParam<Tool> {};

TEST_P(OptionLists, HelpShowsEveryOptionOfTheTable) {
  const Tool& tool = GetParam();
  ExpectListsTheTable(tool, HelpListing(tool), std::string(tool.name) + " --help");
}

TEST_P(OptionLists, ManualPageListsEveryOption) {
  const Tool& tool = GetParam();
  const Listing listing = ManualPageListing(tool);
  ASSERT_FALSE(listing.named.empty()) << "man/" << tool.name << ".1 has no OPTIONS section";
  ExpectListsTheTable(tool, listing, "man/" + std::string(tool.name) + ".1");
}

TEST_P(OptionLists, ReadmeListsEveryOption) {
  const Tool& tool = GetParam();
  const Listing listing = ReadmeListing(tool);
  ASSERT_FALSE(listing.named.empty())
      << "README.md has no option table under \"" << tool.readmeHeading << "\"";
  ExpectListsTheTable(tool, listing, "README.md (\"" + std::string(tool.readmeHeading) + "\")");
}

INSTANTIATE_TEST_SUITE_P(Tools, OptionLists,
                         testing::Values(Tool{"hd61700asm", kAssemblerOptions, true,
                                              "## Command line", UsageText},
                                         Tool{"hd61700dis", kDisassemblerOptions, false,
                                              "## Disassembler", DisassemblerUsage},
                                         Tool{"hd61700sim", sim::kSimulatorOptions, false,
                                              "## Simulator", sim::SimUsage}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hd61700::cli
