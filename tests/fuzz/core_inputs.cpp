// The entry functions of the fuzz targets on the libraries a host embeds:
// the program-image reader and the machine core.

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "common/text_util.h"
#include "fuzz_inputs.h"
#include "loader/loader_formats.h"
#include "loader/program_input.h"
#include "sim/machine.h"

namespace hd61700 {
namespace {

constexpr std::string_view kImageNames[] = {"fuzz.bas", "fuzz.pbf", "fuzz.ql", "fuzz.pas",
                                            "fuzz.bin"};

// An accepted image fills 1 to 0x10000 - start bytes, whole words in word
// mode, and reads back the same from each loader format it is written in.
std::string CheckImage(const ProgramImage& image, const InputPlacement& placement) {
  // EndAddress() is one past the last byte, so an image that fills memory to the top ends at
  // 0x10000 and still passes.
  if (image.bytes.empty() || image.EndAddress() > 0x10000 ||
      (image.wordMode && image.bytes.size() % 2 != 0)) {
    return Format("the image at &H%04X of %zu bytes does not fit", image.start, image.bytes.size());
  }
  // Word-mode images are checked for their size only; the loader round trip below is for byte
  // images.
  if (image.wordMode) {
    return "";
  }
  // The loader image takes the last address, not the one after it: 16 bytes from &H7000 give
  // &H700F. An image without an execution address starts at its first byte.
  const LoaderImage written{image.bytes, image.start, image.EndAddress() - 1,
                            image.execute.value_or(image.start), "FUZZ.BIN"};
  for (const LoaderFormat& format : kLoaderFormats) {
    const std::string text = FormatLoaderFile(format.format, written);
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The original placement described the fuzz input, not the file just written. The copy takes
    // the image's own start and drops the raw flag and the program choice, so that the extension
    // in the name decides how the text is read.
    InputPlacement again = placement;
    again.org = image.start;
    again.raw = false;
    again.program.reset();
    const ProgramInput back =
        ReadProgramImage(bytes, std::string("back") + std::string(format.extension), again);
    // Bytes and start must match; the execution address is not compared.
    if (!back.image || back.image->bytes != image.bytes || back.image->start != image.start) {
      return std::string("the image does not read back from its ") + std::string(format.extension) +
             " file: " + back.error;
    }
  }
  return "";
}

// Registers from the input's first bytes, code from the rest at &H7000.
struct MachineInput {
  sim::MachineState state;
  sim::Watchpoint watch;
  uint16_t claimed = 0;
};

// Bytes 0 to 31 fill r, 32 to 37 ix, iy and iz, 38 to 40 ib, ie and f, and 41 to 43 sir. Byte 44
// shapes the watchpoint, 45 and 46 place it, and 47 picks the claimed address. Moving any of these
// changes what saved inputs test.
constexpr size_t kRegisterBytes = 48;
constexpr uint16_t kCode = 0x7000;

// Reads fixed offsets without checking them, so the input must be longer than kRegisterBytes;
// RunMachineFuzzInput turns shorter ones away.
std::unique_ptr<MachineInput> MakeMachineInput(std::span<const uint8_t> input) {
  auto made = std::make_unique<MachineInput>();
  sim::MachineState& s = made->state;
  for (size_t i = 0; i < 32; ++i) {
    s.r[i] = input[i];
  }
  const auto word = [&](size_t at) {
    // Low byte first: 34 12 gives &H1234.
    return static_cast<uint16_t>(input[at] | input[at + 1] << 8);
  };
  s.ix = word(32);
  s.iy = word(34);
  s.iz = word(36);
  s.ib = static_cast<uint8_t>(input[38] & 0x3F);
  s.ie = input[39];
  s.f = input[40];
  for (size_t i = 0; i < 3; ++i) {
    // Masked to 0 to 31, the range of indexes into r.
    s.sir[i] = static_cast<uint8_t>(input[41 + i] & 31);
  }
  s.pc = kCode;
  s.ss = 0x6000;
  // A byte 45 below &H80 watches the first 128 bytes of the code, where accesses are likely: &H10
  // gives &H7010. Otherwise bytes 45 and 46 form a full address: &H90 &H20 gives &H2090. Byte 44
  // gives both the 1 to 4 and the kind; as 4 and 3 share no factor, all twelve pairs can occur.
  made->watch = {static_cast<uint16_t>(input[45] < 0x80 ? kCode + input[45] : word(45)),
                 static_cast<uint16_t>(1 + input[44] % 4),
                 static_cast<sim::WatchKind>(input[44] % 3)};
  // Within &H7000 to &H70FF, so the device can lie over the code itself.
  made->claimed = static_cast<uint16_t>(kCode + input[47]);
  (void)sim::LoadBytes(s, kCode, input.subspan(kRegisterBytes));
  return made;
}

// A device on one data address that reads &H5A and keeps what reaches it.
class FuzzBus : public sim::Bus {
 public:
  explicit FuzzBus(uint16_t claimed) { claimed_.set(claimed); }
  void Output(sim::OutputKind kind, uint8_t value) override {
    log += Format("out %d %02X;", static_cast<int>(kind), value);
  }
  const std::bitset<sim::kMemorySize>* ClaimedMemory() const override { return &claimed_; }
  uint8_t ReadMemory(uint16_t address) override {
    log += Format("read %04X;", address);
    return 0x5A;
  }
  void WriteMemory(uint16_t address, uint8_t value) override {
    // The value is recorded but not kept: a later read still gives &H5A.
    log += Format("write %04X %02X;", address, value);
  }
  std::string log;

 private:
  std::bitset<sim::kMemorySize> claimed_;
};

// What a run leaves: the whole state, the counters, the stop and the bus's
// record, as one comparable text (memory as a digest).
std::string Outcome(const sim::Machine& machine, const sim::MachineStop& stop, const FuzzBus& bus) {
  const sim::MachineState& s = machine.State();
  uint64_t digest = 1469598103934665603ull;
  for (const uint8_t byte : s.memory) {
    // The exclusive or comes before the multiplication, so a byte's position counts as well as its
    // value. The product wraps modulo 2^64.
    digest = (digest ^ byte) * 1099511628211ull;
  }
  std::string text = Format(
      "stop %d at %04X, %llu steps, %llu cycles, pc %04X ix %04X iy %04X iz %04X "
      "us %04X ss %04X ib %02X ie %02X f %02X memory %016llx",
      static_cast<int>(stop.stop), stop.last.address,
      static_cast<unsigned long long>(machine.Steps()),
      static_cast<unsigned long long>(machine.Cycles()), s.pc, s.ix, s.iy, s.iz, s.us, s.ss, s.ib,
      s.ie, s.f, static_cast<unsigned long long>(digest));
  for (const uint8_t r : s.r) {
    text += Format(" %02X", r);
  }
  if (stop.watch) {
    text += Format(" watch %04X %d %02X %02X", stop.watch->address, stop.watch->write ? 1 : 0,
                   stop.watch->before, stop.watch->after);
  }
  return text + " bus " + bus.log;
}

// Builds a new machine and bus from the same constant input, so that two calls differ only in
// `observed`. The limit of 2000 ends code that loops forever. The empty observer does nothing, but
// passing its address makes the machine take single steps.
std::string RunMachine(const MachineInput& input, bool observed) {
  sim::Machine machine(input.state);
  FuzzBus bus(input.claimed);
  machine.Attach(&bus);
  machine.AddWatch(input.watch);
  const sim::StepObserver each;
  const sim::MachineStop stop = machine.Run(2000, observed ? &each : nullptr);
  return Outcome(machine, stop, bus);
}

}  // namespace

std::string ReadProgramImageFuzzInput(std::span<const uint8_t> input) {
  if (input.empty()) {
    return "";
  }
  InputPlacement placement;
  placement.wordMode = (input[0] & 0x08) != 0;
  placement.raw = (input[0] & 0x10) != 0;
  if ((input[0] & 0x20) != 0) {
    // The whole first byte becomes the high byte of the origin. Bit 5 is set here, so the origin
    // is at least &H2000.
    placement.org = static_cast<uint16_t>(input[0] << 8);
  }
  // The same byte picks name and flags. For example &H2A is 42, and 42 % 5 picks "fuzz.ql", with
  // word mode on, raw off and the origin at &H2A00.
  const std::string_view name = kImageNames[input[0] % std::size(kImageNames)];
  const ProgramInput read = ReadProgramImage(input.subspan(1), name, placement);
  // The comparison is true when both are present or both are missing.
  if (read.image.has_value() == !read.error.empty()) {
    return "the reader gives both or neither of an image and an error";
  }
  return read.image ? CheckImage(*read.image, placement) : "";
}

std::string RunMachineFuzzInput(std::span<const uint8_t> input) {
  // At least one code byte must follow the registers. The upper limit leaves at most 4048 code
  // bytes, which end at &H7FCF, well inside memory.
  if (input.size() <= kRegisterBytes || input.size() > 0x1000) {
    return "";
  }
  const std::unique_ptr<MachineInput> machine = MakeMachineInput(input);
  const std::string fast = RunMachine(*machine, false);
  const std::string observed = RunMachine(*machine, true);
  if (fast != observed) {
    return "the fast loop ends as\n  " + fast + "\nsingle steps as\n  " + observed;
  }
  return "";
}

}  // namespace hd61700
