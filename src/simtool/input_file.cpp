#include "simtool/input_file.h"

#include "common/input_file.h"

namespace hd61700::sim {

InputRead ReadInputFile(const std::string& path) {
  WholeInput input = ReadWholeInput(path);
  switch (input.failure) {
    case InputFailure::None:
      return {std::move(input.bytes), {}};
    case InputFailure::NotRegular:
      return {std::nullopt, path + ": not a regular file"};
    case InputFailure::TooLarge:
      return {std::nullopt, path + ": larger than any input has reason to be (16 MiB)"};
    case InputFailure::Unreadable:
      break;
  }
  return {std::nullopt, path + ": cannot be read"};
}

}  // namespace hd61700::sim
