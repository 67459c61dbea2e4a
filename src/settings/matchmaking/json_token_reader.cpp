/*
 * Splits a JSON text into tokens one at a time and rejects malformed input where the reader meets
 * it. Read is the step the rest builds on: expect_ says what the grammar allows next, frames_
 * holds the open objects and arrays, and the finished token lands in token_ and value_. The typed
 * reads advance by one token and convert it. Failures go through Fail, which throws with the
 * current position. Text beyond the last token read stays unchecked until Read is called again.
 */
#include "settings/matchmaking/json_token_reader.h"

#include <charconv>

#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit, which readHex can tell apart from the digit 0.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view JsonTokenName(JsonToken token) {
  switch (token) {
    case JsonToken::None: return "None";
    case JsonToken::StartObject: return "StartObject";
    case JsonToken::StartArray: return "StartArray";
    case JsonToken::PropertyName: return "PropertyName";
    case JsonToken::String: return "String";
    case JsonToken::Integer: return "Integer";
    case JsonToken::Float: return "Float";
    case JsonToken::Boolean: return "Boolean";
    case JsonToken::Null: return "Null";
    case JsonToken::EndObject: return "EndObject";
    case JsonToken::EndArray: return "EndArray";
  }
  return "None";
}

JsonTokenReader::JsonTokenReader(std::string_view text) : text_(text) {
  // Room for eight nested objects or arrays before the stack has to grow; deeper nesting still
  // works.
  frames_.reserve(8);
  // A leading byte-order mark is skipped: it is no JSON token.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
}

// Returns false at the end of the text, and again on later calls. A ':' or ',' just moves expect_
// on and loops, so it is never reported as a token. For {"a":[1]} the calls give StartObject,
// PropertyName, StartArray, Integer, EndArray, EndObject, then false.
bool JsonTokenReader::Read() {
  // Cleared first, so that a bracket token carries no text left from the token before it.
  value_ = {};
  while (true) {
    SkipWhiteSpace();
    if (at_ >= text_.size()) {
      // An empty text has no tokens; otherwise the end must come after a complete value.
      if (expect_ == Expect::Done || (expect_ == Expect::Value && frames_.empty() && token_ == JsonToken::None)) {
        token_ = JsonToken::None;
        expect_ = Expect::Done;
        return false;
      }
      Fail("Unexpected end of text");
    }
    const char c = text_[at_];
    switch (expect_) {
      // Fail throws, so this case does not run on into the next one.
      case Expect::Done: Fail("Additional text found after the end of the JSON value");
      case Expect::Colon:
        if (c != ':') Fail("Expected ':' after a property name");
        ++at_;
        expect_ = Expect::Value;
        continue;
      case Expect::CommaOrEnd:
        if (c == ',') {
          ++at_;
          // After a comma a closing bracket is no longer accepted, so the trailing comma in [1,]
          // or {"a":1,} fails.
          expect_ = frames_.back() == Frame::Object ? Expect::Name : Expect::Value;
          continue;
        }
        // The bracket must match the innermost open frame: in [1} the '}' reaches the failure
        // below.
        if (c == '}' && frames_.back() == Frame::Object) {
          ++at_;
          frames_.pop_back();
          token_ = JsonToken::EndObject;
          AfterValue();
          return true;
        }
        if (c == ']' && frames_.back() == Frame::Array) {
          ++at_;
          frames_.pop_back();
          token_ = JsonToken::EndArray;
          AfterValue();
          return true;
        }
        Fail("Expected ',' or the end of the object or array");
      case Expect::FirstNameOrEnd:
        if (c == '}') {
          ++at_;
          frames_.pop_back();
          token_ = JsonToken::EndObject;
          AfterValue();
          return true;
        }
        // An object that is not empty must begin with a name, so the Name rules take over.
        [[fallthrough]];
      case Expect::Name:
        if (c != '"') Fail("Expected a property name");
        ReadString();
        token_ = JsonToken::PropertyName;
        expect_ = Expect::Colon;
        return true;
      case Expect::FirstValueOrEnd:
        if (c == ']') {
          ++at_;
          frames_.pop_back();
          token_ = JsonToken::EndArray;
          AfterValue();
          return true;
        }
        [[fallthrough]];
      case Expect::Value: BeginValue(); return true;
    }
  }
}

// Expects at_ on the first character of the value. An opened object or array returns early,
// because its value is not complete yet; a scalar is complete here and goes on to AfterValue.
void JsonTokenReader::BeginValue() {
  const char c = text_[at_];
  switch (c) {
    case '{':
      ++at_;
      frames_.push_back(Frame::Object);
      token_ = JsonToken::StartObject;
      expect_ = Expect::FirstNameOrEnd;
      return;
    case '[':
      ++at_;
      frames_.push_back(Frame::Array);
      token_ = JsonToken::StartArray;
      expect_ = Expect::FirstValueOrEnd;
      return;
    case '"':
      ReadString();
      token_ = JsonToken::String;
      break;
    case 't': ReadLiteral("true", JsonToken::Boolean, "True"); break;
    case 'f': ReadLiteral("false", JsonToken::Boolean, "False"); break;
    case 'n': ReadLiteral("null", JsonToken::Null, {}); break;
    default:
      if (c == '-' || IsDigit(c)) {
        ReadNumber();
        break;
      }
      Fail("Unexpected character while reading a value");
  }
  AfterValue();
}

// A closing bracket's frame must be popped before this call, since the answer depends on what
// encloses the value. After the ']' in {"a":[1]} the object is still open, so a comma or '}' may
// follow; after the '}' no frame is left and the text must end.
void JsonTokenReader::AfterValue() { expect_ = frames_.empty() ? Expect::Done : Expect::CommaOrEnd; }

void JsonTokenReader::SkipWhiteSpace() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++at_;
  }
}

// Compares just the literal's own length: in truex the literal is accepted and the x is refused by
// the next Read.
void JsonTokenReader::ReadLiteral(std::string_view literal, JsonToken token, std::string_view value) {
  if (text_.substr(at_, literal.size()) != literal) Fail("Unexpected character while reading a value");
  at_ += literal.size();
  token_ = token;
  value_ = value;
}

void JsonTokenReader::ReadNumber() {
  const std::size_t start = at_;
  // A fraction or an exponent makes the token a Float even when its value is whole, so ReadAsInt32
  // refuses 1.0 and 1e3.
  bool integral = true;
  if (text_[at_] == '-') ++at_;
  // A leading zero stands alone: 01 yields the token 0, and the next Read refuses the 1.
  if (at_ < text_.size() && text_[at_] == '0') {
    ++at_;
  } else if (at_ < text_.size() && IsDigit(text_[at_])) {
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
  } else {
    Fail("Invalid number");
  }
  if (at_ < text_.size() && text_[at_] == '.') {
    integral = false;
    ++at_;
    if (at_ >= text_.size() || !IsDigit(text_[at_])) Fail("Invalid number");
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
  }
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    integral = false;
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (at_ >= text_.size() || !IsDigit(text_[at_])) Fail("Invalid number");
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
  }
  token_ = integral ? JsonToken::Integer : JsonToken::Float;
  value_ = text_.substr(start, at_ - start);
}

// Starts on the opening quote and leaves at_ just past the closing one. Serves property names as
// well as string values; the caller sets the token.
void JsonTokenReader::ReadString() {
  const std::size_t start = ++at_;
  // Most texts have no escapes: the value is then a view of the text itself.
  while (at_ < text_.size()) {
    // Unsigned, so that UTF-8 bytes of 0x80 and above do not compare as control characters where
    // char is signed.
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      value_ = text_.substr(start, at_ - start);
      ++at_;
      return;
    }
    if (c == '\\') break;
    if (c < 0x20) Fail("Control character in a string");
    ++at_;
  }
  // Reached at the first backslash or at the end of the text. The part scanned so far is copied
  // and decoding goes on from there. The buffer is reused, so a view of an earlier decoded string
  // does not survive this.
  decoded_.assign(text_.substr(start, at_ - start));
  while (true) {
    if (at_ >= text_.size()) Fail("Unterminated string");
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      ++at_;
      value_ = decoded_;
      return;
    }
    if (c < 0x20) Fail("Control character in a string");
    if (c != '\\') {
      decoded_ += static_cast<char>(c);
      ++at_;
      continue;
    }
    ++at_;
    if (at_ >= text_.size()) Fail("Unterminated string");
    const char escape = text_[at_++];
    switch (escape) {
      case '"':
      case '\\':
      case '/': decoded_ += escape; break;
      case 'b': decoded_ += '\b'; break;
      case 'f': decoded_ += '\f'; break;
      case 'n': decoded_ += '\n'; break;
      case 'r': decoded_ += '\r'; break;
      case 't': decoded_ += '\t'; break;
      case 'u': {
        auto readHex = [this]() {
          if (at_ + 4 > text_.size()) Fail("Invalid \\u escape");
          std::uint32_t value = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(text_[at_++]);
            if (digit < 0) Fail("Invalid \\u escape");
            value = value * 16 + static_cast<std::uint32_t>(digit);
          }
          return value;
        };
        std::uint32_t codePoint = readHex();
        // A low surrogate is valid only as the second half of a pair, so one met first is refused.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) Fail("Unpaired surrogate in a \\u escape");
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
          if (text_.substr(at_, 2) != "\\u") Fail("Unpaired surrogate in a \\u escape");
          at_ += 2;
          const std::uint32_t low = readHex();
          if (low < 0xDC00 || low > 0xDFFF) Fail("Unpaired surrogate in a \\u escape");
          codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(codePoint);
        break;
      }
      default: Fail("Invalid escape in a string");
    }
  }
}

// Appends one to four bytes by the size of the code point: 0xE9 becomes C3 A9 and 0x20AC becomes
// E2 82 AC.
void JsonTokenReader::AppendUtf8(std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    decoded_ += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    decoded_ += static_cast<char>(0xC0 | (codePoint >> 6));
    decoded_ += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    decoded_ += static_cast<char>(0xE0 | (codePoint >> 12));
    decoded_ += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    decoded_ += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    decoded_ += static_cast<char>(0xF0 | (codePoint >> 18));
    decoded_ += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    decoded_ += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    decoded_ += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::optional<std::string> JsonTokenReader::ReadAsString() {
  const auto text = ReadAsStringView();
  if (!text) return std::nullopt;
  return std::string(*text);
}

// Numbers come back as written in the text and booleans as "True" or "False". An empty result can
// mean null, a closing bracket or the end of the text; token_ tells which. The view may point into
// decoded_, so use or copy it before the next read.
std::optional<std::string_view> JsonTokenReader::ReadAsStringView() {
  if (!Read()) return std::nullopt;
  switch (token_) {
    case JsonToken::String:
    case JsonToken::Integer:
    case JsonToken::Float:
    case JsonToken::Boolean: return value_;
    case JsonToken::Null:
    case JsonToken::EndObject:
    case JsonToken::EndArray: return std::nullopt;
    default: Fail("Error reading string. Unexpected token: " + std::string(JsonTokenName(token_)));
  }
}

int JsonTokenReader::ReadAsInt32() {
  if (!Read()) Fail("Error reading integer. Unexpected end of text");
  if (token_ != JsonToken::Integer) {
    std::string what = "Error reading integer. Unexpected token: " + std::string(JsonTokenName(token_));
    // Brackets and null have no text, so the message then names the token alone.
    if (!value_.empty()) what += " '" + std::string(value_) + "'";
    Fail(what);
  }
  int number = 0;
  const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), number);
  // The token is already a well-formed integer, so this catches range: 2147483647 passes and
  // 2147483648 fails.
  if (error != std::errc() || end != value_.data() + value_.size()) {
    Fail("Error reading integer. The value " + std::string(value_) + " does not fit a 32-bit integer");
  }
  return number;
}

// Rescans the text up to at_, counting from 1. Columns count bytes, so a two-byte UTF-8 character
// advances the column by two.
std::string JsonTokenReader::Position() const {
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The position is where reading stopped, which for a refused token in the typed reads is just past
// that token.
void JsonTokenReader::Fail(std::string_view what) const {
  throw SettingsJsonException(std::string(what) + " (" + Position() + ")");
}

}  // namespace quillmoor::settings
