#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/error_code.h"

namespace hd61700 {

// An error as the routine that finds it returns it: the code, and what only
// that routine knows for the diagnostic on standard error (the name, value or
// file concerned, and where in the statement). The console and the listing
// show the code's fixed message alone.
struct [[nodiscard]] Fault {
  ErrorCode code = ErrorCode::Ok;
  // The part of the statement's text the fault concerns: a view of the
  // statement's own fields, from which its column is found. Empty when no
  // part is known.
  std::string_view at;

  Fault() = default;
  // A bare code: a fault with nothing more to say.
  Fault(ErrorCode errorCode) : code(errorCode) {}
  Fault(ErrorCode errorCode, std::string text, std::string_view part = {})
      : code(errorCode),
        at(part),
        detail_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}

  bool Failed() const { return code != ErrorCode::Ok; }
  // The diagnostic's text in place of the code's message ("undefined symbol
  // FOO"); empty when the message says all.
  std::string_view Detail() const {
    return detail_ ? std::string_view(*detail_) : std::string_view();
  }
  // The same fault, concerning `part` unless a narrower part is known.
  Fault At(std::string_view part) && {
    if (at.empty()) {
      at = part;
    }
    return std::move(*this);
  }

  friend bool operator==(const Fault& fault, ErrorCode errorCode) {
    return fault.code == errorCode;
  }

 private:
  // Held apart and shared by copies: a fault without text, which every
  // layer of an operand's recognition returns, is then two null words.
  std::shared_ptr<const std::string> detail_;
};

}  // namespace hd61700
