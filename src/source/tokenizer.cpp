#include "source/tokenizer.h"

#include <array>
#include <functional>

namespace hd61700 {

namespace {

constexpr size_t kMaxFieldLength = 256;
constexpr size_t kMaxLabelLength = 16;
constexpr std::string_view kOperatorChars = "!+-*/#|^%=<>,($&";
constexpr unsigned char kWideBlankLead = 0x81;
constexpr unsigned char kWideBlankTrail = 0x40;

// Characters that the splitter treats specially: anything else is copied
// into the current field as it stands.
constexpr std::string_view kSpecialChars = " \t\"'(),:;$&+-\x81";

constexpr std::array<bool, 256> OrdinaryCharacters() {
  std::array<bool, 256> ordinary{};
  ordinary.fill(true);
  for (const char c : kSpecialChars) {
    ordinary[static_cast<unsigned char>(c)] = false;
  }
  return ordinary;
}

constexpr std::array<bool, 256> kOrdinary = OrdinaryCharacters();

bool IsOrdinary(char c) {
  return kOrdinary[static_cast<unsigned char>(c)];
}

// ",jr" or ",JR" so far: the blank after it belongs to the operand.
bool IsJumpPrefix(std::string_view field) {
  return field == ",jr" || field == ",JR";
}

// Working state of one split: the field being built and the quote and
// parenthesis nesting around the current character.
class LineSplitter {
 public:
  // A NUL byte ends the text of the line.
  LineSplitter(std::string_view line, Statement& statement)
      : line_(line.substr(0, line.find('\0'))), out_(statement) {}

  // On an error the field being built is kept, so that the error report
  // lists the line as far as it was read.
  ErrorCode Run() {
    ErrorCode result = Split();
    if (result != ErrorCode::Ok) {
      EndField();
    }
    return result;
  }

 private:
  enum class Step { Continue, Stop };

  ErrorCode Split() {
    while (pos_ < line_.size()) {
      if (IsOrdinary(line_[pos_])) {
        TakeOrdinaryRun();
      } else if (Take(line_[pos_++]) == Step::Stop) {
        return result_;
      }
      if (current_.size() >= kMaxFieldLength) {
        return ErrorCode::OperandTooLong;
      }
    }
    return Finish();
  }

  // Copies the ordinary characters from here on in one go, no further than
  // the field's length limit, so that the limit stops at the same character
  // as it would one character at a time.
  void TakeOrdinaryRun() {
    const size_t room = kMaxFieldLength - current_.size();
    const std::string_view rest = line_.substr(pos_, room);
    size_t length = 0;
    while (length < rest.size() && IsOrdinary(rest[length])) {
      ++length;
    }
    MarkFieldStart(pos_);
    current_.append(rest.substr(0, length));
    pos_ += length;
  }

  // A field starts at the character that gives it its first text.
  void MarkFieldStart(size_t at) {
    if (current_.empty()) {
      fieldStart_ = at;
    }
  }

  // Appends the character just taken (at pos_ - 1).
  void Append(char c) {
    MarkFieldStart(pos_ - 1);
    current_ += c;
  }

  bool InQuotes() const { return singleQuote_ || doubleQuote_; }
  bool InMnemonic() const { return fieldIndex_ == 0; }
  bool MnemonicStarted() const { return InMnemonic() && !current_.empty(); }

  Step Take(char c) {
    switch (c) {
      case ' ':
      case '\t':
        return Blank(c);
      case '"':
        return Quote(doubleQuote_, singleQuote_, c);
      case '\'':
        return Quote(singleQuote_, doubleQuote_, c);
      case '(':
        return OpenParen();
      case ')':
        return CloseParen();
      case ',':
        return Comma();
      case ':':
        return Colon();
      case ';':
        return Semicolon();
      case '$':
      case '&':
      case '+':
      case '-':
        return OperandStart(c);
      default:
        if (static_cast<unsigned char>(c) == kWideBlankLead) {
          return WideBlank(c);
        }
        Append(c);
        return Step::Continue;
    }
  }

  Step Blank(char c) {
    if (fieldIndex_ >= 2 && IsJumpPrefix(current_)) {
      current_ += ' ';
      return Step::Continue;
    }
    if (InQuotes()) {
      Append(c);
      return Step::Continue;
    }
    return MnemonicStarted() ? StartField() : Step::Continue;
  }

  // The Shift-JIS full-width blank outside quotes separates like a blank;
  // any other lead byte keeps its trail byte as ordinary text.
  Step WideBlank(char lead) {
    const bool hasTrail = pos_ < line_.size();
    if (hasTrail && static_cast<unsigned char>(line_[pos_]) == kWideBlankTrail && !InQuotes()) {
      ++pos_;
      return MnemonicStarted() ? StartField() : Step::Continue;
    }
    Append(lead);
    if (hasTrail) {
      current_ += line_[pos_++];
    }
    return Step::Continue;
  }

  Step Quote(bool& own, bool other, char c) {
    if (other) {
      Append(c);
      return Step::Continue;
    }
    if (own) {
      Append(c);
      own = false;
      return Step::Continue;
    }
    if (MnemonicStarted() && StartField() == Step::Stop) {
      return Step::Stop;
    }
    Append(c);
    own = true;
    return Step::Continue;
  }

  Step OpenParen() {
    if (!InQuotes()) {
      ++depth_;
      const bool afterOperand = fieldIndex_ >= 1 && !current_.empty() &&
                                kOperatorChars.find(current_.back()) == std::string_view::npos;
      if (afterOperand) {
        out_.parenSplit = true;
      }
      if ((afterOperand || MnemonicStarted()) && StartField() == Step::Stop) {
        return Step::Stop;
      }
    }
    Append('(');
    return Step::Continue;
  }

  Step CloseParen() {
    Append(')');
    if (InQuotes()) {
      return Step::Continue;
    }
    if (depth_ == 0) {
      return StopWith(ErrorCode::IllegalQuoteOrParen);
    }
    --depth_;
    return Step::Continue;
  }

  Step Comma() {
    if (!InQuotes() && !current_.empty() && StartField() == Step::Stop) {
      return Step::Stop;
    }
    Append(',');
    return Step::Continue;
  }

  Step Colon() {
    if (InQuotes() || depth_ != 0) {
      Append(':');
      return Step::Continue;
    }
    if (fieldIndex_ >= 1) {
      return StopWith(ErrorCode::IllegalOperand);
    }
    if (out_.label) {
      return StopWith(ErrorCode::LabelTypeMismatch);
    }
    if (current_.size() > kMaxLabelLength) {
      return StopWith(ErrorCode::LabelTooLong);
    }
    out_.label = std::move(current_);
    current_.clear();
    return Step::Continue;
  }

  Step Semicolon() {
    if (InQuotes()) {
      Append(';');
      return Step::Continue;
    }
    out_.comment = line_.substr(pos_ - 1);
    EndField();
    return StopWith(ErrorCode::Ok);
  }

  Step OperandStart(char c) {
    if (MnemonicStarted() && !InQuotes() && StartField() == Step::Stop) {
      return Step::Stop;
    }
    Append(c);
    return Step::Continue;
  }

  // Ends the current field and begins the next one. A line with more fields
  // than the statement holds ends here: the rest of it is ignored.
  Step StartField() {
    EndField();
    if (fieldIndex_ + 1 >= kMaxFields) {
      return StopWith(OpenAtEnd() ? ErrorCode::IllegalQuoteOrParen : ErrorCode::Ok);
    }
    ++fieldIndex_;
    return Step::Continue;
  }

  void EndField() {
    if (!current_.empty()) {
      out_.fields.push_back(std::move(current_));
      out_.starts.push_back(static_cast<uint32_t>(fieldStart_));
    }
    current_.clear();
  }

  ErrorCode Finish() {
    if (OpenAtEnd()) {
      return ErrorCode::IllegalQuoteOrParen;
    }
    EndField();
    return ErrorCode::Ok;
  }

  bool OpenAtEnd() const { return InQuotes() || depth_ != 0; }

  Step StopWith(ErrorCode code) {
    result_ = code;
    return Step::Stop;
  }

  std::string_view line_;
  Statement& out_;
  size_t pos_ = 0;
  std::string current_;
  size_t fieldIndex_ = 0;
  size_t fieldStart_ = 0;  // where the field being built began
  bool singleQuote_ = false;
  bool doubleQuote_ = false;
  int depth_ = 0;
  ErrorCode result_ = ErrorCode::Ok;
};

}  // namespace

ErrorCode SplitStatement(std::string_view line, Statement& statement) {
  statement.line = line;
  return LineSplitter(line, statement).Run();
}

uint32_t ColumnOf(const Statement& statement, std::string_view part) {
  const std::less_equal<const char*> notAfter;
  for (size_t f = 0; f < statement.fields.size() && f < statement.starts.size(); ++f) {
    const std::string& field = statement.fields[f];
    if (part.empty() || !notAfter(field.data(), part.data()) ||
        !notAfter(part.data(), field.data() + field.size())) {
      continue;
    }
    const auto offset = static_cast<size_t>(part.data() - field.data());
    const std::string_view line = statement.line;
    size_t pos = statement.starts[f];
    for (size_t matched = 0; matched < offset && pos < line.size(); ++pos) {
      matched += line[pos] == field[matched] ? 1 : 0;
    }
    while (offset < field.size() && pos < line.size() && line[pos] != field[offset]) {
      ++pos;
    }
    return static_cast<uint32_t>(pos + 1);
  }
  return 0;
}

uint32_t EndColumnOf(const Statement& statement, std::string_view part) {
  if (part.empty()) {
    return 0;
  }
  const uint32_t last = ColumnOf(statement, part.substr(part.size() - 1));
  return last == 0 ? 0 : last + 1;
}

}  // namespace hd61700
