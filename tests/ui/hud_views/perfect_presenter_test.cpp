// The shot callouts from the content's presenter: cooldowns, "tough_nut" taking over and combos.

#include <gtest/gtest.h>

#include "engine/scene/serialization.h"
#include "foundation/flow/callback_list.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/perfect_presenter.h"

namespace quillmoor::ui::testing {
namespace {

// Drives a PerfectController from the content template through two callback lists that the fixture
// owns, one carrying callout ids and one carrying combo numbers. SetUp wraps each list as a
// subscribe and unsubscribe pair, initializes the controller with them and then shows it. The
// tests raise a list and read presenters, counts and cooldowns back from the controller. TearDown
// hides the controller first, while the lists its source refers to are still alive.
class PerfectPresenterTest : public HudViewsTest {
 protected:
  void SetUp() override {
    HudViewsTest::SetUp();
    controller_ = engine::InstantiateTemplate("ui/hud_views/perfect_presenter", &screen_->GetTransform())
                      ->GetComponent<PerfectController>();
    PerfectEventsSource source;
    source.OnPerfectCreated = {[this](std::function<void(const std::string&)> c) { return perfect_.Subscribe(std::move(c)); },
                               [this](int token) { perfect_.Unsubscribe(token); }};
    source.OnComboPerfectCreated = {[this](std::function<void(int)> c) { return combo_.Subscribe(std::move(c)); },
                                    [this](int token) { combo_.Unsubscribe(token); }};
    controller_->Initialize(source);
    controller_->OnShow();
  }
  void TearDown() override {
    controller_->OnHidden();
    HudViewsTest::TearDown();
  }
  // The division is cut to whole steps and two more are added, so a wait overshoots the asked time
  // by more than one step and at most two.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / weapons::testing::kStep) + 2); }

  foundation::CallbackList<const std::string&> perfect_;
  foundation::CallbackList<int> combo_;
  std::shared_ptr<PerfectController> controller_;
};

TEST_F(PerfectPresenterTest, ASecondHitInsideItsCooldownIsDroppedAndAfterItShowsAgain) {
  perfect_.Raise("hit");
  auto first = controller_->ActivePresenter("hit");
  ASSERT_TRUE(first);
  EXPECT_TRUE(controller_->IsInCooldown("hit"));
  perfect_.Raise("hit");
  EXPECT_EQ(controller_->ActivePresenter("hit"), first);
  EXPECT_EQ(controller_->ShownCount(), 1) << "the second hit inside the cooldown is dropped";
  Seconds(1.6);
  EXPECT_FALSE(controller_->IsInCooldown("hit"));
  perfect_.Raise("hit");
  EXPECT_NE(controller_->ActivePresenter("hit"), nullptr);
  EXPECT_EQ(controller_->ShownCount(), 2);
  EXPECT_EQ(controller_->ActiveCount(), 1u) << "the earlier hit's presenter was replaced";
  // A callout without cooldown replaces its own presenter at once.
  perfect_.Raise("critical_hit");
  perfect_.Raise("critical_hit");
  // Two accepted hits and both critical hits make four; the dropped hit is not counted.
  EXPECT_EQ(controller_->ShownCount(), 4);
  EXPECT_EQ(controller_->ActiveCount(), 2u);
  // The exception for an id the content does not know travels out through Raise to whoever raised
  // it.
  EXPECT_THROW(perfect_.Raise("unknown"), PerfectException);
}

TEST_F(PerfectPresenterTest, ToughNutDisplacesTheOtherCallouts) {
  perfect_.Raise("hit");
  perfect_.Raise("no_fuel");
  perfect_.Raise("perfect_shot");
  EXPECT_EQ(controller_->ActiveCount(), 3u);
  perfect_.Raise("tough_nut");
  EXPECT_EQ(controller_->ActiveCount(), 1u);
  EXPECT_TRUE(controller_->ActivePresenter("tough_nut"));
  // A presenter's own hide (its animation's end) removes it.
  controller_->ActivePresenter("tough_nut")->Hide();
  EXPECT_EQ(controller_->ActiveCount(), 0u);
}

TEST_F(PerfectPresenterTest, CombosCountUpInOnePresenterThatGoesAfterTheDelay) {
  combo_.Raise(2);
  auto combo = controller_->ActiveCombo();
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->Combo()->Text(), "2");
  // One second, combo 3, one more second: 2.0 s after the first combo but only 1.0 s after the
  // last, so the presenter stays. The final 0.7 s brings it to 1.7 s after the last, and it goes.
  Seconds(1.0);
  combo_.Raise(3);
  EXPECT_EQ(controller_->ActiveCombo(), combo);
  EXPECT_EQ(combo->Combo()->Text(), "3");
  // The first combo creates the presenter and is not an addition; only the step from 2 to 3
  // counts.
  EXPECT_EQ(combo->Combo()->AddCount(), 1);
  Seconds(1.0);
  EXPECT_TRUE(controller_->ActiveCombo()) << "the delay runs from the last combo";
  Seconds(0.7);
  EXPECT_FALSE(controller_->ActiveCombo());
}

TEST_F(PerfectPresenterTest, HidingTheScreenDropsCooldownsAndPresenters) {
  perfect_.Raise("hit");
  controller_->OnHidden();
  EXPECT_EQ(controller_->ActiveCount(), 0u);
  EXPECT_FALSE(controller_->IsInCooldown("hit"));
  EXPECT_EQ(perfect_.Count(), 0u);
  // Showing again subscribes anew without a second Initialize, so the source given in SetUp must
  // still be usable.
  controller_->OnShow();
  perfect_.Raise("hit");
  EXPECT_TRUE(controller_->ActivePresenter("hit"));
}

}  // namespace
}  // namespace quillmoor::ui::testing
