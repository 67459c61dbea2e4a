/*
 * Cuts a deep link into its path and query parts; each call works from the whole link and keeps
 * nothing of it afterwards. The path chunk and the single-value lookup run a regex through
 * FirstMatch, while the list and map results take their chunk first and then run Split on it. A
 * part that is absent comes back as an empty string or container.
 */
#include "framework/build_info/deep_link_parser.h"

#include <cctype>

#include "engine/text/regex.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {

namespace {

std::string FirstMatch(std::string_view text, const engine::Regex& pattern) {
  auto match = pattern.Match(text);
  return match ? match->Group(0) : std::string();
}

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives one empty part, which
// is why the callers test for an empty chunk first.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::string DeepLinkParser::EscapeForPattern(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // std::isalnum is undefined for a negative char, which a byte of a multi-byte character can
    // be.
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters stay whole; ASCII punctuation gets a backslash.
    if (byte < 0x80 && !std::isalnum(byte) && c != '_') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string DeepLinkParser::GetPathChunk(std::string_view link) {
  static const engine::Regex pattern(R"((?<=\w\/).*?(?=[?]|$))");
  return FirstMatch(link, pattern);
}

std::vector<std::string> DeepLinkParser::GetSplittedPath(std::string_view link) {
  const std::string chunk = GetPathChunk(link);
  if (chunk.empty()) return {};
  return Split(chunk, '/');
}

std::string DeepLinkParser::GetParametersChunk(std::string_view link) {
  const std::size_t at = link.find('?');
  return at == std::string_view::npos ? std::string() : std::string(link.substr(at + 1));
}

std::map<std::string, std::string> DeepLinkParser::GetAllParameters(std::string_view link) {
  std::map<std::string, std::string> parameters;
  const std::string chunk = GetParametersChunk(link);
  if (chunk.empty()) return parameters;
  for (const std::string& piece : Split(chunk, '&')) {
    const std::vector<std::string> parts = Split(piece, '=');
    // "x=" splits in two and is stored with an empty value; "=1" and "x" are skipped with a
    // warning, and the empty piece in "a=1&&b=2" is skipped silently.
    if (parts.size() < 2 || parts[0].empty()) {
      if (!piece.empty()) CustomDebug::LogWarning("Deep link piece without a name and \"=\" skipped");
      continue;
    }
    if (!parameters.emplace(parts[0], parts[1]).second)
      CustomDebug::LogWarning("Deep link parameter repeated; the first one is kept");
  }
  return parameters;
}

std::string DeepLinkParser::GetParameterValue(std::string_view link, std::string_view parameterName) {
  if (parameterName.empty()) return {};
  try {
    // The [?&] in front makes the name match whole: asked for "x" in "?max=3&x=1", the search
    // passes over "max=3" and returns "1".
    const engine::Regex pattern("(?<=[?&]" + EscapeForPattern(parameterName) + "=).*?(?=&|$)");
    return FirstMatch(link, pattern);
  } catch (const engine::RegexError&) {
    // A name too long for a look-behind cannot be a parameter of any link we read.
    return {};
  }
}

}  // namespace quillmoor::framework
