#pragma once
// The level colour schemes the player has seen, and whether each has been used. Read once at
// construction; the in-memory dictionary is authoritative and every change saves all of it.

#include <map>
#include <string>

namespace quillmoor::settings {

class ILevelPrefs {
 public:
  virtual ~ILevelPrefs() = default;
  virtual const std::map<std::string, bool>& OpenedColorSchemes() const = 0;
  // Adds the scheme as unused (an existing entry is logged and reset to unused).
  virtual void AddNewColorScheme(const std::string& colorSchemeId) = 0;
  // Marks the scheme used (an unknown one is logged and added).
  virtual void SetColorSchemeAsUsed(const std::string& colorSchemeId) = 0;
};

class LevelPrefs : public ILevelPrefs {
 public:
  // Reads the store.
  LevelPrefs();

  const std::map<std::string, bool>& OpenedColorSchemes() const override { return colorSchemes_; }
  void AddNewColorScheme(const std::string& colorSchemeId) override;
  void SetColorSchemeAsUsed(const std::string& colorSchemeId) override;

 private:
  void Save() const;

  std::string key_;
  std::map<std::string, bool> colorSchemes_;
};

}  // namespace quillmoor::settings
