#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hd61700 {

// The entry functions of the fuzz targets, apart from libFuzzer so that the
// normal test run replays saved inputs through them. Each returns what the
// input showed to be wrong, or an empty string when it was handled as it
// should be; crashes, leaks and undefined behaviour are the sanitizers' part.

// Separates the parts of a whole-run input.
inline constexpr std::string_view kPartSeparator = "\n@@SPLIT@@\n";

// One whole assembly run. Byte 0 picks one of the option sets; the rest is
// split at kPartSeparator into the source ("fuzz.asm"), an include file
// ("inc.asm") and a binary file, saved both as "data.bin" and as "pic.bmp".
// The files live in a scratch directory of this process, which is the
// working directory during the run so that the source can name them.
std::string AssembleFuzzInput(std::span<const uint8_t> input);

// The bitmap reader on the whole input as the file, in both passes and at the
// highest location counters the picture fits at and does not.
std::string LoadBitmapFuzzInput(std::span<const uint8_t> input);

// The simulator's state file reader on the whole input as the file's text:
// a state it accepts is written and read back to the same registers; a
// refusal names a line of the text.
std::string ReadStateFuzzInput(std::span<const uint8_t> input);

// The simulator's test file reader on the whole input, with one label
// defined: a refusal names a line of the text, every case its own line.
std::string ReadTestFileFuzzInput(std::span<const uint8_t> input);

// The simulator run on the whole input as a test file (named with printf
// conversions, which must come out as they are) against a small program:
// the run ends in a status of its own, with the tally of the cases as its
// last line when the file was read. Inputs whose cases may run long are
// passed over.
std::string RunTestFileFuzzInput(std::span<const uint8_t> input);

// The symbol file reader on the whole input as the file; what it reads
// must read back the same once written again.
std::string ReadSymbolFileFuzzInput(std::span<const uint8_t> input);

// The program-image reader on the input after its first byte, which picks
// the file's name and the placement: an image it accepts fits memory and
// reads back the same from each loader format it is written in.
std::string ReadProgramImageFuzzInput(std::span<const uint8_t> input);

// The machine core on registers and code from the input, with a watchpoint
// and a device on one address: its fast loop and its single steps end in the
// same state, the same stop and the same accesses to the device.
std::string RunMachineFuzzInput(std::span<const uint8_t> input);

// Stops the fuzzer on a fault, so that it saves the input that showed it.
int AbortOnFault(const std::string& fault);

}  // namespace hd61700
