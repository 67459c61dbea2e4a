#pragma once
// Text operations on paths. The data root (the streaming-assets path of the original layout) is
// the content root of the scene module.

#include <string>
#include <string_view>

namespace quillmoor::framework {

enum class PathPatternType { File = 1, Directory = 2 };

class PathUtils {
 public:
  static constexpr std::string_view CSV_EXTENSION = "csv";
  static constexpr std::string_view PNG_EXTENSION = "png";
  static constexpr std::string_view CAF_EXTENSION = "caf";
  static constexpr char CHAR_DOT = '.';
  static constexpr std::string_view WWW_FILE_PREFIX = "file://";
  static constexpr std::string_view WWW_JAR_PREFIX = "jar:";
  static constexpr std::string_view FORMAT_PATH_ADDITION = "{0}{1}";
  static constexpr std::string_view FORMAT_PATH_EXTENSION = "{0}.{1}";
  static constexpr std::string_view FORMAT_PATH_BASHSHELL = "\"{0}\"";
  static constexpr std::string_view PATH_SEPARATORS = "/\\";

  static std::string GetDataRoot();
  static std::string GetStreamingAssetsFile(std::string_view fileName, std::string_view extension = {});
  static std::string GetStreamingAssetsCsv(std::string_view fileName);
  static std::string GetStreamingAssetsPng(std::string_view fileName);
  static std::string GetStreamingAssetsCaf(std::string_view fileName);
  static std::string AppendPathComponent(std::string_view path, std::string_view component);
  static std::string AppendPathExtension(std::string_view path, std::string_view extension);
  static std::string AppendWwwFilePrefix(std::string_view path);
  static std::string AppendWwwJarPrefix(std::string_view path);
  static std::string RemoveLastPathComponent(std::string_view path);
  static std::string RemovePathExtension(std::string_view path);
  // The path without the extension of its last component ("a.b/c" stays as it is).
  static std::string RemoveFileExtension(std::string_view path);
  static std::string ShellString(std::string_view text);
  static std::string ValidatePathSeparators(std::string_view path);
  // The first path below the data root matching the pattern ("ui/icons" or "ui/*.png"); empty
  // when none does. Warns when several match.
  static std::string FindPathByPattern(std::string_view pattern, PathPatternType type);
  static bool IsDirectoryInDirectoriesPattern(std::string_view directory, std::string_view pattern);
};

}  // namespace quillmoor::framework
