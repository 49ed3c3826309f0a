#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/address_reference.h"
#include "common/error_code.h"
#include "common/fault.h"
#include "source/include_stack.h"

namespace hd61700 {

// What a statement is: a directive, or an instruction (also every line whose
// mnemonic is not a directive, and every line without one).
enum class StatementKind : uint8_t {
  Equ,
  Org,
  Start,
  Ds,
  Db,
  Dw,
  Level,
  Include,
  List,
  Nolist,
  Eject,
  Incbin,
  Ai,
  Kc,
  Eu,
  Instruction,
};

// How the second pass lists a statement: assembled lines are listed and
// placed, the line that starts a skipped block is listed only, the rest of
// the block not at all.
enum class ListingNeed : uint8_t { Assembled, SkipStart, Skipped };

// The byte that fills a statement that failed in the second pass of a
// keep-going run, in the size the first pass gave it: &HFF, which stands
// out in a listing of ordinary code (and is TRP, a trap, should the bytes
// ever run).
constexpr uint8_t kFailedStatementByte = 0xFF;

// The bytes a DB or DW line may hold.
constexpr size_t kMaxDataBytes = 256;

// The address references of one statement, held in place so that no
// statement allocates for them: an instruction has at most one, a DW line
// one a word (at most 126: a line holds 255 characters).
class StatementReferences {
 public:
  static constexpr size_t kCapacity = kMaxDataBytes / 2;

  StatementReferences() = default;
  // Copies only the references that are set: the rest of the array holds
  // no value.
  StatementReferences(const StatementReferences& other) { *this = other; }
  StatementReferences& operator=(const StatementReferences& other) {
    if (this != &other) {
      count_ = other.count_;
      std::copy_n(other.items_.begin(), count_, items_.begin());
    }
    return *this;
  }

  // False, with nothing added, when the list is full.
  bool Add(AddressReference reference) {
    if (count_ == kCapacity) {
      return false;
    }
    items_[count_++] = reference;
    return true;
  }
  std::span<const AddressReference> Items() const {
    return std::span<const AddressReference>(items_).first(count_);
  }

 private:
  std::array<AddressReference, kCapacity> items_;  // only the first count_ are set
  size_t count_ = 0;
};

// One statement as processed: what the driver lists and places. On an error
// it holds what was built so far, for the listing of the failing line.
struct StatementResult {
  // What failed, with what the diagnostic says of it (an #ERROR line's text
  // is its detail); Ok when nothing did.
  Fault error;
  // The column (from 1) of the line where the error's part begins; 0 when
  // not known.
  uint32_t column = 0;
  // A warning about the line for standard error; empty when none.
  std::string warning;
  bool endOfSource = false;  // the end of the main source, listed as a line
  SourceLine line;
  bool expanded = false;  // the line is one of a macro expansion
  StatementKind kind = StatementKind::Instruction;
  ListingNeed listing = ListingNeed::Assembled;
  uint16_t address = 0;
  // The bytes the statement occupies (even in word mode). ORG and DS leave
  // them zero.
  uint32_t length = 0;
  std::array<uint8_t, kMaxDataBytes> code{};  // instructions, DB and DW
  std::vector<uint8_t> includedData;          // #INCBIN
  // A console line that explains the error, printed before its report.
  std::string_view notice;
  // Set when an LDM or STM of the native dialect was read in its KC form:
  // the name it was read as.
  std::string_view kcFormName;
  // Filled in the second pass only.
  StatementReferences addressReferences;

  // Fills the statement's bytes with kFailedStatementByte: ORG and DS keep
  // their bytes zero.
  void FillFailed() {
    if (kind == StatementKind::Incbin) {
      includedData.assign(length, kFailedStatementByte);
    } else if (kind != StatementKind::Org && kind != StatementKind::Ds) {
      std::fill_n(code.begin(), std::min<size_t>(length, code.size()), kFailedStatementByte);
    }
  }

  // The bytes that were built: shorter than `length` where the rest is zero.
  std::span<const uint8_t> Bytes() const {
    switch (kind) {
      case StatementKind::Org:
      case StatementKind::Ds:
        return {};
      case StatementKind::Incbin:
        return includedData;
      default:
        return std::span<const uint8_t>(code).first(std::min<size_t>(length, code.size()));
    }
  }
};

}  // namespace hd61700
