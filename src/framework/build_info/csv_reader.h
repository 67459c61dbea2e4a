#pragma once
// A plain CSV reader and writer for authoring data: rows split at line feeds, a row holding
// "[@comment]" left out, fields split at commas that do not follow a double quote. Writing is
// for authoring tools: SaveLineToCSV takes a file name that must be a plain content name, so
// no name can reach outside its folder.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::framework {

class CSVReader {
 public:
  static constexpr std::string_view COMMENT_KEY = "[@comment]";
  static constexpr std::string_view DefaultKeysFile = "Assets/Resources/Texts/Localisation/KeysData.csv";
  static constexpr std::string_view TextsFolder = "Assets/Resources/Texts/";

  static std::vector<std::string> SplitCsvGridByRows(std::string_view text);
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  // grid[column][row], with one empty column and row more than the text needs.
  static std::vector<std::vector<std::string>> SplitCsvGrid(std::string_view text);
  // Quotes doubled, then each comma written as "," so the JSON fits one field.
  static std::string GetJsonStringWithCsvFormat(std::string_view json);

  // One "key,value" line per entry (creating or replacing the file); false when it cannot be
  // written (logged).
  static bool SaveCSV(const std::map<std::string, std::string>& map,
                      const std::filesystem::path& path = std::filesystem::path(DefaultKeysFile));
  // Appends "key,value" to <folder>/<fileName>.csv; false for a name that is not a plain
  // content name or a file that cannot be written (logged).
  static bool SaveLineToCSV(std::string_view key, std::string_view value, std::string_view fileName,
                            const std::filesystem::path& folder = std::filesystem::path(TextsFolder));
  static void DebugOutputGrid(const std::vector<std::vector<std::string>>& grid);
};

}  // namespace quillmoor::framework
