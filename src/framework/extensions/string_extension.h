#pragma once
// Text helpers. Texts are byte strings (UTF-8); letter tests and case changes apply to ASCII
// letters only. A C# null text has no counterpart here: the empty text stands in for it.
// Numbers are always read in the C locale, whatever the process's locale is.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillmoor::framework {

class StringExtension {
 public:
  static constexpr char NEWLINE_SYMBOL = '\n';
  static constexpr char SPACE_SYMBOL = ' ';
  static constexpr std::string_view UNDERSCORE_SYMBOL = "_";
  // Extra capacity reserved for inserted underscores.
  static constexpr int STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT = 5;

  static bool IsNullOrEmpty(const char* text) noexcept { return text == nullptr || *text == '\0'; }
  static bool IsNullOrEmpty(std::string_view text) noexcept { return text.empty(); }
  static bool IsNullOrEmpty(const std::string& text) noexcept { return text.empty(); }
  static bool IsNullOrEmpty(const std::optional<std::string>& text) noexcept { return !text || text->empty(); }

  // Every run of four or more digits shortened with "k" (4-6 digits) or "M" (7 or more):
  // "1234" -> "1.2k", "1000" -> "1k", "123456" -> "123k", "Price 1500!" -> "Price 1.5k!".
  static std::string GetShortNumberForm(std::string_view text);

  static std::string RemoveChars(std::string_view text, char removed);
  static std::string RemoveCharsNewline(std::string_view text) { return RemoveChars(text, NEWLINE_SYMBOL); }
  // Removes spaces only; tabs stay.
  static std::string RemoveCharsWhiteSpace(std::string_view text) { return RemoveChars(text, SPACE_SYMBOL); }
  // Keeps the newline and every byte of code 32 or more.
  static std::string RemoveCharsControl(std::string_view text);

  // "PascalCase" -> "pascal_case", "ABCName" -> "a_b_c_name".
  static std::string PascalToSnakeCase(std::string_view text);

  // The last occurrence of `find` replaced; `source` unchanged when absent or `find` is empty.
  static std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace);

  // Leading and trailing white space and a leading sign are allowed; floats also take a
  // decimal point, an exponent, "Infinity" and "NaN". No group separators. The default comes
  // back when the text does not parse or the value is out of range.
  static float ParseFloat(std::string_view text, float defaultValue = 0.0f);
  static int ParseInt(std::string_view text, int defaultValue = 0);
  static std::uint16_t ParseUShort(std::string_view text, std::uint16_t defaultValue = 0);

  // Index of the first / last byte for which the predicate holds, or -1.
  static int IndexOf(std::string_view text, const std::function<bool(char)>& predicate);
  static int LastIndexOf(std::string_view text, const std::function<bool(char)>& predicate);

  // The number with at least `minimumDigits` digits after its sign ("D2": 5 -> "05", -3 -> "-03").
  static std::string FormatDigits(std::int64_t value, int minimumDigits);
};

}  // namespace quillmoor::framework
