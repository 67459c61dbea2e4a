/*
 * Checks that laying a zone plays the sound listed for its type, once at a time per type. Zones
 * are spawned through the manager, which was given the player and the sound service in SetUp; the
 * tests then step frames and read the active sounds and SoundLocks, where a type stays for as long
 * as its sound lasts. The remaining tests cover bad or absent sound settings and loading the
 * entries from a scene file.
 */
#include "battle/weapons/affects/affects_sound_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "affect_test_support.h"
#include "battle/weapons/affects/affects_visualizer.h"
#include "device/sound/sound_config.h"
#include "device/sound/sound_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "support/log_capture.h"

namespace quillmoor::weapons::testing {
namespace {

// The sound list is filled before the manager is initialized, because the player builds its sounds
// from the list at that point. ColdZone is left out on purpose for the missing-sound test.
class AffectsSoundPlayerTest : public AffectTest {
 protected:
  void SetUp() override {
    AffectTest::SetUp();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::Tweens::KillAll();
    player_ = level_->AddComponent<AffectsSoundPlayer>();
    player_->affectsSounds = {{AffectType::FireZone, {"affect_fire_crackle"}, 0.0f},
                              {AffectType::RadiationZone, {"affect_radiation_hum"}, 0.1f}};
    manager_->SetSoundPlayer(player_);
    manager_->Initialize(events_, resolver_, terrain_events_, flow_events_, nullptr, &sounds_);
  }
  void TearDown() override {
    AffectTest::TearDown();
    // Tweens and the sound config cache are static, so they would carry over into the next test if
    // not cleared.
    engine::Tweens::KillAll();
    device::SoundConfig::ClearCache();
  }

  std::vector<std::string> Playing() const {
    std::vector<std::string> clips;
    for (const auto& sound : sounds_.GetActiveSounds()) clips.push_back(sound->GetConfig()->GetClipName());
    return clips;
  }
  void SpawnRadiation() {
    RadiationAffectSpawner spawner(1, 3, Ranges({{30.0f, 32.0f}}), 10, nullptr);
    events_.SpawnAffect(spawner);
  }

  device::SoundManager sounds_;
  std::shared_ptr<AffectsSoundPlayer> player_;
};

TEST_F(AffectsSoundPlayerTest, ZonesOfOneTypeLaidDuringItsSoundPlayOneSound) {
  SpawnFire(Ranges({{0.0f, 2.0f}}));
  SpawnFire(Ranges({{10.0f, 12.0f}}));
  // The second zone is laid as usual; only its sound is held back.
  EXPECT_EQ(manager_->ActiveAffects().size(), 2u);
  EXPECT_EQ(Playing(), std::vector<std::string>{"affect_fire_crackle"});
  EXPECT_TRUE(player_->SoundLocks().contains(AffectType::FireZone));
  // Once it has finished the type is free again.
  for (int i = 0; i < 200 && player_->SoundLocks().contains(AffectType::FireZone); ++i) engine::FrameLoop::StepFrames(1);
  // The loop above stops after 200 frames, so a lock that never clears fails here instead of
  // hanging the test.
  EXPECT_FALSE(player_->SoundLocks().contains(AffectType::FireZone));
  SpawnFire(Ranges({{20.0f, 22.0f}}));
  EXPECT_EQ(Playing(), std::vector<std::string>{"affect_fire_crackle"});

  // A delayed entry plays after its delay, and never when the level ends first.
  SpawnRadiation();
  // The lock is taken when the sound starts, not when the zone is laid, so during the 0.1 delay
  // the type is still free.
  EXPECT_FALSE(player_->SoundLocks().contains(AffectType::RadiationZone));
  engine::FrameLoop::StepFrames(10);
  EXPECT_TRUE(player_->SoundLocks().contains(AffectType::RadiationZone));
  for (int i = 0; i < 200 && player_->SoundLocks().contains(AffectType::RadiationZone); ++i)
    engine::FrameLoop::StepFrames(1);
  SpawnRadiation();
  // Ends the level while the delay is still running. The 12 frames that follow are more than the
  // 10 that were enough above, so a surviving delayed sound would show up as a lock.
  manager_->Deinitialize();
  engine::FrameLoop::StepFrames(12);
  EXPECT_FALSE(player_->SoundLocks().contains(AffectType::RadiationZone));
}

TEST_F(AffectsSoundPlayerTest, AMissingSoundIsReportedWithoutStoppingTheZone) {
  {
    const quillmoor::testing::LogCapture log;
    SpawnCold(Ranges({{0.0f, 4.0f}}));
    EXPECT_EQ(manager_->ActiveAffects().size(), 1u) << "the zone is laid all the same";
    EXPECT_TRUE(log.Contains("No sounds for this affectType: ColdZone"));
  }
  const auto& cold = *manager_->ActiveAffects().front();
  // Initialize is not called again, so the empty list must be noticed at the moment of playing.
  player_->affectsSounds.clear();
  try {
    player_->PlaySoundForAffect(cold);
    FAIL();
  } catch (const AffectException& error) {
    EXPECT_STREQ(error.what(), "Affects sounds is empty");
  }
  // Each type once: a second entry of a type is refused when the sounds are built.
  player_->affectsSounds = {{AffectType::ColdZone, {"affect_cold_wind"}, 0.0f},
                            {AffectType::ColdZone, {"affect_frost_crack"}, 0.0f}};
  // Two entries for ColdZone, though with different clips, are enough to be refused.
  EXPECT_THROW(player_->Initialize(&sounds_), AffectException);
  // Without a sound service nothing plays and nothing fails.
  player_->affectsSounds = {{AffectType::ColdZone, {"affect_cold_wind"}, 0.0f}};
  player_->Initialize(nullptr);
  EXPECT_NO_THROW(player_->PlaySoundForAffect(cold));
  EXPECT_TRUE(player_->SoundLocks().empty());
}

TEST_F(AffectsSoundPlayerTest, TheSceneFileFormReadsItsEntries) {
  // Must come before loading, so that the type name in the file can be turned into a component.
  RegisterAffectsVisualizerComponents();
  const nlohmann::json file = {
      {"name", "Sounds"},
      {"components",
       {{{"type", "AffectsSoundPlayer"},
         {"fields",
          {{"affectsSounds", {{{"affectType", 5}, {"soundConfigs", {"affect_electric_buzz"}}, {"delay", 0.25}}}}}}}}}};
  const auto object = engine::DeserializeObject(file, "sounds.json");
  const auto player = object->GetComponent<AffectsSoundPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->affectsSounds.size(), 1u);
  // The file gives the type as a number, and 5 has to read as ElectricityZone; renumbering the
  // enum would change what saved scenes mean.
  EXPECT_EQ(player->affectsSounds[0].affectType, AffectType::ElectricityZone);
  EXPECT_EQ(player->affectsSounds[0].soundConfigs, std::vector<std::string>{"affect_electric_buzz"});
  EXPECT_FLOAT_EQ(player->affectsSounds[0].delay, 0.25f);
}

}  // namespace
}  // namespace quillmoor::weapons::testing
