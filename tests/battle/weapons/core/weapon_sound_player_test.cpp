/*
 * Checks how a weapon's sound player starts, records and stops sounds over its uses, and that the
 * sounds named by the weapon templates exist. The fixture gives the player a context pointing at a
 * local sound manager, and the tests compare the manager's active sounds with the player's own
 * list. That list covers one flight, whereas the manager also holds what earlier flights left
 * playing. A separate test walks the template folder and follows each sound name through its
 * config to a file.
 */
#include "battle/weapons/utility/weapon_sound_player.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "battle/terrain/controller/battle_ground.h"
#include "device/sound/sound_config.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "device/sound/sound_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "support/log_capture.h"

namespace quillmoor::weapons {
namespace {

class WeaponSoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    player_ = engine::GameObject::Create("Shell")->AddComponent<WeaponSoundPlayer>();
    data_.SoundManager = &manager_;
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    // The cache is static and would outlive the fixture, carrying loaded configs into the next
    // test.
    device::SoundConfig::ClearCache();
  }

  // Asks the manager and not the player, so sounds from an earlier flight of the same player are
  // seen too.
  std::vector<std::string> Playing() const {
    std::vector<std::string> clips;
    for (const auto& sound : manager_.GetActiveSounds()) clips.push_back(sound->GetConfig()->GetClipName());
    return clips;
  }

  // Declared ahead of data_, which holds its address, and so destroyed after it.
  device::SoundManager manager_;
  WeaponComponentData data_;
  std::shared_ptr<WeaponSoundPlayer> player_;
};

TEST_F(WeaponSoundPlayerTest, PlaysItsSoundOnInitAndLetsItFinishUnlessToldToStop) {
  player_->config = "weapon_homing_whine";
  player_->Initialize(data_);
  EXPECT_EQ(Playing(), std::vector<std::string>{"weapon_homing_whine"});
  ASSERT_EQ(player_->PlayedSounds().size(), 1u);
  player_->Deinitialize();
  // Runs a frame so that a stop, had one been requested, could show in the active list before it
  // is read.
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(Playing().size(), 1u) << "no stopOnDeinit: the sound plays on";

  player_->stopOnDeinit = true;
  player_->config = "weapon_sine_whistle";
  // The first flight's whine is still active here. The player's list holds the whistle alone, so
  // the stop that follows ends the whistle and leaves the whine.
  player_->Initialize(data_);
  EXPECT_EQ(player_->PlayedSounds().size(), 1u) << "a new list for every flight";
  player_->Deinitialize();
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"weapon_homing_whine"}) << "only this flight's sound stopped";
  EXPECT_EQ(player_->PlayedSounds().size(), 1u) << "the list is kept";
}

TEST_F(WeaponSoundPlayerTest, AMultiSoundPlayerWithNoSoundsWarnsAndRecordsNothing) {
  const quillmoor::testing::LogCapture log;
  player_->multiSound = true;
  // configs is still empty and activateOnInit has not been touched, so Initialize tries to play at
  // once and the warning names the object, Shell.
  player_->Initialize(data_);
  EXPECT_TRUE(Playing().empty());
  EXPECT_TRUE(player_->PlayedSounds().empty());
  EXPECT_TRUE(log.Contains("No sounds (id: Shell)"));

  player_->configs = {"weapon_electric_zap", "weapon_freeze_chime"};
  player_->activateOnInit = false;
  player_->Initialize(data_);
  EXPECT_TRUE(Playing().empty()) << "activateOnInit off";
  player_->PlaySound();
  // One call plays one of the two configs. Which one is not fixed, so the next check accepts
  // either.
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_TRUE(Playing()[0] == "weapon_electric_zap" || Playing()[0] == "weapon_freeze_chime") << Playing()[0];

  // The change handler empties the field the current mode has no use for: config while multiSound
  // is on, configs, which holds two names here, once it is off.
  player_->OnMultiSoundChanged();
  EXPECT_TRUE(player_->config.empty());
  player_->multiSound = false;
  player_->OnMultiSoundChanged();
  EXPECT_TRUE(player_->configs.empty());
}

TEST_F(WeaponSoundPlayerTest, WithoutASoundManagerNothingPlays) {
  player_->config = "weapon_homing_whine";
  player_->Initialize(WeaponComponentData{});
  EXPECT_TRUE(player_->PlayedSounds().empty());
  player_->stopOnDeinit = true;
  // With nothing recorded there is nothing to stop, and stopOnDeinit must cope with the empty
  // list.
  player_->Deinitialize();
}

// Every weapon template's sound names a config that loads, whose clip is in the content.
TEST(WeaponSoundContentTest, EveryWeaponSoundNamesALoadableConfig) {
  engine::SceneManager::Reset();
  engine::SetContentRoot(QM_CONTENT_DIR);
  // Templates name their components by type, so the types are registered before the first template
  // is loaded.
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  terrain::RegisterTerrainControllerComponents();
  RegisterWeaponComponents();
  int players = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QM_CONTENT_DIR) / "templates/weapons")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // The template name is the file name without its extension, under the folder:
    // cannon_shell.json is loaded as weapons/cannon_shell.
    auto weapon = engine::LoadTemplate("weapons/" + entry.path().stem().string());
    ASSERT_NE(weapon, nullptr);
    for (const auto& player : weapon->GetComponentsInChildren<WeaponSoundPlayer>(true)) {
      ++players;
      // Collects the names of both modes, so a player passes with either field filled but not with
      // both empty.
      std::vector<std::string> names = player->configs;
      if (!player->config.empty()) names.push_back(player->config);
      EXPECT_FALSE(names.empty());
      for (const auto& name : names) {
        const auto config = device::SoundConfig::Load(name);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(QM_CONTENT_DIR) / "sounds" / (config->GetClipName() + ".wav")))
            << name;
      }
    }
  }
  // Without this count the test would pass on a folder with no templates, or on templates that
  // carry no sound player.
  EXPECT_GT(players, 0) << "the new weapons carry their sounds";
  device::SoundConfig::ClearCache();
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::weapons
