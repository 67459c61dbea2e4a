#pragma once
// A forward-only reader of the tokens of one JSON text, for settings read by position rather
// than by property name. It checks the JSON grammar as it goes, so malformed text fails at the
// token where it goes wrong; text after the point where a caller stops reading is not looked at.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::settings {

enum class JsonToken {
  None,
  StartObject,
  StartArray,
  PropertyName,
  String,
  Integer,
  Float,
  Boolean,
  Null,
  EndObject,
  EndArray
};

// The token kind's name, as error messages show it ("String", "StartObject").
std::string_view JsonTokenName(JsonToken token);

class JsonTokenReader {
 public:
  explicit JsonTokenReader(std::string_view text);

  // Moves to the next token; false at the end of the text. Malformed JSON throws
  // SettingsJsonException.
  bool Read();

  JsonToken Token() const { return token_; }
  // The current token's text: the decoded text of names and strings, the written form of
  // numbers, "True"/"False" for booleans, empty otherwise. Valid until the next read.
  std::string_view Value() const { return value_; }

  // Reads the next token as a text: strings as they are, numbers and booleans as their text; a
  // null, an end of object or array, or the end of the text give nothing. An object, array or
  // property name throws SettingsJsonException.
  std::optional<std::string> ReadAsString();
  // The same without a copy: the view is valid until the next read.
  std::optional<std::string_view> ReadAsStringView();
  // Reads the next token as a 32-bit integer; anything else (null included) throws
  // SettingsJsonException.
  int ReadAsInt32();

  // Where the reader stands, for messages: 1-based line and column.
  std::string Position() const;

 private:
  enum class Frame : std::uint8_t { Object, Array };
  enum class Expect : std::uint8_t { Value, FirstValueOrEnd, FirstNameOrEnd, Name, Colon, CommaOrEnd, Done };

  [[noreturn]] void Fail(std::string_view what) const;
  void SkipWhiteSpace();
  void ReadString();
  void ReadNumber();
  void ReadLiteral(std::string_view literal, JsonToken token, std::string_view value);
  void BeginValue();
  void AfterValue();
  void AppendUtf8(std::uint32_t codePoint);

  std::string_view text_;
  std::size_t at_ = 0;
  JsonToken token_ = JsonToken::None;
  std::string_view value_;
  std::string decoded_;
  std::vector<Frame> frames_;
  Expect expect_ = Expect::Value;
};

}  // namespace quillmoor::settings
