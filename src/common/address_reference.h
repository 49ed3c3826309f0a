#pragma once

#include <cstdint>

namespace hd61700 {

// A 16-bit field of a statement that holds the value of a symbol of type
// Address: where the field sits and the address it holds. The relocation
// list is made of them.
struct AddressReference {
  uint16_t fieldAddress = 0;
  uint16_t value = 0;
};

}  // namespace hd61700
