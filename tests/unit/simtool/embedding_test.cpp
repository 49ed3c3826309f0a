// A host assembles a source held in memory and runs it on the machine core,
// as docs/architecture.md shows: no file, no console, values in and out.

#include <gtest/gtest.h>

#include <memory>

#include "asm/assembly.h"
#include "sim/machine.h"

namespace hd61700 {
namespace {

TEST(Embedding, AssembleAStringAndRunIt) {
  MemoryFiles files;
  files.Put("main.asm",
            "        ORG &H7000\n"
            "MAIN:   LD $1,&H41\n"
            "        STL $1\n"
            "        RTN\n");
  Options options;
  options.SourceName = "main.asm";
  const AssemblyResult assembled = Assemble(options, files);
  ASSERT_EQ(assembled.status, 0) << FirstError(assembled);

  // The display controller of this host: it keeps what the routine sends.
  struct Display : sim::Bus {
    void Output(sim::OutputKind kind, uint8_t value) override {
      if (kind == sim::OutputKind::LcdData) {
        received.push_back(value);
      }
    }
    std::vector<uint8_t> received;
  } display;

  auto state = std::make_unique<sim::MachineState>();
  ASSERT_TRUE(sim::LoadBytes(*state, assembled.start, assembled.bytes));
  sim::Machine machine(*state);
  machine.Attach(&display);
  ASSERT_TRUE(machine.PrepareCall(assembled.start));
  const sim::MachineStop stop = machine.Run(1000);

  EXPECT_EQ(stop.stop, sim::StopReason::Returned);
  EXPECT_EQ(machine.State().r[1], 0x41);
  EXPECT_EQ(display.received, std::vector<uint8_t>{0x41});
  EXPECT_EQ(machine.Steps(), 3u);
}

}  // namespace
}  // namespace hd61700
