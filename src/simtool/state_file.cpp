/*
 * Reads a machine state from JSON over a base machine, chooses which memory a written state holds,
 * and formats that state as JSON. Reading applies the members in file order to a by-value copy of
 * the base, so an error part way drops the copy and no half-set machine gets out. The readers
 * return an optional StateError, empty on success, which carries the line of the JSON value at
 * fault. For writing, StateRanges picks the ranges that FormatStateFile prints, under member names
 * the reader accepts.
 */
#include "simtool/state_file.h"

#include <bitset>
#include <memory>

#include "common/text_util.h"
#include "sim/register_names.h"
#include "simtool/json_reader.h"
#include "simtool/memory_fill.h"

namespace hd61700::sim {

namespace {

struct StateError {
  size_t line = 0;
  std::string message;
};

std::optional<StateError> Problem(const JsonValue& value, std::string message) {
  return StateError{value.line, std::move(message)};
}

// The limit is inclusive: with 0xFF, 255 passes and 256 does not. A wrong kind, a fraction, a
// negative number and one too large all give nullopt, so the caller's message has to name the
// whole allowed range.
std::optional<uint64_t> WholeNumber(const JsonValue& value, uint64_t limit) {
  if (value.kind != JsonValue::Number || !value.whole || value.negative || value.number > limit) {
    return std::nullopt;
  }
  return value.number;
}

// A register's value or an address: a JSON number, or a string holding an
// expression over the program's names ("MAIN+2").
struct StateValue {
  // Empty while `error` is empty too when the value has the wrong kind or is out of range; the
  // caller then words the message, since it knows the member's name and limit.
  std::optional<uint64_t> number;
  std::string error;  // why a string holds no value
};

StateValue ReadStateValue(const JsonValue& value, uint64_t limit, const ValueReader& names) {
  if (value.kind != JsonValue::String) {
    return {WholeNumber(value, limit), {}};
  }
  ValueRead read = names.Read(value.text);
  if (!read.value) {
    return {std::nullopt, std::move(read.error)};
  }
  // A string that evaluates but exceeds the limit is treated like a number out of range: with
  // limit 0xFF, an expression worth 256 gives neither a number nor an error.
  return {*read.value <= limit ? std::optional<uint64_t>(*read.value) : std::nullopt, {}};
}

// The name must be one that FindRegister knows, because its result is used unchecked; ReadMember
// calls this only after IsNamedRegister has matched. The limit is a 16-bit value, so the cast
// before WriteRegister loses nothing.
std::optional<StateError> ReadRegisterMember(const std::string& name, const JsonValue& value,
                                             MachineState& state, const ValueReader& names) {
  const std::optional<RegisterName> found = FindRegister(name);
  const uint16_t limit = RegisterLimit(*found);
  const StateValue read = ReadStateValue(value, limit, names);
  if (!read.error.empty()) {
    return Problem(value, "\"" + name + "\": " + read.error);
  }
  const std::optional<uint64_t> number = read.number;
  if (!number) {
    return Problem(value,
                   Format("\"%s\" must be a whole number from 0 to %u", name.c_str(), limit));
  }
  WriteRegister(state, *found, static_cast<uint16_t>(*number));
  return std::nullopt;
}

// "return": where a continued call ends, as a register's value is written.
std::optional<StateError> ReadReturnMember(const JsonValue& value, const ValueReader& names,
                                           std::optional<uint16_t>& returnAddress) {
  // The address goes to its own optional and not into the machine, so that 0 remains a usable
  // address distinct from no member at all.
  const StateValue read = ReadStateValue(value, 0xFFFF, names);
  if (!read.error.empty()) {
    return Problem(value, "\"return\": " + read.error);
  }
  if (!read.number) {
    return Problem(value, "\"return\" must be a whole number from 0 to 65535");
  }
  returnAddress = static_cast<uint16_t>(*read.number);
  return std::nullopt;
}

// All registers must be present, as a shorter list is refused and not filled up. The items go
// straight to WholeNumber, so an expression string, accepted for a named register, is an error
// here.
std::optional<StateError> ReadMainRegisters(const JsonValue& value, MachineState& state) {
  if (value.kind != JsonValue::Array || value.items.size() != state.r.size()) {
    return Problem(value, "\"r\" must be an array of 32 numbers, $0 first");
  }
  for (size_t i = 0; i < value.items.size(); ++i) {
    const std::optional<uint64_t> number = WholeNumber(value.items[i], 0xFF);
    if (!number) {
      return Problem(value.items[i], Format("\"r\" item %zu ($%zu) must be a whole number from 0 "
                                            "to 255",
                                            i, i));
    }
    state.r[i] = static_cast<uint8_t>(*number);
  }
  return std::nullopt;
}

std::optional<StateError> ReadMemoryRange(const JsonValue& range, MachineState& state,
                                          const ValueReader& names) {
  if (range.kind != JsonValue::Object) {
    return Problem(range, "a \"memory\" item must be an object with \"address\" and \"bytes\"");
  }
  const JsonValue* address = nullptr;
  const JsonValue* bytes = nullptr;
  // Collects the two members in whichever order they come. A repeated name fails its null test and
  // falls into the last branch, sharing the message for unknown names.
  for (const auto& [name, member] : range.members) {
    if (name == "address" && address == nullptr) {
      address = &member;
    } else if (name == "bytes" && bytes == nullptr) {
      bytes = &member;
    } else {
      return Problem(member, "a \"memory\" item has only \"address\" and \"bytes\", once each");
    }
  }
  if (address == nullptr || bytes == nullptr) {
    return Problem(range, "a \"memory\" item needs both \"address\" and \"bytes\"");
  }
  const StateValue read = ReadStateValue(*address, 0xFFFF, names);
  if (!read.error.empty()) {
    return Problem(*address, "\"address\": " + read.error);
  }
  const std::optional<uint64_t> first = read.number;
  if (!first) {
    return Problem(*address, "\"address\" must be a whole number from 0 to 65535");
  }
  // A value that is not a string counts as failed parsing, so both cases end in the one message
  // below.
  const std::optional<std::vector<uint8_t>> data =
      bytes->kind == JsonValue::String ? ParseHexBytes(bytes->text) : std::nullopt;
  if (!data) {
    return Problem(*bytes, "\"bytes\" must be a string of hexadecimal digit pairs");
  }
  if (std::optional<std::string> error = PlaceBytes(state, static_cast<uint16_t>(*first), *data)) {
    return Problem(range, *error);
  }
  return std::nullopt;
}

std::optional<StateError> ReadMemory(const JsonValue& value, MachineState& state,
                                     const ValueReader& names) {
  if (value.kind != JsonValue::Array) {
    return Problem(value, "\"memory\" must be an array of objects");
  }
  for (const JsonValue& range : value.items) {
    if (std::optional<StateError> error = ReadMemoryRange(range, state, names)) {
      return error;
    }
  }
  return std::nullopt;
}

// Compares with the same lower-case spelling that FormatStateFile writes, exactly, so a member in
// capitals is not taken for a register.
bool IsNamedRegister(std::string_view name) {
  for (const NamedRegister& named : kNamedRegisters) {
    if (named.lower == name) {
      return true;
    }
  }
  return false;
}

std::optional<StateError> ReadMember(const std::string& name, const JsonValue& value,
                                     MachineState& state, const ValueReader& names) {
  if (IsNamedRegister(name)) {
    return ReadRegisterMember(name, value, state, names);
  }
  if (name == "r") {
    return ReadMainRegisters(value, state);
  }
  if (name == "memory") {
    return ReadMemory(value, state, names);
  }
  // The value is not looked at, so it may be of any JSON kind; a repeated name is still refused by
  // ReadStateFile.
  if (name == "steps" || name == "cycles" || name == "stop") {
    return std::nullopt;
  }
  return Problem(value, "unknown member \"" + name + "\"");
}

}  // namespace

StateRead ReadStateFile(std::string_view text, MachineState base, const ValueReader& names) {
  JsonRead json = ReadJson(WithoutByteOrderMark(text));
  if (!json.value) {
    return {std::nullopt, json.errorLine, json.error};
  }
  if (json.value->kind != JsonValue::Object) {
    return {std::nullopt, json.value->line, "the state must be one JSON object"};
  }
  const auto& members = json.value->members;
  bool setsPc = false;
  std::optional<uint16_t> returnAddress;
  // Compares each name with those before it, so the second of two equal members is the one
  // reported. The nested loop stays short, since an unknown or repeated name ends the reading.
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (members[j].name == members[i].name) {
        return {std::nullopt, members[i].value.line,
                "member \"" + members[i].name + "\" given twice"};
      }
    }
    const std::optional<StateError> error =
        members[i].name == "return" ? ReadReturnMember(members[i].value, names, returnAddress)
                                    : ReadMember(members[i].name, members[i].value, base, names);
    if (error) {
      return {std::nullopt, error->line, error->message};
    }
    // Records that the member was present, which comparing the machines could not show when the
    // file gives the PC the base already had.
    setsPc = setsPc || members[i].name == "pc";
  }
  return {std::move(base), 0, {}, setsPc, returnAddress};
}

std::vector<MemoryRange> StateRanges(const MachineState& end, const MachineState& start,
                                     std::span<const MemoryRange> shows) {
  // Has one bit per address, starting from the loaded ones, and lives on the heap to keep the
  // large set off the stack.
  auto kept = std::make_unique<std::bitset<kMemorySize>>(end.loaded);
  for (uint32_t address = 0; address < kMemorySize; ++address) {
    if (end.memory[address] != start.memory[address]) {
      kept->set(address);
    }
  }
  for (const MemoryRange& show : shows) {
    // The counter is wider than the 16-bit bounds: for a range ending at 0xFFFF, a 16-bit counter
    // would wrap to 0 and the loop would not end.
    for (uint32_t address = show.first; address <= show.last; ++address) {
      kept->set(address);
    }
  }
  std::vector<MemoryRange> ranges;
  // Addresses come in ascending order, so only the newest range can grow. Kept addresses 0x10,
  // 0x11 and 0x13 give 0x10-0x11 and 0x13-0x13.
  for (uint32_t address = 0; address < kMemorySize; ++address) {
    if (!kept->test(address)) {
      continue;
    }
    if (!ranges.empty() && ranges.back().last + 1u == address) {
      ranges.back().last = static_cast<uint16_t>(address);
    } else {
      ranges.push_back({static_cast<uint16_t>(address), static_cast<uint16_t>(address)});
    }
  }
  return ranges;
}

std::string FormatStateFile(const MachineState& state, std::span<const MemoryRange> ranges,
                            const RunSummary& summary) {
  std::string text = "{\n";
  for (const NamedRegister& named : kNamedRegisters) {
    text += Format("  \"%.*s\": %u,\n", static_cast<int>(named.lower.size()), named.lower.data(),
                   ReadRegister(state, RegisterName{named.kind, 0}));
  }
  text += "  \"r\": [";
  for (size_t i = 0; i < state.r.size(); ++i) {
    text += Format(i == 0 ? "%u" : ", %u", state.r[i]);
  }
  text += "],\n  \"memory\": [";
  for (size_t i = 0; i < ranges.size(); ++i) {
    text += Format("%s\n    {\"address\": %u, \"bytes\": \"", i == 0 ? "" : ",", ranges[i].first);
    for (uint32_t address = ranges[i].first; address <= ranges[i].last; ++address) {
      AppendHex(text, state.memory[address], 2);
    }
    text += "\"}";
  }
  // Without ranges the bracket closes directly after the opening one, giving an empty array that
  // ReadMemory accepts.
  text += ranges.empty() ? "],\n" : "\n  ],\n";
  if (summary.returnAddress) {
    text += Format("  \"return\": %u,\n", *summary.returnAddress);
  }
  // These members are unconditional and come last, so every optional or repeated part before them
  // can end in a comma and the JSON stays valid.
  text += Format("  \"steps\": %llu,\n  \"cycles\": %llu,\n  \"stop\": \"%.*s\"\n}\n",
                 static_cast<unsigned long long>(summary.steps),
                 static_cast<unsigned long long>(summary.cycles),
                 static_cast<int>(summary.stop.size()), summary.stop.data());
  return text;
}

}  // namespace hd61700::sim
