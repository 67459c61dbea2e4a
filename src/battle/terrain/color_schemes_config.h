#pragma once
// Which colour scheme a battle of one level type gets, and the loader that reads the chosen one.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/color_scheme.h"

namespace quillmoor::terrain {

// Colour scheme id → content path (relative to the content root), in authored order.
using ColorSchemeStorage = std::vector<std::pair<std::string, std::string>>;

class ColorSchemesConfig {
 public:
  std::string levelType;
  ColorSchemeStorage colorSchemesStorage;
  std::map<int, std::string> predefinedColorSchemes;  // level number → id
  std::vector<std::string> defaultColorSchemes;

  const std::string& Key() const noexcept { return levelType; }
  const ColorSchemeStorage& ColorSchemesStorage() const noexcept { return colorSchemesStorage; }

  // Reads {"levelType", "colorSchemes": [{"id", "path"}], "predefinedColorSchemes": {"3": id},
  // "defaultColorSchemes": [id]}. Throws TerrainException for a bad shape.
  static ColorSchemesConfig FromJson(const nlohmann::json& json);

  // A predefined id for the level, else the first opened and never played id (reported through the
  // callback), else a random pick among used opened and default ids, else any stored id but the
  // excluded one; nothing when none is left. `random` defaults to a shared engine.
  std::optional<std::string> GetRandomColorSchemeId(const std::map<std::string, bool>& openedColorSchemes,
                                                    int currentLevel,
                                                    const std::optional<std::string>& exceptColorSchemeId,
                                                    const std::function<void(const std::string&)>& onNewColorSchemeUsed,
                                                    std::mt19937* random = nullptr) const;
};

class ColorSchemeLoader {
 public:
  void Initialize(ColorSchemeStorage colorSchemeStorage) { storage_ = std::move(colorSchemeStorage); }
  // Loads the id's file from the content root. Throws foundation::AssetReferenceNotFoundException for
  // an id the storage lacks and TerrainException for a file that cannot be read.
  void LoadById(const std::string& colorSchemeId);
  void Unload();

  const ColorScheme* CurrentColorScheme() const noexcept { return current_ ? &*current_ : nullptr; }
  const std::optional<std::string>& CurrentColorSchemeId() const noexcept { return current_id_; }

 private:
  ColorSchemeStorage storage_;
  std::optional<ColorScheme> current_;
  std::optional<std::string> current_id_;
};

}  // namespace quillmoor::terrain
