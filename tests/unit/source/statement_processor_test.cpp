/*
 * Runs short assembler sources through StatementProcessor and checks what each statement yields:
 * kind, address, length, bytes, address references, listing state or fault. The tests that need a
 * processor share one path: the ProcessorRun fixture writes the source to a scratch file, runs the
 * first and second pass over it with one symbol list, and hands back a Processed record.
 * Table-driven suites feed that path from arrays of cases, and an ASSERT on the error comes before
 * a look at the last line. The order of the passes matters: the first collects labels, macros and
 * the errors that can be seen early, and the second gives the final results that are compared. A
 * few tests call the name lookups or the reference list directly, without a source.
 */
#include "source/statement_processor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace hd61700 {
namespace {

// What a second pass makes of each line of a source, or the first error of
// either pass.
struct Processed {
  // Overwritten by each statement of either pass, so after a clean run it holds the outcome of the
  // last one reported. It is compared both whole with an ErrorCode and through its code and
  // Detail().
  Fault error;
  uint32_t column = 0;  // of the error
  // Set as each pass begins, so it says something about a failure only when error is set; after a
  // clean run it is Second.
  Pass failedIn = Pass::First;
  // A line that fails in the second pass is stored too, because it is appended before its code is
  // returned. A failure in the first pass leaves this empty.
  std::vector<StatementResult> lines;  // second pass, up to the error

  // Needs at least one stored line, since back() on an empty vector is undefined. Callers
  // therefore assert that error is Ok first.
  const StatementResult& Last() const { return lines.back(); }
};

class ProcessorRun : public ScratchDirectory {
 protected:
  // One processor and one symbol list serve both passes, so labels found in the first are known in
  // the second. The loop ends at the first pass that fails, which means a first-pass error keeps
  // the second pass from running at all. The source goes to prog.asm in the scratch directory, so
  // further files of a test need other names.
  Processed Process(const std::string& source, ProcessorSettings settings = {}) {
    WriteFile("prog.asm", source);
    SymbolList symbols;
    StatementProcessor processor(symbols, settings);
    EXPECT_TRUE(processor.OpenSource(PathOf("prog.asm")));
    Processed processed;
    for (const Pass pass : {Pass::First, Pass::Second}) {
      EXPECT_TRUE(processor.StartPass(pass));
      processed.failedIn = pass;
      // The callback sees each reported statement, and the code it returns is the statement's own,
      // which ties the result of RunPass to the fault recorded here.
      const ErrorCode failed = processor.RunPass([&](const StatementResult& result) {
        processed.error = result.error;
        processed.column = result.column;
        // The end-of-source report is no line of the program. Storing it would make Last() return
        // it instead of the final statement and would shift the line counts. The fault and column
        // are taken before this test, so an error reported with the end still reaches the caller.
        if (pass == Pass::Second && !result.endOfSource) {
          processed.lines.push_back(result);
        }
        return result.error.code;
      });
      if (failed != ErrorCode::Ok) {
        return processed;
      }
    }
    return processed;
  }
};

// Directive names are found in any case of their letters, whole names only.
TEST(DirectiveNames, FoundInEitherCase) {
  const struct {
    const char* mnemonic;
    StatementKind kind;
  } cases[] = {
      {"EQU", StatementKind::Equ},          {"equ", StatementKind::Equ},
      {"Org", StatementKind::Org},          {"#include", StatementKind::Include},
      {"EQUX", StatementKind::Instruction}, {"EQ", StatementKind::Instruction},
      {"", StatementKind::Instruction},     {"#INCLUDE", StatementKind::Include},
      {"#InCluDe", StatementKind::Include}, {"#INCLUDEX", StatementKind::Instruction},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindDirective(c.mnemonic), c.kind) << c.mnemonic;
  }
  // The explicit length of 4 makes the zero byte part of the name. "EQU" followed by a zero is
  // thus a different, four-character name, and must not match, as it could in a lookup that
  // compares names padded with zeros.
  EXPECT_EQ(FindDirective(std::string_view("EQU\0", 4)), StatementKind::Instruction);
  EXPECT_EQ(FindDirective(std::string_view("DB\0\0", 4)), StatementKind::Instruction);
  EXPECT_EQ(FindConditional("#if"), ConditionalCode::If);
  EXPECT_EQ(FindConditional("#Endif"), ConditionalCode::Endif);
  EXPECT_EQ(FindConditional("#IFX"), ConditionalCode::NotConditional);
}

// One directive after "ORG &H7000": its kind, address, length and bytes.
struct DirectiveCase {
  // Becomes the suffix of the test's name, so GoogleTest needs it unique within the table and made
  // of letters, digits and underscores.
  const char* name;
  // May hold several lines joined by newlines; only the last of them is compared, the earlier ones
  // set the scene.
  const char* line;
  StatementKind kind;
  uint16_t address;
  // Not always the number of bytes: DS 10 has length 10 and builds none, and for ORG it is the gap
  // that was skipped.
  uint32_t length;
  std::vector<uint8_t> bytes;
};

class Directives : public ProcessorRun, public testing::WithParamInterface<DirectiveCase> {};

// The fixed ORG in front gives the case a known start of 0x7000. The ASSERT guards Last(), and the
// bytes are copied into a vector because the view that Bytes() returns is compared by content.
TEST_P(Directives, GiveKindAddressLengthAndBytes) {
  const DirectiveCase& c = GetParam();
  const Processed processed = Process(std::string("        ORG &H7000\n") + c.line + "\n");
  ASSERT_EQ(processed.error, ErrorCode::Ok);
  const StatementResult& result = processed.Last();
  EXPECT_EQ(result.kind, c.kind);
  EXPECT_EQ(result.address, c.address);
  EXPECT_EQ(result.length, c.length);
  EXPECT_EQ(std::vector<uint8_t>(result.Bytes().begin(), result.Bytes().end()), c.bytes);
}

// Worked examples: after DS 8 the counter is 0x7008, so ORG &H7010 has address 0x7010 and length
// 8. "DB 1 2" loses its blank and becomes the single value 12. DW 1 at 0xFFFE fills 0xFFFE and
// 0xFFFF, the last two addresses, and is still accepted, which is the limit that
// DataPastTheTopOfMemory crosses by one byte.
const DirectiveCase kDirectiveCases[] = {
    {"StringsAndValues",
     " DB 'AB','C',0,255",
     StatementKind::Db,
     0x7000,
     5,
     {0x41, 0x42, 0x43, 0x00, 0xFF}},
    {"BlanksInsideAnOperandVanish", " DB 1 2", StatementKind::Db, 0x7000, 1, {12}},
    {"QuotedCharacterPlusOneIsAnExpression", " DB 'A'+1", StatementKind::Db, 0x7000, 1, {0x42}},
    {"WordsLowByteFirst", " DW &H1234,-1", StatementKind::Dw, 0x7000, 4, {0x34, 0x12, 0xFF, 0xFF}},
    {"SpaceIsReservedNotBuilt", " DS 10", StatementKind::Ds, 0x7000, 10, {}},
    {"LaterOrgLengthIsTheGap", " DS 8\n ORG &H7010", StatementKind::Org, 0x7010, 8, {}},
    {"SecondOrgAtTheCounterLeavesNoGap", " ORG &H7000", StatementKind::Org, 0x7000, 0, {}},
    {"StartTakesAForwardLabel", " START L1\nL1: DB 1", StatementKind::Db, 0x7000, 1, {1}},
    {"DataMayEndAtTheTopOfMemory", " ORG &HFFFE\n DW 1", StatementKind::Dw, 0xFFFE, 2, {1, 0}},
    {"ListingControlsBuildNothing", " #EJECT", StatementKind::Eject, 0x7000, 0, {}},
    {"DialectSwitch", " #KC", StatementKind::Kc, 0x7000, 0, {}},
    {"InstructionAfterData",
     " DB 1\n JP &H1234",
     StatementKind::Instruction,
     0x7001,
     3,
     {0x37, 0x34, 0x12}},
    {"EmptyOperandEndsTheOperands",
     " JP &H1234,",
     StatementKind::Instruction,
     0x7000,
     3,
     {0x37, 0x34, 0x12}},
};

// The array is defined above this line because ValuesIn needs its size, and the lambda turns each
// case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Processor, Directives, testing::ValuesIn(kDirectiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A source whose last line fails, and the error and pass it fails in.
struct FailureCase {
  const char* name;
  // The failing line need not be the last text: in ForwardEquChain it is the first EQU, and the
  // lines after it are there to define the symbols too late.
  const char* source;
  ErrorCode error;
  // Tells a fault seen at once from one that has to wait for all labels. In ForwardEquChain the
  // first pass can set only Z; when the second pass reaches X, Y is still undefined, so the error
  // appears there. One forward step alone would have succeeded.
  Pass pass;
};

class Failures : public ProcessorRun, public testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, StopAtTheFailingLine) {
  const FailureCase& c = GetParam();
  const Processed processed = Process(c.source);
  EXPECT_EQ(processed.error, c.error);
  EXPECT_EQ(processed.failedIn, c.pass);
}

// The limits are hit by the smallest step: DS 17 at 0xFFF0 asks for one byte more than the 16
// left, and ORG &H7001 lies one below the counter of 0x7002. For nesting, a #IFDEF inside a block
// skipped by #IF is not counted, so the first #ENDIF closes the #IF and the second has no partner.
// Inside a block skipped by #IFDEF both kinds count, so three #ENDIF lines balance and the final
// #ERROR is reached.
const FailureCase kFailureCases[] = {
    {"OrgBelowTheCounter", " ORG &H7000\n DS 2\n ORG &H7001\n", ErrorCode::OperandRangeOver,
     Pass::First},
    {"DataBeforeOrg", " DB 1\n", ErrorCode::OrgNotEntry, Pass::First},
    {"LabelOnTheFirstOrg", "L1: ORG &H7000\n", ErrorCode::OrgNotEntry, Pass::First},
    {"ByteValueOver255", " ORG 0\n DB 256\n", ErrorCode::OperandRangeOver, Pass::First},
    {"NegativeByteValue", " ORG 0\n DB -1\n", ErrorCode::OperandRangeOver, Pass::First},
    {"EmptyString", " ORG 0\n DB ''\n", ErrorCode::IllegalOperand, Pass::First},
    {"DataFieldWithoutComma", " ORG 0\n DB 1(2)\n", ErrorCode::IllegalComma, Pass::First},
    {"TrailingCommaInData", " ORG 0\n DB 1,\n", ErrorCode::IllegalOperand, Pass::First},
    {"DataPastTheTopOfMemory", " ORG &HFFFF\n DW 1\n", ErrorCode::AssembleAddressOverflow,
     Pass::First},
    {"SpacePastTheTopOfMemory", " ORG &HFFF0\n DS 17\n", ErrorCode::AssembleAddressOverflow,
     Pass::First},
    {"SpaceWithTwoOperands", " ORG 0\n DS 1,2\n", ErrorCode::IllegalOperand, Pass::First},
    {"SpaceWithForwardSymbol", " ORG 0\n DS N\nN: EQU 1\n", ErrorCode::UndefinedLabel, Pass::First},
    {"EquWithoutLabel", " EQU 5\n", ErrorCode::EquWithoutLabel, Pass::First},
    {"SecondStart", " ORG 0\n START 0\n START 0\n", ErrorCode::StartAlreadyDefined, Pass::First},
    {"StartBelowTheFirstOrg", " ORG &H100\n START &H50\n", ErrorCode::ExecuteAddressIllegal,
     Pass::Second},
    {"OperandOnAListingControl", " #LIST 1\n", ErrorCode::IllegalOperand, Pass::First},
    {"SixCharacterMnemonicBeforeOrg", " NOPXYZ\n", ErrorCode::OperationTypeMismatch, Pass::First},
    {"FiveOperands", " ORG 0\n LD $0,$1,$2,$3,$4\n", ErrorCode::IllegalOperand, Pass::First},
    {"ForwardEquChain", " ORG 0\nX: EQU Y\nY: EQU Z\nZ: EQU 5\n", ErrorCode::UndefinedLabel,
     Pass::Second},
    {"UseBeforeADeferredEqu", " ORG 0\n DB X\nX: EQU Y\nY: EQU 5\n", ErrorCode::UndefinedLabel,
     Pass::Second},
    {"LocalLabelBeforeAnyLabel", " ORG 0\n.x: NOP\n", ErrorCode::LocalWithoutScope, Pass::First},
    {"LocalReferenceBeforeAnyLabel", " ORG 0\n JP .x\n", ErrorCode::LocalWithoutScope, Pass::First},
    {"LocalLabelTwiceInOneScope", " ORG 0\nA: NOP\n.x: NOP\n.x: NOP\n",
     ErrorCode::LabelAlreadyDefined, Pass::First},
    {"LocalLabelOfAnotherScope", " ORG 0\nA: NOP\n.x: NOP\nB: JP .x\n", ErrorCode::UndefinedLabel,
     Pass::Second},
    {"LocalNameStartingWithADigit", " ORG 0\nA: NOP\n.1: NOP\n", ErrorCode::LabelTypeMismatch,
     Pass::First},
    {"FullNameAsALabel", " ORG 0\nA: NOP\nA.x: NOP\n", ErrorCode::LabelTypeMismatch, Pass::First},
    {"ErrorDirective", " #ERROR \"stop, here\"\n", ErrorCode::ErrorDirective, Pass::First},
    {"ErrorDirectiveWithoutQuotes", " #ERROR stop\n", ErrorCode::IllegalOperand, Pass::First},
    {"ErrorDirectiveInASkippedBlock", " #IF 0\n #ERROR \"x\"\n #ENDIF\n #ERROR\n",
     ErrorCode::ErrorDirective, Pass::First},
    {"DefinitionTestWithoutName", " #IFDEF\n", ErrorCode::IllegalOperand, Pass::First},
    {"DefinitionTestWithTwoNames", " #IFNDEF A,B\n", ErrorCode::IllegalOperand, Pass::First},
    {"DefinitionTestWithLabel", "L: #IFDEF A\n", ErrorCode::IllegalOperand, Pass::First},
    {"DefinitionTestOfABadName", " #IFDEF 1A\n", ErrorCode::LabelTypeMismatch, Pass::First},
    {"DefinitionTestIsNotLookedAtWhereIfSkips", " #IF 0\n #IFDEF A\n #ENDIF\n #ENDIF\n",
     ErrorCode::IllegalIfEndif, Pass::First},
    {"DefinitionTestNestsInsideItsOwnSkippedBlock",
     " #IFDEF NOPE\n #IF 0\n #IFDEF A\n #ENDIF\n #ENDIF\n #ENDIF\n #ERROR\n",
     ErrorCode::ErrorDirective, Pass::First},
    {"MacroUsedBeforeItsDefinition", " ORG 0\n M1\nM1: MACRO\n NOP\n ENDM\n",
     ErrorCode::OperationTypeMismatch, Pass::First},
    {"MacroWithoutName", " MACRO\n ENDM\n", ErrorCode::IllegalMacroBlock, Pass::First},
    {"MacroNamedAsAnInstruction", "ld: MACRO\n ENDM\n", ErrorCode::IllegalMacroName, Pass::First},
    {"MacroDefinedTwice", "M1: MACRO\n ENDM\nm1: MACRO\n ENDM\n", ErrorCode::IllegalMacroName,
     Pass::First},
    {"MacroWithABadParameter", "M1: MACRO A,1B\n ENDM\n", ErrorCode::IllegalOperand, Pass::First},
    {"MacroInsideADefinition", "M1: MACRO\nM2: MACRO\n ENDM\n", ErrorCode::IllegalMacroBlock,
     Pass::First},
    {"EndWithoutMacro", " ORG 0\n ENDM\n", ErrorCode::IllegalMacroBlock, Pass::First},
    {"EndWithAnOperand", "M1: MACRO\n ENDM 1\n", ErrorCode::IllegalOperand, Pass::First},
    {"MacroWithoutEnd", "M1: MACRO\n NOP\n", ErrorCode::IllegalMacroBlock, Pass::First},
    {"TooFewArguments", "M1: MACRO A,B\n ENDM\n M1 1\n", ErrorCode::MacroArgumentCount,
     Pass::First},
    {"TooManyArguments", "M1: MACRO\n ENDM\n M1 1\n", ErrorCode::MacroArgumentCount, Pass::First},
    {"EndlessRecursion", "M1: MACRO\n M1\n ENDM\n M1\n", ErrorCode::MacroNestingTooDeep,
     Pass::First},
    {"CallersLocalWithoutScope", "M1: MACRO A\n ENDM\n M1 .x\n", ErrorCode::LocalWithoutScope,
     Pass::First},
    {"ExpansionsLocalPassedOn",
     "M1: MACRO A\n ENDM\nM2: MACRO\n.x: NOP\n M1 .x\n ENDM\n ORG 0\n M2\n",
     ErrorCode::IllegalOperand, Pass::First},
    {"ExpansionLineTooLong",
     "M1: MACRO A\n DB A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A,A\n ENDM\n ORG 0\n"
     " M1 1+1+1+1+1+1+1+1+1+1+1+1+1+1\n",
     ErrorCode::LineTooLong, Pass::First},
};

INSTANTIATE_TEST_SUITE_P(Processor, Failures, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failing line and what its diagnostic says: the code, the detail the
// routine that found the fault gave, and the column of the part it concerns
// (counting the blanks the split dropped).
struct DiagnosisCase {
  const char* name;
  const char* source;
  ErrorCode error;
  // Compared in full, so a change to the wording of a message must be made here as well. Empty
  // when the fault carries no detail.
  const char* detail;
  // Counted from 1 in the line as written, with a tab as one column; 0 means that no part of the
  // line is named.
  uint32_t column;
};

class Diagnoses : public ProcessorRun, public testing::WithParamInterface<DiagnosisCase> {};

TEST_P(Diagnoses, NameWhatFailedAndWhere) {
  const DiagnosisCase& c = GetParam();
  const Processed processed = Process(c.source);
  EXPECT_EQ(processed.error.code, c.error);
  EXPECT_EQ(processed.error.Detail(), c.detail);
  EXPECT_EQ(processed.column, c.column);
}

// In " LD $1,  COUNT+1" the name starts at column 10 because both blanks after the comma count.
// For the jumps, the distance is measured from the second byte of JR: with JR at 0, DS 200 starts
// at 2 and L is at 202 (&H00CA), which gives 202 - 1 = 201. Backwards, JR is at &H01C8, and &H01C9
// - &H0100 is 201 again.
const DiagnosisCase kDiagnosisCases[] = {
    {"UnknownMnemonic", "\tORG 0\n\tLWD $1,$2\n", ErrorCode::OperationTypeMismatch,
     "unknown mnemonic LWD in the AI dialect", 2},
    {"LongMnemonic", "  NOPXYZ\n", ErrorCode::OperationTypeMismatch,
     "unknown mnemonic NOPXYZ in the AI dialect", 3},
    {"UndefinedSymbolAfterBlanks", " ORG 0\n LD $1,  COUNT+1\n", ErrorCode::UndefinedLabel,
     "undefined symbol COUNT", 10},
    {"UndefinedLocalLabel", " ORG 0\nA: JP .x\n", ErrorCode::UndefinedLabel, "undefined symbol .x",
     7},
    {"ForwardOrg", " ORG N\nN: EQU 5\n", ErrorCode::UndefinedLabel,
     "N is not defined before this line", 6},
    {"ForwardCondition", " #IF N\n #ENDIF\nN: EQU 1\n", ErrorCode::UndefinedLabel,
     "N is not defined before this line", 6},
    {"RegisterOverThirtyOne", " ORG 0\n LD $40,$1\n", ErrorCode::IllegalRegisterNumber,
     "register number 40 is outside 0 to 31", 6},
    {"ByteOver255", " ORG 0\n DB 1,300\n", ErrorCode::OperandRangeOver,
     "byte value 300 is outside 0 to 255", 7},
    {"ImmediateOver255", " ORG 0\n LD $1,300\n", ErrorCode::OperandRangeOver,
     "operand value 300 is outside 0 to 255", 8},
    {"IndexOffsetOver255", " ORG 0\n LD $1,(IX+300)\n", ErrorCode::OperandRangeOver,
     "index offset 300 is outside 0 to 255", 12},
    {"OrgBelowTheCounter", " ORG &H7000\n DS 2\n ORG &H7001\n", ErrorCode::OperandRangeOver,
     "ORG &H7001 is below the current address &H7002", 6},
    {"JumpOutOfReach", " ORG 0\n JR L\n DS 200\nL: NOP\n", ErrorCode::JumpAddressOver,
     "relative jump to &H00CA: distance 201 forward is out of reach (at most 127)", 5},
    {"JumpBackOutOfReach", " ORG &H100\nL: DS 200\n JR L\n", ErrorCode::JumpAddressOver,
     "relative jump to &H0100: distance 201 back is out of reach (at most 127)", 5},
    {"WrittenDisplacementOutOfReach", " ORG 0\n JR +200\n", ErrorCode::JumpAddressOver,
     "relative jump of +200 is out of reach (at most 127)", 5},
    {"ErrorDirectiveText", "  #ERROR \"stop here\"\n", ErrorCode::ErrorDirective, "stop here", 10},
    {"NoDetailNoColumn", " ORG 0\n LD $0,$1,$2,$3,$4\n", ErrorCode::IllegalOperand, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Processor, Diagnoses, testing::ValuesIn(kDiagnosisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An include file found nowhere: the diagnostic names it and every place
// looked in, in the order they were tried.
TEST_F(ProcessorRun, MissingIncludeNamesEveryPlaceLookedIn) {
  // Relative names that must not contain nope.asm under the working directory, or the include
  // would succeed.
  const std::vector<std::string> directories{"inc", "lib"};
  ProcessorSettings settings;
  settings.includeDirectories = directories;
  const Processed processed = Process(" #INCLUDE (nope.asm)\n", settings);
  EXPECT_EQ(processed.error.code, ErrorCode::InvalidIncludeFileName);
  // Built with std::filesystem so that it matches the scratch directory of this run, whose path is
  // not fixed.
  const std::string beside =
      (std::filesystem::path(PathOf("prog.asm")).parent_path() / "nope.asm").string();
  // The order is part of the check: the name as written, then beside the including source, then
  // each include directory in the order given.
  EXPECT_EQ(processed.error.Detail(),
            "cannot open include file nope.asm: no such file; looked for nope.asm, " + beside +
                ", inc/nope.asm, lib/nope.asm");
  // The opening parenthesis of the operand: one blank, eight characters of #INCLUDE and another
  // blank come before it.
  EXPECT_EQ(processed.column, 11u);
}

// The address references of the last line, after "ORG &H7000" and
// "L1: DB 0" (so the line starts at 0x7001).
struct ReferenceCase {
  const char* name;
  const char* line;
  // Each entry pairs the address of the operand field, not of the instruction, with the value
  // stored there. Empty when the line holds no absolute address.
  std::vector<AddressReference> references;
};

class References : public ProcessorRun, public testing::WithParamInterface<ReferenceCase> {};

TEST_P(References, PointAtTheFieldThatHoldsAnAddress) {
  const ReferenceCase& c = GetParam();
  // The two EQU lines take no space, so the tested line still starts at 0x7001, right after the
  // byte at L1. K is a plain number, while A is derived from a label and has the value 0x7002.
  const Processed processed =
      Process(std::string(" ORG &H7000\nL1: DB 0\nK: EQU 5\nA: EQU L1+2\n") + c.line + "\n");
  ASSERT_EQ(processed.error, ErrorCode::Ok);
  const std::span<const AddressReference> actual = processed.Last().addressReferences.Items();
  // An ASSERT, since the loop indexes the expected list by the actual size.
  ASSERT_EQ(actual.size(), c.references.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].fieldAddress, c.references[i].fieldAddress) << i;
    EXPECT_EQ(actual[i].value, c.references[i].value) << i;
  }
}

// A DW line as long as a line may be (255 characters, 126 words) records a
// reference for every word that names an address.
TEST_F(ProcessorRun, LongestDataLineKeepsEveryReference) {
  // Five characters to start with, then two for each of the 125 further words: 5 + 250 = 255.
  std::string line = " DW A";
  for (int word = 1; word < 126; ++word) {
    line += ",A";
  }
  ASSERT_EQ(line.size(), 255U);
  const Processed processed = Process(" ORG &H7000\nA: DB 0\n" + line + "\n");
  ASSERT_EQ(processed.error, ErrorCode::Ok);
  const std::span<const AddressReference> actual = processed.Last().addressReferences.Items();
  ASSERT_EQ(actual.size(), 126U);
  EXPECT_EQ(actual.front().fieldAddress, 0x7001);
  // The DW starts at 0x7001 and word 125 is the last, so its field is at 0x7001 + 250 = 0x70FB.
  EXPECT_EQ(actual.back().fieldAddress, 0x7001 + 2 * 125);
  EXPECT_EQ(actual.back().value, 0x7000);
}

// A full list refuses more; a copy holds the same references.
TEST(StatementReferences, FullListRefusesAndCopiesKeepTheItems) {
  StatementReferences references;
  for (size_t i = 0; i < StatementReferences::kCapacity; ++i) {
    // Field and value differ by one, so a mix-up of the two would show in the checks of the last
    // item.
    ASSERT_TRUE(references.Add({static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)}));
  }
  EXPECT_FALSE(references.Add({0xFFFF, 0xFFFF}));
  // Copied after the refused Add, so the check of the last item also shows that the refusal
  // replaced nothing.
  const StatementReferences copy = references;
  ASSERT_EQ(copy.Items().size(), StatementReferences::kCapacity);
  EXPECT_EQ(copy.Items().back().fieldAddress, StatementReferences::kCapacity - 1);
  EXPECT_EQ(copy.Items().back().value, StatementReferences::kCapacity);
}

// In "DW 1,L1,K,L1+1" the words lie at 0x7001, 0x7003, 0x7005 and 0x7007; only the second and
// fourth come from a label, so only they are recorded. JP &H7000 stores the same number as JP L1
// but gives no reference, because what counts is that a label is involved, not the value.
const ReferenceCase kReferenceCases[] = {
    {"Jump", " JP L1", {{0x7002, 0x7000}}},
    {"ConditionalJump", " JP Z,L1", {{0x7002, 0x7000}}},
    {"Call", " CAL L1", {{0x7002, 0x7000}}},
    {"WordLoad", " LDW $2,L1", {{0x7003, 0x7000}}},
    {"IndexRegisterPreset", " PRE IX,L1", {{0x7003, 0x7000}}},
    {"EquOverAnAddress", " JP A", {{0x7002, 0x7002}}},
    {"JumpPrefix", " JP J.L1", {{0x7002, 0x7000}}},
    {"DataWords", " DW 1,L1,K,L1+1", {{0x7003, 0x7000}, {0x7007, 0x7001}}},
    {"NumberIsNotAnAddress", " JP &H7000", {}},
    {"ConstantIsNotAnAddress", " JP K", {}},
    {"RelativeJumpIsNotAbsolute", " JR L1", {}},
    {"BytesAreNotAddresses", " DB L1-&H7000", {}},
};

INSTANTIATE_TEST_SUITE_P(Processor, References, testing::ValuesIn(kReferenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How the second pass lists each line of a conditional block.
struct ConditionCase {
  const char* name;
  const char* source;
  // One entry for each line of source, in order; the ORG that the test puts in front has none.
  std::vector<ListingNeed> needs;
};

class Conditions : public ProcessorRun, public testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, ListTheLineThatStartsSkippingOnly) {
  const ConditionCase& c = GetParam();
  const Processed processed = Process(std::string(" ORG 0\n") + c.source);
  ASSERT_EQ(processed.error, ErrorCode::Ok);
  std::vector<ListingNeed> needs;
  // Starts at 1 to pass over that ORG line.
  for (size_t i = 1; i < processed.lines.size(); ++i) {
    needs.push_back(processed.lines[i].listing);
  }
  EXPECT_EQ(needs, c.needs);
}

// One-letter names let a row of the table below read like the source, one letter for each line.
constexpr ListingNeed A = ListingNeed::Assembled;
constexpr ListingNeed S = ListingNeed::SkipStart;
constexpr ListingNeed Q = ListingNeed::Skipped;

// In SecondElseSwitchesBack the first #ELSE ends the true part and is the SkipStart line, DB 1 is
// skipped, and the second #ELSE turns assembly on again, so it counts as assembled. Inside a
// skipped outer block, an inner #IF 1 or #ELSE must not turn assembly on; only the outer #ENDIF
// does.
const ConditionCase kConditionCases[] = {
    {"FalseBlock", "#IF 0\n DB 1\n DB 2\n#ENDIF\n DB 3\n", {S, Q, Q, A, A}},
    {"TrueBlockWithElse", "#IF 1\n DB 1\n#ELSE\n DB 2\n#ENDIF\n", {A, A, S, Q, A}},
    {"ElseSwitchesAssemblyOn", "#IF 0\n DB 1\n#ELSE\n DB 2\n#ENDIF\n", {S, Q, A, A, A}},
    {"LowerCaseDirectives", "#if 0\n DB 1\n#Else\n DB 2\n#endif\n", {S, Q, A, A, A}},
    {"SecondElseSwitchesBack", "#IF 1\n#ELSE\n DB 1\n#ELSE\n DB 2\n#ENDIF\n", {A, S, Q, A, A, A}},
    {"InnerBlockOfASkippedBlockStaysSkipped",
     "#IF 0\n#IF 1\n DB 1\n#ELSE\n DB 2\n#ENDIF\n#ENDIF\n",
     {S, Q, Q, Q, Q, Q, A}},
    {"NestedFalseBlockInsideATrueOne",
     "#IF 1\n#IF 0\n DB 1\n#ENDIF\n DB 2\n#ENDIF\n",
     {A, S, Q, A, A, A}},
};

INSTANTIATE_TEST_SUITE_P(Processor, Conditions, testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The DB after the block is assembled and names L1, so the error shows that the skipped line left
// no symbol behind.
TEST_F(ProcessorRun, SkippedLinesDefineNoLabels) {
  const Processed processed = Process(" ORG 0\n#IF 0\nL1: DB 1\n#ENDIF\n DB L1\n");
  EXPECT_EQ(processed.error, ErrorCode::UndefinedLabel);
}

// An EQU label left undefined by the first pass is defined when the second
// pass reaches its line: a forward reference, and a label given on the
// command line as an alias of a symbol the source never defines (its EQU
// then defines nothing in the first pass). A later DW shows the value.
TEST_F(ProcessorRun, SecondPassDefinesTheEquLabelsTheFirstLeftUndefined) {
  // Makes FOO stand for BAR. If BAR is never defined, FOO takes 5 from its own EQU in the second
  // pass; if the first pass defines BAR as 7, FOO is 7 and its EQU 5 does not replace that.
  const std::vector<PredefinedSymbol> alias = {{"FOO", "BAR"}};
  ProcessorSettings withAlias;
  withAlias.definitions = alias;
  const struct {
    const char* name;
    const char* source;
    ProcessorSettings settings;
    std::vector<uint8_t> word;
  } cases[] = {
      {"forward reference", "A: EQU B+1\nB: EQU 2\n ORG 0\n DW A\n", {}, {3, 0}},
      {"alias never bound", "FOO: EQU 5\n ORG 0\n DW FOO\n", withAlias, {5, 0}},
      {"alias bound in the first pass",
       "FOO: EQU 5\nBAR: EQU 7\n ORG 0\n DW FOO\n",
       withAlias,
       {7, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Processed processed = Process(c.source, c.settings);
    ASSERT_EQ(processed.error, ErrorCode::Ok);
    // The last line is the DW, low byte first: with B = 2, A is 3 and the bytes are 3, 0.
    const std::span<const uint8_t> bytes = processed.Last().Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), c.word);
  }
}

ProcessorSettings LineBound(uint64_t lines) {
  ProcessorSettings settings;
  settings.maxLinesPerPass = lines;
  return settings;
}

// The main source has only 4 lines, but each include of twice.inc adds its 2 lines and twice the 2
// of leaf.inc, 6 in all. That makes 4 + 3 * 6 = 22 lines, over the bound of 20, although no file
// includes itself.
TEST_F(ProcessorRun, IncludesThatMultiplyStopAtTheLineBound) {
  WriteFile("twice.inc",
            "#INCLUDE (" + PathOf("leaf.inc") + ")\n#INCLUDE (" + PathOf("leaf.inc") + ")\n");
  WriteFile("leaf.inc", " DB 1\n DB 2\n");
  const std::string twice = "#INCLUDE (" + PathOf("twice.inc") + ")\n";
  const Processed processed = Process(" ORG 0\n" + twice + twice + twice, LineBound(20));
  EXPECT_EQ(processed.error, ErrorCode::TooManySourceLines);
  EXPECT_EQ(processed.failedIn, Pass::First);
}

// Three lines fit the bound of 4, but the six of both passes together would not, so the run
// succeeds only if the count starts anew for the second pass.
TEST_F(ProcessorRun, EachPassCountsItsOwnLines) {
  const Processed processed = Process(" ORG 0\n DB 1\n DB 2\n", LineBound(4));
  EXPECT_EQ(processed.error, ErrorCode::Ok);
  EXPECT_EQ(processed.lines.size(), 3U);
}

// A macro whose body defines a local label, called twice from one scope:
// each expansion has its own label, the caller's scope comes back after it,
// the definition lines are listed but not assembled, and the expanded lines
// are numbered as the definition's lines.
TEST_F(ProcessorRun, EachExpansionHasItsOwnLocalLabels) {
  // F is 0x100 and, after the first expansion's three bytes, the caller's .x is 0x103. The final
  // JP must reach that one, not the .x of either expansion, hence its operand bytes 0x03, 0x01.
  const Processed processed = Process(
      "WAIT: MACRO N\n"  // 1
      ".x: DB N\n"       // 2
      " JR .x\n"         // 3
      " ENDM\n"          // 4
      " ORG &H100\n"     // 5
      "F: WAIT 1\n"      // 6
      ".x: WAIT 2\n"     // 7
      " JP .x\n");       // 8
  ASSERT_EQ(processed.error, ErrorCode::Ok);
  // Both JR lines give the same bytes although they lie three apart, since each jumps back to the
  // .x of its own expansion. A shared label would make the second displacement differ.
  const struct {
    uint32_t number;
    bool expanded;
    uint16_t address;
    std::vector<uint8_t> bytes;
  } expected[] = {
      {1, false, 0, {}},
      {2, false, 0, {}},
      {3, false, 0, {}},
      {4, false, 0, {}},
      {5, false, 0x100, {}},
      {6, false, 0x100, {}},
      {2, true, 0x100, {1}},
      {3, true, 0x101, {0xB7, 0x82}},
      {7, false, 0x103, {}},
      {2, true, 0x103, {2}},
      {3, true, 0x104, {0xB7, 0x82}},
      {8, false, 0x106, {0x37, 0x03, 0x01}},
  };
  ASSERT_EQ(processed.lines.size(), std::size(expected));
  for (size_t k = 0; k < std::size(expected); ++k) {
    const StatementResult& line = processed.lines[k];
    EXPECT_EQ(line.line.number, expected[k].number) << k;
    EXPECT_EQ(line.expanded, expected[k].expanded) << k;
    EXPECT_EQ(line.address, expected[k].address) << k;
    EXPECT_EQ(std::vector<uint8_t>(line.Bytes().begin(), line.Bytes().end()), expected[k].bytes)
        << k;
  }
}

// A definition inside a skipped block defines nothing; #IF in a body acts
// on each expansion's arguments.
TEST_F(ProcessorRun, ConditionsAroundAndInsideBodies) {
  // With the definition skipped, M1 is an unknown word when it is used, so the fault is that of an
  // unknown mnemonic.
  const Processed skipped = Process(" #IF 0\nM1: MACRO\n ENDM\n #ENDIF\n ORG 0\n M1\n");
  EXPECT_EQ(skipped.error, ErrorCode::OperationTypeMismatch);
  const Processed chosen = Process(
      "PICK: MACRO A\n #IF A\n DB 1\n #ELSE\n DB 2\n #ENDIF\n ENDM\n ORG 0\n PICK 1\n"
      " PICK 0\n");
  ASSERT_EQ(chosen.error, ErrorCode::Ok);
  std::vector<uint8_t> bytes;
  for (const StatementResult& line : chosen.lines) {
    // Leaves out the branch that each expansion skips. PICK 1 then contributes the byte 1 and PICK
    // 0 the byte 2, which shows that the condition is evaluated anew for each call.
    if (line.listing == ListingNeed::Assembled) {
      bytes.insert(bytes.end(), line.Bytes().begin(), line.Bytes().end());
    }
  }
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2}));
}

}  // namespace
}  // namespace hd61700
