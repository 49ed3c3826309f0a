// Times the simulator's instruction loop without tracing: a checksum over
// 64 KiB, a mix of BCD, multi-byte and block-transfer instructions, and a
// run of 10 million instructions. Prints one line per measurement, timed in
// processor time, so that other work on the machine does not count.
//
//   sim_speed [PASSES]

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>

#include "sim/machine_state.h"
#include "sim/run.h"

namespace {

using hd61700::sim::MachineState;
using hd61700::sim::RunLimits;
using hd61700::sim::RunResult;
using hd61700::sim::StopReason;

constexpr uint16_t kCode = 0x7000;
constexpr uint16_t kSentinel = 0x6FF0;

// Sums every byte of memory into $4,$5: LDI $6,(IX+$SZ) / ADW $4,$6 /
// SBW $10,$12 / JR NZ, then RTN; 4 instructions per byte.
constexpr std::initializer_list<uint8_t> kChecksum = {0x2A, 0x46, 0x88, 0x64, 0x06, 0x89,
                                                      0x6A, 0x0C, 0xB4, 0x89, 0xF7};
// The same loop without an end: JR back where the RTN was.
constexpr std::initializer_list<uint8_t> kEndlessChecksum = {0x2A, 0x46, 0x88, 0x64, 0x06, 0x89,
                                                             0x6A, 0x0C, 0xB4, 0x89, 0xB7, 0x8B};

// 12 instructions a round: ADBM, SBBM, ADB, LDM, PRE IX, STIM, PRE IX, IY, IZ,
// BUP of 16 bytes, SBW $16,$14, JR NZ; then RTN after 65,536 rounds.
constexpr std::initializer_list<uint8_t> kMix = {
    0xC8, 0x68, 0x4C, 0xC9, 0x68, 0x4C, 0x0A, 0x61, 0x02, 0xC2, 0x74, 0x68, 0xD6,
    0x00, 0x00, 0x80, 0xE2, 0x54, 0x60, 0xD6, 0x00, 0x00, 0x80, 0xD6, 0x20, 0x0F,
    0x80, 0xD6, 0x40, 0x00, 0x90, 0xD8, 0x89, 0x70, 0x0E, 0xB4, 0xA4, 0xF7};

std::unique_ptr<MachineState> Machine(std::initializer_list<uint8_t> code) {
  auto state = std::make_unique<MachineState>();
  uint16_t address = kCode;
  for (const uint8_t byte : code) {
    state->memory[address] = byte;
    state->loaded.set(address++);
  }
  state->r[12] = 1;
  state->r[14] = 1;
  return state;
}

struct Timed {
  RunResult run;
  double seconds = 0;
};

Timed Call(MachineState& state, uint64_t maxSteps) {
  state.pc = kCode;
  state.ss = 0xFF00;
  hd61700::sim::PushSentinel(state, kSentinel);
  RunLimits limits;
  limits.maxSteps = maxSteps;
  limits.sentinel = kSentinel;
  const std::clock_t start = std::clock();
  Timed timed{hd61700::sim::Run(state, limits)};
  timed.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return timed;
}

// Runs the routine `passes` times; the fastest pass is the figure, the one
// least disturbed by other work on the machine.
void Report(const char* name, std::initializer_list<uint8_t> code, int passes) {
  auto state = Machine(code);
  uint64_t steps = 0;
  double best = 0;
  for (int i = 0; i < passes; ++i) {
    const Timed timed = Call(*state, UINT64_MAX);
    if (timed.run.last.stop != StopReason::Returned) {
      std::printf("%s: stopped early\n", name);
      return;
    }
    steps = timed.run.steps;
    if (timed.seconds > 0 && steps / timed.seconds > best) {
      best = steps / timed.seconds;
    }
  }
  std::printf("%-10s %10llu instructions a pass, best of %d: %6.1f million instructions/s\n", name,
              static_cast<unsigned long long>(steps), passes, best / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const int passes = argc > 1 ? std::atoi(argv[1]) : 20;
  Report("checksum", kChecksum, passes);
  Report("mix", kMix, passes / 4 + 1);
  double best = 0;
  uint64_t steps = 0;
  for (int i = 0; i < 3; ++i) {
    auto state = Machine(kEndlessChecksum);
    const Timed timed = Call(*state, 10'000'000);
    steps = timed.run.steps;
    best = i == 0 || timed.seconds < best ? timed.seconds : best;
  }
  std::printf("%-10s %10llu instructions, best of 3: %.3f s\n", "10M run",
              static_cast<unsigned long long>(steps), best);
  return 0;
}
