#pragma once

#include <cstdint>

namespace hd61700 {

// Result of every routine below the driver. The numbers are part of the
// console and listing output ("ERROR CODE:%03d"), so they are fixed.
enum class [[nodiscard]] ErrorCode : uint16_t{
    Ok = 0,
    LineTooLong = 3,
    OperandTooLong = 4,
    LabelTooLong = 5,
    OrgNotEntry = 6,
    OperandNotEntry = 7,
    EquWithoutLabel = 8,
    IllegalOperand = 9,
    StartAlreadyDefined = 10,
    IllegalComma = 11,
    IllegalQuoteOrParen = 12,
    LabelAlreadyDefined = 13,
    LabelTypeMismatch = 14,
    UndefinedLabel = 15,
    CouldNotDefineLabel = 16,
    OperandRangeOver = 17,
    JumpAddressOver = 18,
    OutputBufferOverflow = 19,
    AssembleAddressOverflow = 20,
    ExecuteAddressIllegal = 21,
    CouldNotCalculate = 22,
    IllegalIfEndif = 23,
    InvalidIncludeFileName = 24,
    CouldNotNestInclude = 25,
    IllegalRegisterNumber = 26,
    IllegalBinaryFileFormat = 27,
    IllegalBitmapFileFormat = 28,
    NulByteInLine = 29,
    TooManySourceLines = 31,
    // The language's extensions; classic programs never meet these.
    LocalWithoutScope = 40,
    ErrorDirective = 41,
    MacroNestingTooDeep = 42,
    IllegalMacroBlock = 43,
    TooManyMacroArguments = 44,
    OperationTypeMismatch = 128,
};

}  // namespace hd61700
