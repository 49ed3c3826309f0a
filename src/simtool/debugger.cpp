#include "simtool/debugger.h"

#include <memory>
#include <vector>

#include "common/text_util.h"
#include "simtool/state_report.h"
#include "simtool/test_file.h"
#include "simtool/trace_text.h"

namespace hd61700::sim {

namespace {

constexpr std::string_view kHelp =
    "step [N]            run N instructions (default 1), showing each\n"
    "next                step, running a call to its return\n"
    "continue            run until a stop\n"
    "break ADDR          stop when PC reaches ADDR\n"
    "delete ADDR         remove that break\n"
    "registers           show the registers and flags\n"
    "memory ADDR [N]     show N bytes (default 64)\n"
    "disassemble [ADDR] [N]  show N instructions (default 8) from ADDR (default PC)\n"
    "set NAME=VALUE      set a register; set ADDR=HEX sets memory\n"
    "trace on|off        show each instruction run by continue and next\n"
    "quit                end the session\n";

struct CommandName {
  std::string_view full;
  std::string_view shortName;
};
constexpr CommandName kCommands[] = {
    {"step", "s"},   {"next", "n"},      {"continue", "c"}, {"break", "b"},
    {"delete", "d"}, {"registers", "r"}, {"memory", "m"},   {"disassemble", "u"},
    {"set", "set"},  {"trace", "trace"}, {"quit", "q"},     {"help", "h"},
};

// The full name of a command given in full or by its short name.
std::string_view FullCommand(std::string_view word) {
  for (const CommandName& command : kCommands) {
    if (word == command.full || word == command.shortName) {
      return command.full;
    }
  }
  return {};
}

}  // namespace

Debugger::Debugger(MachineRun& run, const Labels& labels, uint64_t stepLimit, std::istream& input,
                   std::ostream& output)
    : run_(run), labels_(labels), stepLimit_(stepLimit), input_(input), output_(output) {}

int Debugger::Run() {
  ShowNext();
  std::string line;
  while (std::getline(input_, line)) {
    std::string_view rest = line;
    const std::string_view word = TakeWord(rest);
    if (word.empty() || word.front() == '#') {
      continue;
    }
    const std::string_view command = FullCommand(word);
    if (command.empty()) {
      output_ << "unknown command \"" << word << "\"; \"help\" lists them\n";
      continue;
    }
    if (!Carry(command, rest)) {
      break;
    }
  }
  return 0;
}

bool Debugger::Carry(std::string_view command, std::string_view rest) {
  if (command == "quit") {
    return false;
  }
  if (command == "help") {
    output_ << kHelp;
  } else if (command == "step") {
    const std::optional<uint64_t> count =
        rest.empty() ? std::optional<uint64_t>(1) : ParseCount(rest);
    if (!count || *count == 0) {
      output_ << "step needs a count from 1 on\n";
      return true;
    }
    Go(std::min(run_.Steps() + *count, stepLimit_), true);
  } else if (command == "next") {
    Next();
  } else if (command == "continue") {
    Go(stepLimit_, trace_);
  } else if (command == "break" || command == "delete") {
    ChangeBreak(rest, command == "break");
  } else if (command == "registers") {
    output_ << FormatRegisters(run_.State());
  } else if (command == "memory") {
    DumpMemory(rest);
  } else if (command == "disassemble") {
    Disassemble(rest);
  } else if (command == "set") {
    SetValue(rest);
  } else if (command == "trace") {
    if (rest == "on" || rest == "off") {
      trace_ = rest == "on";
    } else {
      output_ << "trace needs on or off\n";
    }
  }
  return true;
}

// A bare local name (".find") belongs to the routine PC is in.
std::string Debugger::Scope() const {
  return labels_.values.ScopeAt(run_.State().pc);
}

std::optional<uint16_t> Debugger::Address(std::string_view text) {
  const UserValue address = UserValues(labels_, run_.State().loaded).Address(text, Scope());
  Report(address.error, address.warning);
  return address.value;
}

void Debugger::Report(const std::string& error, const std::string& warning) {
  if (!error.empty()) {
    output_ << error << "\n";
  }
  if (!warning.empty()) {
    output_ << "warning: " << warning << "\n";
  }
}

// Runs to `limit` steps or a stop; a run that stops at the step limit of a
// "step" command is no stop to report.
void Debugger::Go(uint64_t limit, bool showEach) {
  auto before = std::make_unique<MachineState>();
  StepObserver observer;
  observer.before = [&](const MachineState& state) { *before = state; };
  observer.after = [&](const MachineState& state, const RecordedStep& recorded) {
    output_ << FormatTraceLine(*before, state, recorded.changes, labels_);
  };
  const RunOutcome result = run_.Run(limit, showEach ? &observer : nullptr);
  if (result.stop != StopReason::Steps || limit == stepLimit_) {
    output_ << "stop: " << StopWord(result.stop) << ": " << result.message << "\n";
  }
  ShowNext();
}

void Debugger::Next() {
  const MachineState& state = run_.State();
  const InstructionAt instruction = DescribeInstruction(state, state.pc, labels_);
  if (instruction.flow != ControlFlow::Calls) {
    Go(std::min(run_.Steps() + 1, stepLimit_), true);
    return;
  }
  const auto after = static_cast<uint16_t>(state.pc + instruction.length);
  const bool kept = run_.Breaks()[after];
  run_.AddBreak(after);
  auto before = std::make_unique<MachineState>(state);
  // Single steps, so that the writes to the display and the port made
  // inside the call are shown with it.
  OutputTally outputs;
  StepObserver observer;
  observer.after = [&outputs](const MachineState&, const RecordedStep& recorded) {
    outputs.Add(recorded.changes);
  };
  const RunOutcome result = run_.Run(stepLimit_, &observer);
  if (!kept) {
    run_.DeleteBreak(after);
  }
  output_ << FormatTraceLine(*before, run_.State(), outputs, labels_);
  if (result.stop != StopReason::Break || run_.State().pc != after || kept) {
    output_ << "stop: " << StopWord(result.stop) << ": " << result.message << "\n";
  }
  ShowNext();
}

void Debugger::ShowNext() {
  const MachineState& state = run_.State();
  const InstructionAt instruction = DescribeInstruction(state, state.pc, labels_);
  output_ << Format("next: %04X  ", state.pc) << instruction.text << "\n";
}

void Debugger::Disassemble(std::string_view rest) {
  const std::string_view first = TakeWord(rest);
  std::optional<uint16_t> address = run_.State().pc;
  if (!first.empty()) {
    address = Address(first);
  }
  const std::optional<uint64_t> count =
      rest.empty() ? std::optional<uint64_t>(8) : ParseCount(rest);
  if (!address || !count) {
    return;
  }
  uint16_t at = *address;
  for (uint64_t i = 0; i < std::min<uint64_t>(*count, 0x10000); ++i) {
    const InstructionAt instruction = DescribeInstruction(run_.State(), at, labels_);
    std::string line;
    AppendHex(line, at, 4);
    line += "  ";
    AppendPadded(line, instruction.bytes, 16);
    line += instruction.text;
    output_ << line << "\n";
    at = static_cast<uint16_t>(at + instruction.length);
  }
}

void Debugger::DumpMemory(std::string_view rest) {
  const std::optional<uint16_t> first = Address(TakeWord(rest));
  const std::optional<uint64_t> count =
      rest.empty() ? std::optional<uint64_t>(64) : ParseCount(rest);
  if (!first) {
    return;
  }
  if (!count || *count == 0 || *first + *count > kMemorySize) {
    output_ << "memory needs a count from 1 that stays below &H10000\n";
    return;
  }
  output_ << FormatMemoryDump(run_.State(), *first, static_cast<uint16_t>(*first + *count - 1));
}

void Debugger::SetValue(std::string_view rest) {
  const size_t equals = rest.find('=');
  const UserValues values(labels_, run_.State().loaded);
  if (equals != std::string_view::npos && FindRegister(rest.substr(0, equals))) {
    const Parsed<RegisterSetting> setting = ParseRegisterSetting(rest, values, Scope());
    Report(setting.error, setting.warning);
    if (setting.value) {
      WriteRegister(run_.State(), setting.value->name, setting.value->value);
    }
    return;
  }
  const Parsed<MemoryPoke> poke = ParsePoke(rest, values, Scope());
  Report(poke.error, poke.warning);
  if (!poke.value) {
    return;
  }
  if (std::optional<std::string> error = run_.Poke(poke.value->address, poke.value->bytes)) {
    output_ << *error << "\n";
  }
}

void Debugger::ChangeBreak(std::string_view rest, bool add) {
  const std::optional<uint16_t> address = Address(rest);
  if (!address) {
    return;
  }
  if (add) {
    run_.AddBreak(*address);
  } else {
    run_.DeleteBreak(*address);
  }
}

}  // namespace hd61700::sim
