#include "expr/evaluator.h"

#include <array>
#include <optional>
#include <string>

#include "expr/literal.h"
#include "expr/local_names.h"

namespace hd61700 {

namespace {

// The characters that end a literal or name outside quotes.
constexpr std::array<bool, 256> PrimaryStops() {
  std::array<bool, 256> stops{};
  for (const char c : std::string_view("+-*/#|^%().<>=")) {
    stops[static_cast<unsigned char>(c)] = true;
  }
  return stops;
}

constexpr std::array<bool, 256> kPrimaryStop = PrimaryStops();

// One evaluation: the text and a read position, shared by the
// recursive-descent levels below.
class ExpressionParser {
 public:
  ExpressionParser(std::string_view text, const EvalContext& context)
      : text_(text), context_(context) {}

  Evaluation Run() {
    uint16_t value = 0;
    // A leading sign is read as 0 plus or minus the rest.
    const bool leadingSign = Peek() == '+' || Peek() == '-';
    ErrorCode result =
        leadingSign ? ContinueLevel(Level::Comparison, value) : ParseComparison(value);
    if (result == ErrorCode::Ok && Peek() != '\0') {
      result = ErrorCode::IllegalOperand;
    }
    if (result != ErrorCode::Ok) {
      return {result, {}, {}};
    }
    if (context_.pass == Pass::Second && !resolved_) {
      return {Fault(ErrorCode::UndefinedLabel, "undefined symbol " + std::string(undefinedName_),
                    undefinedName_),
              {},
              undefinedName_};
    }
    return {ErrorCode::Ok, {value, resolved_, namesAddress_}, undefinedName_};
  }

 private:
  char Peek(size_t ahead = 0) const {
    const size_t at = pos_ + ahead;
    return at < text_.size() ? text_[at] : '\0';
  }

  using Combine = uint16_t (*)(uint16_t, uint16_t);
  enum class Level { Comparison, Bitwise, Shift, Additive, Multiplicative };

  struct Operator {
    Level level;
    size_t length;
    Combine combine;
  };

  // The binary operator at the read position, as the tightest level that
  // has one there reads it ("<<" is a shift, "<" alone a comparison); none
  // at the end of the text or before anything else.
  std::optional<Operator> OperatorAt() const {
    const char c = Peek();
    const char next = Peek(1);
    using enum Level;
    switch (c) {
      case '*':
        // Multiplied unsigned: promoted to int, 65535 * 65535 would overflow.
        return Operator{Multiplicative, 1, [](uint16_t a, uint16_t b) -> uint16_t {
                          return static_cast<uint16_t>(uint32_t{a} * b);
                        }};
      case '/':
        return Operator{Multiplicative, 1,
                        [](uint16_t a, uint16_t b) -> uint16_t { return a / b; }};
      case '%':
        return Operator{Multiplicative, 1,
                        [](uint16_t a, uint16_t b) -> uint16_t { return a % b; }};
      case '+':
        return Operator{Additive, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a + b; }};
      case '-':
        return Operator{Additive, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a - b; }};
      case '&':
      case '#':
        return Operator{Bitwise, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a & b; }};
      case '|':
        return Operator{Bitwise, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a | b; }};
      case '^':
        return Operator{Bitwise, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a ^ b; }};
      case '<':
        if (next == '<')
          return Operator{Shift, 2, &ShiftLeft};
        if (next == '=')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a <= b; }};
        if (next == '>')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a != b; }};
        return Operator{Comparison, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a < b; }};
      case '>':
        if (next == '>')
          return Operator{Shift, 2, &ShiftRight};
        if (next == '=')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a >= b; }};
        if (next == '<')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a != b; }};
        return Operator{Comparison, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a > b; }};
      case '=':
        if (next == '>')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a >= b; }};
        if (next == '<')
          return Operator{Comparison, 2, [](uint16_t a, uint16_t b) -> uint16_t { return a <= b; }};
        return Operator{Comparison, 1, [](uint16_t a, uint16_t b) -> uint16_t { return a == b; }};
      default:
        return std::nullopt;
    }
  }

  static uint16_t ShiftLeft(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(static_cast<uint32_t>(a) << (b % 32));
  }
  static uint16_t ShiftRight(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(static_cast<uint32_t>(a) >> (b % 32));
  }

  // The binary operators of `level` and of every level that binds tighter,
  // left-associative within a level. An operator of a looser level ends
  // this level's part: the caller's loop takes it.
  ErrorCode ParseLevel(Level level, uint16_t& value) {
    const ErrorCode result = ParseUnary(value);
    return result == ErrorCode::Ok ? ContinueLevel(level, value) : result;
  }

  // The operator-operand pairs of `level` and tighter after the operand
  // `value`.
  ErrorCode ContinueLevel(Level level, uint16_t& value) {
    ErrorCode result = ErrorCode::Ok;
    while (result == ErrorCode::Ok) {
      const std::optional<Operator> found = OperatorAt();
      if (!found || found->level < level) {
        // An operand directly followed by "(" is refused.
        if (level <= Level::Bitwise && Peek() == '(') {
          return ErrorCode::CouldNotCalculate;
        }
        break;
      }
      const bool division = Peek() == '/' || Peek() == '%';
      pos_ += found->length;
      uint16_t right = 0;
      result = ParseRightOperand(found->level, right);
      if (result == ErrorCode::Ok && division && right == 0) {
        return ErrorCode::CouldNotCalculate;
      }
      if (result == ErrorCode::Ok) {
        value = found->combine(value, right);
      }
    }
    return result;
  }

  // The operand on the right of an operator of `level`: everything that
  // binds tighter.
  ErrorCode ParseRightOperand(Level level, uint16_t& value) {
    if (level == Level::Multiplicative) {
      return ParseUnary(value);
    }
    return ParseLevel(static_cast<Level>(static_cast<int>(level) + 1), value);
  }

  ErrorCode ParseComparison(uint16_t& value) { return ParseLevel(Level::Comparison, value); }

  ErrorCode ParseUnary(uint16_t& value) {
    const bool logicalNot = Peek() == '!';
    if (logicalNot) {
      ++pos_;
    }
    ErrorCode result = ErrorCode::Ok;
    if (Peek() == '(') {
      ++pos_;
      result = ParseComparison(value);
      if (result != ErrorCode::Ok) {
        return result;
      }
      if (Peek() != ')') {
        return ErrorCode::IllegalQuoteOrParen;
      }
      ++pos_;
    } else {
      result = ParsePrimary(value);
      if (result != ErrorCode::Ok) {
        return result;
      }
    }
    if (Peek() == '.') {
      result = ApplySuffix(Peek(1), value);
      if (result != ErrorCode::Ok) {
        return result;
      }
      pos_ += 2;
    }
    if (logicalNot) {
      value = value == 0 ? 1 : 0;
    }
    return ErrorCode::Ok;
  }

  static ErrorCode ApplySuffix(char letter, uint16_t& value) {
    switch (letter) {
      case 'L':
      case 'l':
      case 'D':
      case 'd':
        value &= 0xFF;
        return ErrorCode::Ok;
      case 'H':
      case 'h':
      case 'U':
      case 'u':
        value >>= 8;
        return ErrorCode::Ok;
      case 'N':
      case 'n':
        value = static_cast<uint16_t>(~value);
        return ErrorCode::Ok;
      default:
        return ErrorCode::IllegalOperand;
    }
  }

  // Cuts the next literal or name out of the text: it ends at an operator,
  // at an "&" that follows other characters, or after a closing quote. The
  // view is a part of the text.
  std::string_view CutToken() {
    const size_t start = pos_;
    char quote = '\0';
    bool quoteOpen = false;
    for (;;) {
      const char c = Peek();
      bool closed = false;
      if (quote == '\0' && (c == '\'' || c == '"')) {
        quote = c;
        quoteOpen = true;
      } else if (quoteOpen && c == quote) {
        quoteOpen = false;
        closed = true;
      }
      if (c == '\0') {
        break;
      }
      if (quote == '\0' && kPrimaryStop[static_cast<unsigned char>(c)]) {
        break;
      }
      if (quote == '\0' && c == '&' && pos_ != start) {
        break;
      }
      ++pos_;
      if (closed) {
        break;
      }
    }
    return text_.substr(start, pos_ - start);
  }

  ErrorCode ParsePrimary(uint16_t& value) {
    const size_t start = pos_;
    const std::string_view token = CutToken();
    if (token.empty() && Peek() == kLocalMark) {
      return ParseLocalName(start, value);
    }
    const ErrorCode literal = ParseLiteral(token, value);
    if (literal != ErrorCode::IllegalOperand) {
      return literal;
    }
    if (CheckSymbolName(token) != ErrorCode::Ok) {
      return ErrorCode::IllegalOperand;
    }
    if (Peek() == kLocalMark && StartsLocalPart(text_.substr(pos_ + 1))) {
      return ParseLocalName(start, value);
    }
    LookUp(token, token, value);
    return ErrorCode::Ok;
  }

  // ".loop" in the current scope or "SCOPE.loop" from anywhere, read from
  // `start`; a suffix may follow it as it follows any name.
  ErrorCode ParseLocalName(size_t start, uint16_t& value) {
    ++pos_;
    const std::string_view own = CutToken();
    const std::string_view written = text_.substr(start, pos_ - start);
    const FullName full = ResolveFullName(written, context_.localScope);
    if (full.error == ErrorCode::LocalWithoutScope) {
      return full.error;
    }
    if (own.empty() || full.error != ErrorCode::Ok) {
      return ErrorCode::IllegalOperand;
    }
    LookUp(full.name, written, value);
    return ErrorCode::Ok;
  }

  // `written` is the name as the text has it, for the diagnostic.
  void LookUp(std::string_view name, std::string_view written, uint16_t& value) {
    const SymbolLookup found = context_.symbols.LookupSymbol(name, context_.orgOperand);
    if (found.error != ErrorCode::Ok && resolved_) {
      undefinedName_ = written;
    }
    resolved_ = resolved_ && found.error == ErrorCode::Ok;
    namesAddress_ = namesAddress_ || found.namesAddress;
    value = found.value;
  }

  std::string_view text_;
  const EvalContext& context_;
  size_t pos_ = 0;
  bool resolved_ = true;
  bool namesAddress_ = false;
  std::string_view undefinedName_;
};

// A number of at most four decimal digits, the commonest operand (a
// register number, a count), read without the parser: it means the same
// there.
std::optional<uint16_t> ShortDecimal(std::string_view text) {
  constexpr size_t kMaxDigits = 4;
  if (text.size() > kMaxDigits) {
    return std::nullopt;
  }
  uint16_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
  }
  return value;
}

}  // namespace

Fault NotYetDefined(const Evaluation& evaluation) {
  return {ErrorCode::UndefinedLabel,
          std::string(evaluation.undefinedName) + " is not defined before this line",
          evaluation.undefinedName};
}

Evaluation EvaluateExpression(std::string_view text, const EvalContext& context) {
  if (text.empty()) {
    return {ErrorCode::IllegalOperand, {}, {}};
  }
  if (const std::optional<uint16_t> number = ShortDecimal(text)) {
    return {{}, {*number}, {}};
  }
  return ExpressionParser(text, context).Run();
}

}  // namespace hd61700
