// A whole common battle on the level scene, both sides computer-driven, heard through the battle's
// feedback pieces: the announcer rings the bell on hits and says "miss", damage numbers fly over
// the hit tanks, the wind rolls within its bounds every turn, and supply boxes drop by their
// countdown, land and are collected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/bonus_box_manager.h"
#include "battle/flow/feedback/audio_announcer.h"
#include "battle/flow/feedback/background_controller.h"
#include "battle/flow/feedback/experience_observer.h"
#include "battle/flow/feedback/perfect_observer.h"
#include "battle/flow/levels/level.h"
#include "battle/level/bonus_box_events.h"
#include "battle/level/damage_announcers.h"
#include "battle/level/levels/level_config_data.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/sound_config.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/services/cached_services.h"
#include "framework/assets/guid_mapper.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"
#include "support/frame_capture.h"
#include "teams/team_manager.h"

namespace quillmoor::level {
namespace {

// Plays nothing: records each config a play starts; every play ends at the next frame, as short
// clips would.
class RecordingSounds final : public device::ISoundManager {
 public:
  bool IsSoundEnabled() const override { return true; }
  void SetSoundEnabled(bool) override {}
  bool IsMusicEnabled() const override { return true; }
  void SetMusicEnabled(bool) override {}
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>& config,
                                                    FinishPlayCallback finish, std::string_view) override {
    if (config) played.insert(config->GetAssetName());
    if (finish) pending.push_back(std::move(finish));
    return nullptr;
  }
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>&) override { return false; }
  void StopAll() override {}
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>&, float, std::function<void()>) override {}
  void SetBlocked(bool, std::string_view) override {}

  void FinishAll() {
    auto finished = std::move(pending);
    pending.clear();
    for (auto& finish : finished) finish(nullptr);
  }

  std::set<std::string> played;
  std::deque<FinishPlayCallback> pending;
};

class SoundServices final : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<device::ISoundManager> SoundManager() override { return sounds; }
  std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
};

class LevelBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    weapons::testing::ResetWorld();
    engine::Tweens::KillAll();
    engine::ClearTemplateCache();
    engine::SkeletonData::ClearCache();
    device::SoundConfig::ClearCache();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1280, 720);
    engine::FrameLoop::ResetAccumulator();
    foundation::CachedServices::OverrideServicesContainer(services_);
    RegisterLevelComponents();
    engine::SceneManager::LoadScene("levels/common_level", engine::LoadSceneMode::Single);
    level_ = engine::GameObject::Find("Level")->GetComponent<CommonLevel>();
    content_ = engine::GameObject::Find("Content")->GetComponent<CommonLevelContentController>();
    ASSERT_TRUE(level_ && content_);
    content_->leftAiDifficulty = 5;
    content_->rightAiDifficulty = 5;
    // The scene's own line-up gets the game's box numbers.
    content_->bonusBoxGeneralSettings = "settings/Common/BonusBoxGeneralSettings.json";
    content_->bonusBoxSpawnSettings = "settings/Common/BonusBoxSpawnSettings.json";
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::ClearTemplateCache();
    device::SoundConfig::ClearCache();
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  }

  // A prepared battle with wind: the scene's own terrain and colour scheme.
  static std::shared_ptr<CommonLevelInitData> WindyInitData() {
    auto data = std::make_shared<CommonLevelInitData>();
    data->SetPreparedData(std::make_shared<LevelConfigData>("", "", nullptr, nullptr, true), nullptr);
    return data;
  }

  std::shared_ptr<SoundServices> services_ = std::make_shared<SoundServices>();
  std::shared_ptr<CommonLevel> level_;
  std::shared_ptr<CommonLevelContentController> content_;
};

TEST_F(LevelBattleTest, TheFeedbackPiecesStartInTheirPlacesAndStopInTheirs) {
  level_->Initialize(WindyInitData());
  const auto& steps = content_->Steps();
  const auto at = [&](const char* step) {
    const auto found = std::find(steps.begin(), steps.end(), step);
    EXPECT_NE(found, steps.end()) << step;
    return found - steps.begin();
  };
  // Teams, background, terrain objects, announcer, boxes, rewards skipped (no saved currency), AI,
  // experience skipped (no service), perfect shots, boosters.
  EXPECT_LT(at("teams"), at("background"));
  EXPECT_LT(at("background"), at("terrain_objects"));
  EXPECT_LT(at("terrain_objects"), at("audio_announcer"));
  EXPECT_LT(at("audio_announcer"), at("bonus_boxes"));
  EXPECT_LT(at("bonus_boxes"), at("ai"));
  EXPECT_LT(at("ai"), at("perfect"));
  EXPECT_LT(at("perfect"), at("boosters"));
  ASSERT_NE(content_->GetAudioAnnouncer(), nullptr);
  EXPECT_TRUE(content_->GetAudioAnnouncer()->IsInitialized());
  EXPECT_TRUE(content_->GetPerfectObserver()->IsInitialized());
  EXPECT_FALSE(content_->GetExperienceObserver()->IsInitialized());
  ASSERT_NE(content_->GetBackgroundController(), nullptr);
  EXPECT_NE(content_->GetBackgroundController()->CreatedBackground(), nullptr);
  EXPECT_EQ(level_->PerfectEvents(), content_->PerfectEvents());
  EXPECT_NE(level_->PerfectEvents(), nullptr);
  EXPECT_NE(content_->GetBonusBoxManager(), nullptr);

  level_->Deinitialize();
  std::vector<std::string> stopped;
  for (const auto& step : content_->Steps())
    if (step.rfind("teardown:", 0) == 0) stopped.push_back(step.substr(9));
  EXPECT_EQ(stopped, (std::vector<std::string>{"experience", "color_scheme", "terrain", "camera", "ai", "teams",
                                               "weapons", "affects", "background", "terrain_objects",
                                               "audio_announcer", "bonus_boxes", "perfect", "terrain_manager",
                                               "boosters", "capsules", "gameplay_rewards", "wind"}));
  EXPECT_FALSE(content_->GetAudioAnnouncer()->IsInitialized());
  EXPECT_FALSE(content_->GetPerfectObserver()->IsInitialized());
  EXPECT_EQ(content_->GetBackgroundController()->CreatedBackground(), nullptr);
}

TEST_F(LevelBattleTest, AComputerBattleIsAnnouncedNumberedWindyAndSupplied) {
  int requested = 0;
  int landed = 0;
  int collected = 0;
  std::vector<float> winds;
  int turns = 0;
  std::set<std::string> numbers;
  int numbersOverTheirTank = 0;
  int numbersAway = 0;
  bool roundedHalf = false;
  std::vector<settings::LevelResultType> results;
  // Sixty turns of a battle (with the full ±75 wind most shells blow off, so it seldom ends
  // sooner; the windless battles of the level content's test play to their end). Battles of one
  // seed repeat; a few seeds make sure a box is also collected.
  for (int seed = 11; seed < 16 && collected == 0; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::Seed(static_cast<unsigned>(seed));
    results.clear();
    level_->Initialize(WindyInitData());
    LevelFlowEvents* flow = content_->GetLevelFlowEvents();
    ASSERT_NE(flow, nullptr);
    flow->SubscribeOnLevelFinished([&](settings::LevelResultType result) { results.push_back(result); });
    WindPowerCalculator* wind = content_->GetWindPowerCalculator();
    ASSERT_TRUE(wind->IsEnabled());
    flow->SubscribeOnTurnStarted([&](vehicles::VehicleEntity&) {
      ++turns;
      winds.push_back(wind->WindPowerValue());
    });
    IBonusBoxEvents* boxes = content_->BonusBoxEvents();
    ASSERT_NE(content_->GetBonusBoxManager(), nullptr);
    boxes->SubscribeOnBonusBoxRequested([&](const BonusBoxDataPtr&) { ++requested; });
    boxes->SubscribeOnBonusBoxLanded([&](BonusBox&) { ++landed; });
    boxes->SubscribeOnHealBonusBoxCollected([&](const HealsBonusBoxData&, vehicles::VehicleController&) { ++collected; });
    boxes->SubscribeOnWeaponBonusBoxCollected(
        [&](const WeaponBonusBoxData&, vehicles::VehicleController&) { ++collected; });
    boxes->SubscribeOnResourceBonusBoxCollected(
        [&](const ResourceBonusBoxData&, vehicles::VehicleController&) { ++collected; });
    boxes->SubscribeOnDamageAllTanksBonusBoxCollected(
        [&](const DamageAllTanksBonusBoxData&, vehicles::VehicleController&) { ++collected; });
    boxes->SubscribeOnDamageNearestTankBonusBoxCollected(
        [&](const DamageNearestTankBonusBoxData&, vehicles::VehicleController&) { ++collected; });
    boxes->SubscribeOnRandomBonusBoxCollected([&](const RandomBonusBoxData&, vehicles::VehicleController&) { ++collected; });

    // The numbers on show in the last frame (a hidden number's object is reused for a later one).
    std::set<const engine::TextRenderer*> seen;
    const int turnsBefore = turns;
    for (int frame = 0; frame < 60 * 3600 && results.empty() && turns - turnsBefore < 60; ++frame) {
      engine::FrameLoop::StepFrames(1);
      services_->sounds->FinishAll();
      teams::TeamManager* teams = level_->GetTeamManager();
      std::set<const engine::TextRenderer*> shownNow;
      for (const auto& entity : teams->AllVehicleEntities()) {
        vehicles::VehicleController* tank = entity ? entity->Controller() : nullptr;
        auto* announcers = tank ? tank->damageAnnouncersManager.Get() : nullptr;
        if (announcers == nullptr) continue;
        for (const engine::TextRenderer* text : announcers->ShownTexts()) {
          shownNow.insert(text);
          if (seen.contains(text)) continue;
          numbers.insert(text->GetText());
          // A new number starts where its tank stands, above it.
          const engine::Vector3 p = text->GetTransform().GetPosition();
          const engine::Vector3 t = tank->GetTransform().GetPosition();
          if (std::fabs(p.x - t.x) < 3.0f && p.y > t.y && p.y - t.y < 6.0f) ++numbersOverTheirTank;
          else ++numbersAway;
        }
      }
      seen = std::move(shownNow);
      // Mid-battle, a half damage on a live tank reads as the even neighbour.
      if (!roundedHalf && frame == 600) {
        for (const auto& entity : teams->AllVehicleEntities()) {
          auto* announcers = entity->Controller() ? entity->Controller()->damageAnnouncersManager.Get() : nullptr;
          if (announcers == nullptr || entity->Controller()->CurrentHealthPoints() < 1) continue;
          announcers->Announce(12.5f, {0.0f, 0.0f});
          const auto shown = announcers->ShownTexts();
          ASSERT_FALSE(shown.empty());
          EXPECT_EQ(shown.back()->GetText(), "12");
          seen.insert(shown.back());
          roundedHalf = true;
          break;
        }
      }
    }
    ASSERT_LE(results.size(), 1u);
    if (!results.empty()) EXPECT_EQ(results.front(), level_->GetTeamManager()->Result());
    else EXPECT_EQ(turns - turnsBefore, 60) << "the battle stalled";
    level_->Deinitialize();
    engine::FrameLoop::StepFrames(1);
  }

  EXPECT_TRUE(roundedHalf);
  // The announcer rang on hits and said "miss" after shots that hit nobody else.
  EXPECT_TRUE(services_->sounds->played.contains("announcer_damage_bell"));
  EXPECT_TRUE(services_->sounds->played.contains("announcer_miss"));
  // Numbers flew from the hit tanks, each a whole number.
  EXPECT_FALSE(numbers.empty());
  EXPECT_GT(numbersOverTheirTank, 0);
  EXPECT_EQ(numbersAway, 0);
  for (const auto& text : numbers) EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
  // Every turn rolled its wind within ±75, and not always the same.
  ASSERT_EQ(static_cast<int>(winds.size()), turns);
  ASSERT_GT(turns, 2);
  for (float value : winds) EXPECT_LE(std::fabs(value), 75.0f);
  EXPECT_GT(std::set<float>(winds.begin(), winds.end()).size(), 1u);
  // Boxes came down, landed and went to a tank.
  EXPECT_GT(requested, 0);
  EXPECT_GT(landed, 0);
  EXPECT_LE(landed, requested);
  EXPECT_GT(collected, 0);
}

// What a player sees of a running battle (needs OpenGL: the CTest entry
// "LevelBattlePixelTest.UnderXvfb" runs it under a virtual X server): the number of a hit flying
// over the tank in its yellow, and a supply box falling in its wooden colours. With
// QM_COMMON_BATTLE_SHOT set to a file the frame is also written there (the README's picture).
class LevelBattlePixelTest : public LevelBattleTest {
 protected:
  void SetUp() override {
    std::string whyNot;
    context_ = engine::OffscreenContext::Create(whyNot);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
    LevelBattleTest::SetUp();
  }
  void TearDown() override {
    if (!context_) return;
    LevelBattleTest::TearDown();
    engine::Texture::ClearCache();
    context_.reset();
  }
  std::unique_ptr<engine::OffscreenContext> context_;
};

TEST_F(LevelBattlePixelTest, AHitsNumberFliesOverItsTankWhileABoxFalls) {
  engine::Random::Seed(5u);
  level_->Initialize(std::make_shared<CommonLevelInitData>());
  BonusBoxDataPtr falling;
  content_->BonusBoxEvents()->SubscribeOnBonusBoxRequested([&](const BonusBoxDataPtr& data) { falling = data; });
  content_->BonusBoxEvents()->SubscribeOnBonusBoxLanded([&](BonusBox& box) {
    if (falling == box.Data()) falling.reset();
  });
  // Play until a shot's number shows over a tank.
  const engine::TextRenderer* number = nullptr;
  vehicles::VehicleController* hit = nullptr;
  for (int frame = 0; frame < 60 * 600 && number == nullptr; ++frame) {
    engine::FrameLoop::StepFrames(1);
    services_->sounds->FinishAll();
    for (const auto& entity : level_->GetTeamManager()->AllVehicleEntities()) {
      auto* announcers = entity->Controller() ? entity->Controller()->damageAnnouncersManager.Get() : nullptr;
      if (announcers != nullptr && !announcers->ShownTexts().empty()) {
        number = announcers->ShownTexts().back();
        hit = entity->Controller();
        break;
      }
    }
  }
  ASSERT_NE(number, nullptr) << "no hit in ten minutes";
  // A box asked for from the developer menu comes down while the number still flies.
  if (!falling) {
    BonusBoxDebugData request;
    request.BonusBoxType = BonusBoxType::Heals;
    BonusBoxesTab::OnBonusBoxSpawnRequested().Invoke(request);
  }
  ASSERT_TRUE(falling) << "no box came down";
  engine::FrameLoop::StepFrames(12);
  ASSERT_TRUE(falling) << "the box landed at once";
  ASSERT_FALSE(hit->damageAnnouncersManager.Get()->ShownTexts().empty()) << "the number is gone already";
  number = hit->damageAnnouncersManager.Get()->ShownTexts().back();
  ASSERT_NE(falling->BoxTransform(), nullptr);

  // The view takes in the number and the box, as the battle camera would between them.
  const engine::Vector3 text = number->GetTransform().GetPosition();
  const engine::Vector3 box = falling->BoxTransform()->GetPosition();
  engine::Camera* camera = engine::Camera::GetMain();
  ASSERT_NE(camera, nullptr);
  const float width = std::fabs(text.x - box.x) + 12.0f;
  const float height = std::fabs(text.y - box.y) + 8.0f;
  camera->GetTransform().SetPosition({(text.x + box.x) * 0.5f, (text.y + box.y) * 0.5f, -10.0f});
  camera->SetOrthographicSize(std::max(height, width * 9.0f / 16.0f) * 0.5f);
  const ::quillmoor::testing::FrameCapture frames(*camera, 1280, 720);
  auto image = frames.Shot("common_battle.png");
  ASSERT_TRUE(image.has_value());
  if (const char* shot = std::getenv("QM_COMMON_BATTLE_SHOT")) image->SavePng(shot);

  // Count the pixels of a colour within a world square around a point.
  const auto count = [&](engine::Vector3 at, float half, auto&& matches) {
    int found = 0;
    const engine::Vector2 low = frames.ToPixel({at.x - half, at.y + half});
    const engine::Vector2 high = frames.ToPixel({at.x + half, at.y - half});
    for (int y = std::max(0, static_cast<int>(low.y)); y < std::min(frames.Height(), static_cast<int>(high.y)); ++y)
      for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(frames.Width(), static_cast<int>(high.x)); ++x)
        if (matches(image->GetPixel(x, y))) ++found;
    return found;
  };
  // The number's yellow (#FFDB4C, fading towards the ground's colours at its edges).
  const int yellow = count(text, 1.2f, [](engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 140; });
  EXPECT_GT(yellow, 8) << "no yellow number over the hit tank";
  // The box's wooden planks and the heal sign's white cross on green.
  const engine::Vector3 boxCentre{box.x, box.y + 0.6f, box.z};
  const int wood = count(boxCentre, 0.9f, [](engine::Color32 c) {
    return c.r > 90 && c.r < 210 && c.g > 50 && c.g < 150 && c.b < 90 && c.r > c.g + 25;
  });
  const int green = count(boxCentre, 0.9f, [](engine::Color32 c) { return c.g > 140 && c.r < 120 && c.b < 120; });
  EXPECT_GT(wood, 20) << "no wooden box where the box falls";
  EXPECT_GT(green, 4) << "no heal sign on the falling box";
  level_->Deinitialize();
}

}  // namespace
}  // namespace quillmoor::level
