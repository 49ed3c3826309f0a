#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "simtool/machine_run.h"
#include "simtool/program_source.h"

namespace hd61700::sim {

// The interactive prompt: one command a line from `input`, so that it works
// through a pipe as well as at a terminal.
class Debugger {
 public:
  Debugger(MachineRun& run, const Labels& labels, uint64_t stepLimit, std::istream& input,
           std::ostream& output);
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  // Reads commands until "quit" or the end of the input; returns 0.
  int Run();

 private:
  // False when the session ends.
  bool Carry(std::string_view command, std::string_view rest);
  void Go(uint64_t limit, bool showEach);
  void Next();
  void ShowNext();
  void Disassemble(std::string_view rest);
  void DumpMemory(std::string_view rest);
  void SetValue(std::string_view rest);
  void ChangeBreak(std::string_view rest, bool add);
  std::string Scope() const;
  // An address the user wrote; the message when there is none, and the
  // warning beside one that looks copied from a listing.
  std::optional<uint16_t> Address(std::string_view text);
  void Report(const std::string& error, const std::string& warning);

  MachineRun& run_;
  const Labels& labels_;
  uint64_t stepLimit_;
  std::istream& input_;
  std::ostream& output_;
  bool trace_ = false;
};

}  // namespace hd61700::sim
