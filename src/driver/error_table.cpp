#include "driver/error_table.h"

#include <array>

namespace hd61700 {

namespace {

struct ErrorEntry {
  uint16_t code;
  std::string_view message;
};

// Searched in this order; the last entry is the fallback.
constexpr std::array<ErrorEntry, 28> ErrorTable{{
    {3, "Line Length is Too Long"},
    {4, "Oprand Length is Too Long"},
    {5, "LABEL Length is Too Long"},
    {6, "ORG Not Entry"},
    {7, "Operand Not Entry"},
    {8, "EQU without Label"},
    {9, "Illegal Operand"},
    {10, "START Already Defined"},
    {11, "Illegal [,]"},
    {12, "Illegal ['']or[(]or[)]"},
    {13, "LABEL Already Defined"},
    {14, "LABEL Type Mismatch"},
    {15, "Undefined LABEL"},
    {16, "Could Not Defined LABEL"},
    {17, "Operand Range Over"},
    {18, "Jump Address Over"},
    {19, "Output Buffer Over Flow"},
    {20, "Assemble Address Over Flow"},
    {21, "Execute Address Illegal"},
    {22, "Could Not Calculate"},
    {23, "Illegal [#if] - [#endif]"},
    {24, "Invalid Include File Name"},
    {25, "Could Not Nest Include"},
    {26, "Illegal Register Number"},
    {28, "Illegal Bitmap File Format"},
    {27, "Illegal Binary File Format"},
    {128, "Operation Type Mismatch"},
    {0, "Unknown"},
}};

}  // namespace

std::string_view ErrorMessage(uint16_t code) {
  for (size_t i = 0; i + 1 < ErrorTable.size(); ++i) {
    if (ErrorTable[i].code == code) {
      return ErrorTable[i].message;
    }
  }
  return ErrorTable.back().message;
}

}  // namespace hd61700
