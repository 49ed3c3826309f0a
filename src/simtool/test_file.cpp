/*
 * Turns the text of a test file into cases, using parsers for register settings, pokes, stubs and
 * counts that other code can call as well. Lines are taken one after another: a "case" line
 * appends a case, and each later statement adds to the last one. Most statements hand their text
 * to a Parse function and store the result in the case. Order matters, because a "call" sets the
 * scope in which later items of its case read bare local names. The first error ends the reading,
 * and the result then holds no cases.
 */
#include "simtool/test_file.h"

#include "common/text_util.h"
#include "simtool/memory_fill.h"

namespace hd61700::sim {

namespace {

struct FlagName {
  std::string_view upper;
  uint8_t mask;
};
// The three NotZero masks pick bits that F stores inverted, so "Z=1" expects the NotZero bit to be
// clear, while "C=1" expects the Carry bit to be set.
constexpr FlagName kFlagNames[] = {{"Z", FlagBit::NotZero},
                                   {"C", FlagBit::Carry},
                                   {"LZ", FlagBit::LowNotZero},
                                   {"UZ", FlagBit::HighNotZero}};

// Both parts are views into the text that was split, so they are valid only as long as that text
// is.
struct Assignment {
  std::string_view name;
  std::string_view value;
};

// Splits at the first '=', so "A=B=C" gives the name "A" and the value "B=C". A missing '=', or
// nothing on one side of it, gives nullopt, so both parts of a result hold at least one character.
std::optional<Assignment> SplitAssignment(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size()) {
    return std::nullopt;
  }
  return Assignment{text.substr(0, equals), text.substr(equals + 1)};
}

// The pointer leads into the constant table and stays valid. With nullptr, ReadExpectation goes on
// to try the name as a register.
const FlagName* FindFlag(std::string_view name) {
  for (const FlagName& flag : kFlagNames) {
    if (EqualsUpper(name, flag.upper)) {
      return &flag;
    }
  }
  return nullptr;
}

// Fills in only what all kinds share; the caller sets the fields that belong to this kind, and the
// others keep their defaults.
Expectation ExpectationAt(Expectation::Kind kind, size_t line) {
  Expectation expected;
  expected.kind = kind;
  expected.line = line;
  return expected;
}

// Reads the statements of a test file into cases.
class TestFileReader {
 public:
  explicit TestFileReader(const UserValues& values) : values_(values) {}

  // TakeLine shortens the text by the line it returns, which is what ends the loop. Lines count
  // from 1, blank and comment lines included, so an errorLine of 0 can go with success. A reader
  // serves for one text, since its cases and warnings are moved out at the end.
  TestFileRead Read(std::string_view text) {
    size_t line = 0;
    while (!text.empty()) {
      ++line;
      const std::string_view content = TakeLine(text);
      if (std::optional<std::string> error = ReadLine(TrimCommandText(content), line)) {
        return {{}, line, *error, {}};
      }
    }
    return {std::move(cases_), 0, {}, std::move(warnings_)};
  }

 private:
  // Carries out one trimmed line. A nullopt means the line was taken or had nothing to do; a
  // string is the error that Read returns with the line number.
  std::optional<std::string> ReadLine(std::string_view text, size_t line) {
    if (text.empty() || text.front() == '#') {
      return std::nullopt;
    }
    std::string_view rest = text;
    const std::string_view keyword = TakeWord(rest);
    if (keyword == "case") {
      TestCase started;
      started.name = std::string(rest);
      started.line = line;
      cases_.push_back(std::move(started));
      return std::nullopt;
    }
    // Has to come before cases_.back(), which needs an element. A misspelt keyword above the first
    // "case" gets this message too, not the one about an unknown statement.
    if (cases_.empty()) {
      return std::string("\"") + std::string(keyword) + "\" before the first \"case\"";
    }
    // The reference is good for this line only, because the next "case" may make the vector move
    // its elements.
    TestCase& current = cases_.back();
    if (keyword == "call") {
      return ReadCall(current, rest, line);
    }
    if (keyword == "set" || keyword == "poke" || keyword == "expect" ||
        keyword == "expect-memory") {
      return ReadItems(current, keyword, rest, line);
    }
    if (keyword == "stub") {
      Parsed<Stub> stub = ParseStub(rest, values_);
      if (!stub.value) {
        return stub.error;
      }
      Warn(line, stub.warning);
      current.stubs.push_back(std::move(*stub.value));
      return std::nullopt;
    }
    return ReadNumberStatement(current, keyword, rest, line);
  }

  // A second "call" in the same case replaces the first, and the items after it are read in the
  // new routine's scope.
  std::optional<std::string> ReadCall(TestCase& current, std::string_view rest, size_t line) {
    const UserValue address = values_.Address(rest);
    if (!address.value) {
      return "\"call\": " + address.error;
    }
    Warn(line, address.warning);
    current.routine = address.value;
    current.callLine = line;
    return std::nullopt;
  }

  // Takes each word as one item and stops at the first bad one. Items before it are already stored
  // in the case by then, but Read discards every case on an error.
  std::optional<std::string> ReadItems(TestCase& current, std::string_view keyword,
                                       std::string_view rest, size_t line) {
    if (rest.empty()) {
      return std::string("\"") + std::string(keyword) + "\" needs at least one item";
    }
    while (!rest.empty()) {
      const std::string_view item = TakeWord(rest);
      std::optional<std::string> error;
      if (keyword == "set") {
        Parsed<RegisterSetting> setting = ParseRegisterSetting(item, values_, ScopeOf(current));
        error = setting.value ? std::nullopt : std::optional(setting.error);
        Warn(line, setting.warning);
        if (setting.value)
          current.settings.push_back(*setting.value);
      } else if (keyword == "poke") {
        Parsed<MemoryPoke> poke = ParsePoke(item, values_, ScopeOf(current));
        error = poke.value ? std::nullopt : std::optional(poke.error);
        Warn(line, poke.warning);
        if (poke.value)
          current.pokes.push_back(std::move(*poke.value));
      } else if (keyword == "expect") {
        error = ReadExpectation(current, item, line);
      } else {
        // The expected bytes are written as ADDR=HEX just like a poke, so the same parser serves,
        // and its check against the end of memory applies here too.
        Parsed<MemoryPoke> bytes = ParsePoke(item, values_, ScopeOf(current));
        error = bytes.value ? std::nullopt : std::optional(bytes.error);
        Warn(line, bytes.warning);
        if (bytes.value) {
          Expectation expected = ExpectationAt(Expectation::Memory, line);
          expected.address = bytes.value->address;
          expected.bytes = std::move(bytes.value->bytes);
          current.expectations.push_back(std::move(expected));
        }
      }
      if (error) {
        return error;
      }
    }
    return std::nullopt;
  }

  // Flags are tried before registers, so a name in kFlagNames is not looked up as a register. An
  // item that does not split falls through to ParseRegisterSetting, whose error then explains the
  // NAME=VALUE form.
  std::optional<std::string> ReadExpectation(TestCase& current, std::string_view item,
                                             size_t line) {
    const std::optional<Assignment> assignment = SplitAssignment(item);
    if (assignment) {
      if (const FlagName* flag = FindFlag(assignment->name)) {
        // The value is compared as text, so "Z=01" or an expression that works out to 1 is
        // refused.
        if (assignment->value != "0" && assignment->value != "1") {
          return std::string("the flag ") + std::string(assignment->name) +
                 " is expected as 0 or 1";
        }
        Expectation expected = ExpectationAt(Expectation::Flag, line);
        expected.flagMask = flag->mask;
        expected.flagSet = assignment->value == "1";
        current.expectations.push_back(expected);
        return std::nullopt;
      }
    }
    Parsed<RegisterSetting> setting = ParseRegisterSetting(item, values_, ScopeOf(current));
    if (!setting.value) {
      return setting.error;
    }
    Expectation expected = ExpectationAt(Expectation::Register, line);
    expected.name = setting.value->name;
    expected.value = setting.value->value;
    current.expectations.push_back(expected);
    return std::nullopt;
  }

  // Handles the statements that take a single number. The values of "port" and "key" are
  // expressions over the program's names; the other three take plain decimal counts, which may be
  // larger than 16 bits.
  std::optional<std::string> ReadNumberStatement(TestCase& current, std::string_view keyword,
                                                 std::string_view rest, size_t line) {
    const bool known = keyword == "port" || keyword == "key" || keyword == "steps" ||
                       keyword == "max-cycles" || keyword == "max-steps";
    if (!known) {
      return std::string("unknown statement \"") + std::string(keyword) + "\"";
    }
    // Testing the prefix is enough here, since unknown keywords have already been turned away.
    const bool count = keyword == "steps" || keyword.starts_with("max-");
    const UserValue value = count ? UserValue{} : values_.Value(rest);
    if (!count && !value.value) {
      return std::string("\"") + std::string(keyword) + "\": " + value.error;
    }
    const std::optional<uint64_t> number =
        count ? ParseCount(rest) : std::optional<uint64_t>(value.value);
    // "port 256" reads well as a value but exceeds 0xFF, so it is refused with "needs a value from
    // 0 to 255". A count has no bound beyond what ParseCount accepts.
    const uint64_t limit = keyword == "port" ? 0xFF : count ? UINT64_MAX : 0xFFFF;
    if (!number || *number > limit) {
      return std::string("\"") + std::string(keyword) + "\" needs " +
             (count ? std::string("a count in decimal")
                    : Format("a value from 0 to %llu", static_cast<unsigned long long>(limit)));
    }
    // The limit checked above keeps these narrowing casts from losing bits. A repeated "port",
    // "key" or "steps" replaces the earlier number, while each "max-" line adds another
    // expectation.
    if (keyword == "port") {
      current.port = static_cast<uint8_t>(*number);
    } else if (keyword == "key") {
      current.key = static_cast<uint16_t>(*number);
    } else if (keyword == "steps") {
      current.stepLimit = *number;
    } else {
      Expectation expected = ExpectationAt(
          keyword == "max-cycles" ? Expectation::MaxCycles : Expectation::MaxSteps, line);
      expected.bound = *number;
      current.expectations.push_back(expected);
    }
    return std::nullopt;
  }

  // A bare local name (".find") after "call ROUTINE" is ROUTINE's.
  std::string ScopeOf(const TestCase& current) const {
    // Until the case has its "call" there is no routine and the scope is empty, so moving items
    // above or below the "call" line can change how their local names are read.
    return current.routine ? values_.Names().values.ScopeAt(*current.routine) : std::string();
  }

  // An empty text stands for no warning, so callers can pass on what a parser returned without
  // testing it.
  void Warn(size_t line, const std::string& warning) {
    if (!warning.empty()) {
      warnings_.push_back({line, warning});
    }
  }

  // Held by reference, so the caller's object has to outlive the reader.
  const UserValues& values_;
  std::vector<TestCase> cases_;
  std::vector<TestFileWarning> warnings_;
};

}  // namespace

// Nineteen digits are the most that cannot overflow: 9999999999999999999 fits in 64 bits, while a
// number of 20 digits may not. Leading zeros count towards the 19. Empty text, a sign or a blank
// gives nullopt.
std::optional<uint64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 19) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// The register is looked up first because its kind decides how the value is read and its limit
// decides what fits. With a limit of 255, a value of 256 is refused rather than cut down to 0.
Parsed<RegisterSetting> ParseRegisterSetting(std::string_view text, const UserValues& values,
                                             std::string_view scope) {
  const std::optional<Assignment> assignment = SplitAssignment(text);
  if (!assignment) {
    return {std::nullopt, std::string("\"") + std::string(text) + "\" is no NAME=VALUE", {}};
  }
  const std::optional<RegisterName> name = FindRegister(assignment->name);
  if (!name) {
    return {std::nullopt,
            std::string("unknown register \"") + std::string(assignment->name) + "\"",
            {}};
  }
  // PC holds an address, one that may be copied from a listing.
  const UserValue value = name->kind == RegisterName::Pc ? values.Address(assignment->value, scope)
                                                         : values.Value(assignment->value, scope);
  if (!value.value) {
    return {std::nullopt, std::string(RegisterText(*name)) + ": " + value.error, {}};
  }
  const uint16_t limit = RegisterLimit(*name);
  if (*value.value > limit) {
    return {std::nullopt,
            std::string(RegisterText(*name)) + " needs a value from 0 to " + std::to_string(limit) +
                ", not \"" + std::string(assignment->value) + "\"",
            {}};
  }
  return {RegisterSetting{*name, *value.value}, {}, value.warning};
}

Parsed<MemoryPoke> ParsePoke(std::string_view text, const UserValues& values,
                             std::string_view scope) {
  const std::optional<Assignment> assignment = SplitAssignment(text);
  if (!assignment) {
    return {std::nullopt, std::string("\"") + std::string(text) + "\" is no ADDR=HEX", {}};
  }
  UserValue address = values.Address(assignment->name, scope);
  if (!address.value) {
    return {std::nullopt, std::string("\"") + std::string(text) + "\": " + address.error, {}};
  }
  const std::optional<std::vector<uint8_t>> bytes = ParseHexBytes(assignment->value);
  if (!bytes) {
    return {std::nullopt,
            std::string("\"") + std::string(text) + "\": \"" + std::string(assignment->value) +
                "\" is no run of hexadecimal digit pairs",
            {}};
  }
  // The sum is the address just past the last byte. One byte at &HFFFF gives 65536 and fits; two
  // bytes give 65537 and are refused. It is computed in size_t, so it does not wrap at 16 bits.
  if (*address.value + bytes->size() > kMemorySize) {
    return {std::nullopt, std::string("\"") + std::string(text) + "\" runs past &HFFFF", {}};
  }
  return {MemoryPoke{*address.value, std::move(*bytes)}, {}, std::move(address.warning)};
}

Parsed<Stub> ParseStub(std::string_view text, const UserValues& values) {
  const size_t colon = text.find(':');
  // Without a colon the count is npos, so this takes the whole text, and the stub is returned
  // below with no settings.
  const std::string_view addressText = text.substr(0, colon);
  UserValue address = values.Address(addressText);
  if (!address.value) {
    return {std::nullopt, "a stub's address: " + address.error, {}};
  }
  Stub stub{*address.value, {}};
  if (colon == std::string_view::npos) {
    return {std::move(stub), {}, std::move(address.warning)};
  }
  std::string_view settings = text.substr(colon + 1);
  // The body runs at least once, so "ADDR:" with nothing after the colon fails as an empty
  // setting. Each pass takes the text up to the next comma: "$1=5,$2=6" gives "$1=5" and then
  // "$2=6". A comma at the very end just ends the loop, but two commas in a row are an error.
  do {
    const size_t comma = settings.find(',');
    Parsed<RegisterSetting> setting = ParseRegisterSetting(settings.substr(0, comma), values);
    if (!setting.value) {
      return {std::nullopt, setting.error, {}};
    }
    stub.settings.push_back(*setting.value);
    settings = comma == std::string_view::npos ? std::string_view() : settings.substr(comma + 1);
  } while (!settings.empty());
  return {std::move(stub), {}, std::move(address.warning)};
}

TestFileRead ReadTestFile(std::string_view text, const UserValues& values) {
  return TestFileReader(values).Read(text);
}

}  // namespace hd61700::sim
