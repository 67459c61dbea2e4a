/*
 * Turns content names, files and JSON values into checked results, or throws an error that says
 * what was wrong. A name becomes a path under the root only after its segments are checked; a file
 * becomes text, then JSON, with size and nesting bounded on the way. Errors from names, files,
 * parsing and ranges are ContentError, while FiniteFloat throws std::invalid_argument because it
 * knows no source to name. Nothing is kept between calls.
 */
#include "engine/core/content.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/json_number.h"

namespace quillmoor::engine {
namespace {

std::string Number(double value) {
  std::ostringstream text;
  text.precision(7);  // as many digits as a float holds: -0.1f shows as -0.1
  text << value;
  return text.str();
}

// Thrown out of the parse callback to stop the parser at once. It is unrelated to the JSON
// library's exceptions, so ParseContentJson can tell depth from bad syntax.
struct DepthExceeded {};

// A name as it can be shown in a message: control bytes as \xNN.
std::string Printable(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and pass the <
    // 0x20 test, so UTF-8 names would come out escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

bool IsContentName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (const char c : name)
    if (c == '\\' || c == ':' || c == '\0') return false;
  std::string_view rest = name;
  while (true) {
    const auto slash = rest.find('/');
    // With no slash left, substr(0, npos) is the whole remainder. A trailing slash leaves an empty
    // remainder for the next round, so "maps/" is refused there.
    const std::string_view segment = rest.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest = rest.substr(slash + 1);
  }
}

std::filesystem::path ContentFilePath(const std::filesystem::path& root, std::string_view name,
                                      std::string_view field) {
  if (!IsContentName(name))
    throw ContentError(std::string(field), "'" + Printable(name) +
                                               "' is not a content name (a relative path inside the content folder, "
                                               "'/' between plain names, no '..')");
  return root / std::filesystem::path(std::string(name));
}

std::string ReadContentText(const std::filesystem::path& file) {
  const std::string shown = file.string();
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // A failed lookup, for instance in a folder that may not be entered, gets the same message as a
  // missing file.
  if (error || !std::filesystem::exists(status)) throw ContentError(shown, "the file does not exist");
  if (std::filesystem::is_directory(status)) throw ContentError(shown, "is a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) throw ContentError(shown, "is not a regular file");
  const auto size = std::filesystem::file_size(file, error);
  if (error) throw ContentError(shown, "cannot read the file: " + error.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory. Exactly
  // kMaxContentTextBytes still passes.
  if (size > kMaxContentTextBytes)
    throw ContentError(shown, "the file is " + std::to_string(size) + " bytes, more than the " +
                                  std::to_string(kMaxContentTextBytes) + " a content text may have");
  // Binary mode keeps the byte count equal to file_size; newline translation would make the read
  // below look short.
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw ContentError(shown, "cannot open the file");
  std::string text(static_cast<std::size_t>(size), '\0');
  stream.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (stream.gcount() != static_cast<std::streamsize>(text.size())) throw ContentError(shown, "cannot read the file");
  // Also true for a zero-length text, where the search finds nothing either.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw ContentError(shown, "the file is empty");
  return text;
}

nlohmann::json ParseContentJson(std::string_view text, std::string_view source) {
  const auto capped = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    // The outermost object or array has depth 0, so 64 nested levels pass and the 65th throws.
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      throw DepthExceeded{};
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), capped);
  } catch (const DepthExceeded&) {
    throw ContentError(std::string(source),
                       "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const nlohmann::json::exception& error) {
    throw ContentError(std::string(source), std::string("invalid JSON: ") + error.what());
  }
}

nlohmann::json ReadContentJson(const std::filesystem::path& file) {
  return ParseContentJson(ReadContentText(file), file.string());
}

float FiniteFloat(const nlohmann::json& value) {
  if (!value.is_number()) throw std::invalid_argument("expected a number");
  const double number = value.get<double>();
  // Tested before narrowing: 1e39 is a finite double but does not fit a float. Only the top is
  // bounded, so 1e-50 passes and becomes 0.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw std::invalid_argument("expected a finite number");
  }
  return static_cast<float>(number);
}

std::string ValueRange::Describe() const {
  if (max >= kUnbounded && min <= -kUnbounded) return "any finite number";
  if (max >= kUnbounded) return Number(min) + " or more";
  if (min <= -kUnbounded) return Number(max) + " or less";
  return "from " + Number(min) + " to " + Number(max);
}

std::string RangeProblem(double value, const ValueRange& range) {
  // NaN fails both comparisons in Contains; isfinite also refuses infinity for a range whose own
  // bound is infinite.
  if (std::isfinite(value) && range.Contains(value)) return {};
  return "is " + Number(value) + ", allowed " + range.Describe();
}

void CheckRange(double value, const ValueRange& range, std::string_view source, std::string_view field) {
  const std::string problem = RangeProblem(value, range);
  if (!problem.empty()) throw ContentError(std::string(source), std::string(field) + " " + problem);
}

}  // namespace quillmoor::engine
