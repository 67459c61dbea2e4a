#pragma once
// Facts about the build (version, commit, branch, build number, commit date), read once from the text
// resource "jenkins_build_info": a JSON object of texts that the build writes into its own
// resources folder (<build>/resources, see cmake/QmBuildInfo.cmake), so the values are never
// kept in the sources. Without the resource every key reads as the empty text.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quillmoor::framework {

class BuildInfo {
 public:
  static constexpr std::string_view BuildNumberKey = "BuildNumber";
  static constexpr std::string_view BranchKey = "GitBranch";
  static constexpr std::string_view GitCommitHashKey = "GitCommitHash";
  static constexpr std::string_view VersionKey = "Version";
  static constexpr std::string_view CommitDateKey = "CommitDate";
  static constexpr std::string_view BuildInfoFileResourcePath = "jenkins_build_info";

  static constexpr bool IsDebugBuild = false;
  static constexpr bool IsUaBuild = false;
  static constexpr bool IsChinaBuild = false;

  // Read on first use and held for the run; an unreadable resource is logged and reads as empty.
  static const std::map<std::string, std::string, std::less<>>& BuildInfoDictionary();
  static std::string GetInfoByKey(std::string_view key);

  // Tests: forget the map read.
  static void Reset();
};

}  // namespace quillmoor::framework
