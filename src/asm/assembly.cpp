/*
 * Runs one assembly in memory and gathers what the Assembler holds afterwards into a single
 * AssemblyResult; FirstError then reduces a failed result to one line of text.
 */
#include "asm/assembly.h"

#include <sstream>

#include "asm/assembler.h"

namespace hd61700 {

AssemblyResult Assemble(Options options, const SourceFiles& files) {
  options.InMemory = true;
  std::ostringstream console;
  Assembler assembler(std::move(options), console, files);
  AssemblyResult result;
  // Must come before the reads below, which collect what the run left behind, also when the status
  // reports a failure.
  result.status = assembler.RunAssembly();
  result.console = console.str();
  result.diagnostics = assembler.Diagnostics();
  result.listing = assembler.ListingText();
  result.outputs = assembler.Outputs();
  const AssembledProgram program = assembler.Program();
  result.start = program.start;
  result.bytes.assign(program.bytes.begin(), program.bytes.end());
  result.execute = program.execute;
  result.wordMode = program.wordMode;
  result.symbols = assembler.Symbols();
  result.filesRead = assembler.FilesRead();
  result.index = assembler.Index();
  return result;
}

std::string FirstError(const AssemblyResult& result) {
  for (const Diagnostic& diagnostic : result.diagnostics) {
    if (diagnostic.severity == Severity::Error) {
      std::string line = FormatDiagnostic(diagnostic);
      // FormatDiagnostic ends every line with '\n', so there is always a character to remove.
      line.pop_back();  // the line end
      return line;
    }
  }
  // Reached when the diagnostics hold no error, warnings at most.
  std::string text = result.console;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text.empty() ? "the assembly failed" : text;
}

}  // namespace hd61700
