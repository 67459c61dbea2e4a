/*
 * Builds and cuts path texts, and searches the data root for a file or directory by the trailing
 * part of its path. The streaming-assets getters join a name to the data root and may add an
 * extension. FindPathByPattern walks the directory tree: it normalizes the pattern, splits off the
 * last name, and compares the folders before it from the innermost outwards with
 * IsDirectoryInDirectoriesPattern.
 */
#include "framework/assets/path_utils.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/scene/serialization.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

// Empty parts are dropped, so leading, trailing and doubled separators vanish: "/ui//icons/" gives
// "ui" and "icons".
std::vector<std::string> SplitParts(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      // The string was moved from, so clear() brings it back to a known state before it collects
      // the next part.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// Glob match with '*' and '?' of a file name.
bool MatchesName(std::string_view pattern, std::string_view name) {
  // p and n walk the pattern and the name; star remembers the last '*' met, and mark the position
  // in the name up to which that star has taken characters.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching resumes behind it. With
      // "*.png" and "a.b.png" the first '.' matches, 'p' then fails on 'b', and the star grows
      // until it covers "a.b".
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The part before the last occurrence of one of `chars` at or before the second-to-last character,
// when that is not the first character.
std::string CutBeforeLast(std::string_view path, std::string_view chars) {
  if (path.size() < 2) return {};
  // Starting at the second-to-last character passes over a trailing separator: "a/b/" gives "a",
  // not "a/b".
  std::size_t pos = path.find_last_of(chars, path.size() - 2);
  if (pos == std::string_view::npos || pos == 0) return {};
  return std::string(path.substr(0, pos));
}

}  // namespace

std::string PathUtils::GetDataRoot() { return engine::GetContentRoot().generic_string(); }

std::string PathUtils::GetStreamingAssetsFile(std::string_view fileName, std::string_view extension) {
  std::string path = AppendPathComponent(GetDataRoot(), fileName);
  if (!extension.empty()) path = AppendPathExtension(path, extension);
  return path;
}
std::string PathUtils::GetStreamingAssetsCsv(std::string_view fileName) {
  return GetStreamingAssetsFile(fileName, CSV_EXTENSION);
}
std::string PathUtils::GetStreamingAssetsPng(std::string_view fileName) {
  return GetStreamingAssetsFile(fileName, PNG_EXTENSION);
}
std::string PathUtils::GetStreamingAssetsCaf(std::string_view fileName) {
  return GetStreamingAssetsFile(fileName, CAF_EXTENSION);
}

std::string PathUtils::AppendPathComponent(std::string_view path, std::string_view component) {
  // With operator/ an absolute component replaces the path on its left, so only a relative one is
  // really appended.
  return (fs::path(path) / fs::path(component)).generic_string();
}
std::string PathUtils::AppendPathExtension(std::string_view path, std::string_view extension) {
  return std::string(path) + CHAR_DOT + std::string(extension);
}
std::string PathUtils::AppendWwwFilePrefix(std::string_view path) {
  if (path.find(WWW_FILE_PREFIX) != std::string_view::npos) return std::string(path);
  return std::string(WWW_FILE_PREFIX) + std::string(path);
}
std::string PathUtils::AppendWwwJarPrefix(std::string_view path) {
  if (path.find(WWW_JAR_PREFIX) != std::string_view::npos) return std::string(path);
  return std::string(WWW_JAR_PREFIX) + std::string(path);
}
std::string PathUtils::RemoveLastPathComponent(std::string_view path) { return CutBeforeLast(path, PATH_SEPARATORS); }
std::string PathUtils::RemovePathExtension(std::string_view path) { return CutBeforeLast(path, "."); }
std::string PathUtils::RemoveFileExtension(std::string_view path) {
  const auto slash = path.find_last_of(PATH_SEPARATORS);
  const auto dot = path.rfind(CHAR_DOT);
  // Only the last dot cuts, so "ui/pack.tar.gz" becomes "ui/pack.tar".
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) path = path.substr(0, dot);
  return std::string(path);
}
std::string PathUtils::ShellString(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string PathUtils::ValidatePathSeparators(std::string_view path) {
  std::string result;
  for (const auto& part : SplitParts(path)) {
    if (!result.empty()) result += '/';
    result += part;
  }
  return result;
}

// Tells whether the last components of the directory equal the parts of the pattern:
// "/game/ui/icons" fits "ui/icons" and "icons", but not "ui". Names are compared exactly, without
// wildcards, and an empty pattern fits any directory.
bool PathUtils::IsDirectoryInDirectoriesPattern(std::string_view directory, std::string_view pattern) {
  auto wanted = SplitParts(pattern);
  if (wanted.empty()) return true;
  fs::path current(directory);
  // A path that ends in a separator has an empty filename; its parent_path() is the same folder
  // without the separator.
  if (!current.has_filename()) current = current.parent_path();
  for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
    // At the root the filename is empty while a wanted part never is, so a pattern deeper than the
    // directory ends here with false.
    if (current.empty() || current.filename().string() != *it) return false;
    current = current.parent_path();
  }
  return true;
}

std::string PathUtils::FindPathByPattern(std::string_view pattern, PathPatternType type) {
  if (type != PathPatternType::File && type != PathPatternType::Directory) {
    CustomDebug::LogWarning("Unknown path pattern type!");
    return {};
  }
  // Normalizing first guarantees that the last '/' has a name on both sides, which the split below
  // relies on.
  std::string normalized = ValidatePathSeparators(pattern);
  if (normalized.empty()) return {};
  std::size_t cut = normalized.find_last_of('/');
  std::string last = cut == std::string::npos ? normalized : normalized.substr(cut + 1);
  std::string folderPart = cut == std::string::npos ? std::string() : normalized.substr(0, cut);

  std::vector<fs::path> found;
  std::error_code error;
  fs::recursive_directory_iterator it(GetDataRoot(), error), end;
  // An error in opening or advancing the iterator ends the walk without an exception; matches
  // found up to then still count.
  for (; !error && it != end; it.increment(error)) {
    const fs::path& candidate = it->path();
    bool isDirectory = it->is_directory(error);
    if (type == PathPatternType::Directory) {
      if (isDirectory && candidate.filename().string() == last &&
          IsDirectoryInDirectoriesPattern(candidate.generic_string(), normalized)) {
        found.push_back(candidate);
      }
    } else if (!isDirectory && MatchesName(last, candidate.filename().string()) &&
               IsDirectoryInDirectoriesPattern(candidate.parent_path().generic_string(), folderPart)) {
      found.push_back(candidate);
    }
  }
  if (found.empty()) return {};
  if (found.size() > 1) {
    CustomDebug::LogWarning("Found multiple paths with pattern: " + std::string(pattern) +
                            ". It may leads to inconsistent results!");
  }
  // The order of directory iteration is unspecified, so the first of several matches may differ
  // between systems.
  return found.front().generic_string();
}

}  // namespace quillmoor::framework
