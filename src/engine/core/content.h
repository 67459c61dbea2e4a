#pragma once
// Content files: the one check for a name by which one content file (or a saved value) points
// to another, and the one reader of content texts.
//
// Every reference between content files (a colour scheme, a template, a texture, a curve, a
// sound) goes through ContentFilePath, so no data file can make the game open a file outside
// its content folder. Every content text is read by ReadContentText (missing, folder, empty and
// over-size texts fail naming the file) and parsed by ParseContentJson (nesting capped, so a
// hostile text is an error instead of a stack overflow in a recursive reader).

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quillmoor::engine {

// A content text or value that cannot be used. what() is "<source>: <message>".
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string source, const std::string& message)
      : std::runtime_error(source + ": " + message), source_(std::move(source)), message_(message) {}
  // The file (or text) the error names.
  const std::string& GetSource() const noexcept { return source_; }
  // The message without the source.
  const std::string& GetMessage() const noexcept { return message_; }

 private:
  std::string source_;
  std::string message_;
};

inline constexpr std::size_t kMaxContentTextBytes = std::size_t{16} << 20;  // 16 MiB
// Deeper than any file we write; recursive readers stay far from the stack's end.
inline constexpr int kMaxJsonDepth = 64;

// True for a relative path of plain segments joined by '/': not empty, not absolute, no empty,
// "." or ".." segment, no backslash, colon or NUL.
bool IsContentName(std::string_view name);
// <root>/<name> for a content name; else throws ContentError naming `field` (where the name was
// read, e.g. "content/scenes/duel.json: colorScheme") and the name.
std::filesystem::path ContentFilePath(const std::filesystem::path& root, std::string_view name,
                                      std::string_view field);

// The whole text of a content file. Throws ContentError naming the file when it is missing, a
// folder, unreadable, empty or larger than kMaxContentTextBytes.
std::string ReadContentText(const std::filesystem::path& file);
// JSON with nesting capped at kMaxJsonDepth; invalid or too deep text throws ContentError
// naming `source`.
nlohmann::json ParseContentJson(std::string_view text, std::string_view source);
// ReadContentText, then ParseContentJson.
nlohmann::json ReadContentJson(const std::filesystem::path& file);

// Range checks of loaded values, written next to the field they guard. A value outside
// [min, max] (or not finite) throws ContentError(source, "<field> is <value>, allowed <min> to <max>").
struct ValueRange {
  double min;
  double max;
  bool Contains(double value) const noexcept { return value >= min && value <= max; }
  std::string Describe() const;
};
inline constexpr double kUnbounded = 1e300;
constexpr ValueRange AtLeast(double min) { return {min, kUnbounded}; }
constexpr ValueRange Between(double min, double max) { return {min, max}; }
inline constexpr ValueRange kNonNegative{0, kUnbounded};
inline constexpr ValueRange kUnitInterval{0, 1};
inline constexpr ValueRange kAnyFinite{-kUnbounded, kUnbounded};
// The message of a value outside `range` ("is -3, allowed 0 or more"); empty when it is inside.
std::string RangeProblem(double value, const ValueRange& range);
void CheckRange(double value, const ValueRange& range, std::string_view source, std::string_view field);

}  // namespace quillmoor::engine
