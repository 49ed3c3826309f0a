/*
 * Maps error codes to their fixed texts through a single switch, without any state. Ok and values
 * outside the list give "Unknown", so a caller has a printable text in every case. The views refer
 * to string literals, which last as long as the program, and may therefore be kept. The assembler
 * prints the text behind the numeric code, on the console and in the listing alike.
 */
#include "driver/error_table.h"

namespace hd61700 {

std::string_view ErrorMessage(ErrorCode code) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point to a
  // code added without a text. The cases return directly, and their order has no effect.
  switch (code) {
    case ErrorCode::LineTooLong:
      return "Line Length is Too Long";
    case ErrorCode::OperandTooLong:
      return "Oprand Length is Too Long";
    case ErrorCode::LabelTooLong:
      return "LABEL Length is Too Long";
    case ErrorCode::OrgNotEntry:
      return "ORG Not Entry";
    case ErrorCode::OperandNotEntry:
      return "Operand Not Entry";
    case ErrorCode::EquWithoutLabel:
      return "EQU without Label";
    case ErrorCode::IllegalOperand:
      return "Illegal Operand";
    case ErrorCode::StartAlreadyDefined:
      return "START Already Defined";
    case ErrorCode::IllegalComma:
      return "Illegal [,]";
    case ErrorCode::IllegalQuoteOrParen:
      return "Illegal ['']or[(]or[)]";
    case ErrorCode::LabelAlreadyDefined:
      return "LABEL Already Defined";
    case ErrorCode::LabelTypeMismatch:
      return "LABEL Type Mismatch";
    case ErrorCode::UndefinedLabel:
      return "Undefined LABEL";
    case ErrorCode::CouldNotDefineLabel:
      return "Could Not Defined LABEL";
    case ErrorCode::OperandRangeOver:
      return "Operand Range Over";
    case ErrorCode::JumpAddressOver:
      return "Jump Address Over";
    case ErrorCode::OutputBufferOverflow:
      return "Output Buffer Over Flow";
    case ErrorCode::AssembleAddressOverflow:
      return "Assemble Address Over Flow";
    case ErrorCode::ExecuteAddressIllegal:
      return "Execute Address Illegal";
    case ErrorCode::CouldNotCalculate:
      return "Could Not Calculate";
    case ErrorCode::IllegalIfEndif:
      return "Illegal [#if] - [#endif]";
    case ErrorCode::InvalidIncludeFileName:
      return "Invalid Include File Name";
    case ErrorCode::CouldNotNestInclude:
      return "Could Not Nest Include";
    case ErrorCode::IllegalRegisterNumber:
      return "Illegal Register Number";
    case ErrorCode::IllegalBinaryFileFormat:
      return "Illegal Binary File Format";
    case ErrorCode::IllegalBitmapFileFormat:
      return "Illegal Bitmap File Format";
    case ErrorCode::NulByteInLine:
      return "Illegal NUL Byte in Line";
    case ErrorCode::TooManySourceLines:
      // The number is part of the text and follows no constant, so a change of the limit needs a
      // change here too.
      return "Too Many Source Lines (over 10000000 in one pass)";
    case ErrorCode::LocalWithoutScope:
      return "Local LABEL Without Scope";
    case ErrorCode::ErrorDirective:
      return "#ERROR Directive";
    case ErrorCode::MacroNestingTooDeep:
      return "Macro Nesting Too Deep";
    case ErrorCode::IllegalMacroBlock:
      return "Illegal [MACRO] - [ENDM]";
    case ErrorCode::TooManyMacroArguments:
      return "Too Many Macro Arguments";
    case ErrorCode::OperationTypeMismatch:
      return "Operation Type Mismatch";
    // Ok is no error and has no text of its own; it shares the fallback below.
    case ErrorCode::Ok:
      break;
  }
  // Also reached by a number cast to ErrorCode that matches no enumerator.
  return "Unknown";
}

}  // namespace hd61700
