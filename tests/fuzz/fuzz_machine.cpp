/*
 * Lets libFuzzer drive the machine core's entry function, aborting on a fault.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return hd61700::AbortOnFault(hd61700::RunMachineFuzzInput({data, size}));
}
