/*
 * These tests fill a symbol list through insertion and then read it back in two ways, by position
 * in definition order and by name lookup, so that the two views are held to agree. Results come
 * back as error codes with zero for success, and a refused insertion has to leave earlier entries
 * as they were. Later tests check the form of a name on its own, without a list. The last group
 * runs the override step that comes before a label is defined: it reports whether the label was
 * predefined and binds aliases of that label into the same list.
 */
#include "expr/symbol_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hd61700 {
namespace {

// Turns the scoped enum into an int, so that success can be compared with 0 and a failed check
// prints the numeric code.
int Code(ErrorCode code) {
  return static_cast<int>(code);
}

// The names go in as ZETA, ALPHA, MID, which is not alphabetical, so a list that sorted its
// entries would fail here. 0xFFFF is the largest value a 16-bit symbol can hold and must come back
// whole.
TEST(SymbolList, KeepsDefinitionOrder) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("ZETA", 3, SymbolType::Constant)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("ALPHA", 0x7000, SymbolType::Address)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("MID", 0xFFFF, SymbolType::Constant)), 0);

  const std::deque<Symbol>& list = symbols.Symbols();
  // The size is asserted, not merely expected, because indexing a deque past its end is undefined;
  // a short list has to stop the test here.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(symbols.count(), 3u);
  // The name is read through the list, not from the symbol itself, so the symbol and its list have
  // to be used together.
  EXPECT_EQ(symbols.NameOf(list[0]), "ZETA");
  EXPECT_EQ(list[0].value, 3);
  EXPECT_EQ(list[0].type, SymbolType::Constant);
  EXPECT_EQ(symbols.NameOf(list[1]), "ALPHA");
  EXPECT_EQ(list[1].value, 0x7000);
  EXPECT_EQ(list[1].type, SymbolType::Address);
  EXPECT_EQ(symbols.NameOf(list[2]), "MID");
  EXPECT_EQ(list[2].value, 0xFFFF);
}

// Three spellings of one word are three symbols with values 1, 2 and 3. If case were folded, the
// second insertion would already fail as a duplicate.
TEST(SymbolList, NamesAreCaseSensitive) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("Loop", 1, SymbolType::Address)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("LOOP", 2, SymbolType::Address)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("loop", 3, SymbolType::Address)), 0);
  EXPECT_EQ(symbols.count(), 3u);

  const struct {
    const char* name;
    uint16_t value;
  } cases[] = {{"Loop", 1}, {"LOOP", 2}, {"loop", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SymbolLookup found = symbols.LookupSymbol(c.name);
    ASSERT_EQ(Code(found.error), 0);
    EXPECT_EQ(found.value, c.value);
  }
  // A fourth spelling that was not inserted shows that lookup does not fall back to a match that
  // ignores case.
  EXPECT_EQ(Code(symbols.LookupSymbol("LOOp").error), Code(ErrorCode::UndefinedLabel));
}

// The first repeat brings a new value and type, the second repeats B exactly. Both are refused, so
// an identical redefinition is no exception to the rule.
TEST(SymbolList, DuplicateNameIsRejectedAndListUnchanged) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("A", 1, SymbolType::Constant)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("B", 2, SymbolType::Constant)), 0);
  EXPECT_EQ(Code(symbols.InsertSymbol("A", 9, SymbolType::Address)),
            Code(ErrorCode::LabelAlreadyDefined));
  EXPECT_EQ(Code(symbols.InsertSymbol("B", 2, SymbolType::Constant)),
            Code(ErrorCode::LabelAlreadyDefined));

  // A refused insertion must neither append an entry nor overwrite the old one: A keeps value 1
  // and its Constant type, although 9 and Address were offered.
  ASSERT_EQ(symbols.count(), 2u);
  EXPECT_EQ(symbols.Symbols()[0].value, 1);
  EXPECT_EQ(symbols.Symbols()[0].type, SymbolType::Constant);
  const SymbolLookup found = symbols.LookupSymbol("A");
  ASSERT_EQ(Code(found.error), 0);
  EXPECT_EQ(found.value, 1);
  EXPECT_FALSE(found.namesAddress);
}

// The lookup passes true, the argument that turns a found symbol into an address. With an unknown
// name there is nothing to turn, and it must not create an entry either.
TEST(SymbolList, UnknownNameIsUndefinedAndAddsNothing) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("KNOWN", 5, SymbolType::Address)), 0);
  const SymbolLookup found = symbols.LookupSymbol("UNKNOWN", true);
  EXPECT_EQ(Code(found.error), Code(ErrorCode::UndefinedLabel));
  // On failure the other fields hold neutral values, 0 and false, so nothing of KNOWN leaks into
  // the result.
  EXPECT_EQ(found.value, 0);
  EXPECT_FALSE(found.namesAddress);
  EXPECT_EQ(symbols.count(), 1u);
}

// Looking up with one argument reports the stored type and leaves it alone: CONST is still a
// Constant after it was read.
TEST(SymbolList, LookupTellsWhetherTheSymbolIsAnAddress) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("CONST", 5, SymbolType::Constant)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("LABEL", 0x100, SymbolType::Address)), 0);
  EXPECT_FALSE(symbols.LookupSymbol("CONST").namesAddress);
  EXPECT_TRUE(symbols.LookupSymbol("LABEL").namesAddress);
  EXPECT_EQ(symbols.Symbols()[0].type, SymbolType::Constant);
}

// Lookup can change the list: with true as its second argument it rewrites a constant's stored
// type to Address. The new type outlasts the call, so the order of lookups matters to whoever
// reads the type afterwards.
TEST(SymbolList, OrgOperandMakesAnAddressForGood) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("BASE", 0x7000, SymbolType::Constant)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("OTHER", 1, SymbolType::Constant)), 0);

  const SymbolLookup org = symbols.LookupSymbol("BASE", true);
  ASSERT_EQ(Code(org.error), 0);
  EXPECT_EQ(org.value, 0x7000);
  EXPECT_TRUE(org.namesAddress);
  EXPECT_EQ(symbols.Symbols()[0].type, SymbolType::Address);
  // The change is confined to the name looked up; its neighbour stays a Constant.
  EXPECT_EQ(symbols.Symbols()[1].type, SymbolType::Constant);

  // This lookup leaves the argument out, so its address result can come only from the type stored
  // by the earlier call.
  const SymbolLookup later = symbols.LookupSymbol("BASE");
  ASSERT_EQ(Code(later.error), 0);
  EXPECT_TRUE(later.namesAddress);
  EXPECT_EQ(symbols.Symbols()[0].type, SymbolType::Address);
}

TEST(SymbolList, ClearEmptiesTheList) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("A", 1, SymbolType::Constant)), 0);
  symbols.Clear();
  EXPECT_EQ(symbols.count(), 0u);
  EXPECT_TRUE(symbols.Symbols().empty());
  EXPECT_EQ(Code(symbols.LookupSymbol("A").error), Code(ErrorCode::UndefinedLabel));
  // Inserting the same name again succeeds only if Clear also emptied whatever detects duplicates;
  // a leftover index entry would make this LabelAlreadyDefined.
  EXPECT_EQ(Code(symbols.InsertSymbol("A", 2, SymbolType::Constant)), 0);
}

// Enough names to grow the index several times: each keeps its value, its place in the list and
// its spelling, and stays a duplicate for later insertions.
TEST(SymbolList, ManySymbolsSurviveTheIndexGrowing) {
  // 20000 is below 65536, so the cast to uint16_t loses nothing and every symbol has a value of
  // its own, which makes a mixed-up entry visible.
  constexpr int kCount = 20000;
  // The longest name, SYMBOL_19999_@, has 14 characters. The number sits in the middle, so the
  // names share both their start and their end.
  const auto nameOf = [](int i) { return "SYMBOL_" + std::to_string(i) + "_@"; };
  SymbolList symbols;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(Code(symbols.InsertSymbol(nameOf(i), static_cast<uint16_t>(i), SymbolType::Constant)),
              0);
  }
  ASSERT_EQ(symbols.count(), static_cast<size_t>(kCount));
  // The insertions in this loop are refused, so the list does not grow while it is read and
  // position i keeps belonging to name i.
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(nameOf(i));
    EXPECT_EQ(symbols.NameOf(symbols.Symbols()[i]), nameOf(i));
    const SymbolLookup found = symbols.LookupSymbol(nameOf(i));
    ASSERT_EQ(Code(found.error), 0);
    EXPECT_EQ(found.value, static_cast<uint16_t>(i));
    EXPECT_EQ(Code(symbols.InsertSymbol(nameOf(i), 0, SymbolType::Address)),
              Code(ErrorCode::LabelAlreadyDefined));
  }
  // The loops stop at 19999, so the name built from kCount is the first one that was not inserted.
  // SYMBOL_1 is the beginning of many stored names and equal to none.
  EXPECT_EQ(Code(symbols.LookupSymbol(nameOf(kCount)).error), Code(ErrorCode::UndefinedLabel));
  EXPECT_EQ(Code(symbols.LookupSymbol("SYMBOL_1").error), Code(ErrorCode::UndefinedLabel));
}

// A prefix or an extension of a known name is another name, also when the
// shorter one is looked up in an empty list.
TEST(SymbolList, OnlyTheWholeNameMatches) {
  SymbolList symbols;
  // Looking up in a list that has had no insertion must give a plain miss, before any index has
  // been filled.
  EXPECT_EQ(Code(symbols.LookupSymbol("A").error), Code(ErrorCode::UndefinedLabel));
  ASSERT_EQ(Code(symbols.InsertSymbol("AB", 1, SymbolType::Constant)), 0);
  // Against AB these are a prefix, an extension, an empty name, another case and the same letters
  // in another order.
  for (const char* other : {"A", "ABC", "", "ab", "BA"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(Code(symbols.LookupSymbol(other).error), Code(ErrorCode::UndefinedLabel));
  }
  // The prefix and the extension can still be defined afterwards, and AB keeps its value 1 beside
  // them.
  EXPECT_EQ(Code(symbols.InsertSymbol("A", 2, SymbolType::Constant)), 0);
  EXPECT_EQ(Code(symbols.InsertSymbol("ABC", 3, SymbolType::Constant)), 0);
  const SymbolLookup found = symbols.LookupSymbol("AB");
  ASSERT_EQ(Code(found.error), 0);
  EXPECT_EQ(found.value, 1);
}

// Names are compared as 16 padded characters: ones that differ only in the
// second half, or only in their last of 16 characters, stay apart; a name
// over 16 characters is refused and never found.
// Local labels' full names are held up to 32 characters; the name check
// keeps the source's own names to 16.
TEST(SymbolList, NamesUpToTheFullNameLimit) {
  SymbolList symbols;
  // The first pair differs in the ninth character and the second pair in the sixteenth. The
  // 15-character name is the third one without its last letter, so padding must not make them
  // equal. The final pair has 32 characters, 16 + 1 + 15, and differs in the last of them.
  const char* const names[] = {"ABCDEFGH1",
                               "ABCDEFGH2",
                               "ABCDEFGHIJKLMNOP",
                               "ABCDEFGHIJKLMNOQ",
                               "ABCDEFGHIJKLMNO",
                               "ABCDEFGHIJKLMNOP.abcdefghijklmno",
                               "ABCDEFGHIJKLMNOP.abcdefghijklmnp"};
  // The index serves as the value, so the loop below can check value and list position with the
  // same number.
  for (size_t i = 0; i < std::size(names); ++i) {
    ASSERT_EQ(Code(symbols.InsertSymbol(names[i], static_cast<uint16_t>(i), SymbolType::Constant)),
              0)
        << names[i];
  }
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    const SymbolLookup found = symbols.LookupSymbol(names[i]);
    ASSERT_EQ(Code(found.error), 0);
    EXPECT_EQ(found.value, i);
    EXPECT_EQ(symbols.NameOf(symbols.Symbols()[i]), names[i]);
  }
  // 16 + 1 + 16 makes 33 characters, one more than the longest accepted name.
  const char* const tooLong = "ABCDEFGHIJKLMNOP.abcdefghijklmnop";
  EXPECT_EQ(Code(symbols.InsertSymbol(tooLong, 1, SymbolType::Constant)),
            Code(ErrorCode::OperandTooLong));
  // Insertion names the length as the error, but lookup reports such a name simply as undefined.
  EXPECT_EQ(Code(symbols.LookupSymbol(tooLong).error), Code(ErrorCode::UndefinedLabel));
  EXPECT_EQ(symbols.count(), std::size(names));
}

// A name over 16 characters is kept by the list: the text it was given may
// change or go once the insertion is done.
TEST(SymbolList, KeepsItsOwnCopyOfALongName) {
  SymbolList symbols;
  // This name has 20 characters, so it is beyond the 16 that the shorter names fit in.
  std::string name = "SCOPENAME_LONG.inner";
  ASSERT_EQ(Code(symbols.InsertSymbol(name, 7, SymbolType::Address)), 0);
  // Filling with the same length can reuse the string's buffer, so a list that had kept a view of
  // it would now see twenty X characters under this symbol.
  name.assign(name.size(), 'X');
  const SymbolLookup found = symbols.LookupSymbol("SCOPENAME_LONG.inner");
  ASSERT_EQ(Code(found.error), 0);
  EXPECT_EQ(found.value, 7);
  EXPECT_EQ(symbols.NameOf(symbols.Symbols()[0]), "SCOPENAME_LONG.inner");
  // The changed text must not be found; it would be if the stored name had followed the caller's
  // string.
  EXPECT_EQ(Code(symbols.LookupSymbol(name).error), Code(ErrorCode::UndefinedLabel));
}

// A full list refuses a new name with error 16 and keeps working; a known
// name is still reported as defined.
TEST(SymbolList, FullListRefusesNewNames) {
  // The constructor argument caps the number of symbols, so three insertions fill this list.
  SymbolList symbols(3);
  for (const char* name : {"A", "B", "C"}) {
    ASSERT_EQ(Code(symbols.InsertSymbol(name, 1, SymbolType::Constant)), 0) << name;
  }
  EXPECT_EQ(Code(symbols.InsertSymbol("D", 4, SymbolType::Constant)),
            Code(ErrorCode::CouldNotDefineLabel));
  // A repeated name is recognised before the lack of room is considered, so A gives
  // LabelAlreadyDefined even though the list is full.
  EXPECT_EQ(Code(symbols.InsertSymbol("A", 4, SymbolType::Constant)),
            Code(ErrorCode::LabelAlreadyDefined));
  EXPECT_EQ(Code(symbols.LookupSymbol("D").error), Code(ErrorCode::UndefinedLabel));
  EXPECT_EQ(Code(symbols.LookupSymbol("C").error), 0);
  EXPECT_EQ(symbols.count(), 3u);
}

// The check looks at emptiness first, then at length, then at the characters, so a name with two
// faults gets the code of the earlier test. A leading digit and a forbidden character share one
// code.
TEST(SymbolName, FormCheck) {
  // In the row with bytes 0x81 and 0x40, the second is '@', which is allowed in other rows, so it
  // is 0x81 that makes the name fail.
  const struct {
    std::string name;
    ErrorCode code;
  } cases[] = {
      {"", ErrorCode::IllegalOperand},
      {"A", ErrorCode::Ok},
      {"ABCDEFGHIJKLMNOP", ErrorCode::Ok},
      {"ABCDEFGHIJKLMNOPQ", ErrorCode::OperandTooLong},
      {"1BCDEFGHIJKLMNOPQ", ErrorCode::OperandTooLong},  // length before the leading digit
      {"A-CDEFGHIJKLMNOPQ", ErrorCode::OperandTooLong},  // length before the character set
      {"1ABC", ErrorCode::LabelTypeMismatch},
      {"9", ErrorCode::LabelTypeMismatch},
      {"A-B", ErrorCode::LabelTypeMismatch},
      {"A.B", ErrorCode::LabelTypeMismatch},
      {"A B", ErrorCode::LabelTypeMismatch},
      {"$0", ErrorCode::LabelTypeMismatch},
      {"&HFF", ErrorCode::LabelTypeMismatch},
      {"'A'", ErrorCode::LabelTypeMismatch},
      {"A\x81\x40", ErrorCode::LabelTypeMismatch},
      {"@START", ErrorCode::Ok},
      {"_tmp", ErrorCode::Ok},
      {"Loop9_@", ErrorCode::Ok},
      {"HFF", ErrorCode::Ok},
      {"LD", ErrorCode::Ok},  // no reserved words
      {"IX", ErrorCode::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    EXPECT_EQ(Code(CheckSymbolName(c.name)), Code(c.code));
  }
}

// A label counts as predefined when it equals the name in one of the definitions, with case
// respected, so x does not match X.
TEST(PredefinedOverride, PredefinedLabelDefinesNothing) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("X", 5, SymbolType::Constant)), 0);
  const std::vector<PredefinedSymbol> definitions = {{"X", "5"}};

  // The value passed is 7 while X holds 5, so an override that wrote to the list would show in the
  // value checked at the end.
  EXPECT_TRUE(ApplyPredefinedOverride(symbols, definitions, "X", 7).labelPredefined);
  EXPECT_FALSE(ApplyPredefinedOverride(symbols, definitions, "x", 7).labelPredefined);
  EXPECT_FALSE(ApplyPredefinedOverride(symbols, definitions, "OTHER", 7).labelPredefined);
  ASSERT_EQ(symbols.count(), 1u);
  EXPECT_EQ(symbols.Symbols()[0].value, 5);
}

// A definition whose text is the label's own name is an alias of that label. It is bound to the
// value passed in, in the order of the definitions, and as a Constant even when the label becomes
// an Address.
TEST(PredefinedOverride, AliasIsBoundAsConstantBeforeItsTarget) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("X", 5, SymbolType::Constant)), 0);
  ASSERT_EQ(Code(symbols.InsertSymbol("START", 0x100, SymbolType::Address)), 0);
  // Y and Z name COUNT and are bound. X has a number as its text and W names another label, so
  // this call skips both.
  const std::vector<PredefinedSymbol> definitions = {
      {"Y", "COUNT"}, {"X", "5"}, {"W", "OTHER"}, {"Z", "COUNT"}};

  EXPECT_FALSE(ApplyPredefinedOverride(symbols, definitions, "COUNT", 12).labelPredefined);
  // The caller then defines the label itself.
  ASSERT_EQ(Code(symbols.InsertSymbol("COUNT", 12, SymbolType::Address)), 0);

  const std::deque<Symbol>& list = symbols.Symbols();
  // Two symbols from the start, two aliases and the label itself make five, with the aliases ahead
  // of COUNT because the override ran before its insertion.
  ASSERT_EQ(list.size(), 5u);
  const struct {
    const char* name;
    uint16_t value;
    SymbolType type;
  } expected[] = {{"X", 5, SymbolType::Constant},
                  {"START", 0x100, SymbolType::Address},
                  {"Y", 12, SymbolType::Constant},
                  {"Z", 12, SymbolType::Constant},
                  {"COUNT", 12, SymbolType::Address}};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(symbols.NameOf(list[i]), expected[i].name);
    EXPECT_EQ(list[i].value, expected[i].value);
    EXPECT_EQ(list[i].type, expected[i].type);
  }
}

// COUNT is both predefined and the target of Y. Being predefined does not cut the walk short, and
// Y takes the 12 passed in, not the 3 stored under COUNT.
TEST(PredefinedOverride, PredefinedLabelStillBindsItsAliases) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("COUNT", 3, SymbolType::Constant)), 0);
  const std::vector<PredefinedSymbol> definitions = {{"COUNT", "3"}, {"Y", "COUNT"}};

  EXPECT_TRUE(ApplyPredefinedOverride(symbols, definitions, "COUNT", 12).labelPredefined);
  ASSERT_EQ(symbols.count(), 2u);
  EXPECT_EQ(symbols.Symbols()[0].value, 3);
  EXPECT_EQ(symbols.NameOf(symbols.Symbols()[1]), "Y");
  EXPECT_EQ(symbols.Symbols()[1].value, 12);
}

TEST(PredefinedOverride, FailedInsertionReturnsItsCode) {
  SymbolList symbols;
  ASSERT_EQ(Code(symbols.InsertSymbol("Y", 1, SymbolType::Constant)), 0);
  // Y is already in the list, so binding it as an alias of COUNT fails as a duplicate, and the
  // override hands that code on.
  const std::vector<PredefinedSymbol> definitions = {{"Y", "COUNT"}, {"Z", "COUNT"}};

  EXPECT_EQ(Code(ApplyPredefinedOverride(symbols, definitions, "COUNT", 12).error),
            Code(ErrorCode::LabelAlreadyDefined));
  // The first failure ends the walk: Z is not bound.
  ASSERT_EQ(symbols.count(), 1u);
  EXPECT_EQ(symbols.Symbols()[0].value, 1);
}

}  // namespace
}  // namespace hd61700
