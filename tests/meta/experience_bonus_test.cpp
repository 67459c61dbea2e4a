// The battle experience service as the battles' experience observer feeds it: the deeds in their
// order, the perfect shots counted among them, a null deed refused, and a reset.

#include <gtest/gtest.h>

#include <memory>

#include "battle/level/progression_actions.h"
#include "meta/experience/experience_bonus_service.h"
#include "support/log_capture.h"

namespace quillmoor::meta {
namespace {

TEST(ExperienceBonusServiceTest, KeepsTheDeedsInOrderCountsPerfectShotsAndRefusesANullOne) {
  ExperienceBonusService service;
  IExperienceBonusService& asObserverSeesIt = service;
  const auto hit = std::make_shared<level::EnemyDamagedAction>(30.0f, 100.0f);
  asObserverSeesIt.RegisterLevelAction(std::make_shared<level::PerfectShotProgressionAction>());
  asObserverSeesIt.RegisterLevelAction(hit);
  asObserverSeesIt.RegisterLevelAction(std::make_shared<level::DeconstructionProgressionAction>(true));
  asObserverSeesIt.RegisterLevelAction(std::make_shared<level::PerfectShotProgressionAction>());
  {
    ::quillmoor::testing::LogCapture log;
    asObserverSeesIt.RegisterLevelAction(nullptr);
    EXPECT_TRUE(log.Contains("null level action"));
  }
  ASSERT_EQ(service.Actions().size(), 4u);
  EXPECT_EQ(service.Actions()[1], hit);
  EXPECT_EQ(service.GetPerfectShotsCounter(), 2);
  EXPECT_EQ(service.CurrentLevelExperienceBonus(), 0) << "nothing computes the bonus yet";

  service.ResetLevelExperienceBonus();
  EXPECT_TRUE(service.Actions().empty());
  EXPECT_EQ(service.GetPerfectShotsCounter(), 0);
  EXPECT_EQ(ExperienceBonusService::GetInitQueueServiceAttribute().order, 2999);
}

}  // namespace
}  // namespace quillmoor::meta
