// The names the battle screen's health bars show: a fort or a kamikaze unit is looked up among the
// custom vehicles when the garage has no tank of its id, and each shipped one has a localized name.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/content.h"
#include "engine/scene/serialization.h"
#include "teams/services/custom_vehicles_service.h"
#include "ui/hud/level_hud_settings.h"

namespace quillmoor::ui {
namespace {

TEST(HealthBarNamesTest, FortsAndKamikazeUnitsAreNamedFromTheCustomVehiclesWithATermInEveryLanguage) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  auto custom = std::make_shared<teams::CustomVehiclesService>(teams::VehiclesStorage::Load());
  const auto lookup = HealthBarVehicleConfigLookup(nullptr, custom);
  const auto terms = engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "localization/terms.json");
  ASSERT_TRUE(terms.contains("terms"));
  for (const char* id : {"fort_bunker", "fort_cannon_tower", "kamikadze_drone", "kamikadze_roller"}) {
    SCOPED_TRACE(id);
    const auto config = lookup(id);
    ASSERT_NE(config, nullptr) << "no config: the bar would show no name";
    const std::string& key = config->NameLocalizationKey();
    ASSERT_FALSE(key.empty());
    ASSERT_TRUE(terms["terms"].contains(key)) << key;
    for (const auto& language : terms["languages"]) {
      const std::string name = language["name"].get<std::string>();
      ASSERT_TRUE(terms["terms"][key].contains(name)) << key << " in " << name;
      EXPECT_FALSE(terms["terms"][key][name].get<std::string>().empty()) << key << " in " << name;
    }
  }
  EXPECT_EQ(lookup("no_such_vehicle"), nullptr);
  EXPECT_EQ(HealthBarVehicleConfigLookup(nullptr, nullptr)("fort_bunker"), nullptr) << "without services: no name";
}

}  // namespace
}  // namespace quillmoor::ui
