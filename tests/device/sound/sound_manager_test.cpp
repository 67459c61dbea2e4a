/*
 * Runs SoundManager on silent clips and quarter-second frames, so each position in a clip is an
 * exact sum of steps. Play returns a wrapper that serves as the handle for stopping, fading,
 * muting and pausing. Ending a sound takes effect in a later frame step, which invalidates the
 * wrapper and runs the finish callback; tests therefore step before they look. The fixture
 * collects finished wrappers in the order they arrive.
 */
#include "device/sound/sound_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"

namespace quillmoor::device {
namespace {

// A quarter is exact in binary, so adding up frames brings no drift and a clip of 0.75 ends on its
// third step.
constexpr double kFrame = 0.25;

// Builds a fresh config on each call, so two sounds made this way do not share a config; tests of
// the same-sound rule must keep one and play it repeatedly.
std::shared_ptr<SoundConfig> MakeConfig(double length, SoundType type = SoundType::Common, int priority = 128) {
  auto config = std::make_shared<SoundConfig>();
  config->SetClip(engine::AudioClip::CreateSilent("clip", length));
  config->soundType = type;
  config->priority = priority;
  return config;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::SetContentRoot(QM_CONTENT_DIR);
    SoundConfig::ClearCache();
    engine::AudioClip::ClearCache();
  }
  // The fade test sets the time scale to zero; left like that, later tests on scaled time would
  // stand still.
  void TearDown() override { engine::Time::SetTimeScale(1.0); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(kFrame);
  }
  // The callback captures the fixture, so it must not run after the fixture is gone.
  ISoundManager::FinishPlayCallback Record() {
    return [this](const std::shared_ptr<IAudioSourceWrapper>& wrapper) { finished_.push_back(wrapper); };
  }

  SoundManager manager_;
  std::vector<std::shared_ptr<IAudioSourceWrapper>> finished_;
};

TEST_F(SoundManagerTest, FinishCallbackComesWhenTheClipHasPlayedItsLength) {
  auto wrapper = manager_.Play(MakeConfig(0.75), Record());
  Step(2);
  EXPECT_TRUE(finished_.empty());
  EXPECT_TRUE(wrapper->IsValid());
  // Two frames are 0.5 of 0.75, hence two thirds; the third frame completes the clip and releases
  // it in the same step.
  EXPECT_NEAR(wrapper->GetNormalizedTime(), 2.0 / 3.0, 1e-6);
  Step();
  ASSERT_EQ(finished_.size(), 1u);
  EXPECT_EQ(finished_[0], wrapper);
  EXPECT_FALSE(wrapper->IsValid());
  EXPECT_TRUE(manager_.GetActiveSounds().empty());
  // The handle of a sound that has left does nothing any more.
  EXPECT_FALSE(manager_.Stop(wrapper));
  Step(4);
  EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(SoundManagerTest, StopReleasesInTheNextStepAndLoopsOnlyEndThatWay) {
  auto config = MakeConfig(0.5);
  config->loop = true;
  auto wrapper = manager_.Play(config, Record());
  // Eight frames are 2.0, four times the clip's length, and a looping sound still has not
  // finished.
  Step(8);
  EXPECT_TRUE(finished_.empty());
  EXPECT_TRUE(manager_.Stop(wrapper));
  EXPECT_TRUE(finished_.empty());  // not during Stop
  // The sound is already stopping, so a second Stop reports that it had nothing to do, even though
  // the release is still to come.
  EXPECT_FALSE(manager_.Stop(wrapper));
  Step();
  EXPECT_EQ(finished_.size(), 1u);
  EXPECT_FALSE(wrapper->IsValid());
}

TEST_F(SoundManagerTest, FadeOutRunsOnUnscaledTimeThenStops) {
  engine::Time::SetTimeScale(0.0);  // a paused game still fades
  auto config = MakeConfig(10.0);
  config->volume = 0.8f;
  auto wrapper = manager_.Play(config, Record());
  int faded = 0;
  manager_.StopSoundWithFade(wrapper, 1.0f, [&] { ++faded; });
  // The fade falls in a straight line from the config's volume to zero: 0.8 over four frames loses
  // 0.2 per frame, giving 0.6 after one and 0.2 after three.
  Step();
  EXPECT_NEAR(wrapper->GetVolume(), 0.6f, 1e-5f);
  Step(2);
  EXPECT_NEAR(wrapper->GetVolume(), 0.2f, 1e-5f);
  EXPECT_EQ(faded, 0);
  Step();
  EXPECT_EQ(faded, 1);
  // The fade's own callback came with the fourth frame; one more step makes sure the stop it led
  // to has been carried out and reported.
  Step();
  EXPECT_EQ(finished_.size(), 1u);
  // A null or released wrapper: nothing.
  manager_.StopSoundWithFade(nullptr, 1.0f, [&] { ++faded; });
  manager_.StopSoundWithFade(wrapper, 1.0f, [&] { ++faded; });
  Step(8);
  EXPECT_EQ(faded, 1);
}

TEST_F(SoundManagerTest, SameConfigReplacesAnEarlyPlayUnlessTheCallerDiffers) {
  auto config = MakeConfig(2.0);
  auto first = manager_.Play(config, Record());
  Step();  // 12.5 % played: within the default 20 %
  auto second = manager_.Play(config, Record());
  // Same config but a different caller id, so this neither replaces the second sound nor is
  // replaced by it.
  auto other = manager_.Play(config, Record(), "42");
  Step();
  ASSERT_EQ(finished_.size(), 1u);
  EXPECT_EQ(finished_[0], first);
  Step();  // second is now 25 % through: both keep playing, the map keeps the newer
  auto third = manager_.Play(config, Record());
  Step();
  EXPECT_EQ(finished_.size(), 1u);
  EXPECT_TRUE(second->IsValid());
  EXPECT_TRUE(other->IsValid());
  // When the older one ends, the newer stays stoppable under the shared id.
  Step(5);
  // The second sound has had eight frames, its full 2.0, while the third has had six, or 1.5, and
  // must still be found by Stop.
  EXPECT_FALSE(second->IsValid());
  EXPECT_TRUE(manager_.Stop(third));
}

TEST_F(SoundManagerTest, FullManagerEvictsTheLowestPriorityThenTheFurthestAlong) {
  SoundManager small({.maxSoundsCount = 3});
  auto low = small.Play(MakeConfig(4.0, SoundType::Common, 10));
  Step();
  auto lowLater = small.Play(MakeConfig(4.0, SoundType::Common, 10));
  auto high = small.Play(MakeConfig(4.0, SoundType::Common, 200));
  small.Play(MakeConfig(4.0, SoundType::Common, 200));
  Step();
  // The fourth sound exceeds the limit of three. Both sounds of priority 10 are candidates; the
  // first is 0.25 into its 4.0 and the later one at zero, so the first goes.
  EXPECT_FALSE(low->IsValid());
  EXPECT_TRUE(lowLater->IsValid());
  EXPECT_TRUE(high->IsValid());
}

TEST_F(SoundManagerTest, SwitchesAndBlockingMute) {
  auto common = manager_.Play(MakeConfig(10.0));
  auto music = manager_.Play(MakeConfig(10.0, SoundType::Music));
  manager_.SetSoundEnabled(false);
  EXPECT_TRUE(common->IsMuted());
  EXPECT_FALSE(music->IsMuted());
  // The switch also applies to sounds started while it is off, not just to those already playing.
  EXPECT_TRUE(manager_.Play(MakeConfig(1.0))->IsMuted());
  manager_.SetSoundEnabled(true);
  EXPECT_FALSE(common->IsMuted());

  manager_.SetBlocked(true, "Advertising");
  EXPECT_TRUE(common->IsMuted());
  EXPECT_TRUE(music->IsMuted());
  EXPECT_TRUE(manager_.Play(MakeConfig(1.0, SoundType::Music))->IsMuted());
  // Mute reasons are kept by name, so lifting the block removes only its own and this one still
  // holds.
  manager_.Mute(common, "Tutorial");
  manager_.SetBlocked(false, "Advertising");
  EXPECT_FALSE(music->IsMuted());
  EXPECT_TRUE(common->IsMuted());  // another reason remains
  manager_.Unmute(common, "Tutorial");
  EXPECT_FALSE(common->IsMuted());

  // A muted sound keeps time and ends on time.
  manager_.Mute(common, "Tutorial");
  std::shared_ptr<IAudioSourceWrapper> ended;
  auto shortOne = manager_.Play(MakeConfig(0.5), [&](const auto& wrapper) { ended = wrapper; });
  manager_.Mute(shortOne, "Tutorial");
  // Two frames cover the 0.5 clip; the callback fires although the sound was never audible.
  Step(2);
  EXPECT_EQ(ended, shortOne);
}

TEST_F(SoundManagerTest, PauseReasonsStack) {
  auto wrapper = manager_.Play(MakeConfig(1.0), Record());
  manager_.Pause(wrapper, "A");
  manager_.Pause(wrapper, "B");
  manager_.Unpause(wrapper, "A");
  // Twice the clip's length passes with one reason left. No time was counted meanwhile, so after
  // the last unpause the full four frames are still needed.
  Step(8);
  EXPECT_TRUE(finished_.empty());
  manager_.Unpause(wrapper, "B");
  Step(4);
  EXPECT_EQ(finished_.size(), 1u);
}

TEST_F(SoundManagerTest, RefusesMissingOrUntypedConfigs) {
  try {
    manager_.Play(nullptr);
    // Reached only if Play returns without throwing, which would otherwise let the test pass
    // silently.
    FAIL();
  } catch (const SoundException& error) {
    EXPECT_STREQ(error.what(), "Can't play null sound config");
  }
  auto untyped = MakeConfig(1.0, SoundType::None);
  try {
    manager_.Play(untyped);
    FAIL();
  } catch (const SoundException& error) {
    EXPECT_EQ(std::string(error.what()), "Sound config " + untyped->ToString() + " has unset type of sound");
  }
  EXPECT_TRUE(manager_.GetActiveSounds().empty());
}

TEST_F(SoundManagerTest, ConfigsComeFromContent) {
  auto explosion = SoundConfig::Load("tank_explosion");
  // Pointer equality: a second load returns the cached config. The fixture clears that cache so
  // each test reads from content.
  EXPECT_EQ(SoundConfig::Load("tank_explosion"), explosion);
  EXPECT_NEAR(explosion->GetClip()->GetLength(), 1.2, 1e-3);
  ASSERT_TRUE(explosion->sameSoundIgnoreThreshold.has_value());
  EXPECT_TRUE(SoundConfig::Load("tank_move")->loop);
  EXPECT_NE(SoundConfig::Load("tank_damage_1")->GetName(), SoundConfig::Load("tank_damage_2")->GetName());
  EXPECT_THROW(SoundConfig::Load("missing"), SoundException);
  EXPECT_THROW(SoundConfig::FromJson("bad", nlohmann::json::parse(R"({"clip": "x", "soundType": "Loud"})")),
               SoundException);
  // A clip that does not exist is noticed only when it is asked for, whereas an unknown sound type
  // fails during parsing.
  auto inline_config = SoundConfig::FromJsonOrName("inline", nlohmann::json::parse(R"({"clip": "nowhere"})"));
  EXPECT_THROW(inline_config->GetClip(), SoundException);
}

}  // namespace
}  // namespace quillmoor::device
