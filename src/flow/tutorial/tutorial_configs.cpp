/*
 * Turns the two tutorial JSON documents into typed settings objects. LoadFile reads a file below
 * the content root and hands the parsed document to FromJson with a label for error texts.
 * FromJson walks it with nested Readers, one per object, whose growing path makes a failure read
 * like configs[1].parts[0].stateId. An absent field takes its fallback, while a present one of the
 * wrong type throws, an explicit null included. Results are returned only once the whole document
 * has passed, so a failed load yields nothing partial.
 */
#include "flow/tutorial/tutorial_configs.h"

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::flow {
namespace {

// Reads fields of one JSON object, every failure naming the file and the field's path.
class Reader {
 public:
  // Keeps a reference to the JSON, so the document must outlive the reader; source and path are
  // the reader's own. The members are set before the body runs, which lets the object check call
  // Fail.
  Reader(const nlohmann::json& json, std::string source, std::string path)
      : json_(json), source_(std::move(source)), path_(std::move(path)) {
    if (!json_.is_object()) Fail("", "is not an object");
  }
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw engine::ContentError(source_, Path(field) + " " + what);
  }
  // With the path configs[1], the field aimVector gives configs[1].aimVector. At the top level the
  // field stands alone, and an empty field names the object itself, shown as (root) when there is
  // no path.
  std::string Path(const std::string& field) const {
    if (field.empty()) return path_.empty() ? "(root)" : path_;
    return path_.empty() ? field : path_ + "." + field;
  }
  // Null only when the field is absent. A field holding JSON null is still found, and then fails
  // its caller's type check instead of taking the fallback. The pointer leads into the document.
  const nlohmann::json* Find(const std::string& field) const {
    auto it = json_.find(field);
    return it == json_.end() ? nullptr : &*it;
  }
  int Int(const std::string& field, int fallback, engine::ValueRange range = engine::kNonNegative) const {
    const auto* value = Find(field);
    if (!value) return fallback;
    // The test looks at the JSON type, not the value: 3 passes, while 3.0 is stored as a
    // floating-point number and fails.
    if (!value->is_number_integer()) Fail(field, "is not a whole number");
    const auto number = value->get<long long>();
    engine::CheckRange(static_cast<double>(number), range, source_, Path(field));
    return static_cast<int>(number);
  }
  float Float(const std::string& field, float fallback) const {
    const auto* value = Find(field);
    if (!value) return fallback;
    if (!value->is_number()) Fail(field, "is not a number");
    const double number = value->get<double>();
    engine::CheckRange(number, engine::kAnyFinite, source_, Path(field));
    return static_cast<float>(number);
  }
  bool Bool(const std::string& field, bool fallback) const {
    const auto* value = Find(field);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(field, "is not true or false");
    return value->get<bool>();
  }
  std::string String(const std::string& field, const std::string& fallback = {}) const {
    const auto* value = Find(field);
    if (!value) return fallback;
    if (!value->is_string()) Fail(field, "is not a text");
    return value->get<std::string>();
  }
  engine::Vector2 Vector(const std::string& field, engine::Vector2 fallback) const {
    const auto* value = Find(field);
    if (!value) return fallback;
    // The order counts: indexing is reached only for an array of exactly two elements, since
    // indexing another type throws the library's own error and reading past the end of a const
    // array is undefined.
    if (!value->is_array() || value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
      Fail(field, "is not a pair of numbers");
    engine::Vector2 result((*value)[0].get<float>(), (*value)[1].get<float>());
    engine::CheckRange(result.x, engine::kAnyFinite, source_, Path(field));
    engine::CheckRange(result.y, engine::kAnyFinite, source_, Path(field));
    return result;
  }
  std::vector<std::string> Strings(const std::string& field) const {
    std::vector<std::string> result;
    const auto* value = Find(field);
    if (!value) return result;
    if (!value->is_array()) Fail(field, "is not a list");
    for (const auto& item : *value) {
      if (!item.is_string()) Fail(field, "holds something that is not a text");
      result.push_back(item.get<std::string>());
    }
    return result;
  }
  // Each element of an array field, with its own reader.
  template <class F>
  void Each(const std::string& field, F&& read) const {
    const auto* value = Find(field);
    if (!value) return;
    if (!value->is_array()) Fail(field, "is not a list");
    // The index goes into the path, so the third element of parts reports as parts[2]. Each reader
    // is a temporary that lasts for one call, so the callback must not keep a reference to it.
    for (std::size_t i = 0; i < value->size(); ++i)
      read(Reader((*value)[i], source_, Path(field) + "[" + std::to_string(i) + "]"));
  }
  Reader Child(const std::string& field) const {
    // Static because the returned Reader still refers to it after this method ends. An absent
    // child thus reads as an empty object whose fields take their fallbacks.
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* value = Find(field);
    return Reader(value ? *value : empty, source_, Path(field));
  }
  const std::string& Source() const noexcept { return source_; }

 private:
  const nlohmann::json& json_;
  std::string source_;
  std::string path_;
};

nlohmann::json ReadFile(const std::filesystem::path& relativePath) {
  return engine::ReadContentJson(engine::ContentFilePath(engine::GetContentRoot(), relativePath.generic_string(),
                                                         "tutorial settings"));
}

}  // namespace

TutorialGameConfigs TutorialGameConfigs::FromJson(const nlohmann::json& json, const std::string& source) {
  const Reader reader(json, source, "");
  TutorialGameConfigs configs;
  configs.TutorialGamesCount = reader.Int("tutorialGamesCount", 0);
  configs.GamesCountWithoutResult = reader.Int("gamesCountWithoutResult", 0);
  configs.GamesCountWithoutRewards = reader.Int("gamesCountWithoutRewards", 0);
  configs.ContinuousGamesCount = reader.Int("continuousGamesCount", 0);
  configs.UnskippableGamesCount = reader.Int("unskippableGamesCount", 0);
  reader.Each("configs", [&](const Reader& item) {
    auto config = std::make_shared<TutorialGameConfig>();
    config->BattleIndex = item.Int("battleIndex", 0);
    config->HideMenuButton = item.Bool("hideMenuButton", false);
    config->DamageOverridePercent = item.Float("damageOverridePercent", 0.0f);
    // Float lets negatives through, so the sign is tested here; 0 stays valid because it means no
    // override.
    if (config->DamageOverridePercent < 0.0f) item.Fail("damageOverridePercent", "is below 0");
    config->TargetWorldX = item.Float("targetWorldX", 0.0f);
    config->AimTolerance = item.Float("aimTolerance", TutorialGameConfig::DefaultAimTolerance);
    if (config->AimTolerance <= 0.0f) item.Fail("aimTolerance", "is not above 0");
    config->BoxWeaponId = item.String("boxWeaponId");
    // The member's own initial value is the fallback, which keeps the vector defaults in the
    // header; a step's hand scale, for one, stays (1, 1) when absent.
    config->AimVector = item.Vector("aimVector", config->AimVector);
    config->AimPositionCorrection = item.Vector("aimPositionCorrection", config->AimPositionCorrection);
    item.Each("parts", [&](const Reader& partReader) {
      GameTutorialPartConfig part;
      part.StateId = partReader.String("stateId");
      part.HandAnimation = partReader.String("handAnimation");
      part.HandPositionCorrection = partReader.Vector("handPositionCorrection", part.HandPositionCorrection);
      part.HandAngleCorrection = partReader.Float("handAngleCorrection", 0.0f);
      part.HandScaleCorrection = partReader.Vector("handScaleCorrection", part.HandScaleCorrection);
      part.ShouldShow = partReader.Bool("shouldShow", false);
      part.ShouldLock = partReader.Bool("shouldLock", false);
      part.HintAnimationPopup = partReader.String("hintAnimationPopup");
      part.HintLocalizationKey = partReader.String("hintLocalizationKey");
      part.HiddenControls = partReader.Strings("hiddenControls");
      part.SelectedControl = partReader.String("selectedControl");
      config->Parts.push_back(std::move(part));
    });
    configs.Configs.push_back(std::move(config));
  });
  return configs;
}

TutorialGameConfigs TutorialGameConfigs::LoadFile(const std::filesystem::path& relativePath) {
  // The temporary document lives until this full expression ends, long enough for the Readers
  // inside FromJson; the result holds its own strings and numbers.
  return FromJson(ReadFile(relativePath), "content/" + relativePath.generic_string());
}

UiTutorialsStorage UiTutorialsStorage::FromJson(const nlohmann::json& json, const std::string& source) {
  const Reader reader(json, source, "");
  UiTutorialsStorage storage;
  reader.Each("sequences", [&](const Reader& item) {
    // The kind is read first because it decides which class to create; the fields common to both
    // are then filled through the base pointer. Without a kind, the sequence is basic.
    const std::string kind = item.String("kind", "basic");
    std::shared_ptr<UiTutorialSequenceConfig> config;
    if (kind == "upgrade_weapon") {
      auto upgrade = std::make_shared<UpgradeWeaponUiTutorialSequenceConfig>();
      upgrade->TankId = item.String("tankId");
      if (upgrade->TankId.empty()) item.Fail("tankId", "is missing for an upgrade_weapon sequence");
      config = upgrade;
    } else if (kind == "basic") {
      config = std::make_shared<UiTutorialSequenceConfig>();
    } else {
      // Fail never returns, so config is set whenever the code below is reached.
      item.Fail("kind", "is '" + kind + "', allowed basic or upgrade_weapon");
    }
    config->SequenceId = item.String("sequenceId");
    if (config->SequenceId.empty()) item.Fail("sequenceId", "is missing");
    // Tested before the insertion: operator[] on the map would replace the earlier entry while the
    // list kept both, and the two would disagree.
    if (storage.ConfigsDictionary.contains(config->SequenceId))
      item.Fail("sequenceId", "'" + config->SequenceId + "' is given twice");
    config->IsEnabledAfterBattle = item.Int("isEnabledAfterBattle", 0);
    config->ImportantPartIds = item.Strings("importantPartIds");
    item.Each("parts", [&](const Reader& partReader) {
      UiTutorialPartConfig part;
      part.PartId = partReader.String("partId");
      part.UiElementAlias = partReader.String("uiElementAlias");
      part.ShouldLock = partReader.Bool("shouldLock", false);
      part.IsInstantiating = partReader.Bool("isInstantiating", false);
      part.InstantiateTemplate = partReader.String("instantiateTemplate");
      if (!part.InstantiateTemplate.empty() && !engine::IsContentName(part.InstantiateTemplate))
        partReader.Fail("instantiateTemplate", "'" + part.InstantiateTemplate + "' is not a content name");
      // A part without handSettings keeps its defaults: scale (1, 1), angle 0 and an empty
      // animation, for which ShowHand is false. Likewise textSettings below, with width 500 and no
      // text.
      const Reader hand = partReader.Child("handSettings");
      part.Hand.HandAnimation = hand.String("handAnimation");
      part.Hand.Position = hand.Vector("position", part.Hand.Position);
      part.Hand.Scale = hand.Vector("scale", part.Hand.Scale);
      part.Hand.Angle = hand.Float("angle", 0.0f);
      part.Hand.IsFlippedHorizontally = hand.Bool("isFlippedHorizontally", false);
      const Reader text = partReader.Child("textSettings");
      part.Text.LocalizationKey = text.String("localizationKey");
      part.Text.Position = text.Vector("position", part.Text.Position);
      part.Text.Width = text.Float("width", part.Text.Width);
      config->Parts.push_back(std::move(part));
    });
    // The list and the map share one object. The map entry comes first because moving config into
    // the list leaves it null, and its SequenceId could no longer be read.
    storage.ConfigsDictionary[config->SequenceId] = config;
    storage.Configs.push_back(std::move(config));
  });
  return storage;
}

UiTutorialsStorage UiTutorialsStorage::LoadFile(const std::filesystem::path& relativePath) {
  return FromJson(ReadFile(relativePath), "content/" + relativePath.generic_string());
}

}  // namespace quillmoor::flow
