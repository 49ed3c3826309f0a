/*
 * Turns typed values and address ranges into 16-bit numbers, or into a message that says why a
 * text cannot be read. ReadRange lets SplitRange cut the text and passes both sides to Read, which
 * trims blanks, rewrites 0x prefixes, runs the expression evaluator against the symbol list and
 * words its error code. ScopeAt finds the label whose local names apply at an address, in the form
 * the scope parameter takes. HexReadingOf and HexReadingWarning stand beside this path and deal
 * with digits that may have been meant as hexadecimal.
 */
#include "expr/value_text.h"

#include <algorithm>
#include <vector>

#include "common/address_space.h"
#include "common/text_util.h"
#include "expr/evaluator.h"
#include "expr/local_names.h"

namespace hd61700 {

namespace {

// Four hexadecimal digits fill 16 bits exactly; HexReadingOf relies on this limit to keep its sums
// from overflowing.
constexpr size_t kMaxHexDigits = 4;

bool IsQuoteMark(char c) {
  return c == '\'' || c == '"';
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (UpperCase(c) >= 'A' && UpperCase(c) <= 'F');
}

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The tools have always taken "0x1C"; the source language spells it
// "&H1C". Both prefixes are two characters, so positions stay.
std::string WithSourceHexPrefixes(std::string_view text) {
  std::string converted(text);
  char quote = '\0';
  for (size_t i = 0; i < converted.size(); ++i) {
    const char c = converted[i];
    // Characters inside quotes are data, so a "0x1" there is left as it is. Only the mark that
    // opened the text closes it.
    if (quote != '\0') {
      quote = c == quote ? '\0' : quote;
      continue;
    }
    if (IsQuoteMark(c)) {
      quote = c;
      continue;
    }
    // The zero must begin a number: in "A0x1" it is part of a name, and after '&' or a dot it
    // belongs to what was already started.
    const bool startsToken = i == 0 || (!IsNameCharacter(converted[i - 1]) &&
                                        converted[i - 1] != '&' && converted[i - 1] != '.');
    // Without a hexadecimal digit after it, the prefix stays unchanged and the evaluator judges
    // the text as written.
    if (c == '0' && startsToken && i + 2 < converted.size() && UpperCase(converted[i + 1]) == 'X' &&
        IsHexDigit(converted[i + 2])) {
      converted[i] = '&';
      converted[i + 1] = 'H';
    }
  }
  return converted;
}

// 1 to 4 hexadecimal digits and nothing else.
bool IsBareHex(std::string_view text) {
  return !text.empty() && text.size() <= kMaxHexDigits &&
         std::all_of(text.begin(), text.end(), IsHexDigit);
}

// A text of hexadecimal digits with a letter among them ("70FC", "FFFF")
// was meant as hexadecimal; the hint says how the language writes it.
std::string HexHint(std::string_view text) {
  if (!IsBareHex(text) || std::all_of(text.begin(), text.end(), IsDecimalDigit)) {
    return {};
  }
  return " (hexadecimal is written &H" + std::string(text) + ")";
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// The local name (".find") a text names without a scope: from the first dot
// that starts an operand to the end of the name after it.
std::string_view BareLocalName(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // A dot right after a name character joins a scope to its local name, so "FOLD.loop" is passed
    // over, while "2+.find" gives ".find".
    if (text[i] == kLocalMark && (i == 0 || !IsNameCharacter(text[i - 1]))) {
      size_t end = i + 1;
      while (end < text.size() && IsNameCharacter(text[end])) {
        ++end;
      }
      return text.substr(i, end - i);
    }
  }
  return {};
}

bool IsSeparatorCandidate(std::string_view text, size_t at) {
  if (at == 0) {
    return false;
  }
  const char before = text[at - 1];
  // After an operator or an opening parenthesis the sign belongs to the
  // operand that follows.
  return std::string_view("+-*/#|^%(<>=!&").find(before) == std::string_view::npos;
}

}  // namespace

// The last sign that can separate wins, so "START+2-END" splits into "START+2" and "END". Signs in
// quotes or parentheses do not count, which lets a side hold its own sum: "START+(N-1)" splits at
// the plus. In "100--5" the second minus follows an operator and stays with the 5.
RangeParts SplitRange(std::string_view text) {
  int depth = 0;
  char quote = '\0';
  size_t separator = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != '\0') {
      quote = c == quote ? '\0' : quote;
    } else if (IsQuoteMark(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if ((c == '-' || c == '+') && depth == 0 && IsSeparatorCandidate(text, i)) {
      separator = i;
    }
  }
  if (separator == std::string_view::npos) {
    return {text, '\0', {}};
  }
  return {text.substr(0, separator), text[separator], text.substr(separator + 1)};
}

ValueRead ValueReader::Read(std::string_view text, std::string_view scope) const {
  const std::string_view written = TrimBlanks(text);
  if (written.empty()) {
    return {std::nullopt, "no value given"};
  }
  // Kept in a named string because the evaluation hands back views, such as the undefined name,
  // that may point into the text it was given.
  const std::string source = WithSourceHexPrefixes(written);
  const Evaluation evaluation =
      EvaluateExpression(source, EvalContext{symbols_, Pass::Second, false, scope});
  switch (evaluation.error.code) {
    case ErrorCode::Ok:
      return {evaluation.value.value, {}};
    case ErrorCode::UndefinedLabel:
      return {std::nullopt, UndefinedMessage(written, evaluation.undefinedName)};
    case ErrorCode::LocalWithoutScope:
      // The name is searched for in the text here, as this message needs the local name that
      // lacked a scope.
      return {std::nullopt, UndefinedMessage(written, BareLocalName(written))};
    case ErrorCode::OperandRangeOver:
      return {std::nullopt, Quoted(written) + " holds a number over 65535"};
    case ErrorCode::OperandTooLong:
      return {std::nullopt, Quoted(written) + " holds a literal over 256 characters"};
    case ErrorCode::CouldNotCalculate:
      return {std::nullopt, Quoted(written) +
                                " cannot be calculated (a division by zero, or an operand "
                                "right before \"(\")"};
    case ErrorCode::IllegalQuoteOrParen:
      return {std::nullopt, Quoted(written) + " has an unmatched parenthesis or quote"};
    default:
      break;
  }
  return {std::nullopt, Quoted(written) + " is no expression" + HexHint(written)};
}

// An undefined ".find" names the full names that would do: "STRREV.find".
std::string ValueReader::UndefinedMessage(std::string_view text, std::string_view name) const {
  std::string message = "undefined name " + Quoted(name);
  if (text != name) {
    message += " in " + Quoted(text);
  }
  if (!IsLocalName(name)) {
    return message + HexHint(name);
  }
  std::vector<std::string_view> fullNames;
  for (const Symbol& symbol : symbols_.Symbols()) {
    const std::string_view full = symbols_.NameOf(symbol);
    // `name` still has its dot, so ".find" matches "STRREV.find" but not "STRREV.refind".
    if (full.size() > name.size() && full.ends_with(name)) {
      fullNames.push_back(full);
    }
  }
  if (fullNames.empty()) {
    return message;
  }
  message += "; did you mean ";
  for (size_t i = 0; i < fullNames.size(); ++i) {
    // Three names read "A.x, B.x or C.x", and two read "A.x or B.x".
    message += (i == 0                      ? ""
                : i + 1 == fullNames.size() ? " or "
                                            : ", ") +
               std::string(fullNames[i]);
  }
  return message + "?";
}

RangeRead ValueReader::ReadRange(std::string_view text, bool single, std::string_view scope) const {
  const RangeParts parts = SplitRange(TrimBlanks(text));
  if (parts.separator == '\0') {
    if (!single) {
      return {std::nullopt, Quoted(text) + " is no range: write FIRST-LAST or FIRST+COUNT"};
    }
    const ValueRead only = Read(parts.first, scope);
    if (!only.value) {
      return {std::nullopt, only.error};
    }
    return {ValueRange{*only.value, *only.value}, {}};
  }
  const ValueRead first = Read(parts.first, scope);
  const ValueRead second = Read(parts.second, scope);
  // Tested before the errors of the single sides, so that one hint covers both. It needs a side
  // that failed: "10-20" reads as decimal and goes on, while in "7000-70FF" the second side fails
  // and the hint appears although 7000 alone is a number.
  if ((!first.value || !second.value) && IsBareHex(parts.first) && IsBareHex(parts.second)) {
    // "70FC-70FD", copied from a listing: the whole range is told how to
    // read.
    return {std::nullopt, Quoted(TrimBlanks(text)) +
                              " is no expression (hexadecimal is written &H" +
                              std::string(parts.first) + parts.separator + "&H" +
                              std::string(parts.second) + ")"};
  }
  if (!first.value) {
    return {std::nullopt, first.error};
  }
  if (!second.value) {
    return {std::nullopt, second.error};
  }
  // Handled apart because a count of 0 would put the last address before the first, and the
  // message about wrapping would mislead.
  if (parts.separator == '+' && *second.value == 0) {
    return {std::nullopt, "the range " + Quoted(text) + " counts no bytes"};
  }
  // The last address is inclusive: &H7000+&H10 ends at &H700F. The sum is made in 32 bits so that
  // an overflow stays visible: &HFFF0+&H20 gives &H1000F, which 16 bits would cut to &H000F. A
  // LAST below FIRST is refused by the same test.
  const uint32_t last =
      parts.separator == '+' ? uint32_t{*first.value} + *second.value - 1 : *second.value;
  if (last < *first.value || last >= kAddressSpace) {
    return {std::nullopt, "the range wraps past &HFFFF"};
  }
  return {ValueRange{*first.value, static_cast<uint16_t>(last)}, {}};
}

// Picks the highest Address symbol without a dot that is not above `address`. With labels at
// &H7000 and &H7010, &H700F belongs to the first. The whole list is read, as it is in definition
// order and not sorted by value; of several labels at one address the first defined is kept. The
// result is empty when no label lies at or below the address.
std::string ValueReader::ScopeAt(uint16_t address) const {
  const Symbol* scope = nullptr;
  for (const Symbol& symbol : symbols_.Symbols()) {
    const bool routine = symbol.type == SymbolType::Address &&
                         symbols_.NameOf(symbol).find(kLocalMark) == std::string_view::npos;
    if (routine && symbol.value <= address && (scope == nullptr || symbol.value > scope->value)) {
      scope = &symbol;
    }
  }
  return scope == nullptr ? std::string() : std::string(symbols_.NameOf(*scope));
}

// Gives the value that plain decimal digits would have in hexadecimal: "7000" is 7000 in decimal
// and yields &H7000, which is 28672. Text with any other character gives none.
std::optional<uint16_t> HexReadingOf(std::string_view text) {
  const std::string_view digits = TrimBlanks(text);
  if (digits.empty() || digits.size() > kMaxHexDigits) {
    return std::nullopt;
  }
  uint16_t decimal = 0;
  uint16_t hex = 0;
  for (const char c : digits) {
    if (!IsDecimalDigit(c)) {
      return std::nullopt;
    }
    decimal = static_cast<uint16_t>(decimal * 10 + (c - '0'));
    hex = static_cast<uint16_t>(hex * 16 + (c - '0'));
  }
  // Digits that mean the same either way, such as "5" or "0007", leave nothing to point out.
  if (decimal == hex) {
    return std::nullopt;
  }
  return hex;
}

// Words the warning without testing anything: the caller must already know that `decimal` lies
// outside `what` and `hex` inside it. For "7000" it begins "7000 is decimal (&H1B58)".
std::string HexReadingWarning(std::string_view text, uint16_t decimal, uint16_t hex,
                              std::string_view what) {
  return Format("%s is decimal (&H%04X), outside %s; &H%04X is inside it",
                std::string(TrimBlanks(text)).c_str(), decimal, std::string(what).c_str(), hex);
}

}  // namespace hd61700
