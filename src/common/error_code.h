#pragma once

#include <cstdint>

namespace hd61700 {

// Every error: its name, its number and its message, in one list from which
// the `ErrorCode` values and the error table (src/asm/error_table.cpp)
// are both made. The numbers are part of the console and listing output
// ("ERROR CODE:%03d") and the messages are the classic text, byte for byte
// (misspellings included), so neither may change.
#define HD61700_ERROR_CODES(X)                                                   \
  X(LineTooLong, 3, "Line Length is Too Long")                                   \
  X(OperandTooLong, 4, "Oprand Length is Too Long")                              \
  X(LabelTooLong, 5, "LABEL Length is Too Long")                                 \
  X(OrgNotEntry, 6, "ORG Not Entry")                                             \
  X(OperandNotEntry, 7, "Operand Not Entry")                                     \
  X(EquWithoutLabel, 8, "EQU without Label")                                     \
  X(IllegalOperand, 9, "Illegal Operand")                                        \
  X(StartAlreadyDefined, 10, "START Already Defined")                            \
  X(IllegalComma, 11, "Illegal [,]")                                             \
  X(IllegalQuoteOrParen, 12, "Illegal ['']or[(]or[)]")                           \
  X(LabelAlreadyDefined, 13, "LABEL Already Defined")                            \
  X(LabelTypeMismatch, 14, "LABEL Type Mismatch")                                \
  X(UndefinedLabel, 15, "Undefined LABEL")                                       \
  X(CouldNotDefineLabel, 16, "Could Not Defined LABEL")                          \
  X(OperandRangeOver, 17, "Operand Range Over")                                  \
  X(JumpAddressOver, 18, "Jump Address Over")                                    \
  X(OutputBufferOverflow, 19, "Output Buffer Over Flow")                         \
  X(AssembleAddressOverflow, 20, "Assemble Address Over Flow")                   \
  X(ExecuteAddressIllegal, 21, "Execute Address Illegal")                        \
  X(CouldNotCalculate, 22, "Could Not Calculate")                                \
  X(IllegalIfEndif, 23, "Illegal [#if] - [#endif]")                              \
  X(InvalidIncludeFileName, 24, "Invalid Include File Name")                     \
  X(CouldNotNestInclude, 25, "Could Not Nest Include")                           \
  X(IllegalRegisterNumber, 26, "Illegal Register Number")                        \
  X(IllegalBinaryFileFormat, 27, "Illegal Binary File Format")                   \
  X(IllegalBitmapFileFormat, 28, "Illegal Bitmap File Format")                   \
  X(NulByteInLine, 29, "Illegal NUL Byte in Line")                               \
  X(TooManySourceLines, 31, "Too Many Source Lines (over 10000000 in one pass)") \
  /* The language's extensions; classic programs never meet these. */            \
  X(LocalWithoutScope, 40, "Local LABEL Without Scope")                          \
  X(ErrorDirective, 41, "#ERROR Directive")                                      \
  X(MacroNestingTooDeep, 42, "Macro Nesting Too Deep")                           \
  X(IllegalMacroBlock, 43, "Illegal [MACRO] - [ENDM]")                           \
  X(MacroArgumentCount, 44, "Macro Argument Count Mismatch")                     \
  X(IllegalMacroName, 45, "Illegal Macro Name")                                  \
  X(OperationTypeMismatch, 128, "Operation Type Mismatch")

// Result of every routine below the driver; Ok is no error. [[nodiscard]]:
// no caller can drop one unread.
// clang-format off
enum class [[nodiscard]] ErrorCode : uint16_t {
  Ok = 0,
#define HD61700_ERROR_VALUE(name, number, message) name = number,
  HD61700_ERROR_CODES(HD61700_ERROR_VALUE)
#undef HD61700_ERROR_VALUE
};
// clang-format on

}  // namespace hd61700
