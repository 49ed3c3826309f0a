/*
 * Takes one statement from its split fields to its bytes, matching first and encoding second. The
 * match alone settles the form, the length and the matched flag, and the encoder then works on the
 * instruction that the match filled in. An encoding failure replaces the error but leaves those
 * three as they are.
 */
#include "asmparser/line_assembly.h"

#include <utility>

#include "mc/encoding_class.h"

namespace hd61700 {

namespace {

// The reference that the address field of `instruction` at `address` makes,
// when its operand named an Address symbol.
std::optional<AddressReference> AddressReferenceOf(const Instruction& instruction,
                                                   uint16_t address) {
  const std::optional<AddressField> field = AddressFieldOf(instruction.Entry().encodingClass);
  // The field description counts operands from 1, the arrays from 0.
  if (!field || !instruction.namesAddress[field->operand - 1]) {
    return std::nullopt;
  }
  return AddressReference{static_cast<uint16_t>(address + field->byte),
                          instruction.values[field->operand - 1]};
}

}  // namespace

AssembledLine AssembleInstructionLine(const InstructionFields& fields, const MatchContext& context,
                                      Addressing addressing) {
  const MatchResult match = MatchStatement(fields, context);
  AssembledLine line;
  line.error = match.error;
  line.matched = !match.error.Failed();
  line.length = static_cast<uint8_t>(addressing.Occupied(match.length));
  line.instruction = match.instruction;
  // The first pass stops here with the bytes still zero and no address reference, so a fault that
  // only encoding finds waits for a later pass.
  if (!line.matched || context.eval.pass == Pass::First) {
    return line;
  }
  const Placement placement{static_cast<uint16_t>(context.locationCounter), addressing};
  EncodedInstruction encoded = EncodeInstruction(line.instruction, placement);
  line.error = std::move(encoded.error);
  // 0 means that no operand is to blame; the upper bound keeps the subscript inside the operands
  // written.
  if (encoded.failedOperand != 0 && encoded.failedOperand <= fields.operands.size()) {
    const std::string_view field = fields.operands[encoded.failedOperand - 1];
    line.error =
        std::move(line.error)
            .At(OperandText(field, encoded.failedOperand, fields.parenSplit).value_or(field));
  }
  line.bytes = encoded.bytes;
  if (!line.error.Failed()) {
    line.addressReference = AddressReferenceOf(line.instruction, placement.address);
  }
  return line;
}

}  // namespace hd61700
