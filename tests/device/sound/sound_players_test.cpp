/*
 * Checks the two components that play sounds through a real SoundManager: one picks configs by
 * key, the other plays a single authored config. PlaySound hands back a wrapper and leaves the
 * sound to its caller, while StartSound has the player remember it under its key, so that
 * StopAllSounds and Deinitialize can end it. Stops show up in the manager after the next frame, so
 * tests step once before counting.
 */
#include "device/sound/sound_players.h"

#include <gtest/gtest.h>

#include <set>

#include "device/sound/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"

namespace quillmoor::device {
namespace {

// The sound type keeps its default, which the manager accepts; only an explicitly unset type is
// refused.
std::shared_ptr<const SoundConfig> MakeConfig(const char* clip, double length, bool loop = false) {
  auto config = std::make_shared<SoundConfig>();
  config->SetClip(engine::AudioClip::CreateSilent(clip, length));
  config->loop = loop;
  return config;
}

class SoundPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    object_ = engine::GameObject::Create("Box");
    player_ = object_->AddComponent<SoundConfigsPlayer>();
    player_->Initialize(&manager_);
    player_->SetSoundsDictionary({{"Drop_Sound", {MakeConfig("a", 1.0), MakeConfig("b", 1.0), MakeConfig("c", 1.0)}},
                                  {"Idle_Sound", {MakeConfig("idle", 1.0, true)}},
                                  {"Empty", {}}});
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // Declared before the player, which keeps a pointer to it, so it is destroyed after the player.
  SoundManager manager_;
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<SoundConfigsPlayer> player_;
};

TEST_F(SoundPlayersTest, UnknownKeysAndEmptyListsFail) {
  // The unary plus turns each lambda into a plain function pointer; the two lambdas have different
  // types and could not share one list otherwise.
  for (auto play : {+[](SoundConfigsPlayer& p) { p.PlaySound("Open_Sound"); },
                    +[](SoundConfigsPlayer& p) { p.StartSound("Open_Sound"); }}) {
    try {
      play(*player_);
      FAIL();
    } catch (const SoundException& error) {
      EXPECT_STREQ(error.what(), "Sound with key Open_Sound was not set in SoundConfigsPlayer");
    }
  }
  // The key exists but has no config to draw from, which fails just like an unknown key.
  EXPECT_THROW(player_->PlaySound("Empty"), SoundException);
  player_->StopSound("Open_Sound");  // never started: nothing
}

TEST_F(SoundPlayersTest, PlaySoundDrawsAmongTheKeysConfigsAndPassesTheCallback) {
  engine::Random::Seed(7);
  std::set<std::string> clips;
  // With even draws, the chance of sixty picks missing one of three configs is about one in ten
  // billion, and the fixed seed makes the run repeatable.
  for (int i = 0; i < 60; ++i) clips.insert(player_->PlaySound("Drop_Sound")->GetConfig()->GetClipName());
  EXPECT_EQ(clips, (std::set<std::string>{"a", "b", "c"}));

  bool finished = false;
  player_->PlaySound("Idle_Sound", [&](const auto&) { finished = true; });
  // The idle sound loops and would not end by itself, so the callback can only come from this
  // stop.
  manager_.StopAll();
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(finished);
}

TEST_F(SoundPlayersTest, StartedSoundsAreKeptPerKeyUntilStopped) {
  player_->StartSound("Idle_Sound");
  player_->StartSound("Idle_Sound");
  auto played = player_->PlaySound("Drop_Sound");
  // Two starts under one key count once; with the drop sound that makes two.
  EXPECT_EQ(manager_.GetActiveSounds().size(), 2u);
  player_->StopAllSounds();  // only the started ones
  engine::FrameLoop::StepFrames(1);
  ASSERT_EQ(manager_.GetActiveSounds().size(), 1u);
  EXPECT_EQ(manager_.GetActiveSounds()[0], played);

  // The key is free again after the stop, so the sound can be started anew.
  player_->StartSound("Idle_Sound");
  EXPECT_EQ(manager_.GetActiveSounds().size(), 2u);
  // Ends the started idle sound but not the drop sound, which the player does not track.
  player_->Deinitialize();
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(manager_.GetActiveSounds().size(), 1u);
}

TEST_F(SoundPlayersTest, SoundPlayerPlaysItsAuthoredConfig) {
  // Needed before deserialising, so that the type name in the JSON can be matched to a component.
  RegisterSoundComponents();
  auto loaded = engine::DeserializeObject(nlohmann::json::parse(R"({"name": "Win", "components": [{"type":
      "SoundPlayer", "fields": {"config": "tank_explosion"}}]})"),
                                          "test");
  // The copy is what gets played, so the config reference must survive instantiation too.
  auto copy = engine::Instantiate(*loaded);
  auto sound = copy->GetComponent<SoundPlayer>();
  sound->StopSound();  // before any play: nothing
  sound->Initialize(&manager_);
  sound->PlaySound();
  ASSERT_NE(sound->GetAudioSourceWrapper(), nullptr);
  EXPECT_EQ(sound->GetAudioSourceWrapper()->GetConfig()->GetClipName(), "tank_explosion");
  sound->StopSound();
  engine::FrameLoop::StepFrames(1);
  // The player keeps the wrapper after stopping; it is no longer valid, but not null.
  EXPECT_FALSE(sound->GetAudioSourceWrapper()->IsValid());
}

}  // namespace
}  // namespace quillmoor::device
