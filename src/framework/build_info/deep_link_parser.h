#pragma once
// Reads the parts of a deep link ("scheme://host/a/b?x=1&y=2"). A link comes from outside the
// game, so nothing in it is trusted: a parameter name is escaped before it becomes part of a
// pattern, and a repeated name or a piece without "=" is skipped (logged), never an error.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::framework {

class DeepLinkParser {
 public:
  // The text after the first "/" that follows a letter, digit or underscore, up to the first
  // "?" or the end ("a/b" above); empty when there is none.
  static std::string GetPathChunk(std::string_view link);
  static std::string GetFullPath(std::string_view link) { return GetPathChunk(link); }
  // The path chunk split at every "/"; empty for an empty chunk.
  static std::vector<std::string> GetSplittedPath(std::string_view link);
  // The text after the first "?".
  static std::string GetParametersChunk(std::string_view link);
  // Name → value of every "name=value" piece of the parameters chunk (split at "&"). The first
  // piece of a name wins; pieces without "=" or without a name are skipped.
  static std::map<std::string, std::string> GetAllParameters(std::string_view link);
  // The value of the parameter of exactly that name (after "?" or "&"), up to the next "&" or
  // the end; empty when there is none.
  static std::string GetParameterValue(std::string_view link, std::string_view parameterName);

  // `text` with every ASCII character that has a meaning in a pattern escaped.
  static std::string EscapeForPattern(std::string_view text);
};

}  // namespace quillmoor::framework
