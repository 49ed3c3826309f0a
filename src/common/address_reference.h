#pragma once

#include <cstdint>

namespace hd61700 {

// A 16-bit field of a statement that holds the value of a symbol of type
// Address: where the field sits and the address it holds. The relocation
// list is made of them.
// Without default values, so that an array of them is not zeroed first.
struct AddressReference {
  uint16_t fieldAddress;
  uint16_t value;
};

}  // namespace hd61700
