/*
 * Drives the touch service by direct calls, by emulated drags and by engine touches dispatched
 * through a TouchesHandler, and checks the position track it keeps per finger. A track opens when
 * a finger goes down, grows with its moves, is passed whole to the ended listeners and then leaves
 * the service's list. The fixture's listeners copy what they receive into three vectors that the
 * tests compare. Tests that go through the handler assign it first and then call Start(), which
 * initialises the service. Game time, the UI hit test, the touch source and the content root are
 * global, so they are reset or put back.
 */
#include "foundation/touch/touch_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/container/service_container.h"
#include "engine/core/time.h"

namespace quillmoor::foundation {
namespace {

using engine::Vector2;

// Holds a copy of the positions as they were during the callback, because the service goes on
// changing the track, or drops it, afterwards.
struct Recorded {
  int finger;
  std::vector<Vector2> positions;
};

// Leaves out the time of each entry so that a track can be compared with a plain list of points.
std::vector<Vector2> PositionsOf(const TouchInfo& info) {
  std::vector<Vector2> positions;
  for (const auto& entry : info.fingerPositionsInfo) positions.push_back(entry.position);
  return positions;
}

class TouchServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    service_ = std::make_shared<TouchService>();
    service_->AddOnTouchBegan([this](int id, const TouchInfo& info) { began_.push_back({id, PositionsOf(info)}); });
    service_->AddOnTouchMove([this](int id, const TouchInfo& info) { moved_.push_back({id, PositionsOf(info)}); });
    service_->AddOnTouchEnded([this](int id, const TouchInfo& info) { ended_.push_back({id, PositionsOf(info)}); });
  }
  void TearDown() override { engine::Time::Reset(); }

  // Expects initialisation to finish inside the call: the completion callback writes to a local
  // variable that is checked straight after, and a failure callback fails the test.
  void Start() {
    framework::ServiceContainer unused;
    int completed = 0;
    service_->InitializeService(
        unused, [&completed] { ++completed; },
        [](framework::IInitializableService*, framework::InitializationStatus) { ADD_FAILURE(); });
    EXPECT_EQ(completed, 1);
  }

  std::shared_ptr<TouchService> service_;
  std::vector<Recorded> began_, moved_, ended_;
};

TEST_F(TouchServiceTest, TrackRecordsPositionsWithGameTimeFromDownToUp) {
  service_->TouchBegan(3, {10, 20});
  engine::Time::AdvanceFrame(0.5);
  service_->TouchMoved(3, {11, 21});
  engine::Time::AdvanceFrame(0.25);
  service_->TouchMoved(3, {12, 22});

  ASSERT_EQ(service_->TouchInfos().size(), 1u);
  const auto track = service_->TouchInfos()[0].fingerPositionsInfo;
  ASSERT_EQ(track.size(), 3u);
  EXPECT_FLOAT_EQ(track[0].time, 0.0f);
  EXPECT_FLOAT_EQ(track[1].time, 0.5f);
  // Times are running totals, not gaps between entries: 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(track[2].time, 0.75f);

  service_->TouchEnded(3);
  ASSERT_EQ(began_.size(), 1u);
  EXPECT_EQ(began_[0].positions, (std::vector<Vector2>{{10, 20}}));
  ASSERT_EQ(moved_.size(), 2u);
  // The move listener runs after the new position is added: the second move already sees the start
  // and both moves.
  EXPECT_EQ(moved_[1].positions.size(), 3u);
  ASSERT_EQ(ended_.size(), 1u);
  EXPECT_EQ(ended_[0].finger, 3);
  // Lifting adds no entry of its own; the track ends at the last move.
  EXPECT_EQ(ended_[0].positions, (std::vector<Vector2>{{10, 20}, {11, 21}, {12, 22}}));
  EXPECT_EQ(service_->TouchesCount(), 0);
}

TEST_F(TouchServiceTest, EventsForFingersInTheWrongStateAreIgnored) {
  service_->TouchMoved(1, {1, 1});  // never down
  service_->TouchEnded(1);
  EXPECT_TRUE(moved_.empty());
  EXPECT_TRUE(ended_.empty());

  service_->TouchBegan(1, {5, 5});
  service_->TouchBegan(1, {9, 9});  // already down: keeps its first entry
  EXPECT_EQ(began_.size(), 1u);
  EXPECT_EQ(PositionsOf(service_->TouchInfos()[0]), (std::vector<Vector2>{{5, 5}}));

  service_->TouchEnded(1);
  // The first lift removed the track, so this one finds nothing to end and raises no event.
  service_->TouchEnded(1);
  EXPECT_EQ(ended_.size(), 1u);
}

TEST_F(TouchServiceTest, TwoFingersKeepTheirOrderAndTheFirstLiftsWithItsFullTrack) {
  // The higher id goes down first, so the order checked below is that of going down and not that
  // of the ids.
  service_->EmulateDragBegan(7, {0, 0});
  service_->EmulateDragBegan(2, {100, 100});
  service_->EmulateDrag(7, {1, 0});
  EXPECT_EQ(service_->TouchesCount(), 2);
  // A copy, so the drag that follows cannot change it and the two snapshots can be compared.
  const auto before = service_->TouchInfos();
  ASSERT_EQ(before.size(), 2u);
  service_->EmulateDrag(2, {101, 100});
  const auto after = service_->TouchInfos();
  for (std::size_t i = 0; i < before.size(); ++i) {  // same finger at the same place
    EXPECT_EQ(before[i].fingerPositionsInfo[0].position, after[i].fingerPositionsInfo[0].position);
  }

  service_->EmulateDragEnd(7);
  ASSERT_EQ(ended_.size(), 1u);
  EXPECT_EQ(ended_[0].positions, (std::vector<Vector2>{{0, 0}, {1, 0}}));
  EXPECT_EQ(service_->TouchesCount(), 1);
  // Finger 2 has moved up to index 0, so an index into the list does not identify a finger once
  // another has lifted.
  EXPECT_EQ(PositionsOf(service_->TouchInfos()[0]).front(), (Vector2{100, 100}));
}

TEST_F(TouchServiceTest, LongDragKeepsABoundedTrackWithItsStartAndLatestPositions) {
  service_->maxTrackLength = 4;
  service_->TouchBegan(0, {0, 0});
  for (int i = 1; i <= 100; ++i) service_->TouchMoved(0, {static_cast<float>(i), 0});
  // Of 101 positions the limit of 4 keeps the first, 0, and the latest three, 98 to 100; the ones
  // between are dropped as the drag goes on.
  EXPECT_EQ(PositionsOf(service_->TouchInfos()[0]), (std::vector<Vector2>{{0, 0}, {98, 0}, {99, 0}, {100, 0}}));
}

TEST_F(TouchServiceTest, LockingIsOneFlagAndSwitchesTheEventSystemAndHandler) {
  auto events = engine::GameObject::CreateDetached("EventSystem");
  service_->eventSystem = engine::Handle<engine::GameObject>(events);
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  int locked = 0, unlocked = 0;
  service_->AddOnTouchesLocked([&locked] { ++locked; });
  service_->AddOnTouchesUnlocked([&unlocked] { ++unlocked; });

  service_->LockTouches();
  // Locking again raises no second event: listeners hear about a change of state, not about each
  // call.
  service_->LockTouches();
  EXPECT_EQ(locked, 1);
  EXPECT_TRUE(service_->IsTouchesLocked());
  EXPECT_FALSE(events->IsActiveSelf());
  EXPECT_FALSE(service_->touchesHandler->IsInputEnabled());

  service_->UnlockTouches();
  service_->UnlockTouches();
  EXPECT_EQ(unlocked, 1);
  EXPECT_FALSE(service_->IsTouchesLocked());
  EXPECT_TRUE(events->IsActiveSelf());
  EXPECT_TRUE(service_->touchesHandler->IsInputEnabled());
}

// The position may be left out for phases where the test does not depend on it, such as a lift.
engine::Touch MakeTouch(int finger, engine::TouchPhase phase, Vector2 position = {}) {
  engine::Touch touch;
  touch.fingerId = finger;
  touch.phase = phase;
  touch.position = position;
  return touch;
}

TEST_F(TouchServiceTest, HandlerFeedsEngineTouchesIntoTracks) {
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  auto& handler = *service_->touchesHandler;
  using P = engine::TouchPhase;
  handler.Dispatch({MakeTouch(0, P::Began, {1, 1}), MakeTouch(1, P::Began, {50, 50})});
  // The stationary touch adds no entry: finger 1 ends up with two positions below, not with {50,
  // 50} twice.
  handler.Dispatch({MakeTouch(0, P::Moved, {2, 1}), MakeTouch(1, P::Stationary, {50, 50})});
  handler.Dispatch({MakeTouch(0, P::Ended, {2, 1}), MakeTouch(1, P::Moved, {51, 50})});
  ASSERT_EQ(ended_.size(), 1u);
  EXPECT_EQ(ended_[0].positions, (std::vector<Vector2>{{1, 1}, {2, 1}}));
  EXPECT_EQ(PositionsOf(service_->TouchInfos()[0]), (std::vector<Vector2>{{50, 50}, {51, 50}}));
  // A cancelled touch closes its track just as a lift does, otherwise the finger would stay in the
  // count.
  handler.Dispatch({MakeTouch(1, P::Canceled, {51, 50})});
  EXPECT_EQ(service_->TouchesCount(), 0);
}

TEST_F(TouchServiceTest, WhileLockedNewFingersAreIgnoredButHeldOnesStillLift) {
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  auto& handler = *service_->touchesHandler;
  using P = engine::TouchPhase;
  handler.Dispatch({MakeTouch(0, P::Began, {1, 1})});
  service_->LockTouches();
  // Neither touch has an effect while locked: the held finger's move is not reported and the new
  // finger gets no track.
  handler.Dispatch({MakeTouch(0, P::Moved, {2, 2}), MakeTouch(1, P::Began, {9, 9})});
  EXPECT_EQ(service_->TouchesCount(), 1);
  EXPECT_TRUE(moved_.empty());
  // Finger 1 was ignored when it went down, so its lift raises no event either; only finger 0
  // ends.
  handler.Dispatch({MakeTouch(0, P::Ended), MakeTouch(1, P::Ended)});
  EXPECT_EQ(service_->TouchesCount(), 0);  // finger 0 is not left stuck after unlocking
  ASSERT_EQ(ended_.size(), 1u);
  EXPECT_EQ(ended_[0].finger, 0);

  service_->UnlockTouches();
  handler.Dispatch({MakeTouch(0, P::Began, {3, 3})});  // the same finger can go down again
  EXPECT_EQ(service_->TouchesCount(), 1);
}

// The UI's part of the screen for the tests below: everything left of x = 100.
bool LeftStripIsUi(Vector2 position) { return position.x < 100.0f; }

TEST_F(TouchServiceTest, AFingerDownOverTheUiStaysTheUisUntilItLiftsAndTheWheelThereIsIgnored) {
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  auto& handler = *service_->touchesHandler;
  // The hit test is shared by all handlers, so the earlier one is kept and put back at the end of
  // the test.
  const auto previous = TouchesHandler::GetUiHitTest();
  TouchesHandler::SetUiHitTest(&LeftStripIsUi);
  using P = engine::TouchPhase;
  // Finger 0 goes down on the UI and drags out over the battle; finger 1 goes down beside it.
  handler.Dispatch({MakeTouch(0, P::Began, {50, 50}), MakeTouch(1, P::Began, {300, 50})});
  // At x = 400 finger 0 is well outside the strip but is still ignored: the place where it went
  // down, x = 50, decides for the whole touch.
  handler.Dispatch({MakeTouch(0, P::Moved, {400, 50}), MakeTouch(1, P::Moved, {310, 50})});
  EXPECT_EQ(service_->TouchesCount(), 1);
  ASSERT_EQ(began_.size(), 1u);
  EXPECT_EQ(began_[0].finger, 1);
  ASSERT_EQ(moved_.size(), 1u);
  EXPECT_EQ(moved_[0].finger, 1);
  handler.Dispatch({MakeTouch(0, P::Ended, {400, 50}), MakeTouch(1, P::Ended, {310, 50})});
  EXPECT_EQ(ended_.size(), 1u);
  // Lifted, the same finger belongs to the battle again when it goes down beside the UI.
  handler.Dispatch({MakeTouch(0, P::Began, {200, 50})});
  EXPECT_EQ(service_->TouchesCount(), 1);
  // Ends the last real touch, because a finger that is still down would suppress the wheel pinches
  // below.
  handler.Dispatch({MakeTouch(0, P::Canceled, {200, 50})});

  began_.clear();
  handler.DispatchPinch(1.0f, {60, 300});
  EXPECT_TRUE(began_.empty()) << "a wheel turn over the UI pinches nothing";
  handler.DispatchPinch(1.0f, {600, 300});
  // One wheel turn puts down two fingers, so the began listener runs twice.
  EXPECT_EQ(began_.size(), 2u);
  TouchesHandler::SetUiHitTest(previous);
}

TEST_F(TouchServiceTest, HandlerUpdateReadsTheConfiguredSource) {
  // Static so that the lambda can use it without a capture and return a reference that stays valid
  // after the call.
  static std::vector<engine::Touch> frame;
  frame = {MakeTouch(4, engine::TouchPhase::Began, {7, 8})};
  const auto previous = TouchesHandler::GetTouchSource();
  TouchesHandler::SetTouchSource([]() -> const std::vector<engine::Touch>& { return frame; });
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  service_->touchesHandler->Update();
  // Put back before the ASSERT, which leaves the test on failure and would skip anything after it.
  TouchesHandler::SetTouchSource(previous);
  ASSERT_EQ(began_.size(), 1u);
  EXPECT_EQ(began_[0].finger, 4);
}

}  // namespace
}  // namespace quillmoor::foundation

#include "engine/scene/serialization.h"

namespace quillmoor::foundation {
namespace {

TEST(TouchServiceTemplateTest, ShippedTemplateWiresTheCanvasHandler) {
  TouchService::Register();
  const auto previous_root = engine::GetContentRoot();
  engine::SetContentRoot(QM_CONTENT_DIR);
  auto service_template = engine::LoadTemplate("services/touch");
  // Restored right after the load, ahead of the assertions, so that a failing one cannot leave the
  // changed root to later tests.
  engine::SetContentRoot(previous_root);
  auto service = service_template->GetComponent<TouchService>();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->touchesHandler, nullptr);
  EXPECT_TRUE(service->defaultTouchCanvas);
}

TEST_F(TouchServiceTest, AWheelTurnIsATwoFingerPinchAroundThePointer) {
  service_->touchesHandler = std::make_shared<TouchesHandler>();
  Start();
  auto& handler = *service_->touchesHandler;
  handler.wheelPinchPixels = 40.0f;
  // What a pinch listener sees on the second finger's move: both tracks moved once.
  std::vector<std::vector<Vector2>> seen;
  // Tracks have to be read during the callback, as both fingers have lifted by the time
  // DispatchPinch returns. Each move overwrites the last reading, so the final move's state
  // remains.
  service_->AddOnTouchMove([this, &seen](int, const TouchInfo&) {
    if (service_->TouchesCount() != 2) return;
    const auto infos = service_->TouchInfos();
    seen = {PositionsOf(infos[0]), PositionsOf(infos[1])};
  });
  handler.DispatchPinch(2.0f, {500, 300});
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(seen[0].size(), 2u);
  ASSERT_EQ(seen[1].size(), 2u);
  const float before = seen[1][0].x - seen[0][0].x;
  const float after = seen[1][1].x - seen[0][1].x;
  // The whole gap grows by 2 turns × 40 pixels = 80; that is the sum for both fingers, not the
  // distance each one travels.
  EXPECT_FLOAT_EQ(after - before, 80.0f) << "turning the wheel up spreads the fingers";
  // The midpoint of the two starting positions is the pointer's x, so the pinch is centred on it.
  EXPECT_FLOAT_EQ((seen[0][0].x + seen[1][0].x) * 0.5f, 500.0f);
  EXPECT_EQ(service_->TouchesCount(), 0) << "both fingers lift in the same frame";

  // No turn, or a real finger down: nothing.
  began_.clear();
  handler.DispatchPinch(0.0f, {500, 300});
  EXPECT_TRUE(began_.empty());
  handler.Dispatch({MakeTouch(0, engine::TouchPhase::Began, {1, 1})});
  handler.DispatchPinch(-1.0f, {500, 300});
  // Just the real finger remains; the wheel turn neither added fingers nor lifted this one.
  EXPECT_EQ(service_->TouchesCount(), 1);
}

}  // namespace
}  // namespace quillmoor::foundation
