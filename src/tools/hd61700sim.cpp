#include <iostream>
#include <string_view>
#include <vector>

#include "asm/banner.h"
#include "simtool/sim_options.h"
#include "simtool/simulator.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  hd61700::sim::ParsedSimOptions parsed = hd61700::sim::ParseSimOptions(arguments);
  if (!parsed.options) {
    std::cerr << "hd61700sim: " << parsed.error << "\n" << hd61700::sim::SimUsage();
    return hd61700::sim::ExitStatus::BadInput;
  }
  if (parsed.options->help || parsed.options->version) {
    if (parsed.options->help) {
      std::cout << hd61700::sim::SimUsage();
    } else {
      std::cout << "hd61700sim " << hd61700::kBannerRevision << "\n";
    }
    // A write that fails (a full disk, a closed pipe) fails the run.
    if (!std::cout.flush()) {
      std::cerr << "hd61700sim: cannot write the standard output\n";
      return hd61700::sim::ExitStatus::BadInput;
    }
    return 0;
  }
  hd61700::sim::Simulator simulator(std::move(*parsed.options), std::cin, std::cout, std::cerr);
  return simulator.Run();
}
