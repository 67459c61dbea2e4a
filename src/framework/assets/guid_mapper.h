#pragma once
// The table from asset GUID to project path ("Assets/Resources/ui/icon.png"), read once from the
// manifest <content root>/guids.json that tools/generate_guids.py writes. Main thread only.

#include <string>
#include <string_view>
#include <unordered_map>

namespace quillmoor::framework {

class GUIDMapper {
 public:
  static constexpr std::string_view FILE_NAME = "guids.json";

  // The path of `guid`, or empty (logged) when the table lacks it. Reads the file on first use.
  static std::string GUIDToAssetPath(std::string_view guid);
  static void RuntimeInitialize();
  // Reads the file unless it was read (or found missing) already; a missing file is not retried.
  static void Parse();
  static bool IsParsed();
  // Tests: forgets the table so that the next lookup reads the file again.
  static void Reset();

 private:
  static std::unordered_map<std::string, std::string>& Map();
  static bool isParse_;
};

}  // namespace quillmoor::framework
