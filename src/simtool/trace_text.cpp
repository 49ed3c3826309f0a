/*
 * Writes a trace line from the machine states before and after an instruction or a whole call. The
 * FormatTraceLine that takes a span does the work; the other two hand it their writes, from one
 * instruction's record or from an OutputTally. It decodes the instruction from the earlier state
 * and finds the effects by comparing both states, so storing a value that was already there does
 * not show. Writes to the outside world are not found by that comparison but passed in.
 */
#include "simtool/trace_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "common/text_util.h"
#include "disasm/instruction_text.h"
#include "mc/decoder.h"
#include "sim/register_names.h"
#include "simtool/memory_fill.h"

namespace hd61700::sim {

namespace {

// The longest instruction is 5 bytes; in the word area it fills 3 words.
constexpr size_t kLongestInstruction = 5;

// The blank goes in front only when there is text already, so a list of items neither starts nor
// ends with one.
void AppendItem(std::string& text, std::string_view name, uint32_t value, size_t digits) {
  if (!text.empty()) {
    text += ' ';
  }
  text += name;
  text += '=';
  AppendHex(text, value, digits);
}

// The comparison of the whole memory is a quick way out for instructions that change none of it.
// Otherwise each run of differing bytes becomes one item: 41 42 written over 00 00 at 7000 gives
// "M[7000]=4142". A byte that kept its value ends the run, even if it was written.
void AppendMemoryChanges(std::string& text, const MachineState& before, const MachineState& after) {
  if (std::memcmp(before.memory.data(), after.memory.data(), kMemorySize) == 0) {
    return;
  }
  // Wider than 16 bits on purpose: a uint16_t would wrap from FFFF to 0 and the loop would not
  // end.
  uint32_t address = 0;
  while (address < kMemorySize) {
    if (before.memory[address] == after.memory[address]) {
      ++address;
      continue;
    }
    text += text.empty() ? "M[" : " M[";
    AppendHex(text, address, 4);
    text += "]=";
    while (address < kMemorySize && before.memory[address] != after.memory[address]) {
      AppendHex(text, after.memory[address], 2);
      ++address;
    }
  }
}

// "Z:0→1" for each flag that changed, in the order of F's bits.
void AppendFlagChanges(std::string& text, uint8_t before, uint8_t after) {
  for (const NamedFlag& flag : kNamedFlags) {
    const bool was = FlagValue(before, flag);
    const bool is = FlagValue(after, flag);
    if (was != is) {
      // The blank is unconditional because the item for F always stands before these.
      text += ' ';
      text += flag.name;
      text += was ? ":1\u2192" : ":0\u2192";
      text += is ? '1' : '0';
    }
  }
}

// Each short register ($SX, $SY, $SZ) of an instruction's text followed by
// the register it named when the instruction ran: "$SZ(=$0)".
std::string WithShortRegisters(std::string_view text, const MachineState& state) {
  // Pairs each name with its index into the state's sir array, whose number is then shown in
  // decimal.
  static constexpr std::array<std::pair<std::string_view, size_t>, 3> kShort{{
      {"$SX", SpecificIndex::X},
      {"$SY", SpecificIndex::Y},
      {"$SZ", SpecificIndex::Z},
  }};
  std::string shown;
  size_t at = 0;
  while (at < text.size()) {
    const auto found = std::find_if(kShort.begin(), kShort.end(), [&](const auto& name) {
      return text.substr(at).starts_with(name.first);
    });
    if (found == kShort.end()) {
      shown += text[at++];
      continue;
    }
    shown += found->first;
    shown += "(=$" + std::to_string(state.sir[found->second]) + ")";
    at += found->first.size();
  }
  return shown;
}

std::string_view OutputName(OutputKind kind) {
  switch (kind) {
    case OutputKind::LcdData:
      return "LCD";
    case OutputKind::LcdControl:
      return "LCDC";
    case OutputKind::Port:
      return "PORT";
    case OutputKind::KeyStrobe:
      return "STROBE";
  }
  // Reached only by a kind outside the enumerators above; it gives such a value a name too.
  return "OUT";
}

}  // namespace

// Up to five bytes are fetched and decoded, with the address deciding between byte and word units.
// The length in the result counts addresses, while the bytes shown follow the decoded length in
// bytes.
InstructionAt DescribeInstruction(const MachineState& state, uint16_t address,
                                  const Labels& labels) {
  const bool wordMode = address < kWordAreaEnd;
  const std::vector<uint8_t> bytes = CodeBytes(state, address, kLongestInstruction);
  const Addressing units(wordMode);
  const DecodeResult decoded = DecodeInstruction(bytes, {address, units});
  InstructionAt result;
  // What is shown when nothing decodes: the bytes of a single address. The result then keeps its
  // default length of 1 and its default flow.
  size_t byteCount = units.BytesPerAddress();
  if (decoded.instruction) {
    const InstructionText text = FormatInstruction(*decoded.instruction, labels.names);
    result.text = text.mnemonic;
    if (!text.operands.empty()) {
      result.text += ' ';
      result.text += text.operands;
    }
    byteCount = decoded.length;
    result.length = static_cast<uint8_t>(units.AddressesOf(decoded.length));
    result.flow = ControlFlowOf(decoded.instruction->Entry());
  } else {
    result.text.push_back('?');
  }
  for (size_t i = 0; i < byteCount; ++i) {
    if (i != 0) {
      result.bytes += ' ';
    }
    AppendHex(result.bytes, bytes[i], 2);
  }
  return result;
}

// Lists the main registers first, then the named ones, then memory, each with its new value. PC is
// left out, and equal states give an empty text.
std::string DescribeChanges(const MachineState& before, const MachineState& after) {
  std::string text;
  for (uint8_t number = 0; number < 32; ++number) {
    if (before.r[number] != after.r[number]) {
      AppendItem(text, RegisterText({RegisterName::Main, number}), after.r[number], 2);
    }
  }
  for (const NamedRegister& named : kNamedRegisters) {
    const RegisterName name{named.kind, 0};
    const uint16_t value = ReadRegister(after, name);
    if (named.kind != RegisterName::Pc && ReadRegister(before, name) != value) {
      // A register whose limit is above FF is written with four digits, the others with two.
      AppendItem(text, named.upper, value, RegisterLimit(name) > 0xFF ? 4 : 2);
      if (named.kind == RegisterName::F) {
        AppendFlagChanges(text, before.f, after.f);
      }
    }
  }
  AppendMemoryChanges(text, before, after);
  return text;
}

// The count is held to the size of the array so that the loop cannot read past its end. Once
// kShown writes are kept, later ones only raise the counter of their kind, so memory use stays
// fixed however long a call runs.
void OutputTally::Add(const Changes& changes) {
  const size_t count = std::min<size_t>(changes.outputCount, changes.outputs.size());
  for (size_t i = 0; i < count; ++i) {
    const Output& output = changes.outputs[i];
    if (shownCount_ < kShown) {
      shown_[shownCount_++] = output;
    } else {
      ++more_[static_cast<size_t>(output.kind)];
    }
  }
}

// Kinds without further writes are left out. Counters of 300 and 4 add up to a total of 304,
// followed by both parts in brackets.
std::string OutputTally::DescribeMore() const {
  uint64_t total = 0;
  std::string kinds;
  for (size_t kind = 0; kind < more_.size(); ++kind) {
    if (more_[kind] != 0) {
      total += more_[kind];
      kinds += kinds.empty() ? "" : ", ";
      kinds += OutputName(static_cast<OutputKind>(kind));
      kinds += ' ' + std::to_string(more_[kind]);
    }
  }
  if (total == 0) {
    return {};
  }
  return " and " + std::to_string(total) + " more writes (" + kinds + ")";
}

std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            const OutputTally& outputs, const Labels& labels) {
  std::string line = FormatTraceLine(before, after, outputs.Shown(), labels);
  // Relies on the other overload always ending its line with '\n'; the summary has to go before
  // it.
  line.pop_back();  // the line end
  return line + outputs.DescribeMore() + '\n';
}

std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            std::span<const Output> outputs, const Labels& labels) {
  // Uses the earlier state because afterwards PC has moved on and the code bytes or index
  // registers may have changed.
  const InstructionAt instruction = DescribeInstruction(before, before.pc, labels);
  std::string line;
  AppendHex(line, before.pc, 4);
  line += "  ";
  // Five bytes take 14 characters as pairs with blanks between them, so the longest instruction
  // fits in this column.
  AppendPadded(line, instruction.bytes, 16);
  AppendPadded(line, WithShortRegisters(instruction.text, before), 24);
  line += DescribeChanges(before, after);
  for (const Output& output : outputs) {
    AppendItem(line, OutputName(output.kind), output.value, 2);
  }
  // Removes the padding that is left at the end when the instruction changed nothing and wrote
  // nothing.
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  line += '\n';
  return line;
}

// The span only points into the record, which lives for the whole of this call.
std::string FormatTraceLine(const MachineState& before, const MachineState& after,
                            const Changes& changes, const Labels& labels) {
  const size_t count = std::min<size_t>(changes.outputCount, changes.outputs.size());
  return FormatTraceLine(before, after, std::span<const Output>(changes.outputs.data(), count),
                         labels);
}

}  // namespace hd61700::sim
