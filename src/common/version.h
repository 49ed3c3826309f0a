#pragma once

namespace hd61700 {

// The toolchain's revision, the one every tool's --version shows; the
// assembler's banner and listing header carry it too.
inline constexpr const char* kRevision = "Rev 0.45";

}  // namespace hd61700
