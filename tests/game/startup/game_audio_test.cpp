#include "game/startup/game_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../../battle/weapons/shots/shots_test_support.h"
#include "teams/duel/tank_duel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "support/log_capture.h"

namespace quillmoor::game {
namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::SetContentRoot(QM_CONTENT_DIR);
  }

  // A content clip played once through the registered sound manager; answers its wrapper.
  static std::shared_ptr<device::IAudioSourceWrapper> PlayHit() {
    auto manager = framework::Services::GetService<device::ISoundManager>();
    if (!manager) return nullptr;
    return manager->Play(device::SoundConfig::Load("tank_damage_1"));
  }
  // Steps frames until the sound has left its manager; false when it never does.
  static bool PlaysOut(const std::shared_ptr<device::IAudioSourceWrapper>& sound) {
    for (int i = 0; i < 600 && sound->IsValid(); ++i) engine::FrameLoop::StepFrames(1);
    return !sound->IsValid();
  }
};

TEST_F(GameAudioTest, HeadlessRunsKeepTheSilentBackEndAndServeTheGamesOneSoundManager) {
  std::shared_ptr<device::ISoundManager> held;
  {
    testing::LogCapture log;
    GameAudio audio(false);
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_FALSE(engine::AudioDevice::IsOpen());
    EXPECT_TRUE(log.Lines().empty());

    held = framework::Services::GetService<device::ISoundManager>();
    auto service = std::dynamic_pointer_cast<GameSoundService>(held);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Manager(), &audio.SoundManager());
    auto haptics =
        std::dynamic_pointer_cast<GameTapticService>(framework::Services::GetService<device::ITapticService>());
    ASSERT_NE(haptics, nullptr);
    ASSERT_NE(audio.TapticService(), nullptr);
    EXPECT_EQ(haptics->Service(), audio.TapticService());
    EXPECT_EQ(audio.TapticService()->FindKind("tank_aim"), device::HapticKind::Selection);

    // A sound of the content keeps time on the clock and leaves when it has played.
    auto hit = PlayHit();
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(audio.SoundManager().GetActiveSounds().size(), 1u);
    EXPECT_EQ(audio.SoundManager().GetActiveSounds()[0]->GetSource().GetDeviceChannel(), -1);
    EXPECT_TRUE(PlaysOut(hit));
  }
  // After the game's end the services are gone from the container, and a holder finds them silent.
  EXPECT_EQ(framework::Services::GetService<device::ISoundManager>(), nullptr);
  EXPECT_EQ(framework::Services::GetService<device::ITapticService>(), nullptr);
  EXPECT_EQ(held->Play(device::SoundConfig::Load("tank_damage_1")), nullptr);
  EXPECT_FALSE(held->IsSoundEnabled());
}

// A second game in this process (a test after a battle) plays through its own sound manager: the
// cached getters the battle's holders read do not keep the first game's, silent since it ended.
TEST_F(GameAudioTest, ASecondGameInOneProcessServesItsOwnSoundManagerToTheCachedGetters) {
  {
    GameAudio first(false);
    ASSERT_NE(foundation::CachedServices::SoundManager(), nullptr);
  }
  GameAudio second(false);
  auto cached = foundation::CachedServices::SoundManager();
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached, framework::Services::GetService<device::ISoundManager>());
  auto hit = cached->Play(device::SoundConfig::Load("tank_damage_1"));
  ASSERT_NE(hit, nullptr) << "the cached sound manager is the first game's, silent";
  EXPECT_EQ(second.SoundManager().GetActiveSounds().size(), 1u);
  EXPECT_TRUE(PlaysOut(hit));
}

TEST_F(GameAudioTest, AWindowedRunOpensTheDeviceAndClosesItAtTheEnd) {
  {
    GameAudio audio(true);
    if (!audio.IsDeviceOpen()) GTEST_SKIP() << "SDL's dummy sound driver did not open here";
    EXPECT_TRUE(engine::AudioDevice::IsOpen());
    auto hit = PlayHit();
    ASSERT_NE(hit, nullptr);
    EXPECT_GE(audio.SoundManager().GetActiveSounds()[0]->GetSource().GetDeviceChannel(), 0);
  }
  EXPECT_FALSE(engine::AudioDevice::IsOpen());
}

TEST_F(GameAudioTest, ADeviceThatWillNotOpenLogsOnceAndTheGamePlaysOnSilently) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no_such_sound_driver");
  testing::LogCapture log;
  GameAudio audio(true);
  EXPECT_FALSE(audio.IsDeviceOpen());
  EXPECT_FALSE(engine::AudioDevice::IsOpen());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("silent"));

  auto hit = PlayHit();
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(audio.SoundManager().GetActiveSounds()[0]->GetSource().GetDeviceChannel(), -1);
  EXPECT_TRUE(PlaysOut(hit));
  EXPECT_EQ(log.Lines().size(), 1u) << "playing silently logs nothing more";
}

TEST_F(GameAudioTest, TheDuelsTanksPlayInTheGamesSoundManager) {
  GameAudio audio(false);
  weapons::testing::ResetWorld();
  vehicles::RegisterDuelComponents();
  engine::SceneManager::LoadScene("tank_duel", engine::LoadSceneMode::Single);
  engine::FrameLoop::StepFrames(2);
  auto object = engine::GameObject::Find("Tank Duel");
  ASSERT_NE(object, nullptr);
  vehicles::TankController* tank = object->GetComponent<vehicles::TankDuel>()->Tank(0);
  ASSERT_NE(tank, nullptr);
  ASSERT_TRUE(tank->TryToStartMove(1.0f));
  // The drive's engine sound, besides what the map's permanent zones play as they are laid.
  int drives = 0;
  for (const auto& sound : audio.SoundManager().GetActiveSounds())
    if (sound->GetConfig()->GetClipName() == "tank_move") ++drives;
  EXPECT_EQ(drives, 1);
  tank->FinishMove();
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::PhysicsWorld::Reset();
}

}  // namespace
}  // namespace quillmoor::game
